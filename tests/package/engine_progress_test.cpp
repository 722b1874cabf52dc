// The progress window and its gauge: stage captions and ranges, the steps,
// what repaints without an event loop, and a data set that cannot count
// its records. Also the busy cursor that long operations show.
#include "Controls.h"
#include "Forms.h"
#include "QZ_PellionProgress.h"
#include "engine_build_support.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QThread>
#include <QWindow>
#include <gtest/gtest.h>

using namespace vrex;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
  public:
    explicit PaintCounter(QWidget* Widget) { Widget->installEventFilter(this); }
    int Count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint) ++Count;
        return false;
    }
};

// A real SQLite query that, like some drivers, cannot tell its record count.
class TUncountedQuery : public TQuery
{
  public:
    using TQuery::TQuery;

  protected:
    int InternalRecordCount() override { return -1; }
};

// A real SQLite query that notes the progress window each time the build
// moves it: "caption visible progress/maximum".
class TProbeQuery : public TQuery
{
  public:
    using TQuery::TQuery;
    std::vector<QString> Seen;

  protected:
    void InternalOpen() override
    {
        Note();
        TQuery::InternalOpen();
    }
    bool InternalFirst() override
    {
        Note();
        return TQuery::InternalFirst();
    }
    bool InternalNext() override
    {
        Note();
        return TQuery::InternalNext();
    }

  private:
    void Note()
    {
        if (!ProgressForm) return;
        Seen.push_back(QStringLiteral("%1 %2 %3/%4")
                           .arg(ProgressForm->lblProgress->text(), ProgressForm->isVisible()
                                                                       ? QStringLiteral("visible")
                                                                       : QStringLiteral("hidden"))
                           .arg(ProgressForm->Gauge->Progress())
                           .arg(ProgressForm->Gauge->MaxValue()));
    }
};

class ProgressTest : public EngineBuildTest
{
  protected:
    void SetUp() override
    {
        EngineBuildTest::SetUp();
        Db.MakeTable("t", {{"a", "VARCHAR(10)"}}, {{"1"}, {"2"}, {"3"}});
        Query = Db.Query("select * from t");
        Vrex.SetDataSet(Query.get());
        AddField(Vrex, {.Name = "a"});
    }
    EngineDb Db;
    std::unique_ptr<TQuery> Query;
    TVrex Vrex{nullptr};
};

} // namespace

TEST_F(ProgressTest, StagesAndRanges)
{
    Query->Open();
    ASSERT_TRUE(Vrex.BuildReport()); // one page
    TfrmPellionProgress form;
    form.SetPellion(&Vrex);
    struct Case
    {
        TVrex_ProgressType stage;
        const char* caption;
        int maximum;
    };
    const Case cases[] = {
        {vrexOpenDataSet, "Open Dataset", 0},
        {vrexProgressBuild, "Building Report", 6}, // twice the 3 records
        {vrexProgressPrint, "Printing Report", 1}, // the page count
    };
    for (const Case& c : cases) {
        form.Gauge->SetProgress(1);
        form.SetProgressType(c.stage);
        EXPECT_EQ(form.lblProgress->text(), c.caption);
        EXPECT_EQ(form.Gauge->MinValue(), 0) << c.caption;
        EXPECT_EQ(form.Gauge->MaxValue(), c.maximum) << c.caption;
        EXPECT_EQ(form.Gauge->Progress(), 0) << c.caption;
        EXPECT_FALSE(form.Gauge->Indeterminate()) << c.caption;
    }
    EXPECT_EQ(form.windowTitle(), "Vrex PreView");
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.parent(), nullptr);
}

TEST_F(ProgressTest, StepsStopAtTheMaximum)
{
    Query->Open(); // the build stage counts the records of the open data set
    TfrmPellionProgress form;
    form.SetPellion(&Vrex);
    form.SetProgressType(vrexProgressBuild);
    for (int i = 0; i < 8; ++i)
        form.IncProgress();
    EXPECT_EQ(form.Gauge->Progress(), 6);
    EXPECT_EQ(form.Gauge->PercentText(), "100%");
}

TEST_F(ProgressTest, OnlyTheFirstStepRepaintsTheCaption)
{
    Query->Open();
    TfrmPellionProgress form;
    form.SetPellion(&Vrex);
    form.SetProgressType(vrexOpenDataSet);
    form.show();
    QCoreApplication::processEvents();
    PaintCounter label(form.lblProgress);
    for (const TVrex_ProgressType stage : {vrexProgressBuild, vrexProgressPrint}) {
        form.SetProgressType(stage);
        const int before = label.Count;
        form.IncProgress();
        EXPECT_EQ(label.Count, before + 1) << "painted at once, with no event handled";
        form.IncProgress();
        form.IncProgress();
        EXPECT_EQ(label.Count, before + 1) << "later steps leave the caption alone";
    }
}

// The build handles one pass of events after showing the window, which may
// come before the window is mapped; showing and every stage wait for the
// window to be exposed and paint it, so the caption and gauge are on screen
// from the start of the build on.
TEST_F(ProgressTest, AStageWaitsForTheWindowToBeExposedAndPaintsIt)
{
    Query->Open();
    TfrmPellionProgress form;
    form.SetPellion(&Vrex);
    form.SetProgressType(vrexOpenDataSet);
    PaintCounter label(form.lblProgress);
    PaintCounter gauge(form.Gauge);
    form.show(); // no event is handled by the caller after this
    ASSERT_NE(form.windowHandle(), nullptr);
    EXPECT_TRUE(form.windowHandle()->isExposed());
    EXPECT_GE(label.Count, 1) << "Open Dataset is on screen";
    form.SetProgressType(vrexProgressBuild);
    EXPECT_TRUE(form.windowHandle()->isExposed());
    EXPECT_GE(label.Count, 1);
    EXPECT_GE(gauge.Count, 1);
}

