// The list view over QTreeView and a table model of our own. With owner
// data the model holds only the row count: every text the view shows is
// asked from OnData for that row when the view draws it, so the view asks
// only for the rows in sight. OnCustomDrawItem is asked for each row as it
// is drawn and may change the row's font colour and style.
#include "ComCtrls.h"

#include "FormsClass.h"
#include "ImgList.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <algorithm>
#include <set>

namespace vrex {

// Shows rows in a QTreeView whose model keeps no data but reads counts, texts, icons and fonts
// back from the TListView. Stored items live in FItems; with owner data, RowItem fills the one
// FScratch item through OnData instead, so such a pointer describes its row only until another row
// is asked for. Row counts change between the model's begin and end calls, which keeps the view in
// step. Selection and the current row live in Qt's selection model and are looked up by row
// number, so each stored item's FIndex must match its position.
VREX_FORMS_PROPS(TListView, TWinControl)

class TListViewModel : public QAbstractTableModel
{
  public:
    explicit TListViewModel(TListView* View) : FView(View) {}
    int rowCount(const QModelIndex& Parent) const override
    {
        // A valid parent is a row, and rows have no children; this keeps the tree view a flat
        // list.
        return Parent.isValid() ? 0 : FView->FItems.Count();
    }
    int columnCount(const QModelIndex& Parent) const override
    {
        // At least one column, so that a list without any TListColumn still shows its captions in
        // column 0.
        return Parent.isValid() ? 0 : std::max(1, FView->ColumnCount());
    }
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex&) const override
    {
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveRows;
    using QAbstractTableModel::endResetModel;
    // Unlike a reset, this leaves the selection and the current row alone. An empty list is
    // skipped because it has no cell to name as the last one.
    void AllChanged()
    {
        if (rowCount(QModelIndex()) > 0)
            Q_EMIT dataChanged(index(0, 0),
                               index(rowCount(QModelIndex()) - 1, columnCount(QModelIndex()) - 1));
    }
    void ColumnsChanged()
    {
        // The reset makes the view read the column count again; it also drops the selection and
        // the current row, without a selectionChanged signal.
        beginResetModel();
        endResetModel();
    }

  private:
    TListView* FView;
};

QVariant TListViewModel::data(const QModelIndex& Index, int Role) const
{
    // With owner data this runs OnData for each cell and role asked for, not once for each row.
    TListItem* item = FView->RowItem(Index.row());
    if (!item) return {};
    const int column = Index.column();
    switch (Role) {
    case Qt::DisplayRole:
        if (column == 0) return item->Caption();
        // Column n shows sub-item n - 1. A row with one sub-item has no text in column 2, since 1
        // < 1 fails.
        return column - 1 < item->SubItems().size() ? item->SubItems()[column - 1] : QString();
    case Qt::DecorationRole:
        if (column == 0 && FView->SmallImages()) return FView->SmallImages()->Icon(item->ImageIndex());
        return {};
    case Qt::TextAlignmentRole: {
        // Column 0 of a list without columns has no TListColumn to ask, so it is aligned left.
        const TAlignment a =
            column < FView->ColumnCount() ? FView->Columns(column)->Alignment() : taLeftJustify;
        const Qt::Alignment h = a == taRightJustify ? Qt::AlignRight
                                : a == taCenter     ? Qt::AlignHCenter
                                                    : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    case Qt::FontRole:
    case Qt::ForegroundRole: {
        // Font and colour are asked for separately, so OnCustomDrawItem runs for both. Setting the
        // list's font first keeps what the handler did to one row from carrying over to the next.
        TCanvas& canvas = *FView->Canvas();
        canvas.SetFont(FView->Font());
        if (FView->OnCustomDrawItem) {
            bool defaultDraw = true;
            TCustomDrawState state = item->Selected() ? cdsSelected : 0;
            SafeCall(FView, [&] { FView->OnCustomDrawItem(FView, item, state, defaultDraw); });
        }
        if (Role == Qt::FontRole) return canvas.Font().ToQFont();
        return QBrush(ToQColor(canvas.Font().Color()));
    }
    default:
        return {};
    }
}

QVariant TListViewModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    // The range check also covers the single column reported for a list without columns, which
    // gets no heading.
    if (Orientation != Qt::Horizontal || Section >= FView->ColumnCount()) return {};
    if (Role == Qt::DisplayRole) return FView->Columns(Section)->Caption();
    return {};
}

// ---------------------------------------------------------------------------

void TListColumn::SetCaption(const QString& Value)
{
    FCaption = Value;
    // This ends in a model reset, so the selection and the current row do not outlast a change of
    // caption.
    if (FView) FView->ColumnsChanged();
}

int TListColumn::Width() const
{
    // The header knows the real width, which dragging, auto-sizing or stretching may have changed;
    // FWidth holds only the last width set.
    if (FView && FView->View()) return FView->View()->header()->sectionSize(FIndex);
    return FWidth;
}

void TListColumn::SetWidth(int Value)
{
    // Kept as well as passed on, because ColumnsChanged applies FWidth again after each reset.
    FWidth = Value;
    if (FView && FView->View()) FView->View()->header()->resizeSection(FIndex, Value);
}

void TListColumn::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    if (FView) FView->Refresh();
}

