#include "platform/dv_transport.h"

#include <algorithm>

namespace dvtransport {

namespace {

quint32 Bcd(qint64 value) { return quint32((value / 10) << 4 | (value % 10)); }

}  // namespace

SimulatedTape::SimulatedTape(qint64 lengthFrames, int fps, Signal signal)
    : length_(std::max<qint64>(1, lengthFrames)), fps_(std::max(1, fps)), signal_(signal)
{
}

bool SimulatedTape::TapePresent(bool& isPresent)
{
    isPresent = present;
    return true;
}

int SimulatedTape::Speed(qint32 mode)
{
    switch (mode) {
    case Play: return 10;
    case ReversePlay: return -10;
    case FastForward: return 300;
    case Rewind: return -300;
    case PlayFastestForward: return 100;
    case PlayFastestReverse: return -100;
    case PlaySlowestForward: return 2;
    case PlaySlowestReverse: return -2;
    default: return 0;
    }
}

bool SimulatedTape::SetMode(qint32 mode)
{
    if (!present)
        return false;
    mode_ = mode;
    if (mode == StepForward || mode == StepReverse) {
        position = std::clamp<qint64>(position + (mode == StepForward ? 1 : -1), 0, length_ - 1);
        mode_ = Freeze;
    }
    return true;
}

bool SimulatedTape::ReadTimecode(quint32& bcd)
{
    ++reads;
    if (!present)
        return false;
    tenths_ += Speed(mode_);
    position += tenths_ / 10;
    tenths_ %= 10;
    if (position <= 0 || position >= length_ - 1) {
        // The tape's ends stop it.
        position = std::clamp<qint64>(position, 0, length_ - 1);
        if (Speed(mode_) != 0)
            mode_ = Stop;
        tenths_ = 0;
    }
    if (blank) {
        bcd = 0xFFFFFFFF;
        return true;
    }
    const qint64 f = position % fps_, s = position / fps_ % 60, m = position / fps_ / 60 % 60,
                 h = position / fps_ / 3600 % 24;
    bcd = Bcd(h) << 24 | Bcd(m) << 16 | Bcd(s) << 8 | Bcd(f);
    return true;
}

std::unique_ptr<Transport> OpenTransport(const QString&, QString* error)
{
    if (error)
        *error = "no device";
    return nullptr;
}

}  // namespace dvtransport
