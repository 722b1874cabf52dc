// The editor's property dialogs and the Add Fields dialog, reached by a click
// on a column heading or the "Add" item and answered by the dialog seam,
// which acts on the panel's controls as a user would (typing goes through
// the Qt widget, so the controls' change events run).
#include "Buttons.h"
#include "ExtCtrls.h"
#include "Spin.h"
#include "StdCtrls.h"
#include "engine_editor_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

using namespace vrex;

namespace {

// The tests work on the fields of vrex and on the editor that Open shows for them. They select
// rows, answer the dialog a click brings up, and then check the fields themselves, so an
// expectation shows what was really written and not what the list displays.
class EditorDialogsTest : public EditorTest
{
  protected:
    // Clicks the heading of Column; Answer plays the user in each frame shown.
    void ClickColumn(int Column, std::function<TModalResult(TForm*)> Answer)
    {
        // Frames starts again at 0 for each click, while Captions keeps growing until a test
        // clears it. Captions[0] is therefore the first frame since the last clearing, and
        // Captions.last() the latest.
        Frames = 0;
        // The answer has to be in place before the click, because the dialog runs inside
        // LVColumnClick. Answer is captured by value: the seam holds this lambda beyond the call,
        // when the parameter is gone.
        SetEditorDialogAnswer([this, Answer](TForm* Frame) {
            ++Frames;
            Captions << Frame->Caption();
            return Answer(Frame);
        });
        editor->LVColumnClick(LV(), LV()->Columns(Column));
    }
    void Type(const QString& Text)
    {
        // The cast is unchecked and relies on InputComboBox being backed by a QComboBox with an
        // editable text.
        static_cast<QComboBox*>(editor->InputComboBox->Widget())->setEditText(Text);
    }
    QStringList Offered() const { return editor->InputComboBox->Items()->ToStringList(); }
    QStringList Levels() const
    {
        QStringList levels;
        for (int i = 0; i < vrex.FFields->Count(); ++i)
            levels << F(i)->FLevelCode;
        return levels;
    }

