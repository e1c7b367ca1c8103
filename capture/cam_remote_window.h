#pragma once

#include "capture/camera_codes.h"
#include "capture/camera_session.h"
#include "capture/capture_windows.h"
#include "model/busy.h"

#include <QImage>
#include <QSize>
#include <QWidget>
#include <deque>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QTimer;
class QToolButton;
class TFlatProgressBar;
class TListView;
class Tf_nikon;

// The DSLR remote window: camera connection, shutter and the multi-exposure series.
class Tf_camRemote : public QWidget {
    Q_OBJECT
public:
    explicit Tf_camRemote(QWidget* parent = nullptr);
    // The capture windows made so far, given by app/.
    void SetWindows(const CaptureWindows& windows) { windows_ = windows; }
    ~Tf_camRemote() override;

    QListWidget* lb_canons;
    QToolButton* SpeedButton2;  // "Release"
    QCheckBox* cb_all;
    QLineEdit* Edit1;           // the next download's folder
    QToolButton* SpeedButton1;  // "..."
    QComboBox* AvComboBox;
    QComboBox* TvComboBox;
    QComboBox* ISOComboBox;
    QComboBox* IQComboBox;
    QComboBox* AeModeComboBox;
    QLabel* li_imgQMain;  // the icons of the main and secondary image type, by their "icon" property
    QLabel* li_imgQSec;
    QLabel* lb_wb;
    QLabel* Label6;  // "WB:"
    QPushButton* b_wbR;
    QPushButton* b_wbL;
    QPushButton* b_imgR;
    QPushButton* b_imgL;
    QPushButton* Button2;  // "<"
    QPushButton* Button3;  // ">"
    QLabel* l_AEMode;
    QLabel* Label8;  // " AE: "
    QLabel* l_focusMode;
    QLabel* Label7;  // " Focus: "
    QPushButton* b_fNear3;
    QPushButton* b_fNear2;
    QPushButton* b_fNear1;
    QPushButton* b_fFar1;
    QPushButton* b_fFar2;
    QPushButton* b_fFar3;
    QCheckBox* cb_lock;
    QWidget* Panel1;  // the settings panel the lock box locks
    // Service checks: the camera's live-view zoom and its depth-of-field preview, both off.
    QCheckBox* cb_showzoom = nullptr;
    QCheckBox* cb_showDOF = nullptr;
    TFlatProgressBar* ProgressBar1;
    QLabel* l_multiexpinfo;
    QPushButton* b_small;
    QPushButton* b_reset;
    QLineEdit* e_camName;
    QPushButton* Button4;  // "get name"
    QPushButton* Button5;  // "set name"
    QPushButton* Button1;
    QPushButton* b_EVFStart;
    QTimer* EVFTimer;

    std::unique_ptr<TAppMaster> Master;
    quint8 CurrentCamera = 100;
    qint32 ShootIndex = 0;
    bool Resetting = false;
    bool SmallWindow = true;

    // The camera's zoom rectangle in its live-view coordinates (Canon: right and bottom 0) and the size of
    // that coordinate system.
    struct TRect {
        int Left = 0, Top = 0, Right = 0, Bottom = 0;
    };
    TRect EVFZoomRect;
    QSize EVFCoordSize{1, 1};
    quint8 EVFZoom = 1;  // Canon: 1 or 10; Nikon: 0
    QSize EVFImageSize;  // the last decoded frame's size

    void CameraConnect(int Index);
    void ConnectSequence(int Index);
    void ListCameras();
    void FillAeModeList();
    void FillAvList();
    void FillTvList();
    void FillIsoList();
    void FillImageQualityList();
    void FillAllowedValues(quint32 Id);
    void ShowPropertyValue(quint32 Id);
    // Reads the connected camera's shooting settings again.
    void RefreshCameraProperties();
    // A Nikon body's settings as the Nikon window holds them: its AE label, Av, Tv and ISO lists, white
    // balance, image quality and focus mode.
    void ShowNikonSettings();
    // Marks an automatic white balance.
    void HighlightAutoWB();
    void AvComboBoxChange();
    void TvComboBoxChange();
    void ISOComboBoxChange();
    void IQComboBoxChange();
    void AeModeComboBoxChange();
    void sb_imageTopClick();
    void sb_imageBottomClick();
    void sb_wbTopClick();
    void sb_wbBottomClick();
    void SetDestinationFolder(int n);
    // Releases the shutter.
    void SpeedButton2Click();
    // False when the camera refused the shot.
    bool Shoot();
    void NextCamera();
    void ShowCopyProgress(int Percent);
    void ShootMultiExposure();
    // Ends a running multi-exposure series, with Ask after the user's confirmation;
    // false when the user declines.
    bool EndMultiExposure(bool Ask);
    bool SelectTv(const QString& tv);
    bool FocusAllowed();
    void FocusStep(int step);
    // The camera's queued messages, in the order they were posted.
    void ApplicationEvents1Message(const TCameraMessage& message);
    // Reconnects the camera.
    void b_resetClick();
    // Connects the listed camera with this index.
    void SelectCamera(int index);
    void SetAFFrame(int X, int Y);
    void Disconnected();
    void SetWindowHeight();
    void Button4Click();
    void Button5Click();
    void cb_lockClick();
    // Shows the multi-exposure mark exactly while the settings window's box is checked.
    void ShowMultiExposureMark(bool on);

