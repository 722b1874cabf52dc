// The base of every window class: bounds, visibility, fonts, hints, mouse
// events, and the platform's alignment of child controls. Sizes are the
// control's own; the widget follows them.
#include "Controls.h"
#include "Dialogs.h"
#include "Forms.h"
#include "FormsClass.h"
#include "Menus.h"
#include "SysUtils.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace vrex {

// Keeps each control's bounds, visibility, font, colour and hint in fields of its own and pushes
// them to a Qt widget. A size change runs through SetBounds, which clamps, stores, moves the
// widget, calls Resized and then tells the parent. The parent may answer with Realign, which calls
// SetBounds on its children; FAligning keeps those calls from starting another pass. Events travel
// the other way, from the widget through an event filter to WidgetEvent and on to the user's
// handlers. SafeCall runs those handlers: it drops them while the form that owns the control is
// being freed, and shows exceptions in a message box.
VREX_FORMS_PROPS(TControl, TComponent)
VREX_FORMS_PROPS(TWinControl, TControl)

void TPaintedWidget::paintEvent(QPaintEvent*)
{
    if (!Paint) return;
    QPainter painter(this);
    Paint(painter);
}

namespace {
// The forms that are freeing their components now (forms can be freed from
// within the handlers of others, so there may be several).
std::vector<const TComponent*>& FormsFreeing()
{
    static std::vector<const TComponent*> forms;
    return forms;
}
} // namespace

// Holds the form's handlers for as long as this object lives, so it must be in scope while the
// components are freed.
THeldHandlers::THeldHandlers(const TComponent* Form) : FForm(Form)
{
    FormsFreeing().push_back(Form);
}

THeldHandlers::~THeldHandlers()
{
    auto& forms = FormsFreeing();
    // Erases one entry only, so nested holds on the same form stay in force until the last one
    // ends. Holds may end in any order.
    forms.erase(std::find(forms.begin(), forms.end(), FForm));
}

// Follows owners, not parents: a control counts as held when it, or any component up its owner
// chain, is in the list. A null Source is never held.
bool HandlersHeld(const TComponent* Source)
{
    const auto& forms = FormsFreeing();
    if (forms.empty()) return false;
    for (const TComponent* c = Source; c; c = c->Owner())
        if (std::find(forms.begin(), forms.end(), c) != forms.end()) return true;
    return false;
}

// Exceptions stop here because Qt's event loop does not support handlers that throw through it. An
// exception of neither caught type still passes on.
void SafeCall(const std::function<void()>& Handler)
{
    if (!Handler) return;
    try {
        Handler();
    } catch (const Exception& e) {
        MessageDlg(e.Message(), mtError, {mbOK}, 0);
    } catch (const std::exception& e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, {mbOK}, 0);
    }
}

void SafeCall(const TComponent* Source, const std::function<void()>& Handler)
{
    // A form's own part is gone by the time its components are freed, and
    // their handlers refer to it: freeing them (a realign, a last paint)
    // runs none of that form's handlers. Other windows' handlers run.
    if (HandlersHeld(Source)) return;
    SafeCall(Handler);
}

// Hands the widget's events to its control.
class TControlEvents : public QObject
{
  public:
    explicit TControlEvents(TControl* Control) : FControl(Control) {}
    bool eventFilter(QObject*, QEvent* Event) override { return FControl->WidgetEvent(Event); }

  private:
    // Not owned. The filter is a child of the widget, and the control deletes that widget in its
    // destructor.
    TControl* FControl;
};

namespace {
// The mouse buttons come as a parameter because a plain QInputEvent carries the keyboard modifiers
// but no buttons.
TShiftState ShiftOf(const QInputEvent* Event, Qt::MouseButtons Buttons)
{
    TShiftState shift;
    const Qt::KeyboardModifiers mods = Event->modifiers();
    if (mods & Qt::ShiftModifier) shift.Include(ssShift);
    if (mods & Qt::ControlModifier) shift.Include(ssCtrl);
    if (mods & Qt::AltModifier) shift.Include(ssAlt);
    if (Buttons & Qt::LeftButton) shift.Include(ssLeft);
    if (Buttons & Qt::RightButton) shift.Include(ssRight);
    if (Buttons & Qt::MiddleButton) shift.Include(ssMiddle);
    return shift;
}

TMouseButton ButtonOf(Qt::MouseButton Button)
{
    if (Button == Qt::RightButton) return mbRight;
    if (Button == Qt::MiddleButton) return mbMiddle;
    return mbLeft;
}
} // namespace

