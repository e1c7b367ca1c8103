#include "project/progress_estimate.h"

#include <gtest/gtest.h>

namespace {

constexpr double Second = 1.0 / 86400;

}  // namespace

TEST(ProgressEstimate, LabelChangesEveryThirdStepWithTheMeanOfTheSlots)
{
    ProgressEstimate e;
    const double t0 = 45000.5;
    e.Start(t0);
    struct Step {
        int p;
        double at;  // seconds after the show
        bool shown;
        const char* text;
    };
    // One second per step with a maximum of 100: 99, 98, 97 seconds still to go.
    const Step steps[] = {
        {1, 1, false, ""},          {2, 2, false, ""},          {3, 3, true, "Est.: 00:01:38"},
        {4, 5, false, ""},          {5, 6, false, ""},          {6, 7, true, "Est.: 00:02:07"},
    };
    for (const Step& s : steps) {
        const auto change = e.Step(s.p, 0, 100, t0 + s.at * Second);
        EXPECT_FALSE(change.cleared) << s.p;
        EXPECT_EQ(change.shown, s.shown) << s.p;
        EXPECT_EQ(change.text.toStdString(), s.text) << s.p;
    }
    // slots: p=6 -> 94 s, p=4 -> 2 s x 96 = 192 s, p=5 -> 95 s; mean 127 s (a day value
    // near 45000 resolves about a microsecond)
    EXPECT_NEAR(e.Slots[0] / Second, 94, 1e-3);
    EXPECT_NEAR(e.Slots[1] / Second, 192, 1e-3);
    EXPECT_NEAR(e.Slots[2] / Second, 95, 1e-3);
    EXPECT_DOUBLE_EQ(e.LastStepTime, t0 + 7 * Second);
}

TEST(ProgressEstimate, PositionZeroEmptiesThenShowsTheSlotsOfEarlierSteps)
{
    ProgressEstimate e;
    e.Slots[1] = 30 * Second;
    e.Slots[2] = 60 * Second;
    e.Start(100);
    const auto change = e.Step(0, 0, 10, 100 + 3 * Second);  // 3 s x 10 steps = 30 s
    EXPECT_TRUE(change.cleared);
    EXPECT_TRUE(change.shown);
    EXPECT_EQ(change.text, "Est.: 00:00:40");
}

TEST(ProgressEstimate, ReachingTheMaximumOrPassingItGivesZero)
{
    ProgressEstimate e;
    e.Start(10);
    e.Step(10, 0, 10, 10 + 4 * Second);
    EXPECT_EQ(e.Estimate, 0);
    EXPECT_EQ(e.Slots[1], 0);
    e.Step(14, 0, 10, 10 + 9 * Second);  // beyond the maximum: negative, kept at 0
    EXPECT_EQ(e.Estimate, 0);
    e.Step(11, 0, 10, 10 + 10 * Second);
    const auto change = e.Step(12, 0, 10, 10 + 20 * Second);
    EXPECT_EQ(change.text, "Est.: -");  // every slot 0
}

TEST(ProgressEstimate, RangeMinimumCountsFromTheBarMinimum)
{
    ProgressEstimate e;
    e.Start(0);
    e.Step(50, 20, 80, 2 * Second);  // 2 s x (80 - 50)
    EXPECT_NEAR(e.Estimate / Second, 60, 1e-6);
}

TEST(ProgressEstimate, NegativePositionsUseTheThreeSlots)
{
    ProgressEstimate e;
    e.Start(0);
    e.Step(-1, 0, 2, 1 * Second);  // 3 s
    EXPECT_NEAR(e.Slots[2] / Second, 3, 1e-6);
    const auto change = e.Step(-3, 0, 2, 2 * Second);  // 5 s
    EXPECT_NEAR(e.Slots[0] / Second, 5, 1e-6);
    EXPECT_TRUE(change.shown);
}

TEST(EstimateLabelText, WritesTheTimeOfDay)
{
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "Est.: -"},
        {0.0004, "Est.: 00:00:00"},  // not exactly 0
        {98, "Est.: 00:01:38"},
        {59.9996, "Est.: 00:01:00"},  // to the millisecond first
        {59.9994, "Est.: 00:00:59"},
        {3661, "Est.: 01:01:01"},
        {86399, "Est.: 23:59:59"},
        {86400 + 5, "Est.: 00:00:05"},  // a day or more: the time of day only
    };
    for (const Case& c : cases)
        EXPECT_EQ(EstimateLabelText(c.seconds * Second).toStdString(), c.text) << c.seconds;
}
