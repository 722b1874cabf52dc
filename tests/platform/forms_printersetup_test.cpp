// The printer set-up dialog: its answer seam, and no window without a Qt printer.
#include "Dialogs.h"
#include "Printers.h"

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
