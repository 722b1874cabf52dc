// The demo's pictures, drawn in code: the image of the list rows (a report
// sheet, 32 x 32 on white), which is also the program's icon, and the 16 x 16
// glyphs of the Preview and Editor commands on a transparent background.
#pragma once

#include <QImage>

namespace vrex {

QImage ReportRowImage();
QImage PreviewGlyph();
QImage EditorGlyph();

} // namespace vrex
