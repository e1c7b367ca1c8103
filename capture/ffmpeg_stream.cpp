#include "capture/ffmpeg_stream.h"
#include "platform/device_inputs.h"
#include "platform/media_pictures.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <linux/videodev2.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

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
        av_frame_free(&pending_);
        av_frame_free(&converting_);
        av_packet_free(&packet_);
        avcodec_free_context(&decoder_);
        avformat_close_input(&input_);
    }

    bool Open(const QString& format, const QString& address, const OpenRequest& request, QString& error)
    {
        static std::once_flag quiet;
        std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
        if (const QString why = platform::RegisterDeviceInputs(); !why.isEmpty()) {
            error = why;
            return false;
        }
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
        // A DV stream says its picture size only in its frames: read a few to learn it.
        if (r >= 0 && input_->streams[r]->codecpar->width <= 0 && avformat_find_stream_info(input_, nullptr) >= 0)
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
        // A smaller picture is scaled from the whole one: the DV decoder's own reduced decoding writes
        // past its frame buffers.
        shift_ = std::clamp(request.lowres, 0, int(codec->max_lowres));
        if (avcodec_parameters_to_context(decoder_, stream->codecpar) < 0 || (r = avcodec_open2(decoder_, codec, nullptr)) < 0) {
            error = "the decoder did not open";
            return false;
        }
        size_ = QSize(stream->codecpar->width >> shift_, stream->codecpar->height >> shift_);
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        pending_ = av_frame_alloc();
        converting_ = av_frame_alloc();
        if (!packet_ || !frame_ || !pending_ || !converting_) {
            error = "out of memory";
            return false;
        }
        if (size_.width() <= 0 || size_.height() <= 0) {
            error = "no picture size";
            return false;
        }
        return true;
    }

    void Start(Notify frameReady, Notify lost) override
    {
        frameReady_ = std::move(frameReady);
        lost_ = std::move(lost);
        converter_ = std::thread([this] { ConvertLoop(); });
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
        { std::lock_guard lock(pendingMutex_); }  // the converter now sees stop_ or waits for the wake
        pendingWake_.notify_all();
        if (thread_.joinable())
            thread_.join();
        if (converter_.joinable())
            converter_.join();
    }
    // A picture handed over before a pause but taken after it is dropped, as is any waiting one.
    const QImage* NewestFrame() override
    {
        std::lock_guard lock(slotMutex_);
        if (paused_) {
            busy_ = readyFull_ = false;
            return nullptr;
        }
        return busy_ && !front_.isNull() ? &front_ : nullptr;
    }
    double NewestFrameTime() const override
    {
        std::lock_guard lock(slotMutex_);
        return frontTime_;
    }
    // A picture converted meanwhile is handed over at once.
    void FrameDone() override
    {
        bool handed = false;
        {
            std::lock_guard lock(slotMutex_);
            busy_ = readyFull_ && !paused_ && !stop_;
            if (busy_) {
                std::swap(front_, ready_);
                frontTime_ = readyTime_;
                handed = true;
            }
            readyFull_ = false;
        }
        if (handed && frameReady_)
            frameReady_();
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
                    Offer(seconds);
                    av_frame_unref(frame_);
                }
            }
            av_packet_unref(packet_);
        }
    }

    // The decoded frame goes to the converter's thread, so that decoding goes on meanwhile; a newer frame
    // replaces one the converter has not taken yet. Dropped while paused.
    void Offer(double seconds)
    {
        if (paused_)
            return;
        {
            std::lock_guard lock(pendingMutex_);
            if (pendingFull_)
                av_frame_unref(pending_);
            av_frame_move_ref(pending_, frame_);
            pendingTime_ = seconds;
            pendingFull_ = true;
        }
        pendingWake_.notify_one();
    }

    void ConvertLoop()
    {
        for (;;) {
            double seconds = 0;
            {
                std::unique_lock lock(pendingMutex_);
                pendingWake_.wait(lock, [this] { return pendingFull_ || stop_; });
                if (stop_)
                    return;
                av_frame_move_ref(converting_, pending_);
                seconds = pendingTime_;
                pendingFull_ = false;
            }
            Deliver(converting_, seconds);
            av_frame_unref(converting_);
        }
    }

    // Into the slot; while the GUI thread still holds the last picture, it waits as the ready one (the
    // newest wins), so conversion goes on beside the GUI thread's work.
    void Deliver(const AVFrame* frame, double seconds)
    {
        if (paused_)
            return;
        TakeFreePicture(QSize(frame->width >> shift_, frame->height >> shift_));
        if (back_.isNull() || !Convert(frame))
            return;
        {
            std::lock_guard lock(slotMutex_);
            if (paused_)  // paused while converting
                return;
            if (busy_) {
                std::swap(ready_, back_);
                readyTime_ = seconds;
                readyFull_ = true;
                return;
            }
            std::swap(front_, back_);
            frontTime_ = seconds;
            busy_ = true;
        }
        if (frameReady_)
            frameReady_();
    }

    // back_ becomes a picture of this size that no one else holds: the GUI thread may keep the pictures it
    // was handed, so those are not written again while it does, and a few spares are reused instead.
    void TakeFreePicture(QSize size)
    {
        if (back_.size() == size && back_.isDetached())
            return;
        const auto free = std::find_if(spares_.begin(), spares_.end(), [size](const QImage& spare) {
            return spare.size() == size && spare.isDetached();
        });
        if (free != spares_.end()) {
            std::swap(back_, *free);
            return;
        }
        std::erase_if(spares_, [size](const QImage& spare) { return spare.size() != size; });
        if (back_.size() == size && spares_.size() < 4)
            spares_.push_back(std::move(back_));
        back_ = platform::NewMediaPicture(size, QImage::Format_BGR888);
    }

    // The decoded frame into back_ on this one thread: slices on several threads contend for the memory
    // with the decoder and came out slower.
    bool Convert(const AVFrame* frame)
    {
        const int format = frame->format;
        if (scaler_ && (scalerSize_ != QSize(frame->width, frame->height) || scalerFormat_ != format))
            sws_freeContext(std::exchange(scaler_, nullptr));
        if (!scaler_) {
            scaler_ = sws_alloc_context();
            if (!scaler_)
                return false;
            av_opt_set_int(scaler_, "srcw", frame->width, 0);
            av_opt_set_int(scaler_, "srch", frame->height, 0);
            av_opt_set_int(scaler_, "src_format", format, 0);
            av_opt_set_int(scaler_, "dstw", frame->width >> shift_, 0);
            av_opt_set_int(scaler_, "dsth", frame->height >> shift_, 0);
            av_opt_set_int(scaler_, "dst_format", AV_PIX_FMT_BGR24, 0);
            av_opt_set_int(scaler_, "sws_flags", shift_ ? SWS_AREA : SWS_POINT, 0);
            if (sws_init_context(scaler_, nullptr, nullptr) < 0) {
                sws_freeContext(std::exchange(scaler_, nullptr));
                return false;
            }
            scalerSize_ = QSize(frame->width, frame->height);
            scalerFormat_ = format;
        }
        return platform::ConvertFrame(scaler_, frame, back_);
    }

    const bool paced_;
    AVFormatContext* input_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;       // the reader's
    AVFrame* pending_ = nullptr;     // handed to the converter
    AVFrame* converting_ = nullptr;  // the converter's
    SwsContext* scaler_ = nullptr;
    QSize scalerSize_;
    int scalerFormat_ = -1;
    int stream_ = -1;
    int shift_ = 0;  // pictures are 1/2^shift_ of the decoded size
    double timeBase_ = 0;
    QSize size_;

    Notify frameReady_, lost_;
    std::thread thread_, converter_;
    std::mutex pendingMutex_;
    std::condition_variable pendingWake_;
    bool pendingFull_ = false;
    double pendingTime_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> paused_{false};
    std::atomic<bool> lostFlag_{false};
    std::mutex waitMutex_;
    std::condition_variable wake_;

    mutable std::mutex slotMutex_;
    QImage front_, back_, ready_;  // the slot, the picture being converted, the next one for the slot
    std::vector<QImage> spares_;    // the converter's; pictures the GUI thread may still hold
    double frontTime_ = 0, readyTime_ = 0;
    bool busy_ = false;       // the GUI thread holds front_
    bool readyFull_ = false;  // ready_ waits for the GUI thread's FrameDone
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
