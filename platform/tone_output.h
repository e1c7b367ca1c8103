#pragma once

#include "platform/replaceable.h"

namespace platform {

// Plays generated tones on the default sound device; a device-less machine gets a silent output
// that still takes the tone's time.
class ToneOutput : public Replaceable<ToneOutput> {
public:
    // Plays a sine tone of hz for ms and returns when it has ended.
    virtual void playTone(int hz, int ms) = 0;
    static ToneOutput& real();
};

}  // namespace platform
