// Printer geometry, painters and pages of the engine: the logical page
// measured from printers of given figures, the placement and drawing of
// painters on recorded pages, the gradient bands, and the page size and font.
#include "Dialogs.h"
#include "QZ_Pellion_State.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace vrex;

// Failures show texts as text.
static void PrintTo(const QString& S, std::ostream* Os)
{
    *Os << '"' << S.toStdString() << '"';
}

namespace {

// ---------------------------------------------------------------------------
// Printer geometry

struct Geometry
{
    // Order matters here, because the constants below and the return in Measured fill the struct
    // by position. In the fixed portrait sheet the paper is the page plus an offset on both sides:
    // 737 + 2 x 15 = 767 and 1056 + 2 x 15 = 1086.
    int OffsetX, OffsetY, PageW, PageH, PaperW, PaperH, PixelsPerInch;
};

// Snapshot of the seven figures for ExpectGeometry. The checks are EXPECT because an ASSERT may
// only stand in a function that returns void, so the snapshot comes back even after a mismatch.
Geometry Measured(const TVrex& V)
{
    // The page views' copy must always agree with the measured page.
    EXPECT_EQ(V.FPrintOffsetX, V.FOffsetX);
    EXPECT_EQ(V.FPrintOffsetY, V.FOffsetY);
    EXPECT_EQ(V.FPrintW, V.FPageW);
    EXPECT_EQ(V.FPrintH, V.FPageH);
    EXPECT_EQ(V.FPrintPaperW, V.FPaperW);
    EXPECT_EQ(V.FPrintPaperH, V.FPaperH);
    // The cast keeps the fraction: as integers 1056 / 737 would be 1.
    EXPECT_DOUBLE_EQ(V.FRatio, double(V.FPageH) / V.FPageW);
    EXPECT_DOUBLE_EQ(V.FPaperRatio, double(V.FPaperH) / V.FPaperW);
    return {V.FOffsetX, V.FOffsetY, V.FPageW, V.FPageH, V.FPaperW, V.FPaperH, V.FPixelsPerInch};
}

// Compares figure by figure, so that a failure names the one that differs. It does not know which
// case it serves, so callers that loop set a SCOPED_TRACE first.
void ExpectGeometry(const Geometry& Got, const Geometry& Want)
{
    EXPECT_EQ(Got.OffsetX, Want.OffsetX);
    EXPECT_EQ(Got.OffsetY, Want.OffsetY);
    EXPECT_EQ(Got.PageW, Want.PageW);
    EXPECT_EQ(Got.PageH, Want.PageH);
    EXPECT_EQ(Got.PaperW, Want.PaperW);
    EXPECT_EQ(Got.PaperH, Want.PaperH);
    EXPECT_EQ(Got.PixelsPerInch, Want.PixelsPerInch);
}

const Geometry kNoPrinterPortrait{15, 15, 737, 1056, 767, 1086, 300};
// Turning the sheet swaps width and height of page and paper. The offsets are equal in both
// directions and stay as they are.
const Geometry kNoPrinterLandscape{15, 15, 1056, 737, 1086, 767, 300};

// The printer port and the setup answer are set through free functions and outlive a test, so
// TearDown puts both back. Vrex is a member and therefore new for each test.
struct PrinterGeometry : ::testing::Test
{
    TVrex Vrex{nullptr};
    TRecordingPrinterPort* Install(const TPrinterFigures& Figures,
                                   const QStringList& Names = {QStringLiteral("Recorder")})
    {
        auto port = std::make_unique<TRecordingPrinterPort>(Figures, Names);
        // Taken before the move, which leaves port empty. The raw pointer owns nothing, so a test
        // must stop using it once another port is installed.
        TRecordingPrinterPort* raw = port.get();
        SetPrinterPort(std::move(port));
        return raw;
    }
    // An empty list of names is what stands for a machine without printers; the figures then play
    // no part.
    TRecordingPrinterPort* InstallNone() { return Install({}, {}); }
    void TearDown() override
    {
        // The answer installed by the dialog test refers to local variables of that test, which
        // are gone by now, so it must not stay callable.
        SetPrinterSetupAnswer(nullptr);
        InstallNone();
    }
};

} // namespace

