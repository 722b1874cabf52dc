// The real port against a CUPS queue with a PDF back end ("VrexPDF", made by
// scripts/cups-pdf-queue.sh): its figures and papers, and a document that
// arrives as a PDF file with the title, page count and paper sent. Skips
// where no such queue is.
#include "Graphics.h"
#include "Printers.h"
#include "PrintersQueue.h"
#include "cups_pdf_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <memory>

using namespace vrex;

namespace {

using cupspdf::kQueue;
using cupspdf::WaitForPdf;

struct CupsPrinter : ::testing::Test
{
    void SetUp() override
    {
        SetPrinterPort(nullptr); // the real port
        const QStringList names = Printer()->Printers();
        const int index = names.indexOf(kQueue);
        if (index < 0) VREX_MISSING_SERVICE("no CUPS queue " + kQueue.toStdString());
        Printer()->SetPrinterIndex(index);
        Index = index;
    }
    // Choosing the queue again puts it back on its default paper.
    void TearDown() override
    {
        if (Index < 0) return;
        Printer()->SetPrinterIndex(Index);
        Printer()->SetOrientation(poPortrait);
    }
    int Index = -1;
};

// The index among the queue's papers of the medium Media, -1 if it has none.
int PaperOf(const QString& Media)
{
    const std::vector<TQueuePaper> papers = QueuePapers(kQueue);
    const auto it = std::find_if(papers.begin(), papers.end(),
                                 [&](const TQueuePaper& Paper) { return Paper.Media == Media; });
    return it == papers.end() ? -1 : int(it - papers.begin());
}

const QString kA4 = QStringLiteral("iso_a4_210x297mm");
const QString kLetter = QStringLiteral("na_letter_8.5x11in");

} // namespace

TEST_F(CupsPrinter, FiguresDescribeThePrintableArea)
{
    TPrinter& printer = *Printer();
    printer.SetOrientation(poPortrait);
    const int dpiX = printer.GetDeviceCaps(LOGPIXELSX);
    const int dpiY = printer.GetDeviceCaps(LOGPIXELSY);
    EXPECT_GT(dpiX, 0);
    EXPECT_GT(dpiY, 0);
    EXPECT_GE(printer.GetDeviceCaps(PHYSICALOFFSETX), 0);
    EXPECT_GE(printer.GetDeviceCaps(PHYSICALOFFSETY), 0);
    const int w = printer.PageWidth();
    const int h = printer.PageHeight();
    EXPECT_GT(h, w);
    // Within the sheet, which is at least a few inches on each side.
    EXPECT_LE(w, printer.GetDeviceCaps(PHYSICALWIDTH));
    EXPECT_GT(w, 3 * dpiX);

    printer.SetOrientation(poLandscape);
    EXPECT_EQ(printer.Orientation(), poLandscape);
    EXPECT_GT(printer.PageWidth(), printer.PageHeight());
    printer.SetOrientation(poPortrait);
}

TEST_F(CupsPrinter, ADocumentArrivesWithItsPages)
{
    const QString stem = QStringLiteral("VrexCupsTest%1").arg(QCoreApplication::applicationPid());
    TPrinter& printer = *Printer();
    printer.SetOrientation(poPortrait);
    printer.SetTitle(stem);
    printer.BeginDoc();
    printer.Canvas()->TextOut(100, 100, QStringLiteral("first page"));
    printer.NewPage();
    printer.Canvas()->Brush().SetColor(clNavy);
    printer.Canvas()->FillRect(Rect(0, 0, printer.PageWidth() / 2, printer.PageHeight() / 4));
    printer.EndDoc();

    const QString path = WaitForPdf(stem, 30);
    if (path.isEmpty()) GTEST_SKIP() << "the queue accepted the job but wrote no PDF within 30 s";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // Page objects, not the page tree ("/Type /Pages").
    const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    EXPECT_EQ(QString::fromLatin1(pdf).count(page), 2);
    file.close();
    QFile::remove(path);
}

// The figures are the queue's own: the default resolution that lpoptions
// marks, and the imageable area cups-pdf declares, the whole sheet of its
// default A4 medium; not Qt's 1200 dpi and margins of 10 pt.
TEST_F(CupsPrinter, FiguresAreTheQueuesOwn)
{
    const QString options = cupspdf::Run(QStringLiteral("lpoptions"), {"-p", kQueue, "-l"});
    const QRegularExpressionMatch resolution =
        QRegularExpression(QStringLiteral("^Resolution[^:]*:.*\\*(\\d+)dpi"),
                           QRegularExpression::MultilineOption)
            .match(options);
    if (!resolution.hasMatch()) GTEST_SKIP() << "the queue offers no resolution";
    ASSERT_TRUE(options.contains(QStringLiteral("*A4"))) << "the queue's default medium is A4";
    const int dpi = resolution.captured(1).toInt();

    TPrinter& printer = *Printer();
    for (TPrinterOrientation o : {poPortrait, poLandscape}) {
        SCOPED_TRACE(int(o));
        printer.SetOrientation(o);
        EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSX), dpi);
        EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSY), dpi);
        EXPECT_EQ(printer.GetDeviceCaps(PHYSICALOFFSETX), 0);
        EXPECT_EQ(printer.GetDeviceCaps(PHYSICALOFFSETY), 0);
        // A4, 210 x 297 mm, at the queue's resolution.
        const int w = int(std::lround(210 / 25.4 * dpi));
        const int h = int(std::lround(297 / 25.4 * dpi));
        EXPECT_NEAR(printer.PageWidth(), o == poPortrait ? w : h, 2);
        EXPECT_NEAR(printer.PageHeight(), o == poPortrait ? h : w, 2);
        EXPECT_EQ(printer.PageWidth(), printer.GetDeviceCaps(PHYSICALWIDTH));
    }
    printer.SetOrientation(poPortrait);
}

