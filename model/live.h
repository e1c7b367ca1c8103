#pragma once

#include <QImage>
#include <QObject>
#include <QtGlobal>
#include <array>
#include <utility>

namespace model {

// The live source: its newest picture and the states of its devices. Windows that run long or modal
// work bracket it with Pause and Resume; the device work is app/'s, done on the two signals.
class Live : public QObject {
    Q_OBJECT
public:
    // Switches, not counted: every call is passed on, however many came before.
    void Pause();
    void Resume();

    // The newest picture of the source shown.
    const QImage& Image1() const { return v_.Image1; }
    void SetImage1(QImage picture);
    // `draw` changes the picture in place (a frame written into it, an average); the picture keeps its
    // buffer, so a live frame allocates nothing.
    template <class Draw>
    void DrawImage1(Draw&& draw)
    {
        std::forward<Draw>(draw)(v_.Image1);
        Q_EMIT pictureChanged();
    }

    // Per video stream (0..3): 1 none or failed, 2 live, 3 remembered device not found.
    quint8 SourceDeviceState(int i) const { return v_.SourceDeviceState[size_t(i)]; }
    void SetSourceDeviceState(int i, quint8 state);
    // Every video stream's device state becomes `state`.
    void SetSourceDeviceStates(quint8 state);

    bool DslrSource() const { return v_.DslrSource; }                // the selected video device is camera live view
    bool LiveSourceOn() const { return v_.LiveSourceOn; }            // the live source is the one shown
    bool LiveSourceOnSaved() const { return v_.LiveSourceOnSaved; }  // LiveSourceOn kept across a grab
    void SetDslrSource(bool on);
    void SetLiveSourceOn(bool on);
    void SetLiveSourceOnSaved(bool on);

    bool LiveStreamRunning() const { return v_.LiveStreamRunning; }  // live pictures are arriving
    bool EVFLiveActive() const { return v_.EVFLiveActive; }          // camera live-view frames are arriving
    void SetLiveStreamRunning(bool running);
    void SetEVFLiveActive(bool active);

    // No video frame in the last watchdog period; it also asks for the device reset, which clears it.
    bool CaptureDeviceTimedOut() const { return v_.CaptureDeviceTimedOut; }
    qint32 VideoFrameCount() const { return v_.VideoFrameCount; }  // video frames received
    void SetCaptureDeviceTimedOut(bool timedOut);
    void SetVideoFrameCount(qint32 count);

    // Every value its initial one, without signals.
    void Reset();

Q_SIGNALS:
    void pauseRequested();
    void resumeRequested();
    void pictureChanged();
    // A video stream's device state.
    void deviceStatesChanged();
    // DslrSource, LiveSourceOn or LiveSourceOnSaved.
    void sourceChanged();
    // LiveStreamRunning or EVFLiveActive.
    void runningChanged();
    // CaptureDeviceTimedOut or VideoFrameCount.
    void watchdogChanged();

private:
    struct Values {
        QImage Image1;
        std::array<quint8, 4> SourceDeviceState{};
        bool DslrSource = false;
        bool LiveSourceOn = false;
        bool LiveSourceOnSaved = false;
        bool LiveStreamRunning = false;
        bool EVFLiveActive = false;
        bool CaptureDeviceTimedOut = true;
        qint32 VideoFrameCount = 0;
    };
    Values v_;
};

// The program's live source.
Live& live();

}  // namespace model
