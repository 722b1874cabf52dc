// The global printer over a recording port: figures per orientation,
// documents and pages, and the calls that are refused.
#include "Graphics.h"
#include "Printers.h"

#include <gtest/gtest.h>

using namespace vrex;

namespace {

// Printer() is one object shared by the whole process, so a test that uses it installs a port of
// its own before anything else, and TearDown replaces that port whether or not the test failed.
struct PrinterPort : ::testing::Test
{
    // Ownership of the port passes to SetPrinterPort. The pointer returned is for reading the
    // record and setting faults; it must not be deleted or kept past the next SetPrinterPort. It
    // is taken before the move because std::move leaves port null. With no arguments there is one
    // printer, "Recorder", so index 0 is the single valid choice.
    TRecordingPrinterPort* Install(const TPrinterFigures& Figures = {},
                                   const QStringList& Names = {QStringLiteral("Recorder")})
    {
        auto port = std::make_unique<TRecordingPrinterPort>(Figures, Names);
        TRecordingPrinterPort* raw = port.get();
        SetPrinterPort(std::move(port));
        return raw;
    }
    void TearDown() override
    {
        // An empty name list leaves the global printer with nothing to print on, so a later test
        // that skips Install cannot read this test's record. A null port would select the real one
        // instead.
        SetPrinterPort(std::make_unique<TRecordingPrinterPort>(TPrinterFigures{}, QStringList{}));
    }
};

} // namespace

TEST_F(PrinterPort, FiguresFollowTheOrientation)
{
    // The six figures differ from one another, so a mixed-up pair cannot pass unnoticed.
    Install(TPrinterFigures{600, 300, 100, 40, 4760, 3407});
    TPrinter& printer = *Printer();
    // dpi x, dpi y, offset x, offset y, printable width and height
    const auto figures = [&] {
        return std::vector<int>{printer.GetDeviceCaps(LOGPIXELSX),
                                printer.GetDeviceCaps(LOGPIXELSY),
                                printer.GetDeviceCaps(PHYSICALOFFSETX),
                                printer.GetDeviceCaps(PHYSICALOFFSETY),
                                printer.PageWidth(),
                                printer.PageHeight()};
    };
    ASSERT_EQ(printer.Printers(), QStringList{QStringLiteral("Recorder")});
    EXPECT_EQ(printer.PrinterIndex(), 0);
    EXPECT_EQ(printer.Papers(), QStringList{QStringLiteral("Default")});
    EXPECT_EQ(printer.PaperIndex(), 0);
    EXPECT_EQ(printer.Orientation(), poPortrait);
    EXPECT_EQ(figures(), (std::vector<int>{600, 300, 100, 40, 4760, 3407}));
    // An index GetDeviceCaps does not know yields 0 and no exception.
    EXPECT_EQ(printer.GetDeviceCaps(12345), 0);

    // Turning the sheet turns every figure with it.
    printer.SetOrientation(poLandscape);
    EXPECT_EQ(printer.Orientation(), poLandscape);
    // Each x/y pair is exchanged: 600 x 300 dpi becomes 300 x 600, the offsets 100, 40 become 40,
    // 100, and the page 4760 x 3407 becomes 3407 x 4760.
    EXPECT_EQ(figures(), (std::vector<int>{300, 600, 40, 100, 3407, 4760}));
}

TEST_F(PrinterPort, WithoutPrintersNothingIsMeasuredOrPrinted)
{
    // The empty list has to be passed explicitly, since the default argument names one printer.
    Install({}, {});
    TPrinter& printer = *Printer();
    EXPECT_TRUE(printer.Printers().isEmpty());
    EXPECT_EQ(printer.PrinterIndex(), -1);
    EXPECT_TRUE(printer.Papers().isEmpty());
    EXPECT_EQ(printer.PaperIndex(), -1);
    EXPECT_THROW(printer.SetPaperIndex(0), EPrinter);
    // Measuring without a printer gives 0 where choosing a paper or printing throws, so code that
    // divides by the resolution has to check for it.
    EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSY), 0);
    EXPECT_EQ(printer.PageWidth(), 0);
    try {
        printer.BeginDoc();
        FAIL() << "BeginDoc without printers";
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("There is no default printer currently selected"));
    }
    EXPECT_FALSE(printer.Printing());
}

