// The real port against a CUPS queue with a PDF back end ("VrexPDF", made by
// scripts/cups-pdf-queue.sh): its figures, and a document that arrives as a
// PDF file with the title and page count sent. Skips where no such queue is.
#include "Graphics.h"
#include "Printers.h"
#include "cups_pdf_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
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
    }
};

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
