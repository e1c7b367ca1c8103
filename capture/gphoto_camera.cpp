/*
 * Drives still cameras through libgphoto2 behind the Camera and Backend interfaces. A listing
 * joins the network bodies named in an environment variable with those libgphoto2 detects, and
 * hands out one GPhotoCamera per port path, kept between listings. Calls that reach a body are
 * queued to its Worker and block until the result is back, so the session state needs no lock. A
 * session must be open first; without one such calls answer absent_. Properties pass through
 * configuration widgets found by name, with gphotomap translating between codes and labels. A
 * capture yields numbered handles, which are later used to size, download and release the
 * pictures.
 */
#include "capture/gphoto_camera.h"

#include "capture/camera_codes.h"
#include "capture/gphoto_properties.h"
#include "capture/simulated_camera.h"
#include "platform/ahead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPoint>
#include <QBuffer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <condition_variable>
#include <csignal>
#include <dlfcn.h>
#include <cstring>
#include <optional>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include <gphoto2/gphoto2.h>

using namespace stillcam;

namespace gphotocam {

// Turns "cam.local:15740:15741; bad_host:1" into the single path "ptpip:cam.local:15740:15741":
// the second entry is dropped because an underscore is not an accepted host character.
std::vector<Port> ParsePtpIpPorts(const QString& text)
{
    std::vector<Port> ports;
    for (const QString& raw : text.split(';', Qt::SkipEmptyParts)) {
        const QStringList parts = raw.trimmed().split(':');
        // An entry needs a host and one or two ports. A lone host gives one part and is skipped,
        // and a host that itself contains colons splits into too many parts or leaves the first
        // one empty.
        if (parts.size() < 2 || parts.size() > 3 || parts[0].isEmpty() ||
            parts[0].contains(QRegularExpression("[^A-Za-z0-9.\\-]")))
            continue;
        QString path = "ptpip:" + parts[0];
        bool valid = true;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            bool ok = false;
            const int port = parts[i].toInt(&ok);
            valid = valid && ok && port >= 1 && port <= 65535;
            // The path is rebuilt from the parsed number, so "015740" comes out as "15740". A path
            // built from a bad port is dropped by the check after the loop.
            path += ":" + QString::number(port);
        }
        if (valid)
            ports.push_back({"PTP/IP Camera", path});
    }
    return ports;
}

namespace {

// Runs every call of one body on its own thread and hands the result back.
class Worker {
public:
    Worker() : thread_([this] { Loop(); }) {}
    // Stopping does not discard work: Loop leaves only when the queue is empty, so tasks queued
    // before the stop still run and their callers get their results before the join returns.
    ~Worker()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    // Blocks the caller until the work has run, which is why callers may capture their own locals
    // by reference. An exception thrown by the work travels through the future and is rethrown in
    // the caller.
    template <class F>
    auto Run(F work) -> decltype(work())
    {
        using Result = decltype(work());
        // Work started from the worker itself runs in place. Queued, it would wait for a thread
        // that is busy waiting for it.
        if (std::this_thread::get_id() == thread_.get_id())
            return work();
        // A packaged_task can only be moved while std::function needs something copyable, so the
        // queue holds a lambda sharing ownership of the task.
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
        std::future<Result> result = task->get_future();
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back([task] { (*task)(); });
        }
        wake_.notify_one();
        return result.get();
    }

private:
    void Loop()
    {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                // The predicate covers both a spurious wake-up and a task or stop that arrived
                // before the wait began.
                wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
                if (tasks_.empty())
                    return;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            // Runs with the mutex released, so other threads can queue work while a slow camera
            // call is in progress.
            task();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stop_ = false;
    // Declared last because members are built in order: Loop starts at once and uses the mutex,
    // the condition, the queue and the stop flag.
    std::thread thread_;
};

std::optional<CameraAbilities> AbilitiesOf(const QString& model, GPContext* context);
void IgnoreBrokenPipes();

struct WidgetDeleter {
    void operator()(CameraWidget* widget) const { gp_widget_free(widget); }
};
using WidgetPtr = std::unique_ptr<CameraWidget, WidgetDeleter>;

struct FileDeleter {
    void operator()(CameraFile* file) const { gp_file_unref(file); }
};

// One body on one port. The object can outlive many sessions: Open and Close create and drop the
// libgphoto2 handles while the port, the event sink and the counters stay.
class GPhotoCamera final : public stillcam::Camera {
public:
    // Only remembers the port; the body is not contacted until OpenSession.
    explicit GPhotoCamera(Port port) : port_(std::move(port)) {}
    ~GPhotoCamera() override
    {
        // The session is closed on the worker, like every other use of the handle, and before the
        // members start to be destroyed.
        worker_.Run([this] {
            Close();
            return 0;
        });
    }

    const Port& port() const { return port_; }

