// Format arguments and date-time values met in the field that once asked
// for gigabytes or ran into undefined behaviour.
#include "SysUtils.h"
#include "regress_files.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <limits>

using namespace vrex;

TEST(RegressFormat, AStarWidthOrPrecisionHasABound)
{
    ExpectEveryFileCovered(QStringLiteral("format"), {"star_precision.txt", "star_width.txt"});
    for (const char* file : {"star_width.txt", "star_precision.txt"}) {
        const QString text =
            QString::fromUtf8(RegressFile(QStringLiteral("format"), QString::fromLatin1(file)));
        // The first line of the file is the format and the rest is the number given for the star.
        const QString format = text.section(u'\n', 0, 0);
        const qlonglong n = text.section(u'\n', 1).toLongLong();
        EXPECT_THROW(Format(format, {n, 1.5}), EConvertError) << file;
        // The bound holds for the size of the number, whatever its sign.
        EXPECT_THROW(Format(format, {-n, 1.5}), EConvertError) << file;
    }
    // Within the bound, as before.
    EXPECT_EQ(Format(QStringLiteral("%*d|%.*f"), {QVariant(4), QVariant(7), QVariant(2), QVariant(1.5)}),
              QStringLiteral("   7|1.50"));
}

TEST(RegressDateTime, BeyondEveryDayThereIsNoDate)
{
    // The text for NaN serves as the reference, so the test fixes that such values agree, not what
    // they show.
    const QString none =
        FormatDateTime(QStringLiteral("yyyy-mm-dd"), std::numeric_limits<double>::quiet_NaN());
    // 9.3e18 is just above the largest 64-bit integer, about 9.22e18; 1e16 days still fit one, but
    // not when counted in milliseconds.
    for (double v : {1e300, -1e300, 9.3e18, -9.3e18, 1e16})
        EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy-mm-dd"), v), none) << v;
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy-mm-dd"), 45000.0), QStringLiteral("2023-03-15"));
}