TEST_F(PrinterGeometry, WithoutPrinterAnA4SheetAt300Dpi)
{
    TRecordingPrinterPort* port = InstallNone();
    Vrex.GetPrinterInfo();
    // 50 dots x 0.31 stays just below 15.5 in extended precision: 15, not 16.
    ExpectGeometry(Measured(Vrex), kNoPrinterPortrait);
    EXPECT_NEAR(Vrex.FRatio, 1.43284, 1e-5);
    EXPECT_NEAR(Vrex.FPaperRatio, 1.41591, 1e-5);

    // With no port call to turn a printer, the report's own orientation alone must turn the fixed
    // sheet.
    Vrex.SetOrientation(poLandscape);
    Vrex.GetPrinterInfo();
    ExpectGeometry(Measured(Vrex), kNoPrinterLandscape);
    EXPECT_NEAR(Vrex.FRatio, 0.69792, 1e-5);
    EXPECT_NEAR(Vrex.FPaperRatio, 0.70626, 1e-5);
    EXPECT_TRUE(port->Calls().isEmpty()); // the printer is not touched
}

TEST_F(PrinterGeometry, PrintersOfGivenFigures)
{
    // The expected pages come to 93 logical units an inch: 2880 dots at 360 dpi are 8 inches, so
    // 744 units, and 1980 dots at 180 dpi are 11 inches, so 1023. At 600 dpi 4760 dots give 737.8,
    // rounded to 738. The paper again adds the offset twice: 744 + 2 x 9 = 762.
    struct Case
    {
        const char* Name;
        TPrinterFigures Figures;
        Geometry Want;
    } cases[] = {
        // The logical page does not depend on the resolution.
        {"600 dpi", {600, 600, 100, 100, 4760, 6814}, {15, 15, 738, 1056, 768, 1086, 600}},
        // Horizontal figures scale by the horizontal resolution, vertical ones
        // by the vertical one; the page font gets the vertical one.
        {"600 x 300 dpi", {600, 300, 100, 50, 4760, 3407}, {15, 15, 738, 1056, 768, 1086, 300}},
        {"360 x 180 dpi", {360, 180, 36, 18, 2880, 1980}, {9, 9, 744, 1023, 762, 1041, 180}},
    };
    // The same Vrex measures one printer after another, so a figure left over from the case before
    // would show as a mismatch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Install(c.Figures);
        Vrex.GetPrinterInfo();
        ExpectGeometry(Measured(Vrex), c.Want);
    }
}

TEST_F(PrinterGeometry, TheReportsOrientationIsSetBeforeMeasuring)
{
    // The figures are those of the upright sheet. Once the printer is turned, the 6814 dots give
    // the width 1056 and the 4760 dots the height 738; measuring before turning would give them
    // the other way round.
    TRecordingPrinterPort* port = Install({600, 600, 100, 100, 4760, 6814});
    Vrex.SetOrientation(poLandscape);
    Vrex.GetPrinterInfo();
    EXPECT_EQ(port->Calls(), QStringList{QStringLiteral("Orientation poLandscape")});
    EXPECT_EQ(Printer()->Orientation(), poLandscape);
    EXPECT_EQ(Vrex.FPageW, 1056);
    EXPECT_EQ(Vrex.FPageH, 738);
}

TEST_F(PrinterGeometry, APrinterReportingNothingUsableFallsBackToTheFixedSheet)
{
    // Each row would lead to a division by zero or to an empty page. In the last one 3 dots at 600
    // dpi are 0.465 units, which rounds to 0 although the printer did report a size.
    const TPrinterFigures broken[] = {
        {0, 0, 0, 0, 0, 0},             // a driver that reports nothing
        {600, 0, 100, 100, 4760, 6814}, // no vertical resolution
        {600, 600, 100, 100, 0, 6814},  // no printable width
        {600, 600, 0, 0, 3, 3},         // less than one logical unit
    };
    for (const TPrinterFigures& f : broken) {
        SCOPED_TRACE(testing::Message()
                     << f.DpiX << "x" << f.DpiY << " " << f.PageWidth << "x" << f.PageHeight);
        Install(f);
        Vrex.SetOrientation(poPortrait);
        Vrex.GetPrinterInfo();
        ExpectGeometry(Measured(Vrex), kNoPrinterPortrait);
        // A zero width would make a ratio infinite or not a number, and comparing the whole
        // figures alone would not say so.
        EXPECT_TRUE(std::isfinite(Vrex.FRatio));
        EXPECT_TRUE(std::isfinite(Vrex.FPaperRatio));
    }
}

