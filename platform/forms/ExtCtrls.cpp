// Panels, paint boxes, splitters, images, shapes, radio groups and the
// control bar. The panel, paint box, image and shape paint themselves on a
// plain widget; the radio group stands on QGroupBox and QRadioButton.
#include "ExtCtrls.h"

#include "FormsClass.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <algorithm>

namespace vrex {

// Builds each control around a Qt widget that its constructor creates and hands to SetWidget. The
// painting controls give that widget a Paint callback which reads the control's fields at paint
// time, so a stored change shows once Invalidate has asked for a repaint. Panel setters that alter
// the room left for children also call Realign, and the control bar overrides Realign with a row
// layout of its own. Panel and control bar share DrawBevel. The radio group keeps button ids equal
// to item indexes, which its rebuilding, placing and selecting code relies on.
VREX_FORMS_PROPS(TPanel, TWinControl)
VREX_FORMS_PROPS(TPaintBox, TControl)
VREX_FORMS_PROPS(TSplitter, TControl)
VREX_FORMS_PROPS(TImage, TControl)
VREX_FORMS_PROPS(TShape, TControl)
VREX_FORMS_PROPS(TRadioGroup, TWinControl)
VREX_FORMS_PROPS(TControlBar, TWinControl)

QRect DrawBevel(QPainter& Painter, QRect Rect, TPanelBevel Kind, int Width)
{
    if (Kind == bvNone) return Rect;
    const QColor light(Qt::white);
    const QColor dark(128, 128, 128);
    const QColor topLeft = Kind == bvRaised ? light : dark;
    const QColor bottomRight = Kind == bvRaised ? dark : light;
    // Each pass draws a frame one pixel thick and then shrinks the rect by one on every side. A
    // 185 x 41 rect with Width 2 comes back as 181 x 37. The bottom and right lines are drawn
    // last, so their colour takes the two corners they share with the top and left lines.
    for (int i = 0; i < Width; ++i) {
        Painter.setPen(topLeft);
        Painter.drawLine(Rect.left(), Rect.top(), Rect.right(), Rect.top());
        Painter.drawLine(Rect.left(), Rect.top(), Rect.left(), Rect.bottom());
        Painter.setPen(bottomRight);
        Painter.drawLine(Rect.left(), Rect.bottom(), Rect.right(), Rect.bottom());
        Painter.drawLine(Rect.right(), Rect.top(), Rect.right(), Rect.bottom());
        Rect.adjust(1, 1, -1, -1);
    }
    return Rect;
}

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner)
{
    auto* widget = new TPaintedWidget;
    widget->Paint = [this](QPainter& p) { Paint(p); };
    widget->resize(185, 41);
    SetWidget(widget);
}

// A bevel of kind bvNone takes no room whatever FBevelWidth says. With a width of 2, one visible
// bevel gives 2 and two give 4.
int TPanel::BevelEdge() const
{
    return (FBevelOuter != bvNone ? FBevelWidth : 0) + (FBevelInner != bvNone ? FBevelWidth : 0);
}

// The single border shifts the children's origin by its one pixel, so AlignRect has to add the
// bevels alone.
TPoint TPanel::ClientOrigin() const
{
    const int border = FBorderStyle == bsSingleBorder ? 1 : 0;
    return TPoint{border, border};
}

TRect TPanel::AlignRect() const
{
    TRect r = TWinControl::AlignRect();
    const int edge = BevelEdge();
    return Rect(r.Left + edge, r.Top + edge, r.Right - edge, r.Bottom - edge);
}

QSize TPanel::AutoSizeExtent() const
{
    return TWinControl::AutoSizeExtent();
}

void TPanel::Paint(QPainter& Painter)
{
    QRect r = FWidget->rect();
    if (FColor != clNone) Painter.fillRect(r, ToQColor(FColor));
    if (FBorderStyle == bsSingleBorder) {
        Painter.setPen(Qt::black);
        // With a one-pixel pen, drawRect reaches one pixel past the rect's width and height.
        // Taking one off keeps the right and bottom lines inside the widget.
        Painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    // The order runs from the outside in: each step paints inside the rect the one before it left,
    // and the caption gets what remains. FBorderWidth is the gap between the outer and the inner
    // bevel.
    r = DrawBevel(Painter, r, FBevelOuter, FBevelWidth);
    r.adjust(FBorderWidth, FBorderWidth, -FBorderWidth, -FBorderWidth);
    r = DrawBevel(Painter, r, FBevelInner, FBevelWidth);
    if (FCaption.isEmpty()) return;
    Painter.setFont(FFont.ToQFont());
    Painter.setPen(ToQColor(FFont.Color()));
    const Qt::Alignment h = FAlignment == taLeftJustify    ? Qt::AlignLeft
                            : FAlignment == taRightJustify ? Qt::AlignRight
                                                           : Qt::AlignHCenter;
    Painter.drawText(r, int(h | Qt::AlignVCenter), FCaption);
}

void TPanel::SetCaption(const QString& Value)
{
    FCaption = Value;
    Invalidate();
}

void TPanel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Invalidate();
}

