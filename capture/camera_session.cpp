/*
 * Runs a still camera for the application: opening it, caching its settings, taking and storing
 * pictures, and feeding live view. Init picks a camera, SetEventHandlers turns its events into
 * messages for Window, and OpenSession opens it; settings that are read land in a TCamera cache.
 * For live view, DownloadEVFImage takes a frame from a worker thread and posts a message, and
 * DeliverEVFFrame shows the frame and admits the next. Most camera calls return Ok without doing
 * anything when no camera is held, so Ok alone does not prove that a camera acted.
 */
#include "capture/camera_session.h"

#include "core/talmo_str.h"
#include "capture/gphoto_camera.h"
#include "capture/simulated_camera.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace stillcam;

namespace {

// The ids TCamera keeps. A value for another id is dropped when stored and reads back as -1.
constexpr std::array<quint32, 9> kCachedValues{kBodyId,  kImageQuality, kWhiteBalance, kIsoSpeed, kAFMode,
                                               kAv,      kTv,           kAEModeSelect, kEvfMode};
// The ids whose lists of allowed values are kept, also the order in which ReadPropertyDesc reads
// them all. White balance is not among them.
constexpr std::array<quint32, 5> kDescribed{kAEModeSelect, kImageQuality, kTv, kAv, kIsoSpeed};

bool Holds(const auto& ids, quint32 id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

quint64 NextSession()
{
    // Shared by all TAppMaster objects and atomic, so no two handler registrations in a run get
    // the same number. The first is 1.
    static std::atomic<quint64> session{0};
    return ++session;
}

// The name a file gets when the target is taken: "_2", "_3" ... before the extension.
QString FreeName(const QString& folder, const QString& name)
{
    QString candidate = name;
    // Only the last extension is split off: "a.b.jpg" becomes "a.b" and ".jpg", and the first free
    // name tried is "a.b_2.jpg".
    const QString base = QFileInfo(name).completeBaseName(), suffix = appmaster::ExtensionOf(name);
    // The folder is joined as it stands, so it must already end in a slash.
    for (int n = 2; QFileInfo::exists(folder + candidate); ++n)
        candidate = base + "_" + QString::number(n) + suffix;
    return candidate;
}

QString WithSlash(const QString& folder) { return folder.endsWith('/') ? folder : folder + '/'; }

}  // namespace

// --- the live-view thread

// Fetches live-view frames off the GUI thread: one fetch at a time, its result kept until it is taken.
class TEvfPump {
public:
    ~TEvfPump()
    {
        {
            // The flag is set under the lock so the worker cannot miss it between testing its
            // condition and going to sleep.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        // Waits out a download in progress, so destroying the pump can take as long as that call
        // does. Without an earlier Request there is no thread to join.
        if (thread_.joinable())
            thread_.join();
    }

    // Starts a fetch unless one is running or waiting to be taken; true when it started one.
    bool Request(const std::shared_ptr<Camera>& camera)
    {
        std::lock_guard lock(mutex_);
        // A finished result also blocks a new fetch, which would otherwise overwrite it before it
        // was taken.
        if (running_ || ready_ || !camera)
            return false;
        camera_ = camera;
        running_ = true;
        // The thread starts with the first request. It waits for the lock held here, so it finds
        // camera_ and running_ already set.
        if (!thread_.joinable())
            thread_ = std::thread([this] { Run(); });
        wake_.notify_all();
        return true;
    }

    // The finished fetch, waiting for it up to waitMs; false while it still runs or none was asked for.
    bool Take(EvfFrame& frame, Error& error, int waitMs)
    {
        std::unique_lock lock(mutex_);
        // Ends at once when nothing is running, and a waitMs of 0 makes it a mere poll.
        done_.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return ready_ || !running_; });
        if (!ready_)
            return false;
        ready_ = false;
        frame = std::move(frame_);
        frame_ = {};
        // A failed fetch is also handed over with true, so the caller must test the error before
        // using the frame.
        error = error_;
        return true;
    }

