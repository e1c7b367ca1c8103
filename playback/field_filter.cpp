/*
 * Splits a picture into two line-doubled fields and blends them back, working on 32-bit rows.
 * SplitFields shapes both fields and fills them through CopyRow; MergeFields then overwrites the
 * picture from two fields of its size. The split has to come first, because the blend takes its
 * weights from the alpha bytes the split wrote.
 */
#include "playback/field_filter.h"

#include <algorithm>
#include <cstring>

namespace fieldfilter {

namespace {

constexpr int kMasterAlpha = 127;

// A new QImage starts with uninitialised pixels, so SplitFields has to write the full height of
// both fields.
void Fit(QImage& field, QSize size)
{
    if (field.size() != size || field.format() != QImage::Format_ARGB32)
        field = QImage(size, QImage::Format_ARGB32);
}

// Target rows outside the field are dropped: at height 4 the last pass of SplitFields asks for
// lower row 4, one past the end.
void CopyRow(const QImage& source, int from, QImage& field, int to)
{
    if (to < 0 || to >= field.height())
        return;
    const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(from));
    QRgb* out = reinterpret_cast<QRgb*>(field.scanLine(to));
    // The source's fourth byte may be unused: field pixels are opaque.
    for (int x = 0; x < source.width(); ++x)
        out[x] = in[x] | 0xff000000u;
}

}  // namespace

void SplitFields(const QImage& picture, QImage& upper, QImage& lower)
{
    const int h = picture.height();
    if (h < 2)
        return;
    const QImage source = picture.depth() == 32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    Fit(upper, source.size());
    Fit(lower, source.size());
    for (int a = 0; a < h / 2; ++a) {
        CopyRow(source, 2 * a, upper, 2 * a);
        CopyRow(source, 2 * a, upper, 2 * a + 1);
        CopyRow(source, 2 * a + 1, lower, 2 * a + 1);
        CopyRow(source, 2 * a + 1, lower, 2 * a + 2);
    }
    if (h % 2)
        CopyRow(source, h - 1, upper, h - 1);  // the last even row of an odd height
    std::memset(lower.scanLine(0), 0, size_t(lower.bytesPerLine()));
}

void MergeFields(QImage& picture, const QImage& upper, const QImage& lower)
{
    if (picture.height() < 2 || upper.size() != picture.size() || lower.size() != picture.size())
        return;
    if (picture.depth() != 32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    const int w = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* up = reinterpret_cast<const QRgb*>(upper.constScanLine(y));
        const QRgb* low = reinterpret_cast<const QRgb*>(lower.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Alpha 255 gives weight 127 and alpha 0 gives 0. With an opaque lower value of 200
            // over an upper 100, the result is (200 * 127 + 100 * 128 + 127) / 255 = 150.
            const int weight = qAlpha(low[x]) * kMasterAlpha / 255;
            auto mix = [weight](int l, int u) { return (l * weight + u * (255 - weight) + 127) / 255; };
            out[x] = qRgba(mix(qRed(low[x]), qRed(up[x])), mix(qGreen(low[x]), qGreen(up[x])),
                           mix(qBlue(low[x]), qBlue(up[x])), 255);
        }
    }
}

}  // namespace fieldfilter
