// The preview window and the component's two entries to it. The window's
// components are made here in code, in the order the window lists them;
// the image lists, the actions and the menus come first, because the tool
// buttons, menu items and the page view bind to them as they are made.
//
// Every change of page goes through SetPageNo, which selects the matching
// row of the page list and writes the status text; selecting a row calls
// SetPageNo only for another page, so the two never run into each other.
#include "QZ_PellionPreView.h"

#include "ActnList.h"
#include "Buttons.h"
#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "ImgList.h"
#include "Menus.h"
#include "QZ_PellionPageViewCommands.h"
#include "QZ_PellionPreViewImages.h"
#include "SysUtils.h"

#include <algorithm>
#include <memory>

namespace vrex {

// Built on the first call and kept for the life of the program; it chains to TForm's table and its
// own list is empty, so the window adds no property.
const TPropTable& TfrmPellionPreView::StaticProps()
{
    static const TPropTable t(&TForm::StaticProps(), {});
    return t;
}

namespace {

using TFormMethod = void (TfrmPellionPreView::*)(TObject*);

// Turns a member function and its window into one event closure. Form is held as a bare pointer,
// so a closure must not run once the window is gone.
TNotifyEvent Handler(TfrmPellionPreView* Form, TFormMethod Method)
{
    return [Form, Method](TObject* Sender) { (Form->*Method)(Sender); };
}

// The owner is the list's owner, here the window, and not the list itself. An action made without
// OnUpdate keeps whatever enabled and checked state it was last given.
TAction* NewAction(TActionList* List, const char* Name, const QString& Caption, const QString& Hint,
                   int Image, TNotifyEvent OnExecute, TNotifyEvent OnUpdate = {})
{
    auto* action = MakeControl<TAction>(List->Owner(), nullptr, Name);
    action->SetActionList(List);
    action->SetCaption(Caption);
    action->SetHint(Hint);
    action->SetImageIndex(Image);
    action->OnExecute = std::move(OnExecute);
    action->OnUpdate = std::move(OnUpdate);
    return action;
}

// The item is owned by the menu's owner and only listed in the menu. It has no click handler of
// its own: the linked action does the work.
TMenuItem* NewMenuItem(TMenu* Menu, const char* Name, TAction* Action)
{
    auto* item = MakeControl<TMenuItem>(Menu->Owner(), nullptr, Name);
    item->SetAction(Action);
    Menu->Items()->Add(item);
    return item;
}

// A print action's finally step, on every way out: the action enabled again
// and the default cursor (not the one that was set before).
class TPrintingAction
{
  public:
    // Takes effect at once, so nothing that may still give up should come between making the
    // object and the print call.
    explicit TPrintingAction(TAction* Action) : FAction(Action)
    {
        Screen()->SetCursor(crHourGlass);
        FAction->SetEnabled(false);
    }
    ~TPrintingAction()
    {
        FAction->SetEnabled(true);
        Screen()->SetCursor(crDefault);
    }
    // No copies: each copy's destructor would enable the action and reset the cursor, the first of
    // them while printing still runs.
    TPrintingAction(const TPrintingAction&) = delete;
    TPrintingAction& operator=(const TPrintingAction&) = delete;

