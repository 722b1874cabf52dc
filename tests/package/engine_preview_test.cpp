// The preview window through its public interface: binding, the page shown
// and the status text, the navigation and view actions as tables of (state
// before, action, state after), the page list, printing on the recording
// printer port, the printer set-up that rebuilds the report, the save
// gesture, and Preview / PreviewReport with the real modal window over a
// report on SQLite (closed by clicking its close button).
#include "ActnList.h"
#include "Buttons.h"
#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "ImgList.h"
#include "Menus.h"
#include "QZ_PellionPreView.h"
#include "engine_order_items.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <cmath>
#include <gtest/gtest.h>

using namespace vrex;

namespace {

class PreviewTest : public EngineBuildTest
{
  protected:
    void SetUp() override
    {
        EngineBuildTest::SetUp();
        auto port = std::make_unique<TRecordingPrinterPort>();
        Port = port.get();
        SetPrinterPort(std::move(port));
        V.FTitle->SetText(QStringLiteral("Parts"));
    }
    void TearDown() override
    {
        SetMessageDlgAnswer(nullptr);
        SetPrinterSetupAnswer(nullptr);
        SetFileDialogAnswer(nullptr);
        Screen()->SetCursor(crDefault);
        EngineBuildTest::TearDown();
    }

    // Count pages recorded as a build would, each showing "P<number>".
    void MakePages(int Count)
    {
        V.FPages->FreeObjects();
        V.GetPrinterInfo();
        for (int i = 1; i <= Count; ++i) {
            V.FPages->AddItem(&V);
            V.FCanvas->TextOut(10, 10, QStringLiteral("P%1").arg(i));
        }
        V.FCanvas.reset();
    }

    // A report of one column over Rows records of a real SQLite table.
    void MakeReport(int Rows)
    {
        EngineDb::Rows data;
        for (int i = 1; i <= Rows; ++i)
            data.push_back({QStringLiteral("part %1").arg(i)});
        Db.MakeTable("parts", {{"Name", "VARCHAR(20)"}}, data);
        Query = Db.Query("select * from parts");
        V.SetDataSet(Query.get());
        AddField(V, {.Name = "Name", .Level = "Part"});
    }

    // A window bound to V with Pages pages.
    std::unique_ptr<TfrmPellionPreView> Window(int Pages)
    {
        MakePages(Pages);
        auto form = std::make_unique<TfrmPellionPreView>(nullptr);
        form->SetPellion(&V);
        return form;
    }

    // The four navigation actions' enabled states after an idle update: "FPNL", "-" for disabled.
    static QString Navigation(TfrmPellionPreView& F)
    {
        Application()->Idle();
        QString s;
        for (auto [action, letter] : {std::pair{F.aPageFirst, 'F'}, std::pair{F.aPagePrevious, 'P'},
                                      std::pair{F.aPageNext, 'N'}, std::pair{F.aPageLast, 'L'}})
            s += action->Enabled() ? QChar::fromLatin1(letter) : u'-';
        return s;
    }
    // The view actions checked after an idle update: "R", "W", "F" or "".
    static QString Checked(TfrmPellionPreView& F)
    {
        Application()->Idle();
        QString s;
        if (F.aRealPage->Checked()) s += u'R';
        if (F.aWidthPage->Checked()) s += u'W';
        if (F.aFullPage->Checked()) s += u'F';
        return s;
    }
    static int SelectedRow(TfrmPellionPreView& F)
    {
        const TListItem* item = F.lvSelectPage->Selected();
        return item ? item->Index() : -1;
    }

    TRecordingPrinterPort* Port = nullptr;
    EngineDb Db;
    std::unique_ptr<TQuery> Query;
    TVrex V{nullptr};
};

// Every 10 ms, while a modal window with a close button stands open (shown
// or hidden), Step gets it and its close button, until Step returns true.
void WhileModalWindow(std::function<bool(QWidget* Window, QPushButton* Close)> Step)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, Step] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->windowModality() != Qt::ApplicationModal) continue;
            for (QPushButton* button : window->findChildren<QPushButton*>()) {
                if (button->text() != "&Close") continue;
                if (Step(window, button)) {
                    timer->stop();
                    timer->deleteLater();
                }
                return;
            }
        }
    });
    timer->start();
}

// Clicks the close button of the next modal window as soon as its loop runs.
void CloseModalWindowLater()
{
    WhileModalWindow([](QWidget*, QPushButton* Close) { return Close->click(), true; });
}

} // namespace

