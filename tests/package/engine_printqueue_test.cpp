// Printing reports on the real CUPS PDF queue "VrexPDF": all pages, one page
// and a duplex run of three pages, each read back from the PDF files that
// arrive (page count and job title with pdfinfo, the page numbers on each
// sheet and where the page lands, as bars rendered with pdftoppm). Skips where the queue is missing. Other
// programs may print to the same queue: each run's files carry a title of its own.
#include "Dialogs.h"
#include "cups_pdf_support.h"
#include "engine_build_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace vrex;

namespace {

class PrintQueueTest : public EngineBuildTest
{
  protected:
    void SetUp() override
    {
        EngineBuildTest::SetUp();
        SetTextMetrics(nullptr); // the printer's own fonts
        SetPrinterPort(nullptr);
        const int index = Printer()->Printers().indexOf(cupspdf::kQueue);
        if (index < 0) VREX_MISSING_SERVICE("no CUPS queue " + cupspdf::kQueue.toStdString());
        Printer()->SetPrinterIndex(index);
    }
    void TearDown() override
    {
        SetMessageDlgAnswer(nullptr);
        EngineBuildTest::TearDown();
    }

    // Count pages under a title unique to this run, page n showing a black
    // bar n inches long and half an inch high, one inch right of and below
    // the printable area's top left corner.
    void MakePages(int Count, const QString& Case)
    {
        Stem = QStringLiteral("VrexPrint%1%2").arg(QCoreApplication::applicationPid()).arg(Case);
        V.FTitle->Add(Stem);
        V.GetPrinterInfo();
        for (int i = 1; i <= Count; ++i) {
            V.FPages->AddItem(&V);
            V.FCanvas->Brush().SetColor(clBlack);
            V.FCanvas->FillRect(Rect(93, 93, 93 + i * 93, 93 + 46));
        }
        V.FCanvas.reset();
    }

    // The PDF of this run's title, moved out of the queue's directory so that
    // the next document of the same title does not take its name.
    QString Arrived()
    {
        const QString path = cupspdf::WaitForPdf(Stem, 60);
        if (path.isEmpty()) return {};
        const QString kept = Kept.filePath(QStringLiteral("%1.pdf").arg(Files.size()));
        if (!QFile::rename(path, kept) && !(QFile::copy(path, kept) && QFile::remove(path))) return {};
        Files << kept;
        return kept;
    }

    // The page number each sheet shows, read off its bar at 20 dpi (20
    // pixels an inch); 0 for an empty sheet. Every bar must begin one inch in.
    static std::vector<int> Numbers(const QString& Path)
    {
        std::vector<int> numbers;
        const int pages = cupspdf::Info(Path, "Pages").toInt();
        for (int page = 1; page <= pages; ++page) {
            const cupspdf::Bar bar = cupspdf::BarInRow(Path, page, 20, 25);
            if (bar.Length > 0) {
                EXPECT_NEAR(bar.Left, 20, 1) << "sheet " << page;
            }
            numbers.push_back(int(std::lround(bar.Length / 20.0)));
        }
        return numbers;
    }

    QTemporaryDir Kept{QDir::tempPath() + "/vrex-print-XXXXXX"};
    TVrex V{nullptr};
    QString Stem;
    QStringList Files;
};

} // namespace

TEST_F(PrintQueueTest, AllPagesAndOnePage)
{
    MakePages(3, "all");
    V.PrintReport(vrexPrintAll, 0, 0);
    const QString all = Arrived();
    ASSERT_FALSE(all.isEmpty()) << "no PDF for " << Stem.toStdString();
    EXPECT_EQ(cupspdf::Info(all, "Title"), "(" + Stem + " )"); // the title line and its blank
    EXPECT_TRUE(cupspdf::Info(all, "Page size").contains("(A4)"));
    EXPECT_EQ(cupspdf::Info(all, "Pages"), "3");
    EXPECT_EQ(Numbers(all), (std::vector<int>{1, 2, 3}));

    V.PrintReport(vrexPrintSelected, 1, 1);
    const QString one = Arrived();
    ASSERT_FALSE(one.isEmpty());
    EXPECT_EQ(cupspdf::Info(one, "Pages"), "1");
    EXPECT_EQ(Numbers(one), std::vector<int>{2});
}

TEST_F(PrintQueueTest, DuplexOfThreePages)
{
    MakePages(3, "duplex");
    QString fronts;
    // The operator waits for the printed fronts before putting them back.
    SetMessageDlgAnswer([&](const QString&, TMsgDlgType, TMsgDlgButtons) {
        fronts = Arrived();
        return mrOk;
    });
    V.PrintReport(vrexPrintDuplex, 0, 0);
    const QString backs = Arrived();
    ASSERT_FALSE(fronts.isEmpty());
    ASSERT_FALSE(backs.isEmpty());
    EXPECT_EQ(cupspdf::Info(fronts, "Pages"), "2");
    EXPECT_EQ(Numbers(fronts), (std::vector<int>{1, 3}));
    EXPECT_EQ(cupspdf::Info(backs, "Title"), "(" + Stem + " )");
    EXPECT_EQ(cupspdf::Info(backs, "Pages"), "2");
    // The back of sheet 3 stays empty; page 2 backs page 1.
    EXPECT_EQ(Numbers(backs), (std::vector<int>{0, 2}));
}
