// Controls of the platform layer: the base classes every window class stands
// on, and the modal results that windows, buttons and message boxes return.
//
// TControl wraps one Qt widget and is a component owned by its form. Its
// bounds are the platform's (Left, Top, Width, Height in the parent's client
// coordinates) and are applied to the widget; alignment (alTop, alClient, ...)
// and anchors are done by TWinControl's own realign whenever a parent's size,
// or an aligned child's size or visibility, changes; no Qt layout is used.
// Handlers are std::function members called with the sender first; an
// exception a handler raises is shown the way the application shows one
// (a message box) and goes no further than the Qt event that ran it.
//
// TGauge: a horizontal progress bar with the percentage written across it.
// It repaints itself at once (QWidget::repaint) whenever what it shows
// changes, so that it stays current while the caller blocks the event loop
// for the length of a report build.
#pragma once

#include "VrexGlobal.h"

#include "Classes.h"
#include "Graphics.h"

#include <QElapsedTimer>
#include <QPointer>
#include <functional>
#include <vector>

#include <QWidget>

class QCursor;
class QEvent;
class QPainter;

namespace vrex {

// The platform's cursor identities.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;

// The result of a modal window, a button or a message box.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

// The sender of every event: any object of the platform.
using TObject = TPersistent;

class TControl;
class TWinControl;
class TForm;
class TPopupMenu;

// The Qt cursor shown for a platform cursor identity.
VREX_EXPORT QCursor ToQCursor(TCursor Cursor);

enum TAlign
{
    alNone,
    alTop,
    alBottom,
    alLeft,
    alRight,
    alClient
};

enum TAnchorKind : unsigned
{
    akLeft = 1,
    akTop = 2,
    akRight = 4,
    akBottom = 8
};
using TAnchors = unsigned; // akLeft | akTop ...

enum TMouseButton
{
    mbLeft,
    mbRight,
    mbMiddle
};

enum TShiftFlag : unsigned
{
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64
};

// The keys and buttons held during a mouse event: {ssShift, ssCtrl}.
class VREX_EXPORT TShiftState
{
  public:
    TShiftState() = default;
    TShiftState(std::initializer_list<TShiftFlag> Flags)
    {
        for (TShiftFlag f : Flags)
            FBits |= f;
    }
    bool Contains(TShiftFlag Flag) const { return FBits & Flag; }
    void Include(TShiftFlag Flag) { FBits |= Flag; }
    friend bool operator==(const TShiftState&, const TShiftState&) = default;

  private:
    unsigned FBits = 0;
};

enum TCloseAction
{
    caNone,
    caHide,
    caFree,
    caMinimize
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton, TShiftState, int X, int Y)>;

// Lower bounds (and upper ones, 0 for none) that every size set on a control obeys.
struct VREX_EXPORT TSizeConstraints
{
    int MinWidth = 0;
    int MinHeight = 0;
    int MaxWidth = 0;
    int MaxHeight = 0;
};

class VREX_EXPORT TControl : public TComponent
{
  public:
    VREX_PERSISTENT(TControl, TComponent)
    explicit TControl(TComponent* AOwner);
    ~TControl() override; // leaves its parent and frees its widget

    // The Qt widget this control wraps; none once Qt freed it with its parent.
    QWidget* Widget() const { return FWidget; }

    TWinControl* Parent() const { return FParent; }
    // Makes the control a child of Value (or of none): its widget moves into
    // the parent's client area and takes part in the parent's alignment.
    virtual void SetParent(TWinControl* Value);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    // Sizes are kept within the constraints; a changed size realigns the
    // control's children and, for an aligned or auto-sized control, its parent.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }

    virtual int ClientWidth() const { return FWidth; }
    virtual int ClientHeight() const { return FHeight; }
    void SetClientWidth(int Value) { SetWidth(FWidth - ClientWidth() + Value); }
    void SetClientHeight(int Value) { SetHeight(FHeight - ClientHeight() + Value); }

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value) { FAnchors = Value; }
    TSizeConstraints& Constraints() { return FConstraints; }
    void SetConstraints(int MinWidth, int MinHeight);

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);

    // The tool tip; shown when this control or one of its parents shows hints.
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);

    TColor Color() const { return FColor; }
    virtual void SetColor(TColor Value);
    // The control's font; changing it applies at once. A control takes its
    // parent's font (ParentFont) until its own font is changed.
    TFont& Font() { return FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);

    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);

    void Repaint();    // paints now
    void Invalidate(); // paints when the event loop comes round
    void BringToFront();

    // The place among the parent's controls of the same alignment.
    int AlignOrder() const { return FAlignOrder; }
    // Puts the widget where the bounds say (after the parent's client origin moved).
    void ApplyGeometry();

    // Runs OnClick (or the control's linked action); what a click does.
    virtual void Click();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

  protected:
    // Takes Widget as the control's own; subclasses call it in their constructor.
    void SetWidget(QWidget* Widget);
    // The widget's events, seen before the widget handles them; true eats it.
    virtual bool WidgetEvent(QEvent* Event);
    // Whether a left click on the widget counts as a click (labels, panels,
    // shapes, images); buttons report their clicks themselves.
    virtual bool ClickOnRelease() const { return false; }
    virtual void Resized(); // the size changed: realign and OnResize
    virtual void FontChanged();
    void ApplyToolTip();
    // Raises Widget's events of this control: mouse down, up, double click.
    bool MouseEvent(QEvent* Event);

    friend class TWinControl;
    friend class TControlEvents;
    friend class TForm;
    QPointer<QWidget> FWidget;
    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    TAlign FAlign = alNone;
    int FAlignOrder = 0; // place among the parent's controls of the same alignment
    TAnchors FAnchors = akLeft | akTop;
    TSizeConstraints FConstraints;
    bool FVisible = true;
    bool FEnabled = true;
    bool FShowHint = false;
    bool FParentFont = true;
    bool FApplyingFont = false;
    QString FHint;
    TColor FColor = clBtnFace;
    TFont FFont;
    TPopupMenu* FPopupMenu = nullptr;
    TCursor FCursor = crDefault;
};