TEST_F(PreviewTest, ANewWindowAndItsBinding)
{
    TfrmPellionPreView form(nullptr);
    EXPECT_EQ(form.PageNo(), 0);
    EXPECT_EQ(form.PreviewType(), vrexPageReal);
    EXPECT_EQ(form.PreviewScale(), 0.0);
    EXPECT_EQ(form.WindowState(), wsMaximized);
    EXPECT_FALSE(form.pnlPagesList->Visible());

    // Bound to none, the handlers find no component and do nothing.
    form.SetPellion(nullptr);
    form.aPrintExecute(nullptr);
    form.aPrinterSetupExecute(nullptr);
    form.aPageLastExecute(nullptr);
    SetFileDialogAnswer([](TOpenDialog& Dialog) { return Dialog.SetFileName("unbound.wmf"), true; });
    form.pbPageMouseDown(form.pbPage, mbLeft, {ssShift, ssCtrl, ssDouble}, 0, 0);
    EXPECT_FALSE(QFile::exists("unbound.wmf"));
    EXPECT_EQ(form.PageNo(), -1);
    EXPECT_EQ(form.StatusBar->SimpleText(), "no data");
    EXPECT_TRUE(Port->Documents().empty());

    // Bound without pages: an empty list and status text, the page-width view.
    form.SetPellion(&V);
    EXPECT_EQ(form.Caption(), V.TitleText());
    EXPECT_EQ(form.PreviewType(), vrexPageWidth);
    EXPECT_EQ(form.lvSelectPage->Items()->Count(), 0);

    MakePages(3);
    form.SetPageNo(2);
    form.SetPreviewType(vrexFullPage);
    form.SetPellion(&V);
    EXPECT_EQ(form.PageNo(), 0);
    EXPECT_EQ(form.PreviewType(), vrexPageWidth);
    EXPECT_EQ(form.lvSelectPage->Items()->Count(), 3);
    EXPECT_EQ(SelectedRow(form), 0);
    EXPECT_EQ(form.StatusBar->SimpleText(), "Page 1 of 3");

    // A title without lines gives an empty caption.
    V.FTitle->Clear();
    form.SetPellion(&V);
    EXPECT_EQ(form.Caption(), "");
}

TEST_F(PreviewTest, ActionsButtonsAndMenus)
{
    TfrmPellionPreView f(nullptr);
    struct
    {
        TAction* Action;
        const char* Caption;
        const char* Hint;
        int Image;
    } const actions[] = {
        {f.aPrint, "Print", "", 0},
        {f.aPrintSelected, "Print Selected", "Print Selected", 1},
        {f.aPrintDuplex, "Print Duplex", "Print Duplex", 2},
        {f.aPrinterSetup, "Printer Setup", "Printer Setup", 3},
        {f.aShowPagesList, "aShowPagesList", "", 7},
        {f.aPageFirst, "First Page", "First Page", 8},
        {f.aPagePrevious, "Previous Page", "", 9},
        {f.aPageNext, "Next Page", "Next Page", 10},
        {f.aPageLast, "Last Page", "Last Page", 11},
        {f.aRealPage, "100 %", "100 %", -1},
        {f.aWidthPage, "Width Page", "Width Page", -1},
        {f.aFullPage, "Full Page", "Full Page", -1},
        {f.aScaleUp, "Scale Up", "Scale Up", 4},
        {f.aScaleDown, "Scale Down", "Scale Down", 5},
    };
    EXPECT_EQ(f.Actions->ActionCount(), 14);
    for (const auto& a : actions) {
        SCOPED_TRACE(a.Caption);
        EXPECT_EQ(a.Action->Caption(), a.Caption);
        EXPECT_EQ(a.Action->Hint(), a.Hint);
        EXPECT_EQ(a.Action->ImageIndex(), a.Image);
        EXPECT_EQ(a.Action->ActionList(), f.Actions);
    }
    EXPECT_EQ(f.ActionImages->Count(), 12);
    EXPECT_EQ(f.ActionImages->Width(), 16);
    EXPECT_EQ(f.ImageList1->Count(), 1);
    EXPECT_EQ(f.ImageList1->Width(), 18);

    // Buttons' own hints in place of their actions'.
    EXPECT_EQ(f.ToolButton7->Hint(), "Previous Page");
    EXPECT_EQ(f.tbShoePagesList->Hint(), "Pages List");
    EXPECT_EQ(f.tbShoePagesList->Style(), tbsCheck);
    EXPECT_EQ(f.ToolButton2->Hint(), "Preview Scale");
    EXPECT_EQ(f.ToolButton2->Caption(), "Scale 100 %");
    EXPECT_EQ(f.ToolButton2->ImageIndex(), 6);
    EXPECT_EQ(f.ToolButton2->DropdownMenu(), f.pmScale);
    EXPECT_EQ(f.ToolButton1->DropdownMenu(), f.PopupMenu1);
    EXPECT_EQ(f.ToolButton5->Width(), 8);
    EXPECT_EQ(f.BitBtn10->Caption(), "&Close");
    EXPECT_EQ(f.BitBtn10->ModalResult(), mrCancel);
    EXPECT_FALSE(f.BitBtn10->TabStop());

    // The print button's menu and the scale menu, in order.
    EXPECT_EQ(f.PopupMenu1->Items()->Count(), 3);
    EXPECT_EQ(f.Print1->Caption(), "Print");
    EXPECT_EQ(f.PrintSelected1->Caption(), "Print Current Page");
    EXPECT_EQ(f.PrintSelected1->Action(), f.aPrintSelected);
    EXPECT_EQ(f.PrintDuplex1->Caption(), "Print Duplex");
    ASSERT_EQ(f.pmScale->Items()->Count(), 3);
    const TAction* scale[] = {f.aRealPage, f.aWidthPage, f.aFullPage};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.pmScale->Items()->Items(i)->Action(), scale[i]);
        EXPECT_EQ(f.pmScale->Items()->Items(i)->GroupIndex(), 1);
    }
    EXPECT_EQ(f.pnlPage->PopupMenu(), f.pmScale);
    EXPECT_EQ(f.pbPage->PopupMenu(), f.pmScale);
}

