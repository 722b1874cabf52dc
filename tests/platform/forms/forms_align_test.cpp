// The platform's alignment: aligned children of a form and of panels, with
// borders, bevels and single borders, hidden controls, auto-size, anchors
// and the splitter.
#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using namespace vrex;

namespace {
struct TAlignCase
{
    const char* Name;
    int BorderWidth;                 // of the panel holding the children
    TPanelBevel Bevel;               // outer bevel of that panel
    bool SingleBorder;               // a one-pixel border outside the client area
    TRect Top, Bottom, Left, Client; // expected bounds
};

// A 300 x 200 panel holding a 20 high top, a 30 high bottom, a 50 wide
// left and a client control, created in that order.
const TAlignCase AlignCases[] = {
    {"plain", 0, bvNone, false, Bounds(0, 0, 300, 20), Bounds(0, 170, 300, 30), Bounds(0, 20, 50, 150),
     Bounds(50, 20, 250, 150)},
    {"border width 5", 5, bvNone, false, Bounds(5, 5, 290, 20), Bounds(5, 165, 290, 30),
     Bounds(5, 25, 50, 140), Bounds(55, 25, 240, 140)},
    {"raised bevel and border 2", 2, bvRaised, false, Bounds(3, 3, 294, 20), Bounds(3, 167, 294, 30),
     Bounds(3, 23, 50, 144), Bounds(53, 23, 244, 144)},
    // The client area is 298 x 198; positions are within it.
    {"single border", 0, bvNone, true, Bounds(0, 0, 298, 20), Bounds(0, 168, 298, 30), Bounds(0, 20, 50, 148),
     Bounds(50, 20, 248, 148)},
};

class AlignTable : public ::testing::TestWithParam<TAlignCase>
{
};

TEST_P(AlignTable, ChildrenFillThePanelInThePlatformsOrder)
{
    const TAlignCase& c = GetParam();
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBevelOuter(c.Bevel);
    panel->SetBorderWidth(c.BorderWidth);
    if (c.SingleBorder) panel->SetBorderStyle(bsSingleBorder);
    panel->SetBounds(0, 0, 300, 200);
    auto make = [&](TAlign align, int w, int h) {
        auto* p = new TPanel(&form);
        p->SetBounds(0, 0, w, h);
        p->SetParent(panel);
        p->SetAlign(align);
        return p;
    };
    TPanel* top = make(alTop, 10, 20);
    // Created before the bottom one but laid out after it: the platform's order.
    TPanel* client = make(alClient, 10, 10);
    TPanel* bottom = make(alBottom, 10, 30);
    TPanel* left = make(alLeft, 50, 10);
    EXPECT_EQ(top->BoundsRect(), c.Top);
    EXPECT_EQ(bottom->BoundsRect(), c.Bottom);
    EXPECT_EQ(left->BoundsRect(), c.Left);
    EXPECT_EQ(client->BoundsRect(), c.Client);
    if (c.SingleBorder) {
        // The widget sits one pixel in, inside the border.
        EXPECT_EQ(top->Widget()->geometry(), QRect(1, 1, 298, 20));
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, AlignTable, ::testing::ValuesIn(AlignCases), [](const auto& Info) {
    std::string n = Info.param.Name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(Align, HiddenControlsTakeNoSpaceAndResizeFollows)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* list = new TPanel(&form);
    list->SetParent(&form);
    list->SetAlign(alLeft);
    list->SetWidth(70);
    list->SetConstraints(70, 70);
    list->Hide();
    auto* splitter = new TSplitter(&form);
    splitter->SetParent(&form);
    splitter->SetWidth(3);
    auto* status = new TStatusBar(&form);
    status->SetParent(&form);
    auto* box = new TScrollBox(&form);
    box->SetParent(&form);
    box->SetAlign(alClient);
    EXPECT_EQ(splitter->BoundsRect(), Bounds(0, 0, 3, 281));
    EXPECT_EQ(box->BoundsRect(), Bounds(3, 0, 397, 281));
    EXPECT_EQ(status->BoundsRect(), Bounds(0, 281, 400, 19));

    list->Show();
    EXPECT_EQ(list->BoundsRect(), Bounds(0, 0, 70, 281));
    EXPECT_EQ(splitter->Left(), 70);
    EXPECT_EQ(box->BoundsRect(), Bounds(73, 0, 327, 281));
    // Dragging the splitter widens the list; its constraint holds the other way.
    splitter->MoveBy(30);
    EXPECT_EQ(list->Width(), 100);
    EXPECT_EQ(box->Left(), 103);
    splitter->MoveBy(-60);
    EXPECT_EQ(list->Width(), 70);

    form.SetBounds(0, 0, 500, 400);
    EXPECT_EQ(box->BoundsRect(), Bounds(73, 0, 427, 381));
    EXPECT_EQ(status->Top(), 381);
}

// A window manager that maximizes a window as it maps it can give the native
// window its new size before Qt tells the widget (Qt tells the widget only of
// a size that differs from the one it already has): the form follows the
// window's own resize, so its aligned controls fill the larger window.
TEST(Align, TheFormFollowsItsWindowsOwnResize)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* box = new TScrollBox(&form);
    box->SetParent(&form);
    box->SetAlign(alClient);
    form.Show();
    QWindow* window = form.Widget()->windowHandle();
    ASSERT_NE(window, nullptr);
    QResizeEvent resized(QSize(640, 480), QSize(400, 300));
    QCoreApplication::sendEvent(window, &resized);
    EXPECT_EQ(form.ClientWidth(), 640);
    EXPECT_EQ(box->BoundsRect(), Bounds(0, 0, 640, 480));
    form.Hide();
}

TEST(Align, AutoSizedPanelFitsItsChildAndAnchorsKeepTheRightEdge)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 200);
    auto* header = new TPanel(&form);
    header->SetParent(&form);
    header->SetAlign(alTop);
    header->SetBevelInner(bvRaised);
    header->SetBevelOuter(bvLowered);
    auto* button = new TSpeedButton(&form);
    button->SetBounds(175, 2, 23, 22);
    button->SetAnchors(akTop | akRight);
    button->SetParent(header);
    header->SetAutoSize(true);
    // 22 high at top 2, plus the two bevel pixels below.
    EXPECT_EQ(header->Height(), 26);
    EXPECT_EQ(header->Width(), 200);
    form.SetBounds(0, 0, 300, 200);
    EXPECT_EQ(header->Width(), 300);
    EXPECT_EQ(button->Left(), 275);
}

