// Floating-point texts: FloatToStrF in its five forms and the numeric format
// language of FormatFloat.
//
// Both work on one decimal form of the value: its significant digits and a
// decimal exponent. Rounding is done on those digits, halves away from zero,
// so a value rounds as its decimal text reads (0.125 to two places is 0.13).
#include "SysUtils.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace vrex {

namespace {

// Value = 0.Digits x 10^Exponent. Digits has no leading or trailing zeros;
// empty Digits is zero (Exponent 0).
struct TDecimal
{
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;
    bool IsZero() const { return Digits.empty(); }
};

void StripTrailingZeros(TDecimal& d)
{
    while (!d.Digits.empty() && d.Digits.back() == '0')
        d.Digits.pop_back();
    if (d.Digits.empty()) d.Exponent = 0;
}

void ParseScientific(const char* Text, TDecimal& d);
bool Extended18(long double Value, TDecimal& d);

// The decimal digits of a finite value. A value that is exactly a double
// (every value kept in a field) takes the shortest digits that read back as
// that double, so 2.675 stays 2.675 and not 2.67499999999999982; any other
// extended value takes 18 significant digits.
TDecimal ToDecimal(long double Value)
{
    TDecimal d;
    d.Negative = std::signbit(Value);
    Value = std::fabs(Value);
    if (Value == 0) return d;
    char buf[64];
    const double asDouble = static_cast<double>(Value);
    if (static_cast<long double>(asDouble) == Value) {
        const auto r = std::to_chars(buf, buf + sizeof buf - 1, asDouble, std::chars_format::scientific);
        *r.ptr = 0;
    } else {
        if (Extended18(Value, d)) return d;
        std::snprintf(buf, sizeof buf, "%.17Le", Value);
    }
    ParseScientific(buf, d);
    return d;
}

// The 18 significant digits of a positive extended value that is no double
// (a running sum), rounded as printf's "%.17Le" rounds them: on the exact
// binary value, a half to the even digit. Worked out in integers, with the
// value as its 64-bit mantissa over a power of two, for values below 10^17
// and above 2^-56; False for any other (or without the x87 extended format).
bool Extended18(long double Value, TDecimal& d)
{
    if constexpr (std::numeric_limits<long double>::digits != 64) {
        return false;
    } else {
        if (!(Value > 0) || Value >= 1e17L) return false;
        int exponent2 = 0;
        const long double fraction = std::frexp(Value, &exponent2); // Value = fraction x 2^exponent2
        const int shift = 64 - exponent2;                           // Value = mantissa / 2^shift
        if (shift < 0 || shift > 120) return false;
        const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
        using u128 = unsigned __int128;
        const u128 mask = shift == 0 ? 0 : (u128(1) << shift) - 1;
        uint64_t whole = shift >= 64 ? 0 : mantissa >> shift;
        u128 rest = u128(mantissa) & mask;

        constexpr int Count = 18;
        char digits[20];
        int n = 0;
        int exponent10 = 0; // of the first digit
        if (whole > 0) {
            char text[20] = {};
            const auto r = std::to_chars(text, text + sizeof text, whole);
            n = int(r.ptr - text);
            std::memcpy(digits, text, size_t(n)); // at most 17: whole < 10^17
            exponent10 = n - 1;
        } else {
            // Zeros after the point are no digits of the value.
            exponent10 = -1;
            for (;; --exponent10) {
                rest *= 10;
                if ((rest >> shift) != 0) break;
            }
            digits[n++] = char('0' + int(rest >> shift));
            rest &= mask;
        }
        for (; n < Count; ++n) {
            rest *= 10;
            digits[n] = char('0' + int(rest >> shift));
            rest &= mask;
        }
        // What is left, against one half of the last digit's unit.
        const u128 half = shift == 0 ? 0 : u128(1) << (shift - 1);
        if (shift > 0 && (rest > half || (rest == half && (digits[Count - 1] - '0') % 2 == 1))) {
            int i = Count - 1;
            for (; i >= 0 && digits[i] == '9'; --i)
                digits[i] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits[0] = '1';
                ++exponent10;
            }
        }
        d.Digits.assign(digits, Count);
        d.Exponent = exponent10 + 1;
        StripTrailingZeros(d);
        return true;
    }
}

