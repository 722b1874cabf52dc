// Dates and times: the day count from 1899-12-30, the clock, and the date
// format language of FormatDateTime.
#include "SysUtils.h"

#include <QDateTime>
#include <cmath>

namespace vrex {

namespace {

TDateTime (*NowFunction)() = nullptr;

constexpr qint64 JulianDayOfZero = 2415019; // QDate(1899, 12, 30).toJulianDay()
constexpr qint64 MSecsPerDay = 86400000;

// A day count split into calendar and clock.
struct TParts
{
    QDate Date;
    int Hour = 0, Min = 0, Sec = 0, MSec = 0;
    bool Midnight() const { return Hour == 0 && Min == 0 && Sec == 0 && MSec == 0; }
};

// The integer part is the day (before the epoch too: -1.25 is 29 December
// 1899, 06:00), the magnitude of the fraction the time of day, rounded to the
// millisecond; a time that rounds up to 24:00 is midnight of the next day.
TParts Decode(TDateTime Value)
{
    TParts t;
    // Beyond every date a calendar day can hold (QDate ends near 2^39 days),
    // a value has no date; converting it to a 64-bit day would overflow.
    constexpr double kLastDay = 1e15;
    if (!std::isfinite(Value) || std::fabs(Value) > kLastDay) return t;
    const double days = std::trunc(Value);
    qint64 ms = std::llround(std::fabs(Value - days) * MSecsPerDay);
    qint64 day = static_cast<qint64>(days);
    if (ms >= MSecsPerDay) {
        ms -= MSecsPerDay;
        ++day;
    }
    t.Date = QDate::fromJulianDay(JulianDayOfZero + day);
    t.Hour = int(ms / 3600000);
    t.Min = int(ms / 60000 % 60);
    t.Sec = int(ms / 1000 % 60);
    t.MSec = int(ms % 1000);
    return t;
}

TDateTime Combine(qint64 Day, qint64 MSecOfDay)
{
    const double fraction = double(MSecOfDay) / MSecsPerDay;
    return Day >= 0 ? double(Day) + fraction : double(Day) - fraction;
}

// True when the format has an am/pm specifier outside quotes: then hours
// are shown on the 12-hour clock.
bool HasAmPm(const QString& Format)
{
    for (int i = 0; i < Format.size(); ++i) {
        const QChar c = Format[i];
        if (c == u'"' || c == u'\'') {
            const int close = Format.indexOf(c, i + 1);
            if (close < 0) return false;
            i = close;
        } else if (c == u'a' || c == u'A') {
            const QString rest = Format.mid(i, 5).toLower();
            if (rest.startsWith(u"am/pm") || rest.startsWith(u"a/p") || rest.startsWith(u"ampm")) return true;
        }
    }
    return false;
}

// Appends Value with at least Width characters, zeros in front.
void AppendNumber(QString& Out, int Value, int Width)
{
    if (Value < 0) { // a year before the common era
        Out += QString::number(Value).rightJustified(Width, u'0');
        return;
    }
    char digits[16];
    int n = 0;
    unsigned v = unsigned(Value);
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0 && n < int(sizeof digits));
    for (int i = n; i < Width; ++i)
        Out += u'0';
    while (n > 0)
        Out += QLatin1Char(digits[--n]);
}

// The letter of an am/pm text in the case of the specifier's letter.
QChar LetterLike(char Letter, QChar Specifier)
{
    const QChar c = QChar::fromLatin1(Letter);
    return Specifier.isUpper() ? c.toUpper() : c.toLower();
}

class TDateFormatter
{
  public:
    explicit TDateFormatter(const TParts& Parts) : P(Parts) {}

    // Appends Format to Out; formats that name other formats (ddddd, t, c)
    // nest at most twice, so a setting that names itself cannot loop.
    void Write(QString& Out, const QString& Format, int Depth = 0)
    {
        if (Depth > 2) return;
        const bool twelveHour = HasAmPm(Format);
        bool afterHour = false; // m and mm right after h or hh are minutes
        const int n = Format.size();
        int i = 0;
        auto run = [&](QChar letter, int limit) {
            int count = 1;
            while (count < limit && i + count < n && Format[i + count].toLower() == letter)
                ++count;
            i += count;
            return count;
        };
        while (i < n) {
            const QChar c = Format[i];
            const QChar lower = c.toLower();
            if (c == u'"' || c == u'\'') {
                int close = Format.indexOf(c, i + 1);
                if (close < 0) close = n;
                Out += Format.mid(i + 1, close - i - 1);
                i = close + 1;
                continue;
            }
            if (lower == u'h') {
                const int count = run(lower, 2);
                int hour = P.Hour;
                if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
                AppendNumber(Out, hour, count);
                afterHour = true;
                continue;
            }
            if (lower == u'/' || lower == u':') {
                Out += lower == u'/' ? FormatSettings.DateSeparator : FormatSettings.TimeSeparator;
                ++i;
                continue;
            }
            if (!WriteSpecifier(Out, Format, i, run, afterHour, Depth)) {
                Out += c; // any other character stands for itself
                ++i;
                continue;
            }
            afterHour = false;
        }
    }

