/*
 * Drives the cue player, the key sender and the physical memory figures against fakes of the
 * platform services. Each test fills a fake, puts it in place with a ScopedFake guard, calls the
 * function and compares what the fake recorded or what the call returned. The fake is declared
 * ahead of its guard, so the guard goes first when the scope ends.
 */
#include "core/cues.h"

#include "platform/keyboard.h"
#include "platform/memory_info.h"
#include "platform/tone_output.h"
#include "tests/support/fakes.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The remote capture window, and a layout on which "~" has no virtual key: typed by its layout key 49 with Shift.
void RemoteCaptureDesktop(testkit::FakeKeyboard& keyboard)
{
    keyboard.windows << "RemoteCaptureTask";
    keyboard.keys[u'~'] = platform::KeyForChar{0, true, 49};
}

}  // namespace

TEST(PlayCue, PlaysTheTonesOfEachKind)
{
    using Tones = QList<QPair<int, int>>;
    struct Case {
        int kind;
        Tones expected;
    };
    const Case cases[] = {
        {0, {{1047, 100}, {1109, 100}, {1175, 100}}},
        {1, {{2093, 100}, {1976, 100}, {1857, 100}}},
        {2, {{40, 500}}},
        {3, {}},
        {5, {}},
        {255, {}},
    };
    for (const Case& c : cases) {
        // A new fake for each kind starts with an empty list, so the tones of one case can't leak
        // into the next comparison.
        testkit::FakeTones tones;
        platform::ScopedFake<platform::ToneOutput> guard(tones);
        PlayCue(static_cast<quint8>(c.kind));
        EXPECT_EQ(tones.played, c.expected) << "kind " << c.kind;
    }
}

TEST(SendKeysToWindow, RaisesTheWindowThenTypesTheKeys)
{
    testkit::FakeKeyboard keyboard;
    RemoteCaptureDesktop(keyboard);
    platform::ScopedFake<platform::Keyboard> guard(keyboard);
    SendKeysToWindow("RemoteCaptureTask", QByteArray("\xFE\xEF\xFF~", 4));
    // 18 stays down around 123, and "~" becomes layout key 49 held inside 16, each pair released
    // in the reverse order of pressing.
    EXPECT_EQ(keyboard.log.join(' ').toStdString(),
              "raise:RemoteCaptureTask v18+ v123+ v123- v18- v16+ k49+ k49- v16-");
}

TEST(SendKeysToWindow, TypesNothingWhenTheWindowIsAbsent)
{
    testkit::FakeKeyboard keyboard;
    RemoteCaptureDesktop(keyboard);
    platform::ScopedFake<platform::Keyboard> guard(keyboard);
    // Titles match whole and exactly: neither a prefix nor another case finds the window.
    for (const QString title : {"RemoteCapture", "remotecapturetask", ""}) {
        keyboard.log.clear();
        SendKeysToWindow(title, QByteArray("\xFE\xEF\xFF", 3));
        // The raise is logged even when it finds nothing; no key may follow it.
        EXPECT_EQ(keyboard.log, QStringList{"raise:" + title});
    }
}

TEST(PhysMemory, ReportsBothFiguresBeyondFourGiBAndZeroOnFailure)
{
    // The LL makes the product 64-bit; 12 GiB is 12884901888, past what 32 bits hold.
    const qint64 gib = 1024LL * 1024 * 1024;
    testkit::FakeMemory big({true, 12 * gib, 32 * gib});
    {
        platform::ScopedFake<platform::MemoryInfo> guard(big);
        EXPECT_EQ(AvailPhysMemory(), 12 * gib);
        EXPECT_EQ(TotalPhysMemory(), 32 * gib);
    }
    testkit::FakeMemory failed({false, 0, 0});
    platform::ScopedFake<platform::MemoryInfo> guard(failed);
    EXPECT_EQ(AvailPhysMemory(), 0);
    EXPECT_EQ(TotalPhysMemory(), 0);
}
