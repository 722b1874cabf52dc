// Application and screen of the platform layer, the part that the engine
// needs: the title and one pass of the message queue, and the screen's one
// cursor value, which stands for Qt's application override cursor.
#pragma once

#include <QString>

// The platform's cursor identities.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;

class TApplication
{
  public:
    // The application's title; the Qt application name until one is set.
    QString Title() const;
    void SetTitle(const QString& Value);
    // Handles the events that are waiting, then returns; never waits for more.
    void ProcessMessages();
};

class TScreen
{
  public:
    // crDefault means no override: every window shows its own cursor.
    TCursor Cursor() const { return FCursor; }
    // Any other value becomes the application's one override cursor.
    void SetCursor(TCursor Value);

  private:
    TCursor FCursor = crDefault;
    bool FOverriding = false; // an override cursor of ours is on Qt's stack
};

// The process-wide objects; they need a QApplication only when used.
TApplication* Application();
TScreen* Screen();

// Shows a cursor (the hour glass by default) for its lifetime and then
// restores the cursor it found, however the scope is left.
class TBusyCursor
{
  public:
    explicit TBusyCursor(TCursor Cursor = crHourGlass);
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

  private:
    TCursor FSaved;
};
