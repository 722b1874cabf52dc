// FloatToStr: the general form with 15 significant digits, rounded once from
// the value as it exactly is.
#include "SysUtils.h"

#include <gtest/gtest.h>

using namespace vrex;

TEST(FloatToStr, RoundsOnceToFifteenDigitsOfTheExactValue)
{
    const struct
    {
        const char* Name;
        long double Value;
        const char* Expected;
    } cases[] = {
        // Exactly 94207.8000000000465...: its shortest digits end in 5, which must not round again.
        {"shortest digits past fifteen", 94207.80000000005, "94207.8"},
        {"a double with a short text", 2.675, "2.675"},
        {"a third", 1.0L / 3, "0.333333333333333"},
        {"two thirds round up", 2.0 / 3, "0.666666666666667"},
        {"below zero", -94207.80000000005, "-94207.8"},
        {"integer", 1234567, "1234567"},
        {"more integer digits than fifteen", 123456789012345678.0, "1.23456789012346E17"},
        {"small", 0.00001, "1E-5"},
        {"zero", 0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.Value).toStdString(), c.Expected) << c.Name;
}
