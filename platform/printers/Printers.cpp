// The process-wide printer over a port: the real one on QPrinter and the CUPS
// queues Qt lists, or a recording one of given figures for tests.
#include "Printers.h"

#include "Graphics.h"
#include "PrintersQueue.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>

namespace vrex {

TPrinterPort::~TPrinterPort() = default;

namespace {

const QString kPrintingInProgress = QStringLiteral("Printing in progress");
const QString kNotPrinting = QStringLiteral("Printer is not currently printing");
const QString kNoDefaultPrinter = QStringLiteral("There is no default printer currently selected");
const QString kInvalidPrinter = QStringLiteral("Printer selected is not valid");
const QString kInvalidPaper = QStringLiteral("Paper selected is not valid");

// The real port: one QPrinter pointed at a CUPS queue, printing at the
// queue's own default resolution on the chosen medium (at first and after
// every choice of a queue, the queue's default one), with the painter's
// origin at the top left of the imageable area. A queue whose figures CUPS
// cannot tell keeps Qt's.
class TQtPrinterPort : public TPrinterPort
{
  public:
    // The system's default queue is taken when it is in the list, otherwise the first one listed.
    // Without any queue the printer name stays as Qt set it.
    TQtPrinterPort() : FPrinter(QPrinter::HighResolution)
    {
        const QStringList names = PrinterNames();
        const QString preferred = QPrinterInfo::defaultPrinterName();
        if (!names.isEmpty()) FPrinter.setPrinterName(names.contains(preferred) ? preferred : names.first());
        TakeQueueFigures();
    }

    QStringList PrinterNames() override { return QPrinterInfo::availablePrinterNames(); }

    // The name is looked up in a fresh list, so the result is -1 once the selected queue has gone
    // from it.
    int PrinterIndex() override { return PrinterNames().indexOf(FPrinter.printerName()); }

    void SetPrinterIndex(int Index) override
    {
        const QStringList names = PrinterNames();
        if (Index >= 0 && Index < names.size()) FPrinter.setPrinterName(names.at(Index));
        // Runs even when the same queue is chosen again, so every choice drops the chosen medium
        // and goes back to the queue's default one.
        TakeQueueFigures();
    }

    TPrinterOrientation Orientation() override
    {
        return FPrinter.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
    }