  private:
    // Borrowed from the window, which has to outlive the print call.
    TAction* FAction;
};

} // namespace

TfrmPellionPreView::TfrmPellionPreView(TComponent* AOwner) : TForm(AOwner)
{
    CreateComponents();
}

TfrmPellionPreView::~TfrmPellionPreView()
{
    OnResize = nullptr;
    Sb->OnResize = nullptr;
    lvSelectPage->OnData = nullptr;
    lvSelectPage->OnSelectItem = nullptr;
    pbPage->OnPaint = nullptr;
    // FPageView holds the address of this field, so clearing it turns a late Layout into a call
    // that does nothing, and PageCount gives 0 from here on.
    FPellion = nullptr;
}

void TfrmPellionPreView::CreateComponents()
{
    SetName(QStringLiteral("frmPellionPreView"));
    SetCaption(QStringLiteral("PreView"));
    SetBounds(0, 0, 800, 600);
    SetWindowState(wsMaximized);
    SetColor(clBtnFace);
    Font().SetName(QStringLiteral("MS Sans Serif"));
    Font().SetHeight(-11);
    // Hooked only after the bounds and the window state are set: FormResize uses Sb, which
    // CreatePageView makes later, so a resize raised by those two calls must not reach it.
    OnResize = Handler(this, &TfrmPellionPreView::FormResize);
    CreateActions();
    CreateMenus();
    CreateToolBars();
    CreatePagesList();
    CreatePageView();
    // SetPageNo writes its text here without a null test, so no page may be shown before this
    // method has finished.
    StatusBar = MakeControl<TStatusBar>(this, nullptr, "StatusBar");
    StatusBar->SetParent(this);
    StatusBar->SetSimplePanel(true);
}

void TfrmPellionPreView::CreateActions()
{
    ImageList1 = MakeControl<TImageList>(this, nullptr, "ImageList1");
    ImageList1->SetSize(18, 18);
    // The only picture in this list, at index 0, which is the index lvSelectPageData gives to each
    // row.
    ImageList1->Add(PageRowImage());
    ActionImages = MakeControl<TImageList>(this, nullptr, "ActionImages");
    ActionImages->SetSize(16, 16);
    // The place of a picture in this sequence becomes its index, so the sequence and the vrexImg
    // constants passed to NewAction below have to stay in step.
    for (const QImage& image : PreviewActionImages())
        ActionImages->Add(image);

    Actions = MakeControl<TActionList>(this, nullptr, "Actions");
    Actions->SetImages(ActionImages);
    // Shortens the calls below: a member function goes in and an event closure bound to this
    // window comes out.
    auto h = [this](TFormMethod Method) { return Handler(this, Method); };
    using F = TfrmPellionPreView;
    const QString none;
    aPrint = NewAction(Actions, "aPrint", "Print", none, vrexImgPrint, h(&F::aPrintExecute));
    aPrintSelected = NewAction(Actions, "aPrintSelected", "Print Selected", "Print Selected",
                               vrexImgPrintSelected, h(&F::aPrintSelectedExecute));
    aPrintDuplex = NewAction(Actions, "aPrintDuplex", "Print Duplex", "Print Duplex", vrexImgPrintDuplex,
                             h(&F::aPrintDuplexExecute));
    aPrinterSetup = NewAction(Actions, "aPrinterSetup", "Printer Setup", "Printer Setup", vrexImgPrinterSetup,
                              h(&F::aPrinterSetupExecute));
    aShowPagesList = NewAction(Actions, "aShowPagesList", "aShowPagesList", none, vrexImgPagesList,
                               h(&F::aShowPagesListExecute), h(&F::aShowPagesListUpdate));
    aPageFirst = NewAction(Actions, "aPageFirst", "First Page", "First Page", vrexImgFirst,
                           h(&F::aPageFirstExecute), h(&F::aPageFirstUpdate));
    aPagePrevious = NewAction(Actions, "aPagePrevious", "Previous Page", none, vrexImgPrevious,
                              h(&F::aPagePreviousExecute), h(&F::aPagePreviousUpdate));
    aPageNext = NewAction(Actions, "aPageNext", "Next Page", "Next Page", vrexImgNext,
                          h(&F::aPageNextExecute), h(&F::aPageNextUpdate));
    aPageLast = NewAction(Actions, "aPageLast", "Last Page", "Last Page", vrexImgLast,
                          h(&F::aPageLastExecute), h(&F::aPageLastUpdate));
    // The three view actions have no picture, hence the image index -1. Their state shows as a
    // checked mark, which their update handlers keep.
    aRealPage = NewAction(Actions, "aRealPage", "100 %", "100 %", -1, h(&F::aRealPageExecute),
                          h(&F::aRealPageUpdate));
    aWidthPage = NewAction(Actions, "aWidthPage", "Width Page", "Width Page", -1, h(&F::aWidthPageExecute),
                           h(&F::aWidthPageUpdate));
    aFullPage = NewAction(Actions, "aFullPage", "Full Page", "Full Page", -1, h(&F::aFullPageExecute),
                          h(&F::aFullPageUpdate));
    // The zoom steps have no update handler and are never disabled; the lower limit is kept where
    // the factor is stored.
    aScaleUp = NewAction(Actions, "aScaleUp", "Scale Up", "Scale Up", vrexImgZoomIn, h(&F::aScaleUpExecute));
    aScaleDown = NewAction(Actions, "aScaleDown", "Scale Down", "Scale Down", vrexImgZoomOut,
                           h(&F::aScaleDownExecute));
}

void TfrmPellionPreView::CreateMenus()
{
    PopupMenu1 = MakeControl<TPopupMenu>(this, nullptr, "PopupMenu1");
    PopupMenu1->SetImages(ActionImages);
    Print1 = NewMenuItem(PopupMenu1, "Print1", aPrint);
    PrintSelected1 = NewMenuItem(PopupMenu1, "PrintSelected1", aPrintSelected);
    // Set after NewMenuItem has linked the action, so that this text replaces the action's own
    // "Print Selected" in the menu alone.
    PrintSelected1->SetCaption(QStringLiteral("Print Current Page"));
    PrintDuplex1 = NewMenuItem(PopupMenu1, "PrintDuplex1", aPrintDuplex);

    // One menu for three places: the drop-down of ToolButton2 and the context menus of pnlPage and
    // pbPage. It must therefore exist before CreateToolBars and CreatePageView run.
    pmScale = MakeControl<TPopupMenu>(this, nullptr, "pmScale");
    pmScale->SetImages(ActionImages);
    miRealPage = NewMenuItem(pmScale, "miRealPage", aRealPage);
    miWidthPage = NewMenuItem(pmScale, "miWidthPage", aWidthPage);
    miFullPage = NewMenuItem(pmScale, "miFullPage", aFullPage);
    for (TMenuItem* item : {miRealPage, miWidthPage, miFullPage})
        item->SetGroupIndex(1);
}

// Needs ControlBar1 and ActionImages to exist already, so CreateToolBars makes the control bar
// before the first call.
TToolBar* TfrmPellionPreView::NewToolBar(const char* Name)
{
    auto* bar = MakeControl<TToolBar>(this, nullptr, Name);
    bar->SetParent(ControlBar1);
    bar->SetAlign(alNone);
    bar->SetFlat(true);
    bar->SetImages(ActionImages);
    bar->SetButtonHeight(25);
    bar->SetShowCaptions(false);
    bar->SetAutoSize(true);
    return bar;
}

TToolButton* TfrmPellionPreView::NewToolButton(const char* Name, TToolBar* Bar, TAction* Action)
{
    auto* button = MakeControl<TToolButton>(this, nullptr, Name);
    button->SetParent(Bar);
    // Two buttons come without an action: ToolButton2, which opens a menu, and ToolButton5, which
    // is a separator.
    if (Action) button->SetAction(Action);
    return button;
}

void TfrmPellionPreView::CreateToolBars()
{
    ControlBar1 = MakeControl<TControlBar>(this, nullptr, "ControlBar1");
    ControlBar1->SetParent(this);
    ControlBar1->SetAlign(alTop);
    ControlBar1->SetAutoSize(true);
    ControlBar1->SetBorderWidth(2);
    ControlBar1->SetBevelInner(bvNone);
    ControlBar1->SetBevelOuter(bvNone);
    ControlBar1->SetShowHint(true);
    ControlBar1->SetRowSnap(false);

    ToolBar2 = NewToolBar("ToolBar2");
    ToolButton1 = NewToolButton("ToolButton1", ToolBar2, aPrint);
    ToolButton1->SetStyle(tbsDropDown);
    ToolButton1->SetDropdownMenu(PopupMenu1);
    ToolButton1->SetAutoSize(true);

    ToolBar1 = NewToolBar("ToolBar1");
    tbPrinterSetup = NewToolButton("tbPrinterSetup", ToolBar1, aPrinterSetup);

    ToolBar4 = NewToolBar("ToolBar4");
    // With no action to supply them, the caption, hint, picture and click are set by hand. The
    // click opens the same menu as the drop-down arrow, so both parts of the button do the same.
    ToolButton2 = NewToolButton("ToolButton2", ToolBar4, nullptr);
    ToolButton2->SetStyle(tbsDropDown);
    ToolButton2->SetDropdownMenu(pmScale);
    ToolButton2->SetCaption(QStringLiteral("Scale 100 %"));
    ToolButton2->SetHint(QStringLiteral("Preview Scale"));
    ToolButton2->SetImageIndex(vrexImgScale);
    ToolButton2->OnClick = Handler(this, &TfrmPellionPreView::ToolButton2Click);

    ToolBar3 = NewToolBar("ToolBar3");
    ToolButton3 = NewToolButton("ToolButton3", ToolBar3, aScaleUp);
    ToolButton4 = NewToolButton("ToolButton4", ToolBar3, aScaleDown);

    ToolBar5 = NewToolBar("ToolBar5");
    tbShoePagesList = NewToolButton("tbShoePagesList", ToolBar5, aShowPagesList);
    tbShoePagesList->SetStyle(tbsCheck);
    // Set after the action is linked, because the action itself was made without a hint;
    // ToolButton7 below is treated the same way.
    tbShoePagesList->SetHint(QStringLiteral("Pages List"));
    ToolButton5 = NewToolButton("ToolButton5", ToolBar5, nullptr);
    ToolButton5->SetStyle(tbsSeparator);
    ToolButton5->SetWidth(8);
    ToolButton6 = NewToolButton("ToolButton6", ToolBar5, aPageFirst);
    ToolButton7 = NewToolButton("ToolButton7", ToolBar5, aPagePrevious);
    ToolButton7->SetHint(QStringLiteral("Previous Page"));
    ToolButton8 = NewToolButton("ToolButton8", ToolBar5, aPageNext);
    ToolButton9 = NewToolButton("ToolButton9", ToolBar5, aPageLast);

    BitBtn10 = MakeControl<TBitBtn>(this, nullptr, "BitBtn10");
    BitBtn10->SetParent(ControlBar1);
    BitBtn10->SetBounds(0, 0, 75, 25);
    BitBtn10->SetCaption(QStringLiteral("&Close"));
    // The modal result is all the button needs: a click ends the ShowModal call in
    // TVrex::PreviewReport without a handler here.
    BitBtn10->SetModalResult(mrCancel);
    BitBtn10->SetTabStop(false);
    BitBtn10->SetGlyph(CloseGlyph(false));
}

void TfrmPellionPreView::CreatePagesList()
{
    pnlPagesList = MakeControl<TPanel>(this, nullptr, "pnlPagesList");
    pnlPagesList->SetParent(this);
    pnlPagesList->SetAlign(alLeft);
    pnlPagesList->SetWidth(70);
    pnlPagesList->SetConstraints(70, 70);
    pnlPagesList->SetBevelOuter(bvNone);
    // Hidden until tbShoePagesList is pressed. SetPellion fills and widens the list all the same,
    // so it is ready when it is first shown.
    pnlPagesList->SetVisible(false);

    Panel1 = MakeControl<TPanel>(this, nullptr, "Panel1");
    Panel1->SetParent(pnlPagesList);
    Panel1->SetAlign(alTop);
    Panel1->SetCaption(QStringLiteral("  Pages"));
    Panel1->SetAlignment(taLeftJustify);
    Panel1->SetBevelInner(bvRaised);
    Panel1->SetBevelOuter(bvLowered);
    Panel1->SetHeight(26); // the button and the two bevels
    Panel1->SetAutoSize(true);

    SpeedButton1 = MakeControl<TSpeedButton>(this, nullptr, "SpeedButton1");
    SpeedButton1->SetParent(Panel1);
    SpeedButton1->SetFlat(true);
    // Counted from the right edge: with a client width of 70, say, the button starts at 70 - 2 -
    // 23 = 45 and ends 2 pixels short of the edge. The right anchor keeps that gap when the panel
    // is widened.
    SpeedButton1->SetBounds(Panel1->ClientWidth() - 2 - 23, 2, 23, 22);
    SpeedButton1->SetAnchors(akTop | akRight);
    SpeedButton1->SetGlyph(CloseGlyph(true));
    SpeedButton1->OnClick = Handler(this, &TfrmPellionPreView::SpeedButton1Click);

    lvSelectPage = MakeControl<TListView>(this, nullptr, "lvSelectPage");
    lvSelectPage->SetParent(pnlPagesList);
    lvSelectPage->SetAlign(alClient);
    lvSelectPage->SetViewStyle(vsReport);
    lvSelectPage->AddColumn()->SetCaption(QStringLiteral("Pagina"));
    lvSelectPage->SetShowColumnHeaders(false);
    // Page numbers of any length show whole, also when the splitter widens the list.
    lvSelectPage->SetLastColumnFillsWidth(true);
    // The list stores no rows, only their count, and asks lvSelectPageData for a row's content
    // when it needs it. SetPellion must therefore set the count again whenever the number of pages
    // may have changed.
    lvSelectPage->SetOwnerData(true);
    lvSelectPage->SetReadOnly(true);
    lvSelectPage->SetRowSelect(true);
    // The selected row marks the page shown, so it has to stay visible while the focus is
    // elsewhere in the window.
    lvSelectPage->SetHideSelection(false);
    lvSelectPage->SetSmallImages(ImageList1);
    lvSelectPage->SetLargeImages(ImageList1);
    lvSelectPage->SetColor(clWhite);
    lvSelectPage->Font().SetName(QStringLiteral("Arial"));
    lvSelectPage->Font().SetHeight(-11);
    // This event and the next carry more than the sender, so they get their own closures instead
    // of going through Handler.
    lvSelectPage->OnData = [this](TObject* Sender, TListItem* Item) { lvSelectPageData(Sender, Item); };
    lvSelectPage->OnSelectItem = [this](TObject* Sender, TListItem* Item, bool Selected) {
        lvSelectPageSelectItem(Sender, Item, Selected);
    };

    Splitter1 = MakeControl<TSplitter>(this, nullptr, "Splitter1");
    Splitter1->SetParent(this);
    Splitter1->SetAlign(alLeft);
    Splitter1->SetWidth(3);
}

// The controls are nested: Sb scrolls pnlBg, pnlBg holds the sheet pnlPage, and pnlPage holds
// pbPage, the printable area. No bounds are given here, because each layout computes all three;
// the first one comes with SetPellion, as Layout does nothing while no component is bound.
void TfrmPellionPreView::CreatePageView()
{
    Sb = MakeControl<TScrollBox>(this, nullptr, "Sb");
    Sb->SetParent(this);
    Sb->SetAlign(alClient);
    Sb->SetColor(clGray);
    Sb->HorzScrollBar().SetTracking(true);
    Sb->VertScrollBar().SetTracking(true);
    Sb->OnResize = Handler(this, &TfrmPellionPreView::SbResize);

    pnlBg = MakeControl<TPanel>(this, nullptr, "pnlBg");
    pnlBg->SetParent(Sb);
    pnlBg->SetColor(clGray);
    pnlBg->SetBevelOuter(bvNone);
    pnlBg->SetBorderWidth(5);

    pnlPage = MakeControl<TPanel>(this, nullptr, "pnlPage");
    pnlPage->SetParent(pnlBg);
    pnlPage->SetColor(clWhite);
    pnlPage->SetBevelOuter(bvNone);
    pnlPage->SetBorderStyle(bsSingleBorder);
    pnlPage->SetPopupMenu(pmScale);

    pbPage = MakeControl<TPaintBox>(this, nullptr, "pbPage");
    pbPage->SetParent(pnlPage);
    // The same menu as on the sheet, so that a right click works alike on the margin and on the
    // printable area.
    pbPage->SetPopupMenu(pmScale);
    pbPage->OnPaint = Handler(this, &TfrmPellionPreView::pbPagePaint);
    pbPage->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        pbPageMouseDown(Sender, Button, Shift, X, Y);
    };
    // The values are matched by position to the fields of TVrex_PageViewParts. The three actions
    // share one type and so do the two panels, so the compiler would not notice two of them
    // changing places.
    FPageView.Bind({Sb, pnlBg, pnlPage, pbPage, aRealPage, aWidthPage, aFullPage, &FPellion});
}