    DeviceInfo Info() const override { return {port_.path.left(256), port_.model.left(256), 1}; }

    Error OpenSession() override
    {
        return worker_.Run([this] { return Open(); });
    }
    Error CloseSession() override
    {
        return worker_.Run([this] {
            Close();
            // Clears an ErrInUse left by an earlier failed Open, so that calls after a deliberate
            // close answer ErrDisconnected.
            absent_ = ErrDisconnected;
            return Ok;
        });
    }
    void SetEventSink(EventSink sink) override
    {
        // The sink has a lock of its own because it is set and read on the callers' threads, not
        // on the worker.
        std::lock_guard lock(sinkMutex_);
        sink_ = std::move(sink);
    }

    Error GetProperty(quint32 id, qint64& value) override
    {
        return worker_.Run([&] {
            WidgetPtr widget;
            if (const Error error = Find(id, widget); error != Ok)
                return error;
            const QString label = Text(widget.get());
            // The body id is a plain number in the widget's text, not a choice label, so it is
            // parsed directly. Text that is not a number counts as unsupported.
            if (id == kBodyId) {
                bool ok = false;
                const qint64 number = label.trimmed().toLongLong(&ok);
                if (!ok)
                    return ErrUnsupported;
                value = number;
                return Ok;
            }
            const auto code = gphotomap::CodeOfLabel(id, label);
            if (!code)
                return ErrUnsupported;
            // White balance codes are signed: going through qint32 turns 0xFFFFFFFF into -1, where
            // the plain conversion would give 4294967295.
            value = id == kWhiteBalance ? qint64(qint32(*code)) : qint64(*code);
            return Ok;
        });
    }

    Error GetStringProperty(quint32 id, QString& value) override
    {
        return worker_.Run([&] {
            if (id != kProductName && id != kOwnerName)
                return ErrUnsupported;
            WidgetPtr widget;
            const Error error = Find(id, widget);
            // A body without a name widget is called by the model name of its port. Find answers
            // first when no session is open, so the fallback needs an open one.
            if (error == ErrUnsupported && id == kProductName) {
                value = port_.model;
                return Ok;
            }
            if (error == Ok)
                value = Text(widget.get());
            return error;
        });
    }

    Error SetProperty(quint32 id, quint32 value) override
    {
        // These two have no code table; SetLiveView works out what to write. No change event is
        // posted for them, and the zoom is remembered only once the body took it, since
        // DownloadEvfImage reports it with each frame.
        if (id == kEvfZoom || id == kEvfDepthOfFieldPreview)
            return worker_.Run([&] {
                const Error error = SetLiveView(id, qint32(value), 0);
                if (error == Ok && id == kEvfZoom)
                    zoom_ = qint32(value);
                return error;
            });
        const Error error = worker_.Run([&] {
            WidgetPtr widget;
            QString name;
            const Error found = Find(id, widget, &name);
            // Every picture of a body reached through libgphoto2 is downloaded by the host anyway.
            if (found == ErrUnsupported && id == kSaveTo)
                return Ok;
            if (found != Ok)
                return found;
            // Only a label the body offers at this moment can be written; a code with no match
            // among the choices is refused before anything is sent.
            const auto label = gphotomap::LabelOfCode(id, value, Choices(widget.get()));
            if (!label)
                return ErrRefused;
            if (id == kSaveTo)
                saveTo_ = value;
            return Store(widget.get(), name, *label);
        });
        // Posted on the calling thread after the worker has finished, so a slow sink does not hold
        // up the body's queue. Callers of a kSaveTo change get no event.
        if (error == Ok && id != kSaveTo)
            Post({kPropertyChanged, id, {}});
        return error;
    }

    Error SetStringProperty(quint32 id, const QString& value) override
    {
        return worker_.Run([&] {
            if (id != kOwnerName)
                return ErrUnsupported;
            WidgetPtr widget;
            QString name;
            if (const Error error = Find(id, widget, &name); error != Ok)
                return error;
            // The cut counts QString characters before the conversion to UTF-8, so a name with
            // accented letters can be longer than 31 bytes when sent.
            return Store(widget.get(), name, value.left(31));
        });
    }

    Error SetPointProperty(quint32 id, qint32 x, qint32 y) override
    {
        if (id != kEvfZoomPosition)
            return ErrUnsupported;
        return worker_.Run([&] {
            const Error error = SetLiveView(id, x, y);
            // Kept only after a successful write, so that frames do not report a position the body
            // refused.
            if (error == Ok)
                zoomAt_ = {x, y};
            return error;
        });
    }

