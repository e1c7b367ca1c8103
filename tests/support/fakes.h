#pragma once

#include "platform/disk_space.h"
#include "platform/keyboard.h"
#include "platform/memory_info.h"
#include "platform/shell.h"
#include "platform/tone_output.h"
#include "platform/wave_output.h"
#include "timeline/audio_output.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>

// Fakes of the platform services; install one with platform::ScopedFake.
namespace testkit {

// Reads the Caps Lock state it is given and records what reaches it, in order: "v20+" / "v20-" (a virtual
// key down or up), "k49+" / "k49-" (a layout key), "raise:<title>".
class FakeKeyboard final : public platform::Keyboard {
public:
    std::optional<platform::CapsLockState> state;  // nullopt: the keyboard cannot be read
    QHash<QChar, platform::KeyForChar> keys;        // the characters the layout types
    QStringList windows;                            // the titles raiseWindow finds
    QStringList log;

    std::optional<platform::CapsLockState> capsLock() override;
    void sendKey(quint8 virtualKey, bool down) override;
    void sendKeyCode(quint32 keyCode, bool down) override;
    std::optional<platform::KeyForChar> keyForChar(QChar c) override;
    bool raiseWindow(const QString& title) override;
};

// Answers every query with info and records the paths asked.
class FakeDiskSpace final : public platform::DiskSpace {
public:
    platform::DiskSpaceInfo info;
    QStringList queried;

    platform::DiskSpaceInfo query(const QString& path) override;
};

class FakeMemory final : public platform::MemoryInfo {
public:
    FakeMemory() = default;
    explicit FakeMemory(const platform::MemoryStatus& s) : status(s) {}
    platform::MemoryStatus status;

    platform::MemoryStatus query() override { return status; }
};

// Records each tone as (hz, ms) and returns at once.
class FakeTones final : public platform::ToneOutput {
public:
    QList<QPair<int, int>> played;

    void playTone(int hz, int ms) override { played.append({hz, ms}); }
};

// Records each sound started and stopped, by slot; nothing is heard.
class FakeWaves final : public platform::WaveOutput {
public:
    struct Played {
        int slot;
        qsizetype bytes;
        bool loop;
    };
    QList<Played> played;
    QList<int> stopped;

    void play(int slot, const platform::Wave& wave, bool loop) override
    {
        played.append({slot, wave.samples.size(), loop});
    }
    void stop(int slot) override { stopped.append(slot); }
};

// Records what it is asked to open and opens nothing (so it answers false).
class FakeShell final : public platform::Shell {
public:
    QStringList files, folders, urls;

    bool openFile(const QString& path) override;
    bool openFolder(const QString& path) override;
    bool openUrl(const QString& url) override;
};

// The sound track's output that plays nothing and never runs.
class SilentSound final : public audiotrack::SoundOut {
public:
    void start(const QByteArray&, const QAudioFormat&, qint64, bool) override {}
    void stop() override {}
    bool playing() override { return false; }
    qint64 position() override { return 0; }
    void setVolume(double) override {}
};

}  // namespace testkit
