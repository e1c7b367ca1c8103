// Project lines, marker files and the sequence folder scan, each beside a plain read, write or listing of
// the same bytes or folder.
#include "core/text_file.h"
#include "platform/memory_info.h"
#include "project/project_records.h"
#include "project/side_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Times the program's sequence line, marker file and folder routines on data made once in a
// temporary folder. Every benchmark takes its input from fixture(), which builds that data on its
// first call and hands out the same object afterwards. The writing benchmarks use file names of
// their own beside the fixture's files, and the scanned folder is a separate subfolder, so no run
// changes what another reads and the benchmarks may be filtered or reordered.
constexpr int kSequenceLines = 500;
constexpr int kMarkers = 1000;
constexpr int kFolderFiles = 100000;

struct Fixture {
    QTemporaryDir dir;
    QString sequencesFile, markersFile, scanFolder;
    QStringList sequenceLines;
    std::vector<TMarker> markers;

    Fixture()
    {
        // arg() replaces both %1 marks in the path: i = 7 gives
        // shot7_seq/@Still_01/shot7_00001.jpg, with 8 as the next argument. The paths are only
        // text here; no such pictures are made.
        for (int i = 0; i < kSequenceLines; ++i)
            sequenceLines.append(project_records::FormatSequenceLine(
                QString("/home/animator/ZTXProjects/Film/shot%1_seq/@Still_01/shot%1_00001.jpg").arg(i), i + 1,
                QString("shot%1").arg(i), 240, 95, 1, 1));
        sequencesFile = dir.path() + "/sequences.txt";
        text_file::Save(sequencesFile, sequenceLines);

        for (int i = 0; i < kMarkers; ++i) {
            TMarker m;
            m.Name = QString("Grid %1").arg(i);
            // Forty markers to a row, 18 apart across and 23 down: i = 999 lands in column 39 of
            // row 24, at X = 702, Y = 552.
            m.X = (i % 40) * 18;
            m.Y = (i / 40) * 23;
            m.Size = 5;
            m.Color = 12632256;
            m.Visible = true;
            markers.push_back(m);
        }
        markersFile = dir.path() + "/markers.kvm";
        side_files::SaveMarkerFile(markersFile, markers, true);

        scanFolder = dir.path() + "/scan_seq/";
        QDir().mkpath(scanFolder);
        const QByteArray folder = QFile::encodeName(scanFolder);
        for (int i = 1; i <= kFolderFiles; ++i) {
            // Six digits hold the largest number, 100000, so all names are equally long and sort
            // in number order. The first, f_000001.jpg, is the one BM_ScanSequenceFolder starts
            // from, so the two patterns must change together.
            const QByteArray name = folder + "f_" + QByteArray::number(i).rightJustified(6, '0') + ".jpg";
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd >= 0)
                ::close(fd);
        }
    }
};

Fixture& fixture()
{
    // Built on the first call rather than before main, so the memory setting and the
    // QCoreApplication are in place first.
    static Fixture f;
    return f;
}

QByteArray PlainRead(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Truncates any earlier file. The bytes still buffered are written out when f is destroyed, so a
// timed call includes the close, but nothing forces them to disk.
void PlainWrite(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

}  // namespace

static void BM_Reference_ReadSequenceBytes(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainRead(fixture().sequencesFile));
}
BENCHMARK(BM_Reference_ReadSequenceBytes);

static void BM_ReadSequenceLines(benchmark::State& state)
{
    for (auto _ : state) {
        // A new list each round, so entries from one round cannot change the work of the next.
        QStringList memo;
        // The file is read once a round and its lines are then parsed one by one, so the time
        // covers both.
        for (const QString& line : text_file::Read(fixture().sequencesFile).lines)
            project_records::ReadSequenceLine(line, memo, [](const project_records::SequenceLine&) { return 1; });
        benchmark::DoNotOptimize(memo);
    }
}
BENCHMARK(BM_ReadSequenceLines);

static void BM_Reference_WriteSequenceBytes(benchmark::State& state)
{
    // Read before the loop, so only the writing is timed.
    const QByteArray bytes = PlainRead(fixture().sequencesFile);
    const QString path = fixture().dir.path() + "/plain.txt";
    for (auto _ : state)
        PlainWrite(path, bytes);
}
BENCHMARK(BM_Reference_WriteSequenceBytes);

static void BM_WriteSequenceLines(benchmark::State& state)
{
    const QString path = fixture().dir.path() + "/saved.txt";
    for (auto _ : state)
        benchmark::DoNotOptimize(text_file::Save(path, fixture().sequenceLines));
}
BENCHMARK(BM_WriteSequenceLines);

static void BM_Reference_ReadMarkerBytes(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainRead(fixture().markersFile));
}
BENCHMARK(BM_Reference_ReadMarkerBytes);

static void BM_ReadMarkerFile(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(side_files::ReadMarkerFile(fixture().markersFile));
}
BENCHMARK(BM_ReadMarkerFile);

static void BM_Reference_WriteMarkerBytes(benchmark::State& state)
{
    const QByteArray bytes = PlainRead(fixture().markersFile);
    const QString path = fixture().dir.path() + "/plain.kvm";
    for (auto _ : state)
        PlainWrite(path, bytes);
}
BENCHMARK(BM_Reference_WriteMarkerBytes);

static void BM_SaveMarkerFile(benchmark::State& state)
{
    const QString path = fixture().dir.path() + "/saved.kvm";
    for (auto _ : state)
        benchmark::DoNotOptimize(side_files::SaveMarkerFile(path, fixture().markers, true));
}
BENCHMARK(BM_SaveMarkerFile);

static void BM_Reference_ListFolder(benchmark::State& state)
{
    const QByteArray folder = QFile::encodeName(fixture().scanFolder);
    for (auto _ : state) {
        DIR* d = ::opendir(folder.constData());
        int n = 0;
        // Counts the names without sorting or storing them; the test on the first character leaves
        // out the "." and ".." entries.
        while (dirent* e = ::readdir(d))
            n += e->d_name[0] != '.';
        ::closedir(d);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_Reference_ListFolder)->Unit(benchmark::kMillisecond);

static void BM_ListFolderFiles(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(project_records::ListFolderFiles(fixture().scanFolder));
}
BENCHMARK(BM_ListFolderFiles)->Unit(benchmark::kMillisecond);

static void BM_ScanSequenceFolder(benchmark::State& state)
{
    const QString first = fixture().scanFolder + "f_000001.jpg";
    for (auto _ : state) {
        // Sequence and list start empty each round, so every scan begins from the same state.
        TSequence sequence;
        QStringList list;
        project_records::ScanSequenceFolder(first, list, sequence);
        benchmark::DoNotOptimize(sequence.count);
    }
}
BENCHMARK(BM_ScanSequenceFolder)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    platform::KeepPictureMemory();  // as the program does; the reference gets it too
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Without this call, a benchmark that first reaches fixture() inside its loop would have the
    // creation of 100000 files in its time.
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