TEST_F(PrinterGeometry, SetupDialogHandsTheOrientationBack)
{
    int shown = 0;
    TPrinterOrientation seen = poPortrait;
    const auto answer = [&](TPrinterOrientation Chosen, bool Ok) {
        SetPrinterSetupAnswer([&, Chosen, Ok](TPrinter& P) {
            ++shown;
            seen = P.Orientation();
            P.SetOrientation(Chosen);
            return Ok;
        });
    };

    InstallNone();
    answer(poLandscape, true);
    EXPECT_FALSE(Vrex.PrinterSetupDlg());
    EXPECT_EQ(shown, 0); // nothing is shown without printers

    // Only the figures are left at their defaults. The default list of names still holds one
    // printer, so this time the dialog is shown.
    Install({});
    Vrex.SetOrientation(poLandscape);
    // The user picks portrait and then cancels: the printer's orientation has been changed by
    // then, but the report must keep landscape.
    answer(poPortrait, false);
    EXPECT_FALSE(Vrex.PrinterSetupDlg());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(seen, poLandscape); // the dialog opens with the report's orientation
    EXPECT_EQ(Vrex.GetOrientation(), poLandscape);

    answer(poPortrait, true);
    EXPECT_TRUE(Vrex.PrinterSetupDlg());
    EXPECT_EQ(Vrex.GetOrientation(), poPortrait);
}

// ---------------------------------------------------------------------------
// Painters

namespace {

// Text metrics and CurrentStyle are global, so both are set before and put back after each test.
// Fixed metrics keep the results independent of the fonts installed.
struct Painters : ::testing::Test
{
    TVrex_Painter_List List;
    void SetUp() override
    {
        SetTextMetrics(std::make_unique<TFixedTextMetrics>(7, 15));
        CurrentStyle = vrexFilledStyle;
    }
    void TearDown() override
    {
        SetTextMetrics(nullptr);
        CurrentStyle = vrexFilledStyle;
    }
    // What the list paints on a fresh page, one record a line.
    QString Recorded(int Width = 200, int Height = 200) const
    {
        TMetafile page;
        page.SetWidth(Width);
        page.SetHeight(Height);
        {
            // The inner block ends the canvas before Dump is called, since a metafile is complete
            // only when its canvas is gone.
            TMetafileCanvas canvas(&page, 0);
            canvas.Font().SetName(QStringLiteral("Arial"));
            canvas.Font().SetHeight(-12);
            List.Paint(&canvas);
        }
        return page.Dump();
    }
};

// Fills the caller's picture and returns its address, so that it can be used inside a table of
// cases. The bitmap ends with this call, while the picture must live as long as a painter points
// to it.
TPicture* PictureOf(TPicture& Picture, int W, int H)
{
    TBitmap bitmap(W, H);
    Picture.SetGraphic(&bitmap);
    return &Picture;
}

} // namespace

TEST_F(Painters, NewPainterDefaultsFollowTheCurrentStyle)
{
    // The kind is read from CurrentStyle once, when AddItem makes the painter, so the order of
    // these lines decides which painter gets which kind.
    const TVrex_Painter* filled = List.AddItem();
    CurrentStyle = vrexEmptyStyle;
    const TVrex_Painter* empty = List.AddItem();
    CurrentStyle = vrexFilledStyle; // existing painters keep their kind
    EXPECT_EQ(filled->FRectType, vrexrFilled);
    EXPECT_EQ(empty->FRectType, vrexrEmpty);
    EXPECT_EQ(filled->FColor, clNone);
    EXPECT_EQ(filled->FFontColor, clBlack);
    EXPECT_EQ(filled->FText, nullptr);
    EXPECT_EQ(filled->GetText(), QString());
    EXPECT_EQ(filled->FRect, Rect(0, 0, 0, 0));
    // The index -1 is accepted and gives null; it adds nothing to the list.
    EXPECT_EQ(List.GetObject(-1), nullptr);
    EXPECT_EQ(List.Count(), 2);
}

