// The printer set-up dialog: its answer seam, and no window without a Qt printer.
#include "Dialogs.h"
#include "Printers.h"
#include "service_checks.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
struct PrinterSetup : ::testing::Test
{
    void TearDown() override
    {
        SetPrinterSetupAnswer(nullptr);
        SetPrinterPort(std::make_unique<TRecordingPrinterPort>(TPrinterFigures{}, QStringList{}));
    }
};
} // namespace

TEST_F(PrinterSetup, AnswerStandsInForTheWindow)
{
    SetPrinterPort(std::make_unique<TRecordingPrinterPort>());
    SetPrinterSetupAnswer([](TPrinter& P) {
        P.SetOrientation(poLandscape);
        return true;
    });
    EXPECT_TRUE(TPrinterSetupDialog().Execute());
    EXPECT_EQ(Printer()->Orientation(), poLandscape);
    SetPrinterSetupAnswer([](TPrinter&) { return false; });
    EXPECT_FALSE(TPrinterSetupDialog().Execute());
    // A port without a Qt printer shows no window and confirms nothing.
    SetPrinterSetupAnswer(nullptr);
    EXPECT_FALSE(TPrinterSetupDialog().Execute());
}

TEST_F(PrinterSetup, WithoutPrintersNothingIsShown)
{
    SetPrinterPort(std::make_unique<TRecordingPrinterPort>(TPrinterFigures{}, QStringList{}));
    EXPECT_FALSE(TPrinterSetupDialog().Execute());
}

// The real window on a CUPS queue: accepted and cancelled by the user.
TEST_F(PrinterSetup, RealWindowOnACupsQueue)
{
    SetPrinterPort(nullptr);
    const int index = Printer()->Printers().indexOf(QStringLiteral("VrexPDF"));
    if (index < 0) VREX_MISSING_SERVICE("no CUPS queue VrexPDF");
    Printer()->SetPrinterIndex(index);
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        QString title;
        QTimer::singleShot(200, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                accept ? dialog->accept() : dialog->reject();
            }
        });
        EXPECT_EQ(TPrinterSetupDialog().Execute(), accept);
        EXPECT_EQ(title, QStringLiteral("Print Setup"));
    }
}