// ---------------------------------------------------------------------------
// Binding and the page shown

int TfrmPellionPreView::PageCount() const
{
    // An unbound window counts as one without pages, which spares the navigation handlers a test
    // of their own.
    return FPellion ? FPellion->FPages->Count() : 0;
}

TVrex_Page* TfrmPellionPreView::CurrentPage() const
{
    // This also guards the dereference below, since the count is 0 without a component. The first
    // half catches the -1 that SetPageNo stores for an empty report.
    if (FPageNo < 0 || FPageNo >= PageCount()) return nullptr;
    return FPellion->FPages->GetItem(FPageNo);
}

void TfrmPellionPreView::SetPellion(TVrex* V)
{
    // Stored first, because the calls below already read it: SetPreviewType lays out through its
    // address and PageCount counts its pages.
    FPellion = V;
    if (!V) return;
    SetCaption(V->TitleText());
    SetPreviewType(vrexPageWidth);
    lvSelectPage->Items()->SetCount(PageCount());
    // The page list is widened, never narrowed, so that the longest page
    // number shows whole (a thousand pages and more do not fit 70 pixels).
    const int needed = lvSelectPage->RowWidthFor(IntToStr(PageCount())) +
                       (pnlPagesList->Width() - pnlPagesList->ClientWidth());
    // The width needed is that of a row with the highest page number plus whatever the panel has
    // outside its client area. If a row needs 84 and the panel adds nothing, a panel of 70 grows
    // to 84; if it needs 60, the panel stays at 70, and a width the user has dragged further out
    // is kept.
    if (pnlPagesList->Width() < needed) pnlPagesList->SetWidth(needed);
    if (lvSelectPage->Items()->Count() > 0) SetPageNo(0);
}

