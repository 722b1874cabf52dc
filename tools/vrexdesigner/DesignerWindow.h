// The designer host's window, made in code on the platform's window
// classes: a tool bar with Save, the palette pages of the loaded packages
// with their icons, the components of the open form (their editor's verbs in
// a context menu, the editor itself on a double-click), the report fields of
// the selected component with the value list of a selected field's property
// (FieldName), and a status bar with the package description. Save is
// enabled once the designer was told the form changed; closing with unsaved
// changes asks first.
//
// The palette pages are a Qt tab widget and the value list commits through
// its Qt line edit: the platform has no page control, and its combo box
// reports every keystroke. Errors of an editor are shown in a message box
// and go no further.
#pragma once

#include "Forms.h"

#include <functional>
#include <memory>

class QTabWidget;

namespace vrex {

class TAction;
class TActionList;
class TComboBox;
class TDesignDocument;
class TImageList;
class TLabel;
class TListView;
class TPanel;
class TPersistent;
class TPopupMenu;
class TStatusBar;
class TToolBar;

class TDesignerWindow : public TForm
{
  public:
    explicit TDesignerWindow(std::shared_ptr<TDesignDocument> Document);
    ~TDesignerWindow() override;

    QTabWidget* Palette() const { return FPalette; }
    TListView* ComponentList() const { return Components; }
    TListView* FieldList() const { return Fields; }
    TComboBox* ValueList() const { return Values; }
    TAction* SaveAction() const { return actSave; }
    TPopupMenu* ComponentMenu() const { return ComponentPopup; }
    TComponent* SelectedComponent();
    TPersistent* SelectedField();
    // Rebuilds the context menu from the selected component's verbs (the
    // menu's OnPopup); tests call it to see what a right-click shows.
    void ComponentPopupPopup(TObject* Sender);
    // Writes Value through the value list's property editor (Enter or a
    // choice in the list).
    void ValueChosen(const QString& Value);

  private:
    void CreateCommands();
    void CreatePalette();
    void CreateComponentList();
    void CreateFieldPane();
    void BuildPalette();
    void FillComponents();
    void FillFields();
    void FillValues();
    void UpdateState();
    void FormClose(TObject* Sender, TCloseAction& Action);
    // Runs Action; an exception is shown in a message box. True when it ran through.
    bool Guarded(const std::function<void()>& Action);

    std::shared_ptr<TDesignDocument> FDocument;
    TImageList* ImageList1;
    TActionList* ActionList1;
    TAction* actSave;
    TToolBar* ToolBar1;
    TPanel* PalettePanel;
    QTabWidget* FPalette;
    TListView* Components;
    TPopupMenu* ComponentPopup;
    TPanel* FieldPanel;
    TLabel* FieldsLabel;
    TListView* Fields;
    TPanel* ValuePanel;
    TLabel* ValueLabel;
    TComboBox* Values;
    TStatusBar* StatusBar1;
    QString FValueProperty; // the property the value list edits; empty when none
};

} // namespace vrex
