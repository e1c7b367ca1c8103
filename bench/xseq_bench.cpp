// The X-Sequencer's row routines on long timelines, each beside building the strings it produces once
// (deep copies of prepared texts), and opening a timeline of 10,000 and 100,000 rows beside reading its
// file and listing its frame folder plainly (x_ref).
#include "core/talmo_str.h"
#include "core/text_file.h"
#include "project/project_records.h"
#include "timeline/xseq_rows.h"

#include "bench/interleaved.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kOpenRows = 10000;
constexpr double kFps = 25.0;

// Every frame held for three frames: one frame row and two X-frames per exposure.
xseq::Rows HeldRows(int count)
{
    xseq::Rows rows(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        rows[size_t(i)].file = "shot_" + QString::number(i / 3).rightJustified(5, u'0') + ".jpg";
    xseq::FinalizeAction(rows, 0, 1, kFps);
    return rows;
}

struct Fixture {
    xseq::Rows rows = HeldRows(kRows);
    QStringList frameNames, clipboard, numbers;

    Fixture()
    {
        for (int i = 0; i < int(rows.size()); ++i) {
            frameNames.append(xseq::FileOf(rows[size_t(i)].file));
            clipboard.append(rows[size_t(i)].file);
            numbers.append(rows.numbering.Number(i));
            numbers.append(rows.numbering.Timecode(i));
        }
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// A timeline of `count` rows saved as its .xsq, and the frames it names in the folder the opening lists.
struct OpenFixture {
    QTemporaryDir dir;
    QString file, frameFolder;

    explicit OpenFixture(int count)
    {
        const xseq::Rows open = HeldRows(count);
        file = dir.path() + "/shot.xsq";
        text_file::Save(file, xseq::FormatLines(open));
        frameFolder = dir.path() + "/frames/";
        QDir().mkpath(frameFolder);
        for (const xseq::Row& row : open) {
            const QByteArray name = QFile::encodeName(frameFolder + xseq::FileOf(row.file));
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
            if (fd >= 0)
                ::close(fd);
        }
    }
};

OpenFixture& openFixture(int count)
{
    static std::map<int, std::unique_ptr<OpenFixture>> made;
    std::unique_ptr<OpenFixture>& f = made[count];
    if (!f)
        f = std::make_unique<OpenFixture>(count);
    return *f;
}

// The strings built anew from their characters, the least a routine producing them can do.
QStringList DeepCopies(const QStringList& texts)
{
    QStringList out;
    out.reserve(texts.size());
    for (const QString& text : texts)
        out.append(QString(text.constData(), text.size()));
    return out;
}

}  // namespace

static void BM_Reference_BuildFrameNames(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(DeepCopies(fixture().frameNames));
}
BENCHMARK(BM_Reference_BuildFrameNames)->Unit(benchmark::kMillisecond);

static void BM_ApplyToFrameList(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(xseq::ApplyToFrameList(fixture().rows));
}
BENCHMARK(BM_ApplyToFrameList)->Unit(benchmark::kMillisecond);

static void BM_Reference_BuildNumbersAndTimecodes(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(DeepCopies(fixture().numbers));
}
BENCHMARK(BM_Reference_BuildNumbersAndTimecodes)->Unit(benchmark::kMillisecond);

static void BM_FinalizeAction(benchmark::State& state)
{
    xseq::Rows rows = fixture().rows;
    for (auto _ : state) {
        xseq::FinalizeAction(rows, 0, 1, kFps);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_FinalizeAction)->Unit(benchmark::kMillisecond);

static void BM_Reference_BuildClipboardTexts(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(DeepCopies(fixture().clipboard));
}
BENCHMARK(BM_Reference_BuildClipboardTexts)->Unit(benchmark::kMillisecond);

// 100,000 entries inserted in the middle of 100,000 rows.
static void BM_PasteInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        xseq::Rows rows = fixture().rows;
        state.ResumeTiming();
        rows = xseq::Paste(std::move(rows), kRows / 2, fixture().clipboard, xseq::PasteMode::Insert, false);
        benchmark::DoNotOptimize(rows.data());
        state.PauseTiming();
        rows = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteInsert)->Unit(benchmark::kMillisecond);

// The least an opening can do: the file's bytes read whole with read(2), and one listing of the frame
// folder with readdir.
size_t ReadAndList(const QString& file, const QString& folder)
{
    size_t total = 0;
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    if (fd >= 0) {
        static std::vector<char> buffer(size_t(64) << 20);
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
            total += size_t(n);
        ::close(fd);
    }
    if (DIR* d = ::opendir(QFile::encodeName(folder).constData())) {
        while (dirent* e = ::readdir(d))
            total += e->d_name[0] != '.';
        ::closedir(d);
    }
    return total;
}

// What opening a sequence does with its .xsq: read, the check that it is text, rows, frame list (with the
// listing of the frame folder it refreshes), renumbering, the check of the rows against that listing, whether
// the file needs writing again, and the unused files; beside reading the file and listing the folder plainly
// (ReadAndList), iteration by iteration, so that load from other work falls on both alike.
static void BM_OpenXSequence(benchmark::State& state)
{
    const OpenFixture& f = openFixture(int(state.range(0)));
    const QStringList extensions = startup::FrameFileExtensions();
    bench::AgainstReference(
        state,
        [&] {
            const QString text = text_file::Decode(text_file::ReadBytes(f.file).bytes);
            if (!text_file::IsText(text))
                state.SkipWithError("not text");
            xseq::Parsed parsed = xseq::ParseText(text, 1);
            const xseq::FrameList list = xseq::ApplyToFrameList(parsed.rows);
            const QStringList folderFiles = project_records::ListFolderFiles(f.frameFolder, extensions);
            xseq::FinalizeAction(parsed.rows, 0, 1, kFps);
            if (xseq::NamesMissingFrame(parsed.rows, folderFiles))
                state.SkipWithError("a frame is missing");
            const bool changed = !xseq::SameText(parsed.rows, text);
            benchmark::DoNotOptimize(xseq::UnusedFiles(folderFiles, list.files, ".jpg").size());
            benchmark::DoNotOptimize(list.files.size());
            benchmark::DoNotOptimize(changed);
        },
        [&] { benchmark::DoNotOptimize(ReadAndList(f.file, f.frameFolder)); });
}
BENCHMARK(BM_OpenXSequence)->Arg(kOpenRows)->Arg(kRows)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
