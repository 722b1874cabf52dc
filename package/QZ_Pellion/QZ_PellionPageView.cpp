// The page view's arithmetic: the sheet plus a grey frame of 5 pixels on each
// side (the background), placed in the scroll box, and the printable area
// placed on the sheet's client area by a factor. Round is the platform's
// (halves to even, from the extended product); div truncates toward zero.
#include "QZ_PellionPageView.h"

#include "QZ_Pellion.h"
#include "SysUtils.h"

#include <algorithm>
#include <cmath>

namespace vrex {

namespace {

constexpr int kFrame = 5;                    // grey pixels around the sheet
constexpr int kBorder = 2;                   // the sheet's one-pixel line, both sides
constexpr long double kMaxExtent = 16777215; // the largest extent a widget can take

// A figure times a factor, rounded; a product past what a widget can show
// (a zoom has no upper bound) or not a number at all is held at the limit.
int Rounded(long double X)
{
    if (std::isnan(X)) return 0;
    return int(Round(std::clamp(X, -kMaxExtent, kMaxExtent)));
}

int Scaled(long double Value, long double Factor)
{
    return Rounded(Value * Factor);
}

int Available(int Client)
{
    return std::max(Client - 2 * kFrame, 0);
}

// Sheet width / FPrintPaperW; 1.0 for a sheet that was never measured.
double FactorOf(int Width, const TVrex_PageGeometry& G)
{
    return G.PrintPaperW == 0 ? 1.0 : double(Width) / G.PrintPaperW;
}

TVrex_ViewBounds PrintAreaBy(double F, const TVrex_PageGeometry& G)
{
    return {Scaled(G.PrintOffsetX, F), Scaled(G.PrintOffsetY, F), Scaled(G.PrintW, F), Scaled(G.PrintH, F)};
}

TVrex_ViewBounds SheetOf(int Width, int Height)
{
    return {kFrame, kFrame, Width, Height};
}

// Background sized to the sheet; placed at the top left of the scrolled
// contents when it is wider than the visible area, else centred across at the top.
TVrex_ViewBounds Placed(const TVrex_ViewBounds& Sheet, int ClientWidth, int ScrollX, int ScrollY)
{
    TVrex_ViewBounds bg{0, 0, Sheet.Width + 2 * kFrame, Sheet.Height + 2 * kFrame};
    if (ClientWidth < bg.Width) {
        bg.Left = -ScrollX;
        bg.Top = -ScrollY;
    } else {
        bg.Left = (ClientWidth - bg.Width) / 2;
    }
    return bg;
}

// The fitted views place the printable area by the sheet's client width and
// leave the factor of its outer width behind for the zoom.
TVrex_PageView Fitted(const TVrex_ViewBounds& Background, const TVrex_ViewBounds& Sheet,
                      const TVrex_PageGeometry& G)
{
    const int client = std::max(Sheet.Width - kBorder, 0);
    return {Background, Sheet, PrintAreaBy(FactorOf(client, G), G), FactorOf(Sheet.Width, G)};
}

TVrex_PageView PageWidth(int CW, int ScrollX, int ScrollY, const TVrex_PageGeometry& G)
{
    const int w = Available(CW);
    const TVrex_ViewBounds sheet = SheetOf(w, Scaled(w, G.PaperRatio));
    const TVrex_ViewBounds bg{-ScrollX, -ScrollY, sheet.Width + 2 * kFrame, sheet.Height + 2 * kFrame};
    return Fitted(bg, sheet, G);
}

// The area's proportion against the sheet's: at least as tall (equality
// counts) fits the width, else the height. An area with no width left is
// taken as infinitely tall, and a sheet of no proportion is fitted to the
// width, so that neither division can fail.
TVrex_PageView FullPage(int CW, int CH, const TVrex_PageGeometry& G)
{
    const int w = Available(CW);
    const int h = Available(CH);
    const bool toWidth = w == 0 || G.PaperRatio <= 0 || double(h) / w >= G.PaperRatio;
    const TVrex_ViewBounds sheet =
        toWidth ? SheetOf(w, Scaled(w, G.PaperRatio)) : SheetOf(Rounded((long double)h / G.PaperRatio), h);
    TVrex_ViewBounds bg{0, 0, sheet.Width + 2 * kFrame, sheet.Height + 2 * kFrame};
    if (toWidth)
        bg.Top = (CH - bg.Height) / 2;
    else
        bg.Left = (CW - bg.Width) / 2;
    return Fitted(bg, sheet, G);
}

} // namespace

TVrex_PageGeometry PageGeometry(const TVrex& Vrex)
{
    return {Vrex.FPrintPaperW, Vrex.FPrintPaperH, Vrex.FPrintOffsetX, Vrex.FPrintOffsetY,
            Vrex.FPrintW,      Vrex.FPrintH,      Vrex.FPaperRatio};
}

TVrex_PageView PageViewLayout(TVrex_PreviewType View, double Scale, int ClientWidth, int ClientHeight,
                              int ScrollX, int ScrollY, const TVrex_PageGeometry& Geometry,
                              const TVrex_PageView& Current)
{
    const TVrex_PageGeometry& g = Geometry;
    switch (View) {
    case vrexPageReal: {
        const TVrex_ViewBounds sheet = SheetOf(g.PrintPaperW, g.PrintPaperH);
        return {Placed(sheet, ClientWidth, ScrollX, ScrollY),
                sheet,
                {g.PrintOffsetX, g.PrintOffsetY, g.PrintW, g.PrintH},
                1.0};
    }
    case vrexPageWidth:
        return PageWidth(ClientWidth, ScrollX, ScrollY, g);
    case vrexFullPage:
        return FullPage(ClientWidth, ClientHeight, g);
    case vrexZoomPage: {
        const TVrex_ViewBounds sheet =
            SheetOf(std::max(Scaled(g.PrintPaperW, Scale), 0), std::max(Scaled(g.PrintPaperH, Scale), 0));
        return {Placed(sheet, ClientWidth, ScrollX, ScrollY), sheet, PrintAreaBy(Scale, g), Scale};
    }
    }
    return Current;
}

double PageViewScale(double Value)
{
    return std::max(0.25, Value);
}

} // namespace vrex