TEST_F(PreviewTest, NavigationTable)
{
    using F = TfrmPellionPreView;
    struct
    {
        int Pages;
        int Before;
        void (F::*Execute)(TObject*); // none: SetPageNo(Before) only
        int After;
        const char* Status;
        const char* Enabled; // First, Previous, Next, Last
    } const cases[] = {
        {1, 0, nullptr, 0, "Page 1 of 1", "----"},
        {5, 0, nullptr, 0, "Page 1 of 5", "--NL"},
        {5, 0, &F::aPageNextExecute, 1, "Page 2 of 5", "FPNL"},
        {5, 2, &F::aPagePreviousExecute, 1, "Page 2 of 5", "FPNL"},
        {5, 2, &F::aPageLastExecute, 4, "Page 5 of 5", "FP--"},
        {5, 4, &F::aPageNextExecute, 4, "Page 5 of 5", "FP--"},
        {5, 4, &F::aPageFirstExecute, 0, "Page 1 of 5", "--NL"},
        {5, 99, nullptr, 4, "Page 5 of 5", "FP--"}, // past the last: the last
        {5, -3, nullptr, 0, "Page 1 of 5", "--NL"}, // negative: the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Pages << " pages from " << c.Before << " to " << c.After);
        auto form = Window(c.Pages);
        form->SetPageNo(c.Before);
        if (c.Execute) ((*form).*c.Execute)(nullptr);
        EXPECT_EQ(form->PageNo(), c.After);
        EXPECT_EQ(form->StatusBar->SimpleText(), c.Status);
        EXPECT_EQ(Navigation(*form), c.Enabled);
        EXPECT_EQ(SelectedRow(*form), c.After);
        EXPECT_EQ(form->lvSelectPage->SelCount(), 1);
    }
}

TEST_F(PreviewTest, ThePageListFollowsAndChoosesThePage)
{
    auto form = Window(5);
    TListView* list = form->lvSelectPage;
    EXPECT_EQ(list->Items()->Item(3)->Caption(), "4");
    EXPECT_EQ(list->Items()->Item(3)->ImageIndex(), 0);
    list->SetSelected(list->Items()->Item(3));
    EXPECT_EQ(form->PageNo(), 3);
    EXPECT_EQ(form->StatusBar->SimpleText(), "Page 4 of 5");
    EXPECT_EQ(list->SelectedIndexes(), std::vector<int>{3});

    // The check button shows the list, the update keeps the button in step,
    // the list's own close button hides it again.
    auto* button = static_cast<QToolButton*>(form->tbShoePagesList->Widget());
    button->click();
    EXPECT_TRUE(form->pnlPagesList->Visible());
    Application()->Idle();
    EXPECT_TRUE(form->aShowPagesList->Checked());
    EXPECT_TRUE(form->tbShoePagesList->Down());
    form->SpeedButton1->Click();
    EXPECT_FALSE(form->pnlPagesList->Visible());
    Application()->Idle();
    EXPECT_FALSE(form->aShowPagesList->Checked());
    EXPECT_FALSE(button->isChecked());
    button->click();
    EXPECT_TRUE(form->pnlPagesList->Visible());
}

// The page list is wide enough for its longest page number (a report of
// 3,000 pages widens it; one of 30 leaves it at 70 pixels), and its one
// column takes the list's width and follows it when it is widened.
TEST_F(PreviewTest, ThePageListShowsLongNumbersWhole)
{
    EXPECT_EQ(Window(30)->pnlPagesList->Width(), 70);
    auto form = Window(3000);
    const int bound = form->pnlPagesList->Width();
    EXPECT_GT(bound, 70);
    form->SetBounds(0, 0, 800, 600);
    form->pnlPagesList->SetVisible(true);
    form->Show();
    QApplication::processEvents();
    auto* view = static_cast<QTreeView*>(form->lvSelectPage->Widget());
    for (int width : {bound, 160}) {
        SCOPED_TRACE(width);
        form->pnlPagesList->SetWidth(width);
        QApplication::processEvents();
        EXPECT_EQ(form->lvSelectPage->Columns(0)->Width(), view->viewport()->width());
        const QModelIndex last = view->model()->index(2999, 0);
        EXPECT_EQ(last.data().toString(), "3000");
        const int needed = view->fontMetrics().horizontalAdvance(QStringLiteral("3000")) + 18;
        EXPECT_GE(view->visualRect(last).width(), needed);
        // The row as the view lays it out needs no more than the column gives it.
        EXPECT_LE(view->sizeHintForIndex(last).width(), form->lvSelectPage->Columns(0)->Width());
    }
}

