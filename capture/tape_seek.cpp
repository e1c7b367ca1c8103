/*
 * Turns a BCD timecode word into checked text and steers a tape to a target frame. PrepareSeek
 * makes a Seek from two timecode texts; SeekStep then takes one position at a time and updates
 * that same Seek, so one seek must keep one object throughout.
 */
#include "capture/tape_seek.h"

#include "core/talmo_str.h"

namespace tapeseek {

using namespace dvtransport;

int FrameRate(Signal signal) { return signal == Signal::Lines525 ? 30 : 25; }

std::optional<QString> TimecodeText(quint32 bcd, int fps)
{
    int fields[4];
    for (int i = 0; i < 4; ++i) {
        // The highest byte holds the hours: 0x01023315 at 30 frames gives 01:02:33:15, while a
        // byte 0x1A is refused.
        const quint32 byte = (bcd >> (24 - 8 * i)) & 0xFF;
        if ((byte >> 4) > 9 || (byte & 0xF) > 9)
            return std::nullopt;
        fields[i] = int((byte >> 4) * 10 + (byte & 0xF));
    }
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59 || fields[3] >= fps)
        return std::nullopt;
    return QString::asprintf("%.2d:%.2d:%.2d:%.2d", fields[0], fields[1], fields[2], fields[3]);
}

namespace {

qint64 Frames(const QString& text, int fps)
{
    try {
        return talmo_str::TimecodeToFrames(talmo_str::NormalizeTimecode(text), fps);
    } catch (...) {
        return 0;
    }
}

}  // namespace

Seek PrepareSeek(const QString& target, const QString& current, int fps, QString* normalised)
{
    Seek seek;
    seek.target = Frames(target, fps);
    const qint64 c0 = Frames(current, fps);
    if (normalised)
        *normalised = talmo_str::FramesToTimecode(seek.target, fps);
    seek.forward = c0 < seek.target;
    const qint64 sign = seek.forward ? -1 : 1;
    seek.m900 = seek.target + sign * 900;
    seek.m450 = seek.target + sign * 450;
    seek.m150 = seek.target + sign * 150;
    seek.m15 = seek.target + sign * 15;
    return seek;
}

Step SeekStep(Seek& seek, qint64 c, qint32 last)
{
    Step step;
    const qint64 t = seek.target;
    // Reached, or passed in the seek's own direction: the tape stops here.
    const bool seen = seek.lastFrame >= 0;
    // Going forward to 1000, a step from 990 to 1003 ends the seek although 1000 was never read.
    // Without this the tape would turn round and hunt.
    if (c == t || (seek.forward && seen && seek.lastFrame < t && c > t) ||
        (!seek.forward && seen && seek.lastFrame > t && c < t)) {
        if (last != Freeze)
            step.command = Freeze;
        step.done = true;
        return step;
    }
    ++seek.ticks;
    const bool moved = c != seek.lastFrame;
    // Any move clears the count, so only 101 unmoved polls in a row give up.
    seek.stillTicks = moved ? 0 : seek.stillTicks + 1;
    seek.lastFrame = c;
    if (seek.ticks > kMaxTicks || seek.stillTicks > kStillTicks) {
        step.command = Stop;
        step.done = step.gaveUp = true;
        return step;
    }
    const auto command = [&](qint32 mode) {
        if (last != mode)
            step.command = mode;
    };
    // The direction is chosen anew from c. For target 10000: fast forward up to 9550, fastest play
    // up to 9850, play up to 9985, then slowest.
    if (c < t) {
        seek.forward = true;
        seek.m900 = t - 900, seek.m450 = t - 450, seek.m150 = t - 150, seek.m15 = t - 15;
        if (c <= seek.m450)
            command(FastForward);
        else if (c <= seek.m150)
            command(PlayFastestForward);
        else if (c <= seek.m15)
            command(Play);
        else
            command(PlaySlowestForward);
    } else {
        seek.forward = false;
        seek.m900 = t + 900, seek.m450 = t + 450, seek.m150 = t + 150, seek.m15 = t + 15;
        if (c >= seek.m450)
            command(Rewind);
        else
            command(PlayFastestReverse);
    }
    return step;
}

}  // namespace tapeseek
