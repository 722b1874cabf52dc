// TForm: the top-level window, its modal loop and its close handling.
//
// ShowModal runs a QEventLoop of its own until ModalResult is set. Hiding the
// window (as a window does that opens another one in its place) does not end
// the loop, and while it runs Qt's "quit when the last window closes" is held
// off, so that a hidden modal window never ends the application either.
// While the loop runs the screen shows the normal cursor.
#include "Buttons.h"
#include "Forms.h"
#include "FormsClass.h"
#include "Menus.h"
#include "StdCtrls.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

namespace vrex {

// Here a control object drives one Qt top-level widget: the widget passes close requests and key
// presses to the form, while the form's fields remember what the widget is to look like once
// shown. FModalLoop is set just while ShowModal runs, and Close uses it to choose between ending
// the loop and hiding the window at once. A result set by SetModalResult makes the loop return to
// ShowModal, which then asks OnClose whether to finish or to run the loop again.
VREX_FORMS_PROPS(TForm, TWinControl)

// Hands the resizes of a form's native window to the form. Qt passes a resize
// of the window on to its widget only when the widget's size differs from the
// window's; a window that the window manager maximizes as it maps it can have
// that size before the widget is told of it, and the form then kept the
// layout of its first size inside a larger window. The window itself is
// always told.
class TFormWindowEvents : public QObject
{
  public:
    explicit TFormWindowEvents(TForm* Form, QObject* Parent) : QObject(Parent), FForm(Form) {}
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Resize) {
            const QSize size = static_cast<QResizeEvent*>(Event)->size();
            FForm->WindowSized(size.width(), size.height());
        }
        return false;
    }

  private:
    TForm* FForm;
};

class TFormWidget : public QWidget
{
  public:
    explicit TFormWidget(TForm* Form) : QWidget(nullptr, Qt::Window), FForm(Form) {}

  protected:
    void closeEvent(QCloseEvent* Event) override
    {
        // The window decides itself whether and how it closes.
        Event->ignore();
        FForm->Close();
    }
    void keyPressEvent(QKeyEvent* Event) override
    {
        // Qt passes a key press up to the window when the focused child ignores it, so a child
        // that uses Enter itself keeps it.
        if (!FForm->DialogKey(Event->key())) QWidget::keyPressEvent(Event);
    }

  private:
    TForm* FForm;
};

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner)
{
    auto* widget = new TFormWidget(this);
    widget->setAutoFillBackground(true);
    widget->resize(320, 240);
    FVisible = false;
    SetWidget(widget);
    SetColor(clBtnFace);
}

TForm::~TForm()
{
    if (Application()->MainForm() == this) Application()->SetMainForm(nullptr);
    // Controls first, while the window that holds their widgets still stands.
    const THeldHandlers held(this);
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
}

void TForm::SetCaption(const QString& Value)
{
    FCaption = Value;
    if (FWidget) FWidget->setWindowTitle(Value);
}

void TForm::SetWindowState(TWindowState Value)
{
    FWindowState = Value;
    // Before the window is shown the field alone is set; SetVisible reads it later and picks the
    // matching show call.
    if (!FWidget || !FWidget->isVisible()) return;
    if (Value == wsMaximized)
        FWidget->showMaximized();
    else if (Value == wsMinimized)
        FWidget->showMinimized();
    else
        FWidget->showNormal();
}

void TForm::SetBorderStyle(TFormBorderStyle Value)
{
    FBorderStyle = Value;
    if (!FWidget) return;
    Qt::WindowFlags flags = Qt::Window;
    // The frameless hint is added to the window type, whereas Qt::Dialog and Qt::Tool are types
    // themselves and so replace it.
    if (Value == bsNone) flags |= Qt::FramelessWindowHint;
    if (Value == bsDialog) flags = Qt::Dialog;
    if (Value == bsToolWindow || Value == bsSizeToolWin) flags = Qt::Tool;
    FWidget->setWindowFlags(flags);
    if (Value == bsSingle || Value == bsDialog || Value == bsToolWindow)
        FWidget->setFixedSize(FWidth, FHeight);
}

void TForm::SetMenu(TMainMenu* Value)
{
    FMenu = Value;
    if (Value && FWidget) {
        QMenuBar* bar = Value->MenuBar();
        bar->setParent(FWidget);
        bar->setGeometry(0, 0, FWidth, bar->sizeHint().height());
        bar->show();
    }
    // ClientOrigin and ClientHeight both depend on FMenu, so a new menu makes the children's
    // placing and alignment out of date.
    for (TControl* c : FControls)
        c->ApplyGeometry();
    Realign();
}

void TForm::SetActiveControl(TWinControl* Value)
{
    FActiveControl = Value;
    if (Value && FWidget && FWidget->isVisible()) Value->SetFocus();
}

TPoint TForm::ClientOrigin() const
{
    if (FMenu) return TPoint{0, FMenu->MenuBar()->sizeHint().height()};
    return TPoint{};
}

