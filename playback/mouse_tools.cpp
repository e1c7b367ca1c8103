/*
 * Turns mouse positions over a shown picture into picture, camera and zoom coordinates, and draws
 * the magnified view with its caption. The functions keep no state between calls: sizes and points
 * come in as arguments, and an empty optional means that a size or mode could not be used. For the
 * zoom, PlanZoom picks the source region and centre, ZoomInto paints that plan into the zoom image
 * and returns the colour at the centre, and the text helpers describe the plan and that colour.
 */
#include "playback/mouse_tools.h"

#include "core/numbers.h"
#include "core/talmo_str.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mousetools {

std::optional<MappedPoint> MapDisplayPoint(QPoint at, QSize display, QSize picture, bool flip, bool rotate)
{
    if (display.width() <= 0 || display.height() <= 0 || picture.width() <= 0 || picture.height() <= 0)
        return std::nullopt;
    // Rotation mirrors both axes and flip only the horizontal one, so with both set the horizontal
    // mirrors cancel and only the vertical one remains.
    const bool mirrorX = flip != rotate;
    const bool mirrorY = rotate;
    // Scale first, then mirror inside the picture, so the first column maps to the last one and a
    // display of another size than the picture keeps the point under the mouse.
    const qint64 dx = std::clamp<qint64>(at.x(), 0, display.width() - 1);
    const qint64 dy = std::clamp<qint64>(at.y(), 0, display.height() - 1);
    // 64-bit products cannot overflow here. With a display 100 wide and a picture 200 wide, x 99
    // gives 198, and mirroring turns that into 1.
    qint64 px = dx * picture.width() / display.width();
    qint64 py = dy * picture.height() / display.height();
    MappedPoint p;
    // The display point is mirrored too, so both results describe the same spot in the unmirrored
    // picture.
    p.display = QPoint(int(mirrorX ? display.width() - 1 - dx : dx), int(mirrorY ? display.height() - 1 - dy : dy));
    if (mirrorX)
        px = picture.width() - 1 - px;
    if (mirrorY)
        py = picture.height() - 1 - py;
    p.picture = QPoint(int(px), int(py));
    return p;
}

std::optional<QPoint> AFFramePosition(int sdk, QPoint picture, QSize shown, QSize camera)
{
    if (camera.width() <= 0 || camera.height() <= 0)
        return std::nullopt;
    qint64 x = 0, y = 0;
    // Mode 1 treats the point as the middle of a box one fifth of the shown size and returns the
    // box's top left corner in camera pixels. With 1000 shown, 5000 on the camera and x 500, that
    // is (500 - 100) * 5000 / 1000 = 2000.
    if (sdk == 1) {
        const qint64 w = shown.width(), h = shown.height();
        if (w <= 0 || h <= 0)
            return std::nullopt;
        x = (picture.x() - (w / 5) / 2) * camera.width() / w;
        y = (picture.y() - (h / 5) / 2) * camera.height() / h;
    } else if (sdk == 2) {
        // This mode ignores the shown size and scales from a fixed 720 by 480 grid: x 360 on a
        // camera 1440 wide gives 720.
        x = qint64(picture.x()) * camera.width() / 720;
        y = qint64(picture.y()) * camera.height() / 480;
    } else {
        return std::nullopt;
    }
    // Near the left and top edges the box offset makes the value negative, so it is held to the
    // camera's pixels.
    return QPoint(int(std::clamp<qint64>(x, 0, camera.width() - 1)), int(std::clamp<qint64>(y, 0, camera.height() - 1)));
}

QString MarkerName(int count) { return "Marker" + talmo_str::ZeroPad(count, 3); }

// A negative delta shrinks the brush, and steps past a limit stay at that limit.
int StepBrushSize(int size, int delta) { return std::clamp(size + delta, kMinBrush, kMaxBrush); }

int ClampZoomFactor(double factor)
{
    // NaN has no integer value and would slip through a comparison-based clamp, so it is handled
    // before the conversion.
    if (std::isnan(factor))
        return kMinZoomFactor;
    return int(std::clamp<qint64>(Trunc(factor), kMinZoomFactor, kMaxZoomFactor));
}

std::optional<ZoomPlan> PlanZoom(double x, double y, QSize display, QSize source, QSize zoom, int factor)
{
    if (display.width() <= 0 || display.height() <= 0 || source.width() <= 0 || source.height() <= 0)
        return std::nullopt;
    const qint64 f = Trunc(double(ClampZoomFactor(factor)) + 1);
    // These are half the region's width and height in source pixels. A zoom 200 wide with f 5
    // gives 40, so 80 source columns fill 200 zoom columns, 2.5 each.
    const qint64 g = zoom.width() / f;
    const qint64 h = zoom.height() / f;
    // An empty zoom, or one smaller than f, leaves no region, and the divisions below would divide
    // by zero.
    if (g <= 0 || h <= 0)
        return std::nullopt;
    ZoomPlan plan;
    plan.px = x / (double(display.width()) / source.width());
    plan.py = y / (double(display.height()) / source.height());
    // Rounded down, not toward zero: near the left and top edges the region starts before the picture
    // and the centre must still show the pixel under the point.
    plan.region = QRect(int(std::clamp(std::floor(plan.px - g), -2e9, 2e9)), int(std::clamp(std::floor(plan.py - h), -2e9, 2e9)),
                        int(2 * g), int(2 * h));
    // Half a magnified pixel is added to the middle so the centre falls inside the block of the
    // pointed pixel. With 200 and g 40 that is (200 / 80) / 2 + 100 = 101, and that pixel covers
    // columns 100 and 101.
    plan.centre = QPoint(int((zoom.width() / (2 * g)) / 2 + zoom.width() / 2),
                         int((zoom.height() / (2 * h)) / 2 + zoom.height() / 2));
    return plan;
}