TEST(Align, ToolBarPlacesButtonsAndSeparatorsInOrder)
{
    TForm form(nullptr);
    auto* bar = new TToolBar(&form);
    bar->SetParent(&form);
    bar->SetButtonHeight(25);
    bar->SetAlign(alNone);
    bar->SetAutoSize(true);
    auto add = [&](TToolButtonStyle style) {
        auto* b = new TToolButton(&form);
        b->SetParent(bar);
        b->SetStyle(style);
        return b;
    };
    TToolButton* check = add(tbsCheck);
    TToolButton* separator = add(tbsSeparator);
    TToolButton* drop = add(tbsDropDown);
    TToolButton* plain = add(tbsButton);
    EXPECT_EQ(check->BoundsRect(), Bounds(0, 0, 23, 25));
    EXPECT_EQ(separator->BoundsRect(), Bounds(23, 0, 8, 25));
    EXPECT_EQ(drop->BoundsRect(), Bounds(31, 0, 37, 25));
    EXPECT_EQ(plain->BoundsRect(), Bounds(68, 0, 23, 25));
    EXPECT_EQ(bar->Width(), 91);
    EXPECT_EQ(bar->Height(), 25);
    EXPECT_EQ(bar->ButtonCount(), 4);
}
} // namespace

// A form whose handlers use its own members: freeing its components after
// its own part is gone realigns the rest, which must run none of them.
TEST(Align, FreeingAFormRunsNoHandlerOfItsComponents)
{
    struct TOwnForm : TForm
    {
        std::unique_ptr<int> Resizes = std::make_unique<int>(0);
        TPanel* Client = nullptr;
        explicit TOwnForm(int* Calls) : TForm(nullptr)
        {
            SetBounds(0, 0, 300, 200);
            Client = new TPanel(this);
            Client->SetParent(this);
            Client->SetAlign(alClient);
            for (int i = 0; i < 2; ++i) {
                auto* top = new TPanel(this);
                top->SetParent(this);
                top->SetAlign(alTop);
                top->SetHeight(40);
            }
            Client->OnResize = [this, Calls](TObject*) {
                ++*Calls;
                ++*Resizes;
            };
        }
    };
    int calls = 0;
    auto form = std::make_unique<TOwnForm>(&calls);
    const int before = calls;
    delete form->Components(2); // freeing a top panel grows the client one
    EXPECT_EQ(calls, before + 1);
    form.reset(); // frees the other top panel first, while Resizes is gone
    EXPECT_EQ(calls, before + 1);
}
