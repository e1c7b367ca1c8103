// An export of 250 full-HD JPEG frames, transformed at their own size, to an MJPEG AVI and to PNG files.
// The frames are written into export_bench_data/frames/ beside this program; export_bench.ref.sh runs
// the ffmpeg command line and ImageMagick's mogrify on the same files.
#include "core/image_file_io.h"
#include "export/avi_sink.h"
#include "export/export_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFrames = 250;
constexpr int kWidth = 1920, kHeight = 1080;

QString DataFolder() { return QCoreApplication::applicationDirPath() + "/export_bench_data/"; }

// Smooth shapes with fine grain that move from frame to frame, as in a photographed sequence.
QImage MakeFrame(int n)
{
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const double fy = double(y) / kHeight;
        for (int x = 0; x < kWidth; ++x) {
            const double fx = double(x) / kWidth;
            quint32 h = quint32(x) * 2654435761u ^ quint32(y + n) * 40503u;
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            const int grain = int((h >> 24) & 0x1F) - 16;
            const double wave = std::sin(fx * 17.0 + n * 0.05 + std::cos(fy * 9.0) * 2.0) * 60.0;
            const int v = std::clamp(int(120 + wave * fy + grain), 0, 255);
            line[x] = qRgb(v, std::clamp(int(90 + wave) + grain, 0, 255), std::clamp(200 - v / 2, 0, 255));
        }
    }
    return picture;
}

QStringList Frames()
{
    static const QStringList list = [] {
        const QString folder = DataFolder() + "frames/";
        QDir().mkpath(folder);
        QStringList names;
        for (int i = 1; i <= kFrames; ++i) {
            const QString name = QString("f%1.jpg").arg(i, 4, 10, QChar('0'));
            if (!QFileInfo::exists(folder + name)) {
                ImageFileIO::JpegQuality = 90;
                if (!ImageFileIO::SaveImageFile(MakeFrame(i), folder + name).ok())
                    qFatal("cannot write %s", qPrintable(folder + name));
            }
            names << name;
        }
        return names;
    }();
    return list;
}

exportrun::ExportJob Job(const QString& format, const QString& chosenName)
{
    exportrun::ExportJob job;
    job.frameList = Frames();
    job.sourceFolder = DataFolder() + "frames/";
    job.sourceExt = ".jpg";
    job.sourceWidth = job.width = kWidth;
    job.sourceHeight = job.height = kHeight;
    job.aspect = double(kWidth) / kHeight;
    job.rseFrom = 1;
    job.rseTo = kFrames;
    job.pass.copyMode = false;
    job.format = format;
    job.fpsText = job.projectFpsText = "25";
    job.chosenName = chosenName;
    job.programFolder = DataFolder();
    for (size_t i = 0; i < avisink::CodecList().size(); ++i)
        if (avisink::CodecList()[i].name == "MJPEG")
            job.codec = int(i);
    return job;
}

void Run(benchmark::State& state, const exportrun::ExportJob& job)
{
    exportrun::ExportHost host;
    host.confirm = [](const QString&) { return true; };
    for (auto _ : state) {
        const exportrun::ExportResult r = exportrun::RunExport(job, host);
        if (r.outcome != exportrun::Outcome::Done || r.framesWritten != kFrames) {
            state.SkipWithError(("export failed: " + r.error).toStdString().c_str());
            return;
        }
    }
    state.counters["frames/s"] = benchmark::Counter(double(kFrames) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

void BM_ExportMjpegAvi(benchmark::State& state)
{
    QDir().mkpath(DataFolder() + "avi/");
    Run(state, Job("AVI", DataFolder() + "avi/clip"));
}
BENCHMARK(BM_ExportMjpegAvi)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_ExportPng(benchmark::State& state)
{
    QDir().mkpath(DataFolder() + "png/");
    Run(state, Job("PNG", DataFolder() + "png/clip"));
}
BENCHMARK(BM_ExportPng)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Frames();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