    // Switches the camera's live view off.
    void StopEVF();
    // Switches the camera's live view on.
    void StartEVF();
    // Live-view frames stop and start being fetched.
    void PauseEVF();
    void ResumeEVF();
    // The 150 ms live-view tick: the watchdog, then one Canon frame fetched.
    void EVFTimerTimer();
    // A fetched Canon frame is ready (the frame message): the controller delivers it to the render.
    void ShowEVFFrame();
    // One live-view frame into the capture window's live-view picture and, when it is the live source,
    // the main picture. ZoomRect: the zoom position (Canon) or the AF frame's corner (Nikon).
    void RenderEVFFrame(const QByteArray& Stream, const TRect& ZoomRect, QSize CoordSize, int Zoom);
    void ToggleEVFZoom();
    // The camera's depth-of-field preview as cb_showDOF says.
    void ApplyDOFPreview();
    // Lists the project's test shots.
    void LoadTestShots();
    // Writes the list beside the test shots.
    void SaveTestShots();
    // Keeps folder source n's picture as a test shot: moved into the project's "@TestShots" with its
    // thumbnail, and listed with the settings it was shot with.
    void AddTestShot(int n);
    // Draws the thumbnails beside the list.
    void DrawTestShotStrip();
    // The row's thumbnail, settings and histogram.
    void ShowTestShot(int row);
    // The histogram of i32_thumb into i32_hist.
    void DrawHistogram();
    // Sorts by the column: the same column again turns the order round.
    void SortTestShots(int column);
    // The row's picture as the folder source's picture in the main window.
    void kvo_tsDblClick();
    // The row's settings back to the camera, after the user's confirmation.
    void b_applySetsClick();
    void Deleteselected1Click();
    void b_testShotClick();
    // The row's cell in a column of the list (0 the camera).
    QString TestShotCell(int row, int column) const;
    // Where the row's picture is: its file name in the project's "@TestShots".
    QString TestShotPath(int row) const;

    TListView* kvo_ts;
    QImage i32_thumb;  // the selected or newest shot's thumbnail, 180 x 120
    QLabel* i32_ts;    // the thumbnail strip beside the list
    QImage TestShotStrip;
    QLabel* l_thumb;   // shows i32_thumb
    QLabel* i32_hist;  // shows the histogram
    QImage Histogram;  // 256 x 200
    QLabel* li_testQmain;  // the row's image-quality icons, by their "icon" property
    QLabel* li_testQsec;
    QLabel *l_size, *l_wb, *l_av, *l_tv, *l_iso;
    QPushButton* b_applySets;
    QPushButton* b_testShot;
    QMenu* pm_prevs;
    QAction* Deleteselected1;
    int TestShotSortColumn = -1;
    bool TestShotSortDescending = false;

    // The camera's white balance, aperture, shutter and ISO as the grab history line gives them.
    QString CameraText() const;

    // The path of the last picture the window downloaded (empty after a failure).
    QString LastDownload;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct StripLayout {
        int top = 0;        // the list's top visible row
        int rowHeight = 1;  // one row's height, as the strip draws it
        int header = 0;     // the list's header height
    };
    StripLayout TestShotStripLayout() const;
    // A press on the strip selects the row drawn there; after a double click on the strip it also shows it.
    void TestShotStripPressed(int y);
    bool StripShowArmed = false;

    // Release from its destination folder on: the connect and the shot or the series.
    void Release();
    // Exposure i after its Tv is set: the manual question or the preroll, then the shot.
    void Expose(int i, const QString& status, const model::Busy::Step& step);
    // The preroll's count from seconds down, a second a step.
    void Preroll(int seconds, int i, const model::Busy::Step& step);
    void ShootExposure(int i);

    void Post(const TCameraMessage& message);
    // True for a message of a session closed since; a picture it announced is released on its own body.
    bool DropStale(const TCameraMessage& message);
    void Dispatch(const TCameraMessage& message);
    void DownloadPicture(const TCameraMessage& message);
    void ApplyListChoice(QComboBox* list, quint32 id);
    // The Av, Tv and ISO lists take the Nikon window's, and the AE label its mode; the image-quality list
    // stays empty.
    void MirrorNikonLists();
    // A Nikon choice goes to the Nikon window's list at the same position and through its change handler.
    void PassToNikon(QComboBox* list, QComboBox* nikonList, void (Tf_nikon::*change)());
    void StepWhiteBalance(int delta);
    void StepImageQuality(int delta);
    QString CameraName(int index) const;
    int ListedCount() const;

    bool dispatching_ = false;
    std::deque<TCameraMessage> deferred_;
    CaptureWindows windows_;
};

namespace kvo_remote {
extern qint32 ImageQualityIndex;
extern qint32 WhiteBalanceIndex;
// DslrSource := the current video stream's device is the camera's live view.
void UpdateEVFSourceFlag();
// The box shown when no camera answers; shortcut: the text of the reconnect command's key.
QString NoCameraText(const QString& shortcut);
// What the window says when the camera does not take a shot or a download fails.
QString ShotFailedText(stillcam::Error error, const QString& shortcut);
QString DownloadFailedText(stillcam::Error error);
}  // namespace kvo_remote