void TfrmPellionPreView::SetPageNo(int N)
{
    const int count = PageCount();
    // The upper limit is applied last, so that it wins when there are no pages: N = 5 with a count
    // of 0 gives min(5, -1) = -1. With 10 pages, -1 becomes 0 and 12 becomes 9. std::clamp is no
    // substitute, as it does not allow an upper bound below the lower one.
    FPageNo = std::min(std::max(N, 0), count - 1);
    TListItems* rows = lvSelectPage->Items();
    // Tested against the list's own count as well, because the rows are set only in SetPellion and
    // an index of -1 has no row.
    if (FPageNo >= 0 && FPageNo < rows->Count()) {
        const TListItem* selected = lvSelectPage->Selected();
        // After a click in the list the row is already selected; leaving it alone keeps the list
        // from scrolling under the mouse.
        if (!selected || selected->Index() != FPageNo) {
            // Selecting raises lvSelectPageSelectItem, which finds FPageNo already equal to the
            // row and stops. Were FPageNo stored after this line, the handler would call SetPageNo
            // again from within.
            lvSelectPage->SetSelected(rows->Item(FPageNo));
            // The selection handlers reuse the list's scratch row: ask again.
            rows->Item(FPageNo)->MakeVisible(false);
        }
    }
    // Pages count from 0 inside and from 1 on the screen: FPageNo 2 of 10 reads "Page 3 of 10".
    StatusBar->SetSimpleText(count > 0 ? Format(QStringLiteral("Page %d of %d"), {FPageNo + 1, count})
                                       : QStringLiteral("no data"));
    // Done even when the number is unchanged, since after a rebuild the same number stands for a
    // new page.
    pbPage->Repaint();
}

