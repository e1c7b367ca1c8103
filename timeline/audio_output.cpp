/*
 * Plays a block of PCM bytes through Qt's audio sink or, when there is no default output device,
 * against a stopwatch. Both outputs use the same arithmetic: elapsed time becomes a number of
 * bytes, rounded down to whole sample frames, and PlayedTo adds the start position and wraps or
 * caps the sum. Nothing is pushed to the caller; position() and playing() work out their answer
 * when asked, and stop() freezes the position reached in from_. SoundOut::create chooses the
 * output unless setMaker has installed a factory.
 */
#include "timeline/audio_output.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>

namespace audiotrack {

namespace {

// A static inside the function is built on first use, so create() and setMaker() do not depend on
// the order in which globals are initialised.
std::function<std::unique_ptr<SoundOut>()>& Maker()
{
    static std::function<std::unique_ptr<SoundOut>()> make;
    return make;
}

qint64 BytesPerSecond(const QAudioFormat& format)
{
    return qint64(format.sampleRate()) * format.bytesPerFrame();
}

// Where a play that started at from has got to after elapsedBytes, and whether it still plays.
qint64 PlayedTo(qint64 from, qint64 elapsedBytes, qint64 size, bool loop, bool& ended)
{
    // From 900 with 300 bytes elapsed of 1000, a looping play is at 200, and a plain one is capped
    // at 1000 and reported as ended.
    const qint64 at = from + elapsedBytes;
    ended = !loop && at >= size;
    // Keeps the modulo below from dividing by zero for an empty track.
    if (size <= 0)
        return 0;
    return loop ? at % size : std::min(at, size);
}

// Hands the samples to the sink from a position on, looping when asked.
class PcmSource final : public QIODevice {
public:
    PcmSource(const QByteArray& pcm, qint64 from, bool loop) : pcm_(pcm), pos_(from), loop_(loop) {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return loop_ ? pcm_.size() : pcm_.size() - pos_; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        qint64 done = 0;
        // One read may cross the end several times: with 10 bytes, pos_ 8 and max 15 a looping
        // source copies 2, 10 and 3 bytes and leaves pos_ at 3.
        while (done < max) {
            if (pos_ >= pcm_.size()) {
                // An empty track has to leave here even when looping, as the loop would otherwise
                // never advance.
                if (!loop_ || pcm_.isEmpty())
                    break;
                pos_ = 0;
            }
            const qint64 n = std::min(max - done, qint64(pcm_.size()) - pos_);
            std::copy_n(pcm_.constData() + pos_, n, data + done);
            pos_ += n;
            done += n;
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray pcm_;
    qint64 pos_;
    bool loop_;
};

class DeviceOut final : public SoundOut {
public:
    explicit DeviceOut(const QAudioDevice& device) : device_(device) {}
    // Members are destroyed in reverse order, which would take source_ away before the sink that
    // reads from it; stop() releases them the other way round.
    ~DeviceOut() override { stop(); }

    void start(const QByteArray& pcm, const QAudioFormat& format, qint64 from, bool loop) override
    {
        stop();
        size_ = pcm.size();
        from_ = std::clamp<qint64>(from, 0, size_);
        loop_ = loop;
        format_ = format;
        sink_ = std::make_unique<QAudioSink>(device_, format);
        sink_->setVolume(volume_);
        source_ = std::make_unique<PcmSource>(pcm, from_, loop);
        source_->open(QIODevice::ReadOnly);
        sink_->start(source_.get());
    }
    void stop() override
    {
        if (!sink_)
            return;
        // Must come before the sink is released, because the position is derived from the sink's
        // processed time.
        from_ = position();
        sink_->stop();
        sink_.reset();
        source_.reset();
    }
    bool playing() override
    {
        if (!sink_ || sink_->state() == QAudio::StoppedState)
            return false;
        bool ended = false;
        PlayedTo(from_, elapsedBytes(), size_, loop_, ended);
        // An idle sink has run out of data, so a play without loop counts as over even if the
        // processed time falls a little short of the end.
        return !ended && !(sink_->state() == QAudio::IdleState && !loop_);
    }
    qint64 position() override
    {
        if (!sink_)
            return from_;
        bool ended = false;
        return PlayedTo(from_, elapsedBytes(), size_, loop_, ended);
    }
    void setVolume(double linear) override
    {
        volume_ = linear;
        if (sink_)
            sink_->setVolume(linear);
    }

private:
    qint64 elapsedBytes() const
    {
        // At 44100 Hz, 16-bit stereo, half a second is 500000 * 176400 / 1000000 = 88200 bytes.
        const qint64 bytes = sink_->processedUSecs() * BytesPerSecond(format_) / 1000000;
        return bytes / std::max(1, format_.bytesPerFrame()) * format_.bytesPerFrame();
    }

    QAudioDevice device_;
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<PcmSource> source_;
    QAudioFormat format_;
    qint64 size_ = 0, from_ = 0;
    bool loop_ = false;
    double volume_ = 1.0;
};

// No sound device: the play keeps the time of the samples, so positions move as they would.
class SilentOut final : public SoundOut {
public:
    void start(const QByteArray& pcm, const QAudioFormat& format, qint64 from, bool loop) override
    {
        size_ = pcm.size();
        from_ = std::clamp<qint64>(from, 0, size_);
        loop_ = loop;
        format_ = format;
        clock_.start();
        playing_ = true;
    }
    void stop() override
    {
        from_ = position();
        playing_ = false;
    }
    bool playing() override
    {
        if (playing_) {
            bool ended = false;
            PlayedTo(from_, elapsedBytes(), size_, loop_, ended);
            // Pins the position to the end, so position() goes on returning size_ once the clock
            // no longer counts.
            if (ended) {
                from_ = size_;
                playing_ = false;
            }
        }
        return playing_;
    }
    qint64 position() override
    {
        if (!playing_)
            return from_;
        bool ended = false;
        return PlayedTo(from_, elapsedBytes(), size_, loop_, ended);
    }
    void setVolume(double) override {}

private:
    qint64 elapsedBytes() const
    {
        const qint64 bytes = clock_.elapsed() * BytesPerSecond(format_) / 1000;
        return bytes / std::max(1, format_.bytesPerFrame()) * format_.bytesPerFrame();
    }

    QElapsedTimer clock_;
    QAudioFormat format_;
    qint64 size_ = 0, from_ = 0;
    bool loop_ = false, playing_ = false;
};

}  // namespace

std::unique_ptr<SoundOut> SoundOut::create()
{
    if (Maker())
        return Maker()();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return std::make_unique<SilentOut>();
    return std::make_unique<DeviceOut>(device);
}

void SoundOut::setMaker(std::function<std::unique_ptr<SoundOut>()> make)
{
    Maker() = std::move(make);
}

}  // namespace audiotrack
