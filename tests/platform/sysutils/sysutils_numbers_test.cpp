// Integer texts, Format directives, the arithmetic helpers and the Latin-1 check.
#include "Latin1.h"
#include "SysUtils.h"

#include <cfenv>
#include <climits>
#include <gtest/gtest.h>
#include <string>

using namespace vrex;

// Failures show the text, not its code units.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}

namespace {

// A directive without an index goes on after the last one used: in "%1:s %0:s %s" the index 0
// gives a, so the plain %s takes argument 1 again, b. A star takes its width from the list first,
// so {5, 42} prints 42 in five places. "%.0f" takes 2.5 to 3, where Round gives 2.
TEST(Format, Directives)
{
    struct
    {
        const char* Fmt;
        QVariantList Args;
        const char* Expected;
    } const cases[] = {
        {"%d items", {42}, "42 items"},
        {"[%5d]", {42}, "[   42]"},
        {"[%-5d]", {42}, "[42   ]"},
        {"%.4d", {-42}, "-0042"},
        {"%d", {qlonglong(-9000000000)}, "-9000000000"},
        {"%u", {-1}, "4294967295"},
        {"%x", {255}, "FF"},
        {"%.4x", {255}, "00FF"},
        {"%x", {qlonglong(-1)}, "FFFFFFFFFFFFFFFF"},
        {"%s!", {QString("abc")}, "abc!"},
        {"%.2s", {QString("abc")}, "ab"},
        {"[%6s]", {QString("abc")}, "[   abc]"},
        {"%f", {3.14159}, "3.14"},
        {"%.3f", {3.14159}, "3.142"},
        {"%.0f", {2.5}, "3"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%m", {-12.5}, "($12.50)"},
        {"%g", {0.1}, "0.1"},
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%1:s %0:s %s", {QString("a"), QString("b")}, "b a b"},
        {"%*d", {5, 42}, "   42"},
        {"100%%", {}, "100%"},
        {"%D %S", {7, QString("x")}, "7 x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(QString::fromUtf8(c.Fmt), c.Args), QString::fromUtf8(c.Expected)) << c.Fmt;
}

// Arguments are not converted to suit a directive: 1.5 fails for %d and the integer 1 fails for
// %f. A list that runs short, an unknown letter and a directive cut off at the end raise the same
// error.
TEST(Format, MismatchRaisesConvertError)
{
    struct
    {
        const char* Fmt;
        QVariantList Args;
    } const cases[] = {
        {"%d", {1.5}},
        {"%f", {1}},
        {"%s", {5}},
        {"%d", {}},
        {"%q", {1}},
        {"ends with %", {1}},
        {"%5", {1}},
        {"%x", {QString("ff")}},
        {"%s %s", {QString("a")}},
    };
    for (const auto& c : cases) {
        try {
            Format(QString::fromUtf8(c.Fmt), c.Args);
            // Reached only when Format returned normally; it records the failure and lets the
            // remaining rows run.
            ADD_FAILURE() << c.Fmt;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Format '%1' invalid or incompatible with argument").arg(c.Fmt));
            EXPECT_STREQ(e.what(), e.Message().toUtf8().constData());
        }
    }
}

TEST(IntegerTexts, Conversions)
{
    EXPECT_EQ(IntToStr(-9000000000), "-9000000000");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    // The digit count is a minimum: 255 is padded to four digits, but -1 is not cut to two and
    // shows all sixteen of its 64-bit form.
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFFFFFFFFFF");

    struct
    {
        const char* Text;
        int Value;
    } const good[] = {{"123", 123},
                      {" -7 ", -7},
                      {"+5", 5},
                      {"$FF", 255},
                      {"0x10", 16},
                      {"2147483647", INT_MAX},
                      {"-2147483648", INT_MIN}};
    for (const auto& c : good)
        EXPECT_EQ(StrToInt(c.Text), c.Value) << c.Text;
    // Two of these lie one step outside the int range, and "$" and "0x" are prefixes without
    // digits. Spaces around a number are accepted above, but not between sign and digit.
    for (const char* bad : {"", "12a", "2147483648", "-2147483649", "1.5", "- 5", "$", "0x"}) {
        try {
            StrToInt(bad);
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(bad));
        }
        // No text here begins with -99, so a parser that stopped early and returned 12 for "12a",
        // or 0 for "", would be noticed.
        EXPECT_EQ(StrToIntDef(bad, -99), -99) << bad;
    }
    EXPECT_EQ(StrToIntDef("12", -99), 12);
}

TEST(Arithmetic, RoundHalvesToEvenFromExtended)
{
    // 93/300 as a double is a little below 0.31; the extended product keeps
    // that, so 50 x (93/300) is just below 15.5. The same product rounded to a
    // double becomes exactly 15.5 and would go to 16.
    volatile double ratio = 93.0 / 300;
    // The cast comes before the product here, so the multiplication itself is done in long double;
    // in the next check it comes after, when the product is already a double.
    EXPECT_EQ(Round(50 * static_cast<long double>(ratio)), 15);
    EXPECT_EQ(Round(static_cast<long double>(50 * ratio)), 16);

    struct
    {
        long double X;
        int64_t Expected;
    } const cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-0.5, 0}, {0.5000001, 1}, {-1.7, -2}, {1e12 + 0.5, 1000000000000}};
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.X), c.Expected) << double(c.X);

    // The caller's rounding mode plays no part and is given back.
    std::fesetround(FE_UPWARD);
    // Rounding upward would give 3, so 2 shows that Round does not follow the mode set above.
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    // The mode belongs to the thread and would otherwise carry over into later tests.
    std::fesetround(FE_TONEAREST);

    // Trunc drops the fraction towards zero; rounding down would give -3 for -2.7.
    EXPECT_EQ(Trunc(-2.7), -2);
    EXPECT_EQ(Trunc(2.7), 2);
}

