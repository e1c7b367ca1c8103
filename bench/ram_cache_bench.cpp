// The RAM player's cache fill of 250 full-HD JPEG frames, at full and half size, on the decode pool;
// BM_Reference_SequentialDecode decodes the same files one after the other at full size on one thread,
// BM_Reference_ParallelDecode with a TurboJPEG loop on every core (BM_Reference_ParallelDecodeKept keeping
// its pictures, as the cache does; BM_Reference_ParallelDecodeIntoReady, the fair loop, into pictures made
// before timing). ram_cache_bench.ref.sh times ffmpeg decoding the same files when it is
// installed.
// Then the player at its limit of 200 full-HD frames: a grabbed frame joining it (beside the preparation
// of the grabbed picture alone, BM_Reference_PrepareGrabbed), and the peak memory of filling it against
// the bytes of the frames themselves.
#include "core/image_file_io.h"
#include "playback/ram_frames.h"
#include "playback/ram_player.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <set>
#include <thread>
#include <vector>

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

// Where the plain loop below decodes each file: a new picture freed at once (the next reuses its pages),
// a new picture kept until the loop ends (as the cache keeps its frames, so their memory is fresh each
// time), or a picture made and written once before timing (the fair loop: no run pays for fresh memory, so
// what a fill costs beyond it is the fill's own).
enum class Into { Freed, Kept, Ready };

// The same files decoded on every core by a plain TurboJPEG loop, one file at a time from a shared
// counter, each into a 32-bit picture as the cache keeps it: the work of a fill, done the plain way.
void ReferenceParallelDecode(benchmark::State& state, Into into)
{
    const int threads = std::max(1, int(std::thread::hardware_concurrency()));
    std::vector<QImage> ready;
    if (into == Into::Ready)
        for (const QString& name : files) {
            QImage picture;
            if (!ImageFileIO::LoadImageFile(picture, name).ok())
                state.SkipWithError("a frame did not load");
            ready.emplace_back(picture.size(), QImage::Format_RGB32);
            ready.back().fill(0);
        }
    for (auto _ : state) {
        std::vector<QImage> kept(into == Into::Kept ? size_t(files.size()) : 0);
        std::atomic<int> next{0}, failed{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&] {
                tjhandle tj = tjInitDecompress();
                for (int i = next++; i < files.size(); i = next++) {
                    QFile file(files[i]);
                    const QByteArray jpeg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                    const auto* bytes = reinterpret_cast<const unsigned char*>(jpeg.constData());
                    int width = 0, height = 0, subsampling = 0, colours = 0;
                    if (tjDecompressHeader3(tj, bytes, (unsigned long)jpeg.size(), &width, &height, &subsampling,
                                            &colours) != 0) {
                        ++failed;
                        continue;
                    }
                    QImage fresh;
                    QImage& picture = into == Into::Ready ? ready[size_t(i)]
                                                          : (fresh = QImage(width, height, QImage::Format_RGB32));
                    failed += tjDecompress2(tj, bytes, (unsigned long)jpeg.size(), picture.bits(), width,
                                            int(picture.bytesPerLine()), height, TJPF_BGRX, 0) != 0;
                    benchmark::DoNotOptimize(picture);
                    if (into == Into::Kept)
                        kept[size_t(i)] = std::move(picture);
                }
                tjDestroy(tj);
            });
        for (std::thread& worker : workers)
            worker.join();
        if (failed > 0)
            state.SkipWithError("a frame did not load");
    }
    state.counters["frames/s"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate);
}

constexpr int kLimit = 200;
QString folder;
QStringList names;  // the file names of the frames, without the folder
double peakOverFrames = 0, peakMB = 0, framesMB = 0;
qsizetype peakFrames = 0;

qint64 StatusKB(const char* key)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLongLong();
    return 0;
}

// A player holding the first kLimit frames.
std::unique_ptr<TRAMPlayer> FilledPlayer()
{
    auto player = std::make_unique<TRAMPlayer>();
    bool loaded = false;
    player->OnLoaded = [&] { loaded = true; };
    player->LoadRange(folder, names.mid(0, kLimit), 1, kLimit, 1, false, nullptr);
    while (!loaded)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    player->OnLoaded = {};
    return player;
}

