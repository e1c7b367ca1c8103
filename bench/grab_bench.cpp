// The storing side of a grab at full HD, JPEG quality 95: the file plan, the folders and the save through
// the program's writer, as the grab routine runs them with its waits at zero. BM_Reference_EncodeAndWrite
// encodes the same picture with TurboJPEG alone into a reused buffer and writes the bytes to a file beside
// the target renamed over it, as the program commits a save (it does no fsync): the
// floor of a grab that stores one frame. BM_GrabAverageAndStore adds the short average a video grab makes of
// three live frames.
#include "capture/grab_plan.h"
#include "core/image_file_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kQuality = 95;
constexpr int kWidth = 1920, kHeight = 1080;

// A camera-like picture: smooth shapes with fine grain.
QImage MakePicture()
{
    QImage picture(kWidth, kHeight, QImage::Format_BGR888);
    for (int y = 0; y < kHeight; ++y) {
        uchar* line = picture.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            quint32 h = quint32(x) * 2654435761u ^ quint32(y) * 40503u;
            h ^= h >> 13;
            const int grain = int((h >> 24) & 0x1F) - 16;
            const double wave = std::sin(x / 60.0 + std::cos(y / 90.0) * 2.0) * 60.0;
            line[3 * x] = uchar(std::clamp(int(120 + wave + grain), 0, 255));
            line[3 * x + 1] = uchar(std::clamp(int(100 + x / 20 + grain), 0, 255));
            line[3 * x + 2] = uchar(std::clamp(int(90 + y / 10 - wave + grain), 0, 255));
        }
    }
    return picture;
}

const QImage& Picture()
{
    static const QImage picture = MakePicture();
    return picture;
}

void GrabStore(benchmark::State& state)
{
    QTemporaryDir dir;
    grabplan::GrabSetup setup;
    setup.video = true;
    setup.sequenceQuality = kQuality;
    setup.videoFolders[0] = dir.path() + "/walk_seq/@Video_01/";
    qint32 last = 0;
    for (auto _ : state) {
        setup.name = grabplan::FrameName("walk", last++, 5, ".jpg");
        const auto plan = grabplan::PlanGrab(setup);
        for (const QString& folder : grabplan::PlannedFolders(plan))
            QDir().mkpath(folder);
        ImageFileIO::JpegQuality = quint8(plan[0].quality);
        if (!ImageFileIO::SaveImageFile(Picture(), plan[0].path).ok())
            state.SkipWithError("save failed");
    }
}

// A video grab of the live source: the three frames of the short average (each blurred, the later two
// blended, the result sharpened), then the store.
void GrabAverageAndStore(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/walk_seq/@Video_01/";
    QDir().mkpath(folder);
    ImageFileIO::JpegQuality = kQuality;
    qint32 last = 0;
    for (auto _ : state) {
        grabplan::Averager averager(3);
        while (!averager.Done())
            averager.Add(Picture());
        const QImage result = averager.Result().convertToFormat(QImage::Format_BGR888);
        if (!ImageFileIO::SaveImageFile(result, folder + grabplan::FrameName("walk", last++, 5, ".jpg")).ok())
            state.SkipWithError("save failed");
    }
}

void ReferenceEncodeAndWrite(benchmark::State& state)
{
    QTemporaryDir dir;
    const QImage& picture = Picture();
    tjhandle tj = tjInitCompress();
    const unsigned long capacity = tjBufSize(kWidth, kHeight, TJSAMP_420);
    std::vector<unsigned char> buffer(capacity);
    qint32 last = 0;
    for (auto _ : state) {
        unsigned char* out = buffer.data();
        unsigned long size = capacity;
        if (tjCompress2(tj, picture.constBits(), kWidth, int(picture.bytesPerLine()), kHeight, TJPF_BGR, &out, &size,
                        TJSAMP_420, kQuality, TJFLAG_NOREALLOC) != 0)
            state.SkipWithError("encode failed");
        // Written beside the target and renamed over it, the way the program's save commits a file.
        const QByteArray target = QFile::encodeName(dir.path() + QString("/walk%1.jpg").arg(last++, 5, 10, QChar('0')));
        const QByteArray temporary = target + ".zsave";
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, out, size) != ssize_t(size) || ::close(fd) != 0 ||
            ::rename(temporary.constData(), target.constData()) != 0)
            state.SkipWithError("write failed");
    }
    tjDestroy(tj);
}

}  // namespace

BENCHMARK(GrabStore)->Name("BM_GrabStore/1920x1080_q95")->Unit(benchmark::kMillisecond);
BENCHMARK(GrabAverageAndStore)->Name("BM_GrabAverageAndStore/1920x1080_q95")->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceEncodeAndWrite)->Name("BM_Reference_EncodeAndWrite/1920x1080_q95")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