void TPanel::SetBevelInner(TPanelBevel Value)
{
    FBevelInner = Value;
    Realign();
    Invalidate();
}

void TPanel::SetBevelOuter(TPanelBevel Value)
{
    FBevelOuter = Value;
    Realign();
    Invalidate();
}

void TPanel::SetBevelWidth(int Value)
{
    FBevelWidth = Value;
    Realign();
    Invalidate();
}

void TPanel::SetBorderStyle(TBorderStyle Value)
{
    FBorderStyle = Value;
    // The border changes ClientOrigin by a pixel, so every child's geometry is applied again,
    // including children that Realign might leave where they are.
    for (TControl* c : FControls)
        c->ApplyGeometry();
    Realign();
    Invalidate();
}

// ---------------------------------------------------------------------------

TPaintBox::TPaintBox(TComponent* AOwner) : TControl(AOwner)
{
    auto* widget = new TPaintedWidget;
    widget->resize(105, 105);
    widget->Paint = [this](QPainter& p) {
        TCanvas canvas(&p);
        canvas.SetFont(FFont);
        // The canvas lives on this callback's stack. FCanvas points to it just for the handler and
        // is cleared before the canvas goes out of scope, so Canvas() does not hand out a dangling
        // pointer between paints.
        FCanvas = &canvas;
        SafeCall(this, [this] {
            if (OnPaint) OnPaint(this);
        });
        FCanvas = nullptr;
    };
    SetWidget(widget);
    FColor = clNone;
}

// ---------------------------------------------------------------------------

TSplitter::TSplitter(TComponent* AOwner) : TControl(AOwner)
{
    auto* widget = new TPaintedWidget;
    widget->resize(3, 100);
    SetWidget(widget);
    FAlign = alLeft;
    SetCursor(crHSplit);
}

// Picks the visible control of the same alignment with the highest AlignOrder below the splitter's
// own. With controls at 0, 1 and 3 and the splitter at 2, that is the one at 1. Null without a
// parent or when nothing comes before it.
TControl* TSplitter::Neighbour() const
{
    if (!FParent) return nullptr;
    TControl* best = nullptr;
    for (int i = 0; i < FParent->ControlCount(); ++i) {
        TControl* c = FParent->Controls(i);
        if (c == this || !c->Visible() || c->Align() != FAlign) continue;
        if (c->AlignOrder() < FAlignOrder && (!best || c->AlignOrder() > best->AlignOrder())) best = c;
    }
    return best;
}

// Changes the neighbour's size and does not set the splitter's own position. For alRight and
// alBottom the neighbour lies on the far side, so a positive Delta shrinks it: a width of 100
// moved by 10 becomes 90. The result is not taken below FMinSize.
void TSplitter::MoveBy(int Delta)
{
    TControl* c = Neighbour();
    if (!c) return;
    switch (FAlign) {
    case alLeft:
        c->SetWidth(std::max(FMinSize, c->Width() + Delta));
        break;
    case alRight:
        c->SetWidth(std::max(FMinSize, c->Width() - Delta));
        break;
    case alTop:
        c->SetHeight(std::max(FMinSize, c->Height() + Delta));
        break;
    case alBottom:
        c->SetHeight(std::max(FMinSize, c->Height() - Delta));
        break;
    default:
        break;
    }
}

bool TSplitter::WidgetEvent(QEvent* Event)
{
    const bool across = FAlign == alLeft || FAlign == alRight;
    if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseMove ||
        Event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        // Global coordinates are used because the splitter itself shifts when its neighbour is
        // resized, which would distort positions measured relative to its widget.
        const QPoint global = mouse->globalPosition().toPoint();
        const int at = across ? global.x() : global.y();
        if (Event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
            FDragStart = at;
        else if (Event->type() == QEvent::MouseMove && FDragStart >= 0) {
            MoveBy(at - FDragStart);
            // The start moves along with the pointer, so each move event passes on only the
            // distance since the previous one. An FDragStart of -1 means no drag is under way.
            FDragStart = at;
        } else if (Event->type() == QEvent::MouseButtonRelease)
            FDragStart = -1;
        // These three mouse events end here and do not reach TControl::WidgetEvent.
        return true;
    }
    return TControl::WidgetEvent(Event);
}

// ---------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner) : TControl(AOwner)
{
    auto* widget = new TPaintedWidget;
    widget->resize(105, 105);
    widget->Paint = [this](QPainter& p) {
        if (const TGraphic* g = FPicture.Graphic(); g && !g->Empty()) g->Paint(p, PictureRect());
    };
    SetWidget(widget);
    FPicture.OnChange = [this] { Invalidate(); };
}