namespace {

// Nearest-neighbour rows, sampled at pixel centres: each zoom column reads one source column, found
// once per call.
template <int Bytes>
void Stretch(QImage& zoom, const QImage& source, const QRect& region, const std::vector<int>& columns)
{
    const int zw = zoom.width(), zh = zoom.height();
    const int sh = source.height();
    for (int row = 0; row < zh; ++row) {
        // The offset is never negative, so its division rounds down even when the region starts
        // above the picture. With 80 source rows over 200 zoom rows, row 0 reads offset 0 and row
        // 2 reads offset 1.
        const qint64 sy = region.top() + (2 * qint64(row) + 1) * region.height() / (2 * qint64(zh));
        auto* out = reinterpret_cast<quint32*>(zoom.scanLine(row));
        // Rows beyond the source are painted opaque black, so the zoom holds no leftovers from an
        // earlier picture.
        if (sy < 0 || sy >= sh) {
            std::fill(out, out + zw, 0xFF000000u);
            continue;
        }
        const uchar* in = source.constScanLine(int(sy));
        for (int c = 0; c < zw; ++c) {
            const int sx = columns[size_t(c)];
            if (sx < 0) {
                out[c] = 0xFF000000u;
            } else if constexpr (Bytes == 4) {
                out[c] = reinterpret_cast<const quint32*>(in)[sx] | 0xFF000000u;
            } else {
                const uchar* p = in + 3 * sx;  // blue, green, red in memory
                out[c] = qRgb(p[2], p[1], p[0]);
            }
        }
    }
}

}  // namespace

// Zero means there was no zoom image or the centre lies outside it. A real result has full alpha,
// so black stays distinct from that.
QRgb ZoomInto(QImage& zoom, const QImage& source, const ZoomPlan& plan)
{
    if (zoom.isNull())
        return 0;
    // Stretch writes 32-bit pixels, so the target must have that layout first.
    if (zoom.format() != QImage::Format_RGB32)
        zoom = zoom.convertToFormat(QImage::Format_RGB32);
    const QImage* in = &source;
    QImage converted;
    const QImage::Format f = source.format();
    // These layouts are read in place, which spares a full conversion on each call; others go
    // through a temporary copy.
    const bool direct = f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_BGR888;
    if (!direct) {
        converted = source.convertToFormat(QImage::Format_RGB32);
        in = &converted;
    }
    const int zw = zoom.width();
    std::vector<int> columns(static_cast<size_t>(zw));
    for (int c = 0; c < zw; ++c) {
        const qint64 sx = plan.region.left() + (2 * qint64(c) + 1) * plan.region.width() / (2 * qint64(zw));
        // -1 marks a column outside the source, which Stretch paints black.
        columns[size_t(c)] = sx < 0 || sx >= in->width() ? -1 : int(sx);
    }
    if (in->format() == QImage::Format_BGR888)
        Stretch<3>(zoom, *in, plan.region, columns);
    else
        Stretch<4>(zoom, *in, plan.region, columns);

    const QRect inside = zoom.rect();
    if (!inside.contains(plan.centre))
        return 0;
    // The colour is read before the marks are drawn. They cover two pixels in each direction but
    // leave the centre itself untouched.
    const QRgb colour = zoom.pixel(plan.centre) | 0xFF000000u;
    for (int d = 1; d <= 2; ++d)
        for (const QPoint step : {QPoint(d, 0), QPoint(-d, 0), QPoint(0, d), QPoint(0, -d)}) {
            const QPoint p = plan.centre + step;
            if (inside.contains(p))
                zoom.setPixel(p, ~zoom.pixel(p) | 0xFF000000u);
        }
    return colour;
}

QString ZoomCaption(const ZoomPlan& plan, ZoomSource source, int currentFrame, bool locked)
{
    QString caption = "Zoom at " + QString::number(Trunc(plan.px)) + ", " + QString::number(Trunc(plan.py));
    switch (source) {
    case ZoomSource::Video: caption += " (video) "; break;
    case ZoomSource::Preview: caption += " (preview) "; break;
    // The frame number appears only for this source, as in "Zoom at 12, 34 (stored 7) ".
    case ZoomSource::Stored: caption += " (stored " + QString::number(currentFrame) + ") "; break;
    }
    if (locked)
        caption += "[Locked]";
    return caption;
}

QString ZoomColourText(QRgb colour)
{
    // Alpha is left out: 0xFFFF8000 reads as 255, 128 and 0.
    return "R: " + QString::number(qRed(colour)) + "  G: " + QString::number(qGreen(colour)) +
           "  B: " + QString::number(qBlue(colour));
}

}  // namespace mousetools