    // A finished frame that nobody took is old by now.
    void Discard()
    {
        // Affects a finished result alone; a fetch still running completes and becomes ready
        // afterwards.
        std::lock_guard lock(mutex_);
        ready_ = false;
        frame_ = {};
    }

private:
    void Run()
    {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            wake_.wait(lock, [this] { return stop_ || (running_ && !ready_); });
            if (stop_)
                break;
            // The local reference keeps the camera alive during the download, which runs unlocked
            // so that Request and Take do not block the GUI thread for its length.
            const std::shared_ptr<Camera> camera = camera_;
            lock.unlock();
            EvfFrame frame;
            const Error error = camera->DownloadEvfImage(frame);
            lock.lock();
            frame_ = std::move(frame);
            error_ = error;
            // Both flags change under one lock, so Take cannot find the pump idle between the end
            // of a fetch and its result.
            ready_ = true;
            running_ = false;
            done_.notify_all();
        }
    }

    // Guards the camera, frame, error and flags below, which the worker and the calling thread
    // share.
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::thread thread_;
    std::shared_ptr<Camera> camera_;
    EvfFrame frame_;
    Error error_ = Ok;
    // running_ and ready_ are not true together: Request sets the first, Run trades it for the
    // second, and Take or Discard clears that.
    bool running_ = false, ready_ = false, stop_ = false;
};

// --- TCamera

TCamera::TCamera(const stillcam::DeviceInfo& info) : info_(info)
{
    // Besides giving a start value, this fixes the set of ids, because SetPropertyValue updates
    // existing entries and adds none.
    for (const quint32 id : kCachedValues)
        values_[id] = 0;
}

void TCamera::SetPropertyValue(quint32 id, qint64 value)
{
    // White balance keeps its sign, so 0xFFFFFFFE is stored as -2 and matches "Pasted " in
    // WhiteBalanceName. Other values are stored unsigned and cannot be negative.
    if (const auto found = values_.find(id); found != values_.end())
        found->second = id == kWhiteBalance ? qint64(qint32(value)) : qint64(quint32(value));
}

qint64 TCamera::GetPropertyValue(quint32 id) const
{
    const auto found = values_.find(id);
    // -1 marks an id that is not cached. For white balance, which is cached, it is the "Click"
    // code instead.
    return found == values_.end() ? -1 : found->second;
}

void TCamera::SetPropertyDesc(quint32 id, const stillcam::PropertyDesc& desc)
{
    if (!Holds(kDescribed, id))
        return;
    stillcam::PropertyDesc kept = desc;
    if (kept.values.size() > 128)
        kept.values.resize(128);
    descs_[id] = kept;
}

void TCamera::GetPropertyDesc(quint32 id, stillcam::PropertyDesc& desc) const
{
    const auto found = descs_.find(id);
    // An id without a description empties the caller's desc instead of leaving old values in it.
    desc = found == descs_.end() ? stillcam::PropertyDesc{} : found->second;
}

void TCamera::StoreProductName(const QString& name) { productName_ = name.left(256); }

// --- pure rules

namespace appmaster {

// Runs at each Init without an open session and each listing in the selection dialog, so
// RegisterBackend has to cope with being handed the same backends again.
void RegisterBackends()
{
    stillcam::RegisterBackend(simcam::Backend());
    stillcam::RegisterBackend(gphotocam::Backend());
}

bool PropertyEventPosted(quint32 event, quint32 property)
{
    static constexpr std::array<quint32, 8> changed{kImageQuality, kWhiteBalance, kIsoSpeed,     kAFMode,
                                                    kAv,           kTv,           kAEModeSelect, kAllProperties};
    if (event == kPropertyChanged)
        return Holds(changed, property);
    // White balance is left out because no description is kept for it.
    if (event == kPropertyDescChanged)
        return property != kWhiteBalance && Holds(changed, property);
    return false;
}

QString TimeText(const QTime& time) { return talmo_str::DigitsAnd(time.toString("hh:mm:ss"), QString()); }

QString SafeCameraFileName(const QString& name)
{
    QString plain = name;
    // Both slash styles are treated as separators and only the last part is kept: "DCIM\100\IMG
    // 1.jpg" becomes "IMG_1.jpg".
    plain.replace('\\', '/');
    plain = plain.mid(plain.lastIndexOf('/') + 1);
    QString safe;
    // The limit of 128 matters because isLetterOrNumber also accepts letters outside ASCII.
    for (const QChar c : plain)
        if (c.unicode() < 128 && (c.isLetterOrNumber() || c == '.' || c == '-' || c == '_'))
            safe += c;
        else
            safe += '_';
    // Leading dots would make a hidden file or a name such as "..". A name of dots alone ends up
    // empty, which DownloadImage refuses.
    while (safe.startsWith('.'))
        safe.remove(0, 1);
    return safe.left(64);
}

QString ExtensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0 || dot + 1 >= name.size())
        return QString();
    // The dot and at most eight characters after it.
    return name.mid(dot, 9);
}

