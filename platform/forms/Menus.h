// Menus: items with captions, images, checks and radio groups, linked to
// actions or with their own OnClick; the pop-up menu shown at a screen
// point; the main menu bar of a form. Each item wraps one QAction, and an
// item with sub-items also a QMenu. A caption of "-" makes a separator.
#pragma once

#include "VrexGlobal.h"

#include "ActnList.h"

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace vrex {

class TImageList;
class TMenu;

class VREX_EXPORT TMenuItem : public TComponent, public TActionClient
{
  public:
    VREX_PERSISTENT(TMenuItem, TComponent)
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override; // leaves its parent item

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value); // a checked radio item unchecks its group
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& Value) { FHint = Value; }
    bool IsLine() const { return FCaption == QLatin1String("-"); }

    // Sub-items, in order.
    int Count() const { return int(FItems.size()); }
    TMenuItem* Items(int Index) const { return FItems.at(Index); }
    TMenuItem* Parent() const { return FParent; }
    void Add(TMenuItem* Item);
    void Remove(TMenuItem* Item);

    // Runs the linked action, or OnClick.
    virtual void Click();
    TNotifyEvent OnClick;

    QAction* QtAction() const { return FQtAction; }
    QMenu* SubMenu(); // made when first asked
    void ActionChanged(TActionChange Change) override;

  private:
    friend class TMenu;
    TImageList* Images() const;
    void ApplyLook();
    QAction* FQtAction;
    std::unique_ptr<QMenu> FSubMenu;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr; // for the root item
    std::vector<TMenuItem*> FItems;
    QString FCaption;
    QString FHint;
    int FImageIndex = -1;
    bool FChecked = false;
    bool FRadioItem = false;
    int FGroupIndex = 0;
    bool FEnabled = true;
    bool FVisible = true;
};

class VREX_EXPORT TMenu : public TComponent
{
  public:
    VREX_PERSISTENT(TMenu, TComponent)
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    TMenuItem* Items() const { return FItems.get(); } // the root; its sub-items are the menu
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* Value);

  private:
    std::unique_ptr<TMenuItem> FItems;
    TImageList* FImages = nullptr;
};

class VREX_EXPORT TPopupMenu : public TMenu
{
  public:
    VREX_PERSISTENT(TPopupMenu, TMenu)
    explicit TPopupMenu(TComponent* AOwner);
    // Shows the menu at (X, Y) on the screen and returns once it closed; the
    // item chosen has run by then.
    void Popup(int X, int Y);
    QMenu* QtMenu() { return Items()->SubMenu(); }
    // Whether the menu is shown at the moment.
    bool PoppedUp() const { return FPoppedUp; }
    TNotifyEvent OnPopup;

  private:
    bool FPoppedUp = false;
};

class VREX_EXPORT TMainMenu : public TMenu
{
  public:
    VREX_PERSISTENT(TMainMenu, TMenu)
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;
    // The bar of the top-level items; a form places it (TForm::SetMenu).
    QMenuBar* MenuBar();

  private:
    QPointer<QMenuBar> FBar; // ours; the form's window may free it first
};

} // namespace vrex