TEST_F(Painters, StartPointMovesRectAndTextPoint)
{
    TVrex_Painter* p = List.AddItem();
    p->SetOriginRect(Rect(0, 1, 80, 32));
    p->SetOriginPoint(Point(77, 3));
    // The arguments are a row and a row height: 9 x 17 = 153 is added to every y of the origin, so
    // top 1 becomes 154, bottom 32 becomes 185 and the text's 3 becomes 156. The x values stay.
    List.SetStartPoint(9, 17);
    EXPECT_EQ(p->FStartX, 0);
    EXPECT_EQ(p->FStartY, 153);
    EXPECT_EQ(p->FRect, Rect(0, 154, 80, 185));
    EXPECT_EQ(p->FX, 77);
    EXPECT_EQ(p->FY, 156);
    // Moving again starts from the origin, not from the last place.
    List.SetStartPoint(1, 17);
    EXPECT_EQ(p->FRect, Rect(0, 18, 80, 49));
    // A new origin point holds as it is until the next start point.
    p->SetOriginPoint(Point(5, 6));
    EXPECT_EQ(p->FX, 5);
    EXPECT_EQ(p->FY, 6);
    List.SetStartPoint(1, 17);
    EXPECT_EQ(p->FY, 23);
}

TEST_F(Painters, TextIsReadThroughItsReferenceAtPaintTime)
{
    QString pageText = QStringLiteral("Page 1");
    QString label = QStringLiteral("Customer");
    TVrex_Painter* number = List.AddItem();
    // FText only points to the string, so the string must outlive every Paint and GetText, and a
    // change to it shows in the next painting. That lets one painter print a new page number on
    // each page.
    number->FText = &pageText;
    number->FTextAlign = GetTA(taRightJustify);
    number->FFontColor = clRed;
    number->SetOriginPoint(Point(190, 3));
    TVrex_Painter* caption = List.AddItem();
    // SetCaption keeps a text of its own, unlike FText above: the change to label below must not
    // reach the painter.
    caption->SetCaption(label);
    caption->SetOriginPoint(Point(3, 3));
    label = QStringLiteral("changed");

    // Records come in the order the painters were added. Colours are dumped blue first, so clRed
    // reads $0000FF.
    EXPECT_EQ(Recorded(), QStringLiteral("text 190,3 ta=2 color=$0000FF font=Arial/-12 \"Page 1\"\n"
                                         "text 3,3 ta=0 color=$000000 font=Arial/-12 \"Customer\"\n"));
    pageText = QStringLiteral("Page 2");
    EXPECT_EQ(number->GetText(), QStringLiteral("Page 2"));
    EXPECT_EQ(caption->GetText(), QStringLiteral("Customer"));
    EXPECT_TRUE(
        Recorded().startsWith(QStringLiteral("text 190,3 ta=2 color=$0000FF font=Arial/-12 \"Page 2\"\n")));
}

TEST_F(Painters, RectKinds)
{
    TVrex_Painter* filled = List.AddItem();
    filled->SetOriginRect(Rect(0, 0, 80, 17));
    filled->FColor = clNavy;
    TVrex_Painter* empty = List.AddItem();
    empty->SetOriginRect(Rect(0, 0, 80, 17));
    empty->SetRectType(vrexrEmpty);
    empty->FColor = clRed;
    TVrex_Painter* unplaced = List.AddItem(); // never given a rect: Bottom stays 0
    unplaced->FColor = clRed;
    // Only the filled painter leaves a record: an empty rect draws nothing even with a colour set,
    // and a rect whose bottom is 0 counts as not placed.
    EXPECT_EQ(Recorded(), QStringLiteral("fill 0,0-80,17 color=$800000\n"));

    // Moved to a row, the unplaced painter's rect is zero wide and covers no pixel.
    List.SetStartPoint(2, 17);
    // Recorded is not used here because the page itself is needed afterwards, to be painted onto
    // an image and checked pixel by pixel.
    TMetafile page;
    page.SetWidth(100);
    page.SetHeight(100);
    {
        TMetafileCanvas canvas(&page, 0);
        List.Paint(&canvas);
    }
    // Only the start is compared, since the unplaced painter now has the bottom 2 x 17 = 34 and
    // may add a record of its own.
    EXPECT_TRUE(page.Dump().startsWith(QStringLiteral("fill 0,34-80,51 color=$800000\n")));
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The target has the size of the page, so one logical unit is one pixel.
        QPainter painter(&image);
        page.Paint(painter, QRectF(0, 0, 100, 100));
    }
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_NE(image.pixelColor(x, y), QColor(Qt::red)) << x << "," << y;
    // A point inside the rows 34 to 50 of the filled rect, which shows that the page was really
    // painted and the search for red did not pass on a blank image.
    EXPECT_EQ(image.pixelColor(40, 40), QColor(0, 0, 0x80));
}