TEST_F(PreviewTest, ViewActionsTable)
{
    using F = TfrmPellionPreView;
    auto form = Window(2);
    const TVrex_PageGeometry g = PageGeometry(V);
    const double width = double(form->pnlPage->Width()) / g.PrintPaperW; // the page-width factor
    struct
    {
        const char* Name;
        void (F::*Before)(TObject*);
        void (F::*Execute)(TObject*);
        TVrex_PreviewType After;
        double Scale;      // the factor afterwards, plus the page-width factor
        double WidthTimes; // times this (NaN: the full page's own factor)
        const char* Checked;
    } const cases[] = {
        {"to 100 %", &F::aWidthPageExecute, &F::aRealPageExecute, vrexPageReal, 1.0, 0, "R"},
        {"to width", &F::aRealPageExecute, &F::aWidthPageExecute, vrexPageWidth, 0, 1, "W"},
        {"width again", &F::aWidthPageExecute, &F::aWidthPageExecute, vrexPageWidth, 0, 1, "W"},
        {"to full page", &F::aRealPageExecute, &F::aFullPageExecute, vrexFullPage, 0, NAN, "F"},
        {"zoom in from 100 %", &F::aRealPageExecute, &F::aScaleUpExecute, vrexZoomPage, 1.25, 0, ""},
        {"zoom out from 100 %", &F::aRealPageExecute, &F::aScaleDownExecute, vrexZoomPage, 0.75, 0, ""},
        // A zoom step continues from the factor the page-width view left.
        {"zoom in from width", &F::aWidthPageExecute, &F::aScaleUpExecute, vrexZoomPage, 0.25, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ((*form).*c.Before)(nullptr);
        ((*form).*c.Execute)(nullptr);
        EXPECT_EQ(form->PreviewType(), c.After);
        // The controls stand where the page view's arithmetic puts them.
        const TVrex_PageView view = PageViewLayout(
            form->PreviewType(), form->PreviewScale(), form->Sb->ClientWidth(), form->Sb->ClientHeight(),
            form->Sb->HorzScrollBar().ScrollPos(), form->Sb->VertScrollBar().ScrollPos(), g);
        if (std::isnan(c.WidthTimes)) {
            EXPECT_DOUBLE_EQ(form->PreviewScale(), view.Scale);
        } else {
            EXPECT_DOUBLE_EQ(form->PreviewScale(), c.Scale + c.WidthTimes * width);
        }
        EXPECT_EQ(form->pnlPage->Width(), view.Sheet.Width);
        EXPECT_EQ(form->pnlPage->Height(), view.Sheet.Height);
        EXPECT_EQ(form->pbPage->Width(), view.PrintArea.Width);
        EXPECT_EQ(form->pbPage->Left(), view.PrintArea.Left);
        EXPECT_EQ(form->pnlBg->Width(), view.Background.Width);
        EXPECT_EQ(Checked(*form), c.Checked);
    }
    // Zooming out never goes below 0.25; zooming in has no limit.
    for (int i = 0; i < 10; ++i)
        form->aScaleDownExecute(nullptr);
    EXPECT_DOUBLE_EQ(form->PreviewScale(), 0.25);
    for (int i = 0; i < 20; ++i)
        form->aScaleUpExecute(nullptr);
    EXPECT_DOUBLE_EQ(form->PreviewScale(), 5.25);
}

TEST_F(PreviewTest, DoubleClicksAndResize)
{
    auto form = Window(2);
    struct
    {
        TVrex_PreviewType Before;
        TShiftState Shift;
        TVrex_PreviewType After;
    } const cases[] = {
        {vrexFullPage, {ssDouble}, vrexPageWidth},
        {vrexZoomPage, {ssDouble, ssLeft}, vrexPageWidth},
        {vrexPageReal, {ssShift, ssDouble}, vrexPageWidth}, // Shift alone: a plain double-click
        {vrexPageReal, {ssCtrl, ssDouble}, vrexPageWidth},  // Ctrl alone likewise
        {vrexPageWidth, {ssDouble}, vrexPageWidth},
        {vrexFullPage, {ssLeft}, vrexFullPage}, // a single click does nothing
    };
    int dialogs = 0;
    SetFileDialogAnswer([&](TOpenDialog&) { return ++dialogs, false; });
    for (const auto& c : cases) {
        form->SetPreviewType(c.Before);
        form->pbPageMouseDown(form->pbPage, mbLeft, c.Shift, 10, 10);
        EXPECT_EQ(form->PreviewType(), c.After);
    }
    EXPECT_EQ(dialogs, 0);

    // A real double-click on the page reaches the handler.
    form->Show();
    form->SetPreviewType(vrexFullPage);
    QTest::mouseDClick(form->pbPage->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(form->PreviewType(), vrexPageWidth);

    // Resizing the window shows the top left of the sheet again.
    form->aRealPageExecute(nullptr);
    form->Sb->VertScrollBar().SetPosition(300);
    ASSERT_GT(form->Sb->VertScrollBar().ScrollPos(), 0);
    form->SetBounds(0, 0, 900, 700);
    EXPECT_EQ(form->Sb->VertScrollBar().ScrollPos(), 0);
    EXPECT_EQ(form->Sb->HorzScrollBar().ScrollPos(), 0);
}

// The page view placed after the scroll positions changed: after a resize
// (which scrolls back to the top left) and after each view switch, the
// controls stand where the layout puts them for the box's client size and
// scroll positions as they are in the end, and a fitted view shows the
// whole sheet (full page) or the whole width (page width) without a bar
// that has nothing to scroll.
TEST_F(PreviewTest, PlacementAfterScrollingTable)
{
    using F = TfrmPellionPreView;
    auto form = Window(2);
    const TVrex_PageGeometry g = PageGeometry(V);
    struct
    {
        const char* Name;
        TVrex_PreviewType Before;
        int Width, Height; // the window before
        int ScrollX, ScrollY;
        void (F::*Execute)(TObject*); // none: a resize to the size below
        int NewWidth, NewHeight;
        bool Scrolled; // the view keeps a scroll position (else both are 0)
    } const cases[] = {
        {"100 %, narrow sheet, scrolled down, resized", vrexPageReal, 1300, 700, 0, 300, nullptr, 1400, 650,
         false},
        {"zoom, narrow sheet, scrolled down, resized", vrexZoomPage, 1300, 700, 0, 200, nullptr, 1350, 700,
         false},
        {"100 %, wide sheet, scrolled both ways, resized", vrexPageReal, 500, 400, 120, 300, nullptr, 520,
         380, false},
        {"width, scrolled down, resized", vrexPageWidth, 900, 500, 0, 400, nullptr, 950, 520, false},
        {"100 % scrolled down, to full page", vrexPageReal, 900, 600, 0, 300, &F::aFullPageExecute, 0, 0,
         false},
        {"100 % scrolled across, to full page", vrexPageReal, 500, 600, 184, 0, &F::aFullPageExecute, 0, 0,
         false},
        {"100 % scrolled both, to width", vrexPageReal, 500, 600, 150, 200, &F::aWidthPageExecute, 0, 0,
         true},
        {"width scrolled down, to 100 %", vrexPageWidth, 1300, 600, 0, 300, &F::aRealPageExecute, 0, 0, true},
        {"width scrolled down, zoom in", vrexPageWidth, 900, 600, 0, 300, &F::aScaleUpExecute, 0, 0, true},
        {"100 % scrolled across, zoom out", vrexPageReal, 500, 600, 184, 100, &F::aScaleDownExecute, 0, 0,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        form->SetBounds(0, 0, c.Width, c.Height);
        form->SetPreviewScale(1.0);
        form->SetPreviewType(c.Before);
        form->Sb->HorzScrollBar().SetPosition(c.ScrollX);
        form->Sb->VertScrollBar().SetPosition(c.ScrollY);
        if (c.Execute)
            ((*form).*c.Execute)(nullptr);
        else
            form->SetBounds(0, 0, c.NewWidth, c.NewHeight);
        TScrollBox& sb = *form->Sb;
        const int sx = sb.HorzScrollBar().ScrollPos();
        const int sy = sb.VertScrollBar().ScrollPos();
        if (!c.Scrolled) {
            EXPECT_EQ(sx, 0);
            EXPECT_EQ(sy, 0);
        }
        const TVrex_PageView view = PageViewLayout(form->PreviewType(), form->PreviewScale(),
                                                   sb.ClientWidth(), sb.ClientHeight(), sx, sy, g);
        const TVrex_ViewBounds bg{form->pnlBg->Left(), form->pnlBg->Top(), form->pnlBg->Width(),
                                  form->pnlBg->Height()};
        EXPECT_EQ(bg, view.Background) << bg.Left << "," << bg.Top << " " << bg.Width << "x" << bg.Height
                                       << " want " << view.Background.Left << "," << view.Background.Top
                                       << " client " << sb.ClientWidth() << "x" << sb.ClientHeight();
        EXPECT_EQ(form->pnlPage->Width(), view.Sheet.Width);
        EXPECT_EQ(form->pbPage->Width(), view.PrintArea.Width);
        // A bar is there exactly when the contents need it.
        EXPECT_EQ(sb.VertScrollBar().IsScrollBarVisible(), sb.VertScrollBar().Range() > sb.ClientHeight());
        EXPECT_EQ(sb.HorzScrollBar().IsScrollBarVisible(), sb.HorzScrollBar().Range() > sb.ClientWidth());
        if (form->PreviewType() == vrexFullPage) {
            EXPECT_FALSE(sb.VertScrollBar().IsScrollBarVisible());
            EXPECT_FALSE(sb.HorzScrollBar().IsScrollBarVisible());
        }
    }
}

// Around the width at which the sheet's height needs a vertical bar, the
// page-width view settles: the sheet fills the client width (no grey strip
// beside it), no horizontal bar, and the vertical bar is shown exactly when
// the sheet fitted to the full width would be taller than the box. (In a
// band of widths as wide as the bar the sheet fitted beside the bar is no
// longer too tall; the bar stays there rather than coming and going.)
TEST_F(PreviewTest, PageWidthSettlesWhereTheBarComesAndGoes)
{
    auto form = Window(1);
    TScrollBox& sb = *form->Sb;
    const int bar = static_cast<QAbstractScrollArea*>(sb.Widget())->verticalScrollBar()->sizeHint().width();
    int kept = 0;
    for (int width = 300; width <= 1100; ++width) {
        SCOPED_TRACE(width);
        for (bool resized : {false, true}) {
            form->SetBounds(0, 0, width, resized ? 700 : 720);
            if (!resized) form->SetPreviewType(vrexPageWidth);
            const bool shown = sb.VertScrollBar().IsScrollBarVisible();
            const TVrex_PageView wide =
                PageViewLayout(vrexPageWidth, 1.0, sb.ClientWidth() + (shown ? bar : 0), sb.ClientHeight(), 0,
                               0, PageGeometry(V));
            EXPECT_EQ(form->pnlBg->Width(), sb.ClientWidth());
            EXPECT_FALSE(sb.HorzScrollBar().IsScrollBarVisible());
            EXPECT_EQ(shown, wide.Background.Height > sb.ClientHeight());
            if (shown && form->pnlBg->Height() <= sb.ClientHeight()) ++kept;
        }
        if (HasFailure()) break;
    }
    EXPECT_GT(kept, 0); // the band was crossed
}

TEST_F(PreviewTest, SavingThePageShown)
{
    QTemporaryDir dir;
    auto form = Window(3);
    form->SetPageNo(1);
    QString defaultExt;
    QString answer = dir.filePath("page.wmf");
    bool confirm = true;
    SetFileDialogAnswer([&](TOpenDialog& Dialog) {
        defaultExt = Dialog.DefaultExt();
        Dialog.SetFileName(answer);
        return confirm;
    });
    const TShiftState save{ssShift, ssCtrl, ssDouble, ssLeft};
    form->pbPageMouseDown(form->pbPage, mbLeft, save, 5, 5);
    EXPECT_EQ(defaultExt, "WMF");
    EXPECT_EQ(form->PreviewType(), vrexPageWidth);
    // The file is a placeable WMF that the platform's reader takes back: page 2.
    QFile file(answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(4), QByteArray("\xD7\xCD\xC6\x9A", 4));
    file.seek(0);
    TMetafile back;
    back.LoadFromStream(file);
    EXPECT_TRUE(back.Dump().contains("\"P2\""));

    // A cancelled dialog, or a window without pages, writes nothing.
    answer = dir.filePath("cancelled.wmf");
    confirm = false;
    form->pbPageMouseDown(form->pbPage, mbLeft, save, 5, 5);
    EXPECT_FALSE(QFile::exists(answer));
    answer = dir.filePath("nopage.wmf");
    confirm = true;
    V.FPages->FreeObjects();
    form->SetPellion(&V);
    form->pbPageMouseDown(form->pbPage, mbLeft, save, 5, 5);
    EXPECT_FALSE(QFile::exists(answer));
}

TEST_F(PreviewTest, PrintActions)
{
    auto form = Window(4);
    form->SetPageNo(2);
    form->aPrintSelectedExecute(nullptr); // "Print Current Page" on page 3
    form->aPrintExecute(nullptr);
    ASSERT_EQ(Port->Documents().size(), 2u);
    ASSERT_EQ(Port->Documents()[0].Pages.size(), 1u);
    EXPECT_EQ(Port->Documents()[0].Pages[0].Texts, QStringList{"P3"});
    EXPECT_EQ(Port->Documents()[1].Pages.size(), 4u);

    // While the duplex prompt waits, the action is disabled under the busy cursor.
    bool disabled = false;
    TCursor cursor = crDefault;
    SetMessageDlgAnswer([&](const QString&, TMsgDlgType, TMsgDlgButtons) {
        disabled = !form->aPrintDuplex->Enabled();
        cursor = Screen()->Cursor();
        return mrOk;
    });
    form->aPrintDuplexExecute(nullptr);
    EXPECT_TRUE(disabled);
    EXPECT_EQ(cursor, crHourGlass);
    EXPECT_TRUE(form->aPrintDuplex->Enabled());
    EXPECT_EQ(Screen()->Cursor(), crDefault);
    EXPECT_EQ(Port->Documents().size(), 4u);

    // A printer error passes on after the finally step.
    Port->SetFailAtPage(2);
    EXPECT_THROW(form->aPrintExecute(nullptr), EPrinter);
    EXPECT_TRUE(form->aPrint->Enabled());
    EXPECT_EQ(Screen()->Cursor(), crDefault);
}

TEST_F(PreviewTest, PrinterSetupRebuildsAndBindsAgain)
{
    MakeReport(150);
    ASSERT_TRUE(V.BuildReport());
    const int portraitPages = V.FPages->Count();
    ASSERT_GT(portraitPages, 2);
    TfrmPellionPreView form(nullptr);
    form.SetPellion(&V);
    form.SetPageNo(2);
    form.aFullPageExecute(nullptr);

    // Cancelled: nothing changes.
    SetPrinterSetupAnswer([](TPrinter&) { return false; });
    form.aPrinterSetupExecute(nullptr);
    EXPECT_EQ(form.PageNo(), 2);
    EXPECT_EQ(form.PreviewType(), vrexFullPage);
    EXPECT_EQ(V.FPages->Count(), portraitPages);

    // Confirmed in landscape: rebuilt, back at page 1 in the page-width view.
    SetPrinterSetupAnswer([&](TPrinter& P) {
        P.SetOrientation(poLandscape);
        return true;
    });
    form.aPrinterSetupExecute(nullptr);
    EXPECT_EQ(V.GetOrientation(), poLandscape);
    EXPECT_GT(V.FPages->Count(), portraitPages);
    EXPECT_EQ(form.PageNo(), 0);
    EXPECT_EQ(form.PreviewType(), vrexPageWidth);
    EXPECT_EQ(form.lvSelectPage->Items()->Count(), V.FPages->Count());
    EXPECT_EQ(form.StatusBar->SimpleText(), QStringLiteral("Page 1 of %1").arg(V.FPages->Count()));
    EXPECT_EQ(Screen()->Cursor(), crDefault);

    // A rebuild that finds nothing empties the list and keeps the page and
    // status; the next navigation finds no page.
    form.SetPageNo(3);
    Query->SQL()->SetText("select * from parts where 0");
    form.aPrinterSetupExecute(nullptr);
    EXPECT_EQ(form.lvSelectPage->Items()->Count(), 0);
    EXPECT_EQ(form.PageNo(), 3);
    EXPECT_EQ(form.StatusBar->SimpleText().left(7), "Page 4 ");
    EXPECT_EQ(Navigation(form), "FP--");
    form.aPageFirstExecute(nullptr);
    EXPECT_EQ(form.PageNo(), -1);
    EXPECT_EQ(form.StatusBar->SimpleText(), "no data");
    EXPECT_EQ(Navigation(form), "----");
}

TEST_F(PreviewTest, PreviewWithoutDataWarnsAndLeavesNoPages)
{
    MakeReport(0);
    MakePages(2); // left from an earlier build
    QStringList messages;
    SetMessageDlgAnswer([&](const QString& Msg, TMsgDlgType Type, TMsgDlgButtons Buttons) {
        messages << Msg;
        EXPECT_EQ(Type, mtWarning);
        EXPECT_EQ(Buttons, TMsgDlgButtons{mbOK});
        return mrOk;
    });
    V.Preview();
    EXPECT_EQ(messages, QStringList{"Data Not Found"});
    EXPECT_EQ(V.FPages->Count(), 0);

    // A build that fails passes its error on, and leaves no pages either.
    MakePages(2);
    Query->SQL()->SetText("select * from missing");
    EXPECT_THROW(V.Preview(), EDatabaseError);
    EXPECT_EQ(V.FPages->Count(), 0);
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(PreviewTest, PreviewShowsTheModalWindowAndFreesThePages)
{
    MakeReport(120);
    QString caption;
    bool maximized = false;
    int step = 0;
    int pagesWhileHidden = 0;
    WhileModalWindow([&](QWidget* Window, QPushButton* Close) {
        switch (step++) {
        case 0:
            caption = Window->windowTitle();
            maximized = Window->isMaximized();
            Window->hide();
            return false;
        case 1:
            // Hidden for a turn of its loop, the window is still open.
            pagesWhileHidden = V.FPages->Count();
            Window->show();
            return false;
        default:
            Close->click();
            return true;
        }
    });
    V.Preview();
    EXPECT_EQ(caption, V.TitleText());
    EXPECT_TRUE(maximized);
    EXPECT_GT(pagesWhileHidden, 1);
    EXPECT_EQ(step, 3);
    EXPECT_EQ(V.FPages->Count(), 0);
}

TEST_F(PreviewTest, PreviewReportFromAnotherModalWindow)
{
    MakeReport(10);
    ASSERT_TRUE(V.BuildReport());
    TForm outer(nullptr);
    outer.SetBounds(0, 0, 300, 200);
    bool previewReturned = false;
    bool outerStillModal = false;
    outer.OnShow = [&](TObject*) {
        QTimer::singleShot(0, [&] {
            // The outer window hides itself while the preview is open.
            outer.Hide();
            CloseModalWindowLater();
            V.PreviewReport();
            previewReturned = true;
            outerStillModal = outer.Modal();
            outer.SetModalResult(mrOk);
        });
    };
    EXPECT_EQ(outer.ShowModal(), mrOk);
    EXPECT_TRUE(previewReturned);
    EXPECT_TRUE(outerStillModal);
    EXPECT_EQ(V.FPages->Count(), 1) << "PreviewReport leaves the pages to the component";
}

// The sample database's order-items report as the user sees it, in each of
// the four views and with the page list in one of them: a white sheet with
// the page drawn on it, in a grey frame. With VREX_PREVIEW_SHOTS naming a
// directory, each view is saved there as a PNG for a look by eye.
TEST_F(PreviewTest, TheSampleReportInEachView)
{
    const QString path = QStringLiteral(VREX_BINARY_DIR "/demo/DBDEMOS.sqlite");
    if (!QFile::exists(path)) GTEST_SKIP() << "the sample database is not built";
    RegisterDatabaseAlias(QStringLiteral("PREVIEWDEMOS"), QStringLiteral("QSQLITE"), path);
    SetTextMetrics(nullptr);
    TQuery query(nullptr);
    query.SetDatabaseName(QStringLiteral("PREVIEWDEMOS"));
    query.SQL()->SetText(QString::fromLatin1(OrderItemsSql));
    OrderItemsReport(V, &query);
    ASSERT_TRUE(V.BuildReport());
    TfrmPellionPreView form(nullptr);
    form.SetPellion(&V);
    form.Show();
    QApplication::processEvents();

    using F = TfrmPellionPreView;
    struct
    {
        const char* Name;
        void (F::*Execute)(TObject*);
        bool PagesList;
    } const views[] = {
        {"real", &F::aRealPageExecute, false},
        {"width", &F::aWidthPageExecute, false},
        {"full", &F::aFullPageExecute, true},
        {"zoom", &F::aScaleDownExecute, false}, // from the full page, a step down to 0.25
    };
    const QByteArray shots = qgetenv("VREX_PREVIEW_SHOTS");
    for (const auto& v : views) {
        SCOPED_TRACE(v.Name);
        if (v.PagesList != form.pnlPagesList->Visible())
            static_cast<QToolButton*>(form.tbShoePagesList->Widget())->click();
        EXPECT_EQ(form.pnlPagesList->Visible(), v.PagesList);
        (form.*v.Execute)(nullptr);
        form.SetPageNo(1);
        QApplication::processEvents();
        Application()->Idle();
        const QImage shot = form.Widget()->grab().toImage();
        if (!shots.isEmpty())
            shot.save(
                QDir(QString::fromLocal8Bit(shots)).filePath(QStringLiteral("preview_%1.png").arg(v.Name)));
        const auto at = [&](TControl* C, int X, int Y) {
            return QColor(shot.pixel(C->Widget()->mapTo(form.Widget(), QPoint(X, Y))));
        };
        EXPECT_EQ(at(form.pnlBg, 2, 2), QColor(128, 128, 128)) << "the grey frame";
        EXPECT_EQ(at(form.pnlPage, 0, 0), QColor(Qt::black)) << "the sheet's border";
        EXPECT_EQ(at(form.pnlPage, 2, 2), QColor(Qt::white)) << "the sheet";
        // The page drawn over the printable area (of what is visible).
        const QRect area =
            QRect(form.pbPage->Widget()->mapTo(form.Widget(), QPoint(0, 0)), form.pbPage->Widget()->size())
                .intersected(form.Sb->Widget()->geometry());
        int drawn = 0;
        for (int y = area.top(); y < area.bottom(); y += 2)
            for (int x = area.left(); x < area.right(); x += 2)
                drawn += shot.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_GT(drawn, 500);
        EXPECT_EQ(form.StatusBar->SimpleText(), QStringLiteral("Page 2 of %1").arg(V.FPages->Count()));
    }
    // The page shown saved as a file, for a look in other programs.
    if (!shots.isEmpty()) {
        SetFileDialogAnswer([&](TOpenDialog& Dialog) {
            Dialog.SetFileName(
                QDir(QString::fromLocal8Bit(shots)).filePath("preview_page." + Dialog.DefaultExt()));
            return true;
        });
        form.pbPageMouseDown(form.pbPage, mbLeft, {ssShift, ssCtrl, ssDouble}, 0, 0);
    }
}
