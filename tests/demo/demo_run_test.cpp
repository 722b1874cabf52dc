// The six reports of the demo driven as a user drives them from the main
// form: each previews (with the busy cursor while it is shown and the
// default cursor after it), each opens in the report editor, and each prints
// on the CUPS queue "VrexPDF". The windows are grabbed to PNG files in the
// directory VREX_DEMO_SHOTS names (else a temporary one) for a look by eye.
#include "ComCtrls.h"
#include "Menus.h"
#include "Printers.h"
#include "QZ_Pellion.h"
#include "cups_pdf_support.h"
#include "demo_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vrex;

namespace {

class DemoRun : public WithDemoForm<::testing::Test>
{
  protected:
    void SetUp() override
    {
        WithDemoForm::SetUp();
        shots = qEnvironmentVariableIsSet("VREX_DEMO_SHOTS") ? qEnvironmentVariable("VREX_DEMO_SHOTS")
                                                             : temp.path();
        QDir().mkpath(shots);
    }

    struct TSeen
    {
        int Windows = 0;    // modal windows that opened
        TCursor Cursor = 0; // the screen cursor while the first one was shown
        QString Title;      // its window title
        QSize Size;
    };

    // Selects row Row and runs Command; the first modal window it opens is
    // grabbed to Shot.png once it has been shown a while, then closed.
    TSeen Run(int Row, const std::function<void()>& Command, const QString& Shot)
    {
        form->Reports->SetSelected(form->Reports->Items()->Item(Row));
        TSeen seen;
        int ticks = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || ++ticks < 4) return; // let it lay itself out and paint
            if (seen.Windows++ == 0) {
                seen.Cursor = Screen()->Cursor();
                seen.Title = w->windowTitle();
                seen.Size = w->size();
                w->grab().save(QDir(shots).filePath(Shot + QStringLiteral(".png")));
            }
            ticks = 0;
            w->close();
        });
        watch.start(100);
        Command();
        watch.stop();
        return seen;
    }

    QTemporaryDir temp;
    QString shots;
};

// The pages of a PDF that the back end may still be writing: asked again
// until pdfinfo can read it, for up to half a minute.
int PdfPages(const QString& Path)
{
    QElapsedTimer timer;
    timer.start();
    int pages = 0;
    while ((pages = cupspdf::Info(Path, QStringLiteral("Pages")).toInt()) == 0 && timer.elapsed() < 30000)
        QThread::msleep(250);
    return pages;
}

const char* const Reports[] = {"Vrex1", "Vrex2", "Vrex3", "Vrex4", "Vrex5", "Vrex6"};

} // namespace

// The build runs under the busy cursor, but the preview window itself is
// read with the normal one.
TEST_F(DemoRun, EachReportPreviewsWithTheNormalCursorOverTheWindow)
{
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(Reports[row]);
        const TSeen seen = Run(
            row, [&] { form->ToolButton1->Click(); },
            QStringLiteral("preview_%1").arg(QLatin1String(Reports[row])));
        EXPECT_EQ(seen.Windows, 1);
        EXPECT_EQ(seen.Cursor, crDefault);
        EXPECT_EQ(Screen()->Cursor(), crDefault);
        // Preview frees the pages once the window is closed.
        auto* v = static_cast<TVrex*>(form->Reports->Items()->Item(row)->Data());
        EXPECT_EQ(v->FPages->Count(), 0);
    }
}

TEST_F(DemoRun, EachReportOpensInTheEditor)
{
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(Reports[row]);
        const TSeen seen = Run(
            row, [&] { form->ToolButton2->Click(); },
            QStringLiteral("editor_%1").arg(QLatin1String(Reports[row])));
        EXPECT_EQ(seen.Windows, 1);
        EXPECT_EQ(Screen()->Cursor(), crDefault);
    }
}

// The pop-up menu's items and the list's double-click reach the same commands.
TEST_F(DemoRun, MenuItemsAndDoubleClickOpenTheSameWindows)
{
    const TSeen preview = Run(
        1, [&] { form->miPreview->Click(); }, QStringLiteral("menu_preview"));
    const TSeen editor = Run(
        1, [&] { form->miEditor->Click(); }, QStringLiteral("menu_editor"));
    const TSeen twice = Run(
        1, [&] { form->Reports->OnDblClick(form->Reports); }, QStringLiteral("dblclick"));
    EXPECT_EQ(preview.Windows, 1);
    EXPECT_EQ(editor.Windows, 1);
    EXPECT_EQ(twice.Windows, 1);
    EXPECT_EQ(twice.Title, preview.Title);
    EXPECT_NE(editor.Title, preview.Title);
}

TEST_F(DemoRun, EachReportPrintsOnTheCupsQueue)
{
    SetPrinterPort(nullptr);
    const int index = Printer()->Printers().indexOf(cupspdf::kQueue);
    if (index < 0) VREX_MISSING_SERVICE("no CUPS queue " + cupspdf::kQueue.toStdString());
    Printer()->SetPrinterIndex(index);
    for (const char* name : Reports) {
        SCOPED_TRACE(name);
        auto* v = static_cast<TVrex*>(form->FindComponent(QString::fromLatin1(name)));
        // A second title line names this run, so that its file is told from earlier ones.
        const QString stem = QStringLiteral("VrexDemo%1%2").arg(QCoreApplication::applicationPid()).arg(name);
        v->FTitle->Add(stem);
        ASSERT_TRUE(v->BuildReport());
        const int pages = v->FPages->Count();
        v->Print(false);
        const QString pdf = cupspdf::WaitForPdf(stem, 60);
        ASSERT_FALSE(pdf.isEmpty()) << "no PDF arrived for " << stem.toStdString();
        EXPECT_EQ(PdfPages(pdf), pages);
        QFile::remove(pdf);
    }
}