namespace {

// The queue the printer tests alone make reject or hold jobs, beside the
// shared "VrexPDF"; the tests that use it are one test, so nothing else
// prints on it meanwhile.
const QString kRejectQueue = QStringLiteral("VrexReject");

void Admin(const QString& Program, const QStringList& Args)
{
    QProcess p;
    p.start(Program, Args);
    ASSERT_TRUE(p.waitForFinished(30000)) << Program.toStdString();
    ASSERT_EQ(p.exitCode(), 0) << Program.toStdString() << ": " << p.readAllStandardError().toStdString();
}

// Prints one page on the selected queue.
void PrintOnePage(const QString& Title)
{
    TPrinter& printer = *Printer();
    printer.SetTitle(Title);
    printer.BeginDoc();
    printer.Canvas()->TextOut(100, 100, QStringLiteral("one page"));
    printer.EndDoc();
}

} // namespace

// A job the queue refuses, or one sent when the scheduler has gone, is an
// EPrinter from EndDoc with the scheduler's reason, and the printer is free
// for the next document; a queue that only holds its jobs takes them.
TEST(CupsQueueFaults, ARefusedJobIsAnErrorAndAHeldOneIsNot)
{
    SetPrinterPort(nullptr);
    TPrinter& printer = *Printer();
    const int index = printer.Printers().indexOf(kRejectQueue);
    if (index < 0) GTEST_SKIP() << "no CUPS queue " << kRejectQueue.toStdString();
    printer.SetPrinterIndex(index);
    const QString stem = QStringLiteral("VrexRejectTest%1").arg(QCoreApplication::applicationPid());

    Admin(QStringLiteral("cupsreject"), {kRejectQueue});
    const std::unique_ptr<void, void (*)(void*)> accept(
        &printer, [](void*) { QProcess::execute(QStringLiteral("cupsaccept"), {kRejectQueue}); });
    try {
        PrintOnePage(stem + QStringLiteral("Rejected"));
        ADD_FAILURE() << "a job the queue rejected was reported as printed";
    } catch (const EPrinter& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Printer error: VrexReject. ")))
            << qPrintable(e.Message());
        EXPECT_TRUE(e.Message().contains(QStringLiteral("not accepting jobs"))) << qPrintable(e.Message());
    }
    EXPECT_FALSE(printer.Printing());
    Admin(QStringLiteral("cupsaccept"), {kRejectQueue});

    // The scheduler gone while the document is open: the job cannot be sent.
    printer.SetTitle(stem + QStringLiteral("NoScheduler"));
    printer.BeginDoc();
    printer.Canvas()->TextOut(100, 100, QStringLiteral("one page"));
    cupsSetServer("/nonexistent/vrex-cups.sock");
    EXPECT_THROW(printer.EndDoc(), EPrinter);
    cupsSetServer(nullptr);
    EXPECT_FALSE(printer.Printing());

    // Held, not refused: the job waits in the queue and is cancelled here.
    Admin(QStringLiteral("cupsdisable"), {kRejectQueue});
    EXPECT_NO_THROW(PrintOnePage(stem + QStringLiteral("Held")));
    Admin(QStringLiteral("cancel"), {QStringLiteral("-a"), kRejectQueue});
    Admin(QStringLiteral("cupsenable"), {kRejectQueue});
}

// The papers are the media the queue supports, by CUPS's names for them,
// with the queue's default (A4) current; no bound of the custom sizes is one.
TEST_F(CupsPrinter, PapersAreTheQueuesMedia)
{
    const std::vector<TQueuePaper> media = QueuePapers(kQueue);
    QStringList names;
    for (const TQueuePaper& paper : media) {
        names << paper.Name;
        EXPECT_FALSE(paper.Name.isEmpty()) << qPrintable(paper.Media);
        EXPECT_FALSE(paper.Media.startsWith(QStringLiteral("custom_min_")) ||
                     paper.Media.startsWith(QStringLiteral("custom_max_")))
            << qPrintable(paper.Media);
    }
    EXPECT_EQ(std::count_if(media.begin(), media.end(), [](const TQueuePaper& P) { return P.Default; }), 1);
    TPrinter& printer = *Printer();
    EXPECT_EQ(printer.Papers(), names);
    ASSERT_GE(PaperOf(kLetter), 0);
    ASSERT_GE(PaperOf(kA4), 0);
    EXPECT_TRUE(media[PaperOf(kA4)].Default);
    EXPECT_EQ(printer.PaperIndex(), PaperOf(kA4));
    try {
        printer.SetPaperIndex(int(names.size()));
        ADD_FAILURE() << "a paper past the list was taken";
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Paper selected is not valid"));
    }
    EXPECT_EQ(printer.PaperIndex(), PaperOf(kA4));
}

