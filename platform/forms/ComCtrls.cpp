// Tool bars, tool buttons and the status bar. A tool bar places its buttons
// itself, left to right in the order they were put on it, each as wide as
// the bar's button width (a separator as wide as its own width), and sizes
// itself to them when AutoSize is on.
#include "ComCtrls.h"

#include "FormsClass.h"
#include "ImgList.h"
#include "Menus.h"

#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace vrex {

// Each button keeps its own style, caption, image index and pressed state, and UpdateLook pushes
// them to the Qt widget together with what it reads from the bar. The bar's setters for images,
// flatness and captions therefore run UpdateLook on its buttons, while button size changes go
// through Realign. Realign also records the extent that AutoSizeExtent hands out. A linked action
// feeds its changes in through ActionChanged and takes over the click. The status bar stands apart
// and draws itself from its fields.
VREX_FORMS_PROPS(TToolBar, TWinControl)
VREX_FORMS_PROPS(TToolButton, TControl)
VREX_FORMS_PROPS(TStatusBar, TWinControl)

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner)
{
    auto* widget = new TPaintedWidget;
    widget->resize(150, 29);
    widget->Paint = [this](QPainter& p) { p.fillRect(FWidget->rect(), ToQColor(FColor)); };
    SetWidget(widget);
    FAlign = alTop;
}

void TToolBar::SetImages(TImageList* Value)
{
    FImages = Value;
    for (int i = 0; i < ButtonCount(); ++i)
        Buttons(i)->UpdateLook();
}

void TToolBar::SetButtonWidth(int Value)
{
    FButtonWidth = Value;
    Realign();
}

void TToolBar::SetButtonHeight(int Value)
{
    FButtonHeight = Value;
    Realign();
}

void TToolBar::SetFlat(bool Value)
{
    FFlat = Value;
    for (int i = 0; i < ButtonCount(); ++i)
        Buttons(i)->UpdateLook();
}

void TToolBar::SetShowCaptions(bool Value)
{
    FShowCaptions = Value;
    for (int i = 0; i < ButtonCount(); ++i)
        Buttons(i)->UpdateLook();
    Realign();
}

int TToolBar::ButtonCount() const
{
    int n = 0;
    for (TControl* c : FControls)
        n += dynamic_cast<TToolButton*>(c) != nullptr;
    return n;
}

TToolButton* TToolBar::Buttons(int Index) const
{
    // Index counts down on tool buttons only, since other controls fail the first test. With
    // button A, an edit box and button B on the bar, Buttons(1) passes A, skips the box and
    // returns B. An index out of range yields null.
    for (TControl* c : FControls)
        if (auto* b = dynamic_cast<TToolButton*>(c); b && Index-- == 0) return b;
    return nullptr;
}

namespace {
constexpr int DropDownArrow = 14; // pixels the arrow of a drop-down button adds
}

void TToolBar::Realign()
{
    // SetBounds on a child can lead back here; the flag makes that nested call return at once.
    if (FAligning) return;
    FAligning = true;
    int x = FBorderWidth;
    int height = FButtonHeight;
    for (TControl* c : FControls) {
        if (!c->Visible()) continue;
        auto* button = dynamic_cast<TToolButton*>(c);
        int w = c->Width();
        int h = c->Height();
        if (button && button->Style() != tbsSeparator && button->Style() != tbsDivider) {
            // With the default width of 23, a drop-down button gets 23 + 14 = 37 pixels.
            w = FButtonWidth + (button->Style() == tbsDropDown ? DropDownArrow : 0);
            h = FButtonHeight;
        } else if (button) {
            h = FButtonHeight;
        }
        c->SetBounds(x, FBorderWidth, w, h);
        x += w;
        height = std::max(height, h);
    }
    // x already holds the left border, so one more is added. Three plain 23 x 22 buttons with a
    // border of 2 end at x = 71, giving 73 x 26. An empty bar still gets one button's height.
    FExtent = QSize(x + FBorderWidth, height + 2 * FBorderWidth);
    // Cleared before auto-sizing, so that a Realign set off by the new size is not turned away.
    // FExtent must be set by then too.
    FAligning = false;
    if (FAutoSize) DoAutoSize();
}

QSize TToolBar::AutoSizeExtent() const
{
    return FExtent;
}

// ---------------------------------------------------------------------------

TToolButton::TToolButton(TComponent* AOwner) : TControl(AOwner)
{
    auto* button = new QToolButton;
    button->resize(23, 22);
    button->setFocusPolicy(Qt::NoFocus);
    SetWidget(button);
    QObject::connect(button, &QToolButton::clicked, button, [this] { Click(); });
}

