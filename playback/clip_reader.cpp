#include "playback/clip_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace clip {

namespace {

// Frames wider or taller than this are refused: one frame of such a clip would take hundreds of MB.
constexpr int kMaxSide = 4096;
// A forward jump of at most this many frames decodes on instead of seeking.
constexpr qint32 kDecodeOnLimit = 12;
// Frames the worker decodes after the one asked for, and how many it keeps before it.
constexpr qint32 kAhead = 3;
constexpr qint32 kBehind = 4;

}  // namespace

bool IsLocalRegularFile(const QString& path)
{
    if (path.isEmpty() || path.contains("://"))
        return false;
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

double FourDecimals(double fps) { return std::trunc(fps * 10000.0) / 10000.0; }

struct ClipReader::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* held = nullptr;  // the last frame decoded on the way to the one asked for
    AVFrame* converted = nullptr;  // its 24-bit picture
    SwsContext* scaler = nullptr;
    int stream = -1;
    AVRational timeBase{0, 1};
    AVRational frameRate{0, 1};
    int64_t start = 0;
    bool flushed = false;  // the end of the file was sent to the decoder
    QImage last;           // the picture of the last frame read

    ~State()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_frame_free(&held);
        av_frame_free(&converted);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    int64_t TimestampOf(qint32 n) const { return start + av_rescale_q(n, av_inv_q(frameRate), timeBase); }
    qint32 IndexOf(int64_t pts) const
    {
        return qint32(av_rescale_q_rnd(pts - start, timeBase, av_inv_q(frameRate), AV_ROUND_NEAR_INF));
    }

    // The next decoded frame into `frame`; false at the end of the clip or on an error.
    bool DecodeNext()
    {
        for (;;) {
            const int r = avcodec_receive_frame(codec, frame);
            if (r == 0)
                return true;
            if (r != AVERROR(EAGAIN))
                return false;  // drained, or broken
            if (flushed)
                return false;
            const int read = av_read_frame(format, packet);
            if (read < 0) {
                flushed = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream) {
                const int sent = avcodec_send_packet(codec, packet);
                if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
                    av_packet_unref(packet);
                    return false;
                }
            }
            av_packet_unref(packet);
        }
    }

    qint32 FrameIndex(qint32 previous) const
    {
        const int64_t pts = frame->best_effort_timestamp;
        return pts == AV_NOPTS_VALUE ? previous + 1 : IndexOf(pts);
    }

    bool Seek(qint32 n)
    {
        avcodec_flush_buffers(codec);
        flushed = false;
        return av_seek_frame(format, stream, TimestampOf(n), AVSEEK_FLAG_BACKWARD) >= 0;
    }

    // The conversion to 24 bit runs in slices on several cores; the context is made again when the
    // frame's size or format changes.
    bool Convert(QImage& picture)
    {
        const AVFrame* frame = held;
        const int w = frame->width, h = frame->height;
        if (w <= 0 || h <= 0)
            return false;
        if (!scaler || scalerW != w || scalerH != h || scalerFormat != frame->format) {
            sws_freeContext(scaler);
            scaler = sws_alloc_context();
            if (!scaler)
                return false;
            av_opt_set_int(scaler, "srcw", w, 0);
            av_opt_set_int(scaler, "srch", h, 0);
            av_opt_set_int(scaler, "src_format", frame->format, 0);
            av_opt_set_int(scaler, "dstw", w, 0);
            av_opt_set_int(scaler, "dsth", h, 0);
            av_opt_set_int(scaler, "dst_format", AV_PIX_FMT_BGR24, 0);
            av_opt_set_int(scaler, "sws_flags", SWS_BILINEAR, 0);
            av_opt_set_int(scaler, "threads", std::clamp(int(std::thread::hardware_concurrency()), 1, 8), 0);
            if (sws_init_context(scaler, nullptr, nullptr) < 0) {
                sws_freeContext(scaler);
                scaler = nullptr;
                return false;
            }
            scalerW = w;
            scalerH = h;
            scalerFormat = frame->format;
        }
        // Slices on several threads each store blocks past their rows' ends, into the next slice's rows,
        // so the conversion goes into FFmpeg's own frame, whose rows have room for them, and is copied.
        if (!converted->buf[0] || converted->width != w || converted->height != h) {
            av_frame_unref(converted);
            converted->width = w;
            converted->height = h;
            converted->format = AV_PIX_FMT_BGR24;
            if (av_frame_get_buffer(converted, 0) < 0)
                return false;
        }
        if (sws_scale_frame(scaler, converted, frame) < 0)
            return false;
        if (picture.width() != w || picture.height() != h || picture.format() != QImage::Format_BGR888 ||
            !picture.isDetached())
            picture = QImage(w, h, QImage::Format_BGR888);
        if (picture.isNull())
            return false;
        for (int y = 0; y < h; ++y)
            std::memcpy(picture.scanLine(y), converted->data[0] + qsizetype(y) * converted->linesize[0], size_t(w) * 3);
        return true;
    }
    int scalerW = 0, scalerH = 0, scalerFormat = -1;
};