TEST_F(Painters, ImageKeepsItsProportionsFromTheRectsHeight)
{
    // The painters keep pointers to these pictures, so they are declared outside the table and the
    // loop.
    TPicture wide, small, tall;
    struct Case
    {
        const char* Name;
        TPicture* Picture;
        TRect Rect;
        const char* Want;
    } cases[] = {
        // h is one more than the rect's height; the rect's width plays no part.
        {"100 x 50 into (10,20,90,39)", PictureOf(wide, 100, 50), Rect(10, 20, 90, 39),
         "image 10,20-50,40 100x50\n"},
        // 15 x 1.5 = 22.5 rounds half to even: 22.
        {"3 x 2 at h 15", PictureOf(small, 3, 2), Rect(0, 5, 500, 19), "image 0,5-22,20 3x2\n"},
        // 13 x 7 / 26 is 3.5 with the ratio in extended precision, and rounds to even: 4
        // (a double ratio gives 3.4999999999999996, so 3).
        {"7 x 26 at h 13", PictureOf(tall, 7, 26), Rect(0, 0, 100, 12), "image 0,0-4,13 7x26\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the painter of the case before, so that the recording holds one image only.
        List.FreeObjects();
        TVrex_Painter* p = List.AddItem();
        p->SetRectType(vrexrImage);
        p->FPicture = c.Picture;
        p->SetOriginRect(c.Rect);
        EXPECT_EQ(Recorded(), QString::fromLatin1(c.Want));
    }
    List.FreeObjects();
    // The stretched kind takes the rect as it is, without the extra unit of height: it ends at
    // 90,39, where the proportional one ended at 50,40 (h = 39 - 20 + 1 = 20, width 20 x 100 / 50
    // = 40). The picture still holds the 100 x 50 bitmap of the first case.
    TVrex_Painter* stretched = List.AddItem();
    stretched->SetRectType(vrexrStretchImage);
    stretched->FPicture = &wide;
    stretched->SetOriginRect(Rect(10, 20, 90, 39));
    EXPECT_EQ(Recorded(), QStringLiteral("image 10,20-90,39 100x50\n"));
}

TEST_F(Painters, APictureThatCannotBeDrawnIsSkippedAndTheTextStillDrawn)
{
    TPicture none, flat;
    // With a height of 0 the proportion of width to height cannot be formed, so this picture has
    // to be left out before any scaling.
    PictureOf(flat, 4, 0);
    // No picture at all, a picture without a graphic, and a graphic without height.
    TPicture* pictures[] = {nullptr, &none, &flat};
    const QString text = QStringLiteral("Logo");
    for (TVrex_RectType kind : {vrexrImage, vrexrStretchImage})
        for (TPicture* picture : pictures) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " picture " << picture);
            List.FreeObjects();
            TVrex_Painter* p = List.AddItem();
            p->SetRectType(kind);
            p->FPicture = picture;
            p->SetOriginRect(Rect(0, 0, 40, 16));
            p->FText = &text;
            p->SetOriginPoint(Point(2, 2));
            EXPECT_EQ(Recorded(), QStringLiteral("text 2,2 ta=0 color=$000000 font=Arial/-12 \"Logo\"\n"));
        }
}