void TListColumn::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    if (FView) FView->FitColumns();
}

// ---------------------------------------------------------------------------

void TListItem::SetCaption(const QString& Value)
{
    FCaption = Value;
    // With owner data this runs inside OnData while a row is being read. A refresh there would ask
    // for the rows again, and so call OnData again, without end.
    if (FView && !FView->OwnerData()) FView->Refresh();
}

void TListItem::SetImageIndex(int Value)
{
    FImageIndex = Value;
    if (FView && !FView->OwnerData()) FView->Refresh();
}

bool TListItem::Selected() const
{
    QTreeView* view = FView ? FView->View() : nullptr;
    return view && view->selectionModel()->isRowSelected(FIndex, QModelIndex());
}

void TListItem::SetSelected(bool Value)
{
    QTreeView* view = FView ? FView->View() : nullptr;
    if (!view) return;
    const QModelIndex index = view->model()->index(FIndex, 0);
    // Only this row changes: Select adds to the selection and does not clear the other rows.
    view->selectionModel()->select(index,
                                   (Value ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                       QItemSelectionModel::Rows);
}

bool TListItem::Focused() const
{
    QTreeView* view = FView ? FView->View() : nullptr;
    return view && view->currentIndex().row() == FIndex;
}

void TListItem::SetFocused(bool Value)
{
    QTreeView* view = FView ? FView->View() : nullptr;
    if (!view) return;
    // NoUpdate moves the current row without selecting it. False clears the current row whichever
    // item holds it.
    view->selectionModel()->setCurrentIndex(Value ? view->model()->index(FIndex, 0) : QModelIndex(),
                                            QItemSelectionModel::NoUpdate);
}

void TListItem::MakeVisible(bool PartialOK)
{
    QTreeView* view = FView ? FView->View() : nullptr;
    if (!view) return;
    const QModelIndex index = view->model()->index(FIndex, 0);
    const QRect r = view->visualRect(index);
    // With PartialOK a row that shows even in part is left where it is; otherwise the view scrolls
    // just until the row is in sight.
    if (PartialOK && r.intersects(view->viewport()->rect())) return;
    view->scrollTo(index, QAbstractItemView::EnsureVisible);
}

// ---------------------------------------------------------------------------

int TListItems::Count() const
{
    // FCount counts only with owner data; otherwise the stored items are the count.
    return FView->OwnerData() ? FCount : int(FItems.size());
}

void TListItems::SetCount(int Value)
{
    Value = std::max(0, Value);
    // Stored items set their own count, so a value given here only refreshes. So does an unchanged
    // count, as the owner's texts may differ although the number of rows does not.
    if (!FView->OwnerData() || Value == FCount) {
        FView->Refresh();
        return;
    }
    const int old = FCount;
    if (Value > old) {
        // The model must report the old count before the begin call and the new one at the end
        // call. From 3 to 5 rows this inserts rows 3 to 4.
        FView->FModel->beginInsertRows(QModelIndex(), old, Value - 1);
        FCount = Value;
        FView->FModel->endInsertRows();
    } else {
        // Must come before beginRemoveRows, during which Qt would already move the current row.
        // From 5 to 3 rows this covers rows 3 to 4.
        FView->ForgetCurrent(Value, old - 1);
        FView->FModel->beginRemoveRows(QModelIndex(), Value, old - 1);
        FCount = Value;
        FView->FModel->endRemoveRows();
    }
    FView->Refresh();
}

TListItem* TListItems::Add()
{
    const int row = int(FItems.size());
    FView->FModel->beginInsertRows(QModelIndex(), row, row);
    auto item = std::make_unique<TListItem>();
    item->FView = FView;
    item->FIndex = row;
    // The vector holds pointers, so an item returned by Add stays at its address while the list
    // grows, until it is deleted or the list is emptied.
    FItems.push_back(std::move(item));
    FView->FModel->endInsertRows();
    FView->FitColumns();
    return FItems.back().get();
}

void TListItems::Delete(int Index)
{
    if (Index < 0 || Index >= int(FItems.size())) return;
    FView->ForgetCurrent(Index, Index);
    FView->FModel->beginRemoveRows(QModelIndex(), Index, Index);
    FItems.erase(FItems.begin() + Index);
    // Later items move up by one: after row 1 of 4 goes, the former rows 2 and 3 become 1 and 2.
    // This happens before endRemoveRows, since the view may read items again from there on.
    for (int i = Index; i < int(FItems.size()); ++i)
        FItems[i]->FIndex = i;
    FView->FModel->endRemoveRows();
}

void TListItems::Clear()
{
    FView->FModel->beginResetModel();
    FItems.clear();
    FCount = 0;
    FView->FModel->endResetModel();
}

TListItem* TListItems::Item(int Index)
{
    // With owner data every call returns the same item, filled anew; take what is needed from it
    // before asking for another row.
    return FView->RowItem(Index);
}

void TListItems::BeginUpdate()
{
    // Calls nest: only the outermost BeginUpdate stops painting, and only its matching EndUpdate
    // starts it again.
    if (FUpdating++ == 0 && FView->View()) FView->View()->setUpdatesEnabled(false);
}

void TListItems::EndUpdate()
{
    // An EndUpdate without a BeginUpdate is ignored, so the counter cannot go below zero.
    if (FUpdating > 0 && --FUpdating == 0 && FView->View()) {
        FView->View()->setUpdatesEnabled(true);
        FView->Refresh();
    }
}

// ---------------------------------------------------------------------------

TListView::TListView(TComponent* AOwner)
    : TWinControl(AOwner), FModel(std::make_unique<TListViewModel>(this)), FCanvas(nullptr)
{
    // Set before setModel below, because the view then asks for the row count at once, and Count
    // reads through FView.
    FItems.FView = this;
    FScratch.FView = this;
    auto* view = new QTreeView;
    view->resize(250, 150);
    view->setRootIsDecorated(false);
    // The view can take one row's height for all of them, so it need not ask OnData for every row
    // just to lay them out.
    view->setUniformRowHeights(true);
    view->setItemsExpandable(false);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->header()->setStretchLastSection(false);
    view->header()->setSectionsClickable(true);
    view->header()->setSectionsMovable(false);
    view->setModel(FModel.get());
    SetWidget(view);
    SetColor(clWindow);
    QObject::connect(view->header(), &QHeaderView::sectionClicked, view, [this](int Section) {
        // The single column of a list without columns has no TListColumn to hand to the handler.
        if (Section < ColumnCount() && OnColumnClick)
            SafeCall(this, [&] { OnColumnClick(this, Columns(Section)); });
    });
    QObject::connect(view, &QTreeView::doubleClicked, view, [this] {
        SafeCall(this, [this] {
            if (OnDblClick) OnDblClick(this);
        });
    });
    // Connected after setModel, which gives the view a new selection model; one fetched earlier
    // would not be the one in use.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                     [this](const QItemSelection& Selected, const QItemSelection& Deselected) {
                         if (!OnSelectItem) return;
                         // Qt reports one index for each cell, so a row of three columns arrives
                         // three times; the sets make that one call a row, in ascending order.
                         // Deselected rows are reported before selected ones, and RowItem looks up
                         // each row afresh in case a handler has removed some.
                         std::set<int> off, on;
                         for (const QModelIndex& i : Deselected.indexes())
                             off.insert(i.row());
                         for (const QModelIndex& i : Selected.indexes())
                             on.insert(i.row());
                         for (int row : off)
                             if (TListItem* item = RowItem(row))
                                 SafeCall(this, [&] { OnSelectItem(this, item, false); });
                         for (int row : on)
                             if (TListItem* item = RowItem(row))
                                 SafeCall(this, [&] { OnSelectItem(this, item, true); });
                     });
}

