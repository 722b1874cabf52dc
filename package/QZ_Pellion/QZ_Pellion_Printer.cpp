// Printer geometry of the component: the printer measured once per build in
// logical units of 93 per printer inch, and the printer set-up dialog that
// hands the chosen orientation back to the report.
#include "QZ_Pellion_State.h"

#include "Dialogs.h"
#include "SysUtils.h"

#include <memory>

namespace vrex {

namespace {

constexpr int kLogicalPerInch = 93;

// Device figures of one printer in one orientation, in printer dots.
struct TDeviceFigures
{
    int DpiX;
    int DpiY;
    int OffX;
    int OffY;
    int W; // printable area
    int H;
};

// A 300-dpi A4 sheet: the figures laid out against when there is no printer.
TDeviceFigures NoPrinterFigures(TPrinterOrientation Orientation)
{
    if (Orientation == poLandscape) return {300, 300, 50, 50, 3407, 2378};
    return {300, 300, 50, 50, 2378, 3407};
}

// Dots times the scale factor 93 / dpi (held as a double), formed in 80-bit
// extended and rounded half to even: 50 dots at 300 dpi give 15, not 16.
int Scaled(int Dots, double Scale)
{
    return int(Round((long double)Dots * (long double)Scale));
}

// A printer that reports no resolution, or a printable area that comes to
// less than one logical unit, would make every ratio of the page undefined;
// such figures are replaced by those without a printer.
bool Usable(const TDeviceFigures& F)
{
    if (F.DpiX <= 0 || F.DpiY <= 0) return false;
    return Scaled(F.W, double(kLogicalPerInch) / F.DpiX) > 0 &&
           Scaled(F.H, double(kLogicalPerInch) / F.DpiY) > 0;
}

TDeviceFigures ReadPrinter(TPrinter& Printer, TPrinterOrientation Orientation)
{
    // Every figure read next belongs to the report's orientation.
    Printer.SetOrientation(Orientation);
    TDeviceFigures F{Printer.GetDeviceCaps(LOGPIXELSX),
                     Printer.GetDeviceCaps(LOGPIXELSY),
                     Printer.GetDeviceCaps(PHYSICALOFFSETX),
                     Printer.GetDeviceCaps(PHYSICALOFFSETY),
                     Printer.PageWidth(),
                     Printer.PageHeight()};
    return Usable(F) ? F : NoPrinterFigures(Orientation);
}

} // namespace

void TVrex::GetPrinterInfo()
{
    TPrinter& printer = *Printer();
    const TDeviceFigures f =
        printer.Printers().isEmpty() ? NoPrinterFigures(FOrientation) : ReadPrinter(printer, FOrientation);

    const double sx = double(kLogicalPerInch) / f.DpiX;
    const double sy = double(kLogicalPerInch) / f.DpiY;

    FOffsetX = Scaled(f.OffX, sx);
    FOffsetY = Scaled(f.OffY, sy);
    FPageH = Scaled(f.H, sy);
    FPageW = Scaled(f.W, sx);
    FRatio = double(FPageH) / FPageW;

    // The sheet is the printable area with the left and top offsets repeated
    // on the right and at the bottom.
    FPaperH = FPageH + 2 * FOffsetY;
    FPaperW = FPageW + 2 * FOffsetX;
    FPaperRatio = double(FPaperH) / FPaperW;

    // The printer as the page views see it: the same figures, kept apart
    // because the measuring pass may enlarge the logical page but never these.
    FPrintOffsetX = FOffsetX;
    FPrintOffsetY = FOffsetY;
    FPrintH = FPageH;
    FPrintW = FPageW;
    FPrintPaperH = 2 * FPrintOffsetY + FPrintH;
    FPrintPaperW = 2 * FPrintOffsetX + FPrintW;

    FPixelsPerInch = f.DpiY;
}

bool TVrex::PrinterSetupDlg()
{
    TPrinter& printer = *Printer();
    if (printer.Printers().isEmpty()) return false;
    // The dialog opens with the report's orientation.
    printer.SetOrientation(FOrientation);
    const auto dialog = std::make_unique<TPrinterSetupDialog>();
    const bool result = dialog->Execute();
    if (result) SetOrientation(printer.Orientation());
    return result;
}

} // namespace vrex
