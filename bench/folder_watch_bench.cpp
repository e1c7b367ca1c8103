// One poll pass of a monitored folder holding 10,000 pictures it has already seen (the pass a watcher runs
// every second while nothing arrives). BM_Reference_ListFolder lists the same folder the plain way: every
// entry's name and modification time through readdir and fstatat.
#include "capture/watch_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kFiles = 10000;
QString folder;

void PrepareFolder(const QString& root)
{
    folder = root + "monitored/";
    QDir().mkpath(folder);
    for (int n = 1; n <= kFiles; ++n) {
        QFile f(folder + QString("IMG_%1.JPG").arg(n, 5, 10, QChar('0')));
        if (!f.exists() && f.open(QIODevice::WriteOnly))
            f.write("x");
    }
}

void BM_WatchPass(benchmark::State& state)
{
    TWatchFolder watch;
    watch.SetFindPath(folder);
    watch.SetEnter(true);
    watch.Pass();  // records what is there
    for (auto _ : state)
        watch.Pass();
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_Reference_ListFolder(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(folder);
    for (auto _ : state) {
        std::vector<std::pair<std::string, long>> entries;
        DIR* dir = opendir(path.constData());
        if (!dir) {
            state.SkipWithError("no folder");
            return;
        }
        while (const dirent* entry = readdir(dir)) {
            struct stat st {};
            if (entry->d_name[0] != '.' && fstatat(dirfd(dir), entry->d_name, &st, 0) == 0)
                entries.emplace_back(entry->d_name, st.st_mtim.tv_sec);
        }
        closedir(dir);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

}  // namespace

BENCHMARK(BM_WatchPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference_ListFolder)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    PrepareFolder(QCoreApplication::applicationDirPath() + "/folder_watch_bench_data/");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