TControl::TControl(TComponent* AOwner) : TComponent(AOwner)
{
    // FApplyingFont is set while the parent's font is being copied in. Any other change to the
    // font means that the control now has its own, so it stops following the parent.
    FFont.OnChange = [this] {
        if (FApplyingFont) return;
        FParentFont = false;
        FontChanged();
    };
}

TControl::~TControl()
{
    // Leaves the parent before the widget goes, so that the parent's realign no longer meets this
    // control.
    if (FParent) FParent->RemoveControl(this);
    delete FWidget.data();
}

// The control takes over the widget's current size, while its font is pushed to the widget. Call
// this before SetParent, which inserts only a control that has a widget into the parent's list.
void TControl::SetWidget(QWidget* Widget)
{
    FWidget = Widget;
    FWidth = Widget->width();
    FHeight = Widget->height();
    auto* filter = new TControlEvents(this);
    filter->setParent(Widget); // goes with the widget
    Widget->installEventFilter(filter);
    Widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // The widget is also the connection's context, so the connection ends with it.
    QObject::connect(Widget, &QWidget::customContextMenuRequested, Widget, [this](const QPoint& Pos) {
        if (FPopupMenu && FWidget)
            FPopupMenu->Popup(FWidget->mapToGlobal(Pos).x(), FWidget->mapToGlobal(Pos).y());
    });
    FontChanged();
}

void TControl::SetParent(TWinControl* Value)
{
    if (Value == FParent) return;
    if (FParent) FParent->RemoveControl(this);
    FParent = Value;
    if (!FWidget) return;
    if (Value) {
        // Qt hides a widget when its parent changes, hence the setVisible further down.
        FWidget->setParent(Value->ClientWidget());
        Value->InsertControl(this);
        if (FParentFont) {
            FApplyingFont = true;
            FFont.Assign(&Value->Font());
            FApplyingFont = false;
            // Called by hand, since OnChange returned early during the copy.
            FontChanged();
        }
        ApplyGeometry();
        ApplyToolTip();
        FWidget->setVisible(FVisible);
        Value->ControlChanged(this);
    } else {
        // A widget without a parent would be a window of its own, so it is hidden first.
        FWidget->hide();
        FWidget->setParent(nullptr);
    }
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The maximum is applied after the minimum and wins over it: with MinWidth 50 and MaxWidth 30
    // the width becomes 30. A maximum of 0 means no limit.
    AWidth = std::max(AWidth, FConstraints.MinWidth);
    AHeight = std::max(AHeight, FConstraints.MinHeight);
    if (FConstraints.MaxWidth > 0) AWidth = std::min(AWidth, FConstraints.MaxWidth);
    if (FConstraints.MaxHeight > 0) AHeight = std::min(AHeight, FConstraints.MaxHeight);
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    const bool moved = ALeft != FLeft || ATop != FTop;
    const bool sized = AWidth != FWidth || AHeight != FHeight;
    // Unchanged bounds end here. This also ends the chain of calls between Realign, DoAutoSize and
    // SetBounds once the layout has settled.
    if (!moved && !sized) return;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    ApplyGeometry();
    if (sized) Resized();
    if (FParent) FParent->ControlChanged(this);
}

void TControl::ApplyGeometry()
{
    if (!FWidget) return;
    TPoint origin;
    if (FParent) origin = FParent->ClientOrigin();
    // For a window only the size is pushed, not FLeft and FTop. A child's position counts from the
    // parent's client origin: FLeft 10 with an origin X of 2 puts the widget at 12.
    if (FWidget->isWindow())
        FWidget->resize(FWidth, FHeight);
    else
        FWidget->setGeometry(FLeft + origin.X, FTop + origin.Y, FWidth, FHeight);
}

