// The list view: owner data asked only for the rows shown, selection and
// OnSelectItem, multi-select, column clicks, custom draw and stored rows.
#include "ComCtrls.h"
#include "Forms.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeView>
#include <gtest/gtest.h>
#include <set>

using namespace vrex;

namespace {
// Tests the list view mostly with owner data, where the list stores only a row count and asks
// OnData for the text of a row when it needs it. The fixture records which rows were asked for and
// each selection event, so tests can check what was called as well as what is shown. Many checks
// read the Qt model behind the view, since that is what the view paints from. The final test uses
// stored rows instead.
struct TListFixture : ::testing::Test
{
    TForm Form{nullptr};
    TListView* LV = nullptr;
    // Sorted, so the first and last elements are the lowest and highest rows asked for.
    std::set<int> Asked;
    // Row and new state, in the order in which the events arrived.
    std::vector<std::pair<int, bool>> Selections;

    void SetUp() override
    {
        Form.SetBounds(0, 0, 300, 200);
        LV = new TListView(&Form);
        LV->SetParent(&Form);
        LV->SetAlign(alClient);
        LV->SetViewStyle(vsReport);
        LV->SetOwnerData(true);
        LV->SetRowSelect(true);
        LV->SetReadOnly(true);
        for (const char* caption : {"FieldName", "Level"}) {
            TListColumn* c = LV->AddColumn();
            c->SetCaption(QString::fromLatin1(caption));
            c->SetWidth(100);
        }
        // The caption counts from 1 and the subitem from 0, so row 41 shows "42" and "L41", and a
        // mix-up of the two columns would be seen.
        LV->OnData = [this](TObject*, TListItem* Item) {
            Asked.insert(Item->Index());
            Item->SetCaption(QString::number(Item->Index() + 1));
            Item->SubItems() << QStringLiteral("L%1").arg(Item->Index());
        };
        LV->OnSelectItem = [this](TObject*, TListItem* Item, bool Selected) {
            Selections.emplace_back(Item->Index(), Selected);
        };
    }
    // Reads what the view would display; column 0 is the caption and column 1 the first subitem.
    QString Shown(int Row, int Column) { return LV->View()->model()->index(Row, Column).data().toString(); }
};

TEST_F(TListFixture, OwnerDataIsAskedOnlyForTheRowsShown)
{
    LV->Items()->SetCount(100000);
    Form.Show();
    // The view asks for its rows while it handles the pending show and paint events, so nothing
    // could be checked before this.
    QApplication::processEvents();
    ASSERT_FALSE(Asked.empty());
    // A form 200 high shows far fewer than 100 rows, so the limit leaves room for any row height
    // and still catches a list that asks for all 100000.
    EXPECT_LT(*Asked.rbegin(), 100);
    EXPECT_EQ(Shown(41, 0), QStringLiteral("42"));
    EXPECT_EQ(Shown(41, 1), QStringLiteral("L41"));
    // Scrolled to the end: the rows there are asked, not those between.
    Asked.clear();
    LV->Items()->Item(99999)->MakeVisible(false);
    QApplication::processEvents();
    EXPECT_GT(*Asked.begin(), 99000);
}

TEST_F(TListFixture, SelectionRunsOnSelectItemAndCountChangesKeepRowsThatRemain)
{
    LV->Items()->SetCount(10);
    LV->SetSelected(LV->Items()->Item(3));
    EXPECT_EQ(Selections, (std::vector<std::pair<int, bool>>{{3, true}}));
    EXPECT_EQ(LV->Selected()->Index(), 3);
    EXPECT_EQ(LV->ItemFocused()->Index(), 3);
    Selections.clear();
    LV->SetSelected(LV->Items()->Item(5));
    // Moving the selection reports the row that loses it before the row that gains it.
    EXPECT_EQ(Selections, (std::vector<std::pair<int, bool>>{{3, false}, {5, true}}));
    EXPECT_EQ(LV->SelCount(), 1);
    // Row 5 is still within 8 rows and stays selected; with 4 rows it no longer exists, and the
    // selection goes with it.
    LV->Items()->SetCount(8);
    EXPECT_TRUE(LV->Items()->Item(5)->Selected());
    LV->Items()->SetCount(4);
    EXPECT_EQ(LV->SelCount(), 0);
    EXPECT_EQ(LV->Selected(), nullptr);
}

TEST_F(TListFixture, MultiSelectKeepsSeveralRowsInAscendingOrder)
{
    LV->SetMultiSelect(true);
    LV->Items()->SetCount(10);
    // Selected out of order, so the ascending result cannot just be the order of the calls.
    for (int row : {7, 2, 4})
        LV->Items()->Item(row)->SetSelected(true);
    EXPECT_EQ(LV->SelectedIndexes(), (std::vector<int>{2, 4, 7}));
    // With several rows selected, this is the lowest one, not the first one chosen.
    EXPECT_EQ(LV->Selected()->Index(), 2);
    LV->Items()->Item(4)->SetSelected(false);
    EXPECT_EQ(LV->SelCount(), 2);
    EXPECT_EQ(Selections.back(), (std::pair<int, bool>{4, false}));
}

TEST_F(TListFixture, ColumnClickAndCustomDrawOfARow)
{
    LV->Items()->SetCount(3);
    TListColumn* clicked = nullptr;
    LV->OnColumnClick = [&](TObject*, TListColumn* Column) { clicked = Column; };
    // Emits the header's signal directly, so no window or mouse position is needed.
    LV->View()->header()->sectionClicked(1);
    ASSERT_NE(clicked, nullptr);
    EXPECT_EQ(clicked->Index(), 1);
    EXPECT_EQ(clicked->Caption(), QStringLiteral("Level"));

    // Row 1 is drawn struck out in red.
    LV->OnCustomDrawItem = [](TListView* Sender, TListItem* Item, TCustomDrawState, bool& DefaultDraw) {
        // Returns without touching the canvas, so the other rows must keep the normal font.
        if (Item->Index() != 1) return;
        Sender->Canvas()->Font().SetStyle(FontStyle(fsStrikeOut));
        Sender->Canvas()->Font().SetColor(clRed);
        DefaultDraw = true;
    };
    const QModelIndex plain = LV->View()->model()->index(0, 0);
    const QModelIndex marked = LV->View()->model()->index(1, 0);
    EXPECT_TRUE(marked.data(Qt::FontRole).value<QFont>().strikeOut());
    // Read after the marked row, so this also shows that the strike-out does not carry over to the
    // next row drawn.
    EXPECT_FALSE(plain.data(Qt::FontRole).value<QFont>().strikeOut());
    EXPECT_EQ(marked.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
}

TEST(ListView, StoredRowsForTheDemoList)
{
    TForm form(nullptr);
    auto* lv = new TListView(&form);
    lv->SetParent(&form);
    lv->SetViewStyle(vsReport);
    lv->SetShowColumnHeaders(false);
    lv->AddColumn()->SetAutoSize(true);
    for (const char* caption : {"Order Items", "Fishes"}) {
        TListItem* item = lv->Items()->Add();
        item->SetCaption(QString::fromLatin1(caption));
        item->SetImageIndex(0);
    }
    EXPECT_EQ(lv->Items()->Count(), 2);
    EXPECT_EQ(lv->Items()->Item(1)->Caption(), QStringLiteral("Fishes"));
    // The remaining row moves up to index 0, and asking for index 1, now past the end, gives null.
    lv->Items()->Delete(0);
    EXPECT_EQ(lv->Items()->Item(0)->Index(), 0);
    EXPECT_EQ(lv->Items()->Item(0)->Caption(), QStringLiteral("Fishes"));
    EXPECT_EQ(lv->Items()->Item(1), nullptr);
    EXPECT_TRUE(lv->View()->header()->isHidden());
}
} // namespace