void TfrmPellionPreView::lvSelectPageData(TObject*, TListItem* Item)
{
    // The content follows from the row's index alone and no page is touched, so the list may ask
    // for a row at any moment.
    Item->SetImageIndex(0);
    Item->SetCaption(IntToStr(Item->Index() + 1));
}

void TfrmPellionPreView::lvSelectPageSelectItem(TObject*, TListItem* Item, bool Selected)
{
    // A change of selection also reports the row that is left, with Selected false; only the row
    // entered counts. The comparison with FPageNo ends the round trip that SetPageNo starts.
    if (Selected && Item->Index() != FPageNo) SetPageNo(Item->Index());
}

void TfrmPellionPreView::pbPagePaint(TObject*)
{
    // The page is stretched to whatever size the layout gave the paint box, so a zoom only has to
    // change bounds. Without a page nothing is drawn.
    if (const TVrex_Page* page = CurrentPage()) pbPage->Canvas()->StretchDraw(pbPage->ClientRect(), page);
}

void TfrmPellionPreView::pbPageMouseDown(TObject*, TMouseButton, TShiftState Shift, int, int)
{
    // The longer combination is tested first: it contains ssDouble too, and the other branch would
    // otherwise take it.
    if (Shift.Contains(ssShift) && Shift.Contains(ssCtrl) && Shift.Contains(ssDouble)) {
        SavePage();
    } else if (Shift.Contains(ssDouble)) {
        // SetPreviewType lays out even for the view already set, so the test saves a needless
        // layout.
        if (PreviewType() != vrexPageWidth) SetPreviewType(vrexPageWidth);
    }
}

