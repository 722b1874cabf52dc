// Further controls: the panel with its bevels and caption, the paint box
// whose OnPaint draws on a canvas, the splitter that resizes its neighbour,
// the image, the shape, the radio group and the control bar that lines its
// tool bars up in a row.
#pragma once

#include "VrexGlobal.h"

#include "Controls.h"
#include "StdCtrls.h"

#include <memory>

class QButtonGroup;

namespace vrex {

enum TPanelBevel
{
    bvNone,
    bvLowered,
    bvRaised
};
enum TBorderStyle
{
    bsNoBorder,
    bsSingleBorder
};

class VREX_EXPORT TPanel : public TWinControl
{
  public:
    VREX_PERSISTENT(TPanel, TWinControl)
    // 185 x 41, raised outer bevel, caption centred.
    explicit TPanel(TComponent* AOwner);
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TPanelBevel BevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel Value);
    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel Value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value);
    // bsSingleBorder: a one-pixel line around the panel, outside its client area.
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);

    TPoint ClientOrigin() const override;
    TRect AlignRect() const override;

  protected:
    bool ClickOnRelease() const override { return true; }
    QSize AutoSizeExtent() const override;

  private:
    void Paint(QPainter& Painter);
    int BevelEdge() const; // pixels of the bevels on each side
    QString FCaption;
    TAlignment FAlignment = taCenter;
    TPanelBevel FBevelInner = bvNone;
    TPanelBevel FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    TBorderStyle FBorderStyle = bsNoBorder;
};

class VREX_EXPORT TPaintBox : public TControl
{
  public:
    VREX_PERSISTENT(TPaintBox, TControl)
    explicit TPaintBox(TComponent* AOwner);
    // The canvas on the paint box while OnPaint runs; none at other times.
    TCanvas* Canvas() const { return FCanvas; }
    TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }
    TNotifyEvent OnPaint;

  protected:
    bool ClickOnRelease() const override { return true; }

  private:
    TCanvas* FCanvas = nullptr;
};

// Dragged, it resizes the visible control of the same alignment just before
// it (the one it is beside), within that control's constraints.
class VREX_EXPORT TSplitter : public TControl
{
  public:
    VREX_PERSISTENT(TSplitter, TControl)
    explicit TSplitter(TComponent* AOwner); // alLeft, 3 pixels wide
    int MinSize() const { return FMinSize; }
    void SetMinSize(int Value) { FMinSize = Value; }
    // The control this splitter resizes; none when it stands first.
    TControl* Neighbour() const;
    // Moves the splitter by Delta pixels (across its alignment), as a drag does.
    void MoveBy(int Delta);

  protected:
    bool WidgetEvent(QEvent* Event) override;

  private:
    int FMinSize = 30;
    int FDragStart = -1;
};

class VREX_EXPORT TImage : public TControl
{
  public:
    VREX_PERSISTENT(TImage, TControl)
    explicit TImage(TComponent* AOwner);
    // Changing the picture repaints the image.
    TPicture& Picture() { return FPicture; }
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }

  protected:
    bool ClickOnRelease() const override { return true; }

  private:
    QRectF PictureRect() const;
    TPicture FPicture;
    bool FCenter = false;
    bool FStretch = false;
    bool FProportional = false;
    bool FTransparent = false;
};

enum TShapeType
{
    stRectangle,
    stSquare,
    stRoundRect,
    stRoundSquare,
    stEllipse,
    stCircle
};

class VREX_EXPORT TShape : public TControl
{
  public:
    VREX_PERSISTENT(TShape, TControl)
    explicit TShape(TComponent* AOwner); // a white rectangle with a black pen, 65 x 65
    TBrush& Brush() { return FBrush; }
    TPen& Pen() { return FPen; }
    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType Value);

  protected:
    bool ClickOnRelease() const override { return true; }

  private:
    TBrush FBrush;
    TPen FPen;
    TShapeType FShape = stRectangle;
};

class VREX_EXPORT TRadioGroup : public TWinControl
{
  public:
    VREX_PERSISTENT(TRadioGroup, TWinControl)
    explicit TRadioGroup(TComponent* AOwner);
    ~TRadioGroup() override;
    QString Caption() const;
    void SetCaption(const QString& Value);
    // One radio button per line.
    TStrings* Items() { return &FItems; }
    // -1: none chosen. Setting it runs OnClick when it changes, as the
    // user's choice does.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    int Columns() const { return FColumns; }
    void SetColumns(int Value);

  protected:
    void Resized() override;

  private:
    void Rebuild();
    void Place();
    TNotifyStringList FItems;
    std::unique_ptr<QButtonGroup> FGroup;
    int FItemIndex = -1;
    int FColumns = 1;
};

// Lines its children (tool bars, buttons) up from the left in the order they
// were placed in it, with a grip before each, wrapping into further rows.
class VREX_EXPORT TControlBar : public TWinControl
{
  public:
    VREX_PERSISTENT(TControlBar, TWinControl)
    explicit TControlBar(TComponent* AOwner);
    bool RowSnap() const { return FRowSnap; }
    void SetRowSnap(bool Value) { FRowSnap = Value; }
    TPanelBevel BevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel Value);
    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel Value);
    void Realign() override;

  protected:
    QSize AutoSizeExtent() const override;

  private:
    int FRowsHeight = 0;
    bool FRowSnap = true;
    TPanelBevel FBevelInner = bvNone;
    TPanelBevel FBevelOuter = bvNone;
};

// Draws the platform's bevel of Kind around Rect, Width pixels thick, and
// returns the rect inside it.
VREX_EXPORT QRect DrawBevel(QPainter& Painter, QRect Rect, TPanelBevel Kind, int Width);

} // namespace vrex
