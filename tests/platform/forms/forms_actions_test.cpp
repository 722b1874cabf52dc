// Actions: linked tool buttons and menu items follow the action, clicks run
// it, and the idle hook runs the update handlers while a modal loop idles.
#include "ActnList.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "Menus.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vrex;

namespace {
// Checks that actions keep their linked menu items and tool buttons in step, and that a click on
// either reaches the action's handler. State flows from an update handler to the action and on to
// its controls, while a click travels the other way. The first test needs a running modal loop,
// since update handlers run when it idles; the others call or click directly. The last one covers
// teardown, where the order in which a form frees its components decides what may still run.
TEST(Actions, UpdateRunsOnIdleInsideAModalLoopAndLinkedControlsFollow)
{
    TForm form(nullptr);
    auto* images = new TImageList(&form);
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    images->Add(red, clRed); // all transparent
    // Added without a transparent colour, this copy stays solid red at index 1, the index that the
    // action uses for its icon.
    images->Add(red);
    auto* actions = new TActionList(&form);
    actions->SetImages(images);
    auto* next = new TAction(&form);
    next->SetActionList(actions);
    next->SetCaption(QStringLiteral("Next Page"));
    next->SetHint(QStringLiteral("Next Page"));
    next->SetImageIndex(1);
    auto* show = new TAction(&form);
    show->SetActionList(actions);
    int page = 0;
    const int last = 2;
    next->OnExecute = [&](TObject*) { ++page; };
    // Enabled for pages 0 and 1 and disabled at page 2. The controls change only after this has
    // run, so a check straight after ++page would still see the old state.
    next->OnUpdate = [&](TObject* Sender) { static_cast<TAction*>(Sender)->SetEnabled(page < last); };
    bool listShown = false;
    show->OnUpdate = [&](TObject*) { show->SetChecked(listShown); };
    show->OnExecute = [&](TObject*) {};

    auto* bar = new TToolBar(&form);
    bar->SetParent(&form);
    bar->SetImages(images);
    auto* button = new TToolButton(&form);
    button->SetParent(bar);
    button->SetAction(next);
    auto* check = new TToolButton(&form);
    check->SetParent(bar);
    check->SetStyle(tbsCheck);
    check->SetAction(show);
    check->SetHint(QStringLiteral("Pages List")); // its own hint after the action's
    auto* menu = new TPopupMenu(&form);
    menu->SetImages(images);
    auto* item = new TMenuItem(&form);
    item->SetAction(next);
    menu->Items()->Add(item);
    auto* checkItem = new TMenuItem(&form);
    checkItem->SetAction(show);
    menu->Items()->Add(checkItem);

    EXPECT_EQ(item->Caption(), QStringLiteral("Next Page"));
    EXPECT_EQ(item->QtAction()->text(), QStringLiteral("Next Page"));
    EXPECT_FALSE(item->QtAction()->icon().isNull());
    EXPECT_EQ(button->Hint(), QStringLiteral("Next Page"));
    EXPECT_EQ(check->Hint(), QStringLiteral("Pages List"));

    int steps = 0;
    // A named std::function rather than a plain lambda, because it schedules itself again. It
    // captures the test's locals by reference, which is sound as long as the modal loop ends
    // before the test does.
    std::function<void()> step = [&] {
        ++steps;
        if (page < last) {
            EXPECT_TRUE(button->Enabled());
            // Page goes from 0 to 1 on the first step and from 1 to 2 on the second; the third
            // step finds it at the last page and takes the other branch.
            item->QtAction()->trigger(); // the menu item runs the action
        } else {
            EXPECT_FALSE(button->Enabled());
            EXPECT_FALSE(item->Enabled());
            EXPECT_FALSE(item->QtAction()->isEnabled());
            listShown = true;
            // The new value of listShown reaches the button and the menu item only through the
            // update handler, so the checks wait 30 ms for the loop to go idle.
            QTimer::singleShot(30, [&] {
                EXPECT_TRUE(check->Down());
                EXPECT_TRUE(checkItem->QtAction()->isChecked());
                // This ends ShowModal; if the step never got here, the test would wait in the
                // modal loop.
                form.SetModalResult(mrOk);
            });
            // Without this return another step would be scheduled after the final checks.
            return;
        }
        QTimer::singleShot(30, step);
    };
    // Fires only once an event loop runs, which is inside the ShowModal call below.
    QTimer::singleShot(0, step);
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(page, last);
    // A disabled action does not run from its button.
    button->Click();
    EXPECT_EQ(page, last);
}

TEST(Actions, CheckButtonTogglesBeforeTheActionRunsAndRadioItemsExcludeEachOther)
{
    TForm form(nullptr);
    auto* actions = new TActionList(&form);
    auto* toggle = new TAction(&form);
    toggle->SetActionList(actions);
    bool downWhenRun = false;
    auto* bar = new TToolBar(&form);
    bar->SetParent(&form);
    auto* check = new TToolButton(&form);
    check->SetParent(bar);
    check->SetStyle(tbsCheck);
    check->SetAction(toggle);
    // Records the button's state at the moment the action runs, which shows that the toggle comes
    // first. Checking after the click could not tell the order.
    toggle->OnExecute = [&](TObject*) { downWhenRun = check->Down(); };
    // Clicks the Qt widget itself, so the toggle takes the same path as a user's click.
    static_cast<QToolButton*>(check->Widget())->click();
    EXPECT_TRUE(downWhenRun);

    // The menu is declared before its items, so the items are destroyed first, while the menu they
    // were added to still exists.
    TPopupMenu menu(nullptr);
    TMenuItem a(nullptr), b(nullptr);
    for (TMenuItem* m : {&a, &b}) {
        m->SetRadioItem(true);
        m->SetGroupIndex(1);
        menu.Items()->Add(m);
    }
    a.SetChecked(true);
    // Both items are radio items of group 1, so checking the second clears the first.
    b.SetChecked(true);
    EXPECT_FALSE(a.Checked());
    EXPECT_TRUE(b.Checked());
    TMenuItem line(nullptr);
    line.SetCaption(QStringLiteral("-"));
    menu.Items()->Add(&line);
    EXPECT_TRUE(line.QtAction()->isSeparator());
}

TEST(Actions, ImageListMakesTheTransparentColourSeeThrough)
{
    TImageList list(nullptr);
    list.SetSize(18, 18);
    QImage image(9, 9, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(255, 0, 255));
    // The key colour has equal red and blue parts, so it matches the pixel whichever of the two
    // comes first in the number.
    list.Add(image, TColor(0xFF00FF));
    const QImage stored = list.Pixmap(0).toImage();
    EXPECT_EQ(stored.size(), QSize(18, 18));
    // The 9 x 9 image is stored at 18 x 18, so this corner comes from source pixel (8, 8), which
    // is white and must stay opaque.
    EXPECT_EQ(qAlpha(stored.pixel(17, 17)), 255);
    // An index past the end gives a null pixmap, not an error.
    EXPECT_TRUE(list.Pixmap(5).isNull());
}
} // namespace

