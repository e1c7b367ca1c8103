#pragma once

#include "capture/capture_windows.h"
#include "capture/crossbar.h"
#include "capture/current_source.h"
#include "capture/live_source.h"
#include "capture/tape_seek.h"
#include "capture/video_devices.h"
#include "platform/sane_scanner.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QToolButton;
class QPushButton;
class QRadioButton;
class QTimer;

// A picture shown centred and fitted into its widget: the live video window and the still preview.
class TPictureBox : public QWidget {
    Q_OBJECT
public:
    explicit TPictureBox(QWidget* parent = nullptr);
    QImage Picture;
    // Shows the picture at once (the live picture is repainted per frame).
    void Show(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The capture-source window: the live video devices and the current still source. A caption bar of
// its own replaces the window's title bar.
class Tf_camera : public QWidget {
    Q_OBJECT
public:
    explicit Tf_camera(QWidget* parent = nullptr);
    // The capture windows made so far, given by app/.
    void SetWindows(const CaptureWindows& windows) { windows_ = windows; }
    ~Tf_camera() override;

    QWidget* p_cam;
    QWidget* p_DSView;
    TPictureBox* DSVideoWindow1;  // the live picture of the video device
    TPictureBox* i_stillPrev;     // the still picture of the folder or scanner source
    QImage EVFBitmap;             // the DSLR live view's target, 720 x 480
    QLabel* p_noCamcorder;        // "No Camcorder" over the video window
    QWidget* p_transport;         // the DV tape transport panel
    QWidget* p_grabcenter;
    QWidget* p_TWAIN;
    QWidget* p_twainCtrl;
    QPushButton* b_getprev;
    QCheckBox* cb_autoPGrab;  // "Auto Grab Preview"
    QRadioButton* rb_hold1;
    QRadioButton* rb_hold2;
    QRadioButton* rb_hold3;
    QRadioButton* rb_hold4;
    QRadioButton* rb_hold5;
    QCheckBox* cb_lapse;  // the time lapse is armed
    QTimer* t_tc;         // the DV timecode and transport poll, 40 ms, off at start
    QTimer* DevCapTimeOutTimer;  // the frame watchdog, 5000 ms

    // --- Devices
    qint32 VideoDeviceCount = 0;  // listed devices plus "EVF Live View"; one less per device lost
    std::vector<videodevices::Device> Devices;  // the devices behind the main window's device list
    std::array<std::optional<videodevices::StoredFormat>, 11> DeviceFormats;
    std::array<std::unique_ptr<crossbar::TCrossbar>, 11> DeviceCrossbars;
    qint32 CrossbarRouteCount = 0;
    std::array<qint32, 11> CrossbarInput{};
    std::array<qint32, 11> CrossbarOutput{};
    qint32 TvFormat = -1;          // analog standard (low bits of a V4L2 standard id), -1 none
    bool DvDevice = false;
    bool UseStreamConfig = false;  // the device is set up through its stream format
    bool DvTransportEnabled = true;

    // Lists the devices and opens the one the current stream wants.
    void OpenCaptureDevice();
    // Stops the live stream and empties the device list.
    void StopVideoGraph();
    // Sizes and the frame rate that a frame height gives.
    void SetFrameFormat(int Height);
    // True: drop this frame.
    bool SkipLiveFrame();
    // The GUI thread's hand-over of the stream's newest picture.
    void SampleGrabberBuffer();
    // The averager's hand-over, outside the event loop: the picture waiting in the slot, if any, becomes
    // the current picture and is counted; the live picture Image1 is left to the average.
    void TakeWaitingFrame();
    void ShowStillSource();
    void GetCurrentSource(bool UseFolderSize, TCurrSeq& Seq);
    void FormResize();
    void DevCapTimeOutTimerTimer();
    // The stream ended while live.
    void FilterGraphGraphDeviceLost();
    // Its last steps: the device-lost panels and an empty preview.
    void ShowDeviceLost();
    void b_getprevClick();
    // The source's controls at the bottom: the scanner's "Get Preview", or with the folder source the
    // "Auto Grab Preview" check that says whether arrivals are grabbed as they come.
    enum class SourceControls { None, Scanner, Folder };
    void ShowSourceControls(SourceControls controls);
    // Fetches a preview picture from the scanner source and measures it.
    void GetTwainPreview();
    // Scans one picture; the GUI thread stays responsive while the scanner works.
    void AcquireTwainPreview();
    // The scan in TwainDib becomes folder source 1's picture and is shown.
    void TwainImageAcquired();
    platform::ScannedPicture TwainDib;  // the last scan, until it is converted
    // The first exposure of a grabbed frame of folder source Index becomes that frame's preview.
    void ConvertExposureFrame(const QString& FileName, qint32 Index);

    // The live stream's state, as the main window's pause and resume switch it.
    bool GraphActive() const { return bool(Stream); }
    // Live pictures arrive from the open device, or from the camera's live view for a DSLR source.
    bool LiveStreamOpen() const;
    bool GraphRunning() const;
    void PauseGraph();
    void RunGraph();
    // The picture the stream delivered last (null before the first).
    const QImage& CurrentPicture() const { return DSVideoWindow1->Picture; }

    // --- DV tape transport
    QToolButton *b_vcr_Play, *b_VCR_stop, *b_vcr_pause, *b_vcr_ff, *b_VCR_rew, *b_VCR_Stepff, *b_VCRStepRev;
    QLabel* Label1;      // the tape's timecode, or "No tape."
    QLineEdit* e_seekTC;  // the typed seek target
    QLabel* l_seekTC;    // the target, normalised
    QToolButton* b_seekTC;  // "Seek"
    QSlider* rs_VCR_ctrl;   // the shuttle, 1..7, at rest 4
    std::unique_ptr<dvtransport::Transport> ExtTransport;
    bool TapePresent = false;
    qint32 DvFrameTime = -1;  // 33 (525 lines), 40 (625 lines), -1 unknown
    bool Seeking = false, SeekRequested = false;
    tapeseek::Seek SeekState;
    qint32 LastTransportCommand = 0, LastTransportMode = 0;
    QString LastTimecodeText;
    // The device open's part: the camcorder's transport is driven, its panel shown and polled.
    void StartTransport(std::unique_ptr<dvtransport::Transport> transport);
    // The transport let go (device lost, still source).
    void StopTransport();
    // True when there is no tape.
    bool ReadTapeStatus();
    void PrepareSeek(const QString& Target, const QString& Current, QString& Normalised);
    void t_tcTimer();
    void b_seekClick();
    void rs_VCR_ctrlChange();
    void rs_VCR_ctrlMouseUp();
    void e_seekTCChange();
    // The transport handlers: Sender, a click on the button, also ends a running seek.
    void b_VCR_playClick(QObject* Sender = nullptr);
    void b_VCR_StopClick(QObject* Sender = nullptr);
    void b_VCR_pauseClick(QObject* Sender = nullptr);
    void b_VCR_FFClick(QObject* Sender = nullptr);
    void b_VCR_rewClick(QObject* Sender = nullptr);
    void b_VCR_stepFFClick(QObject* Sender = nullptr);
    void b_VCRStepRevClick(QObject* Sender = nullptr);
    void b_VCR_vFFClick(QObject* Sender = nullptr);
    void b_VCR_vsFFClick(QObject* Sender = nullptr);
    void b_VCR_vRewClick(QObject* Sender = nullptr);
    void b_VCR_vsRewClick(QObject* Sender = nullptr);
    void b_VCR_playRevClick(QObject* Sender = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildTransportPanel();
    void Command(qint32 mode, QToolButton* button, QObject* sender);
    void CommandMode(qint32 mode);
    // Opens Devices[index]; false with the device left closed.
    bool BuildGraph(qint32 index, bool byName);
    void ApplyStoredSetup(qint32 index, bool byName, capture::OpenRequest& request);

    std::unique_ptr<capture::LiveSource> Stream;
    qint32 WatchdogLastCount = 0;
    CaptureWindows windows_;
    // Cut as the window goes: its children, the focused one among them, go before the window itself.
    QMetaObject::Connection focusFollower_;
};
