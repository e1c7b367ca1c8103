#include "capture/simulated_camera.h"
#include "platform/device_inputs.h"
#include "platform/media_pictures.h"

#include "core/jpeg_codec.h"

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QtEndian>
#include <algorithm>
#include <map>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace simcam {

std::vector<Entry> ParseEntries(const QString& text)
{
    std::vector<Entry> entries;
    for (const QString& part : text.split(';', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf('=');
        if (eq <= 0)
            continue;
        const QString name = part.left(eq).trimmed();
        const QString rest = part.mid(eq + 1);
        const qsizetype colon = rest.indexOf(':');
        if (colon <= 0)
            continue;
        const QString maker = rest.left(colon).trimmed().toLower();
        const QString graph = rest.mid(colon + 1).trimmed();
        if (name.isEmpty() || graph.isEmpty() || (maker != "canon" && maker != "nikon"))
            continue;
        entries.push_back({name, maker, graph});
    }
    return entries;
}

Control ParseControl(const QString& text)
{
    Control control;
    for (const QString& raw : text.split('\n', Qt::SkipEmptyParts)) {
        const QStringList words = raw.simplified().split(' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString word = words[0].toLower();
        if (word == "vanish")
            control.vanish = true;
        else if (word == "busy")
            control.busy = true;
        else if (word == "cardfull")
            control.cardFull = true;
        else if (word == "stall")
            control.stall = true;
        else if (word == "refuse" && words.size() == 3) {
            bool okId = false, okValue = false;
            const quint32 id = words[1].toUInt(&okId, 0);
            const quint32 value = quint32(words[2].toLongLong(&okValue, 0));
            if (okId && okValue)
                control.refused.emplace_back(id, value);
        } else if (word == "offer" && words.size() == 2) {
            bool ok = false;
            const quint32 id = words[1].toUInt(&ok, 0);
            if (ok)
                control.offered.push_back(id);
        }
    }
    return control;
}

QString ControlFileName(const QString& name)
{
    QString safe;
    for (const QChar c : name)
        safe += (c.isLetterOrNumber() || c == '-' || c == '_') ? c : QChar('_');
    return safe + ".ctl";
}

namespace {

using namespace stillcam;

// The graph's frames, read one at a time as releases ask for them.
class GraphReader {
public:
    ~GraphReader() { Close(); }

    bool Next(const QString& graph, QImage& picture)
    {
        if (!input_ && !Open(graph))
            return false;
        while (av_read_frame(input_, packet_) >= 0) {
            const bool ours = packet_->stream_index == stream_;
            const int sent = ours ? avcodec_send_packet(decoder_, packet_) : -1;
            av_packet_unref(packet_);
            if (sent < 0)
                continue;
            if (avcodec_receive_frame(decoder_, frame_) == 0) {
                picture = platform::NewMediaPicture(QSize(frame_->width, frame_->height), QImage::Format_BGR888);
                sws_ = sws_getCachedContext(sws_, frame_->width, frame_->height, AVPixelFormat(frame_->format),
                                            frame_->width, frame_->height, AV_PIX_FMT_BGR24, SWS_BILINEAR,
                                            nullptr, nullptr, nullptr);
                const bool converted = platform::ConvertFrame(sws_, frame_, picture);
                av_frame_unref(frame_);
                return converted;
            }
        }
        return false;
    }

private:
    bool Open(const QString& graph)
    {
        static std::once_flag quiet;
        std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
        if (!platform::RegisterDeviceInputs().isEmpty())
            return false;
        const AVInputFormat* lavfi = av_find_input_format("lavfi");
        if (!lavfi || avformat_open_input(&input_, graph.toUtf8().constData(), lavfi, nullptr) < 0)
            return false;
        stream_ = av_find_best_stream(input_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream_ < 0)
            return Fail();
        const AVCodec* codec = avcodec_find_decoder(input_->streams[stream_]->codecpar->codec_id);
        decoder_ = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (!decoder_ || avcodec_parameters_to_context(decoder_, input_->streams[stream_]->codecpar) < 0 ||
            avcodec_open2(decoder_, codec, nullptr) < 0)
            return Fail();
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        return packet_ && frame_ ? true : Fail();
    }
    bool Fail()
    {
        Close();
        return false;
    }
    void Close()
    {
        sws_freeContext(sws_);
        sws_ = nullptr;
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&decoder_);
        avformat_close_input(&input_);
    }

    AVFormatContext* input_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwsContext* sws_ = nullptr;
    int stream_ = -1;
};

// A RAW file of the maker's layout around the JPEG, so that the program's RAW preview reader finds it.
QByteArray RawAround(const QByteArray& jpeg, bool nikon)
{
    QByteArray raw;
    if (nikon) {
        // One TIFF directory with the preview's offset (0x201) and length (0x202).
        raw = QByteArray(38, '\0');
        uchar* p = reinterpret_cast<uchar*>(raw.data());
        p[0] = p[1] = 'I';
        qToLittleEndian<quint16>(42, p + 2);
        qToLittleEndian<quint32>(8, p + 4);
        qToLittleEndian<quint16>(2, p + 8);
        const quint16 tags[2] = {0x201, 0x202};
        const quint32 values[2] = {38, quint32(jpeg.size())};
        for (int i = 0; i < 2; ++i) {
            uchar* e = p + 10 + 12 * i;
            qToLittleEndian<quint16>(tags[i], e);
            qToLittleEndian<quint16>(4, e + 2);
            qToLittleEndian<quint32>(1, e + 4);
            qToLittleEndian<quint32>(values[i], e + 8);
        }
    } else {
        raw = QByteArray(128, '\0');
        uchar* p = reinterpret_cast<uchar*>(raw.data());
        p[0] = p[1] = 'I';
        qToLittleEndian<quint16>(42, p + 2);
        qToLittleEndian<quint32>(128, p + 98);
        qToLittleEndian<quint32>(quint32(jpeg.size()), p + 122);
    }
    return raw + jpeg;
}

class SimulatedCamera final : public Camera {
public:
    explicit SimulatedCamera(Entry entry) : entry_(std::move(entry))
    {
        values_ = {{kAEModeSelect, 3}, {kImageQuality, 0x13FF0F}, {kTv, 0x60},   {kAv, 0x30},
                   {kIsoSpeed, 0x48},  {kWhiteBalance, 0},        {kAFMode, 0}, {kBodyId, 0x1234},
                   {kEvfMode, 1},      {kEvfOutputDevice, 0},     {kEvfDepthOfFieldPreview, 0},
                   {kImageSize, kLargeSize}, {kEvfAFMode, 1}};
        QVector<quint32> tv, av, iso;
        for (quint32 base = 0x10; base <= 0x98; base += 8)
            for (quint32 step : {0u, 3u, 5u})
                tv << base + step;
        tv << 0xA0;
        for (quint32 base = 0x20; base <= 0x50; base += 8)
            for (quint32 step : {0u, 3u, 5u})
                if (base + step <= 0x50)
                    av << base + step;
        iso << 0;
        for (quint32 base = 0x48; base <= 0x70; base += 8)
            for (quint32 step : {0u, 3u, 5u})
                if (base + step <= 0x70)
                    iso << base + step;
        descs_ = {{kTv, {1, 7, tv}},
                  {kAv, {1, 7, av}},
                  {kIsoSpeed, {1, 7, iso}},
                  {kAEModeSelect, {1, 7, {0, 1, 2, 3, 4, 9, 0x14}}},
                  {kImageQuality, {1, 7, {0x13FF0F, 0x12FF0F, 0x113FF0F, 0x213FF0F, 0x64FF0F, 0x640013}}},
                  {kAFMode, {1, 7, {0, 1, 2, 3}}},
                  {kImageSize, {1, 7, {kLargeSize, (3216u << 16) | 2136, (2144u << 16) | 1424}}},
                  {kEvfAFMode, {1, 7, {0, 1, 2}}}};
    }

    const Entry& entry() const { return entry_; }
    bool Vanished() { return ReadControl().vanish; }

    // A Nikon body names its maker, as the remote window tells the makers apart by the name.
    DeviceInfo Info() const override
    {
        const bool named = entry_.maker != "nikon" || entry_.name.contains("nikon", Qt::CaseInsensitive);
        return {"sim:" + entry_.name, named ? entry_.name : "Nikon " + entry_.name, 1};
    }
    Error OpenSession() override { return Gone() ? ErrDisconnected : Ok; }
    Error CloseSession() override { return Ok; }
    void SetEventSink(EventSink sink) override
    {
        std::lock_guard lock(mutex_);
        sink_ = std::move(sink);
    }
    Error GetProperty(quint32 id, qint64& value) override
    {
        const Control control = ReadControl();
        if (control.vanish)
            return ErrDisconnected;
        if (Lacks(control, id))
            return ErrUnsupported;
        std::lock_guard lock(mutex_);
        const auto found = values_.find(id);
        if (found == values_.end())
            return ErrUnsupported;
        value = id == kWhiteBalance ? qint64(qint32(found->second)) : qint64(found->second);
        return Ok;
    }
    Error GetStringProperty(quint32 id, QString& value) override
    {
        if (Gone())
            return ErrDisconnected;
        std::lock_guard lock(mutex_);
        if (id == kProductName)
            value = entry_.name;
        else if (id == kOwnerName)
            value = owner_;
        else
            return ErrUnsupported;
        return Ok;
    }
    Error SetProperty(quint32 id, quint32 value) override
    {
        const Control control = ReadControl();
        if (control.vanish)
            return ErrDisconnected;
        if (Lacks(control, id))
            return ErrUnsupported;
        for (const auto& [property, refused] : control.refused)
            if (property == id && refused == value)
                return ErrRefused;
        EventSink sink;
        {
            std::lock_guard lock(mutex_);
            if (id == kSaveTo || id == kEvfZoom) {
                saveTo_ = id == kSaveTo ? value : saveTo_;
                zoom_ = id == kEvfZoom ? (value == 10 ? 10 : 1) : zoom_;
                return Ok;
            }
            auto found = values_.find(id);
            if (found == values_.end())
                return ErrUnsupported;
            if (const auto desc = descs_.find(id); desc != descs_.end() && !desc->second.values.contains(value))
                return ErrRefused;
            found->second = value;
            sink = sink_;
        }
        if (sink)
            sink({kPropertyChanged, id, {}});
        return Ok;
    }
    Error SetStringProperty(quint32 id, const QString& value) override
    {
        if (Gone())
            return ErrDisconnected;
        if (id != kOwnerName)
            return ErrUnsupported;
        std::lock_guard lock(mutex_);
        owner_ = value.left(31);
        return Ok;
    }
    Error SetPointProperty(quint32 id, qint32 x, qint32 y) override
    {
        if (Gone())
            return ErrDisconnected;
        if (id != kEvfZoomPosition)
            return ErrUnsupported;
        std::lock_guard lock(mutex_);
        zoomAt_ = {x, y};
        return Ok;
    }
    Error GetPropertyDesc(quint32 id, PropertyDesc& desc) override
    {
        const Control control = ReadControl();
        if (control.vanish)
            return ErrDisconnected;
        if (Lacks(control, id))
            return ErrUnsupported;
        std::lock_guard lock(mutex_);
        const auto found = descs_.find(id);
        if (found == descs_.end())
            return ErrUnsupported;
        desc = found->second;
        return Ok;
    }
    Error SendStatusCommand(quint32) override { return Gone() ? ErrDisconnected : Ok; }
    Error SendCommand(quint32 command, quint32 parameter) override
    {
        const Control control = ReadControl();
        if (control.vanish)
            return ErrDisconnected;
        if (command == kExtendShutDownTimer || command == kDriveLensEvf ||
            (command == kPressShutterButton && parameter == kShutterOff))
            return Ok;
        if (command != kTakePicture && command != kPressShutterButton)
            return ErrUnsupported;
        if (control.busy)
            return ErrDeviceBusy;
        if (control.cardFull)
            return ErrCardFull;
        return Release();
    }
    Error SetCapacity(qint64, qint32, bool) override { return Gone() ? ErrDisconnected : Ok; }
    Error GetDirectoryItemInfo(const DirectoryItem& item, DirectoryItemInfo& info) override
    {
        if (Gone())
            return ErrDisconnected;
        std::lock_guard lock(mutex_);
        const auto found = objects_.find(item.handle);
        if (found == objects_.end())
            return ErrInternal;
        info = {found->second.name, found->second.bytes.size()};
        return Ok;
    }
    Error Download(const DirectoryItem& item, const QString& path, const Progress& progress) override
    {
        QByteArray bytes;
        {
            std::lock_guard lock(mutex_);
            const auto found = objects_.find(item.handle);
            if (found == objects_.end())
                return ErrInternal;
            bytes = found->second.bytes;
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return ErrFileWrite;
        const qint64 chunk = std::max<qint64>(1, (bytes.size() + 3) / 4);
        Error result = Ok;
        for (qint64 at = 0; at < bytes.size() && result == Ok; at += chunk) {
            const Control control = ReadControl();
            if (control.vanish)
                result = ErrDisconnected;
            else if (control.stall && at >= bytes.size() / 2)
                result = ErrCancelled;
            else if (file.write(bytes.constData() + at, std::min(chunk, bytes.size() - at)) < 0)
                result = ErrFileWrite;
            bool cancel = false;
            if (result == Ok && progress)
                progress(int(std::min<qint64>(100, (at + chunk) * 100 / std::max<qint64>(1, bytes.size()))), cancel);
            if (cancel)
                result = ErrCancelled;
        }
        file.close();
        if (result != Ok)
            QFile::remove(path);
        return result;
    }
    Error DownloadComplete(const DirectoryItem& item) override
    {
        std::lock_guard lock(mutex_);
        objects_.erase(item.handle);
        return Ok;
    }
    Error DownloadEvfImage(EvfFrame& frame) override
    {
        if (Gone())
            return ErrDisconnected;
        std::lock_guard lock(mutex_);
        QImage picture;
        if (!reader_.Next(entry_.graph, picture))
            return ErrObjectNotReady;
        const QSize full = picture.size();
        if (zoom_ == 10) {
            // The zoomed view: a fifth of the sensor from the zoom position, shown at the full size.
            const QSize part(std::max(1, full.width() / 5), std::max(1, full.height() / 5));
            zoomAt_.rx() = std::clamp(zoomAt_.x(), 0, full.width() - part.width());
            zoomAt_.ry() = std::clamp(zoomAt_.y(), 0, full.height() - part.height());
            picture = picture.copy(QRect(zoomAt_, part)).scaled(full);
        }
        if (!imagecodec::EncodeJpeg(picture, 80, frame.jpeg).ok())
            return ErrInternal;
        frame.zoom = zoom_;
        frame.zoomX = zoomAt_.x();
        frame.zoomY = zoomAt_.y();
        frame.coordWidth = full.width();
        frame.coordHeight = full.height();
        if (entry_.maker == "nikon") {
            // A tenth of the sensor around the chosen point.
            frame.afWidth = full.width() / 10;
            frame.afHeight = full.height() / 10;
            frame.afCenterX = std::clamp(zoomAt_.x(), 0, full.width());
            frame.afCenterY = std::clamp(zoomAt_.y(), 0, full.height());
        }
        return Ok;
    }

private:
    struct Object {
        QString name;
        QByteArray bytes;
    };

    Control ReadControl() const
    {
        const QString folder = QProcessEnvironment::systemEnvironment().value("ZOETRIX_STILL_CAMERA_CONTROL");
        if (folder.isEmpty())
            return {};
        QFile file(QDir(folder).filePath(ControlFileName(entry_.name)));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return ParseControl(QString::fromUtf8(file.read(4096)));
    }
    bool Gone() const { return ReadControl().vanish; }
    // The optional properties exist only where the control file offers them.
    static bool Lacks(const Control& control, quint32 id)
    {
        return (id == kImageSize || id == kEvfAFMode) &&
               std::find(control.offered.begin(), control.offered.end(), id) == control.offered.end();
    }
    static constexpr quint32 kLargeSize = (4288u << 16) | 2848;

    Error Release()
    {
        EventSink sink;
        std::vector<DirectoryItem> items;
        {
            std::lock_guard lock(mutex_);
            QImage picture;
            if (!reader_.Next(entry_.graph, picture))
                return ErrInternal;
            QByteArray jpeg;
            if (!imagecodec::EncodeJpeg(picture, 90, jpeg).ok())
                return ErrInternal;
            ++shots_;
            const quint32 quality = values_[kImageQuality];
            const bool mainJpeg = ((quality >> 20) & 0xF) == 1;
            const bool secondary = ((quality >> 4) & 0xF) != 0;
            const bool nikon = entry_.maker == "nikon";
            const QString base = QString(nikon ? "DSC_%1" : "IMG_%1").arg(shots_ % 10000, 4, 10, QChar('0'));
            std::vector<Object> made;
            if (!mainJpeg)
                made.push_back({base + (nikon ? ".NEF" : ".CR2"), RawAround(jpeg, nikon)});
            if (mainJpeg || secondary)
                made.push_back({base + ".JPG", jpeg});
            for (size_t i = 0; i < made.size(); ++i) {
                const quint64 handle = ++handles_;
                objects_[handle] = std::move(made[i]);
                items.push_back({handle, shots_, i + 1 == made.size()});
            }
            sink = sink_;
        }
        if (sink)
            for (const DirectoryItem& item : items)
                sink({kObjectTransferRequest, 0, item});
        return Ok;
    }

    Entry entry_;
    std::mutex mutex_;
    EventSink sink_;
    std::map<quint32, quint32> values_;
    std::map<quint32, PropertyDesc> descs_;
    std::map<quint64, Object> objects_;
    QString owner_;
    quint32 saveTo_ = 1;
    qint32 zoom_ = 1;
    QPoint zoomAt_;
    quint64 shots_ = 0, handles_ = 0;
    GraphReader reader_;
};

std::mutex& BodiesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<QString, std::shared_ptr<SimulatedCamera>>& Bodies()
{
    static std::map<QString, std::shared_ptr<SimulatedCamera>> bodies;
    return bodies;
}

class SimulatedBackend final : public stillcam::Backend {
public:
    CameraList List() override
    {
        CameraList listed;
        const auto entries = ParseEntries(QProcessEnvironment::systemEnvironment().value("ZOETRIX_STILL_CAMERAS"));
        std::lock_guard lock(BodiesMutex());
        for (const Entry& entry : entries) {
            auto& body = Bodies()[entry.name];
            if (!body || body->entry().graph != entry.graph || body->entry().maker != entry.maker)
                body = std::make_shared<SimulatedCamera>(entry);
            if (!body->Vanished())
                listed.push_back(body);
        }
        return listed;
    }
};

}  // namespace

std::shared_ptr<stillcam::Backend> Backend()
{
    static const auto backend = std::make_shared<SimulatedBackend>();
    return backend;
}

void Reset()
{
    std::lock_guard lock(BodiesMutex());
    Bodies().clear();
}

}  // namespace simcam
