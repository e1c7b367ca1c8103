/*
 * Plays the short cues, types keys into another window and reads memory sizes, passing the work to
 * the platform layer's current tone, keyboard and memory objects. A cue is a row of tones played
 * one after another; typed bytes first become a list of key events, which are then sent in order.
 */
#include "core/cues.h"

#include "core/key_bytes.h"
#include "platform/keyboard.h"
#include "platform/memory_info.h"
#include "platform/tone_output.h"

#include <span>

namespace {

struct Tone {
    int hz;
    int ms;
};

constexpr Tone kRising[] = {{1047, 100}, {1109, 100}, {1175, 100}};
constexpr Tone kFalling[] = {{2093, 100}, {1976, 100}, {1857, 100}};
constexpr Tone kLow[] = {{40, 500}};

// An unknown kind gives an empty span, so PlayCue's loop plays nothing.
std::span<const Tone> TonesOfCue(quint8 kind)
{
    switch (kind) {
    case 0: return kRising;
    case 1: return kFalling;
    case 2: return kLow;
    default: return {};
    }
}

}  // namespace

void PlayCue(quint8 kind)
{
    for (const Tone& tone : TonesOfCue(kind))
        platform::ToneOutput::current().playTone(tone.hz, tone.ms);
}

void SendKeysToWindow(const QString& title, const QByteArray& keys)
{
    platform::Keyboard& keyboard = platform::Keyboard::current();
    // Keys typed into whatever window has the focus could land anywhere.
    if (!keyboard.raiseWindow(title))
        return;
    const QList<KeyEvent> events =
        KeyEventsForBytes(keys, [&keyboard](QChar c) { return keyboard.keyForChar(c); });
    // An event with keyCode 0 goes out by its virtualKey instead.
    for (const KeyEvent& event : events) {
        if (event.keyCode != 0)
            keyboard.sendKeyCode(event.keyCode, event.down);
        else
            keyboard.sendKey(event.virtualKey, event.down);
    }
}

qint64 AvailPhysMemory()
{
    return platform::MemoryInfo::current().query().availableBytes;
}

qint64 TotalPhysMemory()
{
    return platform::MemoryInfo::current().query().totalBytes;
}
