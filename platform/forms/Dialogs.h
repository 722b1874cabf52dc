// Dialogs of the platform layer that the engine calls.
//
// MessageDlg shows a message box with the platform's captions and buttons and
// returns the modal result of the button pressed. Tests answer it through
// SetMessageDlgAnswer, which sees the text, the type and the buttons.
//
// TPrinterSetupDialog shows Qt's print dialog on the global printer (printer,
// paper and orientation; no page range or copies), which writes what the
// user chose back into the printer. Tests answer it through
// SetPrinterSetupAnswer instead of showing a window.
#pragma once

#include "Controls.h"

#include <QString>
#include <functional>
#include <initializer_list>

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

enum TMsgDlgType
{
    mtWarning,
    mtError,
    mtInformation,
    mtConfirmation,
    mtCustom
};
enum TMsgDlgBtn
{
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};

// A set of message box buttons: {mbOK, mbCancel}.
class TMsgDlgButtons
{
  public:
    TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> Buttons)
    {
        for (TMsgDlgBtn b : Buttons)
            FBits |= 1u << b;
    }
    bool Contains(TMsgDlgBtn Button) const { return FBits & (1u << Button); }
    friend bool operator==(const TMsgDlgButtons&, const TMsgDlgButtons&) = default;

  private:
    unsigned FBits = 0;
};

// Shows Msg in a modal message box captioned after its type ("Warning",
// "Error", "Information", "Confirm"; the application title for mtCustom) and
// returns the modal result of the button pressed; closing the box without a
// button gives mrCancel when Cancel is offered, else the result of the only
// or first button. HelpCtx is accepted and not used: there is no help file.
TModalResult MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);

// Answers every MessageDlg in place of the window. An empty function shows
// the real message box again.
using TMessageDlgAnswer = std::function<TModalResult(const QString& Msg, TMsgDlgType, TMsgDlgButtons)>;
void SetMessageDlgAnswer(TMessageDlgAnswer Answer);