// The decimal digits of a finite value as it is exactly, up to 40 significant
// digits (beyond any rounding to 18 or fewer that follows, so the value
// rounds once).
TDecimal ExactDecimal(long double Value)
{
    TDecimal d;
    d.Negative = std::signbit(Value);
    if (Value == 0) return d;
    char buf[80];
    std::snprintf(buf, sizeof buf, "%.39Le", std::fabs(Value));
    ParseScientific(buf, d);
    return d;
}

// Fills d's digits and exponent from Text, "d[.ddd]e[+-]xx".
void ParseScientific(const char* Text, TDecimal& d)
{
    const char* p = Text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.Digits += *p;
    const int exp = *p == 'e' ? std::atoi(p + 1) : 0;
    d.Exponent = exp + 1;
    const auto first = d.Digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.Digits.clear();
    } else {
        d.Digits.erase(0, first);
        d.Exponent -= int(first);
    }
    StripTrailingZeros(d);
}

// Keeps at most Count significant digits, rounding halves away from zero.
// Count 0 keeps nothing but may round up to one unit of the next place;
// a negative Count gives zero.
void RoundDigits(TDecimal& d, int Count)
{
    if (Count >= int(d.Digits.size())) return;
    if (Count < 0) {
        d.Digits.clear();
        d.Exponent = 0;
        return;
    }
    const bool up = d.Digits[Count] >= '5';
    d.Digits.resize(Count);
    if (up) {
        int i = Count - 1;
        while (i >= 0 && d.Digits[i] == '9')
            d.Digits[i--] = '0';
        if (i < 0) {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Exponent;
        } else {
            ++d.Digits[i];
        }
    }
    StripTrailingZeros(d);
}

// Rounds to Places digits after the decimal point.
void RoundDecimals(TDecimal& d, int Places)
{
    RoundDigits(d, d.Exponent + Places);
}

// The digits before the decimal point ("" when the value is below 1).
std::string IntegerDigits(const TDecimal& d)
{
    if (d.Exponent <= 0) return {};
    std::string s = d.Digits.substr(0, d.Exponent);
    s.resize(d.Exponent, '0');
    return s;
}

// The first Count digits after the decimal point, zeros where there are none.
std::string FractionDigits(const TDecimal& d, int Count)
{
    std::string s;
    for (int i = 0; i < Count; ++i) {
        const int pos = d.Exponent + i;
        s += (pos >= 0 && pos < int(d.Digits.size())) ? d.Digits[pos] : '0';
    }
    return s;
}

// Digits with the thousand separator between every group of three.
QString Grouped(const std::string& Digits, bool Grouping)
{
    QString s;
    const int n = int(Digits.size());
    for (int i = 0; i < n; ++i) {
        s += QChar::fromLatin1(Digits[i]);
        if (Grouping && n - 1 - i > 0 && (n - 1 - i) % 3 == 0) s += FormatSettings.ThousandSeparator;
    }
    return s;
}

