#pragma once

#include "platform/still_camera.h"

#include <QByteArray>
#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class TEvfPump;

// The property cache of the session's camera.
class TCamera {
public:
    explicit TCamera(const stillcam::DeviceInfo& info);

    // Ids it does not hold are ignored / read as -1 / give an empty description.
    void SetPropertyValue(quint32 id, qint64 value);
    qint64 GetPropertyValue(quint32 id) const;
    void SetPropertyDesc(quint32 id, const stillcam::PropertyDesc& desc);
    void GetPropertyDesc(quint32 id, stillcam::PropertyDesc& desc) const;
    void StoreProductName(const QString& name);
    QString ProductName() const { return productName_; }
    const stillcam::DeviceInfo& DeviceInfo() const { return info_; }

private:
    stillcam::DeviceInfo info_;
    std::map<quint32, qint64> values_;
    std::map<quint32, stillcam::PropertyDesc> descs_;
    QString productName_;
};

// A message the controller posts to the remote window: the message number, its two words, and the
// session it came from (an event of a closed session is dropped, its picture released).
struct TCameraMessage {
    int message = 0;
    quint32 wParam = 0;
    quint64 lParam = 0;
    stillcam::DirectoryItem item;
    quint64 session = 0;
    std::shared_ptr<stillcam::Camera> camera;  // kept alive until the message is handled
};

namespace appmaster {

constexpr int WM_USER = 0x400;
constexpr int kPropertyMessage = WM_USER + 1, kObjectMessage = WM_USER + 2, kProgressMessage = WM_USER + 3;
constexpr int kShutDownMessage = WM_USER + 4, kEvfFrameMessage = WM_USER + 10;
constexpr stillcam::Error ErrNoDestination = 0x10001;  // the download has no folder to go to
constexpr stillcam::Error ErrCopyFailed = 0x10002;     // the copy into the folder failed (full disk)
constexpr stillcam::Error ErrBadItem = 0x10003;        // the camera reported a name or size out of bounds
constexpr int kMaxCameras = 4;
constexpr qint64 kMaxPictureBytes = qint64(2) << 30;

// Registers the program's camera backends (simulated bodies first); calling it again changes nothing.
void RegisterBackends();
// The property messages the window takes, for an event and property.
bool PropertyEventPosted(quint32 event, quint32 property);
// The digits of a time in hh:mm:ss: six digits.
QString TimeText(const QTime& time);
// A camera's file name made safe: no folder, only letters, digits, '.', '-' and '_', at most 64
// characters; empty when nothing of it is left.
QString SafeCameraFileName(const QString& name);
// The extension of a name with its dot, at most 8 characters after it; empty without one.
QString ExtensionOf(const QString& name);

// Where a download goes.
struct DownloadPlan {
    int cameraSDK = 1;            // 1 Canon, 2 Nikon
    int cameraNumber = 0;         // the remote window's current camera index
    int remoteShootState = 0;     // 0 idle, 1 series, 2 stop requested
    int exposureIndex = 0;
    int exposureRows = 0;
    QString sequenceName;
    qint32 lastFrameNumber = 0;
    qint32 digitCount = 4;
};
// The target's file name; empty when nothing is copied (a stop was requested). Only the name is
// lower-cased; the folder is the caller's.
QString TargetName(const DownloadPlan& plan, const QString& downloadName, const QString& timeText);

}  // namespace appmaster

// The program's one link to a still camera: the session, its properties, the shutter, downloads and
// live-view frames. Events are posted to the remote window through Post.
class TAppMaster {
public:
    using PostMessage = std::function<void(const TCameraMessage&)>;  // any thread
    // The frame, the zoom position (the rectangle's left and top; its right and bottom stay 0), the
    // coordinate system and the zoom.
    using EvfCallback = std::function<void(const QByteArray& jpeg, QPoint zoomPosition, QSize coordSize, int zoom)>;

    TAppMaster(PostMessage Window, int Index);
    ~TAppMaster();
    TAppMaster(const TAppMaster&) = delete;
    TAppMaster& operator=(const TAppMaster&) = delete;

    void Init(int Index);
    stillcam::Error SetEventHandlers();
    void OpenSession();
    void CloseSession();
    stillcam::Error SetSaveToHost();
    stillcam::Error ReadProperty(quint32 Id);
    stillcam::Error ReadPropertyDesc(quint32 Id);
    stillcam::Error SetProperty(quint32 Id, quint32 Value);
    stillcam::Error TakePicture();
    // Downloads the item into DestFolder under the plan's name; stored: the file now in the folder
    // (empty when none was copied).
    stillcam::Error DownloadImage(const stillcam::DirectoryItem& Item, const QString& DestFolder,
                                  const appmaster::DownloadPlan& plan, QString* stored = nullptr);
    bool CopyFileWithProgress(const QString& Source, const QString& Dest);
    stillcam::Error DriveLensEvf(qint32 Step);
    QString GetOwnerName();
    stillcam::Error SetOwnerName(const QString& name);
    TCamera* GetCamera() const { return Camera.get(); }
    void PauseEvf();
    void ResumeEvf();
    void SetZoomPosition(int X, int Y);
    void SetEvfZoom(bool On);
    void DownloadEVFImage();
    void DeliverEVFFrame();

    quint64 Session() const { return session_; }
    stillcam::Camera* CameraRefPtr() const { return CameraRef.get(); }
    // How long a fetch started by DownloadEVFImage is waited for; a fetch still running then is taken at a
    // later tick, so a body that stops sending never holds the window.
    static constexpr int kEvfWaitMs = 1000;

    PostMessage Window;
    bool SdkReady = false;
    std::unique_ptr<TCamera> Camera;
    bool SessionOpen = false;
    stillcam::Error OpenError = stillcam::Ok;  // what the body answered the last OpenSession
    bool Legacy = false;
    std::shared_ptr<stillcam::Camera> CameraRef;
    QStringList CameraNames;
    bool EvfBusy = true;
    EvfCallback OnEvfFrame;
    std::function<void(int Percent)> OnProgress;          // the copy's progress
    std::function<void(int Percent)> OnDownloadProgress;  // the download's progress (GUI thread)
    QByteArray PendingFrame;
    bool ZoomPositionPending = false, ZoomPending = false;
    qint32 EvfWatchdog = 0;
    qint32 Zoom = 1;
    QPoint ZoomPosition;
    QPoint ZoomExtent;
    QSize CoordSize;
    qint32 ExposureIndex = 0;
    // A live-view setting sent with a fetch that the body lacks (kEvfZoom, kEvfZoomPosition; 0 none), kept
    // for the window to say.
    quint32 LackedEvfSetting = 0;
    QString OwnerText;
    std::function<QTime()> Clock;  // the time of day downloads are named by

private:
    quint64 session_ = 0;
    std::unique_ptr<TEvfPump> pump_;  // the live-view thread
};
