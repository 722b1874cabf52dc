// Printing on the recording printer port: every mode, the duplex table by page
// count, the prompt, the title and orientation of each run, the ranges the
// page list does not hold, an error with a document open, and Print leaving
// no pages behind on every way out.
#include "Dialogs.h"
#include "engine_build_support.h"

#include <gtest/gtest.h>

using namespace vrex;

namespace {

// Drives PrintReport and Print against a printer port that records instead of printing, then
// compares what it recorded with expected text. MakePages fills the page list with labelled pages,
// PrintReport turns them into documents on the port, and Sheets flattens those documents into
// strings such as "P1 P3". The message handler stands in for the operator: it notes each prompt
// and replies with Answer. Reset must run before MakePages wherever a test loops over cases, since
// documents pile up on the port.
class PrintTest : public EngineBuildTest
{
  protected:
    void SetUp() override
    {
        EngineBuildTest::SetUp();
        Reset();
        SetMessageDlgAnswer([this](const QString& Msg, TMsgDlgType Type, TMsgDlgButtons Buttons) {
            Prompts << Msg;
            CallsAtPrompt = Port->Calls();
            EXPECT_EQ(Type, mtConfirmation);
            EXPECT_EQ(Buttons, (TMsgDlgButtons{mbOK, mbCancel}));
            return Answer;
        });
    }
    void TearDown() override
    {
        // The handlers capture the fixture or locals of a test, so they are removed before those
        // objects go away.
        SetMessageDlgAnswer(nullptr);
        SetPrinterSetupAnswer(nullptr);
        EngineBuildTest::TearDown();
    }

    // A fresh printer, no pages, no prompts.
    void Reset()
    {
        auto port = std::make_unique<TRecordingPrinterPort>();
        // Taken before the move, which leaves the local pointer null; Port only borrows the object
        // handed to SetPrinterPort.
        Port = port.get();
        SetPrinterPort(std::move(port));
        V.FPages->FreeObjects();
        Prompts.clear();
        CallsAtPrompt.clear();
    }

    // Count pages recorded as a build would, each showing "P<number>".
    void MakePages(int Count)
    {
        V.GetPrinterInfo();
        for (int i = 1; i <= Count; ++i) {
            V.FPages->AddItem(&V);
            V.FCanvas->TextOut(10, 10, QStringLiteral("P%1").arg(i));
        }
        V.FCanvas.reset();
    }

    // Each document as its sheets: the texts of a sheet joined, "-" when empty.
    QStringList Sheets() const
    {
        QStringList documents;
        for (const TRecordedDocument& d : Port->Documents()) {
            QStringList sheets;
            for (const TRecordedPage& p : d.Pages)
                sheets << (p.Texts.isEmpty() ? QStringLiteral("-") : p.Texts.join(u'+'));
            // The suffix makes a document left open fail a plain text comparison, so tests need no
            // separate check that it was ended.
            documents << sheets.join(u' ') + (d.Ended ? "" : " (not ended)");
        }
        return documents;
    }

    TRecordingPrinterPort* Port = nullptr;
    // Read when the prompt appears, so a test sets it before calling PrintReport.
    TModalResult Answer = mrOk;
    QStringList Prompts;
    // A copy of the port's calls at the time of the prompt, which shows what had already happened
    // by then.
    QStringList CallsAtPrompt;
    TVrex V{nullptr};
};

const QString kPrompt =
    "Adesso ricarica l'alimentarore della stampante con i fogli appena stampati e premi OK";

} // namespace

