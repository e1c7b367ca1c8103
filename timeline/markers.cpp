#include "timeline/markers.h"

#include <QImage>
#include <algorithm>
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
    // One past the used entries is looked at too: a cleared list keeps its old entries there.
    for (int i = 0; i <= Count; ++i) {
        const TMarker& m = Items[size_t(i)];
        if (m.X == marker.X && m.Y == marker.Y) {
            if (!m.Deleted)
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
