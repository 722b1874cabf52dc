// Common controls: the tool bar with its buttons, the status bar, and the
// list view in report style, over stored rows or over owner data (the list
// keeps only a row count and asks OnData for the texts of the rows it
// shows).
#pragma once

#include "VrexGlobal.h"

#include "ActnList.h"
#include "Controls.h"

#include <QStringList>
#include <memory>
#include <vector>

class QToolButton;
class QStatusBar;
class QTreeView;

namespace vrex {

class TImageList;
class TListView;
class TListViewModel;

enum TToolButtonStyle
{
    tbsButton,
    tbsCheck,
    tbsDropDown,
    tbsSeparator,
    tbsDivider
};

class VREX_EXPORT TToolBar : public TWinControl
{
  public:
    VREX_PERSISTENT(TToolBar, TWinControl)
    // Aligned to the top, buttons 23 x 22.
    explicit TToolBar(TComponent* AOwner);
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* Value);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value);
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool Value);
    // Buttons in the order they were placed on the bar.
    int ButtonCount() const;
    class TToolButton* Buttons(int Index) const;
    void Realign() override;

  protected:
    QSize AutoSizeExtent() const override;

  private:
    TImageList* FImages = nullptr;
    int FButtonWidth = 23;
    int FButtonHeight = 22;
    bool FFlat = false;
    bool FShowCaptions = false;
    QSize FExtent;
};

class VREX_EXPORT TToolButton : public TControl, public TActionClient
{
  public:
    VREX_PERSISTENT(TToolButton, TControl)
    explicit TToolButton(TComponent* AOwner);
    void SetParent(TWinControl* Value) override;

    TToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TToolButtonStyle Value);
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    // The pressed state of a check button.
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    // Shown from the arrow of a drop-down button.
    TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(TPopupMenu* Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    // A check button toggles Down, then the linked action runs, else OnClick.
    void Click() override;
    void ActionChanged(TActionChange Change) override;
    // Lays the button out from its bar's settings.
    void UpdateLook();

  private:
    QToolButton* Button() const;
    TToolBar* Bar() const;
    TToolButtonStyle FStyle = tbsButton;
    QString FCaption;
    int FImageIndex = -1;
    bool FDown = false;
    bool FAutoSize = false;
    TPopupMenu* FDropdownMenu = nullptr;
};

class VREX_EXPORT TStatusBar : public TWinControl
{
  public:
    VREX_PERSISTENT(TStatusBar, TWinControl)
    // Aligned to the bottom, 19 pixels high.
    explicit TStatusBar(TComponent* AOwner);
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value) { FSimplePanel = Value; }
    const QString& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const QString& Value);

  private:
    bool FSimplePanel = false;
    QString FSimpleText;
};

// ---------------------------------------------------------------------------
// The list view.

enum TViewStyle
{
    vsIcon,
    vsSmallIcon,
    vsList,
    vsReport
};

class VREX_EXPORT TListColumn
{
  public:
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    int Width() const;
    void SetWidth(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // Sized to the widest of its heading and the texts shown.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    int Index() const { return FIndex; }

  private:
    friend class TListView;
    TListView* FView = nullptr;
    int FIndex = 0;
    QString FCaption;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = false;
};

class VREX_EXPORT TListItem
{
  public:
    int Index() const { return FIndex; }
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    // The texts of the columns after the first.
    QStringList& SubItems() { return FSubItems; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    void* Data() const { return FData; }
    void SetData(void* Value) { FData = Value; }
    bool Selected() const;
    // Selecting runs OnSelectItem, as a click does.
    void SetSelected(bool Value);
    bool Focused() const;
    void SetFocused(bool Value);
    // Scrolls the list until the row is in sight (wholly, unless PartialOK).
    void MakeVisible(bool PartialOK);
    TListView* ListView() const { return FView; }

  private:
    friend class TListView;
    friend class TListItems;
    friend class TListViewModel;
    TListView* FView = nullptr;
    int FIndex = 0;
    QString FCaption;
    QStringList FSubItems;
    int FImageIndex = -1;
    void* FData = nullptr;
};

class VREX_EXPORT TListItems
{
  public:
    // The number of rows; for owner data it is set, otherwise it counts the stored rows.
    int Count() const;
    void SetCount(int Value); // owner data only; keeps the selection of rows that remain
    // A stored row, added at the end (not for owner data).
    TListItem* Add();
    void Delete(int Index);
    void Clear();
    // The row of that index, its texts asked from OnData for owner data;
    // none outside the rows. An owner-data row is a shared scratch item,
    // valid until the next call.
    TListItem* Item(int Index);
    TListItem* operator[](int Index) { return Item(Index); }
    void BeginUpdate();
    void EndUpdate();

