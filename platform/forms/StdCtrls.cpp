// The standard controls over QLabel, QLineEdit, QPlainTextEdit, QComboBox,
// QCheckBox, QListWidget, QGroupBox and QPushButton.
#include "StdCtrls.h"

#include "Forms.h"
#include "FormsClass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace vrex {

// Wraps one Qt widget per control and translates between the control's properties and the widget's
// state. Constructors create the widget, hand it to SetWidget and connect its signals to the
// control's events; accessors check that the widget still exists before using it. The memo, combo
// box and list box also keep a string list whose change callback refills the widget. In the memo
// and the combo box FSyncing marks updates made by the code itself, so that they do not echo back.
VREX_FORMS_PROPS(TLabel, TControl)
VREX_FORMS_PROPS(TEdit, TWinControl)
VREX_FORMS_PROPS(TMemo, TWinControl)
VREX_FORMS_PROPS(TComboBox, TWinControl)
VREX_FORMS_PROPS(TCheckBox, TWinControl)
VREX_FORMS_PROPS(TListBox, TWinControl)
VREX_FORMS_PROPS(TGroupBox, TWinControl)
VREX_FORMS_PROPS(TButton, TWinControl)

void TNotifyStringList::Changed()
{
    // The overrides below change the list first and report afterwards, so a listener reads the new
    // content.
    if (OnChange) OnChange();
}

void TNotifyStringList::Put(int Index, const QString& S)
{
    TStringList::Put(Index, S);
    Changed();
}

void TNotifyStringList::Insert(int Index, const QString& S)
{
    TStringList::Insert(Index, S);
    Changed();
}

void TNotifyStringList::Delete(int Index)
{
    TStringList::Delete(Index);
    Changed();
}

void TNotifyStringList::Clear()
{
    TStringList::Clear();
    Changed();
}

// ---------------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner)
{
    auto* label = new QLabel;
    // Plain text keeps a caption that looks like markup from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    SetWidget(label);
    FColor = clNone;
    Fit();
}

QLabel* TLabel::Label() const
{
    return static_cast<QLabel*>(FWidget.data());
}

// Brings the Qt label in line with alignment, layout and transparency, then resizes the control to
// its caption when FAutoSize is set. The setters call it after storing their value.
void TLabel::Fit()
{
    QLabel* label = Label();
    if (!label) return;
    Qt::Alignment h = FAlignment == taRightJustify ? Qt::AlignRight
                      : FAlignment == taCenter     ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
    Qt::Alignment v = FLayout == tlCenter   ? Qt::AlignVCenter
                      : FLayout == tlBottom ? Qt::AlignBottom
                                            : Qt::AlignTop;
    label->setAlignment(h | v);
    label->setAutoFillBackground(!FTransparent);
    if (!FAutoSize) return;
    // An empty caption is measured as one space, so the label keeps the height of a text line.
    // TextShowMnemonic leaves accelerator markers out of the width, matching the text shown.
    const QSize hint = label->fontMetrics().size(Qt::TextShowMnemonic, FCaption.isEmpty() ? " " : FCaption);
    // An aligned label keeps the size its alignment gives it across.
    const int w = (FAlign == alTop || FAlign == alBottom || FAlign == alClient) ? FWidth : hint.width();
    // With alTop, for example, the width stays FWidth and only the height follows the text; with
    // alClient both stay.
    const int h2 = (FAlign == alLeft || FAlign == alRight || FAlign == alClient) ? FHeight : hint.height();
    SetBounds(FLeft, FTop, w, h2);
}

void TLabel::SetCaption(const QString& Value)
{
    FCaption = Value;
    if (QLabel* label = Label()) {
        // A label shows its accelerator marker as the platform does: not at all.
        QString text = Value;
        // Doubled markers are parked as character 1 while the single ones are removed: "Save &&
        // E&xit" ends up as "Save & Exit". FCaption keeps the text as given.
        text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
        text.remove(u'&');
        text.replace(QChar(1), u'&');
        label->setText(text);
    }
    Fit();
}

