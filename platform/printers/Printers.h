// The printer of the platform layer: the one process-wide Printer() with its
// printer list, orientation, device figures and print documents.
//
// TPrinter talks to a TPrinterPort. The real port stands on QPrinter and the
// CUPS printer list that Qt sees (a PDF file is not a printer: without a CUPS
// queue the list is empty). Tests install a TRecordingPrinterPort of given
// figures with SetPrinterPort; it records every document, page and
// orientation change, and paints on a device that keeps only what was drawn.
#pragma once

#include "VrexGlobal.h"

#include "SysUtils.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace vrex {

class TCanvas;

enum TPrinterOrientation
{
    poPortrait,
    poLandscape
};

// Indexes of GetDeviceCaps (the Win32 values).
constexpr int HORZRES = 8;           // printable width, device dots
constexpr int VERTRES = 10;          // printable height, device dots
constexpr int LOGPIXELSX = 88;       // dots per inch, horizontally
constexpr int LOGPIXELSY = 90;       // dots per inch, vertically
constexpr int PHYSICALWIDTH = 110;   // sheet width, device dots
constexpr int PHYSICALHEIGHT = 111;  // sheet height, device dots
constexpr int PHYSICALOFFSETX = 112; // sheet's left edge to the printable area, device dots
constexpr int PHYSICALOFFSETY = 113; // sheet's top edge to the printable area, device dots

// "Printing in progress", "Printer is not currently printing",
// "There is no default printer currently selected", "Printer selected is not valid".
class VREX_EXPORT EPrinter : public Exception
{
  public:
    using Exception::Exception;
};

// What TPrinter needs of a printer. Figures are those of the selected printer
// on its paper in the current orientation; BeginDoc returns the painter of
// the document, active until EndDoc or Abort. A port offers no paper to
// choose unless it says otherwise.
class VREX_EXPORT TPrinterPort
{
  public:
    virtual ~TPrinterPort();
    virtual QStringList PrinterNames() = 0;
    virtual int PrinterIndex() = 0; // -1 without printers
    virtual void SetPrinterIndex(int Index) = 0;
    virtual TPrinterOrientation Orientation() = 0;
    virtual void SetOrientation(TPrinterOrientation Value) = 0;
    // The papers of the selected printer, by the names the user is shown.
    virtual QStringList PaperNames() { return {}; }
    virtual int PaperIndex() { return -1; } // -1 when the paper is none of them
    virtual void SetPaperIndex(int) {}
    virtual int DeviceCaps(int Index) = 0; // 0 for an index it does not know
    virtual int PageWidth() = 0;           // printable area, device dots
    virtual int PageHeight() = 0;
    // Starts a document; raises EPrinter when the printer cannot start one.
    virtual QPainter* BeginDoc(const QString& Title) = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    virtual void Abort() = 0;
    // The Qt printer behind the port, for the set-up dialog; none for a test port.
    virtual QPrinter* QtPrinter() { return nullptr; }
};

class VREX_EXPORT TPrinter
{
  public:
    explicit TPrinter(std::unique_ptr<TPrinterPort> Port);
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;
    ~TPrinter(); // aborts an open document

    // The installed printers; empty when there is none.
    QStringList Printers() const;
    int PrinterIndex() const;
    // EPrinter "Printer selected is not valid" outside 0 .. count - 1;
    // "Printing in progress" while a document is open.
    void SetPrinterIndex(int Index);
    TPrinterOrientation Orientation() const;
    // "Printing in progress" while a document is open.
    void SetOrientation(TPrinterOrientation Value);
    // The papers the selected printer prints on, by the names its queue
    // gives them ("A4", "US Letter"); empty without printers. Choosing
    // another printer goes back to that printer's default paper.
    QStringList Papers() const;
    int PaperIndex() const; // -1 without papers
    // EPrinter "Paper selected is not valid" outside 0 .. count - 1;
    // "Printing in progress" while a document is open. A paper whose size
    // the queue cannot tell at that moment leaves the paper as it was.
    void SetPaperIndex(int Index);

    // The device figures of the selected printer: LOGPIXELSX, LOGPIXELSY,
    // PHYSICALOFFSETX, PHYSICALOFFSETY, ...; 0 without printers.
    int GetDeviceCaps(int Index) const;
    int PageWidth() const; // printable area in device dots
    int PageHeight() const;

