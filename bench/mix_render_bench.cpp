// The live mix render at full HD and 4K (onion picture, keyer off, grid, safe area with contour, mask, ten
// markers), at full HD also with the broadcast exposure warning, and the onion picture of five cached frames
// at both sizes, each beside memcpy copies of the same pictures timed interleaved: three frames for the
// render (its source, live side and result), five for the onion picture.
#include "core/image_routines.h"
#include "playback/mix_picture.h"
#include "timeline/markers.h"

#include "bench/interleaved.h"
#include "bench/noise_picture.h"

#include <QImage>

#include <vector>

namespace {

void Render(benchmark::State& state, int width, int height, quint8 warning = 0)
{
    using namespace mixpicture;
    auto Noise = [&](quint32 seed) { return bench::Noise(width, height, seed); };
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
    static Tmarkers markers;  // large: kept off the stack
    markers.Clear();
    for (int i = 0; i < 10; ++i) {
        TMarker m;
        m.X = 100 + 170 * i;
        m.Y = 100 + 80 * i;
        m.Size = 20;
        m.Color = 0x0000FF;
        m.Visible = true;
        markers.AddOrReplace(m);
    }
    SafeColorWarningMode = warning;
    bench::Interleaved(state, source.sizeInBytes(), 3, [&] {
        ComposeLiveAndMix(v, {&source, &board, &buffer, &live, &shot, &show});
        markers.DrawAllBold(show, true);
        Orient(v, show, work);
    });
    SafeColorWarningMode = 0;
}

void Onion5Layers(benchmark::State& state, int width, int height)
{
    using namespace mixpicture;
    auto Noise = [&](quint32 seed) { return bench::Noise(width, height, seed); };
    std::vector<QImage> frames;
    for (int i = 0; i < 5; ++i)
        frames.push_back(Noise(quint32(20 + i)));
    std::vector<OnionLayer> layers;
    for (const QImage& frame : frames)
        layers.push_back({&frame, QRect(0, 0, width, height), false});
    QImage work = Noise(30), temp = Noise(31), shot = Noise(32);
    const LayerOverlays overlays{{true, 36, 36, kSilver, false}, true, {}, 70, {}, {}};
    bench::Interleaved(state, work.sizeInBytes(), 5, [&] {
        ComposeOnion(layers.data(), int(layers.size()), overlays, BlendMode::Normal, 50, work, temp, shot);
    });
}

void BM_Render1080(benchmark::State& state) { Render(state, 1920, 1080); }
void BM_Render1080_Broadcast(benchmark::State& state) { Render(state, 1920, 1080, 1); }
void BM_Render2160(benchmark::State& state) { Render(state, 3840, 2160); }
void BM_OnionPicture5Layers1080(benchmark::State& state) { Onion5Layers(state, 1920, 1080); }
void BM_OnionPicture5Layers2160(benchmark::State& state) { Onion5Layers(state, 3840, 2160); }
ZOETRIX_BENCH(BM_Render1080);
ZOETRIX_BENCH(BM_Render1080_Broadcast);
ZOETRIX_BENCH(BM_Render2160);
ZOETRIX_BENCH(BM_OnionPicture5Layers1080);
ZOETRIX_BENCH(BM_OnionPicture5Layers2160);

}  // namespace

BENCHMARK_MAIN();