// A chosen paper gives the sheet and the printable area in either
// orientation (cups-pdf prints the whole sheet), at the queue's resolution;
// the orientation turned before or after the choice comes to the same; and
// choosing the queue again goes back to its default paper.
TEST_F(CupsPrinter, AChosenPaperGivesTheFigures)
{
    struct Case
    {
        QString Media;
        double WidthIn, HeightIn; // the portrait sheet
    };
    const Case cases[] = {
        {kLetter, 8.5, 11}, {QStringLiteral("na_legal_8.5x14in"), 8.5, 14}, {kA4, 210 / 25.4, 297 / 25.4}};
    TPrinter& printer = *Printer();
    const int dpi = printer.GetDeviceCaps(LOGPIXELSX);
    for (const Case& c : cases)
        for (const bool turnFirst : {false, true})
            for (TPrinterOrientation o : {poPortrait, poLandscape}) {
                SCOPED_TRACE(c.Media.toStdString() + (o == poLandscape ? " landscape" : " portrait") +
                             (turnFirst ? ", turned first" : ", turned after"));
                const int paper = PaperOf(c.Media);
                ASSERT_GE(paper, 0);
                printer.SetPrinterIndex(Index);
                if (turnFirst) printer.SetOrientation(o);
                printer.SetPaperIndex(paper);
                if (!turnFirst) printer.SetOrientation(o);
                EXPECT_EQ(printer.PaperIndex(), paper);
                EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSX), dpi);
                const int w = int(std::lround(c.WidthIn * dpi));
                const int h = int(std::lround(c.HeightIn * dpi));
                EXPECT_NEAR(printer.GetDeviceCaps(PHYSICALWIDTH), o == poPortrait ? w : h, 2);
                EXPECT_NEAR(printer.GetDeviceCaps(PHYSICALHEIGHT), o == poPortrait ? h : w, 2);
                EXPECT_EQ(printer.PageWidth(), printer.GetDeviceCaps(PHYSICALWIDTH));
                EXPECT_EQ(printer.PageHeight(), printer.GetDeviceCaps(PHYSICALHEIGHT));
            }
    printer.SetPaperIndex(PaperOf(kLetter));
    printer.SetOrientation(poPortrait);
    printer.SetPrinterIndex(Index);
    EXPECT_EQ(printer.PaperIndex(), PaperOf(kA4));
    EXPECT_NEAR(printer.PageWidth(), std::lround(210 / 25.4 * dpi), 2);
}

// A document printed after choosing Letter arrives on Letter sheets, and the
// page drawn spans the sheet. The queue's filters print a landscape page
// turned on a portrait sheet.
TEST_F(CupsPrinter, ADocumentOnLetterArrivesOnLetter)
{
    TPrinter& printer = *Printer();
    for (TPrinterOrientation o : {poPortrait, poLandscape}) {
        SCOPED_TRACE(o == poLandscape ? "landscape" : "portrait");
        const QString stem = QStringLiteral("VrexCupsLetter%1%2")
                                 .arg(o == poLandscape ? QStringLiteral("L") : QStringLiteral("P"))
                                 .arg(QCoreApplication::applicationPid());
        ASSERT_GE(PaperOf(kLetter), 0);
        printer.SetPaperIndex(PaperOf(kLetter));
        printer.SetOrientation(o);
        printer.SetTitle(stem);
        printer.BeginDoc();
        printer.Canvas()->Brush().SetColor(clNavy);
        printer.Canvas()->FillRect(Rect(0, 0, printer.PageWidth(), printer.PageHeight() / 8));
        printer.EndDoc();

        const QString path = WaitForPdf(stem, 30);
        if (path.isEmpty()) GTEST_SKIP() << "the queue accepted the job but wrote no PDF within 30 s";
        const QString size = cupspdf::Info(path, QStringLiteral("Page size"));
        EXPECT_TRUE(size.startsWith(QStringLiteral("612 x 792 pts")) ||
                    (o == poLandscape && size.startsWith(QStringLiteral("792 x 612 pts"))))
            << qPrintable(size);
        // The bar across the top: the sheet's width, 8.5 inches at 72 dpi.
        if (o == poPortrait) EXPECT_NEAR(cupspdf::BarInRow(path, 1, 72, 10).Length, 612, 3);
        QFile::remove(path);
    }
}
