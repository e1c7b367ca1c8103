// JPEG decode and encode through the program's codec at PAL, full HD and 24-megapixel still sizes, plus
// DCT-scaled decodes for previews. BM_Reference_* call TurboJPEG directly with reused buffers, the floor
// of what the codec can reach; jpeg_bench.ref.sh times libjpeg-turbo's own tjbench on the same files,
// which this program writes into jpeg_bench_data/ beside itself.
#include "core/jpeg_codec.h"
#include "core/image_file_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Shared by the stored samples, Encode and ReferenceEncode, so that the program's codec and the
// reference work at the same setting.
constexpr int kQuality = 90;

// The last three fields stay empty until Prepare fills them, which has to happen before any
// benchmark runs.
struct Sample {
    const char* name;
    int width, height;
    QImage picture;   // Format_BGR888
    QByteArray jpeg;  // the picture at kQuality
    QString jpegPath;
};

// Benchmarks refer to these by position: Register passes 1 for the full-HD file load and 2 for the
// scaled decodes of the still. Reordering the list would make those names wrong.
std::vector<Sample> samples = {{"720x576", 720, 576, {}, {}, {}},
                               {"1920x1080", 1920, 1080, {}, {}, {}},
                               {"6000x4000", 6000, 4000, {}, {}, {}}};

// Smooth shapes with fine grain, so the entropy coder has real work, as in a photographed frame.
QImage MakePicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_BGR888);
    for (int y = 0; y < height; ++y) {
        uchar* line = picture.scanLine(y);
        const double fy = double(y) / height;
        for (int x = 0; x < width; ++x) {
            // Shapes follow the fraction of the width and height, so each size shows the same
            // scene, while the grain below is made per pixel and stays equally fine at every size.
            const double fx = double(x) / width;
            // A hash of the position instead of a random generator, so the picture is identical on
            // every run. The products wrap at 32 bits.
            quint32 h = quint32(x) * 2654435761u ^ quint32(y) * 40503u;
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            // Five bits of the hash, 0 to 31, shifted to -16 to 15.
            const int grain = int((h >> 24) & 0x1F) - 16;
            const double wave = std::sin(fx * 17.0 + std::cos(fy * 9.0) * 2.0) * 60.0;
            line[3 * x] = uchar(std::clamp(int(120 + wave * fy + grain), 0, 255));
            line[3 * x + 1] = uchar(std::clamp(int(100 + 90 * fx + wave * 0.5 + grain), 0, 255));
            // The clamp matters here: near the bottom edge red can reach about 90 + 120 + 42 + 15,
            // or 266, which would wrap to 10 in a byte. The bytes are in blue, green, red order.
            line[3 * x + 2] = uchar(std::clamp(int(90 + 120 * fy - wave * 0.7 + grain), 0, 255));
        }
    }
    return picture;
}

void WritePpm(const QImage& picture, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QString("P6\n%1 %2\n255\n").arg(picture.width()).arg(picture.height()).toLatin1());
    // One row without padding, as the P6 format wants, reused for each line.
    QByteArray rgb(picture.width() * 3, '\0');
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* line = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            // P6 stores red first and the picture blue first, so the outer two bytes change
            // places.
            rgb[3 * x] = char(line[3 * x + 2]);
            rgb[3 * x + 1] = char(line[3 * x + 1]);
            rgb[3 * x + 2] = char(line[3 * x]);
        }
        file.write(rgb);
    }
}

// The folder must end in a slash, as file names are appended to it directly.
void Prepare(const QString& folder)
{
    QDir().mkpath(folder);
    for (Sample& s : samples) {
        s.picture = MakePicture(s.width, s.height);
        // Decode and ReferenceDecode both read these bytes, so they are timed on the same JPEG.
        if (!imagecodec::EncodeJpeg(s.picture, kQuality, s.jpeg).ok())
            std::fprintf(stderr, "cannot encode %s\n", s.name);
        s.jpegPath = folder + s.name + ".jpg";
        // Closed at the end of each pass of the loop, so the whole file is written before LoadFile
        // opens it.
        QFile jpeg(s.jpegPath);
        if (jpeg.open(QIODevice::WriteOnly))
            jpeg.write(s.jpeg);
        WritePpm(s.picture, folder + s.name + ".ppm");
    }
}

// Call it after the timing loop, when iterations() is final. The library divides the count by the
// measured time: ten decodes of the 24-megapixel still in 2 s give 120 Mpixels/s.
void SetRate(benchmark::State& state, const Sample& s)
{
    state.counters["Mpixels/s"] =
        benchmark::Counter(double(s.width) * s.height * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void Decode(benchmark::State& state, int index)
{
    const Sample& s = samples[size_t(index)];
    for (auto _ : state) {
        // A new image each time, so allocating its memory is part of the measured time, unlike in
        // ReferenceDecode, which reuses one buffer.
        QImage out;
        if (!imagecodec::DecodeJpeg(s.jpeg, out, imagecodec::JpegMode::Strict).ok())
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.constBits());
    }
    SetRate(state, s);
}

void Encode(benchmark::State& state, int index)
{
    const Sample& s = samples[size_t(index)];
    for (auto _ : state) {
        QByteArray out;
        if (!imagecodec::EncodeJpeg(s.picture, kQuality, out).ok())
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(out.constData());
    }
    SetRate(state, s);
}

// Rates are counted in source pixels, as tjbench counts them for scaled decodes too.
void DecodeScaled(benchmark::State& state, int index, QSize atLeast)
{
    const Sample& s = samples[size_t(index)];
    for (auto _ : state) {
        QImage out;
        if (!imagecodec::DecodeJpeg(s.jpeg, out, imagecodec::JpegMode::Strict, atLeast).ok())
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.constBits());
    }
    SetRate(state, s);
}

