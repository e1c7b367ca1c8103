/*
 * Checks the program's shared display values: sizes, margins, onion level, brush size and the
 * timecode option. A table of changes shows that a group's signal is sent once for a new value and
 * not for an equal one; the tests after it cover a group of which one value changes, a silent
 * reset, and the preview sizes, which are held in arrays with one entry per stream.
 */
#include "model/display.h"
#include "model/program_state.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <functional>

namespace {

using model::Display;

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
    Display& display = model::display();
};

// Each signal follows a real change of its group once, and an equal value sends nothing.
TEST_F(DisplayTest, EachSignalFollowsARealChangeOnly)
{
    struct Case {
        const char* what;
        void (Display::*signal)();
        std::function<void()> change;
        std::function<bool()> changed;
    };
    // Three rows share captureSizeChanged, as the aspect heights and the safe margins belong to
    // the capture size's group. There is no reset between rows, so a row must not set values that
    // an earlier one has already given.
    const Case cases[] = {
        {"capture size", &Display::captureSizeChanged, [this] { display.SetCaptureSize(640, 480); },
         [this] { return display.CaptureWidth() == 640 && display.CaptureHeight() == 480; }},
        {"aspect heights", &Display::captureSizeChanged, [this] { display.SetAspectHeights(360, 480); },
         [this] { return display.Height16x9() == 360 && display.Height4x3() == 480; }},
        {"safe margins", &Display::captureSizeChanged, [this] { display.SetSafeMargins(32, 24); },
         [this] { return display.SafeMarginX() == 32 && display.SafeMarginY() == 24; }},
        {"proxy size", &Display::proxySizeChanged, [this] { display.SetProxySize(1024, 683); },
         [this] { return display.ProxyWidth() == 1024 && display.ProxyHeight() == 683; }},
        {"custom onion level", &Display::onionCustomLevelChanged, [this] { display.SetOnionCustomLevel(12); },
         [this] { return display.OnionCustomLevel() == 12; }},
        {"brush size", &Display::brushSizeChanged, [this] { display.SetBrushSize(7); },
         [this] { return display.BrushSize() == 7; }},
        {"big timecode option", &Display::bigTCVisOptionChanged, [this] { display.SetBigTCVisOption(2); },
         [this] { return display.BigTCVisOption() == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy told(&display, c.signal);
        c.change();
        EXPECT_TRUE(c.changed());
        EXPECT_EQ(told.count(), 1);
        // The same call again stores equal values, so the count has to stay at 1.
        c.change();
        EXPECT_EQ(told.count(), 1);
    }
}

// One of two values of a group changing is a change of the group.
TEST_F(DisplayTest, AGroupIsToldWhenOneOfItsValuesChanges)
{
    display.SetCaptureSize(720, 576);
    display.SetProxySize(1280, 853);
    QSignalSpy size(&display, &Display::captureSizeChanged);
    QSignalSpy proxy(&display, &Display::proxySizeChanged);
    // Only the height changes here, from 576 to 405, and only the proxy's width in the next line,
    // from 1280 to 1920. A setter that compared just one side would miss one of the two.
    display.SetCaptureSize(720, 405);
    display.SetProxySize(1920, 853);
    EXPECT_EQ(size.count(), 1);
    EXPECT_EQ(proxy.count(), 1);
}

TEST_F(DisplayTest, AResetRestoresTheValuesWithoutTelling)
{
    display.SetCaptureSize(640, 480);
    // The first level is 10 and not 0, so a level of 30 shows that the reset brings back 10
    // instead of merely clearing it.
    display.SetOnionCustomLevel(30);
    display.SetBigTCVisOption(1);
    QSignalSpy size(&display, &Display::captureSizeChanged);
    QSignalSpy onion(&display, &Display::onionCustomLevelChanged);
    QSignalSpy option(&display, &Display::bigTCVisOptionChanged);
    // The spies are made after the values are set, so they hear nothing but what the reset itself
    // would send.
    ResetProgramState();
    EXPECT_EQ(display.CaptureWidth(), 0);
    EXPECT_EQ(display.OnionCustomLevel(), 10);
    EXPECT_EQ(display.BigTCVisOption(), 0);
    EXPECT_EQ(size.count() + onion.count() + option.count(), 0);
}

TEST_F(DisplayTest, PreviewSizesAreKeptPerStream)
{
    // All four streams are set at once, then stream 2 gets both sides and stream 3 only its
    // height. Width 400 of stream 3 and both sides of streams 0 and 1 must come through untouched.
    display.SetPreviewSizes({100, 200, 300, 400}, {10, 20, 30, 40});
    display.SetPreviewSize(2, 640, 427);
    display.SetPreviewHeight(3, 99);
    EXPECT_EQ(display.PreviewWidths(), (std::array<qint32, 4>{100, 200, 640, 400}));
    EXPECT_EQ(display.PreviewHeights(), (std::array<qint32, 4>{10, 20, 427, 99}));
    EXPECT_EQ(display.PreviewWidths(2), 640);
    EXPECT_EQ(display.PreviewHeights(3), 99);
}

}  // namespace
