#pragma once

#include <QAudioFormat>
#include <QByteArray>

#include <functional>
#include <memory>

namespace audiotrack {

// Where the sound track is played: the default sound device, or a silent output that keeps the time
// when the machine has none.
class SoundOut {
public:
    virtual ~SoundOut() = default;
    // Plays pcm (whole sample frames of format) from byte from on; with loop it goes on from byte 0 after
    // the end, else it stops there.
    virtual void start(const QByteArray& pcm, const QAudioFormat& format, qint64 from, bool loop) = 0;
    // Stops where it is.
    virtual void stop() = 0;
    virtual bool playing() = 0;
    // The byte of pcm being played.
    virtual qint64 position() = 0;
    virtual void setVolume(double linear) = 0;

    static std::unique_ptr<SoundOut> create();
    // Tests: create() returns what make gives; an empty function puts the real outputs back.
    static void setMaker(std::function<std::unique_ptr<SoundOut>()> make);
};

}  // namespace audiotrack