QString TargetName(const DownloadPlan& plan, const QString& downloadName, const QString& timeText)
{
    // An empty name tells DownloadImage to fetch the picture but store nothing.
    if (plan.remoteShootState == 2)
        return QString();
    // The time is added for SDK 2 alone, since for the others DownloadImage has already put it
    // into downloadName.
    QString name = "f" + QString::number(plan.cameraNumber + 1) + "_" +
                   (plan.cameraSDK == 2 ? timeText + downloadName : downloadName);
    // With an exposure row left, the sequence name and the next frame number replace the general
    // name. The underscore keeps digits apart: "take2" after frame 41 gives "take2_" before 42,
    // where "take" needs none.
    if (plan.remoteShootState == 1 && plan.exposureIndex < plan.exposureRows) {
        const QString sequence = SafeCameraFileName(plan.sequenceName);
        const QString sep = !sequence.isEmpty() && sequence.back().isDigit() ? "_" : "";
        name = sequence + sep + talmo_str::ZeroPad(qint64(plan.lastFrameNumber) + 1, plan.digitCount) +
               ExtensionOf(downloadName);
    }
    return name.toLower();
}

}  // namespace appmaster

// --- TAppMaster

TAppMaster::TAppMaster(PostMessage window, int Index) : Window(std::move(window))
{
    // The clock is a replaceable function; DownloadImage takes the time for its file names from
    // it.
    Clock = [] { return QTime::currentTime(); };
    Init(Index);
}

TAppMaster::~TAppMaster()
{
    // The live-view thread must end before the session closes, or it could still be downloading
    // from the camera.
    pump_.reset();
    CloseSession();
    // Others may share the camera and keep it alive after this object, so its sink is taken away
    // here.
    if (CameraRef)
        CameraRef->SetEventSink(nullptr);
}

void TAppMaster::Init(int Index)
{
    // An open session keeps its camera; CloseSession has to come before choosing another.
    if (SessionOpen)
        return;
    SdkReady = false;
    CameraRef.reset();
    CameraNames.clear();
    appmaster::RegisterBackends();
    SdkReady = true;
    const CameraList cameras = ListCameras();
    if (cameras.empty())
        return;
    // The number tells two cameras of the same model apart. The name list stops at kMaxCameras,
    // while Index below is checked against all cameras found.
    for (size_t i = 0; i < cameras.size() && i < size_t(appmaster::kMaxCameras); ++i)
        CameraNames << cameras[i]->Info().description.left(256) + " #" + QString::number(i + 1);
    if (Index >= 0 && size_t(Index) < cameras.size()) {
        CameraRef = cameras[size_t(Index)];
        const DeviceInfo info = CameraRef->Info();
        // Legacy makes SetSaveToHost and TakePicture lock the body's controls around their
        // commands.
        Legacy = info.subType == 0;
        Camera = std::make_unique<TCamera>(info);
    }
}

Error TAppMaster::SetEventHandlers()
{
    if (!CameraRef)
        return Ok;
    session_ = NextSession();
    const quint64 session = session_;
    // The camera holds the sink, so a strong reference inside it would keep the camera alive
    // forever. The sink also copies Window and the session number instead of capturing this
    // object.
    const std::weak_ptr<stillcam::Camera> weak = CameraRef;
    PostMessage post = Window;
    CameraRef->SetEventSink([post, session, weak](const Event& event) {
        if (!post)
            return;
        TCameraMessage message;
        message.session = session;
        // Null when the camera is already gone.
        message.camera = weak.lock();
        if (event.kind == kPropertyChanged || event.kind == kPropertyDescChanged) {
            // Drops changes of properties that PropertyEventPosted does not list, before they
            // reach the window.
            if (!appmaster::PropertyEventPosted(event.kind, event.property))
                return;
            message.message = appmaster::kPropertyMessage;
            message.wParam = event.kind;
            message.lParam = event.property;
        } else if (event.kind == kObjectTransferRequest) {
            message.message = appmaster::kObjectMessage;
            message.wParam = kObjectTransferRequest;
            message.lParam = event.item.handle;
            message.item = event.item;
        } else if (event.kind == kShutDown) {
            message.message = appmaster::kShutDownMessage;
            message.wParam = kShutDown;
        } else {
            return;
        }
        post(message);
    });
    return Ok;
}

