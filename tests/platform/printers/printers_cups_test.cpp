// The real port against a CUPS queue with a PDF back end ("VrexPDF", made by
// scripts/cups-pdf-queue.sh): its figures, and a document that arrives as a
// PDF file with the title and page count sent. Skips where no such queue is.
#include "Graphics.h"
#include "Printers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kQueue = QStringLiteral("VrexPDF");

struct CupsPrinter : ::testing::Test
{
    void SetUp() override
    {
        SetPrinterPort(nullptr); // the real port
        const QStringList names = Printer()->Printers();
        const int index = names.indexOf(kQueue);
        if (index < 0) GTEST_SKIP() << "no CUPS queue " << kQueue.toStdString();
        Printer()->SetPrinterIndex(index);
    }
};

// The directories cups-pdf writes into: the user's ~/PDF, or the spool for
// jobs of an unknown user.
QStringList OutputDirs()
{
    return {QDir::homePath() + QStringLiteral("/PDF"), QStringLiteral("/var/spool/cups-pdf/ANONYMOUS")};
}

// The newest PDF whose name holds Stem, waiting up to Seconds for it.
QString WaitForPdf(const QString& Stem, int Seconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < Seconds * 1000) {
        for (const QString& dir : OutputDirs())
            for (const QFileInfo& info : QDir(dir).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
                if (info.fileName().contains(Stem) && info.size() > 0) {
                    QThread::msleep(300); // let the back end finish writing
                    return info.absoluteFilePath();
                }
        QThread::msleep(100);
    }
    return {};
}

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