  private:
    // Writes the specifier at Format[i] and moves i past it; false (i
    // unchanged) when no specifier starts there.
    template <class Run>
    bool WriteSpecifier(QString& Out, const QString& Format, int& i, Run& run, bool afterHour, int Depth)
    {
        const QChar c = Format[i];
        const QChar lower = c.toLower();
        const QDate& d = P.Date;
        switch (lower.unicode()) {
        case u'd': {
            const int count = run(lower, 6);
            const int weekDay = d.dayOfWeek() % 7; // Sunday first
            if (count <= 2)
                AppendNumber(Out, d.day(), count);
            else if (count == 3)
                Out += FormatSettings.ShortDayNames.value(weekDay);
            else if (count == 4)
                Out += FormatSettings.LongDayNames.value(weekDay);
            else
                Write(Out, count == 5 ? FormatSettings.ShortDateFormat : FormatSettings.LongDateFormat,
                      Depth + 1);
            return true;
        }
        case u'm': {
            const int count = run(lower, 4);
            if (afterHour && count <= 2)
                AppendNumber(Out, P.Min, count);
            else if (count <= 2)
                AppendNumber(Out, d.month(), count);
            else
                Out += (count == 3 ? FormatSettings.ShortMonthNames : FormatSettings.LongMonthNames)
                           .value(d.month() - 1);
            return true;
        }
        case u'y': {
            const int count = run(lower, 4);
            if (count <= 2)
                AppendNumber(Out, d.year() % 100, 2);
            else
                AppendNumber(Out, d.year(), 4);
            return true;
        }
        case u'n':
            AppendNumber(Out, P.Min, run(lower, 2));
            return true;
        case u's':
            AppendNumber(Out, P.Sec, run(lower, 2));
            return true;
        case u'z':
            AppendNumber(Out, P.MSec, run(lower, 3) == 3 ? 3 : 1);
            return true;
        case u't':
            Write(Out, run(lower, 2) == 1 ? FormatSettings.ShortTimeFormat : FormatSettings.LongTimeFormat,
                  Depth + 1);
            return true;
        case u'c':
            ++i;
            Write(Out, FormatSettings.ShortDateFormat, Depth + 1);
            if (!P.Midnight()) {
                Out += u' ';
                Write(Out, FormatSettings.LongTimeFormat, Depth + 1);
            }
            return true;
        case u'a':
            return WriteAmPm(Out, Format, i);
        default:
            return false;
        }
    }

    bool WriteAmPm(QString& Out, const QString& Format, int& i)
    {
        const bool pm = P.Hour >= 12;
        const QString spec = Format.mid(i, 5);
        const QString lower = spec.toLower();
        if (lower.startsWith(u"am/pm")) {
            Out += pm ? LetterLike('p', spec[3]) : LetterLike('a', spec[0]);
            Out += LetterLike('m', spec[pm ? 4 : 1]);
            i += 5;
        } else if (lower.startsWith(u"a/p")) {
            Out += pm ? LetterLike('p', spec[2]) : LetterLike('a', spec[0]);
            i += 3;
        } else if (lower.startsWith(u"ampm")) {
            Out += pm ? FormatSettings.TimePMString : FormatSettings.TimeAMString;
            i += 4;
        } else {
            return false;
        }
        return true;
    }

    TParts P;
};

} // namespace

TDateTime Now()
{
    return NowFunction ? NowFunction() : QDateTimeToDateTime(QDateTime::currentDateTime());
}

void SetNowFunction(TDateTime (*Fn)())
{
    NowFunction = Fn;
}

TDateTime EncodeDate(int Year, int Month, int Day)
{
    if (Year < 1 || Year > 9999 || !QDate::isValid(Year, Month, Day))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return double(QDate(Year, Month, Day).toJulianDay() - JulianDayOfZero);
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec)
{
    if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 || MSec > 999)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return double(((Hour * 60 + Min) * 60 + Sec) * 1000 + MSec) / MSecsPerDay;
}

TDateTime QDateTimeToDateTime(const QDateTime& Value)
{
    if (!Value.isValid()) return 0;
    return Combine(Value.date().toJulianDay() - JulianDayOfZero, Value.time().msecsSinceStartOfDay());
}

QDateTime DateTimeToQDateTime(TDateTime Value)
{
    const TParts t = Decode(Value);
    return QDateTime(t.Date, QTime(t.Hour, t.Min, t.Sec, t.MSec));
}

QString FormatDateTime(const QString& Format, TDateTime DateTime)
{
    QString out;
    out.reserve(Format.size() + 16);
    TDateFormatter(Decode(DateTime)).Write(out, Format.isEmpty() ? QStringLiteral("c") : Format);
    return out;
}

QString DateTimeToStr(TDateTime DateTime)
{
    return FormatDateTime(QStringLiteral("c"), DateTime);
}

QString DateToStr(TDateTime DateTime)
{
    return FormatDateTime(QStringLiteral("ddddd"), DateTime);
}

QString TimeToStr(TDateTime DateTime)
{
    return FormatDateTime(QStringLiteral("tt"), DateTime);
}

} // namespace vrex