void TfrmPellionPreView::SavePage()
{
    // Made without an owner; the unique_ptr alone frees the dialog, on a cancel as well as after
    // saving.
    const auto dialog = std::make_unique<TSaveDialog>(nullptr);
    dialog->SetDefaultExt(QStringLiteral("WMF"));
    if (!dialog->Execute()) return;
    // With no page to show, the dialog's answer is dropped and no file is written.
    if (const TVrex_Page* page = CurrentPage()) page->SaveToFile(dialog->FileName());
}

// ---------------------------------------------------------------------------
// Printing and the printer set-up

void TfrmPellionPreView::PrintWith(TAction* Action, TVrex_PrintMode Mode, int FirstPage, int LastPage)
{
    // Tested before the guard object is made, so an unbound window changes neither the cursor nor
    // the action.
    if (!FPellion) return;
    // It needs a name: an unnamed temporary would be destroyed at the end of this line, before
    // printing begins. As a local it also restores the state when PrintReport throws.
    const TPrintingAction printing(Action);
    FPellion->PrintReport(Mode, FirstPage, LastPage);
}

void TfrmPellionPreView::aPrintExecute(TObject*)
{
    PrintWith(aPrint, vrexPrintAll, 0, 0);
}

void TfrmPellionPreView::aPrintSelectedExecute(TObject*)
{
    // First and last are the same index, counted from 0, so the range holds just the page shown.
    PrintWith(aPrintSelected, vrexPrintSelected, FPageNo, FPageNo);
}

