// A marker dragged over a full-HD picture with five onion layers: the moves of one shown frame mapped onto
// the picture and the marker put, then the one render they ask for, beside memcpy copies of the five layers'
// bytes. The magnifier's zoom at factor 8 beside a plain nearest-neighbour QPainter::drawImage of the same
// region onto the same picture.
#include "playback/mix_picture.h"
#include "playback/mouse_tools.h"
#include "timeline/markers.h"

#include "bench/interleaved.h"
#include "bench/noise_picture.h"

#include <QImage>
#include <QPainter>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

QImage Noise(quint32 seed) { return bench::Noise(kWidth, kHeight, seed); }

void BM_MarkerDragFrame1080(benchmark::State& state)
{
    using namespace mixpicture;
    const QImage source = Noise(1);
    const QImage board = Noise(2);
    QImage buffer = Noise(3), live = Noise(4), show = Noise(6), work = Noise(7);
    // The onion picture of the five layers, built once: a drag does not change the stored side.
    std::vector<QImage> frames;
    for (int i = 0; i < 5; ++i)
        frames.push_back(Noise(quint32(20 + i)));
    std::vector<OnionLayer> layers;
    for (const QImage& frame : frames)
        layers.push_back({&frame, QRect(0, 0, kWidth, kHeight), false});
    QImage temp = Noise(31), shot = Noise(32);
    ComposeOnion(layers.data(), int(layers.size()), {}, BlendMode::Normal, 50, work, temp, shot);
    RenderValues v;
    v.mix = 128;
    static Tmarkers markers;  // large: kept off the stack
    TMarker dragged;
    dragged.X = 100;
    dragged.Y = 100;
    dragged.Size = 20;
    dragged.Color = 0x0000FF;
    dragged.Visible = true;
    markers.AddOrReplace(dragged);
    dragged.Index = 0;
    int step = 0;
    bench::Interleaved(state, source.sizeInBytes(), 5, [&] {
        // A few mouse moves arrive within one shown frame; one render follows them.
        for (int move = 0; move < 4; ++move, ++step) {
            const QPoint at(200 + step % 1500, 150 + step % 800);
            const auto p = mousetools::MapDisplayPoint(at, {kWidth, kHeight}, {kWidth, kHeight}, true, false);
            dragged.X = p->picture.x();
            dragged.Y = p->picture.y();
            markers.Put(0, dragged);
        }
        ComposeLiveAndMix(v, {&source, &board, &buffer, &live, &shot, &show});
        markers.DrawAll(show);
        Orient(v, show, work);
    });
}
ZOETRIX_BENCH(BM_MarkerDragFrame1080);

void BM_ZoomAtFactor8(benchmark::State& state)
{
    const QImage shown = Noise(40);
    QImage zoom(400, 300, QImage::Format_RGB32);
    QImage reference(zoom.size(), QImage::Format_RGB32);
    const auto plan = mousetools::PlanZoom(960, 540, {kWidth, kHeight}, {kWidth, kHeight}, zoom.size(), 8);
    bench::AgainstReference(
        state, [&] { benchmark::DoNotOptimize(mousetools::ZoomInto(zoom, shown, *plan)); },
        [&] {
            reference.fill(Qt::black);
            QPainter painter(&reference);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(reference.rect(), shown, plan->region);
        });
}
ZOETRIX_BENCH(BM_ZoomAtFactor8);

}  // namespace
BENCHMARK_MAIN();