void TAppMaster::OpenSession()
{
    // Without a camera OpenError is Ok but SessionOpen stays false, so SessionOpen is the one to
    // test.
    OpenError = CameraRef ? CameraRef->OpenSession() : Ok;
    if (CameraRef && OpenError == Ok)
        SessionOpen = true;
}

void TAppMaster::CloseSession()
{
    pump_.reset();
    if (SdkReady) {
        if (SessionOpen && CameraRef)
            CameraRef->CloseSession();
        // The cache goes with the session, and reads then return Ok without storing anything. Init
        // creates a new one, so it has to run before a session is opened again.
        Camera.reset();
    }
    SessionOpen = false;
}

Error TAppMaster::SetSaveToHost()
{
    if (!CameraRef)
        return Ok;
    Error error = Legacy ? CameraRef->SendStatusCommand(kUILock) : Ok;
    if (error == Ok)
        error = CameraRef->SetProperty(kSaveTo, kSaveToHost);
    // The unlock is sent even after a failure, so the body's controls are not left locked. The
    // first error is the one returned.
    if (Legacy) {
        const Error unlock = CameraRef->SendStatusCommand(kUIUnlock);
        if (error == Ok)
            error = unlock;
    }
    return error;
}

Error TAppMaster::ReadProperty(quint32 Id)
{
    if (!CameraRef || !Camera)
        return Ok;
    if (Id == kAllProperties) {
        // Stops at the first failure; values read before it stay in the cache.
        for (const quint32 id : {kAEModeSelect, kImageQuality, kTv, kAv, kIsoSpeed, kWhiteBalance})
            if (const Error error = ReadProperty(id); error != Ok)
                return error;
        return Ok;
    }
    if (Id == kProductName) {
        QString name;
        const Error error = CameraRef->GetStringProperty(Id, name);
        if (error == Ok)
            Camera->StoreProductName(name);
        return error;
    }
    qint64 value = 0;
    const Error error = CameraRef->GetProperty(Id, value);
    // A failed read leaves the earlier value in place.
    if (error == Ok)
        Camera->SetPropertyValue(Id, value);
    return error;
}

Error TAppMaster::ReadPropertyDesc(quint32 Id)
{
    if (!CameraRef || !Camera)
        return Ok;
    if (Id == kAllProperties) {
        for (const quint32 id : kDescribed)
            if (const Error error = ReadPropertyDesc(id); error != Ok)
                return error;
        return Ok;
    }
    PropertyDesc desc;
    const Error error = CameraRef->GetPropertyDesc(Id, desc);
    if (error == Ok)
        Camera->SetPropertyDesc(Id, desc);
    return error;
}

Error TAppMaster::SetProperty(quint32 Id, quint32 Value)
{
    return CameraRef ? CameraRef->SetProperty(Id, Value) : Ok;
}

Error TAppMaster::TakePicture()
{
    if (!CameraRef)
        return Ok;
    Error error = Legacy ? CameraRef->SendStatusCommand(kUILock) : Ok;
    if (error == Ok) {
        // The room on the host is announced before the shutter is pressed; if this fails, no
        // picture is taken.
        error = CameraRef->SetCapacity(0x7FFFFFFF, 4096, true);
        if (error == Ok)
            error = CameraRef->SendCommand(kExtendShutDownTimer, 0);
        if (error == Ok) {
            error = CameraRef->SendCommand(kPressShutterButton, kShutterCompletelyNonAF);
            // A press that succeeded must be followed by a release. If it failed, the plain take
            // command is tried instead, except when the camera is disconnected, busy or its card
            // is full, where a second attempt would not help.
            if (error == Ok)
                error = CameraRef->SendCommand(kPressShutterButton, kShutterOff);
            else if (error != ErrDisconnected && error != ErrDeviceBusy && error != ErrCardFull)
                error = CameraRef->SendCommand(kTakePicture, 0);
        }
    }
    if (Legacy) {
        const Error unlock = CameraRef->SendStatusCommand(kUIUnlock);
        if (error == Ok)
            error = unlock;
    }
    return error;
}