// Members are destroyed before the base class, so FModel would be gone while the widget still
// showed it if the widget were left to the base.
TListView::~TListView()
{
    // The view goes before the model it shows.
    delete FWidget.data();
}

QTreeView* TListView::View() const
{
    return static_cast<QTreeView*>(FWidget.data());
}

TListColumn* TListView::AddColumn()
{
    auto column = std::make_unique<TListColumn>();
    column->FView = this;
    // Taken before the push, so that it equals the column's position, which is also its section in
    // the header.
    column->FIndex = ColumnCount();
    FColumns.push_back(std::move(column));
    ColumnsChanged();
    return FColumns.back().get();
}

void TListView::SetLastColumnFillsWidth(bool Value)
{
    if (QTreeView* view = View()) view->header()->setStretchLastSection(Value);
}

// Asks the style for the width of one cell with this text and the list's icon size, then adds the
// frame on both sides and the vertical bar, shown or not. A cell of 100 with a frame of 1 and a
// bar of 16 gives 118.
int TListView::RowWidthFor(const QString& Caption) const
{
    QTreeView* view = View();
    if (!view) return 0;
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.text = Caption;
    option.font = view->font();
    option.features = QStyleOptionViewItem::HasDisplay;
    if (FSmallImages) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.decorationSize = QSize(FSmallImages->Width(), FSmallImages->Height());
    }
    const QSize row = view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view);
    return row.width() + 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
}

