// The editor window through its handlers and actions: binding, the rows of
// the field list and their marks, delete, the moves, the header and total
// boundaries with the row icons, print, preview and closing, the real modal
// loop, and a stored-form round trip of a report edited through the editor.
#include "ActnList.h"
#include "Buttons.h"
#include "Forms.h"
#include "Menus.h"
#include "Streaming.h"
#include "engine_editor_support.h"

#include <QApplication>
#include <QTimer>

using namespace vrex;

namespace {

using EditorWindowTest = EditorTest;

TEST_F(EditorWindowTest, BindingListsTheFieldsAndBuildsTheLayoutPage)
{
    FiveFields();
    F(4)->FAlignment = taRightJustify;
    F(4)->SetTotalized(true);
    F(4)->FSpanRows = 2;
    F(4)->SetFormat(QStringLiteral("#,##0.00"));
    F(4)->FCaption = QStringLiteral("Total Amount");
    F(1)->FDisplayCode = QStringLiteral("Customer");
    F(1)->FShowCaption = true;
    F(2)->FAlignment = taCenter;
    F(2)->FVisible = false;
    Open();

    EXPECT_EQ(editor->Caption(), "Vrex editor");
    EXPECT_EQ(LV()->Items()->Count(), 5);
    EXPECT_EQ(vrex.FPages->Count(), 1);
    EXPECT_EQ(editor->PreviewType(), vrexPageWidth);
    EXPECT_EQ(editor->SelectedField(), nullptr);
    EXPECT_EQ(RowTexts(4), (QStringList{"Amount", "Order", "", "Total Amount", "taRightJustify", "#,##0.00",
                                        "2", "True", "False", "False", "False", "True"}));
    // An empty caption is filled from the data set's label through GetCaption.
    EXPECT_EQ(RowTexts(1), (QStringList{"CustNo", "Customer", "Customer", "CustNo", "taLeftJustify", "", "0",
                                        "False", "False", "False", "True", "True"}));
    EXPECT_EQ(RowTexts(2)[4], "taCenter");
    EXPECT_EQ(RowTexts(2)[11], "False");
    QStringList headings;
    for (int i = 0; i < LV()->ColumnCount(); ++i)
        headings << LV()->Columns(i)->Caption();
    EXPECT_EQ(headings, (QStringList{"FieldName", "Level", "Display", "Caption", "Align", "Format", "Span",
                                     "Totalized", "Image", "Stretch", "ShowLabel", "Visible"}));
}

// The menus as the user reads them: each item's caption and icon, and the
// tool buttons whose hints differ from their actions'.
TEST_F(EditorWindowTest, MenusAndToolButtons)
{
    Open();
    const auto items = [](TMenuItem* Menu) {
        QStringList texts;
        for (int i = 0; i < Menu->Count(); ++i)
            texts << QStringLiteral("%1:%2").arg(Menu->Items(i)->Caption()).arg(Menu->Items(i)->ImageIndex());
        return texts;
    };
    TMenuItem* bar = editor->MainMenu1->Items();
    EXPECT_EQ(items(bar),
              (QStringList{"Fields:-1", "Headers:-1", "Totals:-1", "Setting:-1", "Print:-1", "View:-1"}));
    EXPECT_EQ(items(bar->Items(0)), (QStringList{"Move Fields Up:0", "Move Fields Down:1"}));
    EXPECT_EQ(items(bar->Items(1)), (QStringList{"Headers Up:2", "Headers Down:3"}));
    EXPECT_EQ(items(bar->Items(2)), (QStringList{"Totals Up:4", "Totals Down:5"}));
    EXPECT_EQ(items(bar->Items(3)), (QStringList{"General Setting:6"}));
    EXPECT_EQ(items(bar->Items(4)), (QStringList{"Print:8", "Preview:7"}));
    EXPECT_EQ(items(bar->Items(5)), (QStringList{"100 %:-1", "Width Page:-1", "Full Page:-1", "-:-1",
                                                 "Scale Up:9", "Scale Down:10"}));
    EXPECT_EQ(items(editor->pmLV->Items()), (QStringList{"Add:0", "Delete:1"}));
    EXPECT_EQ(items(editor->pmScale->Items()), (QStringList{"100 %:-1", "Width Page:-1", "Full Page:-1"}));
    EXPECT_EQ(editor->aWidthPage->Hint(), "");
    EXPECT_EQ(editor->ToolButton3->Hint(), "Zoom In");
    EXPECT_EQ(editor->ToolButton4->Hint(), "Zoom Out");
    EXPECT_EQ(editor->ToolButton7->Hint(), "Preview Scale");
    EXPECT_EQ(editor->ToolButton7->Caption(), "Scale 100 %");
    EXPECT_EQ(editor->BitBtn10->Caption(), "&Close");
    EXPECT_EQ(editor->BitBtn10->ModalResult(), mrCancel);

    // The view actions follow the page view's type.
    editor->aFullPage->Execute();
    Application()->Idle();
    EXPECT_TRUE(editor->aFullPage->Checked());
    EXPECT_FALSE(editor->aWidthPage->Checked());
    editor->aScaleUp->Execute();
    Application()->Idle();
    EXPECT_EQ(editor->PreviewType(), vrexZoomPage);
    EXPECT_FALSE(editor->aFullPage->Checked() || editor->aWidthPage->Checked() ||
                 editor->aRealPage->Checked());
}

TEST_F(EditorWindowTest, FieldsTheDataSetLacksAreStruckOutInRed)
{
    AddFields({{"Country", "A"}, {"Missing", "A"}});
    Open();
    const auto drawn = [this](int Row) {
        TFont& font = LV()->Canvas()->Font();
        font.SetStyle(0);
        font.SetColor(clBlack);
        bool defaultDraw = true;
        editor->LVCustomDrawItem(LV(), LV()->Items()->Item(Row), 0, defaultDraw);
        EXPECT_TRUE(defaultDraw);
        return std::pair(font.Style(), font.Color());
    };
    EXPECT_EQ(drawn(0), std::pair(TFontStyles(0), clBlack));
    EXPECT_EQ(drawn(1), std::pair(FontStyle(fsStrikeOut), clRed));

    // Without a data set every row is marked, and Preview shows nothing.
    vrex.SetDataSet(nullptr);
    EXPECT_EQ(drawn(0), std::pair(FontStyle(fsStrikeOut), clRed));
}

TEST_F(EditorWindowTest, DeletingTheSecondAndFourthOfFiveRows)
{
    FiveFields();
    Open();
    Select({1, 3});
    EXPECT_EQ(editor->SelectedField(), F(3));
    editor->miDeleteClick(nullptr);
    EXPECT_EQ(Names(), (QStringList{"Country", "Company", "Amount"}));
    EXPECT_EQ(LV()->Items()->Count(), 3);
    EXPECT_EQ(editor->SelectedField(), nullptr);
    // No row is left selected that now stands for a field nobody chose, so a
    // second Delete frees nothing.
    EXPECT_EQ(LV()->SelCount(), 0);
    editor->miDeleteClick(nullptr);
    EXPECT_EQ(vrex.FFields->Count(), 3);
}

TEST_F(EditorWindowTest, MovesActOnTheOneSelectedRow)
{
    FiveFields();
    Open();
    struct Case
    {
        const char* name;
        std::initializer_list<int> select;
        bool down;
        QStringList order;
        std::vector<int> selection;
    } cases[] = {
        {"up", {2}, false, {"Country", "Company", "CustNo", "OrderNo", "Amount"}, {1}},
        {"down", {1}, true, {"Country", "CustNo", "Company", "OrderNo", "Amount"}, {2}},
        {"up on the first row changes nothing",
         {0},
         false,
         {"Country", "CustNo", "Company", "OrderNo", "Amount"},
         {0}},
        {"down on the last row changes nothing",
         {4},
         true,
         {"Country", "CustNo", "Company", "OrderNo", "Amount"},
         {4}},
    };
    for (const Case& c : cases) {
        Select(c.select);
        editor->aMoveUpUpdate(nullptr);
        EXPECT_TRUE(editor->aMoveUp->Enabled()) << c.name;
        if (c.down)
            editor->aMoveDown->Execute();
        else
            editor->aMoveUp->Execute();
        EXPECT_EQ(Names(), c.order) << c.name;
        EXPECT_EQ(Selection(), c.selection) << c.name;
    }

    // Row 1 selected, row 3 added and deselected again: one row is selected,
    // the field clicked last is row 3's, and the move takes row 1's field.
    Select({1});
    LV()->Items()->Item(3)->SetSelected(true);
    LV()->Items()->Item(3)->SetSelected(false);
    EXPECT_EQ(editor->SelectedField(), F(3));
    editor->aMoveDown->Execute();
    EXPECT_EQ(Names(), (QStringList{"Country", "Company", "CustNo", "OrderNo", "Amount"}));
    EXPECT_EQ(Selection(), std::vector<int>{2});

    // Enabled with exactly one selected row.
    for (auto rows : {std::vector<int>{}, std::vector<int>{0, 1}}) {
        LV()->ClearSelection();
        for (int r : rows)
            LV()->Items()->Item(r)->SetSelected(true);
        Application()->Idle();
        EXPECT_FALSE(editor->aMoveUp->Enabled());
        EXPECT_FALSE(editor->aMoveDown->Enabled());
    }
}

TEST_F(EditorWindowTest, HeaderAndTotalBoundariesClampAndShowInTheIcons)
{
    AddFields({{"Country", "A"}, {"CustNo", "A"}, {"Company", "B"}, {"OrderNo", "C"}});
    Open();
    struct Step
    {
        TAction* TfrmPellionEditor::*action;
        int headers, totals;
        std::vector<int> icons;
    } steps[] = {
        {&TfrmPellionEditor::aHeadersDown, 1, 0, {1, 1, 0, 0}},
        {&TfrmPellionEditor::aTotalsDown, 1, 1, {3, 3, 0, 0}},
        {&TfrmPellionEditor::aTotalsDown, 1, 2, {3, 3, 2, 0}},
        {&TfrmPellionEditor::aTotalsDown, 1, 2, {3, 3, 2, 0}}, // one less than the three runs
        {&TfrmPellionEditor::aHeadersDown, 2, 2, {3, 3, 3, 0}},
        {&TfrmPellionEditor::aHeadersDown, 3, 2, {3, 3, 3, 1}},
        {&TfrmPellionEditor::aHeadersDown, 3, 2, {3, 3, 3, 1}}, // at the number of runs
        {&TfrmPellionEditor::aHeadersUp, 2, 2, {3, 3, 3, 0}},
        {&TfrmPellionEditor::aTotalsUp, 2, 1, {3, 3, 1, 0}},
        {&TfrmPellionEditor::aTotalsUp, 2, 0, {1, 1, 1, 0}},
        {&TfrmPellionEditor::aTotalsUp, 2, 0, {1, 1, 1, 0}}, // at 0
    };
    int n = 0;
    for (const Step& s : steps) {
        (editor.get()->*s.action)->Execute();
        EXPECT_EQ(vrex.FHeadersCount, s.headers) << "step " << n;
        EXPECT_EQ(vrex.FTotalsCount, s.totals) << "step " << n;
        EXPECT_EQ(Icons(), s.icons) << "step " << n;
        EXPECT_EQ(vrex.FPages->Count(), 1) << "step " << n;
        ++n;
    }
}

TEST_F(EditorWindowTest, PrintPrintsTheLayoutPage)
{
    FiveFields();
    Open();
    editor->aPrint->Execute();
    ASSERT_EQ(Port->Documents().size(), 1u);
    EXPECT_EQ(Port->Documents()[0].Pages.size(), 1u);
    EXPECT_EQ(Screen()->Cursor(), crDefault);

    // Without pages nothing is printed.
    vrex.FPages->FreeObjects();
    editor->aPrint->Execute();
    EXPECT_EQ(Port->Documents().size(), 1u);
}

// Without a data set, or over one without records, Preview builds nothing,
// shows nothing and no message; the editor is refreshed and stays.
TEST_F(EditorWindowTest, PreviewWithoutDataShowsNothing)
{
    FiveFields();
    db.MakeTable("empty", {{"Country", "VARCHAR(20)"}}, {});
    const std::unique_ptr<TQuery> empty = db.Query("select * from empty");
    Open();
    for (TDataSet* dataSet : {static_cast<TDataSet*>(nullptr), static_cast<TDataSet*>(empty.get())}) {
        vrex.SetDataSet(dataSet);
        editor->aPreview->Execute();
        EXPECT_TRUE(Messages.isEmpty());
        EXPECT_EQ(vrex.FPages->Count(), 1);
        EXPECT_TRUE(editor->Visible());
        EXPECT_EQ(Screen()->Cursor(), crDefault);
    }
    vrex.SetDataSet(nullptr);
}

// The preview of the report built from the data, in its own modal window,
// while the editor runs its modal loop: the editor is hidden meanwhile, and
// afterwards it shows again over the layout page and goes on working.
TEST_F(EditorWindowTest, PreviewFromTheRunningEditor)
{
    FiveFields();
    TStringList title;
    title.Add(QStringLiteral("Orders"));
    vrex.SetTitle(&title);
    Open();
    const auto previewWindow = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == "Orders ") return w;
        return static_cast<QWidget*>(nullptr);
    };
    int previews = 0;
    std::function<void()> closePreview = [&] {
        QWidget* preview = previewWindow();
        if (!preview) {
            QTimer::singleShot(10, closePreview);
            return;
        }
        ++previews;
        EXPECT_FALSE(editor->Widget()->isVisible());
        EXPECT_EQ(Screen()->Cursor(), crDefault);
        EXPECT_GE(vrex.FPages->Count(), 1);
        EXPECT_FALSE(vrex.FPages->GetObject(0)->Dump().contains(QStringLiteral("##")));
        preview->close();
    };
    QTimer::singleShot(0, [&] {
        for (int run = 0; run < 2; ++run) {
            QTimer::singleShot(0, closePreview);
            editor->aPreview->Execute();
            EXPECT_TRUE(editor->Widget()->isVisible());
            EXPECT_TRUE(editor->Modal());
            EXPECT_EQ(vrex.FPages->Count(), 1);
            EXPECT_TRUE(vrex.FPages->GetObject(0)->Dump().contains(QStringLiteral("##")));
            EXPECT_EQ(Screen()->Cursor(), crDefault);
        }
        Select({1});
        editor->aMoveDown->Execute();
        editor->BitBtn10->Click();
    });
    editor->ShowModal();
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(Names(), (QStringList{"Country", "Company", "CustNo", "OrderNo", "Amount"}));
    EXPECT_EQ(vrex.FPages->Count(), 0);
}