ClipReader::ClipReader() = default;
ClipReader::~ClipReader() = default;

OpenError ClipReader::Open(const QString& path)
{
    s_.reset();
    info_ = {};
    position_ = -1;
    if (path.contains("://"))
        return OpenError::NotLocal;
    if (!QFileInfo::exists(path))
        return OpenError::Missing;
    if (!IsLocalRegularFile(path))
        return OpenError::NotLocal;

    auto s = std::make_unique<State>();
    AVDictionary* options = nullptr;
    // Only the file protocol: a clip can never make FFmpeg reach the network or another device.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const QByteArray url = "file:" + QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const int opened = avformat_open_input(&s->format, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0 || avformat_find_stream_info(s->format, nullptr) < 0)
        return OpenError::Unrecognised;
    const AVCodec* decoder = nullptr;
    s->stream = av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s->stream == AVERROR_DECODER_NOT_FOUND)
        return OpenError::NoCodec;
    if (s->stream < 0)
        return OpenError::NotVideo;
    AVStream* stream = s->format->streams[s->stream];
    if (!decoder)
        return OpenError::NoCodec;
    const AVCodecParameters* par = stream->codecpar;
    if (par->width > kMaxSide || par->height > kMaxSide)
        return OpenError::TooLarge;
    s->codec = avcodec_alloc_context3(decoder);
    if (!s->codec || avcodec_parameters_to_context(s->codec, par) < 0)
        return OpenError::NoCodec;
    s->codec->thread_count = 0;
    if (avcodec_open2(s->codec, decoder, nullptr) < 0)
        return OpenError::NoCodec;
    s->packet = av_packet_alloc();
    s->frame = av_frame_alloc();
    s->held = av_frame_alloc();
    s->converted = av_frame_alloc();
    if (!s->packet || !s->frame || !s->held || !s->converted)
        return OpenError::Undecodable;

    s->timeBase = stream->time_base;
    s->frameRate = av_guess_frame_rate(s->format, stream, nullptr);
    s->start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    info_.size = QSize(par->width, par->height);
    if (s->frameRate.num <= 0 || s->frameRate.den <= 0) {
        s_ = std::move(s);
        return OpenError::None;  // the caller refuses a clip without a rate
    }
    info_.fps = av_q2d(s->frameRate);

    // The stream's own count; without one, the last frame's timestamp. A count from the duration divided
    // by the frame time loses the last frame of clips whose rate is not a whole number.
    qint64 count = stream->nb_frames;
    if (count <= 0) {
        qint32 lastIndex = -1;
        while (av_read_frame(s->format, s->packet) >= 0) {
            if (s->packet->stream_index == s->stream) {
                const int64_t pts = s->packet->pts != AV_NOPTS_VALUE ? s->packet->pts : s->packet->dts;
                lastIndex = pts == AV_NOPTS_VALUE ? lastIndex + 1 : std::max(lastIndex, s->IndexOf(pts));
            }
            av_packet_unref(s->packet);
        }
        count = qint64(lastIndex) + 1;
        av_seek_frame(s->format, s->stream, s->start, AVSEEK_FLAG_BACKWARD);
    }
    if (count <= 0)
        return OpenError::Empty;
    info_.frameCount = qint32(std::min<qint64>(count, 0x7fffffff));
    s_ = std::move(s);
    QImage first;
    if (!ReadFrame(0, first)) {
        s_.reset();
        return OpenError::Undecodable;
    }
    return OpenError::None;
}

