// Thumbnails of 1,000 full-HD JPEG frames on the decode pool, as the update command makes them. Its
// companion script times vipsthumbnail on the same files, one process per core.
#include "core/decode_pool.h"
#include "core/jpeg_codec.h"
#include "timeline/thumbnails.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>
#include <benchmark/benchmark.h>

namespace {

constexpr int kFrames = 1000;

// The frames are kept beside the bench, so the reference script finds the same files.
QString DataFolder()
{
    return QCoreApplication::applicationDirPath() + "/thumbnails_bench_data/";
}

void WriteFrames()
{
    const QString folder = DataFolder();
    // The frames are written in ascending order, so the last name, frame0999.jpg, stands for the
    // whole set: once it exists the frames are not made again. A run that ended earlier starts at
    // 0 and writes over what it finds.
    if (QFileInfo::exists(folder + QString("frame%1.jpg").arg(kFrames - 1, 4, 10, QChar('0'))))
        return;
    QDir().mkpath(folder);
    for (int i = 0; i < kFrames; ++i) {
        QImage picture(1920, 1080, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 1920, 1080);
        // The hue moves on by 7 degrees a frame, so neighbouring files differ: frame 100 begins at
        // 700 % 360 = 340 and ends at 820 % 360 = 100.
        gradient.setColorAt(0, QColor::fromHsv(i * 7 % 360, 200, 220));
        gradient.setColorAt(1, QColor::fromHsv((i * 7 + 120) % 360, 180, 60));
        painter.fillRect(picture.rect(), gradient);
        painter.end();
        QByteArray bytes;
        if (!imagecodec::EncodeJpeg(picture, 90, bytes).ok())
            return;
        QFile file(folder + QString("frame%1.jpg").arg(i, 4, 10, QChar('0')));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
}

}  // namespace

static void BM_Thumbnails(benchmark::State& state)
{
    WriteFrames();
    const QString out = DataFolder() + "ours/";
    QDir().mkpath(out);
    for (auto _ : state) {
        // Each task releases one permit, and acquire(kFrames) holds the iteration until all have
        // done so. That wait also keeps out and done alive, which the tasks capture by reference.
        QSemaphore done;
        for (int i = 0; i < kFrames; ++i)
            DecodePool().start([i, &out, &done] {
                const QString name = QString("frame%1.jpg").arg(i, 4, 10, QChar('0'));
                // A failed thumbnail ends the process, since a task that left without its release
                // would keep acquire waiting for good.
                if (!thumbnails::Make({DataFolder() + name, out + name}, 75))
                    qFatal("no thumbnail");
                done.release();
            });
        done.acquire(kFrames);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
// Wall time is measured because the work runs on the pool's threads, not on the one that waits.
BENCHMARK(BM_Thumbnails)->Name("BM_Thumbnails/1000")->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
