// Dates: the day count, the clock hook and the date format language.
#include "SysUtils.h"

#include <gtest/gtest.h>

using namespace vrex;

// Failures show the text, not its code units.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}

namespace {

// FormatSettings is global. Saved copies it when the fixture is constructed, before the test body
// runs, and TearDown puts it back even after a fatal assertion, so a changed separator or name
// cannot leak into other tests.
class DateText : public ::testing::Test
{
  protected:
    void TearDown() override { FormatSettings = Saved; }
    TFormatSettings Saved = FormatSettings;
};

// Thursday 5 March 2026, 09:07:03.045.
TDateTime Morning()
{
    // Adding the time to the date is right from day 0 on; before that the fraction has to be
    // subtracted, as -1.25 below shows.
    return EncodeDate(2026, 3, 5) + EncodeTime(9, 7, 3, 45);
}

TEST_F(DateText, FormatDateTimeCases)
{
    // An empty format gives the same text as "c", and "c" leaves out the time when the value has
    // none. In the last row the time is 0.4 ms short of midnight: it rounds to 86400000 ms, a full
    // day, which must carry into the date and give 6 March instead of an hour of 24.
    struct
    {
        const char* Format;
        TDateTime Value;
        const char* Expected;
    } const cases[] = {
        {"hh.mm ddd dd mmmm yyyy", EncodeDate(2026, 3, 5) + EncodeTime(9, 7, 0, 0),
         "09.07 Thu 05 March 2026"},
        {"d/m/yy", Morning(), "5/3/26"},
        {"dddd mmm", Morning(), "Thursday Mar"},
        {"h:n:s.z", Morning(), "9:7:3.45"},
        {"hh:nn:ss.zzz", Morning(), "09:07:03.045"},
        // m and mm right after h or hh are minutes, literals in between or not.
        {"hh 'at' mm", Morning(), "09 at 07"},
        {"hhmm", Morning(), "0907"},
        {"mm hh", Morning(), "03 09"},
        {"hh d mm", Morning(), "09 5 03"},
        {"hh mmm", Morning(), "09 Mar"},
        {"YYYY-MM-DD HH:MM", Morning(), "2026-03-05 09:07"},
        {"h am/pm", EncodeTime(21, 30, 0, 0), "9 pm"},
        {"h AM/PM", EncodeTime(21, 30, 0, 0), "9 PM"},
        {"h a/p", EncodeTime(9, 0, 0, 0), "9 a"},
        {"hh ampm", EncodeTime(21, 0, 0, 0), "09 PM"},
        {"h am/pm", EncodeTime(0, 15, 0, 0), "12 am"},
        {"h am/pm", EncodeTime(12, 15, 0, 0), "12 pm"},
        {"am/pm h", EncodeTime(13, 0, 0, 0), "pm 1"},
        {"ddddd", Morning(), "3/5/2026"},
        {"dddddd", Morning(), "Thursday, March 5, 2026"},
        {"t", Morning(), "9:07 AM"},
        {"tt", Morning(), "9:07:03 AM"},
        {"c", Morning(), "3/5/2026 9:07:03 AM"},
        {"c", EncodeDate(2026, 3, 5), "3/5/2026"},
        {"", Morning(), "3/5/2026 9:07:03 AM"},
        {"\"d\" d 'hh'", Morning(), "d 5 hh"},
        {"[d] x", Morning(), "[5] x"},
        {"yyyy", EncodeDate(987, 6, 1), "0987"},
        {"yyyy-mm-dd hh:nn", -1.25, "1899-12-29 06:00"},
        {"yyyy-mm-dd hh:nn:ss.zzz", EncodeDate(2026, 3, 5) + (86400000 - 0.4) / 86400000.0,
         "2026-03-06 00:00:00.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.Format), c.Value), QString::fromUtf8(c.Expected))
            << c.Format;
}

TEST_F(DateText, SeparatorsAndNamesComeFromSettings)
{
    FormatSettings.DateSeparator = u'-';
    FormatSettings.TimeSeparator = u'.';
    // Day names are indexed from Sunday at 0, so 4 is Thursday, the weekday of Morning().
    FormatSettings.ShortDayNames[4] = "jeu";
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn ddd", Morning()), "2026-03-05 09.07 jeu");
    // A short date format that names itself must not loop.
    FormatSettings.ShortDateFormat = "ddddd";
    // The inner "ddddd" expands to nothing, and the literal after it is still shown.
    EXPECT_EQ(FormatDateTime("ddddd!", Morning()), "!");
}

TEST_F(DateText, StandardTexts)
{
    EXPECT_EQ(DateTimeToStr(Morning()), "3/5/2026 9:07:03 AM");
    EXPECT_EQ(DateToStr(Morning()), "3/5/2026");
    EXPECT_EQ(TimeToStr(Morning()), "9:07:03 AM");
}

TEST(DateEncoding, DayCountAndConversions)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    // A time is a fraction of a day: 18 / 24 = 0.75.
    EXPECT_EQ(EncodeTime(18, 0, 0, 0), 0.75);
    EXPECT_THROW(EncodeDate(2026, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);

    const QDateTime moment(QDate(2026, 3, 5), QTime(9, 7, 3, 45));
    EXPECT_EQ(DateTimeToQDateTime(QDateTimeToDateTime(moment)), moment);
    // The two values are computed along different paths and may differ in their last bits, hence
    // the comparison with a tolerance.
    EXPECT_DOUBLE_EQ(QDateTimeToDateTime(moment), Morning());
    // Before the epoch the fraction still counts forward from midnight.
    EXPECT_EQ(DateTimeToQDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    // The whole part -1 picks 29 December and the fraction .25 is 06:00 on that day. Plain
    // arithmetic on the number line would give 18:00 on the 28th.
    EXPECT_EQ(QDateTimeToDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
}

TEST(DateEncoding, NowFollowsTheInstalledClock)
{
    // The clock is global too. The check after it is not fatal, so the reset to the system clock
    // is reached even if it fails.
    SetNowFunction([] { return 46086.5; });
    EXPECT_EQ(Now(), 46086.5);
    SetNowFunction(nullptr);
    const TDateTime system = QDateTimeToDateTime(QDateTime::currentDateTime());
    // The system clock is read twice, so the readings may differ; 1 / 86400 of a day is one
    // second.
    EXPECT_NEAR(Now(), system, 1.0 / 86400);
}

} // namespace