TEST_F(Painters, AlignmentTables)
{
    struct Case
    {
        TAlignment Alignment;
        int Right;
        int Pos;
        int TA;
    } cases[] = {
        {taLeftJustify, 100, 43, 0},  {taRightJustify, 100, 97, 2},
        {taCenter, 100, 70, 6},       {taCenter, 101, 70, 6}, // 61 div 2 = 30; the margin does not count
        {taRightJustify, 101, 98, 2},
    };
    // AlignPos gets the margin 3 and the left edge 40: left is 40 + 3 = 43, right is 100 - 3 = 97,
    // centre is 40 + 60 div 2 = 70. GetTA gives the matching Windows text alignment (TA_LEFT 0,
    // TA_RIGHT 2, TA_CENTER 6), so the position is the text's left end, right end or middle. The
    // two must be used with the same alignment.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << c.Alignment << " right " << c.Right);
        EXPECT_EQ(AlignPos(c.Alignment, 3, 40, c.Right), c.Pos);
        EXPECT_EQ(GetTA(c.Alignment), c.TA);
    }
}

// ---------------------------------------------------------------------------
// Gradients

namespace {

// The gradient painted straight onto an image of W x H, over a magenta ground
// so that an uncovered pixel shows.
QImage Gradient(int W, int H, TColor From, TColor To, int Steps, bool Horizontal)
{
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    {
        // The painter must end before the image is returned, as Qt does not allow an image to be
        // used freely while a painter is active on it.
        QPainter painter(&image);
        TCanvas canvas(&painter);
        GradientRect(&canvas, Rect(0, 0, W, H), From, To, Steps, Horizontal);
    }
    return image;
}

} // namespace

TEST(GradientRect, OneStepIsTheStartColour)
{
    // The colour moves in Steps - 1 equal parts, 49 for 50 bands. For a single band that divisor
    // is 0, so the result has to be the plain start colour.
    const QImage image = Gradient(30, 8, clNavy, clWhite, 1, true);
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(image.pixelColor(x, 4), QColor(0, 0, 0x80)) << x;
}

TEST(GradientRect, FiftyBandsOverAHundred)
{
    // Two units a band: x = 50 lies in band 25, where 25 x 255 / 49 = 130.1 gives 130, and x = 97
    // in band 48, where 249.8 rounds up to 250. The last band has exactly the end colour.
    const QImage image = Gradient(100, 4, clBlack, clWhite, 50, true);
    // Band i covers x = 2i and 2i + 1; 255 x 1 / 49 = 5.2 gives 5.
    struct Band
    {
        int X;
        int Channel;
    } bands[] = {{0, 0},    {1, 0},    {2, 5},   {3, 5}, {4, 10}, {50, MulDiv(25, 255, 49)},
                 {97, 250}, {98, 255}, {99, 255}};
    for (const Band& b : bands)
        EXPECT_EQ(image.pixelColor(b.X, 2), QColor(b.Channel, b.Channel, b.Channel)) << "x " << b.X;

    // From top to bottom red stays at 255 while green and blue climb by the same steps as above,
    // so y = 2 is in band 1 and has 5.
    const QImage vertical = Gradient(4, 100, clRed, clWhite, 50, false);
    EXPECT_EQ(vertical.pixelColor(2, 0), QColor(255, 0, 0));
    EXPECT_EQ(vertical.pixelColor(2, 2), QColor(255, 5, 5));
    EXPECT_EQ(vertical.pixelColor(2, 99), QColor(255, 255, 255));
}

TEST(GradientRect, MoreBandsThanUnitsStillCoverEverything)
{
    // Here 50 bands share 30 units, so a band is narrower than a unit and several fall on the same
    // pixel.
    const QImage image = Gradient(30, 3, clBlack, clWhite, 50, true);
    int last = -1;
    for (int x = 0; x < 30; ++x) {
        const QColor c = image.pixelColor(x, 1);
        ASSERT_EQ(c.red(), c.blue()) << "x " << x << " is not covered";
        // Bands that share a pixel must not let the colour step back: from left to right it may
        // stay or rise, never fall.
        EXPECT_GE(c.red(), last) << x;
        last = c.red();
    }
    EXPECT_EQ(image.pixelColor(0, 1), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(29, 1), QColor(255, 255, 255));
}