    Error GetPropertyDesc(quint32 id, PropertyDesc& desc) override
    {
        return worker_.Run([&] {
            WidgetPtr widget;
            if (const Error error = Find(id, widget); error != Ok)
                return error;
            int readOnly = 0;
            gp_widget_get_readonly(widget.get(), &readOnly);
            desc.form = 1;
            // A read-only widget gives access 1, a writable one 7.
            desc.access = readOnly ? 1 : 7;
            desc.values = gphotomap::CodesOfChoices(id, Choices(widget.get()));
            // Longer lists lose their tail: of 200 codes the first 128 remain, in the order
            // CodesOfChoices returned them.
            if (desc.values.size() > 128)
                desc.values.resize(128);
            return Ok;
        });
    }

    // libgphoto2 locks and unlocks the body's controls around each operation itself.
    Error SendStatusCommand(quint32) override
    {
        return worker_.Run([this] { return camera_ ? Ok : absent_; });
    }

    Error SendCommand(quint32 command, quint32 parameter) override
    {
        // Filled by Capture on the worker and announced from this thread afterwards. It stays
        // empty when the command fails or takes no picture.
        std::vector<DirectoryItem> items;
        const Error error = worker_.Run([&] {
            if (!camera_)
                return absent_;
            // Both are answered without asking the body: Capture performs a whole release in one
            // call, so letting go of the button has nothing left to do.
            if (command == kExtendShutDownTimer || (command == kPressShutterButton && parameter == kShutterOff))
                return Ok;
            if (command == kDriveLensEvf)
                return DriveLens(parameter);
            if (command != kTakePicture && command != kPressShutterButton)
                return ErrUnsupported;
            return Capture(items);
        });
        for (const DirectoryItem& item : items)
            Post({kObjectTransferRequest, 0, item});
        return error;
    }

    // The host's free space is the body's business under libgphoto2: nothing to announce.
    Error SetCapacity(qint64, qint32, bool) override
    {
        return worker_.Run([this] { return camera_ ? Ok : absent_; });
    }

    Error GetDirectoryItemInfo(const DirectoryItem& item, DirectoryItemInfo& info) override
    {
        return worker_.Run([&] {
            const auto found = objects_.find(item.handle);
            if (!camera_ || found == objects_.end())
                return camera_ ? ErrInternal : absent_;
            CameraFileInfo fileInfo{};
            const QByteArray folder = found->second.folder.toUtf8(), name = found->second.name.toUtf8();
            int result = gp_camera_file_get_info(camera_, folder.constData(), name.constData(), &fileInfo, context_);
            qint64 size = 0;
            // The size field holds a value only if its bit is set in the fields mask. Otherwise
            // the whole picture is fetched and its bytes counted; they stay in the object, so a
            // following Download does not transfer them again.
            if (result >= GP_OK && (fileInfo.file.fields & GP_FILE_INFO_SIZE))
                size = qint64(fileInfo.file.size);
            else if (const Error error = Fetch(found->second); error != Ok)
                return error;
            else
                size = found->second.bytes.size();
            info = {found->second.name, size};
            return Ok;
        });
    }

    Error Download(const DirectoryItem& item, const QString& path, const Progress& progress) override
    {
        // The worker only hands over the bytes. The file is written on the calling thread, so a
        // slow disk or progress callback does not block other calls to the body.
        QByteArray bytes;
        const Error fetched = worker_.Run([&] {
            const auto found = objects_.find(item.handle);
            if (!camera_ || found == objects_.end())
                return camera_ ? ErrInternal : absent_;
            if (const Error error = Fetch(found->second); error != Ok)
                return error;
            bytes = found->second.bytes;
            return Ok;
        });
        if (fetched != Ok)
            return fetched;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return ErrFileWrite;
        constexpr qint64 chunk = 1 << 20;
        Error result = Ok;
        // Written in pieces of 1 MiB so that progress and cancelling get a turn. A picture of 2.5
        // MiB reports 40, 80 and 100 percent; a cancel at 100 still counts and drops the file.
        for (qint64 at = 0; at < bytes.size() && result == Ok; at += chunk) {
            const qint64 length = std::min(chunk, bytes.size() - at);
            if (file.write(bytes.constData() + at, length) != length) {
                result = ErrFileWrite;
                break;
            }
            bool cancel = false;
            if (progress)
                progress(int((at + length) * 100 / bytes.size()), cancel);
            if (cancel)
                result = ErrCancelled;
        }
        // Buffered data may fail to reach the disk only now, so the flush decides whether the
        // download succeeded.
        if (result == Ok && !file.flush())
            result = ErrFileWrite;
        file.close();
        // A failed or cancelled download leaves no partial file. Whatever stood at the path before
        // was already truncated by the open.
        if (result != Ok)
            QFile::remove(path);
        return result;
    }