    void SetOrientation(TPrinterOrientation Value) override
    {
        // The orientation must be set first, because ApplyLayout reads it back through
        // Orientation() to decide how to turn the margins. Without queue figures there are no
        // margins to turn, and Qt's own layout stays.
        FPrinter.setPageOrientation(Value == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        if (FQueue) ApplyLayout();
    }

    QStringList PaperNames() override
    {
        QStringList names;
        for (const TQueuePaper& paper : Papers())
            names << paper.Name;
        return names;
    }

    int PaperIndex() override
    {
        // Papers() has to run before FMedium is read: it follows a queue chosen in the dialog,
        // which clears FMedium. An empty FMedium then matches the paper flagged as default, and -1
        // means that no listed paper matches.
        const std::vector<TQueuePaper> papers = Papers();
        for (int i = 0; i < int(papers.size()); ++i)
            if (FMedium.isEmpty() ? papers[i].Default : papers[i].Media == FMedium) return i;
        return -1;
    }

    // A medium whose figures CUPS cannot tell (the scheduler went away since
    // the list was read) leaves the paper as it was.
    void SetPaperIndex(int Index) override
    {
        const std::vector<TQueuePaper> papers = Papers();
        if (Index < 0 || Index >= int(papers.size())) return;
        // The new figures go into a local first, so FMedium and FQueue change together or not at
        // all. FFiguresOf is current here because Papers() has just followed the dialog.
        std::optional<TQueueFigures> figures = QueueFigures(FFiguresOf, papers[Index].Media);
        if (!figures) return;
        FMedium = papers[Index].Media;
        FQueue = std::move(figures);
        UseQueueFigures();
    }

    int DeviceCaps(int Index) override
    {
        FollowDialog();
        const int dpi = FPrinter.resolution();
        const QPageLayout layout = FPrinter.pageLayout();
        // Both rectangles are in dots at the printer's resolution and in the current orientation.
        // The offset of the imageable area is the distance between their edges: a left margin of 5
        // mm at 300 dpi gives about 59 dots.
        const QRect paint = layout.paintRectPixels(dpi);
        const QRect full = layout.fullRectPixels(dpi);
        switch (Index) {
        case LOGPIXELSX:
            return FPrinter.logicalDpiX();
        case LOGPIXELSY:
            return FPrinter.logicalDpiY();
        case PHYSICALOFFSETX:
            return paint.left() - full.left();
        case PHYSICALOFFSETY:
            return paint.top() - full.top();
        case PHYSICALWIDTH:
            return full.width();
        case PHYSICALHEIGHT:
            return full.height();
        case HORZRES:
            return PageWidth();
        case VERTRES:
            return PageHeight();
        default:
            return 0;
        }
    }

    int PageWidth() override
    {
        FollowDialog();
        return FPrinter.width();
    }
    int PageHeight() override
    {
        FollowDialog();
        return FPrinter.height();
    }

    QPainter* BeginDoc(const QString& Title) override
    {
        // A queue chosen in the dialog must be taken over before the painter begins, since
        // resolution and page layout cannot be changed while the printer is active.
        FollowDialog();
        FPrinter.setDocName(Title);
        FPainter = std::make_unique<QPainter>();
        if (!FPainter->begin(&FPrinter)) {
            // A painter that failed to begin is dropped before the throw, so no half-open document
            // is left behind for a later ClosePainter.
            FPainter.reset();
            throw EPrinter(QStringLiteral("Printer is not ready: %1").arg(FPrinter.printerName()));
        }
        return FPainter.get();
    }

    void NewPage() override
    {
        if (!FPrinter.newPage())
            throw EPrinter(QStringLiteral("Printer error: %1").arg(FPrinter.printerName()));
    }

    // Ending the painter hands the job to the queue; a job the queue refuses
    // (a queue that rejects jobs, a scheduler that went away) is an EPrinter,
    // never a print reported as done. A queue that only holds its jobs
    // accepts them, and that is no error.
    void EndDoc() override
    {
        // The painter must end first, because the job is handed over only then and its outcome is
        // unknown before. The result is kept while the queue is asked, so that a reason given by
        // the queue takes precedence over the general message below.
        const bool sent = ClosePainter();
        // Output to a PDF or to a named file does not pass through a queue, so the queue's last
        // error has no bearing on it and is not asked for.
        const bool toQueue =
            FPrinter.outputFormat() == QPrinter::NativeFormat && FPrinter.outputFileName().isEmpty();
        const QString refused = toQueue ? LastQueueError() : QString();
        if (!refused.isEmpty())
            throw EPrinter(QStringLiteral("Printer error: %1. %2").arg(FPrinter.printerName(), refused));
        if (!sent || FPrinter.printerState() == QPrinter::Error)
            throw EPrinter(QStringLiteral("Printer error: %1").arg(FPrinter.printerName()));
    }

    void Abort() override
    {
        // The order matters: ending the painter is what hands over the job, so the run is aborted
        // while the painter is still active. The result of ClosePainter is ignored, as a dropped
        // job has no success to report.
        FPrinter.abort();
        ClosePainter();
    }

    QPrinter* QtPrinter() override { return &FPrinter; }

  private:
    // Ends the open painter, if any; false when ending it failed.
    bool ClosePainter()
    {
        // The tests short-circuit, so end() is called only on an active painter. No painter, or an
        // inactive one, counts as success, and the painter is released whatever the result.
        const bool ended = !FPainter || !FPainter->isActive() || FPainter->end();
        FPainter.reset();
        return ended;
    }

    // The queue's figures on its default medium.
    void TakeQueueFigures()
    {
        // The name is noted even when the lookup below fails. FollowDialog compares against it, so
        // a queue without figures is not looked up again on each call.
        FFiguresOf = FPrinter.printerName();
        FMedium.clear();
        FQueue = FFiguresOf.isEmpty() ? std::nullopt : QueueFigures(FFiguresOf);
        UseQueueFigures();
    }

    void UseQueueFigures()
    {
        // Without figures the printer keeps the resolution and layout it has.
        if (!FQueue) return;
        // QPrinter has a single resolution for both axes, and the vertical figure is the one used.
        FPrinter.setResolution(FQueue->DpiY);
        ApplyLayout();
    }

    // The papers of the queue now selected, read afresh: a list kept would go
    // stale when the queue's driver changes.
    std::vector<TQueuePaper> Papers()
    {
        FollowDialog();
        return FFiguresOf.isEmpty() ? std::vector<TQueuePaper>() : QueuePapers(FFiguresOf);
    }

    // The set-up dialog may have chosen another queue.
    void FollowDialog()
    {
        // Only the queue's name is compared. A change of name takes the new queue's figures and
        // drops the chosen medium, so callers must call this before they read FMedium, FFiguresOf
        // or the layout.
        if (FPrinter.printerName() != FFiguresOf) TakeQueueFigures();
    }

    // The chosen medium in the current orientation, its margins those of the
    // imageable area; a landscape sheet is the portrait one turned a quarter
    // anticlockwise, so its left margin is the portrait top, and so on round.
    void ApplyLayout()
    {
        // FQueue must hold figures here; both callers test it first.
        const bool landscape = Orientation() == poLandscape;
        const QMarginsF& m = FQueue->MarginsMm;
        // QMarginsF takes left, top, right, bottom. Portrait margins of left 3, top 5, right 4 and
        // bottom 12 mm become left 5, top 4, right 12 and bottom 3 mm in landscape.
        const QMarginsF margins = landscape ? QMarginsF(m.top(), m.right(), m.bottom(), m.left()) : m;
        // The size is the portrait one in both orientations, since QPageLayout does the turning.
        // The fuzzy match lets a size that is off by a rounding error still be recognised as a
        // standard one.
        const QPageSize size(FQueue->SizeMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
        // With full page off, the painter's origin is the corner of the area inside the margins,
        // not that of the sheet. The margins are also passed as the minimum ones, so the layout
        // does not accept smaller margins later.
        FPrinter.setFullPage(false);
        FPrinter.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                           margins, QPageLayout::Millimeter, margins));
    }

