// The preview window: the modal, maximized window in which the user reads a
// built report page by page in the page view (actual size, page width, full
// page or a free zoom), prints it (all pages, the page shown, duplex), changes
// the printer set-up (which rebuilds the report) and saves the page shown as
// a metafile file (Shift+Ctrl+double-click on the page).
//
// The window never owns the pages: they belong to the bound component
// (TVrex), and every page is drawn only by replaying it with
// TCanvas::StretchDraw over the printable area. Its components are made in
// code, in CreateComponents, on the platform's window classes; the window
// owns them all. TVrex::Preview and TVrex::PreviewReport, the component's
// entries to this window, are defined in this unit's source.
#pragma once

#include "VrexGlobal.h"

#include "Forms.h"
#include "QZ_Pellion.h"
#include "QZ_PellionPageViewCommands.h"

namespace vrex {

class TAction;
class TActionList;
class TBitBtn;
class TControlBar;
class TImageList;
class TListItem;
class TListView;
class TMenuItem;
class TPaintBox;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TSplitter;
class TStatusBar;
class TToolBar;
class TToolButton;

class VREX_EXPORT TfrmPellionPreView : public TForm
{
  public:
    VREX_PERSISTENT(TfrmPellionPreView, TForm)
    // A hidden window with every component made; bind it with SetPellion.
    explicit TfrmPellionPreView(TComponent* AOwner);
    // Unhooks the handlers that freeing the components would raise (a resize
    // of the scroll box, a change of the list's rows) before TForm frees them.
    ~TfrmPellionPreView() override;

    // Binds the window to V (none leaves everything else as it was): the
    // caption, the page-width view, the page list's rows and the first page.
    void SetPellion(TVrex* V);
    // Shows page N, kept within the pages; -1 when there is none.
    void SetPageNo(int N);
    // The page view: the view, and the zoom factor (never below 0.25); both lay out again.
    void SetPreviewType(TVrex_PreviewType Value);
    void SetPreviewScale(double Value);

    int PageNo() const { return FPageNo; }
    TVrex_PreviewType PreviewType() const { return FPageView.PreviewType(); }
    double PreviewScale() const { return FPageView.PreviewScale(); }
    TVrex* Pellion() const { return FPellion; }

    // Handlers, each with the sender first.
    void FormResize(TObject* Sender);
    void SbResize(TObject* Sender); // the page view's layout
    void lvSelectPageData(TObject* Sender, TListItem* Item);
    void lvSelectPageSelectItem(TObject* Sender, TListItem* Item, bool Selected);
    void pbPagePaint(TObject* Sender);
    void pbPageMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void aPrintExecute(TObject* Sender);
    void aPrintSelectedExecute(TObject* Sender);
    void aPrintDuplexExecute(TObject* Sender);
    void aPrinterSetupExecute(TObject* Sender);
    void aShowPagesListExecute(TObject* Sender);
    void aShowPagesListUpdate(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void aPageFirstExecute(TObject* Sender);
    void aPagePreviousExecute(TObject* Sender);
    void aPageNextExecute(TObject* Sender);
    void aPageLastExecute(TObject* Sender);
    void aPageFirstUpdate(TObject* Sender);
    void aPagePreviousUpdate(TObject* Sender);
    void aPageNextUpdate(TObject* Sender);
    void aPageLastUpdate(TObject* Sender);
    void aRealPageExecute(TObject* Sender);
    void aWidthPageExecute(TObject* Sender);
    void aFullPageExecute(TObject* Sender);
    void aRealPageUpdate(TObject* Sender);
    void aWidthPageUpdate(TObject* Sender);
    void aFullPageUpdate(TObject* Sender);
    void aScaleUpExecute(TObject* Sender);
    void aScaleDownExecute(TObject* Sender);
    void ToolButton2Click(TObject* Sender);

    // Components, all owned by the window.
    TControlBar* ControlBar1 = nullptr;
    TToolBar* ToolBar2 = nullptr;
    TToolButton* ToolButton1 = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TToolButton* tbPrinterSetup = nullptr;
    TToolBar* ToolBar4 = nullptr;
    TToolButton* ToolButton2 = nullptr;
    TToolBar* ToolBar3 = nullptr;
    TToolButton* ToolButton3 = nullptr;
    TToolButton* ToolButton4 = nullptr;
    TToolBar* ToolBar5 = nullptr;
    TToolButton* tbShoePagesList = nullptr;
    TToolButton* ToolButton5 = nullptr;
    TToolButton* ToolButton6 = nullptr;
    TToolButton* ToolButton7 = nullptr;
    TToolButton* ToolButton8 = nullptr;
    TToolButton* ToolButton9 = nullptr;
    TBitBtn* BitBtn10 = nullptr;
    TPanel* pnlPagesList = nullptr;
    TPanel* Panel1 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TListView* lvSelectPage = nullptr;
    TSplitter* Splitter1 = nullptr;
    TScrollBox* Sb = nullptr;
    TPanel* pnlBg = nullptr;
    TPanel* pnlPage = nullptr;
    TPaintBox* pbPage = nullptr;
    TStatusBar* StatusBar = nullptr;
    TImageList* ImageList1 = nullptr;
    TImageList* ActionImages = nullptr;
    TActionList* Actions = nullptr;
    TAction* aPrint = nullptr;
    TAction* aPrintSelected = nullptr;
    TAction* aPrintDuplex = nullptr;
    TAction* aPrinterSetup = nullptr;
    TAction* aShowPagesList = nullptr;
    TAction* aPageFirst = nullptr;
    TAction* aPagePrevious = nullptr;
    TAction* aPageNext = nullptr;
    TAction* aPageLast = nullptr;
    TAction* aRealPage = nullptr;
    TAction* aWidthPage = nullptr;
    TAction* aFullPage = nullptr;
    TAction* aScaleUp = nullptr;
    TAction* aScaleDown = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Print1 = nullptr;
    TMenuItem* PrintSelected1 = nullptr;
    TMenuItem* PrintDuplex1 = nullptr;
    TPopupMenu* pmScale = nullptr;
    TMenuItem* miRealPage = nullptr;
    TMenuItem* miWidthPage = nullptr;
    TMenuItem* miFullPage = nullptr;

  private:
    void CreateComponents();
    void CreateActions();
    void CreateMenus();
    void CreateToolBars();
    void CreatePagesList();
    void CreatePageView();
    TToolBar* NewToolBar(const char* Name);
    TToolButton* NewToolButton(const char* Name, TToolBar* Bar, TAction* Action);
    // The page shown; none without pages.
    TVrex_Page* CurrentPage() const;
    int PageCount() const;
    // Runs a print action: busy cursor and the action disabled while it prints.
    void PrintWith(TAction* Action, TVrex_PrintMode Mode, int FirstPage, int LastPage);
    void SavePage();

    int FPageNo = 0;
    TVrex_PageViewCommands FPageView; // FPreviewType and FPreviewScale, and the view's commands
    TVrex* FPellion = nullptr;
};

} // namespace vrex