void TLabel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Fit();
}

void TLabel::SetLayout(TTextLayout Value)
{
    FLayout = Value;
    Fit();
}

void TLabel::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    Fit();
}

void TLabel::SetTransparent(bool Value)
{
    FTransparent = Value;
    Fit();
}

void TLabel::FontChanged()
{
    // The base call comes first so that Fit measures with the font already updated.
    TControl::FontChanged();
    Fit();
}

// ---------------------------------------------------------------------------

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner)
{
    auto* edit = new QLineEdit;
    edit->resize(121, 21);
    SetWidget(edit);
    FColor = clWindow;
    // textChanged also fires when code changes the text, so SetText with a different text raises
    // OnChange as typing does.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] {
        SafeCall(this, [this] {
            if (OnChange) OnChange(this);
        });
    });
}

QLineEdit* TEdit::Edit() const
{
    return static_cast<QLineEdit*>(FWidget.data());
}

QString TEdit::Text() const
{
    return Edit() ? Edit()->text() : QString();
}

void TEdit::SetText(const QString& Value)
{
    if (Edit()) Edit()->setText(Value);
}

int TEdit::MaxLength() const
{
    // 32767 is QLineEdit's own default limit and stands for no limit here: SetMaxLength(0) stores
    // 32767, which reads back as 0, while 10 reads back as 10.
    return Edit() && Edit()->maxLength() != 32767 ? Edit()->maxLength() : 0;
}

void TEdit::SetMaxLength(int Value)
{
    if (Edit()) Edit()->setMaxLength(Value > 0 ? Value : 32767);
}

void TEdit::SelectAll()
{
    if (Edit()) Edit()->selectAll();
}

// ---------------------------------------------------------------------------

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner)
{
    auto* editor = new QPlainTextEdit;
    editor->resize(185, 89);
    // Tab moves on to the next control, as a memo that does not want tabs does.
    editor->setTabChangesFocus(true);
    SetWidget(editor);
    FColor = clWindow;
    // List to editor: the flag keeps the textChanged handler from rebuilding FLines out of the
    // text just written from it. OnChange is still raised.
    FLines.OnChange = [this] {
        if (FSyncing || !Editor()) return;
        FSyncing = true;
        QStringList lines = FLines.ToStringList();
        Editor()->setPlainText(lines.join(u'\n'));
        FSyncing = false;
    };
    QObject::connect(editor, &QPlainTextEdit::textChanged, editor, [this] {
        if (!FSyncing) {
            // Editor to list: Clear and Add would otherwise call FLines.OnChange and reset the
            // editor's text, and with it the cursor, while the user types.
            FSyncing = true;
            FLines.Clear();
            const QString text = Editor()->toPlainText();
            // Splitting an empty string gives one empty line, so an empty editor is handled apart
            // and leaves the list with no lines.
            if (!text.isEmpty())
                for (const QString& line : text.split(u'\n'))
                    FLines.Add(line);
            FSyncing = false;
        }
        SafeCall(this, [this] {
            if (OnChange) OnChange(this);
        });
    });
}

QPlainTextEdit* TMemo::Editor() const
{
    return static_cast<QPlainTextEdit*>(FWidget.data());
}

QString TMemo::Text() const
{
    return FLines.Text();
}

void TMemo::SetText(const QString& Value)
{
    // Goes through the list, whose change callback then updates the editor; Text() reads the list
    // too.
    FLines.SetText(Value);
}

// ---------------------------------------------------------------------------

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner)
{
    auto* combo = new QComboBox;
    combo->setEditable(true);
    // Without NoInsert, pressing Enter would add the typed text to the Qt list and leave it out of
    // step with FItems.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->resize(145, 21);
    SetWidget(combo);
    FColor = clWindow;
    FItems.OnChange = [this] { ItemsChanged(); };
    // Shared by both signals. Changes made while FSyncing is set are silent, so OnChange reports
    // what the user picks or types.
    auto changed = [this] {
        if (FSyncing) return;
        SafeCall(this, [this] {
            if (OnChange) OnChange(this);
        });
    };
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, changed);
    QObject::connect(combo, &QComboBox::editTextChanged, combo, changed);
}