    // Declared before FPainter, so the painter is destroyed first; a painter must not outlive the
    // device it paints on.
    QPrinter FPrinter;
    std::unique_ptr<QPainter> FPainter;
    QString FFiguresOf; // the queue whose figures were taken
    QString FMedium;    // the medium chosen on that queue; empty for its default
    // Empty when CUPS gave no figures for the queue; ApplyLayout must not be called then.
    std::optional<TQueueFigures> FQueue;
};

std::unique_ptr<TPrinter>& GlobalPrinter()
{
    // Created on first use and shared by Printer(), SetPrinterPort and the release at application
    // exit.
    static std::unique_ptr<TPrinter> printer;
    return printer;
}

// The QPrinter must go before the application does: its print plugin is
// unloaded with it.
void ReleaseGlobalPrinter()
{
    GlobalPrinter().reset();
}

std::unique_ptr<TPrinterPort> MakeRealPort()
{
    // The routine is added once, however many real ports are made. Without an application object
    // the flag stays false, so the next call tries again.
    static bool routineAdded = false;
    if (!routineAdded && QCoreApplication::instance()) {
        qAddPostRoutine(ReleaseGlobalPrinter);
        routineAdded = true;
    }
    return std::make_unique<TQtPrinterPort>();
}

} // namespace

// ---------------------------------------------------------------------------
// TPrinter

TPrinter::TPrinter(std::unique_ptr<TPrinterPort> Port) : FPort(std::move(Port)) {}

TPrinter::~TPrinter()
{
    // The canvas goes before the port aborts, because it draws through the painter that the port
    // releases.
    if (FPrinting) {
        CloseCanvas();
        FPort->Abort();
    }
}

QStringList TPrinter::Printers() const
{
    return FPort->PrinterNames();
}

int TPrinter::PrinterIndex() const
{
    return Printers().isEmpty() ? -1 : FPort->PrinterIndex();
}

void TPrinter::SetPrinterIndex(int Index)
{
    CheckPrinting(false);
    // The port's list is read anew for this test. With three printers the indexes 0 to 2 pass, and
    // without printers every index is refused.
    if (Index < 0 || Index >= Printers().size()) throw EPrinter(kInvalidPrinter);
    FPort->SetPrinterIndex(Index);
}

TPrinterOrientation TPrinter::Orientation() const
{
    return FPort->Orientation();
}

void TPrinter::SetOrientation(TPrinterOrientation Value)
{
    CheckPrinting(false);
    FPort->SetOrientation(Value);
}

QStringList TPrinter::Papers() const
{
    return Printers().isEmpty() ? QStringList() : FPort->PaperNames();
}

int TPrinter::PaperIndex() const
{
    return Printers().isEmpty() ? -1 : FPort->PaperIndex();
}

void TPrinter::SetPaperIndex(int Index)
{
    CheckPrinting(false);
    if (Index < 0 || Index >= Papers().size()) throw EPrinter(kInvalidPaper);
    FPort->SetPaperIndex(Index);
}

int TPrinter::GetDeviceCaps(int Index) const
{
    return Printers().isEmpty() ? 0 : FPort->DeviceCaps(Index);
}

int TPrinter::PageWidth() const
{
    return Printers().isEmpty() ? 0 : FPort->PageWidth();
}

int TPrinter::PageHeight() const
{
    return Printers().isEmpty() ? 0 : FPort->PageHeight();
}

void TPrinter::BeginDoc()
{
    CheckPrinting(false);
    if (Printers().isEmpty()) throw EPrinter(kNoDefaultPrinter);
    // The port may throw here, so the state is changed only afterwards: a document that could not
    // start leaves the printer idle and the page number as it was.
    QPainter* painter = FPort->BeginDoc(FTitle);
    FCanvas = std::make_unique<TCanvas>(painter);
    FPrinting = true;
    FAborted = false;
    FPageNumber = 1;
}

void TPrinter::NewPage()
{
    CheckPrinting(true);
    // The port goes first, so a page that fails to start is not counted. The document stays open
    // after such a failure, and the caller still has to end or abort it.
    FPort->NewPage();
    ++FPageNumber;
}

void TPrinter::EndDoc()
{
    CheckPrinting(true);
    // The canvas is closed and the state reset before the port is called, because the port's
    // EndDoc may throw. A refused job thus leaves the printer idle and ready for another BeginDoc,
    // with Aborted() still false.
    CloseCanvas();
    FPrinting = false;
    FPageNumber = 0;
    FPort->EndDoc();
}

void TPrinter::Abort()
{
    // Unlike EndDoc, this does nothing when no document is open, so error handling can call it
    // without asking first. FAborted stays set until the next BeginDoc succeeds.
    if (!FPrinting) return;
    CloseCanvas();
    FPrinting = false;
    FAborted = true;
    FPageNumber = 0;
    FPort->Abort();
}

TCanvas* TPrinter::Canvas()
{
    CheckPrinting(true);
    return FCanvas.get();
}

void TPrinter::CheckPrinting(bool Expected) const
{
    // On a mismatch the message follows from the actual state: a caller that needs an idle printer
    // hears that printing is in progress, and one that needs an open document hears that there is
    // none.
    if (FPrinting != Expected) throw EPrinter(FPrinting ? kPrintingInProgress : kNotPrinting);
}

void TPrinter::CloseCanvas()
{
    FCanvas.reset();
}

TPrinter* Printer()
{
    std::unique_ptr<TPrinter>& printer = GlobalPrinter();
    if (!printer) printer = std::make_unique<TPrinter>(MakeRealPort());
    return printer.get();
}

void SetPrinterPort(std::unique_ptr<TPrinterPort> Port)
{
    std::unique_ptr<TPrinter>& printer = GlobalPrinter();
    // The old printer is destroyed before the new one is built, which aborts its open document and
    // releases its QPrinter first. Pointers obtained earlier from Printer() or Canvas() are
    // invalid from here on.
    printer.reset();
    printer = std::make_unique<TPrinter>(Port ? std::move(Port) : MakeRealPort());
}

// ---------------------------------------------------------------------------
// TRecordingPrinterPort

namespace {

// Counts the drawing operations that reach a page and keeps its texts.
class TRecordingEngine : public QPaintEngine
{
  public:
    // The engine claims all features so that QPainter passes operations on instead of emulating
    // them. Page is asked anew for each operation, because the current sheet changes and the
    // vector holding the sheets may move them when it grows.
    explicit TRecordingEngine(std::function<TRecordedPage*()> Page)
        : QPaintEngine(QPaintEngine::AllFeatures), FPage(std::move(Page))
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Pens, brushes, transforms and clipping are ignored, so an operation counts even if it would
    // leave no visible mark.
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { Count(); }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        Count();
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { Count(); }
    // One call counts as one operation, however many shapes it carries: an array of five
    // rectangles adds 1, not 5.
    void drawRects(const QRect*, int) override { Count(); }
    void drawRects(const QRectF*, int) override { Count(); }
    void drawLines(const QLine*, int) override { Count(); }
    void drawLines(const QLineF*, int) override { Count(); }
    void drawEllipse(const QRectF&) override { Count(); }
    void drawEllipse(const QRect&) override { Count(); }
    void drawPath(const QPainterPath&) override { Count(); }
    void drawPoints(const QPointF*, int) override { Count(); }
    void drawPoints(const QPoint*, int) override { Count(); }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { Count(); }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { Count(); }
    void drawTextItem(const QPointF&, const QTextItem& Item) override
    {
        if (TRecordedPage* page = FPage()) {
            ++page->Operations;
            page->Texts.append(Item.text());
        }
    }

