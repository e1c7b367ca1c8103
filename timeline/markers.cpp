#include "timeline/markers.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Red, green and blue of a colour number (red in the low byte) into a 24- or 32-bit pixel.
void PutPixel(QImage& picture, int x, int y, quint32 color)
{
    if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height())
        return;
    uchar* p = picture.scanLine(y);
    const uchar r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    if (picture.format() == QImage::Format_BGR888) {
        p += x * 3;
        p[0] = b;
        p[1] = g;
        p[2] = r;
    } else if (picture.depth() == 32) {
        reinterpret_cast<QRgb*>(p)[x] = qRgb(r, g, b);
    }
}

bool Drawn(const TMarker& m) { return m.Visible && !m.Deleted; }

}  // namespace

void Tmarkers::Clear()
{
    for (int i = 0; i < Count; ++i) {
        Items[size_t(i)].X = -1;
        Items[size_t(i)].Y = -1;
        Items[size_t(i)].Visible = true;
    }
    Count = 0;
}

void Tmarkers::AddOrReplace(const TMarker& marker)
{
    if (Count >= kCapacity)
        return;
    int target = Count;
    // A deleted marker at the same place is passed over, so a live one there further on is the one
    // replaced rather than given a twin.
    for (int i = 0; i < Count; ++i) {
        const TMarker& m = Items[size_t(i)];
        if (!m.Deleted && m.X == marker.X && m.Y == marker.Y) {
            target = i;
            break;
        }
    }
    Items[size_t(target)] = marker;
    Items[size_t(target)].Deleted = false;
    if (target == Count)
        ++Count;
}

void Tmarkers::Delete(int index)
{
    if (index >= 0 && index < Count)
        Items[size_t(index)].Deleted = true;
}

void Tmarkers::Get(int index, TMarker& marker) const
{
    if (index >= 0 && index < Count)
        marker = Items[size_t(index)];
}

void Tmarkers::Put(int index, const TMarker& marker)
{
    if (index >= 0 && index < Count)
        Items[size_t(index)] = marker;
}

void Tmarkers::HitTest(int x, int y, TMarker& hit) const
{
    for (int i = 0; i < Count; ++i) {
        const TMarker& m = Items[size_t(i)];
        if (Drawn(m) && m.X >= 0 && m.Y >= 0 && std::abs(m.X - x) <= 3 && std::abs(m.Y - y) <= 3) {
            hit = m;
            hit.Index = i;
            return;
        }
    }
    hit.Index = -1;
}

void Tmarkers::DrawAll(QImage& picture) const { DrawAllBold(picture, false); }

void Tmarkers::DrawAllBold(QImage& picture, bool wide) const
{
    for (int i = 0; i < Count; ++i)
        if (Drawn(Items[size_t(i)]))
            DrawCrossBold(picture, Items[size_t(i)], wide);
}

void Tmarkers::DrawCross(QImage& picture, const TMarker& marker) { DrawCrossBold(picture, marker, false); }

void Tmarkers::DrawCrossBold(QImage& picture, const TMarker& m, bool wide)
{
    const int w = picture.width(), h = picture.height();
    if (m.X < 0 || m.Y < 0 || m.X >= w || m.Y >= h)
        return;
    PutPixel(picture, m.X, m.Y, m.Color);
    // Each arm is clipped on its own, so a marker at an edge keeps its other arms; a wide arm pixel takes
    // its two diagonal neighbours, clipped the same way.
    auto arm = [&](int x, int y) {
        PutPixel(picture, x, y, m.Color);
        if (wide) {
            PutPixel(picture, x + 1, y + 1, m.Color);
            PutPixel(picture, x - 1, y - 1, m.Color);
        }
    };
    // Arms past the picture's far edge draw nothing, so a huge size costs no more than the picture.
    const int reach = std::min(m.Size, std::max(w, h));
    for (int d = 1; d <= reach; ++d) {
        if (m.Y + d < h)
            arm(m.X, m.Y + d);
        if (m.X + d < w)
            arm(m.X + d, m.Y);
        if (m.Y - d >= 0)
            arm(m.X, m.Y - d);
        if (m.X - d >= 0)
            arm(m.X - d, m.Y);
    }
}

namespace marker_plans {

namespace {

qint32 TruncL(long double v) { return qint32(std::trunc(v)); }
// To the nearest, halves to the even neighbour (the default rounding mode).
qint32 RoundL(long double v) { return qint32(std::llrintl(v)); }

}  // namespace

std::array<TMarker, 4> SafeAreaMarkers(const SafeAreaInput& in)
{
    const long double ratio = in.wide ? 16.0L / 9.0L : 4.0L / 3.0L;
    const qint32 W = in.width, H = in.height;
    qint32 D = H;
    if (in.anamorphic)
        D = TruncL(W / 2.0L);
    if (in.squeeze43)
        D = TruncL(W / (4.0L / 3.0L));
    if (in.squeeze169)
        D = TruncL(W / (16.0L / 9.0L));
    qint32 w = 0, B = 0, P = H;
    if (in.maskChoice == 0 || in.maskAspect <= 0) {
        w = RoundL(D * ratio);
    } else {
        P = TruncL(W / (long double)in.maskAspect);
        B = (H - P) / 2;
        w = RoundL(P * ratio);
    }
    const QString prefix = in.wide ? QStringLiteral("16:9 ") : QStringLiteral("4:3 ");
    std::array<TMarker, 4> out;
    const qint32 L = (W - w) / 2;
    const struct {
        int k;
        quint32 color;
        const char* kind;
    } bands[] = {{20, 170, "Action Safe"}, {10, 8421504, "Title Safe"}};
    int n = 0;
    for (const auto& band : bands) {
        const qint32 x = L + w / band.k, y = B + P / band.k;
        for (int corner = 0; corner < 2; ++corner) {
            TMarker& m = out[size_t(n++)];
            m.Name = prefix + QString::fromLatin1(band.kind) + (corner == 0 ? " TL" : " BR");
            m.X = corner == 0 ? x : W - x;
            m.Y = corner == 0 ? y : H - B - P / band.k;
            m.Size = qMax(W, H);
            m.Color = band.color;
            m.Visible = true;
            m.Deleted = false;
        }
    }
    return out;
}

QList<GridPoint> GridPoints(qint32 width, qint32 height, qint32 stepX, qint32 stepY)
{
    QList<GridPoint> points;
    if (stepX <= 0 || stepY <= 0)
        return points;
    // A cross on the right or bottom edge line would lie outside the picture and never show.
    for (qint32 x = 0; x < width; x += stepX)
        for (qint32 y = 0; y < height; y += stepY)
            points.append({x, y});
    return points;
}

}  // namespace marker_plans