// A control that holds other controls and lays out the aligned ones.
class VREX_EXPORT TWinControl : public TControl
{
  public:
    VREX_PERSISTENT(TWinControl, TControl)
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override; // its children lose their parent

    int ControlCount() const { return int(FControls.size()); }
    TControl* Controls(int Index) const { return FControls.at(Index); }

    int ClientWidth() const override;
    int ClientHeight() const override;
    // The widget that holds the children's widgets.
    virtual QWidget* ClientWidget() const { return FWidget; }
    // Where the client area starts within the widget (a border, a menu bar).
    virtual TPoint ClientOrigin() const { return TPoint{}; }
    // The space left for aligned children: the client area less borders.
    virtual TRect AlignRect() const;

    // Blank pixels kept around the aligned children.
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

    // Lays the aligned children out in the platform's order: top, bottom,
    // left, right, then the client-aligned ones in what is left; each group
    // in the order the controls were given their alignment.
    virtual void Realign();
    bool SetFocus();
    bool Focused() const;

  protected:
    friend class TControl;
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);
    // A child's bounds, alignment or visibility changed.
    virtual void ControlChanged(TControl* Control);
    // The size auto-sizing asks for; the current size by default.
    virtual QSize AutoSizeExtent() const;
    void DoAutoSize();
    void MoveAnchored(int DW, int DH);
    void Resized() override;
    void FontChanged() override;

    std::vector<TControl*> FControls;
    int FBorderWidth = 0;
    bool FAutoSize = false;
    bool FAligning = false;
    int FNextAlignOrder = 1;
    int FLastWidth = 0;
    int FLastHeight = 0;
};

// The form that (at any depth) holds Control; none when it stands alone.
VREX_EXPORT TForm* GetParentForm(const TControl* Control);

// Runs Handler; a platform or standard exception it raises is shown the way
// the application shows one, so that it never leaves a Qt event handler.
VREX_EXPORT void SafeCall(const std::function<void()>& Handler);
// The same for a handler of Source (a control, an action, a menu item),
// which is held back while the form that owns Source frees its components.
VREX_EXPORT void SafeCall(const TComponent* Source, const std::function<void()>& Handler);
// Whether the handlers of Source are held back: one of its owners (or Source
// itself) is a form freeing its components.
VREX_EXPORT bool HandlersHeld(const TComponent* Source);

// Holds the handlers of Form's components for its lifetime (the form's
// destructor, while it frees them).
class VREX_EXPORT THeldHandlers
{
  public:
    explicit THeldHandlers(const TComponent* Form);
    ~THeldHandlers();
    THeldHandlers(const THeldHandlers&) = delete;
    THeldHandlers& operator=(const THeldHandlers&) = delete;

  private:
    const TComponent* FForm;
};

class VREX_EXPORT TGauge : public QWidget
{
  public:
    explicit TGauge(QWidget* Parent = nullptr);

    // The range. Progress is kept within MinValue .. MaxValue; a range whose
    // maximum lies below its minimum cannot be shown and is drawn like an
    // indeterminate gauge.
    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    int Progress() const { return FProgress; }
    void SetProgress(int Value);
    void AddProgress(int Value) { SetProgress(FProgress + Value); }

    // No known range: a striped bar without a percentage; Progress is kept.
    bool Indeterminate() const { return FIndeterminate; }
    void SetIndeterminate(bool Value);

    // Whole percent of the range done, 0 for an empty or invalid range.
    int PercentDone() const;
    // The text written across the bar: "42%", empty while indeterminate.
    QString PercentText() const;
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value);

    TColor ForeColor() const { return FForeColor; }
    void SetForeColor(TColor Value);
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor Value);

    // The bar paints at once at most this often, in milliseconds.
    static constexpr int kPaintInterval = 40;

  protected:
    void paintEvent(QPaintEvent* Event) override;

  private:
    bool ValidRange() const { return !FIndeterminate && FMaxValue >= FMinValue; }
    // What the bar shows: the filled pixels and the text.
    struct TShown
    {
        int Fill = -1;
        int Percent = -1;
        bool Indeterminate = false;
        friend bool operator==(const TShown&, const TShown&) = default;
    };
    TShown ShownState() const;
    int FillWidth() const; // filled pixels of the inner bar
    // Repaints when what the bar shows changed: at once, unless the bar was
    // painted at once less than kPaintInterval ago; then the change is
    // scheduled. The ends of the range and a change of mode paint at once.
    void Changed();

    int FMinValue = 0;
    int FMaxValue = 100;
    int FProgress = 0;
    bool FIndeterminate = false;
    bool FShowText = true;
    TColor FForeColor = clBlack;
    TColor FBackColor = clWhite;
    TShown FShown; // at the last change
    QElapsedTimer FPaintedAtOnce;
};

} // namespace vrex
