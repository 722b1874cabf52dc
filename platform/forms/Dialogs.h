// Dialogs of the platform layer that the engine calls.
//
// MessageDlg shows a message box with the platform's captions and buttons and
// returns the modal result of the button pressed. Tests answer it through
// SetMessageDlgAnswer, which sees the text, the type and the buttons.
//
// TPrinterSetupDialog sets up the global printer: the queue, the paper
// among those the queue supports, and the orientation. It is no print dialog:
// nothing about a document (copies, page set, range) is asked or left on
// the printer. Tests answer it through SetPrinterSetupAnswer instead of
// showing a window.
#pragma once

#include "VrexGlobal.h"

#include "Classes.h"
#include "Controls.h"

#include <QString>
#include <functional>
#include <initializer_list>

namespace vrex {

class TPrinter;

class VREX_EXPORT TPrinterSetupDialog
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
VREX_EXPORT void SetPrinterSetupAnswer(std::function<bool(TPrinter&)> Answer);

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
class VREX_EXPORT TMsgDlgButtons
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
VREX_EXPORT TModalResult MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                    int HelpCtx);

// Answers every MessageDlg in place of the window. An empty function shows
// the real message box again.
using TMessageDlgAnswer = std::function<TModalResult(const QString& Msg, TMsgDlgType, TMsgDlgButtons)>;
VREX_EXPORT void SetMessageDlgAnswer(TMessageDlgAnswer Answer);

// ---------------------------------------------------------------------------
// File and colour dialogs. Each Execute shows Qt's dialog and returns True
// when the user confirmed; tests answer every Execute of a kind through its
// seam instead (an empty function shows the real dialog again).

// The open dialog; the save dialog and the picture dialog are kinds of it.
class VREX_EXPORT TOpenDialog : public TComponent
{
  public:
    VREX_PERSISTENT(TOpenDialog, TComponent)
    explicit TOpenDialog(TComponent* AOwner);
    // Appended (after a dot) to a chosen name that has no extension.
    const QString& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const QString& Value) { FDefaultExt = Value; }
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& Value) { FFileName = Value; }
    // The platform's filter: "Text|*.txt;*.log|All|*.*", description and
    // masks in turn.
    const QString& Filter() const { return FFilter; }
    void SetFilter(const QString& Value) { FFilter = Value; }
    int FilterIndex() const { return FFilterIndex; } // 1-based
    void SetFilterIndex(int Value) { FFilterIndex = Value; }
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }
    const QString& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const QString& Value) { FInitialDir = Value; }
    // Whether this kind asks for a name to save under.
    virtual bool Saving() const { return false; }
    // The chosen name goes to FileName.
    virtual bool Execute();

  private:
    QString FDefaultExt;
    QString FFileName;
    QString FFilter;
    int FFilterIndex = 1;
    QString FTitle;
    QString FInitialDir;
};

class VREX_EXPORT TSaveDialog : public TOpenDialog
{
  public:
    VREX_PERSISTENT(TSaveDialog, TOpenDialog)
    explicit TSaveDialog(TComponent* AOwner);
    bool Saving() const override { return true; }
};

// The Qt filter for the platform's filter text ("Text (*.txt);;All (*.*)").
VREX_EXPORT QString QtFileFilter(const QString& Filter);

// Answers every Execute of an open, save or picture dialog: the function may
// set the dialog's FileName and returns the result.
VREX_EXPORT void SetFileDialogAnswer(std::function<bool(TOpenDialog& Dialog)> Answer);

class VREX_EXPORT TColorDialog : public TComponent
{
  public:
    VREX_PERSISTENT(TColorDialog, TComponent)
    explicit TColorDialog(TComponent* AOwner);
    // The colour shown first, and the colour chosen.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    bool Execute();

  private:
    TColor FColor = clBlack;
};

// Answers every TColorDialog::Execute: the function may change the colour.
VREX_EXPORT void SetColorDialogAnswer(std::function<bool(TColor& Color)> Answer);

} // namespace vrex