QString SpecialText(long double Value)
{
    if (std::isnan(Value)) return QStringLiteral("NAN");
    return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// The general form of a decimal already rounded to Precision digits: fixed
// while the value has at most Precision integer digits and is not below
// 0.0001, otherwise "d.dddE[-]x" with no exponent padding.
QString GeneralText(const TDecimal& d, int Precision)
{
    if (d.IsZero()) return QStringLiteral("0");
    QString s = d.Negative ? QStringLiteral("-") : QString();
    const QString sep(FormatSettings.DecimalSeparator);
    if (d.Exponent > Precision || d.Exponent < -3) {
        s += QChar::fromLatin1(d.Digits[0]);
        if (d.Digits.size() > 1) s += sep + QString::fromLatin1(d.Digits.substr(1));
        return s + u'E' + QString::number(d.Exponent - 1);
    }
    const std::string integer = IntegerDigits(d);
    s += integer.empty() ? QStringLiteral("0") : QString::fromLatin1(integer);
    const int fraction = int(d.Digits.size()) - d.Exponent;
    if (fraction > 0) s += sep + QString::fromLatin1(FractionDigits(d, fraction));
    return s;
}

QString ExponentText(const TDecimal& d, int Precision, int Digits)
{
    std::string mantissa = d.Digits;
    mantissa.resize(Precision, '0');
    const int exponent = d.IsZero() ? 0 : d.Exponent - 1;
    QString s = (d.Negative && !d.IsZero()) ? QStringLiteral("-") : QString();
    s += QChar::fromLatin1(mantissa[0]);
    if (Precision > 1) s += FormatSettings.DecimalSeparator + QString::fromLatin1(mantissa.substr(1));
    s += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
    return s + QString::number(std::abs(exponent)).rightJustified(Digits, u'0');
}

// Places the amount text (without sign) and the currency string by the
// positive or negative currency format.
QString CurrencyText(const QString& Amount, bool Negative)
{
    static const char* const positive[] = {"$1", "1$", "$ 1", "1 $"};
    static const char* const negative[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
                                           "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    const char* pattern = Negative ? negative[std::clamp(FormatSettings.NegCurrFormat, 0, 15)]
                                   : positive[std::clamp(FormatSettings.CurrencyFormat, 0, 3)];
    QString s;
    for (const char* p = pattern; *p; ++p) {
        if (*p == '$')
            s += FormatSettings.CurrencyString;
        else if (*p == '1')
            s += Amount;
        else
            s += QChar::fromLatin1(*p);
    }
    return s;
}

} // namespace

QString FloatToStrF(long double Value, TFloatFormat Format, int Precision, int Digits)
{
    if (!std::isfinite(Value)) return SpecialText(Value);
    Precision = std::clamp(Precision, 1, 18);
    TDecimal d = ToDecimal(Value);
    if (Format == ffGeneral) {
        RoundDigits(d, Precision);
        return GeneralText(d, Precision);
    }
    if (Format == ffExponent) {
        RoundDigits(d, Precision);
        return ExponentText(d, Precision, std::clamp(Digits, 0, 4));
    }
    // Fixed, number and currency: one rounding to the fewer of Precision
    // significant digits and Digits decimals. A value with more integer
    // digits than Precision comes out in the general form.
    Digits = std::clamp(Digits, 0, 18);
    TDecimal r = d;
    RoundDigits(r, std::min(Precision, d.Exponent + Digits));
    if (r.Exponent > Precision) {
        RoundDigits(d, Precision);
        return GeneralText(d, Precision);
    }
    const std::string integer = IntegerDigits(r);
    QString amount = Grouped(integer.empty() ? std::string("0") : integer, Format != ffFixed);
    if (Digits > 0)
        amount += FormatSettings.DecimalSeparator + QString::fromLatin1(FractionDigits(r, Digits));
    const bool negative = r.Negative && !r.IsZero();
    if (Format == ffCurrency) return CurrencyText(amount, negative);
    return negative ? u'-' + amount : amount;
}

QString FloatToStr(long double Value)
{
    // Rounded once, from the exact value: 94207.80000000005, exactly
    // 94207.8000000000465..., is "94207.8". Rounding its shortest digits
    // (...80000000005) to 15 would round a second time and give ...8000000001.
    if (!std::isfinite(Value)) return SpecialText(Value);
    TDecimal d = ExactDecimal(Value);
    RoundDigits(d, 15);
    return GeneralText(d, 15);
}

// ---------------------------------------------------------------------------
// The numeric format language.

namespace {

// Splits a format into its sections at ";" outside quotes; at most three.
QStringList SplitSections(const QString& Format)
{
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : Format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            if (sections.size() == 3) break;
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

bool IsExponentAt(const QString& s, int i)
{
    return (s[i] == u'E' || s[i] == u'e') && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-');
}

// What one section asks for: its placeholders before and after the decimal
// point, where the forced digits start and end, grouping and the exponent.
struct TLayout
{
    int IntPlaces = 0;
    int FirstZeroInt = -1; // index of the first '0' among the integer placeholders
    int FracPlaces = 0;
    int LastZeroFrac = 0; // forced decimals: up to and including the last '0'
    bool Grouping = false;
    bool Scientific = false;
    int ExpDigits = 0;
};

TLayout ParseLayout(const QString& s)
{
    TLayout l;
    bool fraction = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            const int close = s.indexOf(c, i + 1);
            i = close < 0 ? s.size() : close;
        } else if (c == u'0' || c == u'#') {
            if (fraction) {
                ++l.FracPlaces;
                if (c == u'0') l.LastZeroFrac = l.FracPlaces;
            } else {
                if (c == u'0' && l.FirstZeroInt < 0) l.FirstZeroInt = l.IntPlaces;
                ++l.IntPlaces;
            }
        } else if (c == u'.') {
            fraction = true;
        } else if (c == u',') {
            l.Grouping = true;
        } else if (IsExponentAt(s, i)) {
            l.Scientific = true;
            for (i += 2; i < s.size() && s[i] == u'0'; ++i)
                ++l.ExpDigits;
            // Anything after the exponent is literal text.
            break;
        }
    }
    return l;
}

// The digits of a number laid out for one section.
struct TDigits
{
    std::string Integer;  // before the point, forced zeros included
    std::string Fraction; // after the point, trailing optional zeros dropped
    int Exponent = 0;     // shown exponent in the scientific form
};

TDigits LayOut(const TDecimal& d, const TLayout& l)
{
    TDigits out;
    if (l.Scientific) {
        out.Exponent = d.IsZero() ? 0 : d.Exponent - l.IntPlaces;
        out.Integer = d.Digits.substr(0, std::min<size_t>(l.IntPlaces, d.Digits.size()));
        out.Integer.resize(l.IntPlaces, '0');
        out.Fraction = d.Digits.size() > size_t(l.IntPlaces) ? d.Digits.substr(l.IntPlaces) : std::string();
        out.Fraction.resize(l.FracPlaces, '0');
    } else {
        out.Integer = IntegerDigits(d);
        const int forced = l.FirstZeroInt < 0 ? 0 : l.IntPlaces - l.FirstZeroInt;
        if (int(out.Integer.size()) < forced) out.Integer.insert(0, forced - out.Integer.size(), '0');
        out.Fraction = FractionDigits(d, l.FracPlaces);
    }
    while (int(out.Fraction.size()) > l.LastZeroFrac && out.Fraction.back() == '0')
        out.Fraction.pop_back();
    return out;
}

// Writes one section with the laid-out digits: placeholders take digits (the
// first integer placeholder also takes every digit the section has no room
// for), the first '.' becomes the decimal separator when decimals follow,
// quoted text and any other character are copied.
QString Render(const QString& s, const TLayout& l, const TDigits& digits)
{
    // Built in a buffer of the stack, made a string once: a report formats
    // a new amount for every total it measures.
    QVarLengthArray<QChar, 64> out;
    auto put = [&out](QChar c) { out.append(c); };
    auto putText = [&out](QStringView text) { out.append(text.data(), text.size()); };
    const int length = int(digits.Integer.size());
    const QChar thousand = FormatSettings.ThousandSeparator;
    int intIndex = 0;
    int fracIndex = 0;
    bool fraction = false;
    auto emitInteger = [&](int from, int to) {
        for (int j = std::max(from, 0); j <= to && j < length; ++j) {
            put(QChar::fromLatin1(digits.Integer[j]));
            const int rest = length - 1 - j;
            if (l.Grouping && !l.Scientific && rest > 0 && rest % 3 == 0) put(thousand);
        }
    };
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            const int close = s.indexOf(c, i + 1);
            const int end = close < 0 ? s.size() : close;
            putText(QStringView(s).mid(i + 1, end - i - 1));
            i = end;
        } else if (c == u'0' || c == u'#') {
            if (fraction) {
                if (fracIndex < int(digits.Fraction.size()))
                    put(QChar::fromLatin1(digits.Fraction[fracIndex]));
                ++fracIndex;
            } else {
                const int last = length - (l.IntPlaces - intIndex);
                emitInteger(intIndex == 0 ? 0 : last, last);
                ++intIndex;
            }
        } else if (c == u'.') {
            if (fraction) continue;
            if (l.IntPlaces == 0) emitInteger(0, length - 1);
            fraction = true;
            if (!digits.Fraction.empty()) put(FormatSettings.DecimalSeparator);
        } else if (c == u',') {
            continue;
        } else if (IsExponentAt(s, i)) {
            put(c);
            if (digits.Exponent < 0)
                put(u'-');
            else if (s[i + 1] == u'+')
                put(u'+');
            putText(QString::number(std::abs(digits.Exponent)).rightJustified(l.ExpDigits, u'0'));
            for (i += 2; i < s.size() && s[i] == u'0'; ++i) {
            }
            putText(QStringView(s).mid(i));
            break;
        } else {
            put(c);
        }
    }
    return QString(out.constData(), out.size());
}