TEST_F(EditorWindowTest, ClosingFreesThePagesAndKeepsTheEdits)
{
    FiveFields();
    Open();
    Select({4});
    editor->aMoveUp->Execute();
    TCloseAction action = caHide;
    editor->FormClose(editor.get(), action);
    EXPECT_EQ(vrex.FPages->Count(), 0);
    EXPECT_EQ(F(3)->FFieldName, "Amount");
}

// The real modal loop: the editor opens, its close button ends it, and the
// cursor found before is back.
TEST_F(EditorWindowTest, CallVrexEditorRunsTheModalWindow)
{
    FiveFields();
    Screen()->SetCursor(crHandPoint);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == "Vrex editor") {
                shown = true;
                EXPECT_EQ(vrex.FPages->Count(), 1);
                EXPECT_EQ(Screen()->Cursor(), crDefault);
                w->close();
            }
    });
    CallVrexEditor(&vrex);
    EXPECT_TRUE(shown);
    EXPECT_EQ(vrex.FPages->Count(), 0);
    EXPECT_EQ(Screen()->Cursor(), crHandPoint);
    Screen()->SetCursor(crDefault);
}

// A report edited through the editor reads back from its stored form as it was written.
TEST_F(EditorWindowTest, StoredFormRoundTripOfAnEditedReport)
{
    FiveFields();
    Open();
    Select({2});
    editor->aMoveUp->Execute();
    editor->aHeadersDown->Execute();
    editor->aTotalsDown->Execute();
    Select({0, 1});
    editor->miDeleteClick(nullptr);
    const QString text = WriteComponentText(&vrex);

    TComponent owner(nullptr);
    TComponent* read = ReadComponentText(text, &owner);
    auto* copy = dynamic_cast<TVrex*>(read);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(WriteComponentText(copy), text);
    ASSERT_EQ(copy->FFields->Count(), 3);
    EXPECT_EQ(copy->FFields->GetItem(0)->FFieldName, "CustNo");
    EXPECT_EQ(copy->FHeadersCount, 1);
    EXPECT_EQ(copy->FTotalsCount, 1);
}

} // namespace
