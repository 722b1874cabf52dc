// The pictures of the preview window, drawn by our own code: the twelve
// action images (16 x 16) in the order the actions use them, the picture of
// a page-list row (18 x 18) and the glyphs of the close buttons. Every
// picture is drawn on a transparent background.
#pragma once

#include "VrexGlobal.h"

#include <QImage>
#include <vector>

namespace vrex {

// What each action image shows, by index.
enum TVrex_ActionImage
{
    vrexImgPrint,         // 0: a printer
    vrexImgPrintSelected, // 1: one page with a printer
    vrexImgPrintDuplex,   // 2: two sheets, back to back
    vrexImgPrinterSetup,  // 3: a printer with a gear
    vrexImgZoomIn,        // 4: a magnifier with a plus
    vrexImgZoomOut,       // 5: a magnifier with a minus
    vrexImgScale,         // 6: a page with a diagonal double arrow
    vrexImgPagesList,     // 7: a list of pages
    vrexImgFirst,         // 8: bar and arrow to the left
    vrexImgPrevious,      // 9: arrow to the left
    vrexImgNext,          // 10: arrow to the right
    vrexImgLast,          // 11: arrow and bar to the right
    vrexImgCount
};

// The twelve action images, 16 x 16, in the order above.
VREX_EXPORT std::vector<QImage> PreviewActionImages();
// A small page with a folded corner, 18 x 18.
VREX_EXPORT QImage PageRowImage();
// The close glyph: a red cross, 16 x 16; Small: a black cross, 8 x 8.
VREX_EXPORT QImage CloseGlyph(bool Small);

} // namespace vrex
