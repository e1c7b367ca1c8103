// Live pictures of a 1920x1080 lavfi graph handed to the GUI thread: the stream's thread reads, decodes and
// converts to 24 bits, the GUI thread takes the newest picture and keeps it, as the capture window shows it.
// Counters: fps (frames taken by the GUI thread per second), gui_us_per_frame (the GUI thread's work for one
// frame) and cpu_us_per_frame (the processor time of the stream's thread per frame taken, the frames it
// dropped included). BM_Reference_DecodeGraph reads, decodes and converts the same graph to 24 bits with
// FFmpeg on one thread and nothing consuming; its cpu_us_per_frame is its one thread's.
// BM_Reference_DecodeGraphConvertOnAnotherThread converts on a second thread that takes the newest frame,
// as the stream does. On a loaded machine the two threads of the first get a larger share of the processors
// than the one of the reference, so compare the processor times as well: the slower of the two threads
// decides the rate when each has a processor. BM_Delivered30fpsFor60s holds a graph to 30 fps for a minute.
#include "capture/ffmpeg_stream.h"
#include "capture/live_source.h"
#include "platform/device_inputs.h"
#include "platform/memory_info.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QMetaObject>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}


namespace {

// Processor time in microseconds: of this thread, or of the whole process.
double CpuUs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

constexpr const char* kGraph = "testsrc2=size=1920x1080:rate=25";
constexpr int kFramesPerTurn = 50;

void BM_DeliveredToGui(benchmark::State& state)
{
    QString error;
    auto stream = capture::OpenFfmpegStream("lavfi", kGraph, {}, false, error);
    if (!stream) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    QImage taken;
    int delivered = 0;
    qint64 guiNs = 0;
    QEventLoop loop;
    auto take = [&] {
        QElapsedTimer work;
        work.start();
        if (const QImage* frame = stream->NewestFrame()) {
            taken = *frame;
            stream->FrameDone();
            ++delivered;
        }
        guiNs += work.nsecsElapsed();
        if (delivered >= kFramesPerTurn)
            loop.quit();
    };
    stream->Start([&] { QMetaObject::invokeMethod(&loop, take, Qt::QueuedConnection); }, [&] {
        QMetaObject::invokeMethod(&loop, [&] { loop.quit(); }, Qt::QueuedConnection);
    });
    qint64 frames = 0, totalGuiNs = 0;
    const double processStart = CpuUs(CLOCK_PROCESS_CPUTIME_ID), guiStart = CpuUs(CLOCK_THREAD_CPUTIME_ID);
    for (auto _ : state) {
        delivered = 0;
        guiNs = 0;
        loop.exec();
        if (stream->Lost()) {
            state.SkipWithError("the graph ended");
            break;
        }
        frames += delivered;
        totalGuiNs += guiNs;
    }
    const double streamUs = (CpuUs(CLOCK_PROCESS_CPUTIME_ID) - processStart) - (CpuUs(CLOCK_THREAD_CPUTIME_ID) - guiStart);
    stream->Stop();
    QCoreApplication::sendPostedEvents();
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["gui_us_per_frame"] = frames ? double(totalGuiNs) / 1000.0 / double(frames) : 0.0;
    state.counters["cpu_us_per_frame"] = frames ? streamUs / double(frames) : 0.0;
}

// A paced 30 fps graph for 60 s, as a camera delivers it, the GUI thread taking each picture as above.
// Counters: dropped (frames whose time stamps lie between the first and the last taken that were not
// taken), fps (taken per second of wall time) and gui_core_percent (the GUI thread's processor time over
// the wall time, its event loop included).
void BM_Delivered30fpsFor60s(benchmark::State& state)
{
    constexpr double kRate = 30, kSeconds = 60;
    QString error;
    auto stream = capture::OpenFfmpegStream("lavfi", "testsrc2=size=1920x1080:rate=30", {}, true, error);
    if (!stream) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    QImage taken;
    qint64 delivered = 0;
    double firstTime = -1, lastTime = 0;
    QElapsedTimer wall;
    double guiStart = 0;
    QEventLoop loop;
    auto take = [&] {
        if (const QImage* frame = stream->NewestFrame()) {
            const double time = stream->NewestFrameTime();
            taken = *frame;
            stream->FrameDone();
            if (firstTime < 0) {
                firstTime = time;
                wall.start();
                guiStart = CpuUs(CLOCK_THREAD_CPUTIME_ID);
            }
            lastTime = time;
            ++delivered;
        }
        if (firstTime >= 0 && wall.elapsed() >= qint64(kSeconds * 1000))
            loop.quit();
    };
    stream->Start([&] { QMetaObject::invokeMethod(&loop, take, Qt::QueuedConnection); }, [&] {
        QMetaObject::invokeMethod(&loop, [&] { loop.quit(); }, Qt::QueuedConnection);
    });
    // A stream that stops delivering ends the run instead of holding it.
    bool late = false;
    QTimer::singleShot(int(kSeconds * 1000) + 30000, &loop, [&] {
        late = true;
        loop.quit();
    });
    for (auto _ : state) {
        loop.exec();
        if (stream->Lost() || late)
            state.SkipWithError(late ? "the stream stopped delivering" : "the graph ended");
    }
    const double guiUs = CpuUs(CLOCK_THREAD_CPUTIME_ID) - guiStart;
    const double wallUs = double(wall.nsecsElapsed()) / 1000.0;
    stream->Stop();
    QCoreApplication::sendPostedEvents();
    const qint64 expected = qint64(std::llround((lastTime - firstTime) * kRate)) + 1;
    state.counters["dropped"] = double(expected - delivered);
    state.counters["fps"] = wallUs > 0 ? double(delivered) / wallUs * 1e6 : 0;
    state.counters["gui_core_percent"] = wallUs > 0 ? 100 * guiUs / wallUs : 0;
    if (expected != delivered)
        state.SetLabel("frames dropped");
    else if (guiUs > 0.2 * wallUs)
        state.SetLabel("the GUI thread above 20 % of a core");
}

// FFmpeg reading and decoding kGraph on the calling thread, as a program with nothing else to do would.
class GraphDecoder {
public:
    GraphDecoder()
    {
        platform::RegisterDeviceInputs();
        if (avformat_open_input(&input_, kGraph, av_find_input_format("lavfi"), nullptr) < 0 ||
            avformat_find_stream_info(input_, nullptr) < 0)
            return;
        index_ = av_find_best_stream(input_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index_ < 0)
            return;
        const AVCodec* codec = avcodec_find_decoder(input_->streams[index_]->codecpar->codec_id);
        decoder_ = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoder_, input_->streams[index_]->codecpar);
        if (avcodec_open2(decoder_, codec, nullptr) < 0)
            return;
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
    }
    ~GraphDecoder()
    {
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&decoder_);
        avformat_close_input(&input_);
    }
    bool Opened() const { return frame_ != nullptr; }

    // Decodes `count` frames, each passed to `use` before it is released; the number decoded.
    int Decode(int count, const std::function<void(AVFrame*)>& use)
    {
        int decoded = 0;
        while (decoded < count && av_read_frame(input_, packet_) >= 0) {
            if (packet_->stream_index == index_ && avcodec_send_packet(decoder_, packet_) == 0)
                while (avcodec_receive_frame(decoder_, frame_) == 0) {
                    ++decoded;
                    if (use)
                        use(frame_);
                    av_frame_unref(frame_);
                }
            av_packet_unref(packet_);
        }
        return decoded;
    }