QComboBox* TComboBox::Combo() const
{
    return static_cast<QComboBox*>(FWidget.data());
}

// Rebuilds the Qt list from FItems whenever the strings change. The text is saved first because
// clear() empties it.
void TComboBox::ItemsChanged()
{
    QComboBox* combo = Combo();
    if (!combo) return;
    FSyncing = true;
    const QString text = combo->currentText();
    combo->clear();
    // Filling an empty QComboBox makes its first entry current, hence the reset that follows.
    combo->addItems(FItems.ToStringList());
    // A new list chooses nothing; a drop-down keeps its typed text.
    combo->setCurrentIndex(-1);
    if (FStyle != csDropDownList) combo->setEditText(text);
    FSyncing = false;
}

void TComboBox::SetStyle(TComboBoxStyle Value)
{
    FStyle = Value;
    if (!Combo()) return;
    // Switching editability can alter the current text, which must not count as a user's change.
    FSyncing = true;
    Combo()->setEditable(Value != csDropDownList);
    if (Value != csDropDownList) Combo()->setInsertPolicy(QComboBox::NoInsert);
    FSyncing = false;
}

int TComboBox::ItemIndex() const
{
    return Combo() ? Combo()->currentIndex() : -1;
}

void TComboBox::SetItemIndex(int Value)
{
    if (!Combo()) return;
    FSyncing = true;
    // With three items 0 to 2 are taken, and 3 or -1 selects nothing.
    Combo()->setCurrentIndex(Value >= 0 && Value < FItems.Count() ? Value : -1);
    // If the index is already -1 Qt changes nothing, so typed text has to be cleared separately.
    if (Value < 0 && FStyle != csDropDownList) Combo()->setEditText(QString());
    FSyncing = false;
}

QString TComboBox::Text() const
{
    return Combo() ? Combo()->currentText() : QString();
}

void TComboBox::SetText(const QString& Value)
{
    if (!Combo()) return;
    FSyncing = true;
    // A drop-down list has no edit field to hold free text, so Value can only select an entry of
    // the list.
    if (FStyle == csDropDownList)
        Combo()->setCurrentIndex(FItems.IndexOf(Value));
    else
        Combo()->setEditText(Value);
    FSyncing = false;
}

void TComboBox::SetDropDownCount(int Value)
{
    FDropDownCount = Value;
    if (Combo()) Combo()->setMaxVisibleItems(Value);
}

// ---------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner)
{
    auto* box = new QCheckBox;
    box->resize(97, 17);
    SetWidget(box);
    // clicked comes from the user's clicks and not from setChecked, so SetChecked calls Click
    // itself without causing a second one.
    QObject::connect(box, &QCheckBox::clicked, box, [this] { Click(); });
}

QCheckBox* TCheckBox::Box() const
{
    return static_cast<QCheckBox*>(FWidget.data());
}

QString TCheckBox::Caption() const
{
    return Box() ? Box()->text() : QString();
}

void TCheckBox::SetCaption(const QString& Value)
{
    if (Box()) Box()->setText(Value);
}

bool TCheckBox::Checked() const
{
    return Box() && Box()->isChecked();
}

void TCheckBox::SetChecked(bool Value)
{
    // Setting the state the box already has returns early and raises no click.
    if (!Box() || Box()->isChecked() == Value) return;
    Box()->setChecked(Value);
    Click();
}

// ---------------------------------------------------------------------------

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner)
{
    auto* list = new QListWidget;
    list->resize(121, 97);
    SetWidget(list);
    FColor = clWindow;
    FItems.OnChange = [this] { ItemsChanged(); };
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [this] {
        SafeCall(this, [this] {
            if (OnDblClick) OnDblClick(this);
        });
    });
}

