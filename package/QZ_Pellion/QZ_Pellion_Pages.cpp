// Pages: each report page is a metafile of the component's logical page
// size, recorded once through the component's canvas and replayed later by
// the preview, the editor and the printer.
#include "QZ_Pellion_State.h"

namespace vrex {

TVrex_Page::TVrex_Page(TVrex* AVrex)
{
    SetHeight(AVrex->FPageH);
    SetWidth(AVrex->FPageW);
    // The canvas of the previous page, if any, goes now and completes that page.
    auto canvas = std::make_unique<TMetafileCanvas>(this, 0);
    // The page before is complete here (its canvas went first) and sizes this one's recording.
    if (AVrex->FPages->Count() > 0) canvas->ReserveLike(*AVrex->FPages->GetItem(AVrex->FPages->Count() - 1));
    AVrex->FCanvas = std::move(canvas);
    AVrex->FCanvas->SetFont(*AVrex->FFont);
    // A plain store: the pixel height taken over is the text height on the page.
    AVrex->FCanvas->Font().SetPixelsPerInch(AVrex->FPixelsPerInch);
}

TVrex_Page* TVrex_Page_List::AddItem(TVrex* AVrex)
{
    return Add(std::make_unique<TVrex_Page>(AVrex));
}

} // namespace vrex
