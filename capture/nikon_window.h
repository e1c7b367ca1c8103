#pragma once

#include "platform/still_camera.h"

#include <QDialog>
#include <QRect>
#include <memory>
#include <optional>

class QLabel;
class QTimer;

namespace kvo_nikon {
// The AF frame of a live-view frame in 720 x 480 coordinates: nothing when the body gave no coordinate size.
std::optional<QRect> AfFrame(const stillcam::EvfFrame& frame);
// A live-view JPEG worth decoding: not empty and not beyond a sane size.
bool UsableJpeg(const QByteArray& jpeg);
}  // namespace kvo_nikon

// The Nikon connection: never shown; finds the camera, switches its live view and fetches its frames.
class Tf_nikon : public QDialog {
    Q_OBJECT
public:
    explicit Tf_nikon(QWidget* parent = nullptr);

    // Connects the first listed Nikon body; nothing when one is connected.
    void Connect();
    QString GetCameraName() const;
    void LiveViewOn();
    void LiveViewOff();
    // Live-view frames stop and start being fetched (a grab, a dialog); the poll keeps a pause.
    void PauseLiveView();
    void ResumeLiveView();
    // On: the last entry of the zoom list; off: entry 0.
    void SetLiveViewZoom(bool On);
    // The AF frame at (X, Y) of the live picture.
    void SetAFFrame(int X, int Y);
    // One live-view frame to the remote window's render.
    void FetchLiveView();
    // The 300 ms poll: the body still answers; live view runs unless it is paused.
    void t_srcEventTimer();

    QLabel* l_nkcam;    // "Nikon " + the camera's name, empty without one
    QTimer* t_srcEvent;  // 300 ms
    QTimer* t_getlv;     // 100 ms: one live-view frame
    std::shared_ptr<stillcam::Camera> Body;
    int LiveViewState = 0;  // 1 on
    bool LiveViewPaused = false;
};
