#pragma once

#include "platform/dv_transport.h"

#include <QString>
#include <optional>

// The DV transport panel's decisions: the timecode word's text and the seek by speed stages.
namespace tapeseek {

// The frame rate of a signal: 30 for 525 lines, else 25.
int FrameRate(dvtransport::Signal signal);

// "HH:MM:SS:FF" of a BCD timecode word; nothing when a byte is not two decimal digits or a field is out of
// its range (hours 0..23, minutes and seconds 0..59, frames below the rate).
std::optional<QString> TimecodeText(quint32 bcd, int fps);

struct Seek {
    qint64 target = 0;   // T in frames
    bool forward = true;
    qint64 m900 = 0, m450 = 0, m150 = 0, m15 = 0;
    int ticks = 0;          // steps run so far
    qint64 lastFrame = -1;  // where the tape stood at the last step
    int stillTicks = 0;     // steps the tape has not moved while it was told to
};

// The seek from current towards target (timecode texts); normalised: the target written back.
Seek PrepareSeek(const QString& target, const QString& current, int fps, QString* normalised = nullptr);

// What one step asks: a mode to command (none: keep going), and whether the seek is over.
struct Step {
    std::optional<qint32> command;
    bool done = false;
    bool gaveUp = false;  // over without reaching the target: the tape ended or the seek ran too long
};
// Steps stop after this many polls (five minutes at 40 ms), or when the tape stood still for kStillTicks.
constexpr int kMaxTicks = 7500;
constexpr int kStillTicks = 100;

// One step at the frame c just read; last: the mode commanded last. A target reached or passed pauses the
// tape and ends the seek.
Step SeekStep(Seek& seek, qint64 c, qint32 last);

}  // namespace tapeseek
