#include "model/live.h"
#include "model/program_state.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

class LiveTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
    model::Live& live = model::live();
};

// Each call is handed on as one signal of its own kind, in order, whatever came before: a second
// pause needs no second resume, and a resume with nothing paused still acts.
TEST_F(LiveTest, EveryPauseAndResumeIsPassedOnUncounted)
{
    QString heard;
    const QMetaObject::Connection paused = QObject::connect(&live, &model::Live::pauseRequested, [&] { heard += 'P'; });
    const QMetaObject::Connection resumed = QObject::connect(&live, &model::Live::resumeRequested, [&] { heard += 'R'; });
    for (const QString calls : {"P", "R", "PR", "PPR", "RR", "PPRR", "RPRP", "PRRRP"}) {
        heard.clear();
        for (const QChar call : calls) {
            if (call == 'P')
                live.Pause();
            else
                live.Resume();
        }
        EXPECT_EQ(heard, calls) << qPrintable(calls);
    }
    QObject::disconnect(paused);
    QObject::disconnect(resumed);
}

TEST_F(LiveTest, TheProgramsNamesAreTheLiveSourcesMembers)
{
    EXPECT_EQ(&SourceDeviceState, &live.SourceDeviceState);
    EXPECT_EQ(&DslrSource, &live.DslrSource);
    EXPECT_EQ(&LiveSourceOn, &live.LiveSourceOn);
    EXPECT_EQ(&LiveSourceOnSaved, &live.LiveSourceOnSaved);
    EXPECT_EQ(&LiveStreamRunning, &live.LiveStreamRunning);
    EXPECT_EQ(&EVFLiveActive, &live.EVFLiveActive);
    EXPECT_EQ(&CaptureDeviceTimedOut, &live.CaptureDeviceTimedOut);
    EXPECT_EQ(&VideoFrameCount, &live.VideoFrameCount);
}

TEST_F(LiveTest, ResettingTheProgramDropsThePictureAndRestoresTheDeviceStates)
{
    live.Image1 = QImage(4, 3, QImage::Format_BGR888);
    live.SourceDeviceState = {2, 3, 1, 2};
    live.LiveStreamRunning = true;
    live.CaptureDeviceTimedOut = false;
    ResetProgramState();
    EXPECT_TRUE(live.Image1.isNull());
    EXPECT_EQ(live.SourceDeviceState, (std::array<quint8, 4>{}));
    EXPECT_FALSE(live.LiveStreamRunning);
    EXPECT_TRUE(live.CaptureDeviceTimedOut);
}

}  // namespace
