/*
 * Checks Trunc, Round and TruncMul against exact 64-bit integers, from plain fractions through
 * exact halves to doubles that no qint64 can hold. The first two tests walk tables and print the
 * input that failed; the last two show how product precision and out-of-range input decide the
 * result.
 */
#include "core/numbers.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

TEST(Numbers, TruncCutsTowardZero)
{
    struct Case {
        double x;
        qint64 expected;
    };
    const Case cases[] = {
        {0.0, 0},         {0.99, 0},   {1.0, 1},   {2.5, 2}, {-0.99, 0}, {-2.5, -2},
        {-3.7, -3},       {4294967296.9, 4294967296LL}, {-4294967296.9, -4294967296LL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Trunc(c.x), c.expected) << c.x;
}

TEST(Numbers, RoundHalvesGoToTheEvenNeighbour)
{
    struct Case {
        double x;
        qint64 expected;
    };
    // Adding 0.5 and cutting would fail here: 0.49999999999999994 + 0.5 becomes 1.0 in double, and
    // 4503599627370497 + 0.5 becomes 4503599627370498.
    const Case cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},   {12.5, 12}, {-0.5, 0},
        {-1.5, -2}, {-2.5, -2}, {29.97, 30}, {0.4, 0},  {2.51, 3},  {-2.51, -3},
        {0.49999999999999994, 0}, {4503599627370497.0, 4503599627370497LL},
        {6000000000.5, 6000000000LL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Round(c.x), c.expected) << c.x;
}

TEST(Numbers, ExtendedProductKeepsThePictureFitExample)
{
    const double aspect = 4.0 / 3.0;
    // As a double, 4/3 lies just below the true value, so the exact product is just under 1440 and
    // cuts to 1439.
    EXPECT_EQ(TruncMul(aspect, 1080), 1439);
    EXPECT_EQ(Trunc(aspect * 1080), 1440);  // the double product rounds up; why TruncMul exists
    EXPECT_EQ(TruncMul(1.5, 1080), 1620);
    EXPECT_EQ(TruncMul(-1.5, 3), -4);
}

TEST(Numbers, OutOfRangeSaturatesAndNanGivesZero)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const qint64 max = std::numeric_limits<qint64>::max(), min = std::numeric_limits<qint64>::min();
    EXPECT_EQ(Trunc(1e300), max);
    EXPECT_EQ(Trunc(-1e300), min);
    EXPECT_EQ(Round(inf), max);
    EXPECT_EQ(Round(-inf), min);
    EXPECT_EQ(Trunc(nan), 0);
    EXPECT_EQ(Round(nan), 0);
    EXPECT_EQ(TruncMul(1e200, 1e200), max);
}
