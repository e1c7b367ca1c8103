#pragma once

#include "capture/camera_codes.h"
#include "capture/capture_windows.h"
#include "model/busy.h"
#include "platform/still_camera.h"

#include <QDialog>
#include <QRect>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace kvo_nikon {
// The AF frame of a live-view frame in 720 x 480 coordinates: nothing when the body gave no coordinate size.
std::optional<QRect> AfFrame(const stillcam::EvfFrame& frame);
// A live-view JPEG worth decoding: not empty and not beyond a sane size.
bool UsableJpeg(const QByteArray& jpeg);

// One setting as a list shows it: the values' texts with their codes, the current one, whether it can change.
struct Setting {
    QStringList items;
    QVector<quint32> codes;
    int index = -1;
    bool enabled = false;
};
// The body's allowed values of a setting named through table (the whole table where the body lists none),
// its current value selected; a setting the body lacks is empty and disabled. error is the first failure.
Setting ReadSetting(stillcam::Camera& body, quint32 id, const camcodes::Table& table, stillcam::Error& error);
// The body's image sizes named by their pixels; a body without the setting, or listing no size, gives an
// empty and disabled list.
Setting ReadImageSize(stillcam::Camera& body, stillcam::Error& error);
// The live-view AF list shows its last mode selected, whatever the body holds.
Setting WithLastSelected(Setting setting);
// The image qualities the window offers: none that makes two files, a TIFF or an RGB picture.
Setting WithoutCombinedQualities(Setting setting);
// The focus modes and the live-view zoom steps by their codes.
const camcodes::Table& FocusModes();
const camcodes::Table& ZoomSteps();
// The lens drive code of a focus move: direction 0 near, 1 far; steps 1..3.
quint32 FocusDrive(int direction, int steps);

// The body has announced a new picture; the poll takes it.
extern bool NikonAcquired;
}  // namespace kvo_nikon

// The Nikon connection: never shown; finds the camera, keeps its setting lists, switches its live view and
// fetches its frames.
class Tf_nikon : public QDialog {
    Q_OBJECT
public:
    explicit Tf_nikon(QWidget* parent = nullptr);
    // The capture windows made so far, given by app/.
    void SetWindows(const CaptureWindows& windows) { windows_ = windows; }
    ~Tf_nikon() override;

    // Connects the first listed Nikon body; nothing when one is connected.
    void Connect();
    // Fills every list from the body; a body that stopped answering is closed.
    void ReadSettings();
    QString GetCameraName() const;
    void LiveViewOn();
    void LiveViewOff();
    // Live-view frames stop and start being fetched (a grab, a dialog); the poll keeps a pause.
    void PauseLiveView();
    void ResumeLiveView();
    // On: the last entry of the zoom list; off: entry 0.
    void SetLiveViewZoom(bool On);
    // The AF frame at (X, Y) of the live picture; a body that cannot move it says so.
    void SetAFFrame(int X, int Y);
    // Chooses the quality and size entries (a size of -1 stays), sends both and reads the settings again.
    void SetImageQuality(int quality, int size);
    // One live-view frame to the remote window's render.
    void FetchLiveView();
    // The 300 ms poll: the body still answers; live view runs unless it is paused.
    void t_srcEventTimer();
    // A picture of the body has been written to the host under name.
    void TransferDone(const QString& name);
    // A setting of the body changed on its own.
    void SourceEvent();
    // The body announced a picture: the caption counts to 20, then NikonAcquired is set and then runs.
    void Acquired(std::function<void()> then = {});
    // A poll found no picture: with flag 0 the caption counts to 200 and the poll looks again; then runs
    // after that.
    void NoItem(int flag, std::function<void()> then = {});
    // Counts 1..count in the caption, one step each 5 ms from the event loop, as one step of the program;
    // then runs after the last.
    void PumpCount(int count, std::function<void()> then);

    void cb_avChange();
    void cb_tvChange();
    void cb_isoChange();
    void cb_wbChange();
    void cb_modeChange();
    void cb_AFChange();
    void cb_imqChange();
    void cb_imsChange();
    void cb_zoomChange();
    void cb_lvafChange();
    void Button1Click();
    // Moves the focus ring: direction 0 near, 1 far.
    void MoveFocusRing(int direction, int steps);

    QLabel* l_nkcam;    // "Nikon " + the camera's name, empty without one
    QComboBox *cb_av, *cb_tv, *cb_iso, *cb_wb, *cb_mode, *cb_imq, *cb_ims, *cb_AF, *cb_zoom, *cb_lvaf;
    QPushButton *Button4, *Button5, *Button6, *Button8, *Button7, *Button3;  // <<< << < > >> >>>
    QPushButton* Button1;  // "Connect"
    QTimer* t_srcEvent;  // 300 ms
    QTimer* t_getlv;     // 100 ms: one live-view frame
    std::shared_ptr<stillcam::Camera> Body;
    QString TransferredName;
    int LiveViewState = 0;  // 1 on
    bool LiveViewPaused = false;

private:
    // Sends the list's chosen value; a refused one is reported and the body's own value shown again.
    void SendChoice(QComboBox* list, quint32 id, bool readAgain = true);
    // Takes the announced picture: the session downloads it, so a flag raised is one taken.
    bool TakeAcquired();
    // The body is gone: the lists empty, the remote window told.
    void Lost();
    void Close();
    int zoomShown_ = 0;  // the zoom step the body took last
    // The caption count from i on, one step held across its waits.
    void CountFrom(int i, int count, const model::Busy::Step& step, std::function<void()> then);
    // The poll's check that the body answers, and live view on or off.
    void CheckBody();
    int counting_ = 0;  // caption counts running: the poll waits
    CaptureWindows windows_;
};
