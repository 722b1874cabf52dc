// The page view's arithmetic: the worked sheet of 800 x 1000 units (offsets
// 20 and 24, printable 760 x 952) in a scroll box of 610 x 410, each view,
// zoom steps from each view, placement when scrolled, and client sizes and
// geometry that must give a layout without failing.
#include "QZ_Pellion.h"
#include "QZ_PellionPageView.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vrex;

namespace {

// The print area and its two margins fill the sheet: 20 + 760 + 20 = 800 and 24 + 952 + 24 = 1000.
// The last figure is height over width, 1000 / 800 = 1.25. The expected rectangles below follow
// from these numbers, so changing one means working the rows out again.
const TVrex_PageGeometry kSheet{800, 1000, 20, 24, 760, 952, 1.25};
const TVrex_PageGeometry kUnmeasured{};

// Rows fill this by position, the inputs of a layout first and the expected results after them, so
// a member added in the middle shifts the values of the rows.
struct LayoutCase
{
    const char* Name;
    TVrex_PreviewType View;
    // Counts only in the zoom view: the scrolled real row passes 0.4 and still expects 1.0.
    double Scale;
    // Client size, then scroll position. Scrolling moves the background by its negative in the
    // width view, and in the real and zoom views once the page is wider than the client. A
    // narrower page is centred with top 0: at zoom 0.65 the left is (610 - 530) / 2 = 40 and the
    // scroll of 50 is ignored.
    int CW, CH, ScrollX, ScrollY;
    TVrex_PageGeometry Geometry;
    // The background is the sheet plus a frame of 5 on each side, so 800 becomes 810. The print
    // area is measured from the sheet's corner, not the background's. The real and zoom rows
    // expect its plain scaled size, while the fitted views expect 2 less: 760 * 0.75 = 570 gives
    // 568.
    TVrex_ViewBounds Background, Sheet, PrintArea;
    // The factor the layout reports back. Fitting the height of 410 leaves 400 inside the frame,
    // and 400 / 1000 = 0.4; fitting the width of 610 leaves 600, and 600 / 800 = 0.75.
    double ScaleAfter;
};

// Background and print area as left, top, width, height; the sheet always at (5, 5).
const LayoutCase kCases[] = {
    {"real",
     vrexPageReal,
     0.0,
     610,
     410,
     0,
     0,
     kSheet,
     {0, 0, 810, 1010},
     {5, 5, 800, 1000},
     {20, 24, 760, 952},
     1.0},
    {"real scrolled, wider than the area",
     vrexPageReal,
     0.4,
     610,
     410,
     30,
     70,
     kSheet,
     {-30, -70, 810, 1010},
     {5, 5, 800, 1000},
     {20, 24, 760, 952},
     1.0},
    {"real exactly as wide as the area is centred, top 0",
     vrexPageReal,
     1.0,
     810,
     410,
     0,
     70,
     kSheet,
     {0, 0, 810, 1010},
     {5, 5, 800, 1000},
     {20, 24, 760, 952},
     1.0},
    {"width",
     vrexPageWidth,
     0.0,
     610,
     410,
     0,
     0,
     kSheet,
     {0, 0, 610, 760},
     {5, 5, 600, 750},
     {15, 18, 568, 712},
     0.75},
    {"width always at the scrolled top left",
     vrexPageWidth,
     0.0,
     610,
     410,
     4,
     90,
     kSheet,
     {-4, -90, 610, 760},
     {5, 5, 600, 750},
     {15, 18, 568, 712},
     0.75},
    {"full, fit to the height",
     vrexFullPage,
     0.0,
     610,
     410,
     0,
     0,
     kSheet,
     {140, 0, 330, 410},
     {5, 5, 320, 400},
     {8, 10, 302, 378},
     0.4},
    {"full, equal proportions fit to the width",
     vrexFullPage,
     0.0,
     410,
     510,
     0,
     0,
     kSheet,
     {0, 0, 410, 510},
     {5, 5, 400, 500},
     {10, 12, 378, 474},
     0.5},
    {"full, taller area fits the width, centred down",
     vrexFullPage,
     0.0,
     410,
     710,
     0,
     0,
     kSheet,
     {0, 100, 410, 510},
     {5, 5, 400, 500},
     {10, 12, 378, 474},
     0.5},
    {"zoom 0.65 centred",
     vrexZoomPage,
     0.65,
     610,
     410,
     0,
     50,
     kSheet,
     {40, 0, 530, 660},
     {5, 5, 520, 650},
     {13, 16, 494, 619},
     0.65},
    {"zoom wider than the area, scrolled",
     vrexZoomPage,
     1.25,
     610,
     410,
     12,
     34,
     kSheet,
     {-12, -34, 1010, 1260},
     {5, 5, 1000, 1250},
     {25, 30, 950, 1190},
     1.25},
    // A component never measured: factor 1.0 in the fitted views.
    {"unmeasured, width",
     vrexPageWidth,
     0.0,
     610,
     410,
     0,
     0,
     kUnmeasured,
     {0, 0, 610, 10},
     {5, 5, 600, 0},
     {0, 0, 0, 0},
     1.0},
    {"unmeasured, full",
     vrexFullPage,
     0.0,
     610,
     410,
     0,
     0,
     kUnmeasured,
     {0, 200, 610, 10},
     {5, 5, 600, 0},
     {0, 0, 0, 0},
     1.0},
    {"unmeasured, real",
     vrexPageReal,
     0.0,
     610,
     410,
     0,
     0,
     kUnmeasured,
     {300, 0, 10, 10},
     {5, 5, 0, 0},
     {0, 0, 0, 0},
     1.0},
    {"unmeasured, zoom",
     vrexZoomPage,
     1.5,
     610,
     410,
     0,
     0,
     kUnmeasured,
     {300, 0, 10, 10},
     {5, 5, 0, 0},
     {0, 0, 0, 0},
     1.5},
    // Client sizes at and below the grey frame: an empty sheet, no failure.
    {"full, client width 10",
     vrexFullPage,
     0.0,
     10,
     410,
     0,
     0,
     kSheet,
     {0, 200, 10, 10},
     {5, 5, 0, 0},
     {0, 0, 0, 0},
     0.0},
    {"full, client 0 x 0",
     vrexFullPage,
     0.0,
     0,
     0,
     0,
     0,
     kSheet,
     {0, -5, 10, 10},
     {5, 5, 0, 0},
     {0, 0, 0, 0},
     0.0},
    {"full, client height 1",
     vrexFullPage,
     0.0,
     610,
     1,
     0,
     0,
     kSheet,
     {300, 0, 10, 10},
     {5, 5, 0, 0},
     {0, 0, 0, 0},
     0.0},
    {"full, negative client",
     vrexFullPage,
     0.0,
     -50,
     -50,
     0,
     0,
     kSheet,
     {0, -30, 10, 10},
     {5, 5, 0, 0},
     {0, 0, 0, 0},
     0.0},
    {"width, client 1",
     vrexPageWidth,
     0.0,
     1,
     1,
     0,
     0,
     kSheet,
     {0, 0, 10, 10},
     {5, 5, 0, 0},
     {0, 0, 0, 0},
     0.0},
    {"full, sheet of no proportion fits the width",
     vrexFullPage,
     0.0,
     610,
     410,
     0,
     0,
     TVrex_PageGeometry{800, 1000, 20, 24, 760, 952, 0.0},
     {0, 200, 610, 10},
     {5, 5, 600, 0},
     {15, 18, 568, 712},
     0.75},
};

} // namespace

