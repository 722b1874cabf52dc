// The page view's commands, one piece of code for both windows.
#include "QZ_PellionPageViewCommands.h"

#include "ActnList.h"
#include "Forms.h"

namespace vrex {

void TVrex_PageViewCommands::SetPreviewType(TVrex_PreviewType Value)
{
    FPreviewType = Value;
    Layout();
}

void TVrex_PageViewCommands::SetPreviewScale(double Value)
{
    FPreviewScale = PageViewScale(Value);
    Layout();
}

void TVrex_PageViewCommands::Layout()
{
    // Parts.Pellion is the address of the window's own pointer, so a component bound later is seen
    // without another Bind.
    if (!FParts.Pellion || !*FParts.Pellion || !FParts.Box) return;
    // FPreviewScale goes in by reference and comes back as the factor the layout settled on; that
    // is the value Zoom's second step adds to.
    PlacePageView(*FParts.Box, *FParts.Background, *FParts.Sheet, *FParts.PrintArea, FPreviewType,
                  FPreviewScale, **FParts.Pellion);
}

void TVrex_PageViewCommands::UpdateChecked(TAction* Action, TVrex_PreviewType View) const
{
    Action->SetChecked(FPreviewType == View);
}

void TVrex_PageViewCommands::Zoom(double Step)
{
    SetPreviewType(vrexZoomPage);
    SetPreviewScale(FPreviewScale + Step);
}

} // namespace vrex
