// Floating-point texts: the numeric format language of FormatFloat and the
// five forms of FloatToStrF, rounding halves away from zero on the decimal
// digits.
#include "SysUtils.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace vrex;

// Failures show the text, not its code units.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}

namespace {

// Value is a long double so that a double literal widens without change and the extended results
// among the cases arrive unrounded.
struct FloatCase
{
    const char* Name;
    const char* Format;
    long double Value;
    const char* Expected;
};

// Tests here change separators and currency forms in the global FormatSettings, so the copy taken
// at construction is restored after each of them.
class FloatText : public ::testing::Test
{
  protected:
    void TearDown() override { FormatSettings = Saved; }
    TFormatSettings Saved = FormatSettings;
};

TEST_F(FloatText, FormatFloatCases)
{
    // The section is settled by the rounded value, not the raw one. With "0.00;(0.0)", -0.04
    // rounds to 0.0 under the negative section's single decimal, so it counts as zero and the
    // first section shows 0.00. In exponent form the places before the point fix the mantissa:
    // "00.0E+0" turns 1234.5 into 12.3 with exponent 2.
    const FloatCase cases[] = {
        {"half rounds up on the decimal digits", "0.00", 0.125, "0.13"},
        {"a double reads as its shortest decimal", "0.00", 2.675, "2.68"},
        {"same below zero", "0.00", -2.675, "-2.68"},
        {"another double just below a half", "0.00", 1.005, "1.01"},
        {"halves away from zero, not to even", "0", 2.5, "3"},
        {"negative half away from zero", "0", -2.5, "-3"},
        {"carry into a new digit", "0.00", 9.999, "10.00"},
        {"grouping", "#,##0.00", 1234567.891, "1,234,567.89"},
        {"comma anywhere in the integer part groups", "0,000", 1234567, "1,234,567"},
        {"positive section", "#,##0.00;(#,##0.00);Zero", 1234.5, "1,234.50"},
        {"negative section drops the minus", "#,##0.00;(#,##0.00);Zero", -1234.5, "(1,234.50)"},
        {"zero section", "#,##0.00;(#,##0.00);Zero", 0, "Zero"},
        {"rounds to zero: zero section", "#,##0.00;(#,##0.00);Zero", 0.001, "Zero"},
        {"negative rounds to zero: zero section", "#,##0.00;(#,##0.00);Zero", -0.004, "Zero"},
        {"negative rounds to zero without minus", "0.00", -0.001, "0.00"},
        {"negative section rounds to zero: first section", "0.00;(0.0)", -0.04, "0.00"},
        {"empty negative section falls back with minus", "0.00;;Zero", -1.5, "-1.50"},
        {"empty zero section falls back to the first", "0.00;(0.00);", 0, "0.00"},
        {"optional decimals dropped with the point", "#.##", 1, "1"},
        {"optional decimals kept when non-zero", "#.##", 1.5, "1.5"},
        {"forced decimals up to the last zero", "0.0#", 1, "1.0"},
        {"optional decimal after a forced one", "0.0#", 1.25, "1.25"},
        {"# shows nothing for zero", "#", 0, ""},
        {"leading zeros", "000", 7, "007"},
        {"integer digits beyond the placeholders", "0", 123456, "123456"},
        {"no integer placeholder", ".00", 0.5, ".50"},
        {"no integer placeholder, integer digits still shown", ".00", 12.5, "12.50"},
        {"exponent with sign", "0.00E+00", 1234.5, "1.23E+03"},
        {"E- shows only a minus", "0.00E-00", 1234.5, "1.23E03"},
        {"E- with a negative exponent", "0.00e-0", 0.00012345, "1.23e-4"},
        {"two places before the point in exponent form", "00.0E+0", 1234.5, "12.3E+2"},
        {"literals between digits", "(###) ###-####", 5551234567.0, "(555) 123-4567"},
        {"double-quoted literal", "\"Total: \"#,##0", 1500, "Total: 1,500"},
        {"single-quoted placeholder characters are literal", "'#0.'0", 5, "#0.5"},
        {"other characters are literal", "x0x", 12, "x12x"},
        {"semicolon inside quotes is literal", "0\";\"0", 12, "1;2"},
        {"too large for the fixed form", "0.00", 1e20, "1E20"},
        {"empty format is the general form", "", 1.5, "1.5"},
        {"extended value beyond double precision", "0.000", 50 * static_cast<long double>(93.0 / 300),
         "15.500"},
    };
    // Twice, so that every format is met again after others: a parsed format
    // kept from one value must serve the next alike.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : cases)
            EXPECT_EQ(FormatFloat(QString::fromUtf8(c.Format), c.Value), QString::fromUtf8(c.Expected))
                << c.Name << ", pass " << pass;
}

TEST_F(FloatText, FormatFloatUsesSeparatorsFromSettings)
{
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891), "1,234,567.89");
    // The same format once more: the separators are those of the settings now.
    FormatSettings.DecimalSeparator = u',';
    FormatSettings.ThousandSeparator = u'.';
    // The two marks are exchanged, so a separator remembered from the first call or written into
    // the code would show up in the text.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891), "1.234.567,89");
    EXPECT_EQ(FloatToStrF(1234.5, ffNumber, 15, 2), "1.234,50");
    EXPECT_EQ(FloatToStr(0.25), "0,25");
}