TEST_F(PrinterPort, RecordsDocumentsPagesAndTexts)
{
    TRecordingPrinterPort* port = Install();
    TPrinter& printer = *Printer();
    printer.SetOrientation(poLandscape);
    // The trailing space shows that the title reaches the port exactly as it was set.
    printer.SetTitle(QStringLiteral("Orders "));
    // BeginDoc opens page 1 itself, so the two NewPage calls below lead to page 3.
    printer.BeginDoc();
    EXPECT_TRUE(printer.Printing());
    EXPECT_EQ(printer.PageNumber(), 1);
    printer.Canvas()->TextOut(10, 10, QStringLiteral("first"));
    printer.NewPage(); // stays blank
    printer.NewPage();
    EXPECT_EQ(printer.PageNumber(), 3);
    printer.Canvas()->Brush().SetColor(clRed);
    printer.Canvas()->FillRect(Rect(0, 0, 50, 50));
    printer.Canvas()->TextOut(10, 10, QStringLiteral("third"));
    printer.EndDoc();
    EXPECT_FALSE(printer.Printing());

    // The list is compared whole and in order. Setting the title is no call of its own: it travels
    // with BeginDoc. Drawing is not listed here either; it is recorded with its page.
    EXPECT_EQ(port->Calls(),
              (QStringList{QStringLiteral("Orientation poLandscape"), QStringLiteral("BeginDoc Orders "),
                           QStringLiteral("NewPage"), QStringLiteral("NewPage"), QStringLiteral("EndDoc")}));
    ASSERT_EQ(port->Documents().size(), 1u);
    const TRecordedDocument& doc = port->Documents()[0];
    EXPECT_EQ(doc.Title, QStringLiteral("Orders "));
    EXPECT_TRUE(doc.Ended);
    ASSERT_EQ(doc.Pages.size(), 3u);
    EXPECT_EQ(doc.Pages[0].Texts, QStringList{QStringLiteral("first")});
    // A page nobody drew on is kept with a count of 0, so the later pages hold their positions.
    EXPECT_EQ(doc.Pages[1].Operations, 0);
    EXPECT_EQ(doc.Pages[2].Texts, QStringList{QStringLiteral("third")});
    EXPECT_GE(doc.Pages[2].Operations, 2);
}

TEST_F(PrinterPort, RefusesCallsOutOfOrder)
{
    TRecordingPrinterPort* port = Install();
    TPrinter& printer = *Printer();
    // Turns a refusal into its text so that each one fits on a line. A call that is accepted gives
    // "no error", which then fails the comparison.
    const auto message = [](auto&& Call) {
        try {
            Call();
        } catch (const EPrinter& e) {
            return e.Message();
        }
        return QStringLiteral("no error");
    };
    const QString notPrinting = QStringLiteral("Printer is not currently printing");
    EXPECT_EQ(message([&] { printer.NewPage(); }), notPrinting);
    EXPECT_EQ(message([&] { printer.EndDoc(); }), notPrinting);
    EXPECT_EQ(message([&] { printer.Canvas(); }), notPrinting);
    EXPECT_EQ(message([&] { printer.SetPrinterIndex(1); }), QStringLiteral("Printer selected is not valid"));
    const QString invalidPaper = QStringLiteral("Paper selected is not valid");
    EXPECT_EQ(message([&] { printer.SetPaperIndex(1); }), invalidPaper);
    EXPECT_EQ(message([&] { printer.SetPaperIndex(-1); }), invalidPaper);
    printer.SetPaperIndex(0);
    // The refused indexes 1 and -1 never reached the port. Index 0 did, although that paper was
    // already current.
    EXPECT_EQ(port->Calls(), QStringList{QStringLiteral("PaperIndex 0")});
    printer.BeginDoc();
    const QString inProgress = QStringLiteral("Printing in progress");
    EXPECT_EQ(message([&] { printer.BeginDoc(); }), inProgress);
    EXPECT_EQ(message([&] { printer.SetOrientation(poLandscape); }), inProgress);
    // Even a valid index is refused while a document is open.
    EXPECT_EQ(message([&] { printer.SetPaperIndex(0); }), inProgress);
    printer.EndDoc();
    printer.Abort(); // nothing open: nothing happens
    EXPECT_FALSE(printer.Aborted());
}

TEST_F(PrinterPort, AFailingSheetLeavesTheDocumentToBeAborted)
{
    TRecordingPrinterPort* port = Install();
    // BeginDoc makes page 1, so the first NewPage is the one that fails.
    port->SetFailAtPage(2);
    TPrinter& printer = *Printer();
    printer.BeginDoc();
    EXPECT_THROW(printer.NewPage(), EPrinter);
    // The exception does not close the document; it stays open until the caller aborts it.
    EXPECT_TRUE(printer.Printing());
    printer.Abort();
    EXPECT_TRUE(printer.Aborted());
    EXPECT_FALSE(printer.Printing());
    ASSERT_EQ(port->Documents().size(), 1u);
    EXPECT_TRUE(port->Documents()[0].Aborted);
    EXPECT_EQ(port->Documents()[0].Pages.size(), 1u);
}

TEST_F(PrinterPort, DestroyingThePrinterAbortsAnOpenDocument)
{
    // The port is destroyed together with its printer and cannot be asked afterwards, so it
    // reports through a flag outside both. That flag has to outlive the printer.
    struct WatchedPort : TRecordingPrinterPort
    {
        bool* Aborted;
        explicit WatchedPort(bool* A) : Aborted(A) {}
        void Abort() override
        {
            *Aborted = true;
            TRecordingPrinterPort::Abort();
        }
    };
    bool aborted = false;
    // A separate TPrinter is used here, as the global one cannot be destroyed in the middle of a
    // run.
    auto printer = std::make_unique<TPrinter>(std::make_unique<WatchedPort>(&aborted));
    printer->BeginDoc();
    printer.reset();
    EXPECT_TRUE(aborted);
}
