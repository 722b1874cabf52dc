// The modal loop: ShowModal returns the result a button sets, hiding the
// window does not end the loop, loops nest, OnClose may refuse, and the
// close box ends with mrCancel.
#include "Buttons.h"
#include "Forms.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vrex;

namespace {
TEST(Modal, ButtonResultEndsTheLoopAndHidingDoesNot)
{
    TForm form(nullptr);
    form.SetCaption(QStringLiteral("Modal"));
    auto* ok = new TBitBtn(&form);
    ok->SetParent(&form);
    ok->SetKind(bkOK);
    int closes = 0;
    form.OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    QTimer::singleShot(0, [&] {
        form.Hide();
        // Still running although hidden: the next event is handled in it.
        QTimer::singleShot(20, [&] {
            EXPECT_TRUE(form.Modal());
            form.Show();
            ok->Click();
        });
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(form.Modal());
    EXPECT_FALSE(form.Widget()->isVisible());
}

TEST(Modal, NestedLoopsEndInnerFirstAndQuitOnLastWindowIsRestored)
{
    QGuiApplication::setQuitOnLastWindowClosed(true);
    TForm outer(nullptr);
    TForm inner(nullptr);
    TModalResult innerResult = mrNone;
    QTimer::singleShot(0, [&] {
        // The outer window hides itself and opens another, as the editor does.
        outer.Hide();
        QTimer::singleShot(0, [&] { inner.SetModalResult(mrYes); });
        innerResult = inner.ShowModal();
        outer.Show();
        QTimer::singleShot(0, [&] { outer.SetModalResult(mrAbort); });
    });
    EXPECT_EQ(outer.ShowModal(), mrAbort);
    EXPECT_EQ(innerResult, mrYes);
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
}

// A busy cursor set while the window was made does not stand over it.
TEST(Modal, TheLoopShowsTheNormalCursorAndGivesBackTheOneItFound)
{
    Screen()->SetCursor(crHourGlass);
    TForm form(nullptr);
    TCursor during = crHourGlass;
    bool overridden = true;
    QTimer::singleShot(0, [&] {
        during = Screen()->Cursor();
        overridden = QGuiApplication::overrideCursor() != nullptr;
        form.SetModalResult(mrOk);
    });
    form.ShowModal();
    EXPECT_EQ(during, crDefault);
    EXPECT_FALSE(overridden);
    EXPECT_EQ(Screen()->Cursor(), crHourGlass);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    Screen()->SetCursor(crDefault);
}

// Closing the main form ends the application's loop; closing another form,
// or a main form whose OnClose refuses, does not.
TEST(Modal, ClosingTheMainFormEndsRun)
{
    TForm main(nullptr);
    TForm other(nullptr);
    Application()->SetMainForm(&main);
    bool refuse = true;
    main.OnClose = [&](TObject*, TCloseAction& Action) {
        if (refuse) Action = caNone;
    };
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(main.Visible());
        other.Show();
        other.Close();
        main.Close(); // refused
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(main.Visible());
            refuse = false;
            main.Close();
        });
    });
    EXPECT_EQ(Application()->Run(), 0);
    EXPECT_FALSE(main.Visible());
    Application()->SetMainForm(nullptr);
}

TEST(Modal, OnCloseCanRefuseAndTheCloseBoxCancels)
{
    TForm form(nullptr);
    int refusals = 1;
    form.OnClose = [&](TObject*, TCloseAction& Action) {
        if (refusals-- > 0) Action = caNone;
    };
    QTimer::singleShot(0, [&] {
        form.SetModalResult(mrOk); // refused: the loop goes on
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(form.Modal());
            EXPECT_EQ(form.ModalResult(), mrNone);
            form.Widget()->close(); // the window's close box
        });
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST(Modal, EscapePressesTheCancelButtonAndEnterTheDefault)
{
    TForm form(nullptr);
    auto* ok = new TBitBtn(&form);
    ok->SetParent(&form);
    ok->SetKind(bkOK);
    auto* cancel = new TBitBtn(&form);
    cancel->SetParent(&form);
    cancel->SetKind(bkCancel);
    EXPECT_EQ(ok->Caption(), QStringLiteral("OK"));
    EXPECT_EQ(cancel->Caption(), QStringLiteral("Cancel"));
    for (const auto& c : {std::pair{Qt::Key_Escape, mrCancel}, std::pair{Qt::Key_Return, mrOk}}) {
        const Qt::Key key = c.first;
        QTimer::singleShot(0, [&form, key] {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(form.Widget(), &press);
        });
        EXPECT_EQ(form.ShowModal(), c.second);
    }
}
} // namespace