Error TAppMaster::DownloadImage(const DirectoryItem& Item, const QString& DestFolder,
                                const appmaster::DownloadPlan& plan, QString* stored)
{
    // Cleared first, so an empty result means no file was stored, whatever the reason.
    if (stored)
        stored->clear();
    if (!CameraRef)
        return Ok;
    // Without a folder the picture would land at the file-system root.
    if (DestFolder.trimmed().isEmpty() || !QFileInfo(DestFolder).isDir()) {
        // The item is completed on the camera even though the picture is refused.
        CameraRef->DownloadComplete(Item);
        return appmaster::ErrNoDestination;
    }
    DirectoryItemInfo info;
    if (const Error error = CameraRef->GetDirectoryItemInfo(Item, info); error != Ok)
        return error;
    const QString cameraName = appmaster::SafeCameraFileName(info.fileName);
    if (cameraName.isEmpty() || info.size <= 0 || info.size > appmaster::kMaxPictureBytes) {
        CameraRef->DownloadComplete(Item);
        return appmaster::ErrBadItem;
    }
    const QString folder = WithSlash(DestFolder);
    // Read once, so the download name and the target name carry the same time.
    const QString timeText = appmaster::TimeText(Clock());
    const QString downloadName = plan.cameraSDK == 2 ? cameraName
                                                     : "release" + timeText + appmaster::ExtensionOf(cameraName);
    // Downloaded beside the target under a name the folder watcher does not take, removed after the copy.
    const QString temporary = folder + ".zoetrix-" + downloadName + ".part";
    // Removes what an interrupted download may have left under this name.
    QFile::remove(temporary);
    Error error = CameraRef->Download(Item, temporary, [this](int percent, bool& cancel) {
        // The download is not cancelled from here; the callback reports progress only.
        cancel = false;
        if (OnDownloadProgress)
            OnDownloadProgress(std::clamp(percent, 0, 100));
    });
    // Comes before the error is examined, so a failed download is completed on the camera as well.
    CameraRef->DownloadComplete(Item);
    if (error == Ok && QFileInfo(temporary).size() != info.size)
        error = ErrCancelled;  // a download cut short is no picture
    if (error != Ok) {
        QFile::remove(temporary);
        return error;
    }
    const QString target = appmaster::TargetName(plan, downloadName, timeText);
    // With an empty target the download is thrown away below and the result is Ok, with stored
    // left empty.
    if (!target.isEmpty()) {
        const QString name = FreeName(folder, target);
        if (!CopyFileWithProgress(temporary, folder + name)) {
            QFile::remove(temporary);
            return appmaster::ErrCopyFailed;
        }
        if (stored)
            *stored = folder + name;
    }
    QFile::remove(temporary);
    return Ok;
}

bool TAppMaster::CopyFileWithProgress(const QString& Source, const QString& Dest)
{
    QFile source(Source);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // Used for the percentage alone. A file of 20000 bytes has 2 full blocks and reports 0, 50 and
    // 100; one under 8192 bytes has none and reports nothing.
    const qint64 blocks = source.size() / 8192;
    // Written whole under a temporary name and renamed, so the watcher never sees half a picture.
    QSaveFile target(Dest);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    QByteArray buffer(8192, Qt::Uninitialized);
    for (qint64 i = 0;; ++i) {
        const qint64 read = source.read(buffer.data(), buffer.size());
        if (read < 0 || (read > 0 && target.write(buffer.constData(), read) != read)) {
            target.cancelWriting();
            return false;
        }
        if (blocks > 0 && OnProgress)
            OnProgress(int(std::min<qint64>(i, blocks) * 100 / blocks));
        // A short read marks the end. A file of exactly 16384 bytes needs a third read of 0 bytes
        // to get here.
        if (read < buffer.size())
            break;
    }
    // QSaveFile syncs before the rename; a target that appeared meanwhile is not replaced.
    if (QFileInfo::exists(Dest)) {
        target.cancelWriting();
        return false;
    }
    return target.commit();
}

