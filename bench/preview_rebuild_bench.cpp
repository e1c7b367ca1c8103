// Rebuilding the previews of 200 stills of 6000x4000 at the proxy width: our build on the decode pool,
// DCT-scaled, against an outside thumbnailer (vipsthumbnail when installed, else ImageMagick's convert with a
// jpeg:size hint) run on the same files with one process per core. The stills live in a temporary folder
// for the run only. BENCH_PREVIEW_FILES sets a smaller count where disk or time is short.
#include "core/image_file_io.h"
#include "project/preview_build.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kProxyWidth = 1280;
constexpr int kQuality = 80;
int previews = 200;
QString stillFolder, ourFolder, theirFolder, tool;
QStringList files;

void PrepareStills(const QString& root)
{
    stillFolder = root + "/stills/";
    ourFolder = root + "/ours/";
    theirFolder = root + "/theirs/";
    for (const QString& folder : {stillFolder, ourFolder, theirFolder})
        QDir().mkpath(folder);
    // A camera-like picture: smooth shading with fine detail, so the codec has real work.
    QImage picture(6000, 4000, QImage::Format_BGR888);
    for (int y = 0; y < picture.height(); ++y) {
        uchar* line = picture.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            line[3 * x] = uchar(x / 24 + ((x * y) & 15));
            line[3 * x + 1] = uchar(y / 16 + ((x ^ y) & 31));
            line[3 * x + 2] = uchar((x + y) / 40 + ((x * 7 + y * 3) & 7));
        }
    }
    ImageFileIO::JpegQuality = 90;
    const QString first = stillFolder + "shot_00001.jpg";
    if (!ImageFileIO::SaveImageFile(picture, first).ok())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(first));
    files << "shot_00001.jpg";
    // Copies of one encoded picture: each file is decoded in full all the same.
    for (int n = 2; n <= previews; ++n) {
        files << QString("shot_%1.jpg").arg(n, 5, 10, QChar('0'));
        QFile::copy(first, stillFolder + files.last());
    }
}

void BM_RebuildPreviews(benchmark::State& state)
{
    for (auto _ : state) {
        const preview_build::Outcome outcome =
            preview_build::Build(preview_build::Jobs(files, stillFolder, ourFolder), kProxyWidth, kQuality, {});
        if (outcome.failed || outcome.done != previews)
            state.SkipWithError("the previews were not all written");
        benchmark::DoNotOptimize(outcome.done);
    }
    state.counters["files"] = previews;
}

QStringList ToolArguments(const QString& file)
{
    if (tool.endsWith("vipsthumbnail"))
        return {stillFolder + file, "--size", QString::number(kProxyWidth), "-o",
                theirFolder + "%s.jpg[Q=" + QString::number(kQuality) + "]"};
    // The hint lets libjpeg decode at a scale of at least twice the thumbnail, as a DCT-scaled decode does.
    return {"-define", QString("jpeg:size=%1x%2").arg(2 * kProxyWidth).arg(2 * kProxyWidth * 2 / 3),
            stillFolder + file, "-thumbnail", QString("%1x").arg(kProxyWidth), "-quality", QString::number(kQuality),
            theirFolder + file};
}

// One process per file, as many at a time as there are cores.
bool RunTool()
{
    bool ok = true;
    QList<QProcess*> running;
    qsizetype next = 0;
    while (next < files.size() || !running.isEmpty()) {
        while (running.size() < QThread::idealThreadCount() && next < files.size()) {
            auto* process = new QProcess;
            process->start(tool, ToolArguments(files[next++]));
            running.append(process);
        }
        QProcess* oldest = running.takeFirst();
        ok &= oldest->waitForFinished(-1) && oldest->exitStatus() == QProcess::NormalExit && oldest->exitCode() == 0;
        delete oldest;
    }
    return ok;
}

void BM_Reference_Thumbnailer(benchmark::State& state)
{
    if (tool.isEmpty()) {
        state.SkipWithError("neither vipsthumbnail nor ImageMagick's convert is installed");
        return;
    }
    for (auto _ : state)
        if (!RunTool())
            state.SkipWithError("the thumbnailer failed");
    state.counters["files"] = previews;
}

}  // namespace

BENCHMARK(BM_RebuildPreviews)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Reference_Thumbnailer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const int count = qEnvironmentVariableIntValue("BENCH_PREVIEW_FILES"); count > 0)
        previews = count;
    tool = QStandardPaths::findExecutable("vipsthumbnail");
    if (tool.isEmpty() && QProcess::execute("sh", {"-c", "convert -version | grep -q ImageMagick"}) == 0)
        tool = QStandardPaths::findExecutable("convert");
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    PrepareStills(root.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
