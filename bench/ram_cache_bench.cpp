// The RAM player's cache fill of 250 full-HD JPEG frames, at full and half size, on the decode pool;
// BM_Reference_SequentialDecode decodes the same files one after the other at full size on one thread,
// the plain way. ram_cache_bench.ref.sh times ffmpeg decoding the same files when it is installed.
#include "core/image_file_io.h"
#include "playback/ram_frames.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFrames = 250;
QStringList files;

// Smooth shapes with grain that moves from frame to frame, as in a photographed sequence.
QImage MakeFrame(int n)
{
    QImage picture(1920, 1080, QImage::Format_BGR888);
    for (int y = 0; y < picture.height(); ++y) {
        uchar* line = picture.scanLine(y);
        const double fy = double(y) / picture.height();
        for (int x = 0; x < picture.width(); ++x) {
            const double fx = double(x) / picture.width();
            quint32 h = quint32(x + n * 7) * 2654435761u ^ quint32(y) * 40503u;
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            const int grain = int((h >> 24) & 0x1F) - 16;
            const double wave = std::sin(fx * 17.0 + n * 0.1 + std::cos(fy * 9.0) * 2.0) * 60.0;
            line[3 * x] = uchar(std::clamp(int(120 + wave * fy + grain), 0, 255));
            line[3 * x + 1] = uchar(std::clamp(int(100 + 90 * fx + wave * 0.5 + grain), 0, 255));
            line[3 * x + 2] = uchar(std::clamp(int(90 + 120 * fy - wave * 0.7 + grain), 0, 255));
        }
    }
    return picture;
}

void Prepare(const QString& folder)
{
    QDir().mkpath(folder);
    for (int n = 1; n <= kFrames; ++n) {
        const QString name = folder + QString("%1.jpg").arg(n, 5, 10, QChar('0'));
        if (!QFileInfo::exists(name))
            (void)ImageFileIO::SaveImageFile(MakeFrame(n), name);
        files << name;
    }
}

void Fill(benchmark::State& state, int qualityDiv)
{
    ramframes::FrameFx fx;
    fx.QualityDiv = qualityDiv;
    QObject context;
    for (auto _ : state) {
        int loaded = -1;
        QList<QImage> cache;
        ramframes::CacheFill fill(&context, files, fx, [&](int, QImage frame) { cache << std::move(frame); },
                                  [&](int count) { loaded = count; });
        fill.Start();
        while (loaded < 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (loaded != kFrames)
            state.SkipWithError("a frame did not load");
        benchmark::DoNotOptimize(cache);
    }
    state.counters["frames/s"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate);
}

void ReferenceSequentialDecode(benchmark::State& state)
{
    for (auto _ : state) {
        for (const QString& name : files) {
            QImage picture;
            if (!ImageFileIO::LoadImageFile(picture, name).ok())
                state.SkipWithError("a frame did not load");
            benchmark::DoNotOptimize(picture);
        }
    }
    state.counters["frames/s"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Prepare(QCoreApplication::applicationDirPath() + "/ram_cache_bench_data/");
    benchmark::RegisterBenchmark("BM_Fill/1920x1080", Fill, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_Fill/1920x1080_half", Fill, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_Reference_SequentialDecode/1920x1080", ReferenceSequentialDecode)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