    // The job name of the next document.
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }

    // "There is no default printer currently selected" without printers,
    // "Printing in progress" when a document is open.
    void BeginDoc();
    // "Printer is not currently printing" when no document is open.
    void NewPage();
    void EndDoc();
    // Drops the open document, if any.
    void Abort();
    bool Printing() const { return FPrinting; }
    bool Aborted() const { return FAborted; }
    int PageNumber() const { return FPageNumber; } // 1-based while printing

    // The canvas of the open document, in device dots from the printable
    // area's top-left corner; "Printer is not currently printing" otherwise.
    TCanvas* Canvas();

    TPrinterPort& Port() { return *FPort; }

  private:
    void CheckPrinting(bool Expected) const;
    void CloseCanvas();
    std::unique_ptr<TPrinterPort> FPort;
    std::unique_ptr<TCanvas> FCanvas;
    QString FTitle;
    bool FPrinting = false;
    bool FAborted = false;
    int FPageNumber = 0;
};

// The process-wide printer, created with the real port on first use.
VREX_EXPORT TPrinter* Printer();
// Replaces the global printer by one on Port; nullptr goes back to the real port.
VREX_EXPORT void SetPrinterPort(std::unique_ptr<TPrinterPort> Port);

// ---------------------------------------------------------------------------
// A printer of given figures that records what is done with it.

struct VREX_EXPORT TPrinterFigures
{
    int DpiX = 300;
    int DpiY = 300;
    int OffsetX = 50; // device dots
    int OffsetY = 50;
    int PageWidth = 2378; // printable area, device dots
    int PageHeight = 3407;
};

struct VREX_EXPORT TRecordedPage
{
    int Operations = 0; // drawing operations that reached the page; 0 is a blank sheet
    QStringList Texts;  // the texts drawn, in order
};

struct VREX_EXPORT TRecordedDocument
{
    QString Title;
    std::vector<TRecordedPage> Pages;
    bool Ended = false;
    bool Aborted = false;
};

class VREX_EXPORT TRecordingPrinterPort : public TPrinterPort
{
  public:
    // Portrait figures; landscape swaps the page size and the offsets.
    explicit TRecordingPrinterPort(const TPrinterFigures& Portrait = {},
                                   const QStringList& Names = {QStringLiteral("Recorder")});
    TRecordingPrinterPort(const TPrinterFigures& Portrait, const TPrinterFigures& Landscape,
                          const QStringList& Names);
    ~TRecordingPrinterPort() override;

    QStringList PrinterNames() override { return FNames; }
    int PrinterIndex() override { return FIndex; }
    void SetPrinterIndex(int Index) override;
    TPrinterOrientation Orientation() override { return FOrientation; }
    void SetOrientation(TPrinterOrientation Value) override;
    // One paper, "Default", the sheet of its figures; none without printers.
    QStringList PaperNames() override;
    int PaperIndex() override { return FNames.isEmpty() ? -1 : 0; }
    void SetPaperIndex(int Index) override;
    int DeviceCaps(int Index) override;
    int PageWidth() override { return Figures().PageWidth; }
    int PageHeight() override { return Figures().PageHeight; }
    QPainter* BeginDoc(const QString& Title) override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;

    // Calls in order: "Orientation poLandscape", "PrinterIndex 1", "PaperIndex 0",
    // "BeginDoc <title>", "NewPage", "EndDoc", "Abort".
    const QStringList& Calls() const { return FCalls; }
    const std::vector<TRecordedDocument>& Documents() const { return FDocuments; }
    // Makes the NewPage that would start sheet Page (1-based) raise EPrinter
    // "Printer error"; 0 never fails.
    void SetFailAtPage(int Page) { FFailAtPage = Page; }
    void ClearCalls() { FCalls.clear(); }

  private:
    class TDevice;
    const TPrinterFigures& Figures() const;
    void StartSheet();
    void CloseDocument(const QString& Call, bool TRecordedDocument::*Outcome);
    TPrinterFigures FPortrait;
    TPrinterFigures FLandscape;
    QStringList FNames;
    int FIndex = 0;
    TPrinterOrientation FOrientation = poPortrait;
    QStringList FCalls;
    std::vector<TRecordedDocument> FDocuments;
    std::unique_ptr<TDevice> FDevice;
    std::unique_ptr<QPainter> FPainter;
    int FFailAtPage = 0;
};

} // namespace vrex