namespace {
TEST(Actions, MainMenuShowsItsTopItemsOnTheFormsBar)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* actions = new TActionList(&form);
    auto* up = new TAction(&form);
    up->SetActionList(actions);
    up->SetCaption(QStringLiteral("Move Fields Up"));
    int runs = 0;
    up->OnExecute = [&](TObject*) { ++runs; };
    auto* menu = new TMainMenu(&form);
    auto* fields = new TMenuItem(&form);
    fields->SetCaption(QStringLiteral("Fields"));
    menu->Items()->Add(fields);
    auto* item = new TMenuItem(&form);
    item->SetAction(up);
    fields->Add(item);
    form.SetMenu(menu);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetAlign(alClient);
    // Must stop the test on failure, since taking the first action of an empty list is undefined.
    ASSERT_EQ(menu->MenuBar()->actions().size(), 1);
    QAction* top = menu->MenuBar()->actions().constFirst();
    EXPECT_EQ(top->text(), QStringLiteral("Fields"));
    ASSERT_NE(top->menu(), nullptr);
    EXPECT_EQ(top->menu()->actions().constFirst()->text(), QStringLiteral("Move Fields Up"));
    top->menu()->actions().constFirst()->trigger();
    EXPECT_EQ(runs, 1);
    // The client area starts below the bar.
    EXPECT_EQ(form.ClientHeight(), 200 - menu->MenuBar()->sizeHint().height());
    EXPECT_EQ(panel->Height(), form.ClientHeight());
    // The bar and the panel share the form's widget, so the panel is moved down by the bar's
    // height. With a bar 22 high, the client height would be 178 and the panel's y 22.
    EXPECT_EQ(panel->Widget()->y(), menu->MenuBar()->sizeHint().height());
}
} // namespace

namespace {
// Runs two actions when it is freed: one of the form being freed and one of
// another window.
class TFreedProbe : public TComponent
{
  public:
    TFreedProbe(TComponent* AOwner, TAction* Own, TAction* Other)
        : TComponent(AOwner), FOwn(Own), FOther(Other)
    {
    }
    // Runs in the middle of the form's teardown. Both actions must still exist at this point,
    // which for the form's own action holds only because the probe is freed before it.
    ~TFreedProbe() override
    {
        FOwn->Execute();
        FOther->Execute();
    }

  private:
    // Neither action is owned by the probe.
    TAction* FOwn;
    TAction* FOther;
};
} // namespace

// While a form frees its components only that form's handlers are held
// back; another window's handlers go on running.
TEST(Actions, FreeingAFormHoldsOnlyItsOwnHandlers)
{
    TForm other(nullptr);
    auto* otherList = new TActionList(&other);
    auto* otherAction = new TAction(&other);
    otherAction->SetActionList(otherList);
    int otherRuns = 0;
    otherAction->OnExecute = [&](TObject*) { ++otherRuns; };

    // On the heap, so that the test chooses when it is freed, while the other window is still
    // alive.
    auto* form = new TForm(nullptr);
    auto* list = new TActionList(form);
    auto* own = new TAction(form);
    own->SetActionList(list);
    int ownRuns = 0;
    own->OnExecute = [&](TObject*) { ++ownRuns; };
    new TFreedProbe(form, own, otherAction); // freed first: made last
    delete form;
    EXPECT_EQ(ownRuns, 0);
    EXPECT_EQ(otherRuns, 1);
    // Once the form is gone, the other window's action is still not held.
    EXPECT_FALSE(HandlersHeld(otherAction));
}
