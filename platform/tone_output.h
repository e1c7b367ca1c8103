#pragma once

#include "platform/replaceable.h"

#include <QAudioFormat>
#include <QByteArray>

namespace platform {

// Plays generated tones on the default sound device; a device-less machine gets a silent output
// that still takes the tone's time.
class ToneOutput : public Replaceable<ToneOutput> {
public:
    // Plays a sine tone of hz for ms and returns when it has ended.
    virtual void playTone(int hz, int ms) = 0;
    static ToneOutput& real();
};

// A sine of hz lasting ms in the given sample format, every channel alike, with short fades at both
// ends so that the tone starts and stops without a click. Empty for an unknown sample format.
QByteArray SineSamples(const QAudioFormat& format, int hz, int ms);

}  // namespace platform