    Error DownloadComplete(const DirectoryItem& item) override
    {
        return worker_.Run([&] {
            const auto found = objects_.find(item.handle);
            // An unknown handle is fine: a second call for the same item, or one after the session
            // was closed, changes nothing.
            if (found == objects_.end())
                return Ok;
            // A picture taken to the body's memory for the host is freed there once the host has it.
            if (camera_ && saveTo_ == kSaveToHost) {
                const QByteArray folder = found->second.folder.toUtf8(), name = found->second.name.toUtf8();
                gp_camera_file_delete(camera_, folder.constData(), name.constData(), context_);
            }
            // Drops the cached bytes with the entry, so the handle cannot be downloaded again.
            objects_.erase(found);
            return Ok;
        });
    }

    Error DownloadEvfImage(EvfFrame& frame) override
    {
        return worker_.Run([&] {
            if (!camera_)
                return absent_;
            CameraFile* raw = nullptr;
            if (gp_file_new(&raw) < GP_OK)
                return ErrInternal;
            std::unique_ptr<CameraFile, FileDeleter> file(raw);
            if (const int result = gp_camera_capture_preview(camera_, file.get(), context_); result < GP_OK)
                return Failure(result);
            const char* data = nullptr;
            unsigned long size = 0;
            if (gp_file_get_data_and_size(file.get(), &data, &size) < GP_OK || !data || size == 0)
                return ErrObjectNotReady;
            // Copies the data, because the pointer belongs to the CameraFile that is released when
            // this lambda returns.
            frame.jpeg = QByteArray(data, qsizetype(size));
            QBuffer buffer(&frame.jpeg);
            // Reads the dimensions from the JPEG without decoding the image. If they cannot be
            // read, the size is invalid, -1 by -1.
            const QSize picture = QImageReader(&buffer, "jpeg").size();
            frame.coordWidth = picture.width();
            frame.coordHeight = picture.height();
            // The preview carries no zoom: the frame says what the body last took.
            frame.zoom = zoom_;
            frame.zoomX = zoomAt_.x();
            frame.zoomY = zoomAt_.y();
            return Ok;
        });
    }

private:
    // A picture on the body as libgphoto2 addresses it, by folder and name. The handles given to
    // the host are the keys of objects_.
    struct Object {
        QString folder, name;
        QByteArray bytes;  // filled on the first fetch
    };

    Error Open()
    {
        // Opening twice is harmless: the running session and its pictures are kept.
        if (camera_)
            return Ok;
        IgnoreBrokenPipes();
        context_ = gp_context_new();
        GPPortInfoList* portList = nullptr;
        int result = gp_camera_new(&camera_);
        const auto abilities = AbilitiesOf(port_.model, context_);
        // From here each step runs only if the one before succeeded, so the first failure code
        // survives to the single cleanup below.
        if (result >= GP_OK)
            result = abilities ? gp_camera_set_abilities(camera_, *abilities) : GP_ERROR_MODEL_NOT_FOUND;
        if (result >= GP_OK)
            result = gp_port_info_list_new(&portList);
        if (result >= GP_OK)
            result = gp_port_info_list_load(portList);
        const QByteArray path = port_.path.toUtf8();
        // Holds either the port's position in the list or a negative error code, which the next
        // line passes on as the result.
        const int index = result >= GP_OK ? gp_port_info_list_lookup_path(portList, path.constData()) : result;
        GPPortInfo portInfo = nullptr;
        result = index >= GP_OK ? gp_port_info_list_get_info(portList, index, &portInfo) : index;
        if (result >= GP_OK)
            result = gp_camera_set_port_info(camera_, portInfo);
        if (result >= GP_OK)
            result = SessionStart::current().Init(camera_, context_);
        // portInfo points into this list, so the list is freed only after the camera has been
        // given the port. This happens on success and on failure alike.
        if (portList)
            gp_port_info_list_free(portList);
        if (result < GP_OK) {
            // Releases the half-prepared camera and context. With camera_ null again, the next
            // Open starts from the beginning.
            Close();
            // A body that cannot be reached is gone, whatever libgphoto2 calls the failure; one another
            // program holds stays so until it is opened.
            const Error error = gphotomap::ErrorOf(result);
            absent_ = error == ErrInUse ? ErrInUse : ErrDisconnected;
            // ErrDeviceBusy is reported for this attempt only; later calls without a session
            // answer ErrDisconnected. ErrInUse is both returned here and kept in absent_.
            return error == ErrDeviceBusy || error == ErrInUse ? error : ErrDisconnected;
        }
        absent_ = ErrDisconnected;
        return Ok;
    }

    // Can be called in any state, since each handle is checked and then nulled. Pictures not yet
    // downloaded are forgotten and the zoom returns to its start values, but absent_ is left for
    // the caller to set.
    void Close()
    {
        if (camera_) {
            gp_camera_exit(camera_, context_);
            gp_camera_unref(camera_);
            camera_ = nullptr;
        }
        if (context_) {
            gp_context_unref(context_);
            context_ = nullptr;
        }
        objects_.clear();
        zoom_ = 1;
        zoomAt_ = {};
    }

