// Standard controls: label, edit, memo, combo box, check box, list box,
// group box and push button, each over its Qt widget. Item lists are the
// platform's TStrings, kept in step with the widget as they change.
#pragma once

#include "VrexGlobal.h"

#include "Controls.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;

namespace vrex {

// Lines that tell their owner every change.
class VREX_EXPORT TNotifyStringList : public TStringList
{
  public:
    void Put(int Index, const QString& S) override;
    void Insert(int Index, const QString& S) override;
    void Delete(int Index) override;
    void Clear() override;
    std::function<void()> OnChange;

  private:
    void Changed();
};

enum TTextLayout
{
    tlTop,
    tlCenter,
    tlBottom
};

class VREX_EXPORT TLabel : public TControl
{
  public:
    VREX_PERSISTENT(TLabel, TControl)
    // Sizes itself to its caption (AutoSize) and draws no background.
    explicit TLabel(TComponent* AOwner);
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);

  protected:
    bool ClickOnRelease() const override { return true; }
    void FontChanged() override;

  private:
    QLabel* Label() const;
    void Fit();
    QString FCaption;
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FAutoSize = true;
    bool FTransparent = true;
};

class VREX_EXPORT TEdit : public TWinControl
{
  public:
    VREX_PERSISTENT(TEdit, TWinControl)
    explicit TEdit(TComponent* AOwner);
    QString Text() const;
    void SetText(const QString& Value);
    int MaxLength() const;
    void SetMaxLength(int Value); // 0: no limit
    void SelectAll();
    TNotifyEvent OnChange;

  private:
    QLineEdit* Edit() const;
};

class VREX_EXPORT TMemo : public TWinControl
{
  public:
    VREX_PERSISTENT(TMemo, TWinControl)
    explicit TMemo(TComponent* AOwner);
    // The lines; changing them changes the text shown, and typing changes them.
    TStrings* Lines() { return &FLines; }
    QString Text() const;
    void SetText(const QString& Value);
    TNotifyEvent OnChange;

  private:
    QPlainTextEdit* Editor() const;
    TNotifyStringList FLines;
    bool FSyncing = false;
};

enum TComboBoxStyle
{
    csDropDown,
    csSimple,
    csDropDownList
};

class VREX_EXPORT TComboBox : public TWinControl
{
  public:
    VREX_PERSISTENT(TComboBox, TWinControl)
    explicit TComboBox(TComponent* AOwner);
    TComboBoxStyle Style() const { return FStyle; }
    // csDropDown takes typed text; csDropDownList only picks from the list.
    void SetStyle(TComboBoxStyle Value);
    TStrings* Items() { return &FItems; }
    // -1: no entry chosen.
    int ItemIndex() const;
    void SetItemIndex(int Value);
    QString Text() const;
    void SetText(const QString& Value);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value);
    TNotifyEvent OnChange;

  private:
    QComboBox* Combo() const;
    void ItemsChanged();
    TNotifyStringList FItems;
    TComboBoxStyle FStyle = csDropDown;
    int FDropDownCount = 8;
    bool FSyncing = false;
};

class VREX_EXPORT TCheckBox : public TWinControl
{
  public:
    VREX_PERSISTENT(TCheckBox, TWinControl)
    explicit TCheckBox(TComponent* AOwner);
    QString Caption() const;
    void SetCaption(const QString& Value);
    bool Checked() const;
    void SetChecked(bool Value); // runs OnClick when it changes, as a click does

  private:
    QCheckBox* Box() const;
};

class VREX_EXPORT TListBox : public TWinControl
{
  public:
    VREX_PERSISTENT(TListBox, TWinControl)
    explicit TListBox(TComponent* AOwner);
    TStrings* Items() { return &FItems; }
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    int ItemIndex() const;
    void SetItemIndex(int Value);
    int Count() const { return FItems.Count(); }
    bool Selected(int Index) const;
    void SetSelected(int Index, bool Value);
    int SelCount() const;

  private:
    QListWidget* List() const;
    void ItemsChanged();
    TNotifyStringList FItems;
    bool FMultiSelect = false;
};

class VREX_EXPORT TGroupBox : public TWinControl
{
  public:
    VREX_PERSISTENT(TGroupBox, TWinControl)
    explicit TGroupBox(TComponent* AOwner);
    QString Caption() const;
    void SetCaption(const QString& Value);
    TRect AlignRect() const override; // below the caption, inside the frame
};

class VREX_EXPORT TButton : public TWinControl
{
  public:
    VREX_PERSISTENT(TButton, TWinControl)
    explicit TButton(TComponent* AOwner);
    QString Caption() const;
    void SetCaption(const QString& Value);
    // A click sets the form's ModalResult to this (mrNone: nothing) before OnClick.
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    bool Default() const { return FDefault; } // Enter on the form presses it
    void SetDefault(bool Value);
    bool Cancel() const { return FCancel; } // Esc on the form presses it
    void SetCancel(bool Value) { FCancel = Value; }
    bool TabStop() const;
    void SetTabStop(bool Value);
    void Click() override;

  protected:
    QPushButton* Button() const;

  private:
    TModalResult FModalResult = mrNone;
    bool FDefault = false;
    bool FCancel = false;
};

} // namespace vrex