QListWidget* TListBox::List() const
{
    return static_cast<QListWidget*>(FWidget.data());
}

void TListBox::ItemsChanged()
{
    if (!List()) return;
    // Refilling drops the current row and the selection, so any change to the strings loses both.
    List()->clear();
    List()->addItems(FItems.ToStringList());
}

void TListBox::SetMultiSelect(bool Value)
{
    // Extended selection lets Ctrl and Shift pick several rows.
    FMultiSelect = Value;
    if (List())
        List()->setSelectionMode(Value ? QAbstractItemView::ExtendedSelection
                                       : QAbstractItemView::SingleSelection);
}

int TListBox::ItemIndex() const
{
    return List() ? List()->currentRow() : -1;
}

void TListBox::SetItemIndex(int Value)
{
    if (List()) List()->setCurrentRow(Value);
}

bool TListBox::Selected(int Index) const
{
    // item() returns null outside the list, so with three rows only 0 to 2 get past this check;
    // any other index reads as not selected.
    if (!List() || Index < 0 || Index >= List()->count()) return false;
    return List()->item(Index)->isSelected();
}

void TListBox::SetSelected(int Index, bool Value)
{
    // An index outside the list is ignored.
    if (!List() || Index < 0 || Index >= List()->count()) return;
    List()->item(Index)->setSelected(Value);
}

int TListBox::SelCount() const
{
    return List() ? int(List()->selectedItems().size()) : 0;
}

// ---------------------------------------------------------------------------

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner)
{
    auto* box = new QGroupBox;
    box->resize(185, 105);
    SetWidget(box);
}

QString TGroupBox::Caption() const
{
    auto* box = static_cast<QGroupBox*>(FWidget.data());
    return box ? box->title() : QString();
}

void TGroupBox::SetCaption(const QString& Value)
{
    if (auto* box = static_cast<QGroupBox*>(FWidget.data())) box->setTitle(Value);
}

// The area left for aligned children: the frame takes 2 pixels at the left, right and bottom, the
// title one font height at the top. From a base of (0, 0, 185, 105) and a font height of 16 it
// gives (2, 16, 183, 103).
TRect TGroupBox::AlignRect() const
{
    TRect r = TWinControl::AlignRect();
    const int caption = FWidget ? FWidget->fontMetrics().height() : 0;
    return Rect(r.Left + 2, r.Top + caption, r.Right - 2, r.Bottom - 2);
}

// ---------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner)
{
    auto* button = new QPushButton;
    button->resize(75, 25);
    // In a dialog Qt would otherwise let a push button become the default by taking focus; here
    // SetDefault decides.
    button->setAutoDefault(false);
    SetWidget(button);
    QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
}

QPushButton* TButton::Button() const
{
    return static_cast<QPushButton*>(FWidget.data());
}

QString TButton::Caption() const
{
    return Button() ? Button()->text() : QString();
}

void TButton::SetCaption(const QString& Value)
{
    if (Button()) Button()->setText(Value);
}

void TButton::SetDefault(bool Value)
{
    FDefault = Value;
    if (Button()) Button()->setDefault(Value);
}

bool TButton::TabStop() const
{
    return Button() && Button()->focusPolicy() != Qt::NoFocus;
}

void TButton::SetTabStop(bool Value)
{
    // NoFocus also stops a mouse click from focusing the button, not just the Tab key; StrongFocus
    // allows both.
    if (Button()) Button()->setFocusPolicy(Value ? Qt::StrongFocus : Qt::NoFocus);
}

void TButton::Click()
{
    // The form gets its result before the base Click runs. A button with mrNone, or one without a
    // parent form, leaves no result behind.
    if (FModalResult != mrNone)
        if (TForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TWinControl::Click();
}

} // namespace vrex