void TfrmPellionPreView::aPrintDuplexExecute(TObject*)
{
    PrintWith(aPrintDuplex, vrexPrintDuplex, 0, 0);
}

void TfrmPellionPreView::aPrinterSetupExecute(TObject*)
{
    // If the dialog returns false the method ends here, with the pages, the view and the cursor
    // untouched.
    if (!FPellion || !FPellion->PrinterSetupDlg()) return;
    Screen()->SetCursor(crHourGlass);
    // The rebuilt pages (or none) are bound afresh however the build ends.
    const auto rebind = [this] {
        // The component is the same, but its pages are not: this takes the new count into the page
        // list. It also puts the view back to page width, whatever the user had chosen.
        SetPellion(FPellion);
        Screen()->SetCursor(crDefault);
    };
    // BuildReport may throw after it has already changed the pages, and the list would then keep a
    // row count that no longer fits. Hence the rebinding on this path too, before the exception
    // goes on to the caller.
    try {
        FPellion->BuildReport();
    } catch (...) {
        rebind();
        throw;
    }
    rebind();
}

// ---------------------------------------------------------------------------
// The page list and the navigation

void TfrmPellionPreView::aShowPagesListExecute(TObject*)
{
    // Relies on the check-style button having changed its state before the action runs, so Down is
    // the state wanted. When SpeedButton1 closes the panel instead, aShowPagesListUpdate brings
    // the checked mark back in line.
    pnlPagesList->SetVisible(tbShoePagesList->Down());
}

void TfrmPellionPreView::aShowPagesListUpdate(TObject*)
{
    aShowPagesList->SetChecked(pnlPagesList->Visible());
}

void TfrmPellionPreView::SpeedButton1Click(TObject*)
{
    pnlPagesList->SetVisible(false);
}

void TfrmPellionPreView::aPageFirstExecute(TObject*)
{
    SetPageNo(0);
}

void TfrmPellionPreView::aPagePreviousExecute(TObject*)
{
    // On the first page this asks for -1, which SetPageNo turns back into 0. The navigation
    // handlers leave such limits to SetPageNo and do not depend on their buttons being disabled in
    // time.
    SetPageNo(FPageNo - 1);
}

void TfrmPellionPreView::aPageNextExecute(TObject*)
{
    SetPageNo(FPageNo + 1);
}

void TfrmPellionPreView::aPageLastExecute(TObject*)
{
    SetPageNo(PageCount() - 1);
}

void TfrmPellionPreView::aPageFirstUpdate(TObject*)
{
    // False for 0, the first page, and also for the -1 of an empty report.
    aPageFirst->SetEnabled(FPageNo > 0);
}