TEST(PageView, LayoutOfEachView)
{
    for (const LayoutCase& c : kCases) {
        // The checks below do not stop the loop, so the row's name is what tells one failure from
        // another.
        SCOPED_TRACE(c.Name);
        const TVrex_PageView v =
            PageViewLayout(c.View, c.Scale, c.CW, c.CH, c.ScrollX, c.ScrollY, c.Geometry);
        EXPECT_EQ(v.Background, c.Background);
        EXPECT_EQ(v.Sheet, c.Sheet);
        EXPECT_EQ(v.PrintArea, c.PrintArea);
        EXPECT_DOUBLE_EQ(v.Scale, c.ScaleAfter);
    }
}

// A zoom step lays the zoom view out at the factor the previous view left,
// then sets that factor plus or minus 0.25, kept at 0.25 at least.
TEST(PageView, ZoomStepsContinueFromTheViewBefore)
{
    struct
    {
        TVrex_PreviewType From;
        // Matters only where From is the zoom view; the other views work out their own factor.
        double Scale;
        double Step;
        // The factor after the lower limit: from the full page 0.4 - 0.25 = 0.15 is raised to
        // 0.25, while 40.25 shows that no upper limit applies there.
        double Expected;
    } const cases[] = {
        {vrexPageReal, 0.0, +0.25, 1.25},   {vrexPageWidth, 0.0, +0.25, 1.0},
        {vrexFullPage, 0.0, +0.25, 0.65},   {vrexFullPage, 0.0, -0.25, 0.25},
        {vrexZoomPage, 0.25, -0.25, 0.25},  {vrexZoomPage, 0.4, -0.25, 0.25},
        {vrexZoomPage, 40.0, +0.25, 40.25},
    };
    for (const auto& c : cases) {
        const double left = PageViewLayout(c.From, c.Scale, 610, 410, 0, 0, kSheet).Scale;
        // The second layout must hand the factor back unchanged, or a step would start from a
        // different size than the one just shown.
        const double before = PageViewLayout(vrexZoomPage, left, 610, 410, 0, 0, kSheet).Scale;
        EXPECT_DOUBLE_EQ(PageViewScale(before + c.Step), c.Expected) << int(c.From) << " " << c.Scale;
    }
    // The zoom of the worked example: one step up from the full-page view.
    const TVrex_PageView zoom = PageViewLayout(vrexZoomPage, 0.65, 610, 410, 0, 0, kSheet);
    // 0.65 is the full page's 0.4 plus one step, giving 800 * 0.65 = 520 and 1000 * 0.65 = 650.
    EXPECT_EQ(zoom.Sheet, (TVrex_ViewBounds{5, 5, 520, 650}));
}