void TControl::Resized()
{
    SafeCall(this, [this] {
        if (OnResize) OnResize(this);
    });
}

void TControl::SetAlign(TAlign Value)
{
    if (Value == FAlign) return;
    FAlign = Value;
    if (FParent) {
        // A fresh number places the control after the siblings that already have the same
        // alignment.
        FAlignOrder = FParent->FNextAlignOrder++;
        FParent->ControlChanged(this);
    }
}

void TControl::SetConstraints(int MinWidth, int MinHeight)
{
    FConstraints.MinWidth = MinWidth;
    FConstraints.MinHeight = MinHeight;
    // Applies the new limits at once: a control 80 wide grows to 100 when MinWidth becomes 100.
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetVisible(bool Value)
{
    if (Value == FVisible) return;
    FVisible = Value;
    if (FWidget && (FParent || FWidget->isWindow())) FWidget->setVisible(Value);
    if (FParent) FParent->ControlChanged(this);
}

void TControl::SetEnabled(bool Value)
{
    FEnabled = Value;
    if (FWidget) FWidget->setEnabled(Value);
}

void TControl::SetHint(const QString& Value)
{
    FHint = Value;
    ApplyToolTip();
}

void TControl::SetShowHint(bool Value)
{
    FShowHint = Value;
    ApplyToolTip();
    if (auto* win = dynamic_cast<TWinControl*>(this))
        for (TControl* c : win->FControls)
            c->ApplyToolTip();
}

void TControl::ApplyToolTip()
{
    if (!FWidget) return;
    bool shown = false;
    // One FShowHint set anywhere from the control up to its topmost parent is enough to show the
    // hint.
    for (const TControl* c = this; c && !shown; c = c->FParent)
        shown = c->FShowHint;
    FWidget->setToolTip(shown ? FHint : QString());
}

void TControl::SetColor(TColor Value)
{
    FColor = Value;
    if (!FWidget) return;
    QPalette palette = FWidget->palette();
    // Both roles are set because Qt widgets differ in which one they fill with: Window for plain
    // areas, Base for text entry and lists.
    palette.setColor(QPalette::Window, ToQColor(Value));
    palette.setColor(QPalette::Base, ToQColor(Value));
    FWidget->setPalette(palette);
    FWidget->update();
}

// True copies the parent's font now; False keeps the current font and only stops following.
void TControl::SetParentFont(bool Value)
{
    FParentFont = Value;
    if (Value && FParent) {
        FApplyingFont = true;
        FFont.Assign(&FParent->Font());
        FApplyingFont = false;
        FontChanged();
    }
}

void TControl::FontChanged()
{
    if (!FWidget) return;
    FWidget->setFont(FFont.ToQFont());
    QPalette palette = FWidget->palette();
    // A QFont has no colour, so the colour goes into the palette, under each role that widgets use
    // for text.
    palette.setColor(QPalette::WindowText, ToQColor(FFont.Color()));
    palette.setColor(QPalette::Text, ToQColor(FFont.Color()));
    palette.setColor(QPalette::ButtonText, ToQColor(FFont.Color()));
    FWidget->setPalette(palette);
}

void TControl::SetPopupMenu(TPopupMenu* Value)
{
    FPopupMenu = Value;
}

void TControl::SetCursor(TCursor Value)
{
    FCursor = Value;
    if (FWidget) FWidget->setCursor(ToQCursor(Value));
}

void TControl::Repaint()
{
    if (FWidget) FWidget->repaint();
}

void TControl::Invalidate()
{
    if (FWidget) FWidget->update();
}

void TControl::BringToFront()
{
    if (FWidget) FWidget->raise();
}

void TControl::Click()
{
    SafeCall(this, [this] {
        if (OnClick) OnClick(this);
    });
}

bool TControl::WidgetEvent(QEvent* Event)
{
    return MouseEvent(Event);
}

// Returns false in every case, so the widget still gets the event and behaves as usual.
bool TControl::MouseEvent(QEvent* Event)
{
    const QEvent::Type type = Event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(Event);
    const QPoint pos = mouse->position().toPoint();
    const TMouseButton button = ButtonOf(mouse->button());
    // On a release Qt's buttons() no longer holds the button let go, so it is added back:
    // releasing the left button with Ctrl held gives ssCtrl and ssLeft.
    TShiftState shift = ShiftOf(mouse, mouse->buttons() | mouse->button());
    if (type == QEvent::MouseButtonDblClick) {
        // The platform's order: the double click, then a mouse-down marked double.
        if (OnDblClick) SafeCall(this, [&] { OnDblClick(this); });
        shift.Include(ssDouble);
        if (OnMouseDown) SafeCall(this, [&] { OnMouseDown(this, button, shift, pos.x(), pos.y()); });
    } else if (type == QEvent::MouseButtonPress) {
        if (OnMouseDown) SafeCall(this, [&] { OnMouseDown(this, button, shift, pos.x(), pos.y()); });
    } else {
        shift = ShiftOf(mouse, mouse->buttons() | mouse->button());
        if (OnMouseUp) SafeCall(this, [&] { OnMouseUp(this, button, shift, pos.x(), pos.y()); });
        // A release outside the widget is no click: with a width of 80, x may be 0 to 79. FWidget
        // is tested again because OnMouseUp has just run.
        if (ClickOnRelease() && button == mbLeft && FWidget && FWidget->rect().contains(pos)) Click();
    }
    return false;
}

// ---------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl()
{
    // The children are only unlinked, not deleted. Without this their destructors would call
    // RemoveControl on a parent that is gone.
    for (TControl* c : FControls)
        c->FParent = nullptr;
    FControls.clear();
}

void TWinControl::InsertControl(TControl* Control)
{
    FControls.push_back(Control);
    Control->FAlignOrder = FNextAlignOrder++;
}

void TWinControl::RemoveControl(TControl* Control)
{
    std::erase(FControls, Control);
    // No layout is done for a parent that is itself being destroyed.
    if (Control->FAlign != alNone && !(ComponentState() & csDestroying)) Realign();
}

int TWinControl::ClientWidth() const
{
    // The origin's X is the edge on the left and is taken off again on the right: a width of 200
    // with X 2 leaves 196.
    return std::max(0, FWidth - 2 * ClientOrigin().X);
}

int TWinControl::ClientHeight() const
{
    // Y is the space above the client area, and X serves as the bottom edge: a height of 100 with
    // origin (2, 18) leaves 80.
    return std::max(0, FHeight - ClientOrigin().Y - ClientOrigin().X);
}

// A border wider than the control turns the rectangle inside out; Realign reads such a width or
// height as 0.
TRect TWinControl::AlignRect() const
{
    TRect r = Rect(0, 0, ClientWidth(), ClientHeight());
    r.Left += FBorderWidth;
    r.Top += FBorderWidth;
    r.Right -= FBorderWidth;
    r.Bottom -= FBorderWidth;
    return r;
}

void TWinControl::SetBorderWidth(int Value)
{
    FBorderWidth = Value;
    Realign();
}

void TWinControl::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    Realign();
}