// The product needs more than 32 bits: 100000 * 100000 is 10000000000, yet dividing by 100000 fits
// an int again. A zero denominator or a quotient beyond int gives -1, which is also an ordinary
// result, as for -1 * 1 / 2. For 7 * 30 / 50 the quotient 4.2 goes to 4.
TEST(Arithmetic, MulDivRoundsHalvesAwayFromZero)
{
    struct
    {
        int Number, Numerator, Denominator, Expected;
    } const cases[] = {
        {1, 1, 2, 1},        {-1, 1, 2, -1},
        {1, -1, 2, -1},      {-1, -1, 2, 1},
        {1, 1, -2, -1},      {1, 255, 49, 5},
        {3, 1, 2, 2},        {1, 30, 50, 1},
        {7, 30, 50, 4},      {1, 1, 3, 0},
        {5, 7, 0, -1},       {100000, 100000, 100000, 100000},
        {INT_MAX, 2, 1, -1}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.Number, c.Numerator, c.Denominator), c.Expected)
            << c.Number << " * " << c.Numerator << " / " << c.Denominator;
}

TEST(Arithmetic, Extremes)
{
    EXPECT_EQ(MaxIntValue({3, 9, -1}), 9);
    EXPECT_EQ(MinIntValue({3, 9, -1}), -1);
    EXPECT_EQ(MaxValue({0.1, 0.25}), 0.25);
}

} // namespace

TEST(Latin1Texts, CheckAndNarrowAtEveryLengthAndPosition)
{
    // Lengths around the eight characters taken at once, with one character
    // beyond Latin-1 at each place, or none; 0xFF is still Latin-1.
    for (int length = 0; length <= 19; ++length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += QChar(char16_t(i % 2 ? 0xFF : 'a' + i));
        // One byte for each character, with no room for a terminator, which is why the length is
        // passed when reading back.
        std::string narrow(size_t(length), '\0');
        NarrowLatin1(text, narrow.data());
        EXPECT_TRUE(IsLatin1(text)) << length;
        EXPECT_EQ(QString::fromLatin1(narrow.data(), length), text) << length;
        for (int at = 0; at < length; ++at)
            for (const char16_t wide : {char16_t(0x100), char16_t(0x20AC), char16_t(0xFFFF)}) {
                QString other = text;
                // The low byte of 0x100 is zero, so a check of low bytes alone would miss it;
                // 0xFFFF is negative as a signed 16-bit number, so a signed comparison would let
                // it through.
                other[at] = QChar(wide);
                EXPECT_FALSE(IsLatin1(other)) << length << " at " << at;
            }
    }
}
