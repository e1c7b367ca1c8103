#include "model/busy.h"
#include "model/program_state.h"
#include "platform/delay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

class BusyTest : public testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override
    {
        platform::SetDelayScale(0);
        ResetProgramState();
    }
    model::Busy& busy = model::busy();
};

// A step runs from its mark to the end of its last copy; changed is sent when it starts and when it ends,
// not for the steps inside it.
TEST_F(BusyTest, AStepRunsUntilItsLastCopyEnds)
{
    QSignalSpy changed(&busy, &model::Busy::changed);
    EXPECT_FALSE(busy.StepRunning());
    auto outer = std::make_optional<model::Busy::Step>();
    EXPECT_TRUE(busy.StepRunning());
    std::function<void()> continuation;
    {
        const model::Busy::Step inner;  // a step the outer one runs
        continuation = [inner] {};      // its rest waits in a continuation
        outer.reset();
    }
    EXPECT_TRUE(busy.StepRunning()) << "the continuation still holds the step";
    EXPECT_EQ(changed.count(), 1);
    continuation = nullptr;
    EXPECT_FALSE(busy.StepRunning());
    EXPECT_EQ(changed.count(), 2);
}

// The rest of a step after a wait runs from the event loop: the step is running until it has run.
TEST_F(BusyTest, AStepWaitingInATimerContinuationRunsUntilTheContinuation)
{
    platform::SetDelayScale(1);
    QObject context;
    bool ran = false, runningInside = false;
    {
        const model::Busy::Step step;
        platform::After(20, &context, [step, &ran, &runningInside] {
            ran = true;
            runningInside = model::busy().StepRunning();
        });
    }
    EXPECT_TRUE(busy.StepRunning());
    QDeadlineTimer deadline(120000);
    while (!ran && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(runningInside);
    QCoreApplication::processEvents();  // the timer's copy of the continuation goes
    EXPECT_FALSE(busy.StepRunning());
}

TEST_F(BusyTest, FlagsTellTheirChangesOnly)
{
    QSignalSpy changed(&busy, &model::Busy::changed);
    const struct {
        const char* write;
        std::function<void()> set;
        int sent;
    } writes[] = {
        {"ready again", [this] { busy.SetGrabberReady(true); }, 0},
        {"a grab runs", [this] { busy.SetGrabberReady(false); }, 1},
        {"an export runs", [this] { busy.SetLongOperationRunning(true); }, 2},
        {"still running", [this] { busy.SetLongOperationRunning(true); }, 2},
        {"a remote command runs", [this] { busy.SetMenuCommandLock(true); }, 3},
        {"it ends", [this] { busy.SetMenuCommandLock(false); }, 4},
    };
    for (const auto& w : writes) {
        w.set();
        EXPECT_EQ(changed.count(), w.sent) << w.write;
    }
    EXPECT_FALSE(busy.GrabberReady());
    EXPECT_TRUE(busy.LongOperationRunning());
    EXPECT_FALSE(busy.MenuCommandLock());

    // A reset gives the flags their first values; a step under way keeps running.
    const model::Busy::Step step;
    ResetProgramState();
    EXPECT_TRUE(busy.GrabberReady());
    EXPECT_FALSE(busy.LongOperationRunning());
    EXPECT_TRUE(busy.StepRunning());
}

}  // namespace