// Needs a graphic to be present; the paint callback checks that before calling. Proportional alone
// shrinks a picture that is too big and leaves a small one at its own size, while Stretch with
// Proportional also enlarges it.
QRectF TImage::PictureRect() const
{
    const TGraphic* g = FPicture.Graphic();
    double w = g->Width();
    double h = g->Height();
    if (FStretch || (FProportional && (w > FWidth || h > FHeight))) {
        if (FProportional && w > 0 && h > 0) {
            // The smaller ratio makes both sides fit. A 200 x 100 picture in a 105 x 105 control
            // scales by 0.525 to 105 x 52.5, and centring then puts it at y = 26.25.
            const double scale = std::min(FWidth / w, FHeight / h);
            w *= scale;
            h *= scale;
        } else {
            w = FWidth;
            h = FHeight;
        }
    }
    const double x = FCenter ? (FWidth - w) / 2 : 0;
    const double y = FCenter ? (FHeight - h) / 2 : 0;
    return QRectF(x, y, w, h);
}

void TImage::SetCenter(bool Value)
{
    FCenter = Value;
    Invalidate();
}

void TImage::SetStretch(bool Value)
{
    FStretch = Value;
    Invalidate();
}

void TImage::SetProportional(bool Value)
{
    FProportional = Value;
    Invalidate();
}

// ---------------------------------------------------------------------------

TShape::TShape(TComponent* AOwner) : TControl(AOwner)
{
    auto* widget = new TPaintedWidget;
    widget->resize(65, 65);
    widget->Paint = [this](QPainter& p) {
        const int pw = std::max(1, FPen.Width());
        // The pen straddles the outline, so the rect is inset by half the pen and made smaller by
        // a whole one. A 65-pixel control with a pen of 4 gets a rect at 2 that is 61 wide, and
        // the stroke stays within the control.
        QRect r(pw / 2, pw / 2, FWidth - pw, FHeight - pw);
        if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
            const int side = std::min(r.width(), r.height());
            // Square and circle take the shorter side and are centred along the longer one: 99 x
            // 59 becomes 59 x 59, moved 20 pixels to the right.
            r = QRect(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
        }
        p.setPen(QPen(ToQColor(FPen.Color()), pw));
        p.setBrush(FBrush.Style() == bsClear ? QBrush(Qt::NoBrush) : QBrush(ToQColor(FBrush.Color())));
        if (FShape == stEllipse || FShape == stCircle)
            p.drawEllipse(r);
        else if (FShape == stRoundRect || FShape == stRoundSquare)
            p.drawRoundedRect(r, r.width() / 4.0, r.height() / 4.0);
        else
            p.drawRect(r);
    };
    SetWidget(widget);
}

void TShape::SetShape(TShapeType Value)
{
    FShape = Value;
    Invalidate();
}

// ---------------------------------------------------------------------------

TRadioGroup::TRadioGroup(TComponent* AOwner) : TWinControl(AOwner), FGroup(std::make_unique<QButtonGroup>())
{
    auto* box = new QGroupBox;
    box->resize(185, 105);
    SetWidget(box);
    FItems.OnChange = [this] { Rebuild(); };
    // idClicked reports clicks, not setChecked, so selections made by Rebuild and SetItemIndex do
    // not come back through here. Using box as the context ends the connection when the box is
    // destroyed.
    QObject::connect(FGroup.get(), &QButtonGroup::idClicked, box, [this](int Id) {
        if (Id == FItemIndex) return;
        FItemIndex = Id;
        Click();
    });
}

TRadioGroup::~TRadioGroup() = default;

QString TRadioGroup::Caption() const
{
    auto* box = static_cast<QGroupBox*>(FWidget.data());
    return box ? box->title() : QString();
}

void TRadioGroup::SetCaption(const QString& Value)
{
    if (auto* box = static_cast<QGroupBox*>(FWidget.data())) box->setTitle(Value);
}

// Runs on every change of FItems and makes all the buttons anew, each with its item's index as id.
// An index past the end of a shortened list becomes -1 without a Click: 3 is dropped when three
// items remain.
void TRadioGroup::Rebuild()
{
    // buttons() returns a list of its own, so taking buttons out of the group does not disturb
    // this loop.
    for (QAbstractButton* b : FGroup->buttons()) {
        FGroup->removeButton(b);
        delete b;
    }
    if (!FWidget) return;
    for (int i = 0; i < FItems.Count(); ++i) {
        auto* radio = new QRadioButton(FItems[i], FWidget);
        FGroup->addButton(radio, i);
        radio->show();
    }
    if (FItemIndex >= FItems.Count()) FItemIndex = -1;
    if (FItemIndex >= 0) FGroup->button(FItemIndex)->setChecked(true);
    Place();
}

