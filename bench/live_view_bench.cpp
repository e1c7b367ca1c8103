// Camera live view at a typical body's live-view size (1056 x 704): frames fetched on the session's
// live-view thread, one in flight, and decoded and stretched into the 720 x 480 live-view picture as they
// are handed over. BM_LiveView_1056x704 fetches from a body that replays the simulated camera's JPEGs (a
// real body makes its frames itself); BM_LiveView_SimulatedBody_1056x704 fetches from the simulated camera,
// which also renders and encodes each frame on the host. BM_Reference_TurboJpegDecode decodes the same
// JPEGs with TurboJPEG alone on one thread: the rate a delivery cannot beat.
#include "capture/camera_session.h"
#include "capture/live_view.h"
#include "capture/simulated_camera.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <vector>

namespace {

const char* kCameras = "Bench=canon:testsrc2=size=1056x704:rate=25";

const std::vector<QByteArray>& BodyJpegs();

// A body that sends the recorded JPEGs in turn and takes every setting.
class ReplayBody final : public stillcam::Camera {
public:
    stillcam::DeviceInfo Info() const override { return {"replay", "Replay", 1}; }
    stillcam::Error OpenSession() override { return stillcam::Ok; }
    stillcam::Error CloseSession() override { return stillcam::Ok; }
    void SetEventSink(stillcam::EventSink) override {}
    stillcam::Error GetProperty(quint32, qint64&) override { return stillcam::ErrUnsupported; }
    stillcam::Error GetStringProperty(quint32, QString&) override { return stillcam::ErrUnsupported; }
    stillcam::Error SetProperty(quint32, quint32) override { return stillcam::Ok; }
    stillcam::Error SetStringProperty(quint32, const QString&) override { return stillcam::Ok; }
    stillcam::Error SetPointProperty(quint32, qint32, qint32) override { return stillcam::Ok; }
    stillcam::Error GetPropertyDesc(quint32, stillcam::PropertyDesc&) override { return stillcam::ErrUnsupported; }
    stillcam::Error SendStatusCommand(quint32) override { return stillcam::Ok; }
    stillcam::Error SendCommand(quint32, quint32) override { return stillcam::Ok; }
    stillcam::Error SetCapacity(qint64, qint32, bool) override { return stillcam::Ok; }
    stillcam::Error GetDirectoryItemInfo(const stillcam::DirectoryItem&, stillcam::DirectoryItemInfo&) override
    {
        return stillcam::ErrInternal;
    }
    stillcam::Error Download(const stillcam::DirectoryItem&, const QString&, const stillcam::Progress&) override
    {
        return stillcam::ErrInternal;
    }
    stillcam::Error DownloadComplete(const stillcam::DirectoryItem&) override { return stillcam::Ok; }
    stillcam::Error DownloadEvfImage(stillcam::EvfFrame& frame) override
    {
        const std::vector<QByteArray>& jpegs = BodyJpegs();
        frame.jpeg = jpegs[next_++ % jpegs.size()];
        frame.coordWidth = 1056;
        frame.coordHeight = 704;
        return stillcam::Ok;
    }

private:
    size_t next_ = 0;
};

class ReplayBackend final : public stillcam::Backend {
public:
    stillcam::CameraList List() override { return {std::make_shared<ReplayBody>()}; }
};

// The session's delivered frames, counted; every frame is rendered as the remote window renders it.
struct Viewer {
    explicit Viewer(bool replay)
    {
        qputenv("ZOETRIX_STILL_CAMERAS", replay ? "" : kCameras);
        simcam::Reset();
        stillcam::ClearBackends();
        if (replay)
            stillcam::RegisterBackend(std::make_shared<ReplayBackend>());
        master = std::make_unique<TAppMaster>([this](const TCameraMessage& m) { ready += m.message == appmaster::kEvfFrameMessage; }, 0);
        master->OpenSession();
        master->OnEvfFrame = [this](const QByteArray& jpeg, QPoint, QSize, int) {
            if (liveview::RenderEvfPicture(jpeg, frame, full, picture))
                ++rendered;
        };
        master->ResumeEvf();
    }
    // One frame through: fetched (the next is fetched meanwhile), handed over, rendered.
    void Next()
    {
        const int before = ready;
        while (ready == before)
            master->DownloadEVFImage();
        master->DeliverEVFFrame();
    }
    std::unique_ptr<TAppMaster> master;
    int ready = 0;
    qint64 rendered = 0;
    QImage frame, picture;
    QSize full;
};

void LiveView(benchmark::State& state, bool replay)
{
    if (BodyJpegs().empty()) {
        state.SkipWithError("the simulated body gave no frames");
        return;
    }
    Viewer viewer(replay);
    viewer.Next();
    for (auto _ : state)
        viewer.Next();
    state.SetItemsProcessed(viewer.rendered - 1);
    state.counters["frame_w"] = viewer.full.width();
}

void BM_LiveView_1056x704(benchmark::State& state) { LiveView(state, true); }
void BM_LiveView_SimulatedBody_1056x704(benchmark::State& state) { LiveView(state, false); }

// The body's own JPEGs, fetched once.
const std::vector<QByteArray>& BodyJpegs()
{
    static const std::vector<QByteArray> jpegs = [] {
        qputenv("ZOETRIX_STILL_CAMERAS", kCameras);
        simcam::Reset();
        stillcam::ClearBackends();
        std::vector<QByteArray> out;
        const stillcam::CameraList bodies = (appmaster::RegisterBackends(), stillcam::ListCameras());
        for (int i = 0; !bodies.empty() && i < 50; ++i) {
            stillcam::EvfFrame frame;
            if (bodies[0]->DownloadEvfImage(frame) == stillcam::Ok)
                out.push_back(frame.jpeg);
        }
        return out;
    }();
    return jpegs;
}

void BM_Reference_TurboJpegDecode_1056x704(benchmark::State& state)
{
    const std::vector<QByteArray>& jpegs = BodyJpegs();
    if (jpegs.empty()) {
        state.SkipWithError("the simulated body gave no frames");
        return;
    }
    tjhandle decoder = tjInitDecompress();
    std::vector<unsigned char> pixels(size_t(1056) * 704 * 4);
    size_t i = 0;
    for (auto _ : state) {
        const QByteArray& jpeg = jpegs[i++ % jpegs.size()];
        tjDecompress2(decoder, reinterpret_cast<const unsigned char*>(jpeg.constData()), jpeg.size(), pixels.data(),
                      1056, 0, 704, TJPF_BGRX, 0);
        benchmark::DoNotOptimize(pixels.data());
    }
    tjDestroy(decoder);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_LiveView_1056x704)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LiveView_SimulatedBody_1056x704)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Reference_TurboJpegDecode_1056x704)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
