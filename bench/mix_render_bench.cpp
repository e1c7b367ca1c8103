// The live mix render at full HD (onion picture, keyer off, grid, safe area with contour, mask) and the
// onion picture of five cached frames, each beside plain memcpy copies of the same pictures measured in the
// same run: three frames for the render (its source, live side and result), five for the onion picture.
#include "playback/mix_picture.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
#define ZOETRIX_BENCH(name) BENCHMARK(name)->Repetitions(5)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly()

QImage Noise(quint32 seed)
{
    QImage image(kWidth, kHeight, QImage::Format_BGR888);
    for (int y = 0; y < kHeight; ++y) {
        uchar* row = image.scanLine(y);
        for (int i = 0; i < kWidth * 3; ++i) {
            seed = seed * 1664525u + 1013904223u;
            row[i] = uchar(seed >> 24);
        }
    }
    return image;
}

void Copies(benchmark::State& state, int frames)
{
    std::vector<QImage> sources, targets;
    for (int i = 0; i < frames; ++i) {
        sources.push_back(Noise(quint32(i + 1)));
        targets.push_back(Noise(quint32(i + 11)));
    }
    const size_t bytes = size_t(sources[0].sizeInBytes());
    for (auto _ : state) {
        for (int i = 0; i < frames; ++i)
            std::memcpy(targets[size_t(i)].bits(), sources[size_t(i)].constBits(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(bytes) * frames);
}

void BM_Reference_Copy3Frames(benchmark::State& state) { Copies(state, 3); }
void BM_Reference_Copy5Frames(benchmark::State& state) { Copies(state, 5); }
ZOETRIX_BENCH(BM_Reference_Copy3Frames);
ZOETRIX_BENCH(BM_Reference_Copy5Frames);

void BM_Render1080(benchmark::State& state)
{
    using namespace mixpicture;
    const QImage source = Noise(1);
    const QImage board = Noise(2);
    QImage buffer = Noise(3), live = Noise(4), show = Noise(6), work = Noise(7);
    const QImage shot = Noise(5);
    RenderValues v;
    v.mix = 128;
    v.grid = {true, 36, 36, kSilver, false};
    v.safe = {true, true, true, true, true, kOlive};
    v.mask = {true, 100, 0, 0, 20};
    v.effects.grey = false;
    for (auto _ : state) {
        ComposeLiveAndMix(v, {&source, &board, &buffer, &live, &shot, &show});
        Orient(v, show, work);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * source.sizeInBytes() * 3);
}
ZOETRIX_BENCH(BM_Render1080);

void BM_OnionPicture5Layers1080(benchmark::State& state)
{
    using namespace mixpicture;
    std::vector<QImage> frames;
    for (int i = 0; i < 5; ++i)
        frames.push_back(Noise(quint32(20 + i)));
    std::vector<OnionLayer> layers;
    for (const QImage& frame : frames)
        layers.push_back({&frame, QRect(0, 0, kWidth, kHeight), false});
    QImage work = Noise(30), temp = Noise(31), shot = Noise(32);
    const LayerOverlays overlays{{true, 36, 36, kSilver, false}, true, {}, 70};
    for (auto _ : state) {
        ComposeOnion(layers.data(), int(layers.size()), overlays, BlendMode::Normal, 50, work, temp, shot);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * work.sizeInBytes() * 5);
}
ZOETRIX_BENCH(BM_OnionPicture5Layers1080);

}  // namespace

BENCHMARK_MAIN();