void TWinControl::ControlChanged(TControl* Control)
{
    // The SetBounds calls made by Realign come back here and must not start another pass.
    if (FAligning) return;
    if (Control->FAlign != alNone || FAutoSize) Realign();
}

// Each aligned control takes its strip from what remains of the rectangle. In a client area of 200
// by 100, an alTop of height 20 gets the full width, an alLeft of width 50 then gets a height of
// 80, and alClient is left with 150 by 80 at (50, 20).
void TWinControl::Realign()
{
    if (FAligning) return;
    FAligning = true;
    TRect r = AlignRect();
    // Sorted as a copy, so FControls keeps its own order and handlers run by SetBounds may change
    // that list during the loop.
    std::vector<TControl*> order(FControls);
    std::stable_sort(order.begin(), order.end(),
                     [](const TControl* a, const TControl* b) { return a->FAlignOrder < b->FAlignOrder; });
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : order) {
            if (c->FAlign != align || !c->FVisible) continue;
            const int w = std::max(0, r.Width());
            const int h = std::max(0, r.Height());
            switch (align) {
            case alTop:
                c->SetBounds(r.Left, r.Top, w, c->FHeight);
                // Reads the height after SetBounds, since constraints may have changed it.
                r.Top += c->FHeight;
                break;
            case alBottom:
                c->SetBounds(r.Left, r.Bottom - c->FHeight, w, c->FHeight);
                r.Bottom -= c->FHeight;
                break;
            case alLeft:
                c->SetBounds(r.Left, r.Top, c->FWidth, h);
                r.Left += c->FWidth;
                break;
            case alRight:
                c->SetBounds(r.Right - c->FWidth, r.Top, c->FWidth, h);
                r.Right -= c->FWidth;
                break;
            // alClient takes nothing from the rectangle, so several such controls lie on top of
            // each other.
            default:
                c->SetBounds(r.Left, r.Top, w, h);
                break;
            }
        }
    }
    // Cleared before DoAutoSize, whose SetBounds may resize this control and then needs a new
    // pass.
    FAligning = false;
    if (FAutoSize) DoAutoSize();
}

