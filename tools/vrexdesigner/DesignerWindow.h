// The designer host's window: the palette pages of the loaded packages with
// their icons, the components of the open form, the report fields of the
// selected component and the value list of a selected field's property
// (FieldName), the component editor's verbs in a context menu and on a
// double-click, and a Save command enabled once the designer was told the
// form changed. Closing with unsaved changes asks first.
//
// Errors of an editor are shown in a message box, as the application's
// handler shows them; none leaves an event handler.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QTabWidget;
class QTreeWidget;
class TComponent;
class TDesignDocument;
class TPersistent;

class TDesignerWindow : public QWidget
{
  public:
    explicit TDesignerWindow(std::shared_ptr<TDesignDocument> Document, QWidget* Parent = nullptr);
    ~TDesignerWindow() override;

    // For tests and the host: the parts a user works with.
    QTabWidget* Palette() const { return FPalette; }
    QTreeWidget* ComponentList() const { return FComponents; }
    QListWidget* FieldList() const { return FFields; }
    QComboBox* ValueList() const { return FValues; }
    QAction* SaveAction() const { return FSave; }
    // The context menu of the selected component, made afresh from its editor's verbs.
    std::unique_ptr<QMenu> ComponentMenu();
    TComponent* SelectedComponent() const;
    TPersistent* SelectedField() const;
    // Shows the verbs' menu at a point of the component list.
    void PopupComponentMenu(const QPoint& At);

  protected:
    void closeEvent(QCloseEvent* Event) override;

  private:
    void BuildPalette();
    void FillComponents();
    void FillFields();
    void FillValues();
    void ValueChosen(const QString& Value);
    void UpdateState();
    // Runs Action; an exception is shown in a message box and stops there.
    void Guarded(const std::function<void()>& Action);

    std::shared_ptr<TDesignDocument> FDocument;
    QTabWidget* FPalette;
    QTreeWidget* FComponents;
    QListWidget* FFields;
    QLabel* FValueLabel;
    QComboBox* FValues;
    QAction* FSave;
    QString FValueProperty; // the property the value list edits; empty when none
};
