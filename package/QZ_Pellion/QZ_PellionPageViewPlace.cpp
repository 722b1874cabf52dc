// The page view applied to a window's controls: the one place where the
// preview window and the editor turn the layout into control bounds.
#include "Forms.h"
#include "QZ_PellionPageView.h"

namespace vrex {

namespace {
TVrex_ViewBounds BoundsOf(const TControl& C)
{
    return TVrex_ViewBounds{C.Left(), C.Top(), C.Width(), C.Height()};
}

void Place(TControl& C, const TVrex_ViewBounds& B)
{
    C.SetBounds(B.Left, B.Top, B.Width, B.Height);
}
} // namespace

void PlacePageView(TScrollBox& Box, TControl& Background, TControl& Sheet, TControl& PrintArea,
                   TVrex_PreviewType View, double& Scale, const TVrex& Vrex)
{
    // The whole sheet fits in the full-page view: nothing is left to scroll,
    // and its placement is measured from the unscrolled top left.
    if (View == vrexFullPage) {
        Box.VertScrollBar().SetPosition(0);
        Box.HorzScrollBar().SetPosition(0);
    }
    // Placing the background can scroll the box back when its range
    // shrinks, which moves the background with it: the placement that stands
    // is the one for the scroll positions left in the end. (A scroll bar that
    // comes or goes instead resizes the box, which lays the view out again
    // through its OnResize.)
    for (int pass = 0; pass < 4; ++pass) {
        const int sx = Box.HorzScrollBar().ScrollPos();
        const int sy = Box.VertScrollBar().ScrollPos();
        const TVrex_PageView current{BoundsOf(Background), BoundsOf(Sheet), BoundsOf(PrintArea), Scale};
        const TVrex_PageView view = PageViewLayout(View, Scale, Box.ClientWidth(), Box.ClientHeight(), sx, sy,
                                                   PageGeometry(Vrex), current);
        Scale = view.Scale;
        Place(Sheet, view.Sheet);
        Place(PrintArea, view.PrintArea);
        Place(Background, view.Background);
        if (sx == Box.HorzScrollBar().ScrollPos() && sy == Box.VertScrollBar().ScrollPos()) break;
    }
}

} // namespace vrex
