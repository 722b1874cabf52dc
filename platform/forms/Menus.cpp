// Menu items over QAction and QMenu, the pop-up menu and the main menu bar.
#include "Menus.h"

#include "FormsClass.h"
#include "ImgList.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vrex {

// Keeps a tree of menu items and mirrors each one onto a Qt action, which a QMenu or the menu bar
// displays. A setter for anything visible stores its field and calls ApplyLook, which pushes the
// whole state to Qt; a linked action's changes take the same path. A menu owns one root item whose
// sub-items are its entries, and only that root knows the menu. User clicks come back through the
// action's triggered signal into Click.
VREX_FORMS_PROPS(TMenuItem, TComponent)
VREX_FORMS_PROPS(TMenu, TComponent)
VREX_FORMS_PROPS(TPopupMenu, TMenu)
VREX_FORMS_PROPS(TMainMenu, TMenu)

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FQtAction(new QAction)
{
    QObject::connect(FQtAction, &QAction::triggered, FQtAction, [this] { Click(); });
}

TMenuItem::~TMenuItem()
{
    // The action link is dropped first, while the item is still whole.
    SetAction(nullptr);
    if (FParent) FParent->Remove(this);
    // Sub-items are not owned here: they live on without a parent. The Qt action is deleted last
    // because the parent's Remove still needs it.
    for (TMenuItem* item : FItems)
        item->FParent = nullptr;
    delete FQtAction;
}

void TMenuItem::Add(TMenuItem* Item)
{
    // An item sits in one list at a time, so adding it again to the same parent moves it to the
    // end.
    if (Item->FParent) Item->FParent->Remove(Item);
    Item->FParent = this;
    FItems.push_back(Item);
    if (FMenu) {
        if (auto* main = dynamic_cast<TMainMenu*>(FMenu)) {
            main->MenuBar()->addAction(Item->FQtAction);
            Item->ApplyLook();
            return;
        }
    }
    SubMenu()->addAction(Item->FQtAction);
    // The look is applied after linking because the icon is found by walking up to the root.
    Item->ApplyLook();
}

void TMenuItem::Remove(TMenuItem* Item)
{
    std::erase(FItems, Item);
    Item->FParent = nullptr;
    if (FSubMenu) FSubMenu->removeAction(Item->FQtAction);
    // FMenu is null on every item but a root, and the cast then gives null.
    if (auto* main = dynamic_cast<TMainMenu*>(FMenu)) main->MenuBar()->removeAction(Item->FQtAction);
}

QMenu* TMenuItem::SubMenu()
{
    if (!FSubMenu) {
        FSubMenu = std::make_unique<QMenu>();
        FSubMenu->setTitle(FQtAction->text());
        // A root's QMenu is shown by its menu, not opened from an entry, so it stays off the
        // action. QAction does not own the menu it is given; FSubMenu does.
        if (!FMenu) FQtAction->setMenu(FSubMenu.get());
    }
    return FSubMenu.get();
}

TImageList* TMenuItem::Images() const
{
    const TMenuItem* root = this;
    while (root->FParent)
        root = root->FParent;
    return root->FMenu ? root->FMenu->Images() : nullptr;
}

void TMenuItem::ApplyLook()
{
    // A line is a plain separator: a text on it would be drawn as a section title.
    FQtAction->setSeparator(IsLine());
    FQtAction->setText(IsLine() ? QString() : FCaption);
    if (FSubMenu) FSubMenu->setTitle(FCaption);
    TImageList* images = Images();
    FQtAction->setIcon(images ? images->Icon(FImageIndex) : QIcon());
    // An item with group index 2 is checkable even while unchecked, so Qt toggles it on a click
    // and Click() has to put it back.
    FQtAction->setCheckable(FChecked || FRadioItem || FGroupIndex > 0);
    FQtAction->setChecked(FChecked);
    FQtAction->setEnabled(FEnabled);
    FQtAction->setVisible(FVisible);
    // Icons come from the root's menu, so a new image list must reach the whole subtree.
    for (TMenuItem* item : FItems)
        item->ApplyLook();
}

void TMenuItem::SetCaption(const QString& Value)
{
    FCaption = Value;
    ApplyLook();
}

void TMenuItem::SetImageIndex(int Value)
{
    FImageIndex = Value;
    ApplyLook();
}

void TMenuItem::SetChecked(bool Value)
{
    FChecked = Value;
    // Only checked radio siblings with the same group index are cleared. Unchecking an item checks
    // no other.
    if (Value && FRadioItem && FParent)
        for (TMenuItem* other : FParent->FItems)
            if (other != this && other->FRadioItem && other->FGroupIndex == FGroupIndex && other->FChecked) {
                other->FChecked = false;
                other->ApplyLook();
            }
    ApplyLook();
}

void TMenuItem::SetRadioItem(bool Value)
{
    FRadioItem = Value;
    ApplyLook();
}

void TMenuItem::SetGroupIndex(int Value)
{
    FGroupIndex = Value;
    ApplyLook();
}

void TMenuItem::SetEnabled(bool Value)
{
    FEnabled = Value;
    ApplyLook();
}

void TMenuItem::SetVisible(bool Value)
{
    FVisible = Value;
    ApplyLook();
}

// Copies just the property that changed; an action must be linked when this is called.
void TMenuItem::ActionChanged(TActionChange Change)
{
    TAction* action = Action();
    switch (Change) {
    case acCaption:
        FCaption = action->Caption();
        break;
    case acHint:
        FHint = action->Hint();
        break;
    case acImageIndex:
        FImageIndex = action->ImageIndex();
        break;
    case acEnabled:
        FEnabled = action->Enabled();
        break;
    case acChecked:
        FChecked = action->Checked();
        break;
    case acVisible:
        FVisible = action->Visible();
        break;
    }
    ApplyLook();
}

void TMenuItem::Click()
{
    // Qt toggled a checkable action already; the item shows what it holds.
    FQtAction->setChecked(FChecked);
    // A linked action takes the click over, and OnClick is then not called from here.
    if (Action()) {
        Action()->Execute();
        return;
    }
    SafeCall(this, [this] {
        if (OnClick) OnClick(this);
    });
}

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr))
{
    FItems->FMenu = this;
}

TMenu::~TMenu() = default;

void TMenu::SetImages(TImageList* Value)
{
    FImages = Value;
    FItems->ApplyLook();
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

void TPopupMenu::Popup(int X, int Y)
{
    // The handler runs before the menu opens, so it can still alter the items; PoppedUp() is false
    // during it.
    SafeCall(this, [this] {
        if (OnPopup) OnPopup(this);
    });
    FPoppedUp = true;
    QtMenu()->exec(QPoint(X, Y));
    FPoppedUp = false;
}

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

TMainMenu::~TMainMenu()
{
    // The items' actions go with the items; the bar only shows them.
    delete FBar.data();
}

QMenuBar* TMainMenu::MenuBar()
{
    if (!FBar) FBar = new QMenuBar;
    return FBar;
}

} // namespace vrex
