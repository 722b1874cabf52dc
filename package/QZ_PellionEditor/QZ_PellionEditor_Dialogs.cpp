// The editor's property dialogs: a click on a column heading of the field
// list edits that property of the selected rows through one of the hidden
// panels of the window, shown for the one call inside a plain frame form.
// Each dialog merges the selected fields' values into the edited value,
// shows it, and on OK writes back what the user confirmed; the Add Fields
// dialog appends fields for data-set fields the report does not use yet.
#include "QZ_PellionEditor.h"

#include "Buttons.h"
#include "ExtCtrls.h"
#include "Spin.h"
#include "StdCtrls.h"

namespace vrex {

namespace {

// Keeps the one answer function shared by SetEditorDialogAnswer, which replaces it, and
// TDialogFrame::ShowModal, which tests and calls it. Handing out a reference lets both work on the
// same object.
TEditorDialogAnswer& DialogAnswer()
{
    // A function-local static is built on the first call, so the setter may run at any point of
    // start-up without depending on the order in which globals are made.
    static TEditorDialogAnswer answer;
    return answer;
}

// The dialog of each column: its kind, its title and the published property.
struct TColumnEdit
{
    // Alignment and Boolean both end in ShowPanelOrdBox and differ only in the strings loaded
    // beforehand. FieldName takes its own path and does not pass Prop on.
    enum TKind
    {
        FieldName,
        Combo,
        Edit,
        Alignment,
        Boolean,
        Spin
    } Kind;
    const char* Title;
    const char* Prop;
};

// Looked up by column index, so the rows must stand in the same order as ColumnHeadings in the
// form source. The texts may differ: column 3 is headed "Caption", its dialog is titled "Label"
// and it edits the property Caption. A new column needs an entry at the same position in both
// tables.
const TColumnEdit ColumnEdits[] = {
    {TColumnEdit::FieldName, "FieldName", "FieldName"},
    {TColumnEdit::Combo, "Level", "LevelCode"},
    {TColumnEdit::Combo, "Display", "DisplayCode"},
    {TColumnEdit::Edit, "Label", "Caption"},
    {TColumnEdit::Alignment, "Alignment", "Alignment"},
    {TColumnEdit::Combo, "Format", "Format"},
    {TColumnEdit::Spin, "Span", "SpanRows"},
    {TColumnEdit::Boolean, "Totalized", "Totalized"},
    {TColumnEdit::Boolean, "Image", "IsPicture"},
    {TColumnEdit::Boolean, "Stretch Image", "Stretch"},
    {TColumnEdit::Boolean, "Show Label", "ShowCaption"},
    {TColumnEdit::Boolean, "Visible", "Visible"},
};

// Makes a hidden, borderless panel that sizes itself to its controls. TDialogFrame relies on that
// size, because it takes the form's client area from the panel's width and height.
TPanel* MakePanel(TfrmPellionEditor* Editor, const char* Name, int Border)
{
    auto* panel = MakeControl<TPanel>(Editor, Editor, Name);
    panel->SetVisible(false);
    panel->SetCaption(QString());
    panel->SetBevelOuter(bvNone);
    panel->SetBorderWidth(Border);
    panel->SetAutoSize(true);
    return panel;
}

TBitBtn* MakeButton(TfrmPellionEditor* Editor, TPanel* Panel, const char* Name, TBitBtnKind Kind, int Left,
                    int Top)
{
    auto* button = MakeControl<TBitBtn>(Editor, Panel, Name);
    // The kind supplies the button's caption and modal result, which is why callers wanting
    // another caption set it after this call.
    button->SetKind(Kind);
    button->SetBounds(Left, Top, 75, 25);
    return button;
}

} // namespace

// Replaces the earlier answer for every frame shown from now on; an empty function makes the test
// in ShowModal fail and so brings back the real modal loop.
void SetEditorDialogAnswer(TEditorDialogAnswer Answer)
{
    DialogAnswer() = std::move(Answer);
}

// ---------------------------------------------------------------------------
// The frame

TDialogFrame::TDialogFrame(TWinControl* Home, TPanel* Panel, const QString& Title)
    : FHome(Home), FPanel(Panel), FForm(std::make_unique<TForm>(nullptr))
{
    // The form is made without an owner, so the unique_ptr alone frees it. The panel is unaligned
    // and put at 0, 0 before the client size is taken from it, so that it fills the frame exactly,
    // and it is made visible only once everything is in place.
    FForm->SetCaption(Title);
    FPanel->SetAlign(alNone);
    FPanel->SetLeft(0);
    FPanel->SetTop(0);
    FPanel->SetParent(FForm.get());
    FForm->SetPosition(poScreenCenter);
    FForm->SetClientWidth(FPanel->Width());
    FForm->SetClientHeight(FPanel->Height());
    FPanel->SetVisible(true);
}

TDialogFrame::~TDialogFrame()
{
    // The destructor body runs before the member FForm is destroyed, so the panel has left the
    // form by the time the form goes. Hiding it first keeps it from appearing in the editor window
    // when it returns there.
    FPanel->SetVisible(false);
    FPanel->SetParent(FHome);
}

// Can be called repeatedly on one frame, as the edit-box dialog does for each field in turn.
TModalResult TDialogFrame::ShowModal()
{
    return DialogAnswer() ? DialogAnswer()(FForm.get()) : FForm->ShowModal();
}

// ---------------------------------------------------------------------------
// The panels

void TfrmPellionEditor::CreateDialogPanels()
{
    // The combo panel serves the text, field name, alignment and Boolean dialogs, so each of them
    // must set the combo's style and contents anew. The combo ends at 10 + 250 = 260, as does the
    // Cancel button at 185 + 75.
    PanelComboBox = MakePanel(this, "PanelComboBox", 10);
    InputComboBox = MakeControl<TComboBox>(this, PanelComboBox, "InputComboBox");
    InputComboBox->SetBounds(10, 10, 250, 21);
    // Sets the flag for any change of the text; ShowPanelComboBox clears it after its own SetText,
    // so what remains is a change made while the dialog was up.
    InputComboBox->OnChange = [this](TObject*) { FEdited = true; };
    BitBtn3 = MakeButton(this, PanelComboBox, "BitBtn3", bkOK, 104, 42);
    BitBtn4 = MakeButton(this, PanelComboBox, "BitBtn4", bkCancel, 185, 42);

    PanelSpinBox = MakePanel(this, "PanelSpinBox", 10);
    BitBtn6 = MakeButton(this, PanelSpinBox, "BitBtn6", bkOK, 10, 44);
    BitBtn7 = MakeButton(this, PanelSpinBox, "BitBtn7", bkCancel, 91, 44);
    InputSpinBox = MakeControl<TSpinEdit>(this, PanelSpinBox, "InputSpinBox");
    InputSpinBox->SetBounds(10, 10, 156, 26);
    InputSpinBox->SetMinValue(0);
    InputSpinBox->SetMaxValue(99);
    // Two characters are enough for the largest value, 99.
    InputSpinBox->SetMaxLength(2);
    InputSpinBox->SetValue(0);
    // The font colour doubles as the untouched flag of the spin dialog, so the box needs a font of
    // its own that does not follow the panel's.
    InputSpinBox->SetParentFont(false);
    InputSpinBox->Font().SetName(QStringLiteral("MS Sans Serif"));
    InputSpinBox->Font().SetHeight(-16);
    InputSpinBox->Font().SetStyle(FontStyle(fsBold));
    InputSpinBox->Font().SetColor(clBlack);
    // Bound after the initial SetValue, so the handler does not run while the panel is being
    // built.
    InputSpinBox->OnChange = [this](TObject* Sender) { InputSpinBoxChange(Sender); };

    PanelEditBox = MakePanel(this, "PanelEditBox", 10);
    InputEditBox = MakeControl<TEdit>(this, PanelEditBox, "InputEditBox");
    InputEditBox->SetBounds(10, 10, 250, 21);
    BitBtn1 = MakeButton(this, PanelEditBox, "BitBtn1", bkOK, 23, 42);
    BitBtn2 = MakeButton(this, PanelEditBox, "BitBtn2", bkCancel, 104, 42);
    // Only the caption changes: the button still closes with mrCancel, which EditEachField takes
    // as "go on with the next field", while Skip All closes with mrAbort and ends the loop.
    BitBtn2->SetCaption(QStringLiteral("Skip"));
    BitBtn5 = MakeButton(this, PanelEditBox, "BitBtn5", bkAbort, 185, 42);
    BitBtn5->SetCaption(QStringLiteral("Skip All"));

    panelListBox = MakePanel(this, "panelListBox", 4);
    BitBtn12 = MakeButton(this, panelListBox, "BitBtn12", bkOK, 4, 125);
    BitBtn13 = MakeButton(this, panelListBox, "BitBtn13", bkCancel, 154, 125);
    InputListBox = MakeControl<TListBox>(this, panelListBox, "InputListBox");
    InputListBox->SetBounds(4, 4, 225, 117);
    InputListBox->SetMultiSelect(true);
}

// ---------------------------------------------------------------------------
// The column click and its dialogs

void TfrmPellionEditor::LVColumnClick(TObject*, TListColumn* Column)
{
    // Every dialog here works on the selected rows, so without a selection there is nothing to
    // merge or write.
    if (LV->SelCount() == 0) return;
    const int index = Column->Index();
    if (index < 0 || index >= int(std::size(ColumnEdits))) return;
    const TColumnEdit& edit = ColumnEdits[index];
    const QString title = QString::fromLatin1(edit.Title), prop = QString::fromLatin1(edit.Prop);
    bool changed = false;
    switch (edit.Kind) {
    case TColumnEdit::FieldName:
        changed = ShowPanelFieldName(title);
        break;
    case TColumnEdit::Combo:
        changed = ShowPanelComboBox(title, prop);
        break;
    case TColumnEdit::Edit:
        changed = ShowPanelEditBox(title, prop);
        break;
    case TColumnEdit::Alignment:
        // ShowPanelOrdBox does not fill the combo itself; the strings must be loaded first, with
        // position i standing for ordinal i.
        TAlignmentToStrings(InputComboBox->Items());
        changed = ShowPanelOrdBox(title, prop);
        break;
    case TColumnEdit::Boolean:
        BooleanToStrings(InputComboBox->Items());
        changed = ShowPanelOrdBox(title, prop);
        break;
    case TColumnEdit::Spin:
        changed = ShowPanelSpinBox(title, prop);
        break;
    }
    // The list holds no texts of its own but asks LVData for them, so it has to be painted again
    // to show the new values.
    if (changed) {
        UpdateFormEditor(nullptr);
        LV->Repaint();
    }
}

// Where the fields differed, OK without a change of the text writes
// nothing: the empty text shown is the mark, not a value the user chose.
bool TfrmPellionEditor::ShowPanelComboBox(const QString& Title, const QString& PropName)
{
    CallSelectedItems(LV, FPellion->FFields.get(), &GetPropString, PropName);
    LoadStringList(InputComboBox->Items(), false, FPellion->FFields.get(), PropName);
    // The empty string is the mark and also a possible common value. If all selected fields are
    // empty, an untouched OK writes nothing either, which leaves them as they were.
    const bool markShown = Edit_String.isEmpty();
    TDialogFrame frame(this, PanelComboBox, Title);
    InputComboBox->SetStyle(csDropDown);
    InputComboBox->SetText(Edit_String);
    // Cleared after SetText and just before the dialog is shown, so that filling the box does not
    // count as an edit by the user.
    FEdited = false;
    if (frame.ShowModal() != mrOk) return false;
    if (ConfirmedValueWanted(markShown, FEdited)) {
        Edit_String = InputComboBox->Text();
        CallSelectedItems(LV, FPellion->FFields.get(), &SetPropString, PropName);
    }
    return true;
}

// The field of the one selected row, not the field clicked last, which may
// have been deselected since.
bool TfrmPellionEditor::ShowPanelFieldName(const QString& Title)
{
    // Works on a single field: with several rows selected FocusedField gives none and the click
    // does nothing.
    TVrex_Field* field = FocusedField();
    if (!field) return false;
    // Lists all names, including those already used, so the field's present name is among the
    // choices and two report fields may share one data-set field.
    AvailableFields(FPellion, InputComboBox->Items(), true);
    TDialogFrame frame(this, PanelComboBox, Title);
    InputComboBox->SetStyle(csDropDown);
    InputComboBox->SetText(field->FFieldName);
    if (frame.ShowModal() != mrOk) return false;
    field->SetFieldName(InputComboBox->Text());
    return true;
}

// Edits an enumeration or Boolean by list position. If the selected fields are centred and
// left-aligned, Edit_Ord is -1 and no item is selected; choosing "taCenter" gives index 2, which
// is written to all of them. OK with nothing chosen leaves -1 and writes nothing, though the
// caller still refreshes.
bool TfrmPellionEditor::ShowPanelOrdBox(const QString& Title, const QString& PropName)
{
    CallSelectedItems(LV, FPellion->FFields.get(), &GetPropOrd, PropName);
    TDialogFrame frame(this, PanelComboBox, Title);
    InputComboBox->SetStyle(csDropDownList);
    InputComboBox->SetItemIndex(Edit_Ord);
    if (frame.ShowModal() != mrOk) return false;
    Edit_Ord = InputComboBox->ItemIndex();
    if (Edit_Ord != -1) CallSelectedItems(LV, FPellion->FFields.get(), &SetPropOrd, PropName);
    return true;
}

// The differing state shows 0 in white until the value first changes; OK
// in that state, untouched, writes nothing.
bool TfrmPellionEditor::ShowPanelSpinBox(const QString& Title, const QString& PropName)
{
    CallSelectedItems(LV, FPellion->FFields.get(), &GetPropOrd, PropName);
    const bool markShown = Edit_Ord == -1;
    TDialogFrame frame(this, PanelSpinBox, Title);
    InputSpinBox->SetValue(Edit_Ord);
    // Set after SetValue, because a change of the value runs InputSpinBoxChange, which turns the
    // font black and would wipe out the white that marks differing values.
    InputSpinBox->Font().SetColor(markShown ? clWhite : clBlack);
    if (frame.ShowModal() != mrOk) return false;
    if (ConfirmedValueWanted(markShown, InputSpinBox->Font().Color() != clWhite)) {
        // CheckValue brings the number into the box's range of 0 to 99 before it goes to the
        // fields, so -1 is not written as a span.
        Edit_Ord = InputSpinBox->CheckValue(InputSpinBox->Value());
        CallSelectedItems(LV, FPellion->FFields.get(), &SetPropOrd, PropName);
    }
    return true;
}

// Black here means "edited": ShowPanelSpinBox reads the colour after OK to decide whether
// differing values may be overwritten.
void TfrmPellionEditor::InputSpinBoxChange(TObject*)
{
    InputSpinBox->Font().SetColor(clBlack);
}

bool TfrmPellionEditor::ShowPanelEditBox(const QString& Title, const QString& PropName)
{
    CallSelectedItems(LV, FPellion->FFields.get(), &GetPropString, PropName);
    TDialogFrame frame(this, PanelEditBox, Title);
    // One frame serves the whole loop and is shown again for each selected row, with the caption
    // naming the field at hand. Text carries the field's value in and the box's content out,
    // whatever the result; EditEachField writes it only on mrOk. The result is True once any field
    // was written, even if a later one was skipped.
    return EditEachField(
        SelectedRows(LV), FPellion->FFields.get(), PropName, [&](TVrex_Field* Field, QString& Text) {
            InputEditBox->SetText(Text);
            frame.Form()->SetCaption(QStringLiteral("%1 of field %2").arg(Title, Field->FFieldName));
            const TModalResult result = frame.ShowModal();
            Text = InputEditBox->Text();
            return result;
        });
}

// ---------------------------------------------------------------------------
// Add Fields

bool TfrmPellionEditor::ShowPanelListBox(const QString& Title)
{
    // Offers only data-set fields that no report field uses yet.
    AvailableFields(FPellion, InputListBox->Items(), false);
    TDialogFrame frame(this, panelListBox, Title);
    if (frame.ShowModal() != mrOk) return false;
    // The names are gathered in list order, which becomes the order in which the new fields are
    // appended.
    QStringList chosen;
    const int count = InputListBox->Count();
    for (int i = 0; i < count; ++i)
        if (InputListBox->Selected(i)) chosen << InputListBox->Items()->Get(i);
    // SetSelectedField runs for each new field in turn, the last call being for the last name
    // chosen. With no name chosen it does not run, and the dialog still reports True.
    AddFields(FPellion, chosen, [this](TVrex_Field* Field) { SetSelectedField(Field); });
    return true;
}

void TfrmPellionEditor::miAddClick(TObject*)
{
    // Passes the current field on, so that the refresh can point the list at the field just added.
    if (ShowPanelListBox(QStringLiteral("Add Fields"))) UpdateFormEditor(FSelectedField);
}

} // namespace vrex