  private:
    friend class TListView;
    friend class TListViewModel;
    TListView* FView = nullptr;
    std::vector<std::unique_ptr<TListItem>> FItems;
    int FCount = 0;
    int FUpdating = 0;
};

enum TCustomDrawStateFlag : unsigned
{
    cdsSelected = 1,
    cdsFocused = 2,
    cdsDisabled = 4
};
using TCustomDrawState = unsigned;

using TLVOwnerDataEvent = std::function<void(TObject* Sender, TListItem* Item)>;
using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVColumnClickEvent = std::function<void(TObject* Sender, TListColumn* Column)>;
// Before a row is drawn: the handler may change Canvas()->Font() (colour,
// style) for the row; DefaultDraw false would draw nothing of it.
using TLVCustomDrawItemEvent =
    std::function<void(TListView* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw)>;

class VREX_EXPORT TListView : public TWinControl
{
  public:
    VREX_PERSISTENT(TListView, TWinControl)
    explicit TListView(TComponent* AOwner);
    ~TListView() override;

    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle Value) { FViewStyle = Value; }
    // The columns: Columns(i); AddColumn appends one.
    int ColumnCount() const { return int(FColumns.size()); }
    TListColumn* Columns(int Index) const { return FColumns.at(Index).get(); }
    TListColumn* AddColumn();
    // The last column takes the width the list has left, also when the
    // list is resized (a report list of one column that shows whole texts).
    void SetLastColumnFillsWidth(bool Value);
    // The width the list needs to show a row of Caption (with its small
    // image) whole, its frame and a vertical scroll bar included.
    int RowWidthFor(const QString& Caption) const;
    bool ShowColumnHeaders() const { return FShowColumnHeaders; }
    void SetShowColumnHeaders(bool Value);

    TListItems* Items() { return &FItems; }
    bool OwnerData() const { return FOwnerData; }
    void SetOwnerData(bool Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value) { FRowSelect = Value; }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    TImageList* SmallImages() const { return FSmallImages; }
    void SetSmallImages(TImageList* Value);
    TImageList* LargeImages() const { return FLargeImages; }
    void SetLargeImages(TImageList* Value) { FLargeImages = Value; }

    // The first selected row (lowest index); none without a selection.
    TListItem* Selected();
    // Makes Value the only selected row (none clears the selection).
    void SetSelected(TListItem* Value);
    TListItem* ItemFocused();
    void SetItemFocused(TListItem* Value);
    int SelCount() const;
    // Selected rows in ascending order.
    std::vector<int> SelectedIndexes() const;
    void ClearSelection();
    // Scrolls the rows by DX, DY pixels.
    void Scroll(int DX, int DY);
    // Row indexes shown from TopItem on; -1 without rows.
    int TopIndex() const;
    // The texts shown change: the rows are asked again.
    void Refresh();
    // The canvas whose font OnCustomDrawItem may change.
    TCanvas* Canvas() { return &FCanvas; }
    void SetColor(TColor Value) override;

    TLVOwnerDataEvent OnData;
    TLVSelectItemEvent OnSelectItem;
    TLVColumnClickEvent OnColumnClick;
    TLVCustomDrawItemEvent OnCustomDrawItem;

    QTreeView* View() const;

  protected:
    bool WidgetEvent(QEvent* Event) override;

  private:
    friend class TListItem;
    friend class TListItems;
    friend class TListColumn;
    friend class TListViewModel;
    void ColumnsChanged();
    void CountChanged(int OldCount, int NewCount);
    void FitColumns();
    void ForgetCurrent(int First, int Last);
    TListItem* RowItem(int Index);
    TViewStyle FViewStyle = vsIcon;
    std::vector<std::unique_ptr<TListColumn>> FColumns;
    TListItems FItems;
    TListItem FScratch;
    std::unique_ptr<TListViewModel> FModel;
    TCanvas FCanvas;
    TImageList* FSmallImages = nullptr;
    TImageList* FLargeImages = nullptr;
    bool FShowColumnHeaders = true;
    bool FOwnerData = false;
    bool FMultiSelect = false;
    bool FRowSelect = false;
    bool FHideSelection = true;
    bool FReadOnly = false;
};

} // namespace vrex