Error TAppMaster::DriveLensEvf(qint32 Step)
{
    // A negative step keeps its bit pattern in the unsigned parameter.
    return CameraRef ? CameraRef->SendCommand(kDriveLensEvf, quint32(Step)) : Ok;
}

QString TAppMaster::GetOwnerName()
{
    QString name;
    if (Camera && CameraRef && CameraRef->GetStringProperty(kOwnerName, name) == Ok)
        return name.left(32).section(QChar(0), 0, 0);
    return QString();
}

Error TAppMaster::SetOwnerName(const QString& name)
{
    if (!Camera || !CameraRef)
        return Ok;
    return CameraRef->SetStringProperty(kOwnerName, name.left(32));
}

void TAppMaster::PauseEvf()
{
    // EvfBusy stops new frames, and the watchdog value -1 marks the pause so that DeliverEVFFrame
    // does not end it.
    EvfBusy = true;
    EvfWatchdog = -1;
}

void TAppMaster::ResumeEvf()
{
    // Done before frames are admitted again, so a finished picture from before the pause is not
    // shown first.
    if (pump_)
        pump_->Discard();
    EvfBusy = false;
    EvfWatchdog = 0;
}

void TAppMaster::SetZoomPosition(int X, int Y)
{
    ZoomPosition = {X, Y};
    // The position is sent with the next frame in DownloadEVFImage, not from here.
    ZoomPositionPending = true;
}

void TAppMaster::SetEvfZoom(bool On)
{
    Zoom = On ? 10 : 1;
    ZoomPending = true;
}

void TAppMaster::DownloadEVFImage()
{
    // EvfBusy stays set from posting a frame until DeliverEVFFrame, so at most one frame is on its
    // way to the window.
    if (EvfBusy || !OnEvfFrame || !CameraRef || !Camera)
        return;
    if (!pump_)
        pump_ = std::make_unique<TEvfPump>();
    const bool started = pump_->Request(CameraRef);
    EvfFrame frame;
    Error error = Ok;
    // Waits only when this call started the fetch, as on the first frame. Later calls find the
    // fetch begun by the one before and just poll, so the GUI thread is not held up.
    if (!pump_->Take(frame, error, started ? kEvfWaitMs : 0))
        return;
    // The next frame is fetched while this one is shown.
    pump_->Request(CameraRef);
    if (error != Ok)
        return;
    // A setting the body did not take leaves the frame's own.
    const auto taken = [this](quint32 id, Error error) {
        // Remembers which setting the body lacks; other errors leave no such mark.
        if (error == ErrUnsupported)
            LackedEvfSetting = id;
        return error == Ok;
    };
    // Without a pending change, or when the body refused it, the position reported with the frame
    // is used.
    if (!(ZoomPositionPending &&
          taken(kEvfZoomPosition, CameraRef->SetPointProperty(kEvfZoomPosition, ZoomPosition.x(), ZoomPosition.y()))))
        ZoomPosition = {frame.zoomX, frame.zoomY};
    // Cleared after a failure too, so a refused setting is not sent again with each frame.
    ZoomPositionPending = false;
    if (!(ZoomPending && taken(kEvfZoom, CameraRef->SetProperty(kEvfZoom, quint32(Zoom)))))
        Zoom = frame.zoom;
    ZoomPending = false;
    CoordSize = {frame.coordWidth, frame.coordHeight};
    EvfBusy = true;
    PendingFrame = frame.jpeg;
    if (Window) {
        TCameraMessage message;
        message.message = appmaster::kEvfFrameMessage;
        // The message carries no picture; DeliverEVFFrame finds it in PendingFrame.
        message.session = session_;
        Window(message);
    }
}

void TAppMaster::DeliverEVFFrame()
{
    // A frame still on its way when live view paused or stopped is not shown, and does not end the pause.
    const bool paused = EvfWatchdog < 0;
    if (OnEvfFrame && !paused)
        OnEvfFrame(PendingFrame, ZoomPosition, CoordSize, Zoom);
    // The picture is released whether or not it was shown.
    PendingFrame.clear();
    if (paused)
        return;
    EvfBusy = false;
    EvfWatchdog = 0;
}