void TRadioGroup::Place()
{
    const QList<QAbstractButton*> buttons = FGroup->buttons();
    if (buttons.isEmpty() || !FWidget) return;
    const int top = FWidget->fontMetrics().height() + 2;
    const int columns = std::max(1, FColumns);
    // Rounds up, and is at least 1 because an empty group has already returned. Five buttons in
    // two columns need three rows; they fill column by column, so button 3 starts the second
    // column.
    const int rows = (int(buttons.size()) + columns - 1) / columns;
    const int rowHeight = std::max(1, (FHeight - top - 4) / rows);
    const int columnWidth = std::max(1, (FWidth - 16) / columns);
    for (int i = 0; i < int(buttons.size()); ++i) {
        QAbstractButton* b = FGroup->button(i);
        b->setGeometry(8 + (i / rows) * columnWidth, top + (i % rows) * rowHeight, columnWidth, rowHeight);
    }
}

void TRadioGroup::SetItemIndex(int Value)
{
    if (Value < -1 || Value >= FItems.Count() || Value == FItemIndex) return;
    FItemIndex = Value;
    if (Value < 0) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while all are cleared.
        FGroup->setExclusive(false);
        for (QAbstractButton* b : FGroup->buttons())
            b->setChecked(false);
        FGroup->setExclusive(true);
    } else {
        FGroup->button(Value)->setChecked(true);
    }
    Click();
}

void TRadioGroup::SetColumns(int Value)
{
    FColumns = Value;
    Place();
}

void TRadioGroup::Resized()
{
    Place();
    TWinControl::Resized();
}

// ---------------------------------------------------------------------------

namespace {
constexpr int GripWidth = 11; // the band's handle before each child
}

TControlBar::TControlBar(TComponent* AOwner) : TWinControl(AOwner)
{
    auto* widget = new TPaintedWidget;
    widget->resize(100, 50);
    widget->Paint = [this](QPainter& p) {
        p.fillRect(FWidget->rect(), ToQColor(FColor));
        QRect r = DrawBevel(p, FWidget->rect(), FBevelOuter, 1);
        DrawBevel(p, r, FBevelInner, 1);
        // A grip of two raised lines before each band.
        for (const TControl* c : FControls) {
            if (!c->Visible()) continue;
            // The two lines take the six pixels from Left - 8 up to Left - 2, inside the gap
            // Realign leaves before the child.
            const int x = c->Left() - GripWidth + 3;
            for (int k = 0; k < 2; ++k)
                DrawBevel(p, QRect(x + 3 * k, c->Top() + 2, 3, c->Height() - 4), bvRaised, 1);
        }
    };
    SetWidget(widget);
}

void TControlBar::SetBevelInner(TPanelBevel Value)
{
    FBevelInner = Value;
    Realign();
}

void TControlBar::SetBevelOuter(TPanelBevel Value)
{
    FBevelOuter = Value;
    Realign();
}

void TControlBar::Realign()
{
    // Setting the children's bounds below may ask for another alignment; the flag makes such a
    // nested call return at once.
    if (FAligning) return;
    FAligning = true;
    // Each visible bevel counts as one pixel, matching the width of 1 the paint callback draws.
    const int edge = FBorderWidth + (FBevelOuter != bvNone) + (FBevelInner != bvNone);
    int x = edge;
    int y = edge;
    int rowHeight = 0;
    // Sorts a copy, so FControls keeps its order; children with equal AlignOrder stay in list
    // order.
    std::vector<TControl*> order(FControls);
    std::stable_sort(order.begin(), order.end(),
                     [](const TControl* a, const TControl* b) { return a->AlignOrder() < b->AlignOrder(); });
    for (TControl* c : order) {
        if (!c->Visible()) continue;
        // The first child of a row never wraps, even when too wide, or it would leave an empty row
        // behind. In a bar 100 wide with no edge, two children of 40 do not share a row: x is 53
        // after the first, and 53 + 11 + 40 exceeds 100.
        if (x > edge && x + GripWidth + c->Width() > FWidth - edge) {
            x = edge;
            y += rowHeight + 2;
            rowHeight = 0;
        }
        c->SetBounds(x + GripWidth, y, c->Width(), c->Height());
        x += GripWidth + c->Width() + 2;
        rowHeight = std::max(rowHeight, c->Height());
    }
    // AutoSizeExtent reports this height, so it must be current before DoAutoSize runs.
    FRowsHeight = y + rowHeight + edge;
    FAligning = false;
    if (FAutoSize) DoAutoSize();
    Invalidate();
}

QSize TControlBar::AutoSizeExtent() const
{
    return QSize(FWidth, FRowsHeight);
}

} // namespace vrex
