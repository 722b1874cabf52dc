// Run-time library of the platform layer: exceptions, the format languages of
// dates and numbers, the number conversions, and the arithmetic helpers
// (80-bit extended rounding, MulDiv) that layout and geometry rely on.
//
// The format languages are the platform's own, not Qt's: "hh.mm ddd dd mmmm
// yyyy" for dates (mm after hh is minutes), "#,##0.00;(#,##0.00);Zero" for
// numbers. Every text uses the one process-wide FormatSettings record.
#pragma once

#include "VrexGlobal.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <exception>

namespace vrex {

// ---------------------------------------------------------------------------
// Exceptions of the platform layer. Message() is the platform's text.

class VREX_EXPORT Exception : public std::exception
{
public:
    explicit Exception(const QString& message);
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FWhat.constData(); }

private:
    QString FMessage;
    QByteArray FWhat;
};

class VREX_EXPORT EConvertError
    : public Exception // "Cannot assign a %s to a %s", "'%s' is not a valid integer value"
{
public:
    using Exception::Exception;
};

// ---------------------------------------------------------------------------
// Format settings: separators, currency and the English names of days and months.

struct VREX_EXPORT TFormatSettings
{
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QString CurrencyString = QStringLiteral("$");
    int CurrencyFormat = 0; // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int NegCurrFormat = 0;  // 0 "($1)", 1 "-$1", ... the platform's sixteen forms
    int CurrencyDecimals = 2;
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QString ShortDateFormat = QStringLiteral("m/d/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    QString ShortTimeFormat = QStringLiteral("h:mm AMPM");
    QString LongTimeFormat = QStringLiteral("h:mm:ss AMPM");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    QStringList ShortMonthNames; // "Jan" .. "Dec"
    QStringList LongMonthNames;  // "January" .. "December"
    QStringList ShortDayNames;   // "Sun" .. "Sat"
    QStringList LongDayNames;    // "Sunday" .. "Saturday"
    TFormatSettings();
};
// The record itself is made on first use and lives in one place even when a
// loaded package carries its own copy of this unit (see designer/Packages.h).
extern VREX_EXPORT TFormatSettings& FormatSettings;

// ---------------------------------------------------------------------------
// Dates: TDateTime is the platform's day count from 1899-12-30, the fraction
// being the time of day.

using TDateTime = double;
VREX_EXPORT TDateTime Now(); // the clock below, or the system clock
// Tests fix the clock: a nullptr restores the system clock.
VREX_EXPORT void SetNowFunction(TDateTime (*Fn)());
VREX_EXPORT TDateTime EncodeDate(int Year, int Month, int Day);
VREX_EXPORT TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
VREX_EXPORT TDateTime QDateTimeToDateTime(const QDateTime& Value);
VREX_EXPORT QDateTime DateTimeToQDateTime(TDateTime Value);

// The platform's date format language: d dd ddd dddd ddddd dddddd, m mm mmm mmmm,
// yy yyyy, h hh, n nn, s ss, z zzz, t tt, am/pm ampm a/p, c, / :, "..." '...'.
// An empty format gives "c" (short date, then long time unless midnight).
VREX_EXPORT QString FormatDateTime(const QString& Format, TDateTime DateTime);
VREX_EXPORT QString DateTimeToStr(TDateTime DateTime);
VREX_EXPORT QString DateToStr(TDateTime DateTime);
VREX_EXPORT QString TimeToStr(TDateTime DateTime);

// ---------------------------------------------------------------------------
// Numbers.

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// The platform's numeric format language: up to three sections (positive;
// negative;zero), 0 and # placeholders, "." decimal point, "," grouping,
// E+ E- e+ e- exponents, quoted literals. Digits round half away from zero on
// the decimal text: a value that is exactly a double rounds as its shortest
// decimal (2.675 to two places is 2.68), any other extended value as its 18
// significant digits.
// An empty format gives the general form (FloatToStr).
VREX_EXPORT QString FormatFloat(const QString& Format, long double Value);
VREX_EXPORT QString FloatToStrF(long double Value, TFloatFormat Format, int Precision, int Digits);
VREX_EXPORT QString FloatToStr(long double Value); // ffGeneral, 15 digits
VREX_EXPORT QString IntToStr(int64_t Value);
VREX_EXPORT QString IntToHex(int64_t Value, int Digits);
VREX_EXPORT int StrToInt(const QString& S); // EConvertError "'%s' is not a valid integer value"
VREX_EXPORT int StrToIntDef(const QString& S, int Default);
VREX_EXPORT long double
StrToFloat(const QString& S); // EConvertError "'%s' is not a valid floating point value"

// Format with the platform's directives %d %u %s %f %g %n %m %x %e %%, each
// with optional index, width, precision and "-" flag. A directive that does not
// fit its argument raises EConvertError "Format '%s' invalid or incompatible with argument".
VREX_EXPORT QString Format(const QString& Fmt, const QVariantList& Args);

// ---------------------------------------------------------------------------
// Arithmetic.

// Rounds to the nearest integer, halves to even, from an 80-bit extended
// value (round-to-nearest mode): Round(50 * (long double)(93.0 / 300)) is 15.
VREX_EXPORT int64_t Round(long double X);
VREX_EXPORT int64_t Trunc(long double X);
// (Number * Numerator) / Denominator with a 64-bit product, rounded to the
// nearest integer, halves away from zero; -1 when Denominator is 0.
VREX_EXPORT int MulDiv(int Number, int Numerator, int Denominator);
VREX_EXPORT int MaxIntValue(std::initializer_list<int> Data);
VREX_EXPORT int MinIntValue(std::initializer_list<int> Data);
VREX_EXPORT double MaxValue(std::initializer_list<double> Data);

// ---------------------------------------------------------------------------
// Files.

// Replaces FileName by a file holding Data. The data goes to a new file in
// the same folder, is flushed to the disk and then renamed over FileName, so
// the old file stays byte for byte until the new one is complete; on any
// failure (a full disk, a folder that cannot be written) the new file is
// removed. Returns empty on success, else the system's reason, as
// strerror gives it ("No space left on device").
VREX_EXPORT QString WriteFileReplacing(const QString& FileName, const QByteArray& Data);
// Renames the complete file Temporary, in FileName's folder, over FileName
// after flushing it to the disk; the same contract as WriteFileReplacing.
// Temporary is removed on failure.
VREX_EXPORT QString ReplaceFileWith(const QString& Temporary, const QString& FileName);

} // namespace vrex