  private:
    void Count()
    {
        if (TRecordedPage* page = FPage()) ++page->Operations;
    }
    std::function<TRecordedPage*()> FPage;
};

} // namespace

// A paint device of the port's figures whose engine records onto the current sheet.
class TRecordingPrinterPort::TDevice : public QPaintDevice
{
  public:
    TDevice(const TPrinterFigures& Figures, std::function<TRecordedPage*()> Page)
        : FFigures(Figures), FEngine(std::move(Page))
    {
    }
    // The function is const in QPaintDevice but returns a pointer that can be written through,
    // which is why FEngine is mutable.
    QPaintEngine* paintEngine() const override { return &FEngine; }

  protected:
    int metric(PaintDeviceMetric Metric) const override
    {
        switch (Metric) {
        case PdmWidth:
            return FFigures.PageWidth;
        case PdmHeight:
            return FFigures.PageHeight;
        case PdmWidthMM:
            // Dots become millimetres at 25.4 mm to the inch: 2378 dots at 300 dpi give 201.3,
            // rounded to 201. A resolution of zero or less gives 0 instead of a division by zero.
            return FFigures.DpiX > 0 ? int(std::lround(FFigures.PageWidth * 25.4 / FFigures.DpiX)) : 0;
        case PdmHeightMM:
            return FFigures.DpiY > 0 ? int(std::lround(FFigures.PageHeight * 25.4 / FFigures.DpiY)) : 0;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            // A resolution that is not positive is replaced by 72, so that Qt has a usable value
            // for scaling fonts.
            return FFigures.DpiX > 0 ? FFigures.DpiX : 72;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return FFigures.DpiY > 0 ? FFigures.DpiY : 72;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

  private:
    TPrinterFigures FFigures;
    mutable TRecordingEngine FEngine;
};

namespace {
// Swaps each horizontal figure with its vertical one, the resolutions included. A printable area
// of 2378 x 3407 becomes 3407 x 2378.
TPrinterFigures Turned(const TPrinterFigures& F)
{
    return TPrinterFigures{F.DpiY, F.DpiX, F.OffsetY, F.OffsetX, F.PageHeight, F.PageWidth};
}
} // namespace

TRecordingPrinterPort::TRecordingPrinterPort(const TPrinterFigures& Portrait, const QStringList& Names)
    : TRecordingPrinterPort(Portrait, Turned(Portrait), Names)
{
}

TRecordingPrinterPort::TRecordingPrinterPort(const TPrinterFigures& Portrait,
                                             const TPrinterFigures& Landscape, const QStringList& Names)
    : FPortrait(Portrait), FLandscape(Landscape), FNames(Names), FIndex(Names.isEmpty() ? -1 : 0)
{
}

TRecordingPrinterPort::~TRecordingPrinterPort()
{
    // The painter is ended while FDevice still exists. Nothing is recorded for a document left
    // open in this way.
    if (FPainter && FPainter->isActive()) FPainter->end();
}

const TPrinterFigures& TRecordingPrinterPort::Figures() const
{
    return FOrientation == poLandscape ? FLandscape : FPortrait;
}

void TRecordingPrinterPort::SetPrinterIndex(int Index)
{
    // The index is stored without a range check; TPrinter tests it before calling.
    FIndex = Index;
    FCalls.append(QStringLiteral("PrinterIndex %1").arg(Index));
}

void TRecordingPrinterPort::SetOrientation(TPrinterOrientation Value)
{
    FOrientation = Value;
    FCalls.append(Value == poLandscape ? QStringLiteral("Orientation poLandscape")
                                       : QStringLiteral("Orientation poPortrait"));
}

QStringList TRecordingPrinterPort::PaperNames()
{
    return FNames.isEmpty() ? QStringList() : QStringList{QStringLiteral("Default")};
}

void TRecordingPrinterPort::SetPaperIndex(int Index)
{
    FCalls.append(QStringLiteral("PaperIndex %1").arg(Index));
}

int TRecordingPrinterPort::DeviceCaps(int Index)
{
    const TPrinterFigures& f = Figures();
    switch (Index) {
    case LOGPIXELSX:
        return f.DpiX;
    case LOGPIXELSY:
        return f.DpiY;
    case PHYSICALOFFSETX:
        return f.OffsetX;
    case PHYSICALOFFSETY:
        return f.OffsetY;
    case PHYSICALWIDTH:
        // The figures hold one offset per axis, so the opposite margin is taken to be equal: 2378
        // + 2 * 50 gives a sheet 2478 dots wide.
        return f.PageWidth + 2 * f.OffsetX;
    case PHYSICALHEIGHT:
        return f.PageHeight + 2 * f.OffsetY;
    case HORZRES:
        return f.PageWidth;
    case VERTRES:
        return f.PageHeight;
    default:
        return 0;
    }
}

QPainter* TRecordingPrinterPort::BeginDoc(const QString& Title)
{
    FCalls.append(QStringLiteral("BeginDoc ") + Title);
    FDocuments.push_back(TRecordedDocument{Title, {}, false, false});
    // The device copies the figures, so they stay fixed for this document. The callback captures
    // this port and looks up the last page of the last document each time; it gives null when
    // there is none, and the operation is then not recorded.
    FDevice = std::make_unique<TDevice>(Figures(), [this]() -> TRecordedPage* {
        if (FDocuments.empty() || FDocuments.back().Pages.empty()) return nullptr;
        return &FDocuments.back().Pages.back();
    });
    // The first sheet exists before the painter does, so whatever is drawn has a page to land on.
    StartSheet();
    FPainter = std::make_unique<QPainter>(FDevice.get());
    return FPainter.get();
}

void TRecordingPrinterPort::StartSheet()
{
    FDocuments.back().Pages.emplace_back();
}

void TRecordingPrinterPort::NewPage()
{
    FCalls.append(QStringLiteral("NewPage"));
    // BeginDoc has already made sheet 1, so the first NewPage computes 1 + 1 = 2. A failure set
    // for page 2 therefore hits the first NewPage, while one set for page 1 never triggers. The
    // call is logged even when it fails, but no sheet is added.
    const int sheet = int(FDocuments.back().Pages.size()) + 1;
    if (FFailAtPage > 0 && sheet == FFailAtPage) throw EPrinter(QStringLiteral("Printer error"));
    StartSheet();
}

void TRecordingPrinterPort::EndDoc()
{
    CloseDocument(QStringLiteral("EndDoc"), &TRecordedDocument::Ended);
}

void TRecordingPrinterPort::Abort()
{
    CloseDocument(QStringLiteral("Abort"), &TRecordedDocument::Aborted);
}

// Shared end of EndDoc and Abort, which differ in the logged name and in the flag that Outcome
// points to.
void TRecordingPrinterPort::CloseDocument(const QString& Call, bool TRecordedDocument::*Outcome)
{
    FCalls.append(Call);
    // The painter is ended and released before the device it paints on.
    if (FPainter) FPainter->end();
    FPainter.reset();
    FDevice.reset();
    if (!FDocuments.empty()) FDocuments.back().*Outcome = true;
}

} // namespace vrex