TEST(GradientRect, NegativeExtentDrawsNothingAndAPagePainterRecordsOneBlock)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    {
        QPainter painter(&image);
        TCanvas canvas(&painter);
        // The right edge 2 lies left of the left edge 8, a width of -6. The pixel checked below is
        // between the two, where swapping the edges would have drawn.
        GradientRect(&canvas, Rect(8, 8, 2, 9), clBlack, clWhite, 50, true);
    }
    EXPECT_EQ(image.pixelColor(5, 8), QColor(Qt::magenta));

    TVrex_Painter_List list;
    TVrex_Painter* p = list.AddItem();
    p->SetRectType(vrexrGradientTB);
    p->FColor = clNavy;
    p->SetOriginRect(Rect(5, 5, 65, 25));
    TMetafile page;
    page.SetWidth(100);
    page.SetHeight(100);
    {
        TMetafileCanvas canvas(&page, 0);
        list.Paint(&canvas);
    }
    // On a page the whole gradient is one image of the rect's size, 65 - 5 = 60 by 25 - 5 = 20,
    // instead of a record for each band.
    EXPECT_EQ(page.Dump(), QStringLiteral("image 5,5-65,25 60x20\n"));
}

// ---------------------------------------------------------------------------
// Pages

TEST(Pages, APageHasTheComponentsPageSizeAndFont)
{
    // This test has no fixture, so it sets the global text metrics itself and puts them back in
    // its last line.
    SetTextMetrics(std::make_unique<TFixedTextMetrics>(7, 15));
    TVrex vrex(nullptr);
    vrex.FFont->SetHeight(-13);
    vrex.FFont->SetStyle(FontStyle(fsBold));
    // The page size is set by hand instead of being measured, so no printer port is involved.
    vrex.FPageW = 737;
    vrex.FPageH = 1056;
    vrex.FPixelsPerInch = 600;

    // AddItem does two things: it returns the new page and leaves the canvas recording it in
    // vrex.FCanvas, with the component's font.
    TVrex_Page* first = vrex.FPages->AddItem(&vrex);
    EXPECT_EQ(first->Width(), 737);
    EXPECT_EQ(first->Height(), 1056);
    ASSERT_TRUE(vrex.FCanvas);
    EXPECT_EQ(vrex.FCanvas->Font().Name(), QStringLiteral("Arial"));
    EXPECT_EQ(vrex.FCanvas->Font().Height(), -13); // not recomputed for 600 dpi
    EXPECT_EQ(vrex.FCanvas->Font().PixelsPerInch(), 600);
    EXPECT_EQ(vrex.FCanvas->TextWidth(QStringLiteral("W")), 7);

    QString pageText = QStringLiteral("Page 1");
    TVrex_Painter_List painters;
    TVrex_Painter* number = painters.AddItem();
    number->FText = &pageText;
    number->SetOriginPoint(Point(700, 3));
    painters.Paint(vrex.FCanvas.get());

    // An enlarged page: the next page takes the size of the moment; opening
    // it completes the page before.
    vrex.FPageW = 1000;
    vrex.FPageH = 1433;
    TVrex_Page* second = vrex.FPages->AddItem(&vrex);
    EXPECT_EQ(second->Width(), 1000);
    EXPECT_EQ(second->Height(), 1433);
    // The first page is read only now, after opening the second one has ended its recording.
    EXPECT_EQ(first->Dump(), QStringLiteral("text 700,3 ta=0 color=$000000 font=Arial/-13/B \"Page 1\"\n"));
    // No further page follows, so the canvas is dropped by hand to complete the second page before
    // it is asked whether it is empty.
    vrex.FCanvas.reset();
    EXPECT_TRUE(second->Empty());

    EXPECT_EQ(vrex.FPages->Count(), 2);
    EXPECT_EQ(vrex.FPages->GetObject(0), first);
    EXPECT_EQ(vrex.FPages->GetObject(-1), nullptr);
    // Only -1 stands for no page; with two pages the index 2 is out of range and raises.
    EXPECT_THROW(vrex.FPages->GetObject(2), EListError);
    // The pages are deleted here, so first and second must not be used after this line.
    vrex.FPages->FreeObjects();
    EXPECT_EQ(vrex.FPages->Count(), 0);
    SetTextMetrics(nullptr);
}
