// Page identity: the pages a build records stay the same, record for record,
// whatever is cached or how pages are kept. For reports of every shape
// (header levels only, columns only, both, totals with the grand total,
// pictures, pages that overflow):
//  - building the same component again, and building a fresh component of
//    the same definition, give the same pages (no state carried from one
//    build to the next, none missing from a first build);
//  - each page, replayed through a painter, draws exactly what its records
//    say, in order: the stored form of a page cannot drift from what it shows.
#include "Printers.h"
#include "QZ_Pellion.h"
#include "SysUtils.h"
#include "engine_fixtures.h"

#include <QBuffer>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QStringList>
#include <QTextItem>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace vrex;

namespace {

// Fixed metrics: every character 12 wide, every text 11 high, ascent 9.
constexpr int kCharWidth = 12;
constexpr int kTextHeight = 11;
constexpr int kAscent = 9;

class PageIdentityTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetTextMetrics(std::make_unique<TFixedTextMetrics>(kCharWidth, kTextHeight, kAscent));
        SetPrinterPort(std::make_unique<TRecordingPrinterPort>(TPrinterFigures{}, QStringList{}));
        SetNowFunction(&FixedNow);
        MakeData();
    }
    void TearDown() override
    {
        SetTextMetrics(nullptr);
        SetPrinterPort(nullptr);
        SetNowFunction(nullptr);
    }
    static TDateTime FixedNow() { return EncodeDate(2024, 3, 15) + EncodeTime(10, 30, 0, 0); }

    // 150 order items of 2 regions, 6 customers and 30 orders; every third
    // item has a photo of its own size, one has a blob that is no picture.
    void MakeData()
    {
        EngineDb::Rows rows;
        for (int i = 0; i < 150; ++i) {
            const int order = i / 5;
            const int customer = order / 5;
            QVariant photo = QVariant(QMetaType(QMetaType::QByteArray));
            if (i % 3 == 0) photo = Bitmap(8 + i % 7, 6 + i % 5, i);
            if (i == 7) photo = QByteArray("no picture");
            rows.push_back({customer < 3 ? "North" : "South", customer + 1, 100 + order,
                            QStringLiteral("Item %1").arg(i % 9), 1 + i % 11, 0.5 * (i % 13), photo});
        }
        FDb.MakeTable("sales",
                      {{"Region", "VARCHAR(10)"},
                       {"Customer", "INTEGER"},
                       {"OrderNo", "INTEGER"},
                       {"Item", "VARCHAR(12)"},
                       {"Qty", "INTEGER"},
                       {"Price", "FLOAT"},
                       {"Photo", "GRAPHIC"}},
                      rows);
    }
    static QByteArray Bitmap(int W, int H, int Seed)
    {
        QImage image(W, H, QImage::Format_RGB32);
        image.fill(QColor::fromRgb(40 * Seed % 256, 90, 200));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return bytes;
    }

    EngineDb FDb;
};

struct Field
{
    QString Name;
    QString Level;
    QString Display = {};
    bool ShowCaption = false;
    bool Right = false;
    bool Totalized = false;
    bool Picture = false;
    int SpanRows = 0;
    QString Format = {};
};

struct Shape
{
    const char* Name;
    QString Where; // rows of the table the report reads
    std::vector<Field> Fields;
    int Headers = 0;
    int Totals = 0;
    bool GranTotal = false;
    int MinPages = 1; // the shape is only covered when the build gets this far
};

const std::vector<Shape>& Shapes()
{
    static const std::vector<Shape> shapes = {
        {"header levels only",
         "OrderNo < 104",
         {{"Region", "Region"}, {"Customer", "Customer"}, {"Item", "Customer"}},
         2,
         0,
         false,
         2},
        {"columns only",
         "OrderNo < 110",
         {{"Customer", "Customer"},
          {"OrderNo", "Order", "", false, true},
          {"Item", "Item"},
          {"Qty", "Item", "", false, true}}},
        {"header and column levels",
         "OrderNo < 112",
         {{"Region", "Region"},
          {"Customer", "Customer"},
          {"OrderNo", "Order", "", false, true},
          {"Item", "Item"},
          {"Price", "Item", "", false, true, false, false, 0, "#,##0.00"}},
         1,
         0,
         false,
         2},
        {"totals and grand total",
         "OrderNo < 118",
         {{"Region", "Region"},
          {"Customer", "Customer"},
          {"OrderNo", "Order", "", false, true},
          {"Qty", "Item", "", false, true, true},
          {"Price", "Item", "", false, true, true, false, 0, "#,##0.00"}},
         1,
         2,
         true,
         2},
        {"pictures and labelled displays",
         "OrderNo < 108",
         {{"Customer", "Customer"},
          {"Item", "Item", "Line", true},
          {"Qty", "Item", "Line", true, true},
          {"Photo", "Item", "", false, false, false, true, 2}}},
        {"pages that overflow",
         "1 = 1",
         {{"Region", "Region"},
          {"Customer", "Customer"},
          {"OrderNo", "Order", "", false, true},
          {"Item", "Item"},
          {"Qty", "Item", "", false, true, true}},
         0,
         3,
         true,
         3},
    };
    return shapes;
}