    // The first widget of the property's names the body has.
    Error Find(quint32 id, WidgetPtr& widget, QString* found = nullptr)
    {
        if (!camera_)
            return absent_;
        // Drivers name the same setting differently, so the names are tried in order and the first
        // that the body answers wins.
        for (const QString& name : gphotomap::WidgetNames(id)) {
            CameraWidget* raw = nullptr;
            const int result = gp_camera_get_single_config(camera_, name.toUtf8().constData(), &raw, context_);
            if (result >= GP_OK && raw) {
                widget.reset(raw);
                if (found)
                    *found = name;
                return Ok;
            }
            if (raw)
                gp_widget_free(raw);
            const Error error = gphotomap::ErrorOf(result);
            // These concern the connection, not this name, so trying further names would only
            // repeat the failure. Other errors mean moving on to the next name.
            if (error == ErrDisconnected || error == ErrDeviceBusy || error == ErrInUse)
                return error;
        }
        // libgphoto2 reports a widget it could not read from a body that has gone like one the body lacks.
        return Reachable() ? ErrUnsupported : ErrDisconnected;
    }

    // libgphoto2 often reports a dropped connection as a general failure: the body is asked once more.
    Error Failure(int result)
    {
        // The extra request is made only for ErrInternal; other results are already clear and cost
        // no traffic.
        const Error error = gphotomap::ErrorOf(result);
        return error == ErrInternal && !Reachable() ? ErrDisconnected : error;
    }

    // Uses the storage query as a probe and looks only for a disconnect. A body that fails the
    // query for another reason still counts as reachable.
    bool Reachable()
    {
        CameraStorageInformation* storages = nullptr;
        int count = 0;
        const int result = gp_camera_get_storageinfo(camera_, &storages, &count, context_);
        // libgphoto2 allocates the array and leaves it to the caller; freeing null after a failed
        // query does nothing.
        free(storages);
        return gphotomap::ErrorOf(result) != ErrDisconnected;
    }

    // Gives the widget's value as text whatever its type, and an empty string if the type or a
    // string value cannot be read.
    static QString Text(CameraWidget* widget)
    {
        CameraWidgetType type;
        if (gp_widget_get_type(widget, &type) < GP_OK)
            return QString();
        // gp_widget_get_value writes through an untyped pointer, so the variable must match the
        // widget: float for a range, int for a toggle or date, a char pointer for the rest. A
        // wrong type here would corrupt memory or misread the value.
        if (type == GP_WIDGET_RANGE) {
            float value = 0;
            gp_widget_get_value(widget, &value);
            return QString::number(value);
        }
        if (type == GP_WIDGET_TOGGLE || type == GP_WIDGET_DATE) {
            int value = 0;
            gp_widget_get_value(widget, &value);
            return QString::number(value);
        }
        const char* value = nullptr;
        if (gp_widget_get_value(widget, &value) < GP_OK || !value)
            return QString();
        return QString::fromUtf8(value).left(256);
    }

    static QStringList Choices(CameraWidget* widget)
    {
        QStringList choices;
        // A widget that has no choices gives zero or a negative error code; the loop then does not
        // run and the list is empty.
        const int count = gp_widget_count_choices(widget);
        for (int i = 0; i < count; ++i) {
            const char* choice = nullptr;
            if (gp_widget_get_choice(widget, i, &choice) >= GP_OK && choice)
                choices << QString::fromUtf8(choice).left(256);
        }
        return choices;
    }

    // For widgets that hold text: text fields, radios and menus. The value is first set in the
    // local widget and then sent to the body under the name Find reported.
    Error Store(CameraWidget* widget, const QString& name, const QString& text)
    {
        const QByteArray bytes = text.toUtf8();
        int result = gp_widget_set_value(widget, bytes.constData());
        if (result >= GP_OK)
            result = gp_camera_set_single_config(camera_, name.toUtf8().constData(), widget, context_);
        const Error error = Failure(result);
        // Failure has already turned a lost connection into ErrDisconnected, so an ErrInternal
        // left here means a body that still answers but did not take the value.
        return error == ErrInternal ? ErrRefused : error;
    }

    // A live-view setting through its widget; a body without one lacks it.
    Error SetLiveView(quint32 id, qint32 value, qint32 y)
    {
        WidgetPtr widget;
        QString name;
        if (const Error error = Find(id, widget, &name); error != Ok)
            return error;
        // LiveViewWrite sees the widget's name, kind and choices and decides on the number or text
        // to write. No result means this widget cannot express the request.
        const auto write = gphotomap::LiveViewWrite(id, Shape(widget.get(), name), value, y);
        if (!write)
            return ErrRefused;
        CameraWidgetType type;
        gp_widget_get_type(widget.get(), &type);
        // gp_widget_set_value also takes an untyped pointer: a toggle needs an int, so any number
        // other than 0 becomes 1, while a range gets the address of the number itself. Text goes
        // through Store.
        if (type == GP_WIDGET_TOGGLE) {
            const int on = write->number != 0 ? 1 : 0;
            if (gp_widget_set_value(widget.get(), &on) < GP_OK)
                return ErrRefused;
        } else if (type == GP_WIDGET_RANGE) {
            if (gp_widget_set_value(widget.get(), &write->number) < GP_OK)
                return ErrRefused;
        } else {
            return Store(widget.get(), name, write->text);
        }
        const Error error =
            Failure(gp_camera_set_single_config(camera_, name.toUtf8().constData(), widget.get(), context_));
        return error == ErrInternal ? ErrRefused : error;
    }

