#include "capture/ffmpeg_stream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <linux/videodev2.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace capture {

namespace {

using Clock = std::chrono::steady_clock;

QString AvError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// The name FFmpeg's V4L2 input takes for a pixel format; empty for one it has no name for.
const char* InputFormatName(quint32 fourcc)
{
    static const std::pair<quint32, const char*> names[] = {
        {v4l2_fourcc('Y', 'U', 'Y', 'V'), "yuyv422"}, {v4l2_fourcc('U', 'Y', 'V', 'Y'), "uyvy422"},
        {v4l2_fourcc('M', 'J', 'P', 'G'), "mjpeg"},   {v4l2_fourcc('R', 'G', 'B', '3'), "rgb24"},
        {v4l2_fourcc('B', 'G', 'R', '3'), "bgr24"},   {v4l2_fourcc('Y', 'U', '1', '2'), "yuv420p"},
        {v4l2_fourcc('N', 'V', '1', '2'), "nv12"},    {v4l2_fourcc('G', 'R', 'E', 'Y'), "gray"},
    };
    for (const auto& [code, name] : names)
        if (code == fourcc)
            return name;
    return "";
}

class FfmpegStream final : public LiveSource {
public:
    FfmpegStream(bool paced) : paced_(paced) {}
    ~FfmpegStream() override
    {
        Stop();
        sws_freeContext(scaler_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&decoder_);
        avformat_close_input(&input_);
    }

    bool Open(const QString& format, const QString& address, const OpenRequest& request, QString& error)
    {
        static std::once_flag registered;
        std::call_once(registered, [] {
            avdevice_register_all();
            av_log_set_level(AV_LOG_ERROR);
        });
        const AVInputFormat* inputFormat = av_find_input_format(format.toUtf8().constData());
        if (!inputFormat) {
            error = "FFmpeg has no input " + format;
            return false;
        }
        input_ = avformat_alloc_context();
        input_->interrupt_callback = {&FfmpegStream::Interrupted, this};
        // Reads that would block come back at once, so that a stop is seen while a device is silent.
        input_->flags |= AVFMT_FLAG_NONBLOCK;
        AVDictionary* options = nullptr;
        if (request.size.isValid() && !request.size.isEmpty())
            av_dict_set(&options, "video_size",
                        QStringLiteral("%1x%2").arg(request.size.width()).arg(request.size.height()).toUtf8().constData(), 0);
        if (const char* name = InputFormatName(request.fourcc); *name)
            av_dict_set(&options, "input_format", name, 0);
        int r = avformat_open_input(&input_, address.toUtf8().constData(), inputFormat, &options);
        av_dict_free(&options);
        if (r < 0) {
            error = AvError(r);
            return false;
        }
        r = av_find_best_stream(input_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (r < 0) {
            error = "no video stream";
            return false;
        }
        stream_ = r;
        const AVStream* stream = input_->streams[stream_];
        timeBase_ = av_q2d(stream->time_base);
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec) {
            error = "no decoder for the stream";
            return false;
        }
        decoder_ = avcodec_alloc_context3(codec);
        if (avcodec_parameters_to_context(decoder_, stream->codecpar) < 0 || (r = avcodec_open2(decoder_, codec, nullptr)) < 0) {
            error = "the decoder did not open";
            return false;
        }
        size_ = QSize(stream->codecpar->width, stream->codecpar->height);
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        return size_.width() > 0 && size_.height() > 0;
    }