// A component of the shape over its own query, which it does not own.
struct Report
{
    std::unique_ptr<TQuery> Query;
    std::unique_ptr<TVrex> Vrex;
};

Report MakeReport(const EngineDb& Db, const Shape& S)
{
    Report r;
    r.Query = Db.Query(
        QStringLiteral("select * from sales where %1 order by Region, Customer, OrderNo, Item").arg(S.Where));
    r.Vrex = std::make_unique<TVrex>(nullptr);
    r.Vrex->SetDataSet(r.Query.get());
    r.Vrex->FTitle->Add(QStringLiteral("Sales"));
    for (const Field& spec : S.Fields) {
        TVrex_Field* f = r.Vrex->FFields->Add();
        f->SetFieldName(spec.Name);
        f->FLevelCode = spec.Level;
        f->FDisplayCode = spec.Display;
        f->FShowCaption = spec.ShowCaption;
        f->FAlignment = spec.Right ? taRightJustify : taLeftJustify;
        f->SetTotalized(spec.Totalized);
        f->SetIsPicture(spec.Picture);
        f->FStretch = spec.Picture;
        f->FSpanRows = spec.SpanRows;
        f->SetFormat(spec.Format);
    }
    r.Vrex->SetHeadersCount(S.Headers);
    r.Vrex->SetTotalsCount(S.Totals);
    r.Vrex->FGranTotal = S.GranTotal;
    return r;
}

struct Pages
{
    QStringList Dumps;
    std::vector<int> RecordCounts;
};

Pages Build(TVrex& Vrex)
{
    EXPECT_TRUE(Vrex.BuildReport());
    Pages p;
    for (int i = 0; i < Vrex.FPages->Count(); ++i) {
        p.Dumps << Vrex.FPages->GetItem(i)->Dump();
        p.RecordCounts.push_back(Vrex.FPages->GetItem(i)->RecordCount());
    }
    return p;
}

void ExpectSamePages(const Pages& A, const Pages& B, const char* What)
{
    ASSERT_EQ(A.Dumps.size(), B.Dumps.size()) << What;
    EXPECT_EQ(A.RecordCounts, B.RecordCounts) << What;
    for (qsizetype i = 0; i < A.Dumps.size(); ++i)
        EXPECT_EQ(A.Dumps[i].toStdString(), B.Dumps[i].toStdString()) << What << ", page " << i + 1;
}

// ---------------------------------------------------------------------------
// A paint device that writes down every drawing call it receives, in the
// form of the metafile dump's lines, so a replayed page can be compared with
// its records. With the fixed metrics a text's alignment point follows from
// the box it is drawn in.

class TCaptureEngine : public QPaintEngine
{
  public:
    TCaptureEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& State) override
    {
        if (State.state() & DirtyBrush) FBrush = State.brush().color();
        if (State.state() & DirtyPen) FPen = State.pen().color();
        if (State.state() & DirtyFont) FFont = State.font();
        if (State.state() & DirtyTransform) FTransform = State.transform();
    }
    void drawRects(const QRectF* Rects, int Count) override
    {
        for (int i = 0; i < Count; ++i) {
            const QRect r = FTransform.mapRect(Rects[i]).toRect();
            Lines << QStringLiteral("fill %1,%2-%3,%4 color=%5")
                         .arg(r.left())
                         .arg(r.top())
                         .arg(r.left() + r.width())
                         .arg(r.top() + r.height())
                         .arg(Bgr(FBrush));
        }
    }
    void drawTextItem(const QPointF& P, const QTextItem& Item) override
    {
        // The left of the text box and its top, one ascent above the baseline.
        const QPointF at = FTransform.map(P);
        Lines << QStringLiteral("text %1,%2 color=%3 px=%4 \"%5\"")
                     .arg(qRound(at.x()))
                     .arg(qRound(at.y()) - kAscent)
                     .arg(Bgr(FPen))
                     .arg(FFont.pixelSize())
                     .arg(Item.text());
    }
    void drawImage(const QRectF& R, const QImage& Image, const QRectF&, Qt::ImageConversionFlags) override
    {
        AddImage(R, Image.size());
    }
    void drawPixmap(const QRectF& R, const QPixmap& Pixmap, const QRectF&) override
    {
        AddImage(R, Pixmap.size());
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { Lines << QStringLiteral("polygon"); }

    QStringList Lines;

  private:
    void AddImage(const QRectF& R, const QSize& Size)
    {
        const QRect r = FTransform.mapRect(R).toRect();
        Lines << QStringLiteral("image %1,%2-%3,%4 %5x%6")
                     .arg(r.left())
                     .arg(r.top())
                     .arg(r.left() + r.width())
                     .arg(r.top() + r.height())
                     .arg(Size.width())
                     .arg(Size.height());
    }
    static QString Bgr(const QColor& C)
    {
        return QStringLiteral("$%1")
            .arg((C.blue() << 16) | (C.green() << 8) | C.red(), 6, 16, QChar(u'0'))
            .toUpper();
    }
    QColor FBrush;
    QColor FPen;
    QFont FFont;
    QTransform FTransform;
};