private:
    AVFormatContext* input_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int index_ = -1;
};

// Each frame into one 24-bit picture made once, the conversion the stream does (BGR24, point sampling).
class Bgr24 {
public:
    ~Bgr24() { sws_freeContext(scaler_); }
    void Convert(const AVFrame* frame)
    {
        scaler_ = sws_getCachedContext(scaler_, frame->width, frame->height, AVPixelFormat(frame->format),
                                       frame->width, frame->height, AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr,
                                       nullptr);
        if (picture_.size() != QSize(frame->width, frame->height))
            picture_ = QImage(frame->width, frame->height, QImage::Format_BGR888);
        uint8_t* data[4] = {picture_.bits(), nullptr, nullptr, nullptr};
        const int lines[4] = {int(picture_.bytesPerLine()), 0, 0, 0};
        if (scaler_)
            sws_scale(scaler_, frame->data, frame->linesize, 0, frame->height, data, lines);
        benchmark::DoNotOptimize(picture_.constBits());
    }

private:
    SwsContext* scaler_ = nullptr;
    QImage picture_;
};

// Runs the decoder for the benchmark's turns; fps and the decoding thread's processor time per frame.
void RunReference(benchmark::State& state, const std::function<void(AVFrame*)>& use)
{
    GraphDecoder graph;
    if (!graph.Opened()) {
        state.SkipWithError("the graph did not open");
        return;
    }
    qint64 frames = 0;
    const double start = CpuUs(CLOCK_THREAD_CPUTIME_ID);
    for (auto _ : state)
        frames += graph.Decode(kFramesPerTurn, use);
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["cpu_us_per_frame"] = frames ? (CpuUs(CLOCK_THREAD_CPUTIME_ID) - start) / double(frames) : 0.0;
}

void BM_Reference_DecodeGraph(benchmark::State& state)
{
    Bgr24 converter;
    RunReference(state, [&](AVFrame* frame) { converter.Convert(frame); });
}

// The conversion on another thread that takes the newest frame, as the stream's converter does; frames
// arriving while it converts are dropped.
void BM_Reference_DecodeGraphConvertOnAnotherThread(benchmark::State& state)
{
    std::mutex mutex;
    std::condition_variable wake;
    AVFrame* pending = av_frame_alloc();
    bool full = false, stop = false;
    std::thread reader([&] {
        Bgr24 converter;
        AVFrame* frame = av_frame_alloc();
        for (;;) {
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return full || stop; });
                if (stop)
                    break;
                av_frame_move_ref(frame, pending);
                full = false;
            }
            converter.Convert(frame);
            av_frame_unref(frame);
        }
        av_frame_free(&frame);
    });
    RunReference(state, [&](AVFrame* frame) {
        {
            std::lock_guard lock(mutex);
            av_frame_unref(pending);
            av_frame_move_ref(pending, frame);
            full = true;
        }
        wake.notify_one();
    });
    {
        std::lock_guard lock(mutex);
        stop = true;
    }
    wake.notify_one();
    reader.join();
    av_frame_free(&pending);
}

}  // namespace

BENCHMARK(BM_DeliveredToGui)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Delivered30fpsFor60s)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Reference_DecodeGraph)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Reference_DecodeGraphConvertOnAnotherThread)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    platform::KeepPictureMemory();  // as the program does; the reference gets it too
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