TEST_F(ProgressTest, BuildAdvancesTwicePerRecord)
{
    // Seen from the data set while the build moves it: the window is shown,
    // its range is twice the record count and each record of each pass is
    // one step, so the last move finds the gauge full. The data set keeps no
    // rows, so that every move of the second pass reaches its cursor too.
    const RowCacheBudgetScope noRowsKept(0);
    TProbeQuery query(nullptr);
    query.SetDatabaseName(Db.Alias());
    query.SQL()->SetText("select * from t");
    Vrex.SetDataSet(&query);
    ASSERT_TRUE(Vrex.BuildReport());
    EXPECT_EQ(ProgressForm, nullptr) << "freed by the build";
    ASSERT_FALSE(query.Seen.empty());
    EXPECT_EQ(query.Seen.front(), "Open Dataset visible 0/0") << "opening the closed data set";
    EXPECT_EQ(query.Seen.back(), "Building Report visible 6/6");
}

TEST_F(ProgressTest, UncountedRecordsGiveAnIndeterminateGauge)
{
    // RecordCount -1 would make the range 0..-2; the gauge shows no range
    // instead and the build goes on. Rows kept would count themselves.
    const RowCacheBudgetScope noRowsKept(0);
    TUncountedQuery query(nullptr);
    query.SetDatabaseName(Db.Alias());
    query.SQL()->SetText("select * from t");
    Vrex.SetDataSet(&query);
    query.Open();

    TfrmPellionProgress form;
    form.SetPellion(&Vrex);
    form.SetProgressType(vrexProgressBuild);
    EXPECT_TRUE(form.Gauge->Indeterminate());
    EXPECT_EQ(form.Gauge->MaxValue(), 0);
    EXPECT_EQ(form.Gauge->PercentText(), "");
    form.IncProgress();
    EXPECT_EQ(form.Gauge->Progress(), 0);
    form.SetProgressType(vrexOpenDataSet);
    EXPECT_FALSE(form.Gauge->Indeterminate()) << "a later stage with a range shows it again";

    query.Close();
    ASSERT_TRUE(Vrex.BuildReport());
    EXPECT_EQ(PageTexts(Vrex, 0).filter(QRegularExpression("^3,\\d+ [123]$")).size(), 3);
}

TEST(Gauge, RangeProgressAndPercent)
{
    struct Case
    {
        const char* name;
        int minimum, maximum, progress;
        int expectedProgress;
        QString percent;
    };
    const Case cases[] = {
        {"empty range 0..0 at 0", 0, 0, 0, 0, "0%"}, {"half way", 0, 200, 100, 100, "50%"},
        {"rounded down", 0, 3, 2, 2, "66%"},         {"beyond the maximum stays full", 0, 10, 25, 10, "100%"},
        {"below the minimum", 5, 10, 1, 5, "0%"},    {"maximum below the minimum: no range", 0, -2, 0, 0, ""},
    };
    for (const Case& c : cases) {
        TGauge gauge;
        gauge.SetMinValue(c.minimum);
        gauge.SetMaxValue(c.maximum);
        gauge.SetProgress(c.progress);
        EXPECT_EQ(gauge.Progress(), c.expectedProgress) << c.name;
        EXPECT_EQ(gauge.PercentText(), c.percent) << c.name;
    }
}

TEST(Gauge, RepaintsOnlyWhenWhatItShowsChanges)
{
    TGauge gauge;
    gauge.resize(300, 25);
    gauge.SetMaxValue(100000);
    gauge.show();
    QCoreApplication::processEvents();
    PaintCounter paints(&gauge);
    for (int i = 0; i < 10; ++i)
        gauge.AddProgress(1);
    EXPECT_EQ(paints.Count, 0) << "ten steps of 100000 change neither bar nor text";
    gauge.SetProgress(50000);
    EXPECT_EQ(paints.Count, 1) << "painted at once, with no event handled";

    // A run of changes right after: scheduled, not painted one by one; the
    // event loop shows the last, and so does the next change once the
    // interval has passed, at once. The full bar paints at once.
    for (int p = 50001; p < 60000; p += 100)
        gauge.SetProgress(p);
    EXPECT_LE(paints.Count, 3) << "a hundred changes in a few milliseconds";
    QCoreApplication::processEvents();
    const int afterLoop = paints.Count;
    EXPECT_GT(afterLoop, 1) << "the scheduled state is painted by the event loop";
    QThread::msleep(TGauge::kPaintInterval + 10);
    gauge.SetProgress(70000);
    EXPECT_EQ(paints.Count, afterLoop + 1) << "the interval passed: at once";
    gauge.SetProgress(70100);
    gauge.SetProgress(100000);
    EXPECT_EQ(paints.Count, afterLoop + 2) << "the full bar at once";
}

TEST(BusyCursor, RestoresTheCursorItFound)
{
    ASSERT_EQ(Screen()->Cursor(), crDefault);
    {
        TBusyCursor busy;
        EXPECT_EQ(Screen()->Cursor(), crHourGlass);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            TBusyCursor arrow(crArrow);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        }
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(Screen()->Cursor(), crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // An exception leaving the scope restores it too.
    try {
        TBusyCursor busy;
        throw Exception("failed");
    } catch (const Exception&) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