TEST_F(PrintTest, DuplexByPageCount)
{
    struct
    {
        // Fronts take the odd pages in rising order, backs the even pages in falling order. With 5
        // pages the fronts are P1 P3 P5; the last sheet has no back, so the backs start with an
        // empty sheet, then P4 and P2. A single page has no backs, hence no second document and no
        // prompt.
        int Pages;
        QStringList Documents; // sheets of the fronts, then of the backs after OK
        bool Prompt;
    } const cases[] = {
        {1, {"P1"}, false},
        {2, {"P1", "P2"}, true},
        {3, {"P1 P3", "- P2"}, true},
        {4, {"P1 P3", "P4 P2"}, true},
        {5, {"P1 P3 P5", "- P4 P2"}, true},
        {6, {"P1 P3 P5", "P6 P4 P2"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pages);
        Reset();
        MakePages(c.Pages);
        V.PrintReport(vrexPrintDuplex, 0, 0);
        EXPECT_EQ(Sheets(), c.Documents);
        EXPECT_EQ(Prompts, c.Prompt ? QStringList{kPrompt} : QStringList{});
        // The fronts are ended before the operator is asked.
        if (c.Prompt) {
            EXPECT_EQ(CallsAtPrompt.last(), "EndDoc");
        }
        EXPECT_EQ(V.FPages->Count(), c.Pages) << "PrintReport keeps the pages";
    }
}

TEST_F(PrintTest, DuplexCancelledAtThePromptPrintsTheFrontsOnly)
{
    MakePages(4);
    Answer = mrCancel;
    V.PrintReport(vrexPrintDuplex, 0, 0);
    EXPECT_EQ(Sheets(), QStringList{"P1 P3"});
    EXPECT_EQ(Prompts.size(), 1);
    // Shows that no second document was even begun after Cancel.
    EXPECT_EQ(Port->Calls().filter("BeginDoc").size(), 1);
}

TEST_F(PrintTest, AllAndRanges)
{
    struct
    {
        const char* Name;
        TVrex_PrintMode Mode;
        // Zero-based and inclusive: 1 to 2 of three pages gives P2 P3. In the 2, 1 case both
        // indices exist, so nothing is thrown and one blank sheet results.
        int First, Last;
        QStringList Documents;
    } const cases[] = {
        {"all", vrexPrintAll, 0, 0, {"P1 P2 P3"}},
        {"all ignores the indices", vrexPrintAll, 7, -3, {"P1 P2 P3"}},
        {"one page", vrexPrintSelected, 1, 1, {"P2"}},
        {"a range", vrexPrintSelected, 1, 2, {"P2 P3"}},
        {"first past the last: an empty document", vrexPrintSelected, 2, 1, {"-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Reset();
        MakePages(3);
        V.PrintReport(c.Mode, c.First, c.Last);
        EXPECT_EQ(Sheets(), c.Documents);
        EXPECT_TRUE(Prompts.isEmpty());
    }
    Reset();
    MakePages(1);
    V.PrintReport(vrexPrintAll, 0, 0);
    // The whole list is compared, so any extra call fails. No title lines were added, so nothing
    // follows the blank after BeginDoc.
    EXPECT_EQ(Port->Calls(),
              QStringList({"Orientation poPortrait", "Orientation poPortrait", "BeginDoc ", "EndDoc"}))
        << "one page, no NewPage";
}

TEST_F(PrintTest, ARangeOutsideThePagesIsRefusedBeforeAnythingPrints)
{
    MakePages(3);
    // Three pages allow indices 0 to 2; the pairs break the upper end, the lower end, both at
    // once, and the upper end by far.
    for (const auto& [first, last] : std::vector<std::pair<int, int>>{{1, 3}, {-1, 1}, {3, 3}, {0, 99}}) {
        Port->ClearCalls();
        EXPECT_THROW(V.PrintReport(vrexPrintSelected, first, last), EListError) << first << ".." << last;
        EXPECT_TRUE(Port->Calls().filter("BeginDoc").isEmpty());
    }
    EXPECT_TRUE(Port->Documents().empty());
}

TEST_F(PrintTest, AnErrorWithADocumentOpenEndsItAndPasses)
{
    MakePages(3);
    Port->SetFailAtPage(2);
    EXPECT_THROW(V.PrintReport(vrexPrintAll, 0, 0), EPrinter);
    // Page 1 was drawn before the failure at page 2, and the missing "(not ended)" shows the
    // document was closed.
    EXPECT_EQ(Sheets(), QStringList{"P1"});
    EXPECT_EQ(Port->Calls().last(), "EndDoc");
    EXPECT_FALSE(Printer()->Printing());
    // The printer is free for the next run.
    Port->SetFailAtPage(0);
    V.PrintReport(vrexPrintSelected, 2, 2);
    // The port was not reset, so the failed run's document is still listed first.
    EXPECT_EQ(Sheets(), QStringList({"P1", "P3"}));
}

TEST_F(PrintTest, TitleAndOrientationOfEveryRun)
{
    // Title lines are joined with a blank after each, the last included, giving "Orders 2024 ".
    V.FTitle->Add("Orders");
    V.FTitle->Add("2024");
    V.SetOrientation(poLandscape);
    MakePages(2);
    Printer()->SetOrientation(poPortrait); // another dialog changed it since
    Port->ClearCalls();
    V.PrintReport(vrexPrintDuplex, 0, 0);
    EXPECT_EQ(Port->Calls().first(), "Orientation poLandscape");
    ASSERT_EQ(Port->Documents().size(), 2u);
    for (const TRecordedDocument& d : Port->Documents())
        EXPECT_EQ(d.Title, "Orders 2024 ");
}

TEST_F(PrintTest, NothingWithoutPrinterOrPages)
{
    V.PrintReport(vrexPrintAll, 0, 0); // no pages
    EXPECT_TRUE(Port->Calls().isEmpty());

    // A port with an empty printer list. The checks below use Prompts and Printer(), because Port
    // still points to the earlier recording port.
    SetPrinterPort(std::make_unique<TRecordingPrinterPort>(TPrinterFigures{}, QStringList{}));
    MakePages(2);
    // The range 5 to 9 lies outside the two pages, yet no EListError may escape: without a printer
    // the call returns quietly.
    for (TVrex_PrintMode mode : {vrexPrintAll, vrexPrintDuplex, vrexPrintSelected})
        V.PrintReport(mode, 5, 9);
    EXPECT_TRUE(Prompts.isEmpty());
    EXPECT_FALSE(Printer()->Printing());
}

TEST_F(PrintTest, PrintBuildsPrintsAndLeavesNoPages)
{
    EngineDb db;
    db.MakeTable("items", {{"Name", "VARCHAR(10)"}}, {{"bolt"}, {"nut"}});
    auto q = db.Query("select * from items");
    V.SetDataSet(q.get());
    AddField(V, {.Name = "Name", .Level = "Item"});

    int setups = 0;
    // The first call raises setups to 1 and returns false; the second makes it 2 and returns true.
    SetPrinterSetupAnswer([&](TPrinter&) { return ++setups > 1; }); // Cancel, then OK
    V.Print(true);
    EXPECT_TRUE(Port->Documents().empty()) << "set-up cancelled";
    V.Print(true);
    ASSERT_EQ(Port->Documents().size(), 1u);
    EXPECT_EQ(Port->Documents()[0].Pages.size(), 1u);
    EXPECT_TRUE(Port->Documents()[0].Pages[0].Texts.contains("bolt"));
    EXPECT_EQ(V.FPages->Count(), 0);
}

TEST_F(PrintTest, PrintLeavesNoPagesWhenItPrintsNothing)
{
    // Without leftover pages the zero count below would hold even if Print cleared nothing.
    MakePages(2);   // left from an earlier build
    V.Print(false); // no data set: the build finds nothing
    EXPECT_EQ(V.FPages->Count(), 0);
    EXPECT_TRUE(Port->Documents().empty());

    MakePages(2);
    SetPrinterSetupAnswer([](TPrinter&) { return false; });
    V.Print(true);
    EXPECT_EQ(V.FPages->Count(), 0);
    EXPECT_TRUE(Port->Documents().empty());
}
