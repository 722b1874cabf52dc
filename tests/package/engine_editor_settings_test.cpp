// The general settings dialog, opened by its action and answered by the
// dialog seam: what it shows, that an untouched OK leaves the stored form as
// it was, what OK writes, Cancel, the logo's load (confirmed, cancelled,
// unreadable) and clear, the colour swatches and the orientation icon.
#include "ActnList.h"
#include "Buttons.h"
#include "ExtCtrls.h"
#include "ExtDlgs.h"
#include "ImgList.h"
#include "Spin.h"
#include "StdCtrls.h"
#include "Streaming.h"
#include "engine_editor_support.h"

#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace vrex;

namespace {

class EditorSettingsTest : public EditorTest
{
  protected:
    // Runs the action; Answer plays the user in the frame.
    void OpenSettings(std::function<TModalResult()> Answer)
    {
        SetEditorDialogAnswer([this, Answer](TForm* Frame) {
            Caption = Frame->Caption();
            return Answer();
        });
        editor->aGeneralSetting->Execute();
    }
    QString BitmapFile(const char* Name, QColor Color)
    {
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(Color);
        const QString path = dir.filePath(QString::fromLatin1(Name));
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }
    // The open-picture dialog answers with File, or is cancelled without one.
    void AnswerFile(const QString& File)
    {
        SetFileDialogAnswer([File](TOpenDialog& Dialog) {
            if (File.isEmpty()) return false;
            Dialog.SetFileName(File);
            return true;
        });
    }
    static QRgb Pixel(const TPicture& Picture)
    {
        const auto* raster = dynamic_cast<const TRasterGraphic*>(Picture.Graphic());
        return raster ? raster->Image().pixel(0, 0) : 0;
    }