TEST(PageView, HugeFactorsAndUnknownViewsDoNotFail)
{
    // 800 * 1e30 is far outside the range of int, where a plain conversion is undefined, so the
    // size has to be limited before it is converted.
    const TVrex_PageView big = PageViewLayout(vrexZoomPage, 1e30, 610, 410, 0, 0, kSheet);
    EXPECT_EQ(big.Sheet.Width, 16777215);
    // The limit applies to the sheet alone; the frame must still fit around it without
    // overflowing.
    EXPECT_GT(big.Background.Width, big.Sheet.Width);
    const TVrex_PageView nan =
        PageViewLayout(vrexZoomPage, std::numeric_limits<double>::quiet_NaN(), 610, 410, 0, 0, kSheet);
    // Comparisons of order with NaN are false, so a simple range check can let it through; the
    // expected result is an empty sheet at its usual place.
    EXPECT_EQ(nan.Sheet, (TVrex_ViewBounds{5, 5, 0, 0}));

    // Arbitrary values that no layout of kSheet would give, so a match can only come from handing
    // this view back.
    const TVrex_PageView current{{1, 2, 3, 4}, {5, 5, 6, 7}, {0, 0, 1, 1}, 0.5};
    // The cast makes a value that is none of the four views. The layout passed last must then come
    // back as it was, with its factor 0.5 and not the 2.0 asked for.
    const TVrex_PageView same = PageViewLayout(TVrex_PreviewType(9), 2.0, 610, 410, 0, 0, kSheet, current);
    EXPECT_EQ(same.Background, current.Background);
    EXPECT_DOUBLE_EQ(same.Scale, 0.5);
}

TEST(PageView, GeometryIsThePrintersNotTheEnlargedPage)
{
    // No report is built; the fields are set directly, so the result depends on these figures
    // alone.
    TVrex vrex(nullptr);
    vrex.FPrintPaperW = 767;
    vrex.FPrintPaperH = 1086;
    vrex.FPrintOffsetX = 15;
    vrex.FPrintOffsetY = 16;
    vrex.FPrintW = 737;
    vrex.FPrintH = 1054;
    vrex.FPaperRatio = 1086.0 / 767;
    vrex.FPageW = 2000; // enlarged by a wide report: not read
    const TVrex_PageGeometry g = PageGeometry(vrex);
    // The 767 set above, not the enlarged width of 2000, which would shrink the sheet's scale in
    // the view.
    EXPECT_EQ(g.PrintPaperW, 767);
    EXPECT_EQ(g.PrintPaperH, 1086);
    EXPECT_EQ(g.PrintOffsetX, 15);
    EXPECT_EQ(g.PrintOffsetY, 16);
    EXPECT_EQ(g.PrintW, 737);
    EXPECT_EQ(g.PrintH, 1054);
    EXPECT_DOUBLE_EQ(g.PaperRatio, 1086.0 / 767);
}
