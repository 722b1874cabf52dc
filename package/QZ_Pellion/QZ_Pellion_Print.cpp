// Printing the recorded pages on the global printer: all pages, duplex by
// hand (odd pages, then the even ones in reverse after the operator has put
// the sheets back), or a range; and Print, the one call that sets up, builds,
// prints and frees the pages.
#include "Classes.h"
#include "Controls.h"
#include "Dialogs.h"
#include "Printers.h"
#include "QZ_Pellion_State.h"

namespace vrex {

namespace {

const QString kReloadPrompt =
    QStringLiteral("Adesso ricarica l'alimentarore della stampante con i fogli appena stampati e premi OK");

// One print document, begun on construction and ended on every way out; the
// first page drawn shares the sheet BeginDoc opened, every later one (and
// every empty sheet) starts with NewPage.
class TPrintDocument
{
  public:
    explicit TPrintDocument(TPrinter& Printer) : FPrinter(Printer) { FPrinter.BeginDoc(); }
    TPrintDocument(const TPrintDocument&) = delete;
    TPrintDocument& operator=(const TPrintDocument&) = delete;
    // Reached only on the way out of an exception: the document is ended so
    // that what was drawn goes out, and the exception passes on.
    ~TPrintDocument()
    {
        if (!FPrinter.Printing()) return;
        try {
            FPrinter.EndDoc();
        } catch (...) { // the first error is the one the caller sees
        }
    }
    void End() { FPrinter.EndDoc(); }

    // The page stretched over the whole printable area, in device dots.
    void DrawPage(const TVrex_Page* Page)
    {
        NextSheet();
        FPrinter.Canvas()->StretchDraw(Rect(0, 0, FPrinter.PageWidth(), FPrinter.PageHeight()), Page);
    }
    void EmptySheet() { NextSheet(); }

  private:
    void NextSheet()
    {
        if (FSheets++ > 0) FPrinter.NewPage();
    }
    TPrinter& FPrinter;
    int FSheets = 0;
};

// A range the page list does not hold is refused before any document is
// begun, so that no half-printed run goes out; a range with its first index
// past its last is left alone (an empty document).
void CheckRange(const TVrex_Page_List& Pages, int FirstPage, int LastPage)
{
    if (FirstPage > LastPage) return;
    for (int index : {FirstPage, LastPage})
        if (index < 0 || index >= Pages.Count()) throw EListError::IndexOutOfBounds(index);
}

void PrintPages(TPrinter& Printer, const TVrex_Page_List& Pages, int First, int Last, int Step)
{
    TPrintDocument document(Printer);
    for (int i = First; Step > 0 ? i <= Last : i >= Last; i += Step)
        document.DrawPage(Pages.GetObject(i));
    document.End();
}

// The even-numbered pages from the highest down to page 2; with an odd count
// the first sheet stays empty, so that it backs the last odd page.
void PrintBackSides(TPrinter& Printer, const TVrex_Page_List& Pages)
{
    const int count = Pages.Count();
    TPrintDocument document(Printer);
    for (int i = count % 2 == 0 ? count - 2 : count - 1; i >= 0; i -= 2) {
        if (i + 1 <= count - 1)
            document.DrawPage(Pages.GetObject(i + 1));
        else
            document.EmptySheet();
    }
    document.End();
}

} // namespace

void TVrex::PrintReport(TVrex_PrintMode Mode, int FirstPage, int LastPage)
{
    TPrinter& printer = *Printer();
    if (printer.Printers().isEmpty() || !FPages || FPages->Count() == 0) return;
    if (Mode == vrexPrintSelected) CheckRange(*FPages, FirstPage, LastPage);

    printer.SetOrientation(FOrientation);
    printer.SetTitle(TitleText());
    const int count = FPages->Count();
    switch (Mode) {
    case vrexPrintAll:
        PrintPages(printer, *FPages, 0, count - 1, 1);
        break;
    case vrexPrintDuplex:
        // The front sides are ended and gone before the operator is asked;
        // Cancel keeps the back sides from being started.
        PrintPages(printer, *FPages, 0, count - 1, 2);
        if (count > 1 && MessageDlg(kReloadPrompt, mtConfirmation, {mbOK, mbCancel}, 0) == mrOk)
            PrintBackSides(printer, *FPages);
        break;
    case vrexPrintSelected:
        PrintPages(printer, *FPages, FirstPage, LastPage, 1);
        break;
    }
}

void TVrex::Print(bool ShowSetup)
{
    // The pages go on every way out, those of an earlier build included.
    struct TFreePages
    {
        TVrex_Page_List* Pages;
        ~TFreePages() { Pages->FreeObjects(); }
    } freePages{FPages.get()};

    if (ShowSetup && !PrinterSetupDlg()) return;
    if (BuildReport()) PrintReport(vrexPrintAll, 0, 0);
}

} // namespace vrex