    void Start(Notify frameReady, Notify lost) override
    {
        frameReady_ = std::move(frameReady);
        lost_ = std::move(lost);
        thread_ = std::thread([this] { Run(); });
    }
    void Pause(bool paused) override { paused_ = paused; }
    bool Paused() const override { return paused_; }
    void Stop() override
    {
        {
            std::lock_guard lock(waitMutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    const QImage* NewestFrame() override
    {
        std::lock_guard lock(slotMutex_);
        return busy_ && !front_.isNull() ? &front_ : nullptr;
    }
    double NewestFrameTime() const override
    {
        std::lock_guard lock(slotMutex_);
        return frontTime_;
    }
    void FrameDone() override
    {
        std::lock_guard lock(slotMutex_);
        busy_ = false;
    }
    bool Lost() const override { return lostFlag_; }
    QSize FrameSize() const override { return size_; }

private:
    static int Interrupted(void* self) { return static_cast<FfmpegStream*>(self)->stop_ ? 1 : 0; }

    // Waits up to the time point; false when told to stop.
    bool WaitUntil(Clock::time_point until)
    {
        std::unique_lock lock(waitMutex_);
        return !wake_.wait_until(lock, until, [this] { return bool(stop_); });
    }

    void Run()
    {
        bool first = true;
        Clock::time_point start;
        int64_t firstPts = 0;
        while (!stop_) {
            const int r = av_read_frame(input_, packet_);
            if (r == AVERROR(EAGAIN)) {
                if (!WaitUntil(Clock::now() + std::chrono::milliseconds(5)))
                    break;
                continue;
            }
            if (r < 0) {
                if (!stop_) {
                    lostFlag_ = true;
                    if (lost_)
                        lost_();
                }
                break;
            }
            if (packet_->stream_index == stream_ && avcodec_send_packet(decoder_, packet_) == 0) {
                while (!stop_ && avcodec_receive_frame(decoder_, frame_) == 0) {
                    const int64_t pts = frame_->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : frame_->best_effort_timestamp;
                    if (first) {
                        first = false;
                        start = Clock::now();
                        firstPts = pts;
                    }
                    const double seconds = double(pts - firstPts) * timeBase_;
                    if (paced_ && !WaitUntil(start + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(seconds))))
                        break;
                    Deliver(seconds);
                    av_frame_unref(frame_);
                }
            }
            av_packet_unref(packet_);
        }
    }

    // Into the slot unless the GUI thread still holds the last picture or the stream is paused.
    void Deliver(double seconds)
    {
        if (paused_)
            return;
        {
            std::lock_guard lock(slotMutex_);
            if (busy_)
                return;
        }
        const QSize size(frame_->width, frame_->height);
        if (back_.size() != size)
            back_ = QImage(size, QImage::Format_BGR888);
        scaler_ = sws_getCachedContext(scaler_, frame_->width, frame_->height, AVPixelFormat(frame_->format),
                                       frame_->width, frame_->height, AV_PIX_FMT_BGR24, SWS_POINT, nullptr,
                                       nullptr, nullptr);
        if (!scaler_ || back_.isNull())
            return;
        uint8_t* planes[1] = {back_.bits()};
        const int strides[1] = {int(back_.bytesPerLine())};
        sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
        {
            std::lock_guard lock(slotMutex_);
            std::swap(front_, back_);
            frontTime_ = seconds;
            busy_ = true;
        }
        if (frameReady_)
            frameReady_();
    }

    const bool paced_;
    AVFormatContext* input_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwsContext* scaler_ = nullptr;
    int stream_ = -1;
    double timeBase_ = 0;
    QSize size_;

    Notify frameReady_, lost_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> paused_{false};
    std::atomic<bool> lostFlag_{false};
    std::mutex waitMutex_;
    std::condition_variable wake_;

    mutable std::mutex slotMutex_;
    QImage front_, back_;  // the slot and the picture being converted
    double frontTime_ = 0;
    bool busy_ = false;    // the GUI thread holds front_
};

}  // namespace

std::unique_ptr<LiveSource> OpenFfmpegStream(const QString& format, const QString& address,
                                             const OpenRequest& request, bool paced, QString& error)
{
    auto stream = std::make_unique<FfmpegStream>(paced);
    if (!stream->Open(format, address, request, error))
        return nullptr;
    return stream;
}

}  // namespace capture
