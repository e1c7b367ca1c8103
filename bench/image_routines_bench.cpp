// The pixel routines of the live render at full HD, one layer each, each beside a memcpy of its picture's
// bytes measured interleaved (counter x_memcpy).
#include "core/image_routines.h"

#include "bench/interleaved.h"

#include <QImage>

namespace {

// At this size a 24-bit row is 5,760 bytes and a 32-bit row 7,680. Both are multiples of four, so
// QImage adds no padding and sizeInBytes() counts pixel bytes only: 6,220,800 and 8,294,400.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The same seed gives the same picture on every run, so timings of routines whose work depends on
// the pixels stay comparable. Callers pass different seeds to keep their pictures distinct.
QImage Noise(QImage::Format format, quint32 seed)
{
    QImage image(kWidth, kHeight, format);
    // In a 32-bit picture this sets the top byte of each pixel to 0xFF, and the loop below leaves
    // that byte alone. In a 24-bit picture the loop overwrites everything.
    image.fill(0xFF000000u);
    for (int y = 0; y < kHeight; ++y) {
        uchar* row = image.scanLine(y);
        const int bytes = kWidth * (image.depth() / 8);
        for (int i = 0; i < bytes; ++i) {
            // The arithmetic wraps at 32 bits. The top byte is the one stored because the low bits
            // of such a generator repeat quickly; the lowest merely alternates between 0 and 1.
            seed = seed * 1664525u + 1013904223u;
            // On a little-endian machine byte 3 of each 32-bit pixel is the top one. The seed
            // still advances for a skipped byte.
            if (image.depth() != 32 || i % 4 != 3)
                row[i] = uchar(seed >> 24);
        }
    }
    return image;
}

using BlendFunction = bool (*)(QImage&, const QImage&, const QImage&, int);

// Into a separate destination (the render's mix) or into B itself (the onion-skin builder).
void Blend(benchmark::State& state, BlendFunction blend, QImage::Format format, bool intoB)
{
    const QImage a = Noise(format, 3);
    // Not const, since in the into-B case it is also the destination: from the second iteration
    // on, B holds the result of the run before, not the noise made here.
    QImage b = Noise(format, 4);
    QImage destination = Noise(format, 5);
    // The memcpy beside it moves one picture, although a blend reads two and writes one.
    bench::Interleaved(state, a.sizeInBytes(), 1, [&] {
        // Both branches of the conditional are the same kind of lvalue, so it yields a reference.
        // With intoB, destination and second source are one QImage, not two sharing pixels, and no
        // detaching copy enters the timing.
        blend(intoB ? b : destination, a, b, 128);
    });
}

// The argument is used both as the function to call and as part of the names, so it must be a
// plain function name that fits BlendFunction. BlendNormal gives BM_BlendNormal24,
// BM_BlendNormal24_IntoB and BM_BlendNormal32. The last line has no semicolon; the use supplies
// it.
#define ZOETRIX_BLEND_BENCH(name)                                                                          \
    void BM_##name##24(benchmark::State& state) { Blend(state, name, QImage::Format_BGR888, false); }      \
    void BM_##name##24_IntoB(benchmark::State& state) { Blend(state, name, QImage::Format_BGR888, true); } \
    void BM_##name##32(benchmark::State& state) { Blend(state, name, QImage::Format_RGB32, false); }       \
    ZOETRIX_BENCH(BM_##name##24);                                                                          \
    ZOETRIX_BENCH(BM_##name##24_IntoB);                                                                    \
    ZOETRIX_BENCH(BM_##name##32)

ZOETRIX_BLEND_BENCH(BlendNormal);
ZOETRIX_BLEND_BENCH(BlendOverlay);
ZOETRIX_BLEND_BENCH(BlendLighten);
ZOETRIX_BLEND_BENCH(BlendDarken);
ZOETRIX_BLEND_BENCH(BlendSoftLight);
ZOETRIX_BLEND_BENCH(BlendAdditive);
ZOETRIX_BLEND_BENCH(BlendSubtractive);

void BM_ChromaKey24(benchmark::State& state)
{
    const QImage background = Noise(QImage::Format_BGR888, 6);
    const QImage live = Noise(QImage::Format_BGR888, 7);
    QImage destination = Noise(QImage::Format_BGR888, 8);
    bench::Interleaved(state, live.sizeInBytes(), 1, [&] {
        // Noise keys about one pixel in eight at this tolerance.
        ChromaKey(background, destination, live, false, 63, 0x00FF00, kHeight, kWidth, 0, 0, 0, 0);
    });
}
// ZOETRIX_BENCH reports manual time, so a benchmark registered with it must set the time of each
// iteration, as Interleaved does through Alternate.
ZOETRIX_BENCH(BM_ChromaKey24);

void BM_ChromaKey32(benchmark::State& state)
{
    // The seeds are those of the 24-bit case, but the skipped fourth byte also uses up a step, so
    // the two noises agree only in their first pixel.
    const QImage background = Noise(QImage::Format_RGB32, 6);
    const QImage live = Noise(QImage::Format_RGB32, 7);
    QImage destination = Noise(QImage::Format_RGB32, 8);
    bench::Interleaved(state, live.sizeInBytes(), 1, [&] {
        ChromaKey(background, destination, live, false, 63, 0x00FF00, kHeight, kWidth, 0, 0, 0, 0);
    });
}
ZOETRIX_BENCH(BM_ChromaKey32);

using CaptureCopy = bool (*)(QImage&, const QImage&, int, int, int, int, int, int);

// The copy functions take no warning argument; the mode reaches them through the global
// SafeColorWarningMode.
void FromCapture(benchmark::State& state, CaptureCopy copy, QImage::Format format, quint8 warning)
{
    const QImage capture = Noise(format, 9);
    QImage destination = Noise(format, 10);
    SafeColorWarningMode = warning;
    bench::Interleaved(state, capture.sizeInBytes(), 1, [&] {
        // Height goes before width here, as in the ChromaKey calls.
        copy(destination, capture, 0, kHeight, kWidth, 0, 0, 0);
    });
    // Put back to 0 so that benchmarks run afterwards do not inherit the warning mode.
    SafeColorWarningMode = 0;
}

void BM_CopyFromCaptureDIB24(benchmark::State& s) { FromCapture(s, CopyFromCaptureDIB, QImage::Format_BGR888, 0); }
void BM_CopyFromCaptureDIB24_Broadcast(benchmark::State& s)
{
    FromCapture(s, CopyFromCaptureDIB, QImage::Format_BGR888, 1);
}
void BM_CopyFromCaptureDIB24_StillCameras(benchmark::State& s)
{
    FromCapture(s, CopyFromCaptureDIB, QImage::Format_BGR888, 2);
}
void BM_CopyFromCaptureDIBMirrored24(benchmark::State& s)
{
    FromCapture(s, CopyFromCaptureDIBMirrored, QImage::Format_BGR888, 0);
}
void BM_CopyFromCaptureDIBFlipped24(benchmark::State& s)
{
    FromCapture(s, CopyFromCaptureDIBFlipped, QImage::Format_BGR888, 0);
}
void BM_CopyFromCaptureDIBRotated180_24(benchmark::State& s)
{
    FromCapture(s, CopyFromCaptureDIBRotated180, QImage::Format_BGR888, 0);
}
void BM_CopyFromCaptureDIB32(benchmark::State& s) { FromCapture(s, CopyFromCaptureDIB, QImage::Format_RGB32, 0); }
void BM_CopyFromCaptureDIB32_Broadcast(benchmark::State& s)
{
    FromCapture(s, CopyFromCaptureDIB, QImage::Format_RGB32, 1);
}
void BM_CopyFromCaptureDIBMirrored32(benchmark::State& s)
{
    FromCapture(s, CopyFromCaptureDIBMirrored, QImage::Format_RGB32, 0);
}
ZOETRIX_BENCH(BM_CopyFromCaptureDIB24);
ZOETRIX_BENCH(BM_CopyFromCaptureDIB24_Broadcast);
ZOETRIX_BENCH(BM_CopyFromCaptureDIB24_StillCameras);
ZOETRIX_BENCH(BM_CopyFromCaptureDIBMirrored24);
ZOETRIX_BENCH(BM_CopyFromCaptureDIBFlipped24);
ZOETRIX_BENCH(BM_CopyFromCaptureDIBRotated180_24);
ZOETRIX_BENCH(BM_CopyFromCaptureDIB32);
ZOETRIX_BENCH(BM_CopyFromCaptureDIB32_Broadcast);
ZOETRIX_BENCH(BM_CopyFromCaptureDIBMirrored32);

void BM_CopyToCaptureDIB24(benchmark::State& state)
{
    const QImage picture = Noise(QImage::Format_BGR888, 11);
    QImage capture = Noise(QImage::Format_BGR888, 12);
    bench::Interleaved(state, picture.sizeInBytes(), 1, [&] {
        // The source comes first and the capture second, the reverse of the CopyFromCapture
        // functions, so FromCapture cannot run this one.
        CopyToCaptureDIB(picture, capture, 0, kHeight, kWidth, 0, 0, 0);
    });
}
ZOETRIX_BENCH(BM_CopyToCaptureDIB24);

// The render's other per-frame steps: a quarter turn (one rotation beside one copy of its bytes) and the
// mirror.
void BM_Rotate90_24(benchmark::State& state)
{
    const QImage picture = Noise(QImage::Format_BGR888, 13);
    QImage work;
    Rotate90(picture, work);  // the turned picture's memory is made before timing, as the render keeps it
    bench::Interleaved(state, picture.sizeInBytes(), 1, [&] { Rotate90(picture, work); });
}
ZOETRIX_BENCH(BM_Rotate90_24);

void BM_FlipHorizontal24(benchmark::State& state)
{
    QImage picture = Noise(QImage::Format_BGR888, 14);
    bench::Interleaved(state, picture.sizeInBytes(), 1, [&] {
        // Works in place, so successive iterations turn the picture back and forth. Nothing else
        // shares its pixels, so writing to them needs no detaching copy.
        FlipHorizontal(picture);
    });
}
ZOETRIX_BENCH(BM_FlipHorizontal24);

void BM_ComposeAnaglyph24(benchmark::State& state)
{
    const QImage first = Noise(QImage::Format_BGR888, 15);
    const QImage second = Noise(QImage::Format_BGR888, 16);
    QImage destination = Noise(QImage::Format_BGR888, 17);
    bench::Interleaved(state, first.sizeInBytes(), 1, [&] {
        ComposeAnaglyph(destination, first, second, 0, 8);
    });
}
ZOETRIX_BENCH(BM_ComposeAnaglyph24);

}  // namespace

int main(int argc, char** argv)
{
    // Takes the benchmark flags out of argv, so it has to come before the run for a filter to
    // apply.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