// The decimal of the value rounded as the section asks: to its number of
// decimals, or in the exponent form to its number of placeholders.
TDecimal RoundForLayout(TDecimal d, const TLayout& l)
{
    if (l.Scientific)
        RoundDigits(d, std::max(1, l.IntPlaces + l.FracPlaces));
    else
        RoundDecimals(d, l.FracPlaces);
    return d;
}

// A format split into its sections, each with its layout. Reports format
// every value of a column with the same few formats, so the last ones parsed
// are kept (per thread, so no lock is needed).
struct TParsedFormat
{
    QString Text;
    QString Sections[3];
    TLayout Layouts[3];
};

const TParsedFormat& ParsedFormat(const QString& Format)
{
    constexpr int Slots = 4;
    thread_local TParsedFormat cache[Slots];
    thread_local bool used[Slots] = {};
    thread_local int next = 0;
    for (int i = 0; i < Slots; ++i)
        if (used[i] && cache[i].Text == Format) return cache[i];
    TParsedFormat& parsed = cache[next];
    used[next] = true;
    next = (next + 1) % Slots;
    parsed.Text = Format;
    const QStringList sections = SplitSections(Format);
    for (int i = 0; i < 3; ++i) {
        parsed.Sections[i] = i < sections.size() ? sections[i] : QString();
        parsed.Layouts[i] = ParseLayout(parsed.Sections[i]);
    }
    return parsed;
}

