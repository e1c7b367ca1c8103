#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

// The still-camera layer: what the session controller asks of a camera library. Every call returns an
// error code, 0 on success. Bodies come from backends (simulated cameras, libgphoto2), listed in a stable
// order; one body's calls are made from one thread at a time.
namespace stillcam {

using Error = quint32;
constexpr Error Ok = 0;
constexpr Error ErrUnsupported = 0x7;         // the body has no such property or command
constexpr Error ErrInternal = 0x2;
constexpr Error ErrDeviceBusy = 0x81;
constexpr Error ErrInUse = 0x82;              // another program holds the body
constexpr Error ErrDisconnected = 0xC1;       // the body is gone
constexpr Error ErrRefused = 0x44;            // the body does not take this value
constexpr Error ErrCardFull = 0x8D;
constexpr Error ErrCancelled = 0x28;          // a download stopped before its end
constexpr Error ErrFileWrite = 0x23;          // the host file could not be written
constexpr Error ErrObjectNotReady = 0xA102;   // no live-view frame yet

// Property ids.
constexpr quint32 kProductName = 0x2, kBodyId = 0x3, kOwnerName = 0x4, kSaveTo = 0xB;
constexpr quint32 kImageQuality = 0x100, kWhiteBalance = 0x106, kIsoSpeed = 0x402, kAFMode = 0x404;
constexpr quint32 kAv = 0x405, kTv = 0x406, kAEModeSelect = 0x436, kEvfOutputDevice = 0x500, kEvfMode = 0x501;
constexpr quint32 kEvfDepthOfFieldPreview = 0x504;
constexpr quint32 kEvfOutputOff = 0, kEvfOutputComputer = 2;  // values of kEvfOutputDevice
constexpr quint32 kEvfZoom = 0x507, kEvfZoomPosition = 0x508, kEvfCoordinateSystem = 0x540;
// A JPEG's pixel size, coded (width << 16) | height, or 1..3 for a body that names large, medium and small.
constexpr quint32 kImageSize = 0x110;
// The live view's AF area mode (face priority, wide area, ...).
constexpr quint32 kEvfAFMode = 0x50E;
constexpr quint32 kAllProperties = 0xFFFF;

// Events.
constexpr quint32 kPropertyChanged = 0x101, kPropertyDescChanged = 0x102;
constexpr quint32 kObjectTransferRequest = 0x208, kShutDown = 0x301;

// Commands.
constexpr quint32 kTakePicture = 0, kExtendShutDownTimer = 1, kPressShutterButton = 4, kDriveLensEvf = 0x103;
constexpr quint32 kShutterCompletelyNonAF = 0x00010003, kShutterOff = 0;
constexpr quint32 kUILock = 0, kUIUnlock = 1;
constexpr quint32 kSaveToHost = 2;

struct DeviceInfo {
    QString port;         // at most 256 characters
    QString description;  // at most 256 characters
    quint32 subType = 1;  // 0: the older protocol
};

struct PropertyDesc {
    qint32 form = 0;
    qint32 access = 0;
    QVector<quint32> values;  // at most 128
};

// A picture on the body waiting for the host. One release may leave several (RAW + JPEG); they share a
// shot number, and the last of them says so.
struct DirectoryItem {
    quint64 handle = 0;
    quint64 shot = 0;
    bool lastOfShot = true;
};

struct DirectoryItemInfo {
    QString fileName;
    qint64 size = 0;
};

// One live-view frame as the body sends it: its JPEG, the zoom (1 or 10) with the zoomed area's left and top,
// and the size of the coordinate system that position is given in.
struct EvfFrame {
    QByteArray jpeg;
    qint32 zoom = 1;
    qint32 zoomX = 0, zoomY = 0;
    qint32 coordWidth = 0, coordHeight = 0;
    // The AF frame in the same coordinates, where the body reports one (width 0 otherwise).
    qint32 afWidth = 0, afHeight = 0, afCenterX = 0, afCenterY = 0;
};

// Called from whatever thread the body reports on; the receiver queues the work.
struct Event {
    quint32 kind = 0;       // kPropertyChanged, kPropertyDescChanged, kObjectTransferRequest, kShutDown
    quint32 property = 0;   // for property events
    DirectoryItem item;     // for object events
};
using EventSink = std::function<void(const Event&)>;
// Download progress: percent 0..100; setting cancel stops the download.
using Progress = std::function<void(int percent, bool& cancel)>;

class Camera {
public:
    virtual ~Camera() = default;
    virtual DeviceInfo Info() const = 0;
    virtual Error OpenSession() = 0;
    virtual Error CloseSession() = 0;
    virtual void SetEventSink(EventSink sink) = 0;
    virtual Error GetProperty(quint32 id, qint64& value) = 0;
    virtual Error GetStringProperty(quint32 id, QString& value) = 0;
    virtual Error SetProperty(quint32 id, quint32 value) = 0;
    virtual Error SetStringProperty(quint32 id, const QString& value) = 0;
    // The 8-byte pair properties (the live-view zoom position).
    virtual Error SetPointProperty(quint32 id, qint32 x, qint32 y) = 0;
    virtual Error GetPropertyDesc(quint32 id, PropertyDesc& desc) = 0;
    virtual Error SendStatusCommand(quint32 command) = 0;
    virtual Error SendCommand(quint32 command, quint32 parameter) = 0;
    virtual Error SetCapacity(qint64 freeClusters, qint32 bytesPerSector, bool reset) = 0;
    virtual Error GetDirectoryItemInfo(const DirectoryItem& item, DirectoryItemInfo& info) = 0;
    // Writes the item's whole file to path; nothing is left at path after an error.
    virtual Error Download(const DirectoryItem& item, const QString& path, const Progress& progress) = 0;
    virtual Error DownloadComplete(const DirectoryItem& item) = 0;
    // Fetches the newest live-view frame; ErrObjectNotReady while the body has none (live view off, output
    // not to the computer, the first frame not ready). This one call comes from the session's live-view
    // thread, while the other calls of the same body may run on the GUI thread at the same time: a backend
    // keeps its own calls apart. A libgphoto2 body answers it with its preview capture.
    virtual Error DownloadEvfImage(EvfFrame& frame) = 0;
};

using CameraList = std::vector<std::shared_ptr<Camera>>;

class Backend {
public:
    virtual ~Backend() = default;
    virtual CameraList List() = 0;
};

// Every registered backend's bodies, in registration order (simulated bodies first).
CameraList ListCameras();
// Backends register once at start-up; tests may add their own.
void RegisterBackend(std::shared_ptr<Backend> backend);
void ClearBackends();

}  // namespace stillcam
