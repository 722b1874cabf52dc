// TScrollBox: a scrolling area over a Qt scroll area whose viewport holds
// the children directly. The children's positions are relative to what is
// visible, as the platform has them: scrolling moves every child, and the
// scroll range is the children's extent (from the scrolled origin). The
// scroll bars are shown exactly when the extent exceeds the client area, so
// that ClientWidth and ClientHeight are known also before the box is shown.
#include "Forms.h"
#include "FormsClass.h"

#include <QAbstractScrollArea>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

namespace vrex {

// Three things are kept in step here: the offsets FScrollX and FScrollY, the children's positions
// and the two Qt scroll bars. Scrolling by the user arrives through valueChanged and scrolling by
// the program through SetPosition; both lead to ScrollTo, which shifts the children and then lets
// UpdateScrollRange set the bars. FScrolling marks changes the box makes itself, so that they do
// not come back as new requests. FInResize and FResizeAgain turn nested layout runs into further
// passes.
VREX_FORMS_PROPS(TScrollBox, TWinControl)

namespace {
QScrollBar* BarOf(QWidget* Widget, bool Horizontal)
{
    auto* area = static_cast<QAbstractScrollArea*>(Widget);
    if (!area) return nullptr;
    return Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
}
} // namespace

int TControlScrollBar::Position() const
{
    return FHorizontal ? FBox->FScrollX : FBox->FScrollY;
}

void TControlScrollBar::SetPosition(int Value)
{
    const int visible = FHorizontal ? FBox->ClientWidth() : FBox->ClientHeight();
    // With a range of 500 and 200 visible, a request for 400 becomes 300. The inner max keeps the
    // upper limit from falling below 0, which std::clamp does not allow.
    Value = std::clamp(Value, 0, std::max(0, Range() - visible));
    if (FHorizontal)
        FBox->ScrollTo(Value, FBox->FScrollY);
    else
        FBox->ScrollTo(FBox->FScrollX, Value);
}

int TControlScrollBar::Range() const
{
    int extent = 0;
    for (int i = 0; i < FBox->ControlCount(); ++i) {
        const TControl* c = FBox->Controls(i);
        if (!c->Visible()) continue;
        extent = std::max(extent, FHorizontal ? c->Left() + c->Width() : c->Top() + c->Height());
    }
    // The children already stand shifted by the position, so it is added back. A child 50 wide
    // placed at 450 stands at 350 after scrolling by 100, and 400 + 100 is still 500.
    return extent + Position();
}

void TControlScrollBar::SetTracking(bool Value)
{
    FTracking = Value;
    if (QScrollBar* bar = BarOf(FBox->Widget(), FHorizontal)) bar->setTracking(Value);
}

bool TControlScrollBar::IsScrollBarVisible() const
{
    QScrollBar* bar = BarOf(FBox->Widget(), FHorizontal);
    auto* area = static_cast<QAbstractScrollArea*>(FBox->Widget());
    if (!bar || !area) return false;
    const Qt::ScrollBarPolicy policy =
        FHorizontal ? area->horizontalScrollBarPolicy() : area->verticalScrollBarPolicy();
    return policy == Qt::ScrollBarAlwaysOn;
}

TScrollBox::TScrollBox(TComponent* AOwner) : TWinControl(AOwner)
{
    // Both bars need FBox before anything asks for a range or a client size, since they read
    // through it without a test.
    FHorz.FBox = this;
    FVert.FBox = this;
    FVert.FHorizontal = false;
    auto* area = new QAbstractScrollArea;
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->resize(185, 41);
    area->viewport()->setAutoFillBackground(true);
    SetWidget(area);
    for (bool horizontal : {true, false}) {
        QObject::connect(BarOf(area, horizontal), &QScrollBar::valueChanged, area, [this, horizontal](int v) {
            // Values that UpdateScrollRange writes to the bars also raise this signal and must not
            // scroll again.
            if (FScrolling) return;
            if (horizontal)
                ScrollTo(v, FScrollY);
            else
                ScrollTo(FScrollX, v);
        });
    }
}

QWidget* TScrollBox::ClientWidget() const
{
    auto* area = static_cast<QAbstractScrollArea*>(FWidget.data());
    return area ? area->viewport() : nullptr;
}

namespace {
using TClientSize = TScrollBoxClient;

// The client area left beside the scroll bars that the extent needs (and
// beside a vertical bar kept on, see Resized).
TClientSize FitClient(int Width, int Height, int Frame, int ExtentW, int ExtentH, int BarW, int BarH,
                      bool KeepVert)
{
    TClientSize s{Width - 2 * Frame, Height - 2 * Frame, false, false};
    s.Horz = ExtentW > s.Width;
    if (s.Horz) s.Height -= BarH;
    s.Vert = KeepVert || ExtentH > s.Height;
    if (s.Vert) {
        s.Width -= BarW;
        if (!s.Horz && ExtentW > s.Width) {
            s.Horz = true;
            s.Height -= BarH;
        }
    }
    s.Width = std::max(0, s.Width);
    s.Height = std::max(0, s.Height);
    return s;
}
} // namespace

// The vertical bar stays only for the box's size and the contents' extent
// at which it was kept: any other size or contents follow the plain rule.
bool TScrollBox::KeepingVert() const
{
    return FKeepVert && FKeptWidth == FWidth && FKeptHeight == FHeight &&
           (FKeptExtent < 0 || FKeptExtent == FVert.Range());
}

TClientSize TScrollBox::Fit() const
{
    auto* area = static_cast<QAbstractScrollArea*>(FWidget.data());
    if (!area) return TClientSize{0, 0, false, false};
    return FitClient(FWidth, FHeight, area->frameWidth(), FHorz.Range(), FVert.Range(),
                     area->verticalScrollBar()->sizeHint().width(),
                     area->horizontalScrollBar()->sizeHint().height(), KeepingVert());
}

int TScrollBox::ClientWidth() const
{
    return Fit().Width;
}

int TScrollBox::ClientHeight() const
{
    return Fit().Height;
}

void TScrollBox::ScrollTo(int X, int Y)
{
    // The shift is old minus new: scrolling from 0 to 30 gives -30, and a child at 50 moves to 20.
    const int dx = FScrollX - X;
    const int dy = FScrollY - Y;
    // This also ends the mutual calls of ScrollTo and UpdateScrollRange once the position is
    // settled.
    if (dx == 0 && dy == 0) return;
    // While the children are half moved, Range would mix old places with the new offset; the flag
    // makes UpdateScrollRange return at once.
    FScrolling = true;
    FScrollX = X;
    FScrollY = Y;
    for (TControl* c : FControls)
        c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    FScrolling = false;
    UpdateScrollRange();
}

void TScrollBox::UpdateScrollRange()
{
    auto* area = static_cast<QAbstractScrollArea*>(FWidget.data());
    if (!area || FScrolling) return;
    const TClientSize s = Fit();
    FScrolling = true;
    area->setHorizontalScrollBarPolicy(s.Horz ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(s.Vert ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // An arrow key scrolls a line of text and a wheel notch the desktop's
    // lines per notch (the scroll bar multiplies); Page Up and Down a page.
    const int line = std::max(1, area->fontMetrics().lineSpacing());
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
        bar->setSingleStep(line);
    area->horizontalScrollBar()->setRange(0, std::max(0, FHorz.Range() - s.Width));
    area->horizontalScrollBar()->setPageStep(std::max(1, s.Width));
    area->verticalScrollBar()->setRange(0, std::max(0, FVert.Range() - s.Height));
    area->verticalScrollBar()->setPageStep(std::max(1, s.Height));
    area->horizontalScrollBar()->setValue(FScrollX);
    area->verticalScrollBar()->setValue(FScrollY);
    FScrolling = false;
    // A range that shrank below the scrolled position scrolls back.
    if (FScrollX > area->horizontalScrollBar()->maximum() || FScrollY > area->verticalScrollBar()->maximum())
        ScrollTo(std::min(FScrollX, area->horizontalScrollBar()->maximum()),
                 std::min(FScrollY, area->verticalScrollBar()->maximum()));
    const bool changed = s.Width != FClientW || s.Height != FClientH;
    FClientW = s.Width;
    FClientH = s.Height;
    if (changed) Resized();
}

void TScrollBox::ControlChanged(TControl* Control)
{
    TWinControl::ControlChanged(Control);
    UpdateScrollRange();
}

bool TScrollBox::WidgetEvent(QEvent* Event)
{
    return TWinControl::WidgetEvent(Event);
}

void TScrollBox::Resized()
{
    // A layout run from OnResize may change the extent and so the client
    // area again; that resize runs after the current one, not inside it.
    if (FInResize) {
        FResizeAgain = true;
        return;
    }
    // Contents whose height follows the client width (a sheet fitted to the
    // width) can need the vertical bar at the full width and not beside it:
    // the bar would come and go for ever. When the client width flips back
    // to the one before last, the bar stays and the contents are laid out
    // beside it, as a desktop scroll area settles.
    FInResize = true;
    int widths[2] = {-1, -1}; // the client widths of the last two passes
    for (int pass = 0; pass < 6; ++pass) {
        FResizeAgain = false;
        FClientW = ClientWidth();
        FClientH = ClientHeight();
        if (!KeepingVert() && FClientW == widths[0] && FClientW != widths[1]) {
            FKeepVert = true;
            FKeptWidth = FWidth;
            FKeptHeight = FHeight;
            FKeptExtent = -1; // the extent of the layout beside the bar, once it ran
            FResizeAgain = true;
            UpdateScrollRange();
            continue;
        }
        widths[0] = widths[1];
        widths[1] = FClientW;
        TWinControl::Resized();
        if (FKeepVert && FKeptExtent < 0) FKeptExtent = FVert.Range();
        UpdateScrollRange();
        if (!FResizeAgain) break;
    }
    FInResize = false;
}

} // namespace vrex
