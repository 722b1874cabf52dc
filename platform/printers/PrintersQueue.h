// The figures a CUPS queue declares for itself: its default resolution and
// its default medium, or another medium it supports, with the margins around
// the imageable area (from the queue's PPD through the IPP attributes
// printer-resolution-default, media-default and media-supported). The real
// printer port prints with these instead of Qt's own defaults (1200 dpi,
// margins of 10 pt), which no queue declares.
#pragma once

#include "VrexGlobal.h"

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

namespace vrex {

struct VREX_EXPORT TQueueFigures
{
    int DpiX = 0;
    int DpiY = 0;
    QString Media;       // the medium's name, e.g. "iso_a4_210x297mm"
    QSizeF SizeMm;       // the portrait sheet
    QMarginsF MarginsMm; // left, top, right, bottom of the portrait sheet
};

// The figures of the queue Name on the medium Media, a name the queue lists
// in its papers; an empty Media is the queue's default medium. None without
// CUPS, for a queue CUPS does not know, a medium it does not support, or a
// queue that declares no resolution or no medium.
VREX_EXPORT std::optional<TQueueFigures> QueueFigures(const QString& Name, const QString& Media = QString());

struct VREX_EXPORT TQueuePaper
{
    QString Media;        // the medium's name as the queue lists it, e.g. "na_letter_8.5x11in"
    QString Name;         // what CUPS calls it in the user's language, e.g. "US Letter"
    bool Default = false; // the queue's default medium
};

// The media the queue Name supports and CUPS can give a size for, in the
// queue's order (a custom size's bounds are no paper); empty without CUPS or
// for a queue CUPS does not know.
VREX_EXPORT std::vector<TQueuePaper> QueuePapers(const QString& Name);

// Why CUPS refused the last request this thread made of it (a job sent to a
// queue that rejects jobs, a scheduler that is gone), as the scheduler words
// it; empty when that request succeeded or without CUPS. QPrinter sends a
// document's job when its painter ends and drops the answer; this is the
// answer.
VREX_EXPORT QString LastQueueError();

} // namespace vrex
