// Dialogs of the platform layer that the engine calls.
//
// TPrinterSetupDialog shows Qt's print dialog on the global printer (printer,
// paper and orientation; no page range or copies), which writes what the
// user chose back into the printer. Tests answer it through
// SetPrinterSetupAnswer instead of showing a window.
#pragma once

#include <functional>

class TPrinter;

class TPrinterSetupDialog
{
  public:
    TPrinterSetupDialog() = default;
    TPrinterSetupDialog(const TPrinterSetupDialog&) = delete;
    TPrinterSetupDialog& operator=(const TPrinterSetupDialog&) = delete;

    // True when the user confirmed. Without printers nothing is shown and the
    // result is False; so it is on a printer port that has no Qt printer.
    bool Execute();
};

// Answers every TPrinterSetupDialog::Execute in place of the window: the
// function may change the printer (its orientation, say) and returns the
// result. An empty function shows the real dialog again.
void SetPrinterSetupAnswer(std::function<bool(TPrinter&)> Answer);