class TCaptureDevice : public QPaintDevice
{
  public:
    TCaptureDevice(int W, int H) : FW(W), FH(H) {}
    QPaintEngine* paintEngine() const override { return &FEngine; }
    QStringList Lines() const { return FEngine.Lines; }

  protected:
    int metric(PaintDeviceMetric M) const override
    {
        switch (M) {
        case PdmWidth:
            return FW;
        case PdmHeight:
            return FH;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

  private:
    int FW;
    int FH;
    mutable TCaptureEngine FEngine;
};

// What replaying a page record should draw, from its dump line: fills and
// images as they are, a text as its box's top-left corner (the alignment
// point less the text's width for right, half of it for centred), colour,
// pixel size and text. Empty fills and texts draw nothing.
QStringList ExpectedDrawing(const QString& Dump)
{
    QStringList out;
    for (const QString& line : Dump.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QStringLiteral("text "))) {
            const QStringList parts = line.split(u' ');
            const QStringList xy = parts[1].split(u',');
            const int ta = parts[2].mid(3).toInt();
            const QString color = parts[3].mid(6);
            const int quote = line.indexOf(u'"');
            const QString text = line.mid(quote + 1, line.size() - quote - 2);
            if (text.isEmpty()) continue;
            const int width = kCharWidth * int(text.size());
            int left = xy[0].toInt();
            if ((ta & TA_CENTER) == TA_CENTER)
                left -= width / 2;
            else if (ta & TA_RIGHT)
                left -= width;
            const QString font = parts[4].mid(5);
            const int px = std::abs(font.section(u'/', -1).toInt());
            out << QStringLiteral("text %1,%2 color=%3 px=%4 \"%5\"")
                       .arg(left)
                       .arg(xy[1])
                       .arg(color)
                       .arg(px)
                       .arg(text);
        } else if (line.startsWith(QStringLiteral("fill "))) {
            const QStringList corners =
                line.section(u' ', 1, 1).split(QRegularExpression(QStringLiteral("[,-]")));
            if (corners[2].toInt() <= corners[0].toInt() || corners[3].toInt() <= corners[1].toInt())
                continue;
            out << line;
        } else {
            out << line;
        }
    }
    return out;
}

QStringList Replayed(const TMetafile& Page)
{
    TCaptureDevice device(Page.Width(), Page.Height());
    {
        QPainter painter(&device);
        Page.Paint(painter, QRectF(0, 0, Page.Width(), Page.Height()));
    }
    return device.Lines();
}

} // namespace

TEST_F(PageIdentityTest, BuildingAgainOrAfreshGivesTheSamePages)
{
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.Name);
        Report report = MakeReport(FDb, shape);
        const Pages first = Build(*report.Vrex);
        ASSERT_GE(first.Dumps.size(), shape.MinPages);
        ExpectSamePages(first, Build(*report.Vrex), "second build");
        Report fresh = MakeReport(FDb, shape);
        ExpectSamePages(first, Build(*fresh.Vrex), "fresh component");
    }
}

TEST_F(PageIdentityTest, EveryPageDrawsWhatItsRecordsSay)
{
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.Name);
        Report report = MakeReport(FDb, shape);
        ASSERT_TRUE(report.Vrex->BuildReport());
        for (int i = 0; i < report.Vrex->FPages->Count(); ++i) {
            const TVrex_Page* page = report.Vrex->FPages->GetItem(i);
            EXPECT_EQ(ExpectedDrawing(page->Dump()).join(u'\n').toStdString(),
                      Replayed(*page).join(u'\n').toStdString())
                << "page " << i + 1;
        }
    }
}