    // Counted up before Answer runs, so inside an answer the first frame is number 1.
    int Frames = 0;
    QStringList Captions;
};

// The cases run in order over the same five fields with no reset between them, so the levels one
// case expects are the values the next one starts from. Moving or removing a case changes the
// expectations of those after it.
TEST_F(EditorDialogsTest, ComboBoxDialogOverCommonAndDifferingValues)
{
    AddFields(
        {{"Country", "A"}, {"CustNo", "B"}, {"Company", "A"}, {"OrderNo", "Order"}, {"Amount", "order"}});
    Open();
    struct Case
    {
        const char* name;
        std::initializer_list<int> rows;
        const char* typed; // none: OK untouched
        TModalResult result;
        // The text found in the box before anything is typed: the common value, or empty when the
        // selected fields differ.
        QString shown;
        QStringList levels;
    } cases[] = {
        {"a common value, untouched", {0, 2}, nullptr, mrOk, "A", {"A", "B", "A", "Order", "order"}},
        {"a common value, typed", {0, 2}, "Z", mrOk, "A", {"Z", "B", "Z", "Order", "order"}},
        {"differing values, untouched: nothing written",
         {0, 1},
         nullptr,
         mrOk,
         "",
         {"Z", "B", "Z", "Order", "order"}},
        {"differing values, typed", {0, 1}, "C", mrOk, "", {"C", "C", "Z", "Order", "order"}},
        {"values differing only in case", {3, 4}, nullptr, mrOk, "", {"C", "C", "Z", "Order", "order"}},
        {"differing values, a typed empty text is written",
         {2, 3},
         "",
         mrOk,
         "",
         {"C", "C", "", "", "order"}},
        {"cancel writes nothing", {0, 1}, "X", mrCancel, "C", {"C", "C", "", "", "order"}},
    };
    QStringList offered;
    for (const Case& c : cases) {
        Select(c.rows);
        QString shown;
        ClickColumn(1, [&](TForm*) {
            shown = editor->InputComboBox->Text();
            offered << Offered().join(u',');
            // A null pointer means the box is left alone, whereas "" is a text the user entered.
            // The two must stay apart: over differing values the first writes nothing and the
            // second empties the level codes.
            if (c.typed) {
                // Another text goes in first so that the wanted one is a change even when it
                // equals what is shown. For the empty text over differing values the box is
                // already empty, and Qt signals no change when the same text is set again.
                Type(QStringLiteral("typing"));
                Type(QString::fromLatin1(c.typed));
            }
            return c.result;
        });
        EXPECT_EQ(Frames, 1) << c.name;
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(Levels(), c.levels) << c.name;
    }
    EXPECT_EQ(Captions[0], "Level");
    // The values used anywhere, in the order of first use; of two that
    // differ only in case, the first.
    EXPECT_EQ(offered[0], "A,B,Order");
    // The fifth case starts from C, C, Z, Order, order. The second C and the lower-case order fall
    // away, which leaves three entries.
    EXPECT_EQ(offered[4], "C,Z,Order");
    // The panel is back on the editor, hidden.
    EXPECT_EQ(editor->PanelComboBox->Parent(), editor.get());
    EXPECT_FALSE(editor->PanelComboBox->Visible());
}

// The real frame and its modal loop: the dialog shows on its own window
// captioned with the title, and its OK button ends it.
TEST_F(EditorDialogsTest, TheRealFrameEndsWithItsOkButton)
{
    FiveFields();
    Open();
    Select({0, 1});
    bool shown = false;
    // LVColumnClick does not return until the dialog ends, so the user's part is queued
    // beforehand. The zero timer fires as soon as the dialog's own modal loop handles events.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == "Level") {
                shown = true;
                EXPECT_TRUE(editor->PanelComboBox->Visible());
                EXPECT_GE(w->width(), editor->PanelComboBox->Width());
                Type(QStringLiteral("Head"));
                editor->BitBtn3->Click();
            }
    });
    editor->LVColumnClick(LV(), LV()->Columns(1));
    EXPECT_TRUE(shown);
    // Rows 0 and 1 were selected and take the typed text; row 2 was not and keeps its level.
    EXPECT_EQ(Levels().mid(0, 3), (QStringList{"Head", "Head", "Customer"}));
    EXPECT_FALSE(editor->PanelComboBox->Visible());
}

TEST_F(EditorDialogsTest, NoSelectedRowNoDialog)
{
    FiveFields();
    Open();
    // Emptied explicitly, so the test does not depend on which row is selected after opening.
    LV()->ClearSelection();
    for (int column = 0; column < 12; ++column)
        ClickColumn(column, [](TForm*) { return mrOk; });
    EXPECT_EQ(Frames, 0);
}

TEST_F(EditorDialogsTest, OrdinalDialogWritesOnlyAChosenEntry)
{
    FiveFields();
    F(1)->FVisible = false;
    F(2)->FAlignment = taCenter;
    F(3)->FAlignment = taCenter;
    Open();

    Select({0, 1});
    // ItemIndex gives -1 for no chosen entry, so the start value is a different one. Finding -1
    // afterwards proves that the answer ran and saw an empty choice.
    int shown = -2;
    ClickColumn(11, [&](TForm*) {
        shown = editor->InputComboBox->ItemIndex();
        EXPECT_EQ(Offered(), (QStringList{"False", "True"}));
        EXPECT_EQ(editor->InputComboBox->Style(), csDropDownList);
        return mrOk;
    });
    EXPECT_EQ(shown, -1);
    // Fields 0 and 1 still differ: OK with index -1 leaves True and False as they were, instead of
    // writing an ordinal of -1.
    EXPECT_TRUE(F(0)->FVisible);
    EXPECT_FALSE(F(1)->FVisible);

    ClickColumn(11, [&](TForm*) {
        editor->InputComboBox->SetItemIndex(1);
        return mrOk;
    });
    EXPECT_TRUE(F(0)->FVisible);
    EXPECT_TRUE(F(1)->FVisible);

    Select({2, 3});
    ClickColumn(4, [&](TForm*) {
        shown = editor->InputComboBox->ItemIndex();
        // The entries stand in the order of the enumeration, so an index is also the ordinal: the
        // common taCenter shows as index 2, and choosing index 1 writes taRightJustify.
        EXPECT_EQ(Offered(), (QStringList{"taLeftJustify", "taRightJustify", "taCenter"}));
        editor->InputComboBox->SetItemIndex(1);
        return mrOk;
    });
    EXPECT_EQ(shown, int(taCenter));
    EXPECT_EQ(F(2)->FAlignment, taRightJustify);
    EXPECT_EQ(F(3)->FAlignment, taRightJustify);
    EXPECT_EQ(Captions.last(), "Alignment");
}