    static gphotomap::WidgetShape Shape(CameraWidget* widget, const QString& name)
    {
        // The start value makes a widget whose type cannot be read come out as Other.
        CameraWidgetType type = GP_WIDGET_WINDOW;
        gp_widget_get_type(widget, &type);
        gphotomap::WidgetShape shape{name, gphotomap::WidgetKind::Other, {}};
        switch (type) {
        case GP_WIDGET_TEXT: shape.kind = gphotomap::WidgetKind::Text; break;
        case GP_WIDGET_RANGE: shape.kind = gphotomap::WidgetKind::Range; break;
        case GP_WIDGET_TOGGLE: shape.kind = gphotomap::WidgetKind::Toggle; break;
        case GP_WIDGET_RADIO: shape.kind = gphotomap::WidgetKind::Radio; break;
        case GP_WIDGET_MENU: shape.kind = gphotomap::WidgetKind::Menu; break;
        default: break;
        }
        // Choices are read for radios and menus only; for the other kinds the list stays empty.
        if (type == GP_WIDGET_RADIO || type == GP_WIDGET_MENU)
            shape.choices = Choices(widget);
        return shape;
    }

    Error DriveLens(quint32 step)
    {
        WidgetPtr widget;
        QString name;
        if (const Error error = Find(kDriveLensEvf, widget, &name); error != Ok)
            return error;
        CameraWidgetType type;
        gp_widget_get_type(widget.get(), &type);
        // A range widget takes a signed amount or distance as a number, other widgets take one of
        // their labels. A step that cannot be translated either way is refused without moving the
        // lens.
        if (type == GP_WIDGET_RANGE) {
            const auto steps = gphotomap::FocusDriveSteps(step);
            if (!steps)
                return ErrRefused;
            const int result = gp_widget_set_value(widget.get(), &*steps);
            if (result < GP_OK)
                return ErrRefused;
            return Failure(gp_camera_set_single_config(camera_, name.toUtf8().constData(), widget.get(), context_));
        }
        const auto label = gphotomap::FocusDriveLabel(step, Choices(widget.get()));
        return label ? Store(widget.get(), name, *label) : ErrRefused;
    }

    // One release; with RAW + JPEG the body reports its second file as an event right after the first.
    Error Capture(std::vector<DirectoryItem>& items)
    {
        CameraFilePath path{};
        const int result = gp_camera_capture(camera_, GP_CAPTURE_IMAGE, &path, context_);
        if (result < GP_OK)
            return Failure(result);
        std::vector<Object> made{{QString::fromUtf8(path.folder), QString::fromUtf8(path.name), {}}};
        if (TwoFilesPerShot()) {
            // At most 30 waits of 100 ms, so about three seconds for the second file. The loop
            // ends sooner once two files are known, the body reports the capture complete, or
            // waiting fails.
            for (int waits = 0; waits < 30 && made.size() < 2; ++waits) {
                CameraEventType type;
                void* data = nullptr;
                if (gp_camera_wait_for_event(camera_, 100, &type, &data, context_) < GP_OK)
                    break;
                if (type == GP_EVENT_FILE_ADDED && data) {
                    const auto* added = static_cast<CameraFilePath*>(data);
                    made.push_back({QString::fromUtf8(added->folder), QString::fromUtf8(added->name), {}});
                }
                // The event data is allocated by libgphoto2 and owned by the caller, so it is
                // freed for every event type, after the paths have been copied out.
                free(data);
                if (type == GP_EVENT_CAPTURE_COMPLETE)
                    break;
            }
        }
        // Files of one release share a shot number and the final one carries the true flag. A
        // first RAW + JPEG shot gives handles 1 and 2 in shot 1, flagged false and true; a single
        // file after it is handle 3 in shot 2, flagged true. If the second file never came, the
        // first is flagged.
        ++shots_;
        for (size_t i = 0; i < made.size(); ++i) {
            const quint64 handle = ++handles_;
            objects_[handle] = std::move(made[i]);
            items.push_back({handle, shots_, i + 1 == made.size()});
        }
        return Ok;
    }