QSize TWinControl::AutoSizeExtent() const
{
    int right = 0;
    int bottom = 0;
    for (const TControl* c : FControls) {
        if (!c->FVisible) continue;
        right = std::max(right, c->FLeft + c->FWidth);
        bottom = std::max(bottom, c->FTop + c->FHeight);
    }
    // With no visible control to measure, the present size is kept.
    if (right == 0 && bottom == 0) return QSize(FWidth, FHeight);
    const TPoint origin = ClientOrigin();
    const int edge = FBorderWidth + (ClientWidth() - AlignRect().Right - FBorderWidth);
    // For a control ending at (90, 40), a border width of 3 and origin (2, 2), this gives 97 by
    // 47.
    return QSize(right + edge + 2 * origin.X, bottom + edge + origin.Y + origin.X);
}

void TWinControl::DoAutoSize()
{
    const QSize extent = AutoSizeExtent();
    int w = extent.width();
    int h = extent.height();
    // A dimension set by this control's own alignment is left alone: an alTop panel adapts only
    // its height.
    if (FAlign == alTop || FAlign == alBottom || FAlign == alClient) w = FWidth;
    if (FAlign == alLeft || FAlign == alRight || FAlign == alClient) h = FHeight;
    SetBounds(FLeft, FTop, w, h);
}

// With DW 20, a control anchored left and right grows by 20, one anchored only right moves by 20,
// and one without akRight stays. Aligned controls are left to Realign.
void TWinControl::MoveAnchored(int DW, int DH)
{
    for (TControl* c : FControls) {
        if (c->FAlign != alNone) continue;
        int l = c->FLeft, t = c->FTop, w = c->FWidth, h = c->FHeight;
        if (c->FAnchors & akRight) {
            if (c->FAnchors & akLeft)
                w += DW;
            else
                l += DW;
        }
        if (c->FAnchors & akBottom) {
            if (c->FAnchors & akTop)
                h += DH;
            else
                t += DH;
        }
        c->SetBounds(l, t, w, h);
    }
}

void TWinControl::Resized()
{
    // The first call has no earlier size to compare with, so it only records one.
    if (FLastWidth || FLastHeight) MoveAnchored(FWidth - FLastWidth, FHeight - FLastHeight);
    // Stored before Realign, because auto-sizing can lead back here and would otherwise apply the
    // same difference to the anchored controls again.
    FLastWidth = FWidth;
    FLastHeight = FHeight;
    Realign();
    // OnResize comes last, so its handler sees the children already laid out.
    TControl::Resized();
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    // Children with a font of their own are passed over.
    for (TControl* c : FControls)
        if (c->FParentFont) c->SetParentFont(true);
}

// True means that there was a widget to ask, not that it now has the focus.
bool TWinControl::SetFocus()
{
    if (!FWidget) return false;
    FWidget->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TWinControl::Focused() const
{
    return FWidget && FWidget->hasFocus();
}

// The search starts with the control itself, so a form returns itself. The result is null for a
// null control or one whose parents include no form.
TForm* GetParentForm(const TControl* Control)
{
    for (const TControl* c = Control; c; c = c->Parent())
        if (auto* form = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(form);
    return nullptr;
}

} // namespace vrex
