#pragma once

#include "platform/replaceable.h"

#include <QAudioFormat>
#include <QByteArray>

namespace platform {

// A sound ready to play: its samples in the format they are played in.
struct Wave {
    QAudioFormat format;
    QByteArray samples;
    bool isNull() const { return samples.isEmpty() || !format.isValid(); }
};

// Plays prepared sounds on the default sound device, one voice per slot; starting a slot stops what it
// was playing. Without a sound device (or one that refuses the format) nothing is heard and nothing fails.
class WaveOutput : public Replaceable<WaveOutput> {
public:
    // loop: the sound repeats until the slot is stopped.
    virtual void play(int slot, const Wave& wave, bool loop) = 0;
    virtual void stop(int slot) = 0;
    static WaveOutput& real();
};

}  // namespace platform
