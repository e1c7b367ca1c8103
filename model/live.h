#pragma once

#include <QImage>
#include <QObject>
#include <QtGlobal>
#include <array>

namespace model {

// The open live source's state, each with its initial value: resetting it is assigning a fresh one.
struct LiveState {
    QImage Image1;                                 // the newest picture of the source shown
    std::array<quint8, 4> SourceDeviceState{};     // per video stream: 1 none or failed, 2 live, 3 remembered device not found
    bool DslrSource = false;                       // the selected video device is camera live view
    bool LiveSourceOn = false;                     // the live source is the one shown
    bool LiveSourceOnSaved = false;                // LiveSourceOn kept across a grab
    bool LiveStreamRunning = false;                // live pictures are arriving
    bool EVFLiveActive = false;                    // camera live-view frames are arriving
    bool CaptureDeviceTimedOut = true;             // no video frame in the last watchdog period
    qint32 VideoFrameCount = 0;                    // video frames received
};

// The live source. Windows that run long or modal work bracket it with Pause and Resume; the device
// work is app/'s, done on the two signals.
class Live : public QObject, public LiveState {
    Q_OBJECT
public:
    // Switches, not counted: every call is passed on, however many came before.
    void Pause();
    void Resume();
    // Every member back to its initial value.
    void Reset();

Q_SIGNALS:
    void pauseRequested();
    void resumeRequested();
};

// The program's live source.
Live& live();

}  // namespace model
