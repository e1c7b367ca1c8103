// Activating a sequence of 10,000 frames: its folder plan, the scan of its frame folder and the read of its
// exposure rows; BM_Reference_ListAndReadRows lists the same folder and reads the same rows file the plain way.
// The sequence lives in a temporary folder for the run only.
#include "core/records.h"
#include "core/text_file.h"
#include "platform/memory_info.h"
#include "project/project_records.h"
#include "project/sequence_table.h"
#include "timeline/xseq_rows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFrames = 10000;
QString sequenceFolder, stillFolder, rowsFile;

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

// The rows as the timeline's opening reads them: the bytes, the check that they are text, the rows.
xseq::Parsed ReadRows()
{
    const text_file::BytesResult file = text_file::ReadBytes(rowsFile);
    const QString text = file.ok ? text_file::Decode(file.bytes) : QString();
    return text_file::IsText(text) ? xseq::ParseText(text, 1) : xseq::Parsed();
}

void Activate()
{
    const sequence_table::SequencePaths paths =
        sequence_table::PlanSequencePaths(sequenceFolder, QString(), false, 0, 0, sequence_table::FolderEntries);
    QStringList listed;
    TSequence sequence;
    project_records::ScanSequenceFolder(paths.still[0] + FrameName(1), listed, sequence);
    const xseq::Parsed rows = ReadRows();
    benchmark::DoNotOptimize(rows.rows.size() + listed.size());
}

// One readdir listing of the frame folder and one read(2) of the rows file.
void ListAndReadRows(std::vector<char>& buffer)
{
    DIR* d = ::opendir(QFile::encodeName(stillFolder).constData());
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d))
        if (e->d_name[0] != '.')
            names.emplace_back(e->d_name);
    ::closedir(d);
    const int fd = ::open(QFile::encodeName(rowsFile).constData(), O_RDONLY);
    benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
    ::close(fd);
    benchmark::DoNotOptimize(names.data());
}

void BM_ActivateSequence(benchmark::State& state)
{
    for (auto _ : state)
        Activate();
}

void BM_Reference_ListAndReadRows(benchmark::State& state)
{
    std::vector<char> buffer(size_t(QFileInfo(rowsFile).size()) + 1);
    for (auto _ : state)
        ListAndReadRows(buffer);
}

}  // namespace

BENCHMARK(BM_ActivateSequence)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference_ListAndReadRows)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    platform::KeepPictureMemory();  // as the program does; the reference gets it too
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    PrepareSequence(root.path() + "/");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
