// Inserting one frame at the start of a 10,000-frame sequence renames every file after it; taking the
// insert back renames them again. BM_Reference_RenameUp and BM_Reference_RenameDown do the same renames
// with a plain loop of rename() calls, the floor of what the file system allows. The sequence lives in a
// temporary folder for the run only.
#include "project/frame_ops.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kFrames = 10000;
const frame_ops::FrameNaming kNaming{"shot_", 5, ".jpg"};
QString folder;
QStringList frames;

void Prepare(const QString& root)
{
    folder = root + "/Shot_seq/";
    QDir().mkpath(folder);
    frames.clear();
    for (int n = 1; n <= kFrames; ++n) {
        frames << frame_ops::FrameFileName(kNaming, n);
        QFile f(folder + frames.last());
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
    }
}

bool WriteNew(const QString& path, QString*)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly) && f.write("n") == 1;
}

frame_ops::EditResult Insert() { return frame_ops::InsertFrames(WriteNew, 0, 1, frames, kNaming, folder, "Shot"); }

frame_ops::EditResult TakeBack(const QStringList& list)
{
    return frame_ops::CloseGap(0, 1, list, kNaming, folder, QDateTime::currentDateTime());
}

void BM_InsertFrameAtStart(benchmark::State& state)
{
    for (auto _ : state) {
        const frame_ops::EditResult inserted = Insert();
        state.PauseTiming();
        if (inserted.payload.isEmpty() || TakeBack(inserted.frameList).payload.isEmpty())
            state.SkipWithError("the insert or its undo failed");
        state.ResumeTiming();
    }
}

void BM_UndoInsertAtStart(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const frame_ops::EditResult inserted = Insert();
        state.ResumeTiming();
        if (inserted.payload.isEmpty() || TakeBack(inserted.frameList).payload.isEmpty())
            state.SkipWithError("the insert or its undo failed");
    }
}

// Every file one number up, highest first, and back.
void RenameAll(int step)
{
    const auto one = [step](int n) {
        const QByteArray from = QFile::encodeName(folder + frame_ops::FrameFileName(kNaming, n));
        const QByteArray to = QFile::encodeName(folder + frame_ops::FrameFileName(kNaming, n + step));
        std::rename(from.constData(), to.constData());
    };
    if (step > 0)
        for (int n = kFrames; n >= 1; --n)
            one(n);
    else
        for (int n = 2; n <= kFrames + 1; ++n)
            one(n);
}

void BM_Reference_RenameUp(benchmark::State& state)
{
    for (auto _ : state) {
        RenameAll(1);
        state.PauseTiming();
        RenameAll(-1);
        state.ResumeTiming();
    }
}

void BM_Reference_RenameDown(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        RenameAll(1);
        state.ResumeTiming();
        RenameAll(-1);
    }
}

BENCHMARK(BM_InsertFrameAtStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoInsertAtStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference_RenameUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference_RenameDown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    Prepare(root.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