// Precision counts significant digits. Digits counts decimals in the fixed, number and currency
// forms, but in ffExponent it is the least number of exponent digits: 1234.5 with 4 and 2 gives
// 1.235E+03.
struct FloatToStrFCase
{
    const char* Name;
    long double Value;
    TFloatFormat Format;
    int Precision;
    int Digits;
    const char* Expected;
};

TEST_F(FloatText, FloatToStrFCases)
{
    const FloatToStrFCase cases[] = {
        // Currency totals: precision 7 rounds to seven significant digits first.
        {"currency rounded to seven digits", 123456.78, ffCurrency, 7, 2, "$123,456.80"},
        {"currency with more integer digits than precision", 12345678.90, ffCurrency, 7, 2, "1.234568E7"},
        {"currency that rounds past the precision", 9999999.7, ffCurrency, 7, 2, "1E7"},
        {"currency negative", -1234.5, ffCurrency, 7, 2, "($1,234.50)"},
        {"currency below one", 0.5, ffCurrency, 7, 2, "$0.50"},
        {"currency negative rounding to zero", -0.001, ffCurrency, 7, 2, "$0.00"},
        {"fixed", 3.14159, ffFixed, 15, 2, "3.14"},
        {"fixed rounded to precision", 123456.78, ffFixed, 7, 2, "123456.80"},
        {"fixed without decimals", 2.5, ffFixed, 15, 0, "3"},
        {"fixed negative rounding to zero", -0.001, ffFixed, 15, 2, "0.00"},
        {"number groups", 1234567.891, ffNumber, 15, 2, "1,234,567.89"},
        {"number negative", -1234567.0, ffNumber, 15, 0, "-1,234,567"},
        {"general exponent form", 12345678, ffGeneral, 7, 0, "1.234568E7"},
        {"general fixed at precision digits", 1234567, ffGeneral, 7, 0, "1234567"},
        {"general small fixed", 0.0001, ffGeneral, 15, 0, "0.0001"},
        {"general small exponent", 0.00001, ffGeneral, 15, 0, "1E-5"},
        {"general fifteen digits", 1.0L / 3, ffGeneral, 15, 0, "0.333333333333333"},
        {"general rounds", 123.456, ffGeneral, 4, 0, "123.5"},
        {"general large", 1e20, ffGeneral, 15, 0, "1E20"},
        {"general zero", 0, ffGeneral, 15, 0, "0"},
        {"general negative", -2.5, ffGeneral, 15, 0, "-2.5"},
        {"exponent", 1234.5, ffExponent, 4, 2, "1.235E+03"},
        {"exponent negative power", 0.00012, ffExponent, 3, 1, "1.20E-4"},
        {"exponent of zero", 0, ffExponent, 3, 2, "0.00E+00"},
        {"exponent digits capped at four", 1.5, ffExponent, 2, 9, "1.5E+0000"},
        {"precision and decimals capped at eighteen", 1.0L / 3, ffFixed, 40, 20, "0.333333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.Value, c.Format, c.Precision, c.Digits), QString::fromUtf8(c.Expected))
            << c.Name;
}

TEST_F(FloatText, CurrencyPlacement)
{
    // Unlike a dollar sign, the three letters are not the default, so the texts below also prove
    // that the string is read from the settings.
    FormatSettings.CurrencyString = "EUR";
    // The position in the array is the value of NegCurrFormat, so the order matters and the loop
    // bound must match the sixteen entries. Forms 0, 4, 14 and 15 use parentheses in place of a
    // minus.
    const char* negative[] = {"(EUR1.50)", "-EUR1.50",  "EUR-1.50",   "EUR1.50-",  "(1.50EUR)", "-1.50EUR",
                              "1.50-EUR",  "1.50EUR-",  "-1.50 EUR",  "-EUR 1.50", "1.50 EUR-", "EUR 1.50-",
                              "EUR -1.50", "1.50- EUR", "(EUR 1.50)", "(1.50 EUR)"};
    for (int f = 0; f < 16; ++f) {
        FormatSettings.NegCurrFormat = f;
        EXPECT_EQ(FloatToStrF(-1.5, ffCurrency, 15, 2), negative[f]) << "NegCurrFormat " << f;
    }
    // NegCurrFormat is still 15 from the loop above and has no effect on positive amounts.
    const char* positive[] = {"EUR1.50", "1.50EUR", "EUR 1.50", "1.50 EUR"};
    for (int f = 0; f < 4; ++f) {
        FormatSettings.CurrencyFormat = f;
        EXPECT_EQ(FloatToStrF(1.5, ffCurrency, 15, 2), positive[f]) << "CurrencyFormat " << f;
    }
}

TEST_F(FloatText, SpecialValues)
{
    // Infinity and NaN bypass the formats: they get no currency sign, decimals or grouping. Only
    // the minus of a negative infinity is kept.
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(FloatToStr(std::numeric_limits<long double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FloatToStrF(inf, ffCurrency, 7, 2), "INF");
    EXPECT_EQ(FormatFloat("0.00", -inf), "-INF");
}

TEST_F(FloatText, StrToFloat)
{
    // The expected numbers are exact in binary, so plain equality is enough. Spaces around the
    // number, a leading plus and a missing digit group on one side of the point are accepted.
    EXPECT_EQ(StrToFloat("1.5"), 1.5L);
    EXPECT_EQ(StrToFloat(" -2.5e3 "), -2500.0L);
    EXPECT_EQ(StrToFloat(".5"), 0.5L);
    EXPECT_EQ(StrToFloat("+5."), 5.0L);
    // "1,5" is refused because the comma is not the decimal separator at this point, and "1e"
    // because an exponent needs digits.
    for (const char* bad : {"", "abc", "1,5", "1e", "1.2.3", "--1", "e5"}) {
        try {
            StrToFloat(bad);
            // This failure is not fatal, so the remaining texts are still tried.
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid floating point value").arg(bad));
        }
    }
    FormatSettings.DecimalSeparator = u',';
    EXPECT_EQ(StrToFloat("1,25"), 1.25L);
    // The configured separator replaces the point; it is not accepted beside it.
    EXPECT_THROW(StrToFloat("1.25"), EConvertError);
}

} // namespace

TEST_F(FloatText, ExtendedValuesKeepPrintfsEighteenDigits)
{
    // A value that is no double (a running sum in extended precision) shows
    // the eighteen digits printf gives it, rounded on its exact binary value,
    // a half to the even digit.
    std::vector<long double> values;
    long double sum = 0;
    for (int i = 0; i < 3000; ++i) {
        sum += 123.45L + i * 0.01L; // sums of money
        // Each step gives two values: the running sum and a negative quotient whose digits do not
        // end.
        values.push_back(sum);
        values.push_back(-sum / 7);
    }
    // Exact halves at the nineteenth digit, beyond a double's 53 bits:
    // seventeen integer digits and a quarter, sixteen and an eighth.
    uint64_t seed = 12345;
    for (int i = 0; i < 400; ++i) {
        // A fixed seed and unsigned arithmetic, which wraps by definition, give the same numbers
        // on every run. The shifts below keep the high bits, since the low bits of such a
        // generator repeat after short periods.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const long double whole17 = 1e16L + static_cast<long double>(seed >> 12) * 2; // below 10^17
        const long double whole16 = 1e15L + static_cast<long double>(seed >> 15);
        // Seventeen integer digits leave room for one decimal among eighteen. The quarter is then
        // a tie that goes to the even digit: .25 becomes .2 and .75 becomes .8.
        values.push_back(whole17 + (i % 2 ? 0.25L : 0.75L));
        // Sixteen integer digits leave two decimals, and the last factor runs through 1, 3, 5 and
        // 7 eighths: .125 becomes .12, while .375 becomes .38.
        values.push_back(whole16 + 0.125L * (1 + 2 * (i % 4)));
    }
    // Nines that carry into a new digit, the edges of the range and beyond it.
    values.push_back(std::nextafter(10.0L, 0.0L));
    // Just below 1 all eighteen digits are nines and the next one rounds up, so the mantissa
    // carries to 1.00000000000000000 and the exponent has to move from -01 to +00.
    values.push_back(std::nextafter(1.0L, 0.0L));
    values.push_back(std::nextafter(1e17L, 0.0L));
    values.push_back(1e17L + 0.5L);
    values.push_back(std::ldexp(1.0L, -56) * 3 / 7);
    values.push_back(std::ldexp(1.0L, -57) / 3);
    values.push_back(1.0L / 3);
    values.push_back(2.0L / 3 * 1e-12L);
    int checked = 0;
    for (const long double v : values) {
        // Doubles have to be skipped because printf writes their exact binary value. For 0.1 it
        // gives 1.00000000000000006E-01, whereas FormatFloat works from the shortest decimal, 0.1.
        if (static_cast<long double>(static_cast<double>(v)) == v)
            continue; // doubles take their shortest digits
        char expected[64];
        // One digit before the point and seventeen after it make eighteen, matching the zeros in
        // the format below. The L is required for a long double argument.
        std::snprintf(expected, sizeof expected, "%.17LE", v);
        EXPECT_EQ(FormatFloat(QStringLiteral("0.00000000000000000E+00"), v), QString::fromLatin1(expected))
            << expected;
        ++checked;
    }
    // Guards against a loop that skips nearly everything. The list holds 6000 + 800 + 8 = 6808
    // values; where long double is no wider than double, none of them would be checked and the
    // test fails here.
    EXPECT_GT(checked, 5000);
}