void TListView::ColumnsChanged()
{
    // The reset comes first so that the header has a section for every column. The stored widths
    // follow, replacing any width the user dragged, and auto-sized columns are fitted last, over
    // their stored width.
    FModel->ColumnsChanged();
    if (QTreeView* view = View())
        for (const auto& c : FColumns)
            view->header()->resizeSection(c->FIndex, c->FWidth);
    FitColumns();
}

void TListView::FitColumns()
{
    QTreeView* view = View();
    if (!view) return;
    for (const auto& c : FColumns)
        if (c->FAutoSize) {
            view->resizeColumnToContents(c->FIndex);
            // The heading's text plus 12 pixels is the least width, also while the headings are
            // hidden. A column fitted to 40 whose caption measures 50 becomes 62 wide.
            const int heading = view->fontMetrics().horizontalAdvance(c->FCaption) + 12;
            if (view->header()->sectionSize(c->FIndex) < heading)
                view->header()->resizeSection(c->FIndex, heading);
        }
}

void TListView::SetShowColumnHeaders(bool Value)
{
    FShowColumnHeaders = Value;
    if (View()) View()->header()->setVisible(Value);
}

void TListView::SetOwnerData(bool Value)
{
    FModel->beginResetModel();
    // Switched within the reset because Count reads another source from here on. Rows of both
    // kinds are dropped, even when the value stays the same.
    FOwnerData = Value;
    FItems.FItems.clear();
    FItems.FCount = 0;
    FModel->endResetModel();
}

void TListView::SetMultiSelect(bool Value)
{
    FMultiSelect = Value;
    if (View())
        View()->setSelectionMode(Value ? QAbstractItemView::ExtendedSelection
                                       : QAbstractItemView::SingleSelection);
}

void TListView::SetHideSelection(bool Value)
{
    FHideSelection = Value;
    if (!View()) return;
    // Shown also without focus: the inactive selection looks like the active one.
    QPalette palette = View()->palette();
    // The colours for hiding come from the style, since an earlier call with false has overwritten
    // the inactive ones in the view's own palette.
    const QPalette defaults = View()->style()->standardPalette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role,
                         Value ? defaults.color(QPalette::Inactive, role)
                               : palette.color(QPalette::Active, role));
    View()->setPalette(palette);
}

