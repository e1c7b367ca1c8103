// The scopes of a full-HD frame beside one read pass over its bytes, and stepping a full-HD H.264 clip
// frame by frame beside ffmpeg decoding it (scopes_bench.ref.sh), a random seek beside ffmpeg decoding from
// the key frame before it.
#include "playback/clip_reader.h"
#include "playback/scopes.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <random>

namespace {

QImage Frame()
{
    QImage picture(1920, 1080, QImage::Format_BGR888);
    std::mt19937 random(7);
    for (int y = 0; y < picture.height(); ++y) {
        uchar* p = picture.scanLine(y);
        for (int x = 0; x < picture.width() * 3; ++x)
            p[x] = uchar(random());
    }
    return picture;
}

// The memory bound: every byte of the frame read once.
void BM_ReadPass(benchmark::State& state)
{
    const QImage picture = Frame();
    for (auto _ : state) {
        quint64 sum = 0;
        for (int y = 0; y < picture.height(); ++y) {
            const quint64* p = reinterpret_cast<const quint64*>(picture.constScanLine(y));
            for (qsizetype i = 0; i < picture.bytesPerLine() / 8; ++i)
                sum += p[i];
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadPass)->Unit(benchmark::kMillisecond);

// What one fed picture costs while both windows are open: the histograms, the sampled rows, the waveform.
void BM_HistogramAndWaveform(benchmark::State& state)
{
    const QImage picture = Frame();
    scopes::Histograms counts;
    QImage histogram, rows, waveform;
    for (auto _ : state) {
        scopes::GetHistograms(picture, counts);
        scopes::DrawHistogram(histogram, counts, true, true, true);
        scopes::SampleScopeRows(picture, rows);
        scopes::DrawWaveform(waveform, rows, scopes::TVtype::vtLum);
        benchmark::DoNotOptimize(waveform.constBits());
    }
}
BENCHMARK(BM_HistogramAndWaveform)->Unit(benchmark::kMillisecond);

// The clip the reference script decodes too: 250 full-HD H.264 frames, a key frame every 50.
QString Clip()
{
    const QString folder = QCoreApplication::applicationDirPath() + "/scopes_bench_data";
    QDir().mkpath(folder);
    const QString path = folder + "/clip.mp4";
    if (!QFileInfo::exists(path))
        QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25",
                                     "-frames:v", "250", "-c:v", "libx264", "-g", "50", "-pix_fmt", "yuv420p", path});
    return path;
}

void BM_ClipStepping(benchmark::State& state)
{
    const QString path = Clip();
    for (auto _ : state) {
        clip::ClipReader reader;
        if (reader.Open(path) != clip::OpenError::None) {
            state.SkipWithError("the clip does not open");
            return;
        }
        QImage frame;
        for (qint32 n = 0; n < reader.Info().frameCount; ++n)
            reader.ReadFrame(n, frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_ClipStepping)->Unit(benchmark::kMillisecond)->Iterations(3);

// Frames 99 and 149, each the last before a key frame: each seek decodes 50 frames from the key frame before.
void BM_ClipSeek(benchmark::State& state)
{
    const QString path = Clip();
    clip::ClipReader reader;
    if (reader.Open(path) != clip::OpenError::None) {
        state.SkipWithError("the clip does not open");
        return;
    }
    QImage frame;
    bool far = false;
    for (auto _ : state) {
        reader.ReadFrame(far ? 149 : 99, frame);  // alternating, so each read seeks 50 frames back
        far = !far;
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_ClipSeek)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

// The scopes draw their labels with fonts, which need the application object.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
