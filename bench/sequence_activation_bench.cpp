// Activating a sequence of 10,000 frames: its folder plan, the scan of its frame folder and the read of its
// exposure rows; BM_Reference_ListAndReadRows lists the same folder and reads the same rows the plain way.
// Rebuilding 200 previews of 6000x4000 JPEGs at the proxy width on the decode pool, DCT-scaled;
// sequence_activation_bench.ref.sh times an outside thumbnailer on the same files when one is installed.
#include "core/image_file_io.h"
#include "core/records.h"
#include "core/text_file.h"
#include "project/preview_build.h"
#include "project/project_records.h"
#include "project/sequence_table.h"
#include "timeline/xseq_rows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int kFrames = 10000;
constexpr int kPreviews = 200;
QString sequenceFolder, stillFolder, rowsFile, bigFolder;

QString FrameName(int n) { return QString("shot_%1.jpg").arg(n, 5, 10, QChar('0')); }

void PrepareSequence(const QString& root)
{
    sequenceFolder = root + "Shot_seq/";
    stillFolder = sequenceFolder + "@Still_01/";
    rowsFile = sequenceFolder + "X-Files/X-Seq/Shot_seq.xsq";
    QDir().mkpath(stillFolder);
    QDir().mkpath(sequenceFolder + "X-Files/X-Seq");
    QStringList files;
    for (int n = 1; n <= kFrames; ++n) {
        files << FrameName(n);
        QFile f(stillFolder + files.last());
        if (!f.exists() && f.open(QIODevice::WriteOnly))
            f.write("x");
    }
    QFile rows(rowsFile);
    if (rows.open(QIODevice::WriteOnly))
        rows.write(text_file::Encode(xseq::FormatLines(xseq::FromFrameList(files, 1, 25))));
}

QStringList ReadRows()
{
    QFile f(rowsFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return text_file::SplitLines(text_file::Decode(f.readAll()));
}

void BM_ActivateSequence(benchmark::State& state)
{
    for (auto _ : state) {
        const sequence_table::SequencePaths paths = sequence_table::PlanSequencePaths(
            sequenceFolder, QString(), false, 0, 0, sequence_table::FolderEntries);
        QStringList listed;
        TSequence sequence;
        project_records::ScanSequenceFolder(paths.still[0] + FrameName(1), listed, sequence);
        const xseq::Parsed rows = xseq::ParseLines(ReadRows(), 1);
        benchmark::DoNotOptimize(rows.rows.size() + listed.size());
    }
}

void BM_Reference_ListAndReadRows(benchmark::State& state)
{
    for (auto _ : state) {
        const QStringList listed = QDir(stillFolder).entryList(QDir::Files, QDir::Name);
        const xseq::Parsed rows = xseq::ParseLines(ReadRows(), 1);
        benchmark::DoNotOptimize(rows.rows.size() + listed.size());
    }
}

void PrepareBigStills(const QString& root)
{
    bigFolder = root + "big/";
    QDir().mkpath(bigFolder + "prev/");
    QImage picture(6000, 4000, QImage::Format_BGR888);
    for (int y = 0; y < picture.height(); ++y) {
        uchar* line = picture.scanLine(y);
        for (int x = 0; x < picture.width() * 3; ++x)
            line[x] = uchar((x * 7 + y * 3) ^ (x >> 5));
    }
    ImageFileIO::JpegQuality = 90;
    for (int n = 1; n <= kPreviews; ++n)
        if (!QFileInfo::exists(bigFolder + FrameName(n)))
            (void)ImageFileIO::SaveImageFile(picture, bigFolder + FrameName(n));
}

void BM_RebuildPreviews(benchmark::State& state)
{
    QStringList files;
    for (int n = 1; n <= kPreviews; ++n)
        files << FrameName(n);
    for (auto _ : state) {
        const preview_build::Outcome outcome =
            preview_build::Build(preview_build::Jobs(files, bigFolder, bigFolder + "prev/"), 1280, 80, {});
        benchmark::DoNotOptimize(outcome.done);
    }
}

}  // namespace

BENCHMARK(BM_ActivateSequence)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference_ListAndReadRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildPreviews)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString root = QCoreApplication::applicationDirPath() + "/sequence_activation_bench_data/";
    PrepareSequence(root);
    PrepareBigStills(root);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