TEST_F(EditorDialogsTest, SpinDialogShowsTheDifferingStateInWhite)
{
    FiveFields();
    F(0)->FSpanRows = 1;
    F(1)->FSpanRows = 2;
    F(2)->FSpanRows = 150;
    Open();
    // Gives access to the Qt spin box, so that a step runs the same change handling as a user's
    // click on the arrow.
    auto box = [this] { return static_cast<QSpinBox*>(editor->InputSpinBox->Widget()); };

    Select({0, 1});
    ClickColumn(6, [&](TForm*) {
        // Spans 1 and 2 have no common value. The box then holds 0 in white, and the colour is
        // what tells this state from a real 0 shown in black.
        EXPECT_EQ(editor->InputSpinBox->Value(), 0);
        EXPECT_EQ(editor->InputSpinBox->Font().Color(), clWhite);
        return mrOk;
    });
    EXPECT_EQ(F(0)->FSpanRows, 1); // untouched: nothing written
    EXPECT_EQ(F(1)->FSpanRows, 2);

    ClickColumn(6, [&](TForm*) {
        // The step goes from the placeholder 0 to 1. That change turns the text black and makes
        // the value count as entered, so OK now writes 1 to both fields.
        box()->stepUp();
        EXPECT_EQ(editor->InputSpinBox->Font().Color(), clBlack);
        return mrOk;
    });
    EXPECT_EQ(F(0)->FSpanRows, 1);
    EXPECT_EQ(F(1)->FSpanRows, 1);

    // A common value beyond the range shows as 99, and OK writes it.
    Select({2});
    ClickColumn(6, [&](TForm*) {
        EXPECT_EQ(editor->InputSpinBox->Value(), 99);
        EXPECT_EQ(editor->InputSpinBox->Font().Color(), clBlack);
        return mrOk;
    });
    EXPECT_EQ(F(2)->FSpanRows, 99);
    EXPECT_EQ(Captions.last(), "Span");
}

// The spin box keeps its last valid value while its text is empty; the
// dialog writes what the text says, and an empty text is no whole number.
TEST_F(EditorDialogsTest, SpinDialogEmptiedWritesZero)
{
    FiveFields();
    F(1)->FSpanRows = 3;
    Open();
    Select({1});
    ClickColumn(6, [&](TForm*) {
        auto* edit = editor->InputSpinBox->Widget()->findChild<QLineEdit*>();
        EXPECT_NE(edit, nullptr);
        // EXPECT_NE records a failure but carries on, so the pointer is tested again before use.
        // ASSERT_NE cannot stand here, as it returns without a value and this lambda must return
        // one.
        if (edit) edit->clear();
        return mrOk;
    });
    // The spin box itself would still report 3 here.
    EXPECT_EQ(F(1)->FSpanRows, 0);
}