QToolButton* TToolButton::Button() const
{
    return static_cast<QToolButton*>(FWidget.data());
}

TToolBar* TToolButton::Bar() const
{
    return dynamic_cast<TToolBar*>(FParent);
}

void TToolButton::SetParent(TWinControl* Value)
{
    TControl::SetParent(Value);
    // Comes after the base call, because Bar() looks at FParent.
    UpdateLook();
}

void TToolButton::UpdateLook()
{
    QToolButton* button = Button();
    if (!button) return;
    TToolBar* bar = Bar();
    TImageList* images = bar ? bar->Images() : nullptr;
    // The bar's images win; the action list's serve only when the bar has none.
    if (!images && Action() && Action()->ActionList()) images = Action()->ActionList()->Images();
    const bool separator = FStyle == tbsSeparator || FStyle == tbsDivider;
    button->setEnabled(FEnabled && !separator);
    button->setAutoRaise(!bar || bar->Flat() || separator);
    button->setIcon(images && !separator ? images->Icon(FImageIndex) : QIcon());
    if (images) button->setIconSize(QSize(images->Width(), images->Height()));
    const bool captions = bar && bar->ShowCaptions();
    button->setText(captions ? FCaption : QString());
    button->setToolButtonStyle(captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    button->setCheckable(FStyle == tbsCheck);
    // Must follow setCheckable, as Qt ignores setChecked on a button that is not checkable.
    button->setChecked(FDown);
    if (FStyle == tbsDropDown && FDropdownMenu) {
        button->setMenu(FDropdownMenu->QtMenu());
        button->setPopupMode(QToolButton::MenuButtonPopup);
    } else {
        button->setMenu(nullptr);
    }
    // 23 is the width the constructor gives, so a separator still that wide is narrowed to 8.
    if (separator && FWidth == 23) SetWidth(8);
}

void TToolButton::SetStyle(TToolButtonStyle Value)
{
    FStyle = Value;
    UpdateLook();
    // Runs after UpdateLook, so that a separator just narrowed is placed with its new width.
    if (FParent) FParent->Realign();
}

void TToolButton::SetCaption(const QString& Value)
{
    FCaption = Value;
    UpdateLook();
}

void TToolButton::SetImageIndex(int Value)
{
    FImageIndex = Value;
    UpdateLook();
}

void TToolButton::SetDown(bool Value)
{
    FDown = Value;
    // setChecked does not emit clicked, so setting Down from code runs neither the action nor
    // OnClick.
    if (Button()) Button()->setChecked(Value);
}

void TToolButton::SetDropdownMenu(TPopupMenu* Value)
{
    FDropdownMenu = Value;
    UpdateLook();
}

void TToolButton::SetAutoSize(bool Value)
{
    FAutoSize = Value;
}

void TToolButton::Click()
{
    // Qt flips a checkable button before it emits clicked, so the new state is copied here, not
    // toggled again.
    if (FStyle == tbsCheck) FDown = Button() ? Button()->isChecked() : !FDown;
    if (Action()) {
        Action()->Execute();
        return;
    }
    TControl::Click();
}

void TToolButton::ActionChanged(TActionChange Change)
{
    // An action must be linked by now, since every case reads from it.
    TAction* action = Action();
    switch (Change) {
    case acCaption:
        FCaption = action->Caption();
        break;
    case acHint:
        SetHint(action->Hint());
        return;
    case acImageIndex:
        FImageIndex = action->ImageIndex();
        break;
    case acEnabled:
        FEnabled = action->Enabled();
        break;
    case acChecked:
        FDown = action->Checked();
        break;
    case acVisible:
        SetVisible(action->Visible());
        return;
    }
    UpdateLook();
}

// ---------------------------------------------------------------------------

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner)
{
    auto* widget = new TPaintedWidget;
    widget->resize(150, 19);
    widget->Paint = [this](QPainter& p) {
        const QRect r = FWidget->rect();
        p.fillRect(r, ToQColor(FColor));
        p.setPen(QColor(128, 128, 128));
        p.drawLine(r.topLeft(), r.topRight());
        p.setFont(FFont.ToQFont());
        p.setPen(ToQColor(FFont.Color()));
        // Without FSimplePanel only the background and the top line appear. On a 150 x 19 bar the
        // text gets 144 x 18 pixels, below that line.
        if (FSimplePanel)
            p.drawText(r.adjusted(3, 1, -3, 0), int(Qt::AlignLeft | Qt::AlignVCenter), FSimpleText);
    };
    SetWidget(widget);
    FAlign = alBottom;
}

void TStatusBar::SetSimpleText(const QString& Value)
{
    FSimpleText = Value;
    Invalidate();
}

} // namespace vrex
