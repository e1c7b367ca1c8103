// The X-Sequencer's row routines on long timelines, each beside building the strings it produces once
// (deep copies of prepared texts), and opening a timeline beside reading its file.
#include "core/talmo_str.h"
#include "core/text_file.h"
#include "timeline/xseq_rows.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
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
    QTemporaryDir dir;
    xseq::Rows rows = HeldRows(kRows);
    QStringList frameNames, clipboard, numbers;
    QString openFile;

    Fixture()
    {
        for (const xseq::Row& row : rows) {
            frameNames.append(xseq::FileOf(row.file));
            clipboard.append(row.file);
            numbers.append(row.number);
            numbers.append(row.timecode);
        }
        openFile = dir.path() + "/shot.xsq";
        text_file::Save(openFile, xseq::FormatLines(HeldRows(kOpenRows)));
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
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

static void BM_Reference_ReadXsqFile(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(text_file::Read(fixture().openFile));
}
BENCHMARK(BM_Reference_ReadXsqFile)->Unit(benchmark::kMillisecond);

// What opening a sequence does with its .xsq: read, rows, frame list, renumbering, and the check whether
// the file needs writing again.
static void BM_OpenXSequence(benchmark::State& state)
{
    for (auto _ : state) {
        const text_file::ReadResult file = text_file::Read(fixture().openFile);
        xseq::Parsed parsed = xseq::ParseLines(file.lines, 1);
        const xseq::FrameList list = xseq::ApplyToFrameList(parsed.rows);
        xseq::FinalizeAction(parsed.rows, 0, 1, kFps);
        const bool changed = !xseq::SameLines(parsed.rows, file.lines);
        benchmark::DoNotOptimize(list.files.size());
        benchmark::DoNotOptimize(changed);
    }
}
BENCHMARK(BM_OpenXSequence)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
