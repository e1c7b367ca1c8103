#include "core/cues.h"

#include "platform/keyboard.h"
#include "platform/memory_info.h"
#include "platform/tone_output.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

class RecordingTones final : public platform::ToneOutput {
public:
    void playTone(int hz, int ms) override { tones.push_back({hz, ms}); }
    std::vector<std::pair<int, int>> tones;
};

// Records what reaches the keyboard, as "raise:<title>", "v18+" (virtual key down), "k49-" (layout key up).
class RecordingKeyboard final : public platform::Keyboard {
public:
    std::optional<platform::CapsLockState> capsLock() override { return std::nullopt; }
    void sendKey(quint8 virtualKey, bool down) override { log << QString("v%1%2").arg(virtualKey).arg(down ? "+" : "-"); }
    void sendKeyCode(quint32 keyCode, bool down) override { log << QString("k%1%2").arg(keyCode).arg(down ? "+" : "-"); }
    std::optional<platform::KeyForChar> keyForChar(QChar c) override
    {
        if (c == u'~')
            return platform::KeyForChar{0, true, 49};
        return std::nullopt;
    }
    bool raiseWindow(const QString& title) override
    {
        log << "raise:" + title;
        return windows.contains(title);
    }
    QStringList windows;
    QStringList log;
};

class FixedMemory final : public platform::MemoryInfo {
public:
    explicit FixedMemory(platform::MemoryStatus s) : status(s) {}
    platform::MemoryStatus query() override { return status; }
    platform::MemoryStatus status;
};

}  // namespace

TEST(PlayCue, PlaysTheTonesOfEachKind)
{
    using Tones = std::vector<std::pair<int, int>>;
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
        RecordingTones tones;
        platform::ScopedFake<platform::ToneOutput> guard(tones);
        PlayCue(static_cast<quint8>(c.kind));
        EXPECT_EQ(tones.tones, c.expected) << "kind " << c.kind;
    }
}

TEST(SendKeysToWindow, RaisesTheWindowThenTypesTheKeys)
{
    RecordingKeyboard keyboard;
    keyboard.windows << "RemoteCaptureTask";
    platform::ScopedFake<platform::Keyboard> guard(keyboard);
    SendKeysToWindow("RemoteCaptureTask", QByteArray("\xFE\xEF\xFF~", 4));
    EXPECT_EQ(keyboard.log.join(' ').toStdString(),
              "raise:RemoteCaptureTask v18+ v123+ v123- v18- v16+ k49+ k49- v16-");
}

TEST(SendKeysToWindow, TypesNothingWhenTheWindowIsAbsent)
{
    RecordingKeyboard keyboard;
    keyboard.windows << "RemoteCaptureTask";
    platform::ScopedFake<platform::Keyboard> guard(keyboard);
    // Titles match whole and exactly: neither a prefix nor another case finds the window.
    for (const QString title : {"RemoteCapture", "remotecapturetask", ""}) {
        keyboard.log.clear();
        SendKeysToWindow(title, QByteArray("\xFE\xEF\xFF", 3));
        EXPECT_EQ(keyboard.log, QStringList{"raise:" + title});
    }
}

TEST(PhysMemory, ReportsBothFiguresBeyondFourGiBAndZeroOnFailure)
{
    const qint64 gib = 1024LL * 1024 * 1024;
    FixedMemory big({true, 12 * gib, 32 * gib});
    {
        platform::ScopedFake<platform::MemoryInfo> guard(big);
        EXPECT_EQ(AvailPhysMemory(), 12 * gib);
        EXPECT_EQ(TotalPhysMemory(), 32 * gib);
    }
    FixedMemory failed({false, 0, 0});
    platform::ScopedFake<platform::MemoryInfo> guard(failed);
    EXPECT_EQ(AvailPhysMemory(), 0);
    EXPECT_EQ(TotalPhysMemory(), 0);
}