    // Asked anew for each shot, so a quality changed on the body counts. If the setting cannot be
    // read or is unknown the answer is false, and Capture does not wait for a second file.
    bool TwoFilesPerShot()
    {
        WidgetPtr widget;
        if (Find(kImageQuality, widget) != Ok)
            return false;
        const auto code = gphotomap::CodeOfLabel(kImageQuality, Text(widget.get()));
        return code && camcodes::RawPlusJpeg(*code);
    }

    Error Fetch(Object& object)
    {
        // Empty bytes mean not fetched yet, so a picture is transferred once and then served from
        // memory until DownloadComplete or Close.
        if (!object.bytes.isEmpty())
            return Ok;
        CameraFile* raw = nullptr;
        if (gp_file_new(&raw) < GP_OK)
            return ErrInternal;
        std::unique_ptr<CameraFile, FileDeleter> file(raw);
        const QByteArray folder = object.folder.toUtf8(), name = object.name.toUtf8();
        if (const int result = gp_camera_file_get(camera_, folder.constData(), name.constData(), GP_FILE_TYPE_NORMAL,
                                                  file.get(), context_);
            result < GP_OK)
            return Failure(result);
        const char* data = nullptr;
        unsigned long size = 0;
        if (gp_file_get_data_and_size(file.get(), &data, &size) < GP_OK || !data || size == 0)
            return ErrCancelled;
        // A copy that outlives the CameraFile, which owns the data and is released on return.
        object.bytes = QByteArray(data, qsizetype(size));
        return Ok;
    }

    void Post(const Event& event)
    {
        EventSink sink;
        {
            std::lock_guard lock(sinkMutex_);
            // The sink is copied under the lock and called outside it, so a sink may itself call
            // SetEventSink without deadlock. A sink replaced at that moment can still receive this
            // event.
            sink = sink_;
        }
        if (sink)
            sink(event);
    }

    // Constant, so port() and Info() can read it from any thread without a lock.
    const Port port_;
    ::Camera* camera_ = nullptr;
    GPContext* context_ = nullptr;
    std::map<quint64, Object> objects_;
    // Read by DownloadComplete to decide whether the picture is deleted from the body. Close does
    // not reset it.
    quint32 saveTo_ = 1;
    qint32 zoom_ = 1;
    QPoint zoomAt_;
    Error absent_ = ErrDisconnected;  // what a call without an open session answers
    // Not reset by Close, so a handle kept from an earlier session cannot match a picture of a
    // later one. Both count up before use, so 0 is never given out.
    quint64 shots_ = 0, handles_ = 0;
    std::mutex sinkMutex_;
    EventSink sink_;
    Worker worker_;  // last: it stops before the state its calls use is gone
};

// libgphoto2 opens and closes its driver and port modules on every listing; holding each open once keeps
// them (and what they set up when loaded) for the process's life instead of reloading them every time.
void PinModules()
{
    static std::once_flag pinned;
    std::call_once(pinned, [] {
        const auto env = QProcessEnvironment::systemEnvironment();
        // The environment variables take precedence over the folders built into the program. A
        // module that fails to load is simply passed over, and RTLD_NODELETE keeps the others in
        // memory even after libgphoto2 closes them.
        for (const QString& folder : {env.value("CAMLIBS", ZOETRIX_GPHOTO_CAMLIBS), env.value("IOLIBS", ZOETRIX_GPHOTO_IOLIBS)})
            for (const QFileInfo& module : QDir(folder).entryInfoList({"*.so"}, QDir::Files))
                dlopen(QFile::encodeName(module.absoluteFilePath()).constData(), RTLD_NOW | RTLD_NODELETE);
    });
}

// A network body that goes away mid-call makes libgphoto2 write to a closed socket; that must fail the call,
// not end the program.
void IgnoreBrokenPipes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        // Only the default action is replaced; a handler the program has installed for itself is
        // left alone.
        if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            signal(SIGPIPE, SIG_IGN);
    });
}

// The camera drivers' abilities, loaded once: loading them opens every driver module.
std::mutex& AbilitiesMutex()
{
    // Guards the one shared list: AbilitiesOf and Detected hold it while they use the list, since
    // they can run on different workers and on the detection thread.
    static std::mutex mutex;
    return mutex;
}

// Must be called with AbilitiesMutex held. The first call loads the list with its context and
// later calls ignore theirs. A failed load is remembered as null, which callers treat as no known
// drivers.
CameraAbilitiesList* Abilities(GPContext* context)
{
    static CameraAbilitiesList* list = [context] {
        CameraAbilitiesList* loaded = nullptr;
        if (gp_abilities_list_new(&loaded) < GP_OK)
            return static_cast<CameraAbilitiesList*>(nullptr);
        if (gp_abilities_list_load(loaded, context) < GP_OK) {
            gp_abilities_list_free(loaded);
            return static_cast<CameraAbilitiesList*>(nullptr);
        }
        return loaded;
    }();
    return list;
}

