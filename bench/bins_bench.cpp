// Opening a variant of 10,000 rows beside reading its file, and the unused-files check over 100,000 files
// beside listing their folder. Each pair is timed iteration by iteration, so load from other work falls on
// both alike; the counters x_read and x_list are the fastest of ours over the fastest reference.
#include "core/text_file.h"
#include "timeline/xseq_bins.h"
#include "timeline/xseq_rows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kVariantRows = 10000;
constexpr int kFolderFiles = 100000;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct Fixture {
    QTemporaryDir dir;
    QString root, frames;
    QStringList frameList;

    Fixture()
    {
        root = dir.path() + "/seq/";
        const QString variant = root + "X-Files/X-Seq/var2026030412050917/";
        QDir().mkpath(variant);
        xseq::Rows rows(static_cast<size_t>(kVariantRows));
        for (int i = 0; i < kVariantRows; ++i)
            rows[size_t(i)].file = "shot_" + QString::number(i / 2).rightJustified(5, u'0') + ".jpg";
        xseq::FinalizeAction(rows, 0, 1, 25.0);
        text_file::Save(variant + "seq.xsq", xseq::FormatLines(rows));
        text_file::Save(variant + "seq_history.xsq", {"00001_undo_seq.xsq"});

        // A folder of frames of which every tenth is used by no row.
        frames = dir.path() + "/frames/";
        QDir().mkpath(frames);
        for (int i = 0; i < kFolderFiles; ++i) {
            const QString name = "take_" + QString::number(i).rightJustified(6, u'0') + ".jpg";
            QFile(frames + name).open(QIODevice::WriteOnly);
            if (i % 10 != 0)
                frameList << name.toUpper();
        }
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

QStringList ListFolder(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

}  // namespace

// What opening a variant does with its files: find its row file by its history list, read it, check it is
// text, and take its rows and frame list.
static void BM_OpenVariant(benchmark::State& state)
{
    double fastestRead = 1e30, fastestOpen = 1e30;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(text_file::Read(fixture().root + "X-Files/X-Seq/var2026030412050917/seq.xsq"));
        const auto t1 = Clock::now();
        const QString file = xseq::VariantFileOf(fixture().root, "var2026030412050917");
        const QString text = text_file::Decode(text_file::ReadBytes(file).bytes);
        if (!text_file::IsText(text))
            state.SkipWithError("not text");
        xseq::Parsed parsed = xseq::ParseText(text, 1);
        benchmark::DoNotOptimize(xseq::ApplyToFrameList(parsed.rows).files.size());
        const auto t2 = Clock::now();
        fastestRead = std::min(fastestRead, Seconds(t0, t1));
        fastestOpen = std::min(fastestOpen, Seconds(t1, t2));
        state.SetIterationTime(Seconds(t1, t2));
    }
    state.counters["x_read"] = fastestOpen / fastestRead;
}
BENCHMARK(BM_OpenVariant)->UseManualTime()->Unit(benchmark::kMillisecond);

// The check lists the folder and compares every name with the frame list without case.
static void BM_UnusedFiles(benchmark::State& state)
{
    double fastestList = 1e30, fastestCheck = 1e30;
    size_t unused = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ListFolder(fixture().frames).size());
        const auto t1 = Clock::now();
        unused = xseq::UnusedFiles(ListFolder(fixture().frames), fixture().frameList, ".jpg").size();
        const auto t2 = Clock::now();
        fastestList = std::min(fastestList, Seconds(t0, t1));
        fastestCheck = std::min(fastestCheck, Seconds(t1, t2));
        state.SetIterationTime(Seconds(t1, t2));
    }
    if (unused != size_t(kFolderFiles / 10))
        state.SkipWithError("wrong unused count");
    state.counters["x_list"] = fastestCheck / fastestList;
}
BENCHMARK(BM_UnusedFiles)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
