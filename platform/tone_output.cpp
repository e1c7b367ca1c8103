#include "platform/tone_output.h"

#include "platform/delay.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <numbers>

namespace platform {

namespace {

constexpr double kAmplitude = 0.5;
constexpr int kFadeMs = 3;
// Played after the tone so that stopping the sink once it has read everything cuts silence only.
constexpr int kTailMs = 250;

void WriteSample(char* out, QAudioFormat::SampleFormat sampleFormat, double v)
{
    switch (sampleFormat) {
    case QAudioFormat::UInt8: {
        const auto s = static_cast<quint8>(std::lround(128.0 + 127.0 * v));
        std::memcpy(out, &s, sizeof s);
        break;
    }
    case QAudioFormat::Int16: {
        const auto s = static_cast<qint16>(std::lround(32767.0 * v));
        std::memcpy(out, &s, sizeof s);
        break;
    }
    case QAudioFormat::Int32: {
        const auto s = static_cast<qint32>(std::llround(2147483647.0 * v));
        std::memcpy(out, &s, sizeof s);
        break;
    }
    case QAudioFormat::Float: {
        const auto s = static_cast<float>(v);
        std::memcpy(out, &s, sizeof s);
        break;
    }
    default:
        break;
    }
}

// The sinks live on a thread of their own: the caller is held for the tone with a plain sleep, and the
// sound is fed meanwhile without the caller's event loop running.
class ToneThread {
public:
    ToneThread()
    {
        home_->moveToThread(&thread_);
        QObject::connect(&thread_, &QThread::finished, home_, &QObject::deleteLater);
        thread_.start();
    }
    ToneThread(const ToneThread&) = delete;
    ToneThread& operator=(const ToneThread&) = delete;
    ~ToneThread()
    {
        thread_.quit();
        thread_.wait();
    }

    void play(const QAudioDevice& device, int hz, int ms)
    {
        QMetaObject::invokeMethod(home_, [home = home_, device, hz, ms] { start(home, device, hz, ms); },
                                  Qt::QueuedConnection);
    }

private:
    // Starts the tone on the device; the sink finishes its tail and deletes itself after the caller has
    // moved on, so consecutive tones follow each other without a gap.
    static void start(QObject* home, const QAudioDevice& device, int hz, int ms)
    {
        const QAudioFormat format = device.preferredFormat();
        QByteArray samples = SineSamples(format, hz, ms);
        if (samples.isEmpty())
            return;
        samples += SineSamples(format, 0, kTailMs);

        auto* sink = new QAudioSink(device, format, home);
        auto* source = new QBuffer(sink);
        source->setData(samples);
        source->open(QIODevice::ReadOnly);
        QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
            if (state == QAudio::IdleState)
                QMetaObject::invokeMethod(sink, &QAudioSink::stop, Qt::QueuedConnection);
            else if (state == QAudio::StoppedState)
                sink->deleteLater();
        });
        // Whatever the device does, the sink does not outlive its tone by much.
        QTimer::singleShot(ms + kTailMs + 2000, sink, &QAudioSink::stop);
        sink->start(source);
        if (sink->state() == QAudio::StoppedState)
            sink->deleteLater();
    }

    QThread thread_;
    QObject* home_ = new QObject;
};

class QtToneOutput final : public ToneOutput {
public:
    void playTone(int hz, int ms) override
    {
        if (ms <= 0)
            return;
        if (QCoreApplication::instance()) {
            const QAudioDevice device = QMediaDevices::defaultAudioOutput();
            if (!device.isNull())
                tones().play(device, hz, ms);
        }
        // The caller is held for the tone's length, with a device or without.
        Sleep(ms);
    }

private:
    // Made at the first tone and ended as the application goes, while the audio layer is still there.
    static ToneThread& tones()
    {
        static ToneThread* thread = nullptr;
        if (!thread) {
            thread = new ToneThread;
            qAddPostRoutine([] {
                delete thread;
                thread = nullptr;
            });
        }
        return *thread;
    }
};

}  // namespace

QByteArray SineSamples(const QAudioFormat& format, int hz, int ms)
{
    const int bytesPerSample = format.bytesPerSample();
    const int channels = format.channelCount();
    const int rate = format.sampleRate();
    if (bytesPerSample <= 0 || channels <= 0 || rate <= 0 || ms <= 0
        || format.sampleFormat() == QAudioFormat::Unknown)
        return {};
    const qint64 frames = qint64(rate) * ms / 1000;
    const qint64 fadeFrames = std::max<qint64>(1, qint64(rate) * kFadeMs / 1000);
    QByteArray out(frames * channels * bytesPerSample, Qt::Uninitialized);
    char* p = out.data();
    const double step = 2.0 * std::numbers::pi * hz / rate;
    for (qint64 i = 0; i < frames; ++i) {
        const qint64 edge = std::min(i, frames - 1 - i);
        const double fade = edge < fadeFrames ? double(edge) / fadeFrames : 1.0;
        const double v = kAmplitude * fade * std::sin(step * double(i));
        for (int c = 0; c < channels; ++c, p += bytesPerSample)
            WriteSample(p, format.sampleFormat(), v);
    }
    return out;
}

ToneOutput& ToneOutput::real()
{
    static QtToneOutput service;
    return service;
}

}  // namespace platform