// Fills a player, measuring the growth of the peak resident size from before the fill; the kernel's
// peak is reset first. Runs before any other benchmark, so no other state is in memory.
void FillPlayerMeasuringPeak()
{
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const qint64 before = StatusKB("VmRSS:");
    const auto player = FilledPlayer();
    const qint64 peak = StatusKB("VmHWM:");
    qint64 frameBytes = 0;
    for (const QImage& frame : player->Bitmaps)
        frameBytes += frame.sizeInBytes();
    peakFrames = player->Bitmaps.size();
    peakMB = double(peak - before) / 1024.0;
    framesMB = double(frameBytes) / 1048576.0;
    peakOverFrames = framesMB > 0 ? peakMB / framesMB : 0;
}

void PeakMemory(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(peakOverFrames);
    state.counters["peak_MB"] = peakMB;
    state.counters["frames_MB"] = framesMB;
    state.counters["peak/frames"] = peakOverFrames;
    if (peakFrames != kLimit)
        state.SkipWithError("the cache did not fill");
}

std::unique_ptr<TRAMPlayer> appendPlayers[2];
int appendGrabs[2] = {0, 0};

// A grabbed frame joins the full cache. newFile: a file not cached yet, taken from the grabbed picture;
// else one already cached. The pictures of the frames that stay must not move. Each case keeps its own
// player across its repetitions: the files the cached case names must still be in its cache.
void AppendAtLimit(benchmark::State& state, bool newFile)
{
    std::unique_ptr<TRAMPlayer>& player = appendPlayers[newFile];
    if (!player)
        player = FilledPlayer();
    QImage grabbed(1920, 1080, QImage::Format_RGB32);
    grabbed.fill(QColor(40, 80, 120));
    // The play list rotates by one entry a grab; naming the entry that leaves keeps every file cached.
    int& grab = appendGrabs[newFile];
    QStringList box = names.mid(0, kLimit);
    int moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        box.last() = newFile ? QString("grab%1.jpg").arg(++grab) : names[grab++ % kLimit];
        std::set<const uchar*> before;
        for (const QImage& frame : player->Bitmaps)
            before.insert(frame.constBits());
        state.ResumeTiming();
        player->AppendGrabbedFrame(folder, box, kLimit, false, &grabbed);
        state.PauseTiming();
        // Every picture but a new one is one that was there before.
        const qsizetype kept = player->Bitmaps.size() - (newFile ? 1 : 0);
        for (qsizetype i = 0; i < kept; ++i)
            moved += !before.count(player->Bitmaps[i].constBits());
        state.ResumeTiming();
    }
    state.counters["moved_pictures"] = moved;
    if (moved > 0)
        state.SkipWithError("pictures were copied");
}

void ReferencePrepareGrabbed(benchmark::State& state)
{
    QImage grabbed(1920, 1080, QImage::Format_RGB32);
    grabbed.fill(QColor(40, 80, 120));
    ramframes::FrameFx fx;
    for (auto _ : state)
        benchmark::DoNotOptimize(ramframes::Prepare(grabbed, grabbed.size(), fx));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    folder = QCoreApplication::applicationDirPath() + "/ram_cache_bench_data/";
    Prepare(folder);
    for (const QString& file : files)
        names << QFileInfo(file).fileName();
    FillPlayerMeasuringPeak();
    benchmark::RegisterBenchmark("BM_Fill/1920x1080", Fill, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_Fill/1920x1080_half", Fill, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_Reference_SequentialDecode/1920x1080", ReferenceSequentialDecode)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_Reference_ParallelDecode/1920x1080", ReferenceParallelDecode, Into::Freed)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_Reference_ParallelDecodeKept/1920x1080", ReferenceParallelDecode, Into::Kept)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_Reference_ParallelDecodeIntoReady/1920x1080", ReferenceParallelDecode, Into::Ready)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_PeakMemory/200x1920x1080", PeakMemory)->Iterations(1)->Repetitions(1);
    benchmark::RegisterBenchmark("BM_AppendGrabbedFrame/at_limit_new_file", AppendAtLimit, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_AppendGrabbedFrame/at_limit_cached_file", AppendAtLimit, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Reference_PrepareGrabbed/1920x1080", ReferencePrepareGrabbed)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& player : appendPlayers)
        player.reset();
    return 0;
}