// The texts made last, by format, value and the separators they used: a
// report column repeats a small set of values (quantities, prices), each
// formatted once here.
struct TMadeText
{
    QString Format;
    long double Value = 0;
    QChar Decimal, Thousand;
    QString Text;
    bool Used = false;
};

// The bytes that hold a long double's value: the x87 extended format's ten
// (the rest is padding), else all of them.
constexpr size_t ValueBytes = std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);

// By representation, so that -0 and 0 stay apart.
bool SameValue(long double A, long double B)
{
    return std::memcmp(&A, &B, ValueBytes) == 0;
}

QString FormatFloatText(const QString& Format, long double Value);

} // namespace

QString FormatFloat(const QString& Format, long double Value)
{
    if (Format.isEmpty() || !std::isfinite(Value)) return FloatToStr(Value);
    constexpr size_t Slots = 256;
    thread_local TMadeText made[Slots];
    unsigned char bytes[ValueBytes];
    std::memcpy(bytes, &Value, ValueBytes);
    size_t hash = size_t(Format.size());
    for (unsigned char b : bytes)
        hash = hash * 131 + b;
    TMadeText& slot = made[(hash ^ (hash >> 11)) % Slots];
    if (slot.Used && SameValue(slot.Value, Value) && slot.Decimal == FormatSettings.DecimalSeparator &&
        slot.Thousand == FormatSettings.ThousandSeparator && slot.Format == Format)
        return slot.Text;
    slot.Text = FormatFloatText(Format, Value);
    slot.Format = Format;
    slot.Value = Value;
    slot.Decimal = FormatSettings.DecimalSeparator;
    slot.Thousand = FormatSettings.ThousandSeparator;
    slot.Used = true;
    return slot.Text;
}

namespace {

QString FormatFloatText(const QString& Format, long double Value)
{
    const TParsedFormat& parsed = ParsedFormat(Format);
    const bool hasZero = !parsed.Sections[2].isEmpty();
    const TDecimal value = ToDecimal(Value);

    // Choose the section by sign; a value that the chosen section rounds to
    // zero is a zero: the zero section shows it, or else the first section,
    // with no minus sign.
    int index = 0;
    if (value.IsZero())
        index = hasZero ? 2 : 0;
    else if (value.Negative && !parsed.Sections[1].isEmpty())
        index = 1;
    TDecimal rounded = RoundForLayout(value, parsed.Layouts[index]);
    if (rounded.IsZero() && index != 2) {
        const int zeroIndex = hasZero ? 2 : 0;
        if (zeroIndex != index) {
            index = zeroIndex;
            rounded = TDecimal();
        }
    }
    const QString& text = parsed.Sections[index];
    const TLayout& layout = parsed.Layouts[index];
    if (text.isEmpty()) return FloatToStr(Value);
    if (!layout.Scientific && rounded.Exponent > 18) return FloatToStr(Value);
    QString out = Render(text, layout, LayOut(rounded, layout));
    if (index == 0 && rounded.Negative && !rounded.IsZero()) out.prepend(u'-');
    return out;
}

} // namespace

} // namespace vrex