void TfrmPellionPreView::aPagePreviousUpdate(TObject*)
{
    aPagePrevious->SetEnabled(FPageNo > 0);
}

void TfrmPellionPreView::aPageNextUpdate(TObject*)
{
    // With 3 pages this holds for indexes 0 and 1 but not for 2. Without pages the right side is
    // -1, so neither 0 nor -1 enables the action.
    aPageNext->SetEnabled(FPageNo < PageCount() - 1);
}

void TfrmPellionPreView::aPageLastUpdate(TObject*)
{
    aPageLast->SetEnabled(FPageNo < PageCount() - 1);
}

// ---------------------------------------------------------------------------
// The page view

void TfrmPellionPreView::SetPreviewType(TVrex_PreviewType Value)
{
    FPageView.SetPreviewType(Value);
}

void TfrmPellionPreView::SetPreviewScale(double Value)
{
    FPageView.SetPreviewScale(Value);
}

void TfrmPellionPreView::SbResize(TObject*)
{
    // This can run in the middle of another layout: placing the background may bring or remove a
    // scroll bar, which resizes the box and leads back here.
    FPageView.Layout();
}

// The scroll box laid the view out for its new size before this runs; the
// view is laid out again for the scroll positions now at the top left.
void TfrmPellionPreView::FormResize(TObject*)
{
    Sb->VertScrollBar().SetPosition(0);
    Sb->HorzScrollBar().SetPosition(0);
    FPageView.Layout();
}

void TfrmPellionPreView::aRealPageExecute(TObject*)
{
    FPageView.SetPreviewType(vrexPageReal);
}

void TfrmPellionPreView::aWidthPageExecute(TObject*)
{
    FPageView.SetPreviewType(vrexPageWidth);
}

void TfrmPellionPreView::aFullPageExecute(TObject*)
{
    FPageView.SetPreviewType(vrexFullPage);
}

void TfrmPellionPreView::aRealPageUpdate(TObject*)
{
    // The mark is set by comparison on each update, so an action clears its own mark when another
    // view is chosen. In the zoom view none of the three is checked.
    FPageView.UpdateChecked(aRealPage, vrexPageReal);
}

void TfrmPellionPreView::aWidthPageUpdate(TObject*)
{
    FPageView.UpdateChecked(aWidthPage, vrexPageWidth);
}

void TfrmPellionPreView::aFullPageUpdate(TObject*)
{
    FPageView.UpdateChecked(aFullPage, vrexFullPage);
}

void TfrmPellionPreView::aScaleUpExecute(TObject*)
{
    // The step starts from the factor of the view on screen: if page width came out at 0.8, this
    // asks for 1.05.
    FPageView.Zoom(0.25);
}

void TfrmPellionPreView::aScaleDownExecute(TObject*)
{
    // At a factor of 0.4 the step asks for 0.15, and the lower limit of 0.25 takes over.
    FPageView.Zoom(-0.25);
}

void TfrmPellionPreView::ToolButton2Click(TObject*)
{
    // The event brings only its sender, so the place for the menu is read from the mouse, in
    // screen coordinates.
    const TPoint point = GetCursorPos();
    pmScale->Popup(point.X, point.Y);
}

// ---------------------------------------------------------------------------
// The component's entries

void TVrex::PreviewReport()
{
    // The window has no owner and is freed when this method ends, also by an exception. It only
    // borrows the pages, so they have to last until ShowModal returns; called on its own, this
    // method leaves them in the component.
    const auto form = std::make_unique<TfrmPellionPreView>(nullptr);
    form->SetPellion(this);
    form->ShowModal();
}

void TVrex::Preview()
{
    // After Preview the component holds no page, however it ends.
    struct TFreePages
    {
        // The object is made before the build and destroyed last, when PreviewReport has returned
        // and its window is gone, so no paint can reach a freed page. It empties the list but
        // leaves the list itself to the component.
        TVrex_Page_List* Pages;
        ~TFreePages() { Pages->FreeObjects(); }
    } const freePages{FPages.get()};
    // Both branches, and an exception from the build, pass through the clean-up above; the message
    // is still on screen when that has yet to happen.
    if (BuildReport())
        PreviewReport();
    else
        MessageDlg(QStringLiteral("Data Not Found"), mtWarning, {mbOK}, 0);
}

} // namespace vrex