int TForm::ClientWidth() const
{
    return FWidth;
}

int TForm::ClientHeight() const
{
    // A form 240 high with a menu bar of 25 leaves 215; one lower than its menu bar gives 0, not a
    // negative height.
    return std::max(0, FHeight - ClientOrigin().Y);
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (FWidget && FPosition == poDesigned) FWidget->move(ALeft, ATop);
}

void TForm::Placed()
{
    if (FPosition == poScreenCenter || FPosition == poMainFormCenter) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // With a free area 1920 wide starting at 0 and a form 320 wide, the left edge is (1920
            // - 320) / 2 = 800.
            FWidget->move(area.left() + (area.width() - FWidth) / 2,
                          area.top() + (area.height() - FHeight) / 2);
        }
    }
}

void TForm::SetVisible(bool Value)
{
    FVisible = Value;
    if (!FWidget) return;
    if (!Value) {
        FWidget->hide();
        return;
    }
    Placed();
    if (FWindowState == wsMaximized)
        FWidget->showMaximized();
    else if (FWindowState == wsMinimized)
        FWidget->showMinimized();
    else
        FWidget->show();
    if (!FWindowWatched && FWidget->windowHandle()) {
        FWidget->windowHandle()->installEventFilter(new TFormWindowEvents(this, FWidget));
        FWindowWatched = true;
    }
    if (FActiveControl) FActiveControl->SetFocus();
    SafeCall(this, [this] {
        if (OnShow) OnShow(this);
    });
}

bool TForm::WidgetEvent(QEvent* Event)
{
    if (Event->type() == QEvent::Resize && FWidget) {
        const QSize size = static_cast<QResizeEvent*>(Event)->size();
        WindowSized(size.width(), size.height());
    }
    return TWinControl::WidgetEvent(Event);
}

void TForm::WindowSized(int Width, int Height)
{
    if (FMenu) FMenu->MenuBar()->setGeometry(0, 0, Width, FMenu->MenuBar()->sizeHint().height());
    if (Width == FWidth && Height == FHeight) return;
    FWidth = Width;
    FHeight = Height;
    Resized();
}

namespace {
// The first visible, enabled button of the form (at any depth) that Wanted picks.
TButton* FindButton(const TWinControl* Parent, bool (*Wanted)(const TButton*))
{
    // The search goes depth first in the order of Controls; a hidden or disabled parent rules out
    // everything inside it.
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        TControl* c = Parent->Controls(i);
        if (!c->Visible() || !c->Enabled()) continue;
        if (auto* b = dynamic_cast<TButton*>(c); b && Wanted(b)) return b;
        if (auto* w = dynamic_cast<TWinControl*>(c))
            if (TButton* b = FindButton(w, Wanted)) return b;
    }
    return nullptr;
}
} // namespace

bool TForm::DialogKey(int Key)
{
    TButton* button = nullptr;
    if (Key == Qt::Key_Escape) button = FindButton(this, [](const TButton* b) { return b->Cancel(); });
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
        button = FindButton(this, [](const TButton* b) { return b->Default(); });
    // False lets the widget hand the key on to Qt's usual handling.
    if (!button) return false;
    button->Click();
    return true;
}

void TForm::SetModalResult(TModalResult Value)
{
    FModalResult = Value;
    // The result is stored first because ShowModal reads it once exec returns; mrNone leaves the
    // loop running.
    if (FModalLoop && Value != mrNone) FModalLoop->exit();
}

void TForm::Close()
{
    if (FModalLoop) {
        // The loop runs OnClose when it sees the result.
        SetModalResult(mrCancel);
        return;
    }
    TCloseAction action = caHide;
    SafeCall(this, [&] {
        if (OnClose) OnClose(this, action);
    });
    if (action == caNone) return;
    Hide();
    // The main form closing ends the program.
    if (Application()->MainForm() == this) Application()->Terminate();
}

TModalResult TForm::ShowModal()
{
    // The window is used with the normal cursor, whatever busy cursor the
    // caller set while it made the window; the caller's cursor comes back
    // when the loop ends.
    const TBusyCursor normal(crDefault);
    QEventLoop loop;
    const bool quitOnLast = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    FModalResult = mrNone;
    FModalLoop = &loop;
    FWidget->setWindowModality(Qt::ApplicationModal);
    Show();
    for (;;) {
        if (FModalResult == mrNone) loop.exec(QEventLoop::DialogExec);
        // Left without a result: the application is quitting.
        if (FModalResult == mrNone) FModalResult = mrCancel;
        TCloseAction action = caHide;
        SafeCall(this, [&] {
            if (OnClose) OnClose(this, action);
        });
        if (action != caNone || QCoreApplication::closingDown()) break;
        FModalResult = mrNone;
    }
    FModalLoop = nullptr;
    if (FWidget) {
        FWidget->hide();
        FWidget->setWindowModality(Qt::NonModal);
    }
    FVisible = false;
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLast);
    return FModalResult;
}

} // namespace vrex
