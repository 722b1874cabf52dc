// Run-time library: exceptions, the format settings, the integer conversions
// and the arithmetic helpers. The number and date format languages live in
// SysUtils_Float.cpp, SysUtils_Format.cpp and SysUtils_Date.cpp.
#include "SysUtils.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>

namespace vrex {

Exception::Exception(const QString& message) : FMessage(message), FWhat(message.toUtf8()) {}

TFormatSettings::TFormatSettings()
{
    ShortMonthNames = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                       QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                       QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                       QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    LongMonthNames = {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                      QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                      QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
                      QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    ShortDayNames = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                     QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                     QStringLiteral("Sat")};
    LongDayNames = {QStringLiteral("Sunday"),    QStringLiteral("Monday"),   QStringLiteral("Tuesday"),
                    QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                    QStringLiteral("Saturday")};
}

// Not in an anonymous namespace: a package's copy of this unit must reach the
// program's record through this function, not make one of its own.
TFormatSettings& FormatSettingsRecord()
{
    static TFormatSettings record;
    return record;
}

TFormatSettings& FormatSettings = FormatSettingsRecord();

// ---------------------------------------------------------------------------
// Integer conversions.

QString IntToStr(int64_t Value)
{
    return QString::number(static_cast<qlonglong>(Value));
}

QString IntToHex(int64_t Value, int Digits)
{
    // Negative values show their 64-bit two's complement, as the platform does.
    QString s = QString::number(static_cast<quint64>(Value), 16).toUpper();
    if (s.size() < Digits) s.prepend(QString(Digits - s.size(), u'0'));
    return s;
}

namespace {

// Parses a whole integer text: optional blanks around it, an optional sign,
// then decimal digits, or hexadecimal after "$" or "0x". False on anything
// else, including a value outside the int range.
bool ParseInt(const QString& S, int& Result)
{
    const QByteArray text = S.trimmed().toLatin1();
    const char* p = text.constData();
    const char* end = p + text.size();
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    int base = 10;
    if (p < end && *p == '$') {
        base = 16;
        ++p;
    } else if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    if (p == end || *p == '+' || *p == '-') return false;
    uint64_t magnitude = 0;
    const auto r = std::from_chars(p, end, magnitude, base);
    if (r.ec != std::errc() || r.ptr != end) return false;
    if (magnitude > uint64_t(std::numeric_limits<int>::max()) + (negative ? 1 : 0)) return false;
    Result = static_cast<int>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
    return true;
}

} // namespace

int StrToInt(const QString& S)
{
    int value = 0;
    if (!ParseInt(S, value)) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(S));
    return value;
}

int StrToIntDef(const QString& S, int Default)
{
    int value = 0;
    return ParseInt(S, value) ? value : Default;
}

long double StrToFloat(const QString& S)
{
    // Accepted: blanks around, sign, digits with at most one decimal separator
    // (at least one digit), then an optional exponent. No grouping.
    const QString text = S.trimmed();
    std::string plain;
    bool digits = false;
    int i = 0;
    const int n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) plain += char(text[i++].unicode());
    for (; i < n && text[i].isDigit() && text[i].unicode() < 128; ++i, digits = true)
        plain += char(text[i].unicode());
    if (i < n && text[i] == FormatSettings.DecimalSeparator) {
        plain += '.';
        for (++i; i < n && text[i].isDigit() && text[i].unicode() < 128; ++i, digits = true)
            plain += char(text[i].unicode());
    }
    bool valid = digits;
    if (valid && i < n && (text[i] == u'e' || text[i] == u'E')) {
        plain += 'e';
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) plain += char(text[i++].unicode());
        bool expDigits = false;
        for (; i < n && text[i].isDigit() && text[i].unicode() < 128; ++i, expDigits = true)
            plain += char(text[i].unicode());
        valid = expDigits;
    }
    long double value = 0;
    if (valid && i == n) {
        const char* begin = plain.data() + (plain[0] == '+' ? 1 : 0);
        const auto r = std::from_chars(begin, plain.data() + plain.size(), value);
        valid = r.ec == std::errc() && r.ptr == plain.data() + plain.size();
    } else {
        valid = false;
    }
    if (!valid) throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(S));
    return value;
}

// ---------------------------------------------------------------------------
// Arithmetic.

int64_t Round(long double X)
{
    // The rounding mode is part of the result: force round-to-nearest (halves
    // to even) for this one conversion and give the caller's mode back.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    const long double r = rintl(X);
    if (mode != FE_TONEAREST) std::fesetround(mode);
    return static_cast<int64_t>(r);
}

int64_t Trunc(long double X)
{
    return static_cast<int64_t>(truncl(X));
}

int MulDiv(int Number, int Numerator, int Denominator)
{
    if (Denominator == 0) return -1;
    const int64_t product = int64_t(Number) * Numerator;
    int64_t quotient = product / Denominator;
    const int64_t remainder = product % Denominator;
    // Halves go away from zero: compare twice the remainder with the divisor.
    if (2 * std::abs(remainder) >= std::abs(int64_t(Denominator)))
        quotient += ((product < 0) != (Denominator < 0)) ? -1 : 1;
    if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min()) return -1;
    return static_cast<int>(quotient);
}

int MaxIntValue(std::initializer_list<int> Data)
{
    return Data.size() == 0 ? 0 : std::max(Data);
}

int MinIntValue(std::initializer_list<int> Data)
{
    return Data.size() == 0 ? 0 : std::min(Data);
}

double MaxValue(std::initializer_list<double> Data)
{
    return Data.size() == 0 ? 0.0 : std::max(Data);
}

} // namespace vrex