    QTemporaryDir dir;
    QString Caption;
};

TEST_F(EditorSettingsTest, UntouchedOkLeavesTheStoredFormAsItWas)
{
    struct Case
    {
        const char* name;
        std::function<void(TVrex&)> setUp;
    } cases[] = {
        {"defaults: no title lines, an empty logo", [](TVrex&) {}},
        {"system colours, a font size of 0",
         [](TVrex& v) {
             v.FBkgCaptionsColor = clBtnFace;
             v.FFontDataColor = clWindowText;
             v.FFont->SetHeight(0);
         }},
        {"a landscape report with a title, an empty style and a logo",
         [this](TVrex& v) {
             TStringList title;
             title.SetText(QStringLiteral("Orders\nby country\n"));
             v.SetTitle(&title);
             v.SetOrientation(poLandscape);
             v.SetStyle(vrexEmptyStyle);
             v.FGranTotal = true;
             v.FFont->SetHeight(-14);
             v.FLogo->LoadFromFile(BitmapFile("logo.bmp", Qt::red));
         }},
    };
    FiveFields();
    for (const Case& c : cases) {
        c.setUp(vrex);
        Open();
        const QString before = WriteComponentText(&vrex);
        OpenSettings([] { return mrOk; });
        EXPECT_EQ(WriteComponentText(&vrex), before) << c.name;
        EXPECT_EQ(vrex.FPages->Count(), 1) << c.name;
    }
    EXPECT_EQ(Caption, "General Settings");
}

TEST_F(EditorSettingsTest, TheDialogShowsTheComponentsSettings)
{
    FiveFields();
    TStringList title;
    title.SetText(QStringLiteral("One\nTwo\n"));
    vrex.SetTitle(&title);
    vrex.FTitleDateTimeFormat = QStringLiteral("dd/mm/yyyy");
    vrex.SetOrientation(poLandscape);
    vrex.FGranTotal = true;
    vrex.FFont->SetName(QStringLiteral("Verdana"));
    vrex.FFont->SetSize(12);
    Open();
    OpenSettings([this] {
        EXPECT_EQ(editor->InputTitle->Lines()->ToStringList(), (QStringList{"One", "Two"}));
        EXPECT_EQ(editor->inputDateTimeFormat->Text(), "dd/mm/yyyy");
        EXPECT_EQ(editor->inputOrientation->ItemIndex(), 1);
        EXPECT_EQ(editor->inputReportStyle->ItemIndex(), 0);
        EXPECT_TRUE(editor->inputGranTotal->Checked());
        EXPECT_EQ(editor->inputGranTotalCaption->Text(), "Gran Total");
        EXPECT_EQ(editor->inputFontName->Text(), "Verdana");
        EXPECT_EQ(editor->InputFontSize->Value(), 12);
        EXPECT_GT(editor->inputFontName->Items()->Count(), 0);
        EXPECT_EQ(editor->inputBkgCaption->Brush().Color(), clNavy);
        EXPECT_EQ(editor->inputFontTotal->Brush().Color(), clBlue);
        // The icon beside the group follows the loaded value.
        EXPECT_EQ(editor->OrientationImage->Picture().Graphic() != nullptr, true);
        return mrCancel;
    });
}

TEST_F(EditorSettingsTest, OkWritesEverySettingAndCancelNothing)
{
    FiveFields();
    Open();
    const QString before = WriteComponentText(&vrex);
    const auto edit = [this] {
        editor->InputTitle->Lines()->SetText(QStringLiteral("A\nB\nC\n"));
        editor->inputDateTimeFormat->SetText(QString());
        editor->inputOrientation->SetItemIndex(1);
        editor->inputReportStyle->SetItemIndex(1);
        editor->inputGranTotal->SetChecked(true);
        editor->inputGranTotalCaption->SetText(QStringLiteral("All"));
        editor->inputFontName->SetText(QStringLiteral("NoSuchFont"));
        editor->InputFontSize->SetValue(-3);
        SetColorDialogAnswer([](TColor& Color) {
            EXPECT_EQ(Color, clRed); // preset to the swatch's colour
            Color = clGreen;
            return true;
        });
        // Any button opens the colour dialog.
        editor->inputColorsMouseUp(editor->inputFontLabel, mbRight, {}, 3, 3);
        EXPECT_EQ(editor->inputFontLabel->Brush().Color(), clGreen);
    };
    OpenSettings([&] {
        edit();
        return mrCancel;
    });
    EXPECT_EQ(WriteComponentText(&vrex), before);

    OpenSettings([&] {
        edit();
        // The landscape icon shows at once.
        const auto* icon = dynamic_cast<const TRasterGraphic*>(editor->OrientationImage->Picture().Graphic());
        EXPECT_NE(icon, nullptr);
        if (icon) EXPECT_EQ(icon->Image(), editor->OrientationImages->Pixmap(1).toImage());
        return mrOk;
    });
    EXPECT_EQ(vrex.FTitle->ToStringList(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(vrex.FTitleDateTimeFormat, "");
    EXPECT_EQ(vrex.GetOrientation(), poLandscape);
    EXPECT_EQ(vrex.FStyle, vrexEmptyStyle);
    EXPECT_EQ(CurrentStyle, vrexEmptyStyle);
    EXPECT_TRUE(vrex.FGranTotal);
    EXPECT_EQ(vrex.FGranTotalCaption, "All");
    EXPECT_EQ(vrex.FFont->Name(), "NoSuchFont");
    EXPECT_EQ(vrex.FFont->Size(), -3);
    EXPECT_EQ(vrex.FFontLabelColor, clGreen);
    EXPECT_EQ(vrex.FBkgDataColor, clYellow);
    // The layout page was rebuilt on the landscape sheet.
    EXPECT_GT(vrex.FPrintPaperW, vrex.FPrintPaperH);
}

// A size box emptied is no whole number: 0 is stored. Tab in the title memo
// moves on and leaves the title as it was.
TEST_F(EditorSettingsTest, EmptiedFontSizeStoresZeroAndTabLeavesTheTitle)
{
    FiveFields();
    Open();
    OpenSettings([&] {
        auto* edit = editor->InputFontSize->Widget()->findChild<QLineEdit*>();
        EXPECT_NE(edit, nullptr);
        if (edit) edit->clear();
        QTest::keyClick(editor->InputTitle->Widget(), Qt::Key_Tab);
        return mrOk;
    });
    EXPECT_EQ(vrex.FFont->Size(), 0);
    EXPECT_FALSE(vrex.TitleText().contains(u'\t'));
}

TEST_F(EditorSettingsTest, LogoLoadedClearedCancelledAndUnreadable)
{
    FiveFields();
    vrex.FLogo->LoadFromFile(BitmapFile("red.bmp", Qt::red));
    Open();
    const QString blue = BitmapFile("blue.bmp", Qt::blue);
    QFile bad(dir.filePath(QStringLiteral("bad.bmp")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a bitmap");
    bad.close();

    // Loaded, then Cancel: the component keeps its logo.
    OpenSettings([&] {
        AnswerFile(blue);
        editor->spLoadImageClick(editor->spLoadImage);
        EXPECT_EQ(Pixel(editor->inputLogo->Picture()), qRgb(0, 0, 255));
        return mrCancel;
    });
    EXPECT_EQ(Pixel(*vrex.FLogo), qRgb(255, 0, 0));

    // The next opening shows the component's logo again; a cancelled file
    // dialog and an unreadable file leave the frame as it was.
    OpenSettings([&] {
        EXPECT_EQ(Pixel(editor->inputLogo->Picture()), qRgb(255, 0, 0));
        AnswerFile(QString());
        editor->spLoadImageClick(editor->spLoadImage);
        AnswerFile(bad.fileName());
        EXPECT_THROW(editor->spLoadImageClick(editor->spLoadImage), EInvalidGraphic);
        // Clicked as a user would, the error is shown and goes no further.
        editor->spLoadImage->Click();
        EXPECT_EQ(Pixel(editor->inputLogo->Picture()), qRgb(255, 0, 0));
        return mrOk;
    });
    EXPECT_EQ(Pixel(*vrex.FLogo), qRgb(255, 0, 0));
    EXPECT_EQ(Messages.size(), 1);

    // Loaded and OK, then cleared and OK.
    OpenSettings([&] {
        AnswerFile(blue);
        editor->spLoadImageClick(editor->spLoadImage);
        return mrOk;
    });
    EXPECT_EQ(Pixel(*vrex.FLogo), qRgb(0, 0, 255));
    OpenSettings([&] {
        editor->sbClearImageClick(editor->sbClearImage);
        return mrOk;
    });
    EXPECT_EQ(vrex.FLogo->Graphic(), nullptr);
    EXPECT_TRUE(editor->OPD->Filter().startsWith("All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|"));
}

} // namespace