void TListView::SetSmallImages(TImageList* Value)
{
    FSmallImages = Value;
    // Without a list the view keeps its last icon size.
    if (View() && Value) View()->setIconSize(QSize(Value->Width(), Value->Height()));
    Refresh();
}

void TListView::SetColor(TColor Value)
{
    TWinControl::SetColor(Value);
    if (View()) {
        QPalette palette = View()->viewport()->palette();
        palette.setColor(QPalette::Base, ToQColor(Value));
        View()->viewport()->setPalette(palette);
    }
}

void TListView::ForgetCurrent(int First, int Last)
{
    // Qt would move the current row off rows being removed and select the
    // row it lands on; the platform selects nothing by itself.
    if (QTreeView* view = View()) {
        const int current = view->currentIndex().row();
        // With no current row, current is -1 and lies in no range of rows. NoUpdate leaves the
        // selection of the removed rows for Qt to drop.
        if (current >= First && current <= Last)
            view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

TListItem* TListView::RowItem(int Index)
{
    // Callers rely on the null result: with no current row ItemFocused passes -1.
    if (Index < 0 || Index >= FItems.Count()) return nullptr;
    if (!FOwnerData) return FItems.FItems[Index].get();
    FScratch.FIndex = Index;
    // Every field is cleared first, so that a handler which leaves one unset does not show the
    // previous row's value.
    FScratch.FCaption.clear();
    FScratch.FSubItems.clear();
    FScratch.FImageIndex = -1;
    FScratch.FData = nullptr;
    if (OnData) SafeCall(this, [&] { OnData(this, &FScratch); });
    return &FScratch;
}

TListItem* TListView::Selected()
{
    const std::vector<int> rows = SelectedIndexes();
    // The indexes are sorted, so with several rows selected this is the topmost one.
    return rows.empty() ? nullptr : RowItem(rows.front());
}

void TListView::SetSelected(TListItem* Value)
{
    QTreeView* view = View();
    if (!view) return;
    if (!Value) {
        // Only the selection goes; the current row stays.
        view->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = FModel->index(Value->Index(), 0);
    // Selects this row alone and makes it current, also when several rows may be selected.
    view->selectionModel()->setCurrentIndex(index,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

TListItem* TListView::ItemFocused()
{
    return View() ? RowItem(View()->currentIndex().row()) : nullptr;
}

void TListView::SetItemFocused(TListItem* Value)
{
    if (Value)
        Value->SetFocused(true);
    else if (View())
        View()->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

std::vector<int> TListView::SelectedIndexes() const
{
    std::vector<int> rows;
    if (!View()) return rows;
    for (const QModelIndex& i : View()->selectionModel()->selectedRows())
        rows.push_back(i.row());
    // Qt gives the rows in no promised order, and Selected depends on the lowest coming first.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TListView::SelCount() const
{
    return int(SelectedIndexes().size());
}

void TListView::ClearSelection()
{
    if (View()) View()->selectionModel()->clearSelection();
}

void TListView::Scroll(int DX, int DY)
{
    QTreeView* view = View();
    if (!view) return;
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + DX);
    // DY is in pixels while the bar is moved in rows, and the division drops the rest: with rows
    // 20 high, 50 moves 2 rows and 15 none. An empty list has a height hint of -1, which max turns
    // into a divisor of 1.
    const int rowHeight = std::max(1, view->sizeHintForRow(0));
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + DY / rowHeight);
}

int TListView::TopIndex() const
{
    // Looks just inside the corner of the viewport; with no row there the invalid index gives -1.
    return View() ? View()->indexAt(QPoint(1, 1)).row() : -1;
}

void TListView::Refresh()
{
    FModel->AllChanged();
    FitColumns();
    // Repaints even if the model had no rows to report as changed.
    if (View()) View()->viewport()->update();
}

bool TListView::WidgetEvent(QEvent* Event)
{
    return TWinControl::WidgetEvent(Event);
}

} // namespace vrex
