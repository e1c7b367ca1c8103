// A still camera's release at 1920x1280 until the frame is on disk: the session controller releases the
// simulated body, downloads the picture beside the target, copies it into place with its sync, and the
// stored file's preview is decoded as the window shows it. BM_Reference_WriteSyncAndPreview does the
// simulated body's own work too (it renders and encodes each picture, which a real body spends inside the
// camera; BM_SimulatedBodyRelease alone), then writes the same JPEG bytes to a file with the same sync and
// decodes the same preview with TurboJPEG alone.
#include "capture/camera_session.h"
#include "capture/simulated_camera.h"
#include "core/jpeg_codec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <vector>

namespace {

constexpr int kWidth = 1920, kHeight = 1280;
const QSize kPreview(kWidth / 4, kHeight / 4);

struct Session {
    std::vector<TCameraMessage> posted;
    std::unique_ptr<TAppMaster> master;

    Session()
    {
        qputenv("ZOETRIX_STILL_CAMERAS", QByteArray("Bench=canon:testsrc2=size=") + QByteArray::number(kWidth) + "x" +
                                             QByteArray::number(kHeight) + ":rate=25");
        simcam::Reset();
        master = std::make_unique<TAppMaster>([this](const TCameraMessage& m) { posted.push_back(m); }, 0);
        master->SetEventHandlers();
        master->OpenSession();
        master->SetSaveToHost();
    }
    // The simulated body's own work for one release: it renders and encodes the picture.
    bool BodyRelease()
    {
        posted.clear();
        if (master->TakePicture() != stillcam::Ok || posted.empty())
            return false;
        for (const TCameraMessage& m : posted)
            m.camera->DownloadComplete(m.item);
        return true;
    }
    bool Release(const QString& folder, QString& stored)
    {
        posted.clear();
        if (master->TakePicture() != stillcam::Ok || posted.empty())
            return false;
        return master->DownloadImage(posted.front().item, folder, {}, &stored) == stillcam::Ok && !stored.isEmpty();
    }
};

void ReleaseToStored(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Shots/";
    QDir().mkpath(folder);
    Session session;
    QString stored;
    for (auto _ : state) {
        if (!session.Release(folder, stored)) {
            state.SkipWithError("release failed");
            break;
        }
        QFile file(stored);
        QImage preview;
        if (!file.open(QIODevice::ReadOnly) ||
            !imagecodec::DecodeJpeg(file.readAll(), preview, imagecodec::JpegMode::Strict, kPreview).ok()) {
            state.SkipWithError("preview failed");
            break;
        }
        file.close();
        QFile::remove(stored);
    }
}

void SimulatedBodyRelease(benchmark::State& state)
{
    Session session;
    for (auto _ : state) {
        if (!session.BodyRelease()) {
            state.SkipWithError("release failed");
            break;
        }
    }
}

void ReferenceWriteSyncAndPreview(benchmark::State& state)
{
    QTemporaryDir dir;
    QByteArray jpeg;
    {
        const QString folder = dir.path() + "/first/";
        QDir().mkpath(folder);
        Session session;
        QString stored;
        QFile file;
        if (!session.Release(folder, stored) || (file.setFileName(stored), !file.open(QIODevice::ReadOnly))) {
            state.SkipWithError("no picture");
            return;
        }
        jpeg = file.readAll();
    }
    tjhandle tj = tjInitDecompress();
    std::vector<unsigned char> pixels(size_t(kPreview.width()) * size_t(kPreview.height()) * 3);
    const QString path = dir.path() + "/frame.jpg";
    Session body;
    for (auto _ : state) {
        // The simulated body's own work, as the release above has it.
        if (!body.BodyRelease()) {
            state.SkipWithError("release failed");
            break;
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size() || !file.commit())
            state.SkipWithError("write failed");
        if (tjDecompress2(tj, reinterpret_cast<const unsigned char*>(jpeg.constData()), (unsigned long)jpeg.size(),
                          pixels.data(), kPreview.width(), 0, kPreview.height(), TJPF_BGR, 0) != 0)
            state.SkipWithError("decode failed");
        QFile::remove(path);
    }
    tjDestroy(tj);
}

}  // namespace

BENCHMARK(ReleaseToStored)->Name("BM_ReleaseToStored/1920x1280")->Unit(benchmark::kMillisecond);
BENCHMARK(SimulatedBodyRelease)->Name("BM_SimulatedBodyRelease/1920x1280")->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceWriteSyncAndPreview)
    ->Name("BM_Reference_WriteSyncAndPreview/1920x1280")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
