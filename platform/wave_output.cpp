/*
 * Plays waves on the default audio device, one per numbered slot; a new wave replaces the slot's
 * old one. Each sink owns its sample source and deletes itself once stopped, while voices_ only
 * watches it through a QPointer. The table has no lock, so calls must come from one thread.
 */
#include "platform/wave_output.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QPointer>
#include <QHash>
#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// The samples once, or over and over.
class SampleSource final : public QIODevice {
public:
    SampleSource(QByteArray samples, bool loop, QObject* parent)
        : QIODevice(parent), samples_(std::move(samples)), loop_(loop)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        // A looping source reports its full length at any position, so it never looks exhausted.
        return (loop_ ? samples_.size() : samples_.size() - pos_) + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        qint64 done = 0;
        while (done < max && !samples_.isEmpty()) {
            // With 10 looping bytes, position 8 and 6 wanted, the loop copies 2, rewinds, copies 4
            // and leaves the position at 4.
            if (pos_ >= samples_.size()) {
                if (!loop_)
                    break;
                pos_ = 0;
            }
            const qint64 n = std::min(max - done, qint64(samples_.size()) - pos_);
            std::memcpy(data + done, samples_.constData() + pos_, size_t(n));
            pos_ += n;
            done += n;
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray samples_;
    bool loop_;
    qint64 pos_ = 0;
};

class QtWaveOutput final : public WaveOutput {
public:
    void play(int slot, const Wave& wave, bool loop) override
    {
        stop(slot);
        if (wave.isNull() || !QCoreApplication::instance())
            return;
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull() || !device.isFormatSupported(wave.format))
            return;
        auto* sink = new QAudioSink(device, wave.format, QCoreApplication::instance());
        auto* source = new SampleSource(wave.samples, loop, sink);
        QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
            // Idle means the source has run dry. The stop is queued so that it runs after the sink
            // has finished emitting this signal.
            if (state == QAudio::IdleState)
                QMetaObject::invokeMethod(sink, &QAudioSink::stop, Qt::QueuedConnection);
            else if (state == QAudio::StoppedState)
                sink->deleteLater();
        });
        sink->start(source);
        // A sink that failed to start is not entered in the table.
        if (sink->state() == QAudio::StoppedState) {
            sink->deleteLater();
            return;
        }
        voices_.insert(slot, sink);
    }
    void stop(int slot) override
    {
        // The pointer is null when the slot is empty or its sink has already deleted itself.
        if (QPointer<QAudioSink> sink = voices_.take(slot))
            sink->stop();
    }

private:
    QHash<int, QPointer<QAudioSink>> voices_;
};

}  // namespace

WaveOutput& WaveOutput::real()
{
    static QtWaveOutput service;
    return service;
}

}  // namespace platform
