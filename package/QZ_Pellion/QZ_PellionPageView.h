// The page view's arithmetic, free of widgets: where the preview window and
// the editor put the grey background, the white sheet and the printable area
// inside their scroll box, for each of the four views, and the zoom factor
// each view leaves behind.
//
// A window calls PlacePageView from its scroll box's OnResize: it runs
// PageViewLayout with the box's client size and scroll positions, applies the
// three rects to pnlBg, pnlPage and pbPage and updates the window's factor.
#pragma once

#include "VrexGlobal.h"

namespace vrex {

class TControl;
class TScrollBox;
class TVrex;

// Page view of the preview window and of the editor's live preview.
enum TVrex_PreviewType : unsigned char
{
    vrexPageReal,  // one logical unit is one screen pixel
    vrexPageWidth, // the sheet fills the width of the scroll box
    vrexFullPage,  // the whole sheet fits into the scroll box
    vrexZoomPage   // the sheet at the window's zoom factor
};

// The printer as the page view sees it, in logical units (93 per inch).
struct VREX_EXPORT TVrex_PageGeometry
{
    int PrintPaperW = 0; // the sheet
    int PrintPaperH = 0;
    int PrintOffsetX = 0; // where the printable area begins on the sheet
    int PrintOffsetY = 0;
    int PrintW = 0; // the printable area
    int PrintH = 0;
    double PaperRatio = 0; // sheet height / sheet width
};

// The printer figures a component measured (all zero before its first build).
VREX_EXPORT TVrex_PageGeometry PageGeometry(const TVrex& Vrex);

// A control's bounds: left and top in its parent's client coordinates.
struct VREX_EXPORT TVrex_ViewBounds
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TVrex_ViewBounds&, const TVrex_ViewBounds&) = default;
};

struct VREX_EXPORT TVrex_PageView
{
    TVrex_ViewBounds Background; // pnlBg in the scroll box
    TVrex_ViewBounds Sheet;      // pnlPage in the background, always at (5, 5)
    TVrex_ViewBounds PrintArea;  // pbPage in the sheet's client area (1-pixel border)
    double Scale = 0;            // the factor the window keeps afterwards
};

// The layout of View at the factor Scale, for a scroll box of ClientWidth x
// ClientHeight scrolled to (ScrollX, ScrollY). Client sizes below 10 (the
// grey frame), unmeasured geometry and any factor give a layout without
// failure; extents are capped at the largest size a widget can take.
// An unknown View gives Current back unchanged.
VREX_EXPORT TVrex_PageView PageViewLayout(TVrex_PreviewType View, double Scale, int ClientWidth,
                                          int ClientHeight, int ScrollX, int ScrollY,
                                          const TVrex_PageGeometry& Geometry,
                                          const TVrex_PageView& Current = {});

// The factor SetPreviewScale keeps: never below 0.25, no upper bound.
VREX_EXPORT double PageViewScale(double Value);

// Lays the page view of a window out for View: the background, the sheet and
// the printable area are placed in Box from Vrex's printer geometry, and
// Scale (the window's FPreviewScale) becomes the factor the view leaves
// behind. Scale is set before the background is placed, since placing it can
// resize Box and lay the view out again from within.
VREX_EXPORT void PlacePageView(TScrollBox& Box, TControl& Background, TControl& Sheet, TControl& PrintArea,
                               TVrex_PreviewType View, double& Scale, const TVrex& Vrex);

} // namespace vrex