bool ClipReader::ReadFrame(qint32 n, QImage& picture)
{
    if (!s_ || info_.frameCount <= 0 || info_.fps <= 0)
        return false;
    n = std::clamp(n, 0, info_.frameCount - 1);
    State& s = *s_;
    if (n == position_ && !s.last.isNull()) {
        picture = s.last;
        return true;
    }
    qint32 index = position_;
    const bool onward = position_ >= 0 && n > position_ && n - position_ <= kDecodeOnLimit;
    if (!onward) {
        if (!s.Seek(n))
            return false;
        index = -1;
    }
    bool any = false;
    av_frame_unref(s.held);
    while (s.DecodeNext()) {
        any = true;
        index = s.FrameIndex(index);
        av_frame_unref(s.held);
        av_frame_move_ref(s.held, s.frame);
        if (index >= n)
            break;
    }
    // Past the end of what decodes (a cut clip, a count that was too high) the last frame decoded stands in.
    if (!any) {
        if (onward && !s.last.isNull()) {
            picture = s.last;
            position_ = n;
            return true;
        }
        return false;
    }
    const bool ok = s.Convert(picture);
    av_frame_unref(s.held);
    if (!ok)
        return false;
    s.last = picture;
    position_ = n;
    return true;
}

ClipDecoder::ClipDecoder(std::unique_ptr<ClipReader> reader, Delivered delivered)
    : reader_(std::move(reader)), info_(reader_->Info()), delivered_(std::move(delivered))
{
    worker_ = std::thread([this] { Run(); });
}

ClipDecoder::~ClipDecoder()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

bool ClipDecoder::Cached(qint32 n, QImage& picture) const
{
    std::lock_guard<std::mutex> guard(lock_);
    const auto it = cache_.find(n);
    if (it == cache_.end())
        return false;
    picture = it->second;
    return true;
}

void ClipDecoder::Keep(qint32 n, const QImage& picture)
{
    std::lock_guard<std::mutex> guard(lock_);
    cache_[n] = picture;
}

void ClipDecoder::Request(qint32 n)
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        wanted_ = std::clamp(n, 0, std::max(0, info_.frameCount - 1));
    }
    wake_.notify_all();
}

void ClipDecoder::Run()
{
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        // The next frame to decode ahead, -1 when the ones after the last served frame are all cached.
        auto nextAhead = [this] {
            if (ahead_ < 0)
                return -1;
            for (qint32 k = ahead_ + 1; k <= ahead_ + kAhead && k < info_.frameCount; ++k)
                if (!cache_.count(k))
                    return k;
            return -1;
        };
        wake_.wait(guard, [&] { return stop_ || wanted_ >= 0 || nextAhead() >= 0; });
        if (stop_)
            return;
        const bool asked = wanted_ >= 0;
        const qint32 n = asked ? wanted_ : nextAhead();
        wanted_ = -1;
        QImage picture;
        bool ok = false;
        if (auto it = cache_.find(n); it != cache_.end()) {
            picture = it->second;
            ok = true;
        } else {
            guard.unlock();
            ok = reader_->ReadFrame(n, picture);
            guard.lock();
        }
        if (ok) {
            cache_[n] = picture;
            if (asked)
                ahead_ = n;
            const qint32 centre = ahead_ < 0 ? n : ahead_;
            for (auto it = cache_.begin(); it != cache_.end();)
                it = it->first < centre - kBehind || it->first > centre + kAhead ? cache_.erase(it) : std::next(it);
        } else if (!asked) {
            ahead_ = -1;  // nothing more decodes ahead
        }
        if (asked && ok && delivered_) {
            guard.unlock();
            delivered_(n, picture);
            guard.lock();
        }
    }
}

}  // namespace clip
