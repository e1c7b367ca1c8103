/*
 * Runs one table of cases over the time-lapse setters to check when their change signals are sent.
 * Each row pairs a setter with its group's signal and a check that the value arrived. The rows
 * work on one shared object, and the reset that ends a row gives the next one its starting values.
 */
#include "model/program_state.h"
#include "model/time_lapse.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

using model::TimeLapse;

class TimeLapseTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
    TimeLapse& lapse = model::timeLapse();
};

// Each value tells its group once when it changes and not when it is set to what it holds; a reset
// restores the first values without telling anyone.
TEST_F(TimeLapseTest, EachSetterTellsItsGroupOnlyOfARealChange)
{
    // Each value set here must differ from the one held after a reset, or the first set would send
    // nothing and the count of 1 would fail. Setters of one group name the same signal, as both
    // counts do with countsChanged. The doubles can be compared exactly because the same
    // expression is set and checked.
    const struct {
        const char* name;
        void (TimeLapse::*signal)();
        std::function<void(TimeLapse&)> set;
        std::function<bool(const TimeLapse&)> changed;
    } cases[] = {
        {"state", &TimeLapse::stateChanged, [](TimeLapse& t) { t.SetTimeLapseState(3); },
         [](const TimeLapse& t) { return t.TimeLapseState() == 3; }},
        {"grab count", &TimeLapse::countsChanged, [](TimeLapse& t) { t.SetTimeLapseGrabCount(4); },
         [](const TimeLapse& t) { return t.TimeLapseGrabCount() == 4; }},
        {"on-time count", &TimeLapse::countsChanged, [](TimeLapse& t) { t.SetTimeLapseOnTimeCount(2); },
         [](const TimeLapse& t) { return t.TimeLapseOnTimeCount() == 2; }},
        {"frame limit", &TimeLapse::scheduleChanged, [](TimeLapse& t) { t.SetTimeLapseFrameLimit(240); },
         [](const TimeLapse& t) { return t.TimeLapseFrameLimit() == 240; }},
        {"interval", &TimeLapse::scheduleChanged, [](TimeLapse& t) { t.SetTimeLapseInterval(15.0 / 86400); },
         [](const TimeLapse& t) { return t.TimeLapseInterval() == 15.0 / 86400; }},
        {"next time", &TimeLapse::scheduleChanged, [](TimeLapse& t) { t.SetTimeLapseNextTime(46000.5); },
         [](const TimeLapse& t) { return t.TimeLapseNextTime() == 46000.5; }},
        {"last live picture", &TimeLapse::activityChanged, [](TimeLapse& t) { t.SetLastLiveFrameTime(46000.25); },
         [](const TimeLapse& t) { return t.LastLiveFrameTime() == 46000.25; }},
        {"live-view idle ticks", &TimeLapse::activityChanged, [](TimeLapse& t) { t.SetEvfIdleTicks(40); },
         [](const TimeLapse& t) { return t.EvfIdleTicks() == 40; }},
    };
    for (const auto& c : cases) {
        // A new spy for each row starts at zero, so signals from earlier rows are not counted.
        QSignalSpy spy(&lapse, c.signal);
        c.set(lapse);
        EXPECT_TRUE(c.changed(lapse)) << c.name;
        // The second set repeats the held value, so the count must stay at 1.
        c.set(lapse);
        EXPECT_EQ(spy.count(), 1) << c.name;
        lapse.Reset();
        EXPECT_FALSE(c.changed(lapse)) << c.name;
        EXPECT_EQ(spy.count(), 1) << c.name << ": the reset told";
    }
}

}  // namespace
