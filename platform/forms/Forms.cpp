// Application and screen: thin seams over QCoreApplication and the override
// cursor of QGuiApplication.
#include "Forms.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>

namespace vrex {

namespace {
// Holds the process-wide application and screen objects and maps their calls onto Qt. The title
// lives in a function-local static shared by all callers. Cursor requests go through TScreen,
// which keeps at most one entry of its own on Qt's override stack, and TBusyCursor saves and
// restores the cursor through it.
QString& TitleStore()
{
    static QString title;
    return title;
}

Qt::CursorShape ShapeOf(TCursor Cursor)
{
    switch (Cursor) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crUpArrow:
        return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
        return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag:
        return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo:
        return Qt::ForbiddenCursor;
    case crHSplit:
        return Qt::SplitHCursor;
    case crVSplit:
        return Qt::SplitVCursor;
    case crAppStart:
        return Qt::BusyCursor;
    case crHelp:
        return Qt::WhatsThisCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    // Also covers crDefault and any value not listed.
    default:
        return Qt::ArrowCursor;
    }
}
} // namespace

QCursor ToQCursor(TCursor Cursor)
{
    return QCursor(ShapeOf(Cursor));
}

QString TApplication::Title() const
{
    // Setting an empty title therefore brings the Qt application name back.
    if (TitleStore().isEmpty()) return QCoreApplication::applicationName();
    return TitleStore();
}

void TApplication::SetTitle(const QString& Value)
{
    TitleStore() = Value;
}

void TApplication::ProcessMessages()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int TApplication::Run()
{
    // A Terminate that came before Run keeps the form from being shown and makes Run return 0
    // without entering the loop.
    if (FMainForm && !FTerminated) FMainForm->Show();
    const int code = FTerminated || !QCoreApplication::instance() ? 0 : QCoreApplication::exec();
    FTerminated = false; // ended: a later Run runs again
    return code;
}

void TApplication::Terminate()
{
    // QCoreApplication::exit does nothing when no loop is running, so the flag carries the request
    // over to the next Run.
    FTerminated = true;
    QCoreApplication::exit(0);
}

void TScreen::SetCursor(TCursor Value)
{
    // Recorded even without a GUI application, so Cursor() still returns what was set.
    FCursor = Value;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (Value == crDefault) {
        if (FOverriding) QGuiApplication::restoreOverrideCursor();
        FOverriding = false;
    } else if (FOverriding) {
        // Replaces the entry already on the stack instead of pushing another, so a single restore
        // undoes any series of changes, such as crHourGlass, then crSizeWE, then crDefault.
        QGuiApplication::changeOverrideCursor(QCursor(ShapeOf(Value)));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(ShapeOf(Value)));
        FOverriding = true;
    }
}

TApplication* Application()
{
    static TApplication application;
    return &application;
}

TScreen* Screen()
{
    static TScreen screen;
    return &screen;
}

// FSaved is read before the new cursor is set. Nested scopes unwind in reverse: the inner one
// gives back the outer's cursor, the outer one what it found.
TBusyCursor::TBusyCursor(TCursor Cursor) : FSaved(Screen()->Cursor())
{
    Screen()->SetCursor(Cursor);
}

TBusyCursor::~TBusyCursor()
{
    Screen()->SetCursor(FSaved);
}

// Built on the first call and kept, so fonts installed later do not appear. The screen owns the
// list; callers must not delete it.
TStrings* TScreen::Fonts()
{
    if (!FFonts) {
        FFonts = std::make_unique<TStringList>();
        QStringList families = QFontDatabase::families();
        families.sort(Qt::CaseInsensitive);
        for (const QString& family : families)
            FFonts->Add(family);
    }
    return FFonts.get();
}

TPoint GetCursorPos()
{
    const QPoint pos = QCursor::pos();
    return TPoint{pos.x(), pos.y()};
}

bool GetCursorPos(TPoint& Point)
{
    Point = GetCursorPos();
    return true;
}

} // namespace vrex
