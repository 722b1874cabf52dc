// The page view applied to a window's controls: the one place where the
// preview window and the editor turn the layout into control bounds.
#include "Forms.h"
#include "QZ_PellionPageView.h"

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
    const TVrex_PageView current{BoundsOf(Background), BoundsOf(Sheet), BoundsOf(PrintArea), Scale};
    const TVrex_PageView view =
        PageViewLayout(View, Scale, Box.ClientWidth(), Box.ClientHeight(), Box.HorzScrollBar().ScrollPos(),
                       Box.VertScrollBar().ScrollPos(), PageGeometry(Vrex), current);
    Scale = view.Scale;
    Place(Sheet, view.Sheet);
    Place(PrintArea, view.PrintArea);
    // The background goes last: its new size may bring or take away a scroll
    // bar, and the layout that this runs then is the one that stands.
    Place(Background, view.Background);
}
