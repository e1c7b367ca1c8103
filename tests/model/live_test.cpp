/*
 * Checks the shared live-source state: which signal a setter sends, how often, and what a reset
 * leaves behind. The tests drive the one object that model::live() returns, so the fixture resets
 * the program state on both sides of a test to keep values from leaking into the next. Signals are
 * counted with QSignalSpy or recorded by lambdas, and the values are then read back through the
 * accessors.
 */
#include "model/live.h"
#include "model/program_state.h"

#include <QColor>
#include <QSignalSpy>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace {

using model::Live;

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
    // The signals heard must spell the same string as the calls made. With "PPRR", a nesting
    // counter would pass on just the first P and the last R, be heard as "PR" and fail here.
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
    // The live object outlasts this test body while both lambdas write to the local string, so the
    // connections have to go before the string does.
    QObject::disconnect(paused);
    QObject::disconnect(resumed);
}

// Each value tells its group once when it changes and not when it is set to what it holds; a reset
// tells nothing.
TEST_F(LiveTest, EachSetterTellsItsGroupOnlyOfARealChange)
{
    const struct {
        const char* name;
        void (Live::*signal)();
        // Runs twice per row, so it must write a fixed value that differs from the one a reset
        // gives. That is why the timed-out row writes false: a reset makes it true.
        std::function<void(Live&)> set;
        std::function<bool(const Live&)> changed;
    } cases[] = {
        {"one device state", &Live::deviceStatesChanged, [](Live& l) { l.SetSourceDeviceState(2, 3); },
         [](const Live& l) { return l.SourceDeviceState(2) == 3 && l.SourceDeviceState(1) == 0; }},
        {"every device state", &Live::deviceStatesChanged, [](Live& l) { l.SetSourceDeviceStates(2); },
         [](const Live& l) { return l.SourceDeviceState(0) == 2 && l.SourceDeviceState(3) == 2; }},
        {"camera live view", &Live::sourceChanged, [](Live& l) { l.SetDslrSource(true); },
         [](const Live& l) { return l.DslrSource(); }},
        {"live source shown", &Live::sourceChanged, [](Live& l) { l.SetLiveSourceOn(true); },
         [](const Live& l) { return l.LiveSourceOn(); }},
        {"live source kept", &Live::sourceChanged, [](Live& l) { l.SetLiveSourceOnSaved(true); },
         [](const Live& l) { return l.LiveSourceOnSaved(); }},
        {"pictures arriving", &Live::runningChanged, [](Live& l) { l.SetLiveStreamRunning(true); },
         [](const Live& l) { return l.LiveStreamRunning(); }},
        {"live view arriving", &Live::runningChanged, [](Live& l) { l.SetEVFLiveActive(true); },
         [](const Live& l) { return l.EVFLiveActive(); }},
        {"timed out", &Live::watchdogChanged, [](Live& l) { l.SetCaptureDeviceTimedOut(false); },
         [](const Live& l) { return !l.CaptureDeviceTimedOut(); }},
        {"frames received", &Live::watchdogChanged, [](Live& l) { l.SetVideoFrameCount(12); },
         [](const Live& l) { return l.VideoFrameCount() == 12; }},
    };
    for (const auto& c : cases) {
        QSignalSpy spy(&live, c.signal);
        c.set(live);
        EXPECT_TRUE(c.changed(live)) << c.name;
        // Writes the value already held, so the count must stay at 1 for the two calls together.
        c.set(live);
        EXPECT_EQ(spy.count(), 1) << c.name;
        // The spy is still connected, so this shows that the reset is silent, and it also gives
        // the next row its starting values.
        live.Reset();
        EXPECT_EQ(spy.count(), 1) << c.name << ": the reset told";
    }
}

// A picture is news every time, even an equal one: a live source sends the same scene again and
// again. Drawing into it keeps its buffer.
TEST_F(LiveTest, EveryPictureSetOrDrawnIsTold)
{
    QSignalSpy spy(&live, &Live::pictureChanged);
    live.SetImage1(QImage(4, 3, QImage::Format_BGR888));
    live.SetImage1(QImage(4, 3, QImage::Format_BGR888));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(live.Image1().size(), QSize(4, 3));

    // constBits() does not detach the image, so taking the address cannot itself cause the copy
    // that the comparison below looks for.
    const uchar* const buffer = live.Image1().constBits();
    live.DrawImage1([](QImage& image) { image.fill(Qt::red); });
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(live.Image1().pixelColor(3, 2), QColor(Qt::red));
    EXPECT_EQ(live.Image1().constBits(), buffer);
}

TEST_F(LiveTest, ResettingTheProgramDropsThePictureAndRestoresTheDeviceStates)
{
    live.SetImage1(QImage(4, 3, QImage::Format_BGR888));
    // Stores 1 to 4, none of them the 0 expected after the reset, so a state left behind shows up
    // with its index.
    for (int i = 0; i < 4; ++i)
        live.SetSourceDeviceState(i, quint8(i + 1));
    live.SetLiveStreamRunning(true);
    live.SetCaptureDeviceTimedOut(false);
    ResetProgramState();
    EXPECT_TRUE(live.Image1().isNull());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(live.SourceDeviceState(i), 0) << i;
    EXPECT_FALSE(live.LiveStreamRunning());
    EXPECT_TRUE(live.CaptureDeviceTimedOut());
}

}  // namespace
