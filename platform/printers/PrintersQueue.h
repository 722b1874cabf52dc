// The figures a CUPS queue declares for itself: its default resolution and
// its default medium with the margins around the imageable area (from the
// queue's PPD through the IPP attributes printer-resolution-default and
// media-col-default). The real printer port prints with these instead of
// Qt's own defaults (1200 dpi, margins of 10 pt), which no queue declares.
#pragma once

#include "VrexGlobal.h"

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace vrex {

struct VREX_EXPORT TQueueFigures
{
    int DpiX = 0;
    int DpiY = 0;
    QString Media;       // the medium's name, e.g. "iso_a4_210x297mm"
    QSizeF SizeMm;       // the portrait sheet
    QMarginsF MarginsMm; // left, top, right, bottom of the portrait sheet
};

// The figures of the queue Name; none without CUPS, for a queue CUPS does not
// know, or one that declares no resolution or no medium.
VREX_EXPORT std::optional<TQueueFigures> QueueFigures(const QString& Name);

// Why CUPS refused the last request this thread made of it (a job sent to a
// queue that rejects jobs, a scheduler that is gone), as the scheduler words
// it; empty when that request succeeded or without CUPS. QPrinter sends a
// document's job when its painter ends and drops the answer; this is the
// answer.
VREX_EXPORT QString LastQueueError();

} // namespace vrex
