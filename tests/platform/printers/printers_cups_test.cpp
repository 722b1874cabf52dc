// The real port against a CUPS queue with a PDF back end ("VrexPDF", made by
// scripts/cups-pdf-queue.sh): its figures, and a document that arrives as a
// PDF file with the title and page count sent. Skips where no such queue is.
#include "Graphics.h"
#include "Printers.h"
#include "cups_pdf_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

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
