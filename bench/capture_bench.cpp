// Live pictures of a 1920x1080 lavfi graph handed to the GUI thread: the stream's thread reads, decodes and
// converts to 24 bits, the GUI thread takes the newest picture and keeps it, as the capture window shows it.
// Counters: fps (frames taken by the GUI thread per second), gui_us_per_frame (the GUI thread's work for one
// frame) and cpu_us_per_frame (the processor time of the stream's thread per frame taken, the frames it
// dropped included). BM_Reference_DecodeGraph reads and decodes the same graph with FFmpeg and nothing
// consuming; its cpu_us_per_frame is its one thread's. On a loaded machine the two threads of the first get a
// larger share of the processors than the one of the reference, so compare the processor times as well: the
// slower of the two threads decides the rate when each has a processor.
#include "capture/ffmpeg_stream.h"
#include "capture/live_source.h"
#include "platform/memory_info.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QMetaObject>
#include <benchmark/benchmark.h>
#include <ctime>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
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

void BM_Reference_DecodeGraph(benchmark::State& state)
{
    avdevice_register_all();
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, kGraph, av_find_input_format("lavfi"), nullptr) < 0 ||
        avformat_find_stream_info(input, nullptr) < 0) {
        state.SkipWithError("the graph did not open");
        return;
    }
    const int index = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = avcodec_find_decoder(input->streams[index]->codecpar->codec_id);
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder, input->streams[index]->codecpar);
    avcodec_open2(decoder, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    qint64 frames = 0;
    const double start = CpuUs(CLOCK_THREAD_CPUTIME_ID);
    for (auto _ : state) {
        int decoded = 0;
        while (decoded < kFramesPerTurn && av_read_frame(input, packet) >= 0) {
            if (packet->stream_index == index && avcodec_send_packet(decoder, packet) == 0)
                while (avcodec_receive_frame(decoder, frame) == 0) {
                    ++decoded;
                    av_frame_unref(frame);
                }
            av_packet_unref(packet);
        }
        frames += decoded;
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["cpu_us_per_frame"] = frames ? (CpuUs(CLOCK_THREAD_CPUTIME_ID) - start) / double(frames) : 0.0;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&input);
}

}  // namespace

BENCHMARK(BM_DeliveredToGui)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Reference_DecodeGraph)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    platform::KeepPictureMemory();  // as the program does; the reference gets it too
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