std::optional<CameraAbilities> AbilitiesOf(const QString& model, GPContext* context)
{
    // Comes before the list is loaded, so the modules it opens are already pinned.
    PinModules();
    std::lock_guard lock(AbilitiesMutex());
    CameraAbilitiesList* list = Abilities(context);
    const int index = list ? gp_abilities_list_lookup_model(list, model.toUtf8().constData()) : GP_ERROR;
    // Filled as a copy, so the caller can go on using the abilities after the lock is released.
    CameraAbilities abilities{};
    if (index < GP_OK || gp_abilities_list_get_abilities(list, index, &abilities) < GP_OK)
        return std::nullopt;
    return abilities;
}

// The bodies on the machine's ports (USB, serial) that a driver knows.
std::vector<Port> Detected()
{
    PinModules();
    std::vector<Port> ports;
    GPContext* context = gp_context_new();
    GPPortInfoList* portList = nullptr;
    ::CameraList* list = nullptr;
    // Stops at the first failure. Detection problems are not reported: the result is then an empty
    // list, and the cleanup below frees whatever was created.
    if (gp_port_info_list_new(&portList) >= GP_OK && gp_port_info_list_load(portList) >= GP_OK &&
        gp_list_new(&list) >= GP_OK) {
        // Held through the whole detection, so a body opened meanwhile waits in AbilitiesOf until
        // it has finished.
        std::lock_guard lock(AbilitiesMutex());
        CameraAbilitiesList* abilities = Abilities(context);
        if (abilities && gp_abilities_list_detect(abilities, portList, list, context) >= GP_OK) {
            const int count = gp_list_count(list);
            for (int i = 0; i < count; ++i) {
                const char* model = nullptr;
                const char* path = nullptr;
                // The bare "usb:" is the generic port, not a body.
                if (gp_list_get_name(list, i, &model) >= GP_OK && gp_list_get_value(list, i, &path) >= GP_OK &&
                    model && path && std::strcmp(path, "usb:") != 0)
                    ports.push_back({QString::fromUtf8(model), QString::fromUtf8(path)});
            }
        }
    }
    if (list)
        gp_list_free(list);
    if (portList)
        gp_port_info_list_free(portList);
    gp_context_unref(context);
    return ports;
}

// A detection started ahead of the first listing (DetectAhead), whose bodies that listing takes.
platform::AheadResult<std::vector<Port>>& AheadDetection()
{
    static platform::AheadResult<std::vector<Port>> ahead;
    return ahead;
}

class GPhotoBackend final : public stillcam::Backend {
public:
    stillcam::CameraList List() override
    {
        const auto env = QProcessEnvironment::systemEnvironment();
        if (!simcam::ParseEntries(env.value("ZOETRIX_STILL_CAMERAS")).empty())
            return {};
        std::vector<Port> ports = ParsePtpIpPorts(env.value("ZOETRIX_GPHOTO_PTPIP"));
        // Without a result from DetectAhead the detection runs here, on the calling thread.
        std::optional<std::vector<Port>> detected = AheadDetection().take();
        for (Port& port : detected ? *detected : Detected())
            ports.push_back(std::move(port));
        stillcam::CameraList listed;
        // Taken only after the detection, so the lock covers just the map of bodies and not the
        // slow search.
        std::lock_guard lock(mutex_);
        for (const Port& port : ports) {
            auto& body = bodies_[port.path];
            // The same path and model give back the same object, so an open session and its sink
            // survive a new listing. If another model now sits at "usb:001,004", a new body takes
            // the entry and the old one lives on only with those who still hold it.
            if (!body || body->port().model != port.model)
                body = std::make_shared<GPhotoCamera>(port);
            listed.push_back(body);
        }
        return listed;
    }

private:
    std::mutex mutex_;
    // Keyed by port path. A body missing from a later listing stays here and is found again when
    // its path returns.
    std::map<QString, std::shared_ptr<GPhotoCamera>> bodies_;
};

}  // namespace

SessionStart& SessionStart::real()
{
    struct Library final : SessionStart {
        int Init(::_Camera* camera, ::_GPContext* context) override { return gp_camera_init(camera, context); }
    };
    static Library library;
    return library;
}

std::jthread DetectAhead()
{
    // The same test as in List: with simulated cameras configured an empty thread is returned and
    // no driver is loaded.
    if (!simcam::ParseEntries(QProcessEnvironment::systemEnvironment().value("ZOETRIX_STILL_CAMERAS")).empty())
        return {};
    return AheadDetection().start(Detected);
}

std::shared_ptr<stillcam::Backend> Backend()
{
    // One backend for the whole process, so callers share the same bodies and do not open a second
    // session on one port.
    static const auto backend = std::make_shared<GPhotoBackend>();
    return backend;
}

}  // namespace gphotocam