TEST_F(EditorDialogsTest, EditBoxDialogOneFieldAfterTheOther)
{
    struct Case
    {
        const char* name;
        // One answer for each frame expected. Skip All ends the round at once, so its case needs a
        // single answer.
        std::vector<TModalResult> answers;
        QStringList captions;
        int frames;
    } cases[] = {
        {"OK on each", {mrOk, mrOk, mrOk}, {"Country!", "Company!", "Amount!"}, 3},
        {"Skip on the second", {mrOk, mrCancel, mrOk}, {"Country!", "Company", "Amount!"}, 3},
        {"Skip All on the first", {mrAbort}, {"Country", "Company", "Amount"}, 1},
    };
    FiveFields();
    Open();
    for (const Case& c : cases) {
        // Each case starts from captions equal to the field names, so the marks added by the case
        // before are gone.
        for (int i = 0; i < 5; ++i)
            F(i)->FCaption = F(i)->FFieldName;
        Select({4, 0, 2});
        Captions.clear();
        ClickColumn(3, [&](TForm*) {
            // The mark is added to the text the frame shows, so "Country!" also proves that the
            // box was filled with that field's own caption.
            editor->InputEditBox->SetText(editor->InputEditBox->Text() + u'!');
            return c.answers[size_t(Frames - 1)];
        });
        EXPECT_EQ(Frames, c.frames) << c.name;
        EXPECT_EQ((QStringList{F(0)->FCaption, F(2)->FCaption, F(4)->FCaption}), c.captions) << c.name;
    }
    // Captions holds the last case here. The rows were selected as 4, 0, 2, yet the first frame is
    // for Country in row 0: the fields come in row order, not in the order of selection.
    EXPECT_EQ(Captions[0], "Label of field Country");
    EXPECT_EQ(editor->BitBtn2->Caption(), "Skip");
    EXPECT_EQ(editor->BitBtn5->Caption(), "Skip All");
}

TEST_F(EditorDialogsTest, FieldNameDialogEditsTheOneSelectedField)
{
    FiveFields();
    Open();
    Select({1, 2});
    ClickColumn(0, [](TForm*) { return mrOk; });
    EXPECT_EQ(Frames, 0);

    // Row 1 selected, row 3 added and deselected: the dialog edits row 1's field.
    Select({1});
    // Row 3 is now the row touched last. An editor that remembered the last change instead of
    // asking for the selection would show OrderNo here.
    LV()->Items()->Item(3)->SetSelected(true);
    LV()->Items()->Item(3)->SetSelected(false);
    QString shown;
    ClickColumn(0, [&](TForm*) {
        shown = editor->InputComboBox->Text();
        EXPECT_EQ(Offered(), (QStringList{"Country", "CustNo", "Company", "OrderNo", "Amount"}));
        Type(QStringLiteral("company"));
        return mrOk;
    });
    EXPECT_EQ(shown, "CustNo");
    // The name is stored as typed, in lower case, and is accepted although another field already
    // uses Company.
    EXPECT_EQ(Names(), (QStringList{"Country", "company", "Company", "OrderNo", "Amount"}));
    EXPECT_EQ(Captions.last(), "FieldName");
}

TEST_F(EditorDialogsTest, AddFieldsAppendsTheChosenUnusedFields)
{
    AddFields({{"CustNo", "Customer"}});
    Open();
    SetEditorDialogAnswer([this](TForm* Frame) {
        EXPECT_EQ(Frame->Caption(), "Add Fields");
        EXPECT_EQ(editor->InputListBox->Items()->ToStringList(),
                  (QStringList{"Country", "Company", "OrderNo", "Amount"}));
        // These are positions in the offered list, not in the data set: 0 is Country, 2 is OrderNo
        // and 3 is Amount, because CustNo is in use and left out.
        for (int i : {0, 2, 3})
            editor->InputListBox->SetSelected(i, true);
        return mrOk;
    });
    editor->miAddClick(nullptr);
    EXPECT_EQ(Names(), (QStringList{"CustNo", "Country", "OrderNo", "Amount"}));
    EXPECT_EQ(F(3)->FLevelCode, "LevelName");
    // The last field added becomes the current one, and its row is the sole selection, so the list
    // and SelectedField agree.
    EXPECT_EQ(editor->SelectedField(), F(3));
    EXPECT_EQ(Selection(), std::vector<int>{3});
    EXPECT_EQ(LV()->Items()->Count(), 4);

    // With one field left the list offers it alone; OK without a choice adds nothing.
    SetEditorDialogAnswer([this](TForm*) {
        EXPECT_EQ(editor->InputListBox->Items()->ToStringList(), QStringList{"Company"});
        return mrOk;
    });
    editor->miAddClick(nullptr);
    EXPECT_EQ(vrex.FFields->Count(), 4);
}

} // namespace
