// Forms, application and screen of the platform layer.
//
// TApplication: the title, one pass of the message queue, the main form and
// its loop (closing the main form ends the application), and the idle hook:
// whenever the event loop has nothing left to do (in the main loop and in
// every modal loop alike) every live action list runs its actions' update
// handlers. TScreen: the one cursor value, which stands for Qt's application
// override cursor, and the font names. TForm: a top-level window whose
// ShowModal runs a loop of its own until ModalResult is set; hiding the
// window does not end that loop. TScrollBox: a scrolling client area whose
// children are placed by explicit positions relative to what is visible.
#pragma once

#include "VrexGlobal.h"

#include "Controls.h"

#include <QString>
#include <memory>

class QEventLoop;

namespace vrex {

class TForm;

class VREX_EXPORT TApplication
{
  public:
    // The application's title; the Qt application name until one is set.
    QString Title() const;
    void SetTitle(const QString& Value);
    // Handles the events that are waiting, then returns; never waits for more.
    void ProcessMessages();
    // Runs every action list's update handlers now, as the idle hook does.
    void Idle();

    // The program's main form: once it closes (its OnClose letting it), the
    // application ends, as when its last window is closed. None by default.
    TForm* MainForm() const { return FMainForm; }
    void SetMainForm(TForm* Form) { FMainForm = Form; }
    // Shows the main form and handles events until the application ends
    // (the main form closed, or Terminate); returns the exit code.
    int Run();
    // Ends Run, and every event loop running in it.
    void Terminate();

  private:
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
};

class VREX_EXPORT TScreen
{
  public:
    // crDefault means no override: every window shows its own cursor.
    TCursor Cursor() const { return FCursor; }
    // Any other value becomes the application's one override cursor.
    void SetCursor(TCursor Value);

    // The names of the fonts installed, sorted.
    TStrings* Fonts();

  private:
    std::unique_ptr<TStringList> FFonts;
    TCursor FCursor = crDefault;
    bool FOverriding = false; // an override cursor of ours is on Qt's stack
};

// The process-wide objects; they need a QApplication only when used.
VREX_EXPORT TApplication* Application();
VREX_EXPORT TScreen* Screen();

// Shows a cursor (the hour glass by default) for its lifetime and then
// restores the cursor it found, however the scope is left.
class VREX_EXPORT TBusyCursor
{
  public:
    explicit TBusyCursor(TCursor Cursor = crHourGlass);
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

  private:
    TCursor FSaved;
};

// The mouse pointer's position on the screen.
VREX_EXPORT TPoint GetCursorPos();
VREX_EXPORT bool GetCursorPos(TPoint& Point);

class TMainMenu;
class TScrollBox;

enum TPosition
{
    poDesigned,
    poDefault,
    poScreenCenter,
    poMainFormCenter
};
enum TWindowState
{
    wsNormal,
    wsMinimized,
    wsMaximized
};
enum TFormBorderStyle
{
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

class VREX_EXPORT TForm : public TWinControl
{
  public:
    VREX_PERSISTENT(TForm, TWinControl)
    // A hidden window of 320 x 240, colour clBtnFace, sizeable.
    explicit TForm(TComponent* AOwner);
    ~TForm() override; // frees the owned components first, then the window

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* Value);
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Value);

    // Shows the window and runs its own event loop until ModalResult is set
    // (a button with a modal result, Close, the close box); OnClose may keep
    // it open with caNone. The window is hidden again before this returns.
    // The loop shows the normal cursor and gives back the one it found.
    TModalResult ShowModal();
    bool Modal() const { return FModalLoop != nullptr; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value);
    // Modal: ends the loop with mrCancel. Otherwise OnClose, then hides.
    void Close();
    void SetVisible(bool Value) override;

    TPoint ClientOrigin() const override;
    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    TNotifyEvent OnShow;
    TCloseEvent OnClose;

  protected:
    friend class TFormWidget;
    friend class TFormWindowEvents;
    bool WidgetEvent(QEvent* Event) override;
    // Esc presses the cancel button, Enter the default one.
    bool DialogKey(int Key);
    void Placed();
    // The window now has Width x Height: the menu bar and the controls follow.
    void WindowSized(int Width, int Height);

  private:
    bool FWindowWatched = false; // the window's own resizes reach WindowSized
    QString FCaption;
    TPosition FPosition = poDesigned;
    TWindowState FWindowState = wsNormal;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TMainMenu* FMenu = nullptr;
    TWinControl* FActiveControl = nullptr;
    TModalResult FModalResult = mrNone;
    QEventLoop* FModalLoop = nullptr;
};

// One scroll bar of a scroll box.
class VREX_EXPORT TControlScrollBar
{
  public:
    int Position() const;
    void SetPosition(int Value); // kept within 0 .. Range - visible size
    int ScrollPos() const { return Position(); }
    int Range() const;
    bool Tracking() const { return FTracking; }
    void SetTracking(bool Value);
    bool IsScrollBarVisible() const;

  private:
    friend class TScrollBox;
    TScrollBox* FBox = nullptr;
    bool FHorizontal = true;
    bool FTracking = false;
};

// A scroll box's client size and the bars that take room from it.
struct VREX_EXPORT TScrollBoxClient
{
    int Width;
    int Height;
    bool Horz;
    bool Vert;
};

class VREX_EXPORT TScrollBox : public TWinControl
{
  public:
    VREX_PERSISTENT(TScrollBox, TWinControl)
    explicit TScrollBox(TComponent* AOwner);
    TControlScrollBar& HorzScrollBar() { return FHorz; }
    TControlScrollBar& VertScrollBar() { return FVert; }
    QWidget* ClientWidget() const override;
    int ClientWidth() const override;
    int ClientHeight() const override;
    // Recomputes the ranges from the children's extent.
    void UpdateScrollRange();

  protected:
    friend class TControlScrollBar;
    void ControlChanged(TControl* Control) override;
    bool WidgetEvent(QEvent* Event) override;
    void Resized() override;
    void ScrollTo(int X, int Y); // moves the children so that (X, Y) is at the top left

  private:
    TScrollBoxClient Fit() const; // the client area and the bars the extent needs
    bool KeepingVert() const;
    TControlScrollBar FHorz;
    TControlScrollBar FVert;
    int FScrollX = 0;
    int FScrollY = 0;
    bool FScrolling = false;
    bool FInResize = false;
    bool FResizeAgain = false;
    bool FKeepVert = false; // a vertical bar kept on where the contents would not settle
    int FKeptWidth = 0;     // ... for this size of the box
    int FKeptHeight = 0;
    int FKeptExtent = -1; // ... and this vertical extent of its contents
    int FClientW = -1; // the client size last reported by OnResize
    int FClientH = -1;
};

} // namespace vrex