void LoadFile(benchmark::State& state, int index)
{
    const Sample& s = samples[size_t(index)];
    for (auto _ : state) {
        QImage out;
        if (!ImageFileIO::LoadImageFile(out, s.jpegPath).ok())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(out.constBits());
    }
    SetRate(state, s);
}

void ReferenceDecode(benchmark::State& state, int index, int num, int denom)
{
    const Sample& s = samples[size_t(index)];
    tjhandle tj = tjInitDecompress();
    const tjscalingfactor f{num, denom};
    // TJSCALED rounds up. For the still at 3/8 this gives 2250 x 1500 and a buffer of 10,125,000
    // bytes.
    const int w = TJSCALED(s.width, f), h = TJSCALED(s.height, f);
    std::vector<unsigned char> buffer(size_t(w) * 3 * h);
    for (auto _ : state) {
        // No scaling factor is passed: TurboJPEG picks it from the wanted width and height. The
        // pitch of w * 3 has to agree with the size of the buffer.
        if (tjDecompress2(tj, reinterpret_cast<const unsigned char*>(s.jpeg.constData()), (unsigned long)s.jpeg.size(),
                          buffer.data(), w, w * 3, h, TJPF_BGR, 0) != 0)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    tjDestroy(tj);
    SetRate(state, s);
}

void ReferenceEncode(benchmark::State& state, int index)
{
    const Sample& s = samples[size_t(index)];
    tjhandle tj = tjInitCompress();
    // The worst case for this size and subsampling, so the TJFLAG_NOREALLOC call below always has
    // room. Change the subsampling in both places.
    unsigned long capacity = tjBufSize(s.width, s.height, TJSAMP_420);
    std::vector<unsigned char> buffer(capacity);
    for (auto _ : state) {
        // Both are set anew each time, because the call takes them by address and overwrites size
        // with the length of the JPEG.
        unsigned char* out = buffer.data();
        unsigned long size = capacity;
        if (tjCompress2(tj, s.picture.constBits(), s.width, int(s.picture.bytesPerLine()), s.height, TJPF_BGR, &out,
                        &size, TJSAMP_420, kQuality, TJFLAG_NOREALLOC) != 0)
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(out);
    }
    tjDestroy(tj);
    SetRate(state, s);
}

// The values after the function are passed on to it after the state, so i picks the sample. A
// program result and its floor share the part of the name after the slash, such as
// BM_Encode/720x576 and BM_Reference_Encode/720x576.
void Register()
{
    for (int i = 0; i < int(samples.size()); ++i) {
        const std::string name = samples[size_t(i)].name;
        benchmark::RegisterBenchmark(("BM_Decode/" + name).c_str(), Decode, i)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Reference_Decode/" + name).c_str(), ReferenceDecode, i, 1, 1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Encode/" + name).c_str(), Encode, i)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Reference_Encode/" + name).c_str(), ReferenceEncode, i)
            ->Unit(benchmark::kMillisecond);
    }
    // A 24-megapixel still for a full-HD preview (3/8) and for a 160 x 120 thumbnail (1/8).
    benchmark::RegisterBenchmark("BM_DecodeScaled/6000x4000_to_1920x1080", DecodeScaled, 2, QSize(1920, 1080))
        ->Unit(benchmark::kMillisecond);
    // 3/8 makes 2250 x 1500, the smallest step in eighths that covers 1920 x 1080; 2/8 would make
    // only 1500 x 1000.
    benchmark::RegisterBenchmark("BM_Reference_DecodeScaled/6000x4000_to_1920x1080", ReferenceDecode, 2, 3, 8)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_DecodeScaled/6000x4000_to_160x120", DecodeScaled, 2, QSize(160, 120))
        ->Unit(benchmark::kMillisecond);
    // 1/8 makes 750 x 500, still well above the thumbnail, but the decoder offers no smaller
    // scale.
    benchmark::RegisterBenchmark("BM_Reference_DecodeScaled/6000x4000_to_160x120", ReferenceDecode, 2, 1, 8)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LoadFile/1920x1080", LoadFile, 1)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
    // applicationDirPath() below needs the application object to exist.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Runs whatever filter is given, so even a single small benchmark waits for all three samples
    // to be made and written.
    Prepare(QCoreApplication::applicationDirPath() + "/jpeg_bench_data/");
    Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
