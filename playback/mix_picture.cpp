/*
 * Composes playback pictures in memory, pixel by pixel, with the blue byte first.
 * ComposeLiveAndMix stretches a source into a render buffer, draws the overlays there, turns the
 * result into the live picture and blends it with the shot picture into the one to show; Orient
 * rotates and flips a picture. ComposeOnion blends a stack of layers into a shot picture, band by
 * band. Functions that take first and height draw on a band as if on the whole picture: first is
 * the picture row at the band's top, height the whole picture's height. The pixel routines do
 * nothing or return false when ColorBytes gives 0.
 */
#include "playback/mix_picture.h"

#include "core/image_routines.h"
#include "core/image_rows.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace mixpicture {

namespace {

using image_rows::ColorBytes;

void PutPixel(QImage& picture, int bytes, int x, int y, quint32 color)
{
    // Callers may pass points outside the picture, as a line or brush can run over its edge. The
    // fourth byte of a 32-bit pixel is never written here.
    if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height())
        return;
    uchar* p = picture.scanLine(y) + qsizetype(x) * bytes;
    p[0] = uchar(color);
    p[1] = uchar(color >> 8);
    p[2] = uchar(color >> 16);
}

// Pixels [x1, x2) of row y, in either order of the ends.
void FillRun(QImage& picture, int bytes, int x1, int x2, int y, quint32 color)
{
    if (y < 0 || y >= picture.height())
        return;
    // Clip to the picture before the pointer is formed. The loop writes nothing unless x1 < x2, so
    // HLine puts its ends in ascending order before it calls.
    x1 = std::max(x1, 0);
    x2 = std::min(x2, picture.width());
    uchar* p = picture.scanLine(y) + qsizetype(x1) * bytes;
    for (int x = x1; x < x2; ++x, p += bytes) {
        p[0] = uchar(color);
        p[1] = uchar(color >> 8);
        p[2] = uchar(color >> 16);
    }
}

// A side of a wide pen covers [c - width div 2, c - width div 2 + width) across its line at c.
int PenStart(int c, int width) { return c - width / 2; }

bool SameShape(const QImage& a, const QImage& b) { return a.size() == b.size() && a.format() == b.format(); }

inline uint8_t Clamp255(int v) { return uint8_t(std::clamp(v, 0, 255)); }

// The weights add up to 256, so white stays 255 after the shift and a grey pixel keeps its value.
inline int Luma(int r, int g, int b) { return (r * 77 + g * 151 + b * 28) >> 8; }

}  // namespace

// --- Drawing

void HLine(QImage& picture, int x1, int x2, int y, quint32 color)
{
    // Runs from x1 towards x2 and leaves x2 itself out, in both directions: 5 to 10 covers 5..9,
    // and 10 to 5 covers 6..10. Equal ends draw nothing.
    const int bytes = ColorBytes(picture);
    if (!bytes || x1 == x2)
        return;
    if (x1 < x2)
        FillRun(picture, bytes, x1, x2, y, color);
    else
        FillRun(picture, bytes, x2 + 1, x1 + 1, y, color);
}

void VLine(QImage& picture, int x, int y1, int y2, quint32 color)
{
    const int bytes = ColorBytes(picture);
    if (!bytes || y1 == y2 || x < 0 || x >= picture.width())
        return;
    // From y1 towards y2, y2 itself left out: rows [y1, y2) going down, (y2, y1] going up.
    const int top = std::max(y1 < y2 ? y1 : y2 + 1, 0);
    const int bottom = std::min(y1 < y2 ? y2 : y1 + 1, picture.height());
    if (top >= bottom)
        return;
    uchar* bits = picture.bits();  // first: a detached copy may have rows of another length
    const qsizetype stride = picture.bytesPerLine();
    uchar* p = bits + qsizetype(top) * stride + qsizetype(x) * bytes;
    for (int y = top; y < bottom; ++y, p += stride) {
        p[0] = uchar(color);
        p[1] = uchar(color >> 8);
        p[2] = uchar(color >> 16);
    }
}

void Frame(QImage& picture, int x1, int y1, int x2, int y2, quint32 color, int width)
{
    // The right and bottom ends are exclusive, so the last column drawn by a thin frame is x2 - 1
    // and the last row y2 - 1. An empty or reversed rectangle draws nothing.
    const int bytes = ColorBytes(picture);
    if (!bytes || x2 <= x1 || y2 <= y1)
        return;
    if (width <= 1) {
        HLine(picture, x1, x2, y1, color);
        HLine(picture, x1, x2, y2 - 1, color);
        VLine(picture, x1, y1, y2, color);
        VLine(picture, x2 - 1, y1, y2, color);
        return;
    }
    // A wide pen is centred on the outline through the end points.
    const int top = PenStart(y1, width), bottom = PenStart(y2 - 1, width);
    // With width 2, x1 = 10 and x2 = 20 the left side covers columns 9 and 10 and the right side
    // 18 and 19, so a wide frame reaches outside its rectangle.
    const int left = PenStart(x1, width), right = PenStart(x2 - 1, width);
    for (int k = 0; k < width; ++k) {
        FillRun(picture, bytes, left, right + width, top + k, color);
        FillRun(picture, bytes, left, right + width, bottom + k, color);
    }
    // The sides only where the picture has rows.
    for (int y = std::max(top, 0), end = std::min(bottom + width, picture.height()); y < end; ++y) {
        FillRun(picture, bytes, left, left + width, y, color);
        FillRun(picture, bytes, right, right + width, y, color);
    }
}

void Line(QImage& picture, QPoint from, QPoint to, quint32 color, int width)
{
    const int bytes = ColorBytes(picture);
    if (!bytes)
        return;
    // A wide brush is a disc of this radius stamped at each step, so widths 2 and 3 look the same.
    const int radius = std::max(width, 1) / 2;
    auto stamp = [&](int x, int y) {
        if (width <= 1) {
            PutPixel(picture, bytes, x, y, color);
            return;
        }
        for (int dy = -radius; dy <= radius; ++dy) {
            // Half the disc's chord on this row: with radius 3 it is 3 on the middle row, 2 two
            // rows away and 0 at the top and bottom.
            const int half = int(std::sqrt(double(radius * radius - dy * dy)));
            FillRun(picture, bytes, x - half, x + half + 1, y + dy, color);
        }
    };
    int x = from.x(), y = from.y();
    const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
    // Bresenham's line with dy kept negative, so err weighs both axes at once and one pass can
    // step in x and y together. From (0, 0) to (4, 2) it visits (0, 0), (1, 1), (2, 1) and (3, 2),
    // then stops at the end point.
    int err = dx + dy;
    while (x != to.x() || y != to.y()) {
        stamp(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    // The loop stops before it stamps the end point. A thin line leaves it out, as HLine and VLine
    // do, while a wide brush also marks it, so a click without movement still gives a dot.
    if (width > 1)
        stamp(x, y);
}

void DarkenRect(QImage& picture, int x, int y, int columns, int rows, int percent)
{
    const int bytes = ColorBytes(picture);
    if (!bytes)
        return;
    // v * p fits 16 bits, so the compiler divides whole vectors of bytes at once.
    const uint16_t p = uint16_t(percent & 0xFF);
    const auto darken = [p](uint8_t v) {
        const uint16_t d = uint16_t(uint16_t(v * p) / 100);
        return uint8_t(d > 255 ? 255 : d);
    };
    // Clip first, so that callers can pass bars that lie partly or wholly outside a band.
    const int x1 = std::max(x, 0), x2 = std::min(x + columns, picture.width());
    const int y1 = std::max(y, 0), y2 = std::min(y + rows, picture.height());
    if (x1 >= x2 || y1 >= y2)
        return;
    uchar* bits = picture.bits();  // first: a detached copy may have rows of another length
    const qsizetype stride = picture.bytesPerLine();
    uchar* row = bits + qsizetype(y1) * stride;
    const qsizetype first = qsizetype(x1) * bytes, end = qsizetype(x2) * bytes;
    for (int r = y1; r < y2; ++r, row += stride) {
        // The index counts bytes from the start of the row, so in a 32-bit row i & 3 is the byte's
        // place within its pixel.
        if (bytes == 3) {
            for (qsizetype i = first; i < end; ++i)
                row[i] = darken(row[i]);
        } else {
            // The fourth byte of a 32-bit pixel stays as it is.
            for (qsizetype i = first; i < end; ++i)
                row[i] = (i & 3) == 3 ? row[i] : darken(row[i]);
        }
    }
}

// --- Overlays

SafeArea SafeAreaOf(int width, int height, const Mask& mask)
{
    // The margins are a twentieth of each side. Without a mask a 720x576 picture has 36 and 28, so
    // the outer rectangle runs from (36, 28) to (684, 548), the inner one starts at (72, 56), and
    // the centre lines are 54 and 42 long.
    const int smx = width / 20, smy = height / 20;
    SafeArea s{};
    if (!mask.active) {
        s = {smx, smy, width - smx, height - smy, 2 * smx, 2 * smy, smx, smy, int(1.5 * smx), int(1.5 * smy)};
    } else if (mask.height >= 0) {
        // A mask height of 0 or more means bars at the top and bottom. The vertical insets then
        // start at the bar's inner edge, while the horizontal ones stay as without a mask.
        s = {smx,       mask.height + mask.top, width - smx, height - mask.height - mask.top,
             2 * smx,   mask.height + 2 * mask.top,
             smx,       mask.height + mask.top,
             int(1.5 * smx), int(1.5 * mask.top)};
    } else {
        // A negative mask height selects bars at the sides, and here the horizontal insets start
        // at the bar's inner edge.
        s = {mask.width + mask.left, mask.top, width - mask.left - mask.width, height - mask.top,
             mask.width + 2 * mask.left, mask.top + smy,
             mask.width + mask.left, mask.top,
             int(1.5 * mask.left), int(1.5 * smy)};
    }
    return s;
}

// DrawGrid divides by this step and advances its loops by it, so the result must stay above zero.
int ClampGridStep(int step) { return std::max(step, kMinGridStep); }

void DrawGrid(QImage& rows, const Grid& grid, int first, int height)
{
    if (!grid.shown)
        return;
    // A negative height means that rows is the whole picture.
    const int w = rows.width(), h = height < 0 ? rows.height() : height;
    const int stepX = ClampGridStep(grid.stepX), stepY = ClampGridStep(grid.stepY);
    // The grid rows that can touch these rows (bold lines reach one row on each side).
    const int from = std::max(0, (first - 1) / stepY * stepY), to = std::min(h, first + rows.height() + 1);
    // Start at the last grid line at or above row first - 1, so a bold line just above the band
    // still adds its lower row. With a step of 36 and a band from row 109, the line at 108 falls
    // at -1 and is clipped, but its neighbour lands on the band's row 0.
    for (int y = from; y < to; y += stepY) {
        HLine(rows, 0, w, y - first, grid.color);
        if (grid.bold) {
            HLine(rows, 0, w, y - 1 - first, grid.color);
            HLine(rows, 0, w, y + 1 - first, grid.color);
        }
    }
    for (int x = 0; x < w; x += stepX) {
        // The whole height is passed in band coordinates and VLine clips it to the band, so the
        // vertical lines join up from one band to the next.
        VLine(rows, x, -first, h - first, grid.color);
        if (grid.bold) {
            VLine(rows, x - 1, -first, h - first, grid.color);
            VLine(rows, x + 1, -first, h - first, grid.color);
        }
    }
}

void DarkenMask(QImage& rows, const Mask& mask, int opacity, int first, int height)
{
    if (!mask.active)
        return;
    // An opacity of 100 keeps 0 percent of the picture and so gives black bars, while 30 keeps 70
    // percent. The opacity must stay within 0..100, because DarkenRect uses only the low byte of
    // the percentage.
    const int w = rows.width(), h = height < 0 ? rows.height() : height, percent = 100 - opacity;
    if (mask.height >= 0) {
        DarkenRect(rows, 0, -first, w, mask.height, percent);
        // The lower bar is placed by the full height, not the band's own, so it appears only in
        // the bands it really crosses.
        DarkenRect(rows, 0, h - mask.height - first, w, mask.height, percent);
    } else {
        DarkenRect(rows, 0, -first, mask.width, h, percent);
        DarkenRect(rows, w - mask.width, -first, mask.width, h, percent);
    }
}

quint32 SafeAreaColor(bool lastFrameOrFullLive, bool liveSourceOn)
{
    if (!lastFrameOrFullLive)
        return kSilver;
    return liveSourceOn ? kDarkRed : kOlive;
}

void DrawSafeArea(QImage& picture, const SafeAreaOverlay& safe, const Mask& mask)
{
    if (!safe.shown)
        return;
    const int w = picture.width(), h = picture.height();
    const SafeArea s = SafeAreaOf(w, h, mask);
    // The contour is drawn first, one pixel up and to the left, so the main colour wins where the
    // two overlap.
    for (const int o : {-1, 0}) {
        if (o < 0 && !safe.contour)
            continue;
        // A silver overlay gets a silver contour and so looks two pixels thick; other colours get
        // a black one.
        const quint32 c = o < 0 ? (safe.color == kSilver ? kSilver : kBlack) : safe.color;
        // Frame leaves its right and bottom ends out, so the added 1 puts the lines on x2 and y2
        // themselves.
        Frame(picture, s.x1 + o, s.y1 + o, s.x2 + 1 + o, s.y2 + 1 + o, c);
        if (safe.titleSafe)
            Frame(picture, s.tx + o, s.ty + o, w - s.tx + 1 + o, h - s.ty + 1 + o, c);
        if (safe.centerCross) {
            HLine(picture, w / 2 - 10 + o, w / 2 + 10 + o, h / 2 + o, c);
            VLine(picture, w / 2 + o, h / 2 - 10 + o, h / 2 + 10 + o, c);
        }
        if (safe.centerLines) {
            // Four lines run from the edges of the safe area towards the centre. The lower and
            // right ones pass their ends in descending order, which VLine and HLine accept.
            VLine(picture, w / 2 + o, s.cy + o, s.cy + s.ly + o, c);
            HLine(picture, s.cx + o, s.cx + s.lx + o, h / 2 + o, c);
            VLine(picture, w / 2 + o, h - s.cy + o, h - s.cy - s.ly + o, c);
            HLine(picture, w - s.cx + o, w - s.cx - s.lx + o, h / 2 + o, c);
        }
    }
}

// --- Effects

void ApplyEffects(QImage& picture, const Effects& effects)
{
    const int bytes = ColorBytes(picture);
    if (!bytes || (!effects.grey && !effects.gain))
        return;
    // One table per channel for gain, brightness and contrast; saturation after it.
    std::array<std::array<uint8_t, 256>, 3> table;
    // In the byte order of a pixel, so that table[0] serves p[0].
    const int gains[3] = {effects.gainBlue, effects.gainGreen, effects.gainRed};
    for (int c = 0; c < 3; ++c) {
        for (int v = 0; v < 256; ++v) {
            int x = v;
            if (effects.gain) {
                // Gain is a percentage, and its overflow is cut only after the brightness is
                // added: 200 at 150 percent is 300, and a brightness of -60 brings it to 240
                // rather than 195.
                x = x * gains[c] / 100;
                x = std::clamp(x + effects.brightness, 0, 255);
                // Contrast stretches the distance from 128: with contrast 51 a value of 178
                // becomes 128 + 50 * 306 / 255 = 188. At 0 nothing changes, and at -255 every
                // value becomes 128.
                x = 128 + (x - 128) * (255 + effects.contrast) / 255;
            }
            table[size_t(c)][size_t(v)] = Clamp255(x);
        }
    }
    // 255 means unchanged colour and 0 means grey. The grey flag wins over the saturation value,
    // which counts only while gain is on.
    const int saturation = effects.grey ? 0 : (effects.gain ? effects.saturation : 255);
    const bool identity = !effects.gain;
    const int w = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        uchar* p = picture.scanLine(y);
        for (int x = 0; x < w; ++x, p += bytes) {
            int b = p[0], g = p[1], r = p[2];
            if (!identity) {
                b = table[0][size_t(b)];
                g = table[1][size_t(g)];
                r = table[2][size_t(r)];
            }
            if (saturation == 0) {
                const uint8_t l = uint8_t(Luma(r, g, b));
                p[0] = p[1] = p[2] = l;
            } else if (saturation != 255) {
                const int l = Luma(r, g, b);
                // Each channel moves towards the luma: with luma 100, blue 180 and saturation 127
                // the result is 139. A saturation above 255 moves it away instead, hence the
                // clamp.
                p[0] = Clamp255(l + (b - l) * saturation / 255);
                p[1] = Clamp255(l + (g - l) * saturation / 255);
                p[2] = Clamp255(l + (r - l) * saturation / 255);
            } else {
                p[0] = uint8_t(b);
                p[1] = uint8_t(g);
                p[2] = uint8_t(r);
            }
        }
    }
}

void GreyInverted(QImage& picture)
{
    const int bytes = ColorBytes(picture);
    if (!bytes)
        return;
    const int w = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        uchar* p = picture.scanLine(y);
        for (int x = 0; x < w; ++x, p += bytes) {
            // The luma is worked out from all three channels before any of them is overwritten.
            const uint8_t l = uint8_t(255 - Luma(p[2], p[1], p[0]));
            p[0] = p[1] = p[2] = l;
        }
    }
}

// --- The render

bool StretchInto(QImage& destination, const QImage& source, QRect target)
{
    // Nearest-pixel scaling that does not keep the proportions. False means that there is nothing
    // to draw from or to; a target wholly outside the destination counts as success.
    const int bytes = ColorBytes(destination);
    if (!bytes || source.isNull() || target.isEmpty())
        return false;
    // Convert once to the destination's format and start again. The second call finds equal pixel
    // sizes, or a null picture that it refuses, so it goes no deeper.
    if (ColorBytes(source) != bytes) {
        const QImage converted = source.convertToFormat(destination.format());
        return StretchInto(destination, converted, target);
    }
    const int sw = source.width(), sh = source.height();
    const int x1 = std::max(target.left(), 0), x2 = std::min(target.left() + target.width(), destination.width());
    const int y1 = std::max(target.top(), 0), y2 = std::min(target.top() + target.height(), destination.height());
    // ComposeOnion relies on this being success, since a small layer misses many of its bands.
    if (x2 <= x1 || y2 <= y1)
        return true;
    const bool sameWidth = sw == target.width();
    // Writing detaches a picture that shares its pixels, and the copy may have rows of another length.
    uchar* bits = destination.bits();
    if (sameWidth && sh == target.height() && target == destination.rect() &&
        source.bytesPerLine() == destination.bytesPerLine()) {
        // One block: a copy that large writes past the caches.
        std::memcpy(bits, source.constBits(), size_t(destination.sizeInBytes()));
        return true;
    }
    for (int y = y1; y < y2; ++y) {
        // Source rows are counted from the unclipped target, so clipping or banding does not shift
        // the picture. With 480 source rows on a target 576 high, the last row 575 maps to 479,
        // which is still inside.
        const int sy = int(qint64(y - target.top()) * sh / target.height());
        const uchar* s = source.constScanLine(sy);
        uchar* d = destination.scanLine(y);
        if (sameWidth) {
            std::memcpy(d + qsizetype(x1) * bytes, s + qsizetype(x1 - target.left()) * bytes,
                        size_t(x2 - x1) * size_t(bytes));
            continue;
        }
        for (int x = x1; x < x2; ++x) {
            const int sx = int(qint64(x - target.left()) * sw / target.width());
            std::memcpy(d + qsizetype(x) * bytes, s + qsizetype(sx) * bytes, size_t(bytes));
        }
    }
    return true;
}

// At 96 dots per inch, rounded down: 10 points give 13 pixels.
int PointsToPixels(int points) { return points * 96 / 72; }

void DrawText(QImage& rows, const TextOverlay& t, int first)
{
    if (!t.shown || t.text.isEmpty() || t.pixelSize <= 0)
        return;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(t.pixelSize);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(t.text);
    // A centreWidth above 0 centres the text across that width and overrides t.x.
    const int x = t.centreWidth > 0 ? (t.centreWidth - width) / 2 : t.x;
    const QRect cell(x, t.y, width, metrics.height());
    QPainter painter(&rows);
    // The cell is in whole-picture coordinates; the shift puts it in the band, and the painter
    // clips the rest.
    painter.translate(0, -first);
    if (t.solid)
        painter.fillRect(cell, Qt::black);
    painter.setFont(font);
    // fromRgb ignores the alpha byte and makes the colour opaque, so plain 0xRRGGBB values work.
    painter.setPen(QColor::fromRgb(QRgb(t.color)));
    painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t.text);
}

TextOverlay DofNote()
{
    TextOverlay t;
    t.shown = true;
    t.text = QStringLiteral(" EVF DOF Preview Enabled ");
    // The place is fixed and does not follow the size of the picture.
    t.centreWidth = 720;
    t.y = 460;
    t.pixelSize = PointsToPixels(10);
    return t;
}

TextOverlay LipsyncInfo(const QString& text, int width, int height, bool pastTheEnd)
{
    TextOverlay t;
    t.shown = true;
    t.text = text;
    // The text scales with the picture: a height of 576 gives 20 points, or 26 pixels, at row 504.
    // A height below 28 gives size 0, which DrawText skips.
    t.pixelSize = PointsToPixels(height / 28);
    t.color = pastTheEnd ? 0xFF0000 : kSilver;
    t.solid = true;
    t.centreWidth = width;
    t.y = height / 20 * 18;
    return t;
}

TextOverlay AudioscopeHint(const QStringList& notes, qint64 audioFrame, int width, int height, bool pastTheEnd)
{
    TextOverlay t;
    // A frame outside the notes gives an empty string, which hides the hint.
    const QString text = audioFrame >= 0 && audioFrame < notes.size() ? u' ' + notes[audioFrame] + u' ' : QString();
    // A blank note leaves only its padding.
    t.shown = !text.isEmpty() && text != QStringLiteral("   ") && text != QStringLiteral("  ");
    t.text = text;
    t.pixelSize = PointsToPixels(height / 28);
    t.color = pastTheEnd ? 0xFF0000 : kSilver;
    t.solid = true;
    t.x = width / 20 + 3;
    t.y = height / 20 + 3;
    return t;
}

QRect EvfZoomFrame(int cameraKind, ZoomRect zoom, QSize coordinates, int width, int height, bool zoomViewShown)
{
    if (zoomViewShown)
        return {};
    // Here only the corner is scaled from camera coordinates, and the frame is a fifth of the
    // picture. With coordinates 1000 wide and a 720x576 picture, left 500 becomes 360 and the
    // frame is 144x115.
    if (cameraKind == 1) {
        if (coordinates.width() <= 0 || coordinates.height() <= 0)
            return {};
        const int a = int(qint64(zoom.left) * width / coordinates.width());
        const int d = int(qint64(zoom.top) * height / coordinates.height());
        return {a, d, width / 5, height / 5};
    }
    // Here the rectangle is used as it comes, without scaling.
    if (cameraKind == 2)
        return {zoom.left, zoom.top, zoom.right - zoom.left, zoom.bottom - zoom.top};
    return {};
}

bool ComposeLiveAndMix(const RenderValues& v, const RenderPictures& p)
{
    QImage& buffer = *p.renderBuffer;
    const int w = buffer.width(), h = buffer.height();
    // All four pictures must match in size and format, since they are combined row by row and the
    // buffer may trade places with the live picture.
    if (!ColorBytes(buffer) || !SameShape(buffer, *p.live) || !SameShape(buffer, *p.shot) ||
        !SameShape(buffer, *p.show))
        return false;
    if (!StretchInto(buffer, *p.source, QRect(0, 0, w, h)))
        return false;
    DrawText(buffer, v.dofNote);

    if (v.drawBoard) {
        // A board that is absent or of another shape is left out without failing the render. The
        // board is merged by OR, so its black pixels leave the picture as it is.
        if (p.drawBoard && SameShape(*p.drawBoard, buffer)) {
            const qsizetype rowBytes = qsizetype(w) * ColorBytes(buffer);
            for (int y = 0; y < h; ++y) {
                uchar* d = buffer.scanLine(y);
                const uchar* s = p.drawBoard->constScanLine(y);
                for (qsizetype i = 0; i < rowBytes; ++i)
                    d[i] |= s[i];
            }
        }
        // A line still being drawn goes into this frame only; the board itself is not changed.
        if (v.drawLinePending)
            Line(buffer, v.lineStart, v.lineEnd, v.lineColor, v.brushSize);
    }

    if (v.zoomFrame) {
        const QRect& z = v.zoomRect;  // left, top and the end-exclusive right, bottom
        const int a = z.left(), d = z.top(), r = z.left() + z.width(), b = z.top() + z.height();
        Frame(buffer, a, d, r, b, kGrey);
        if (v.safe.contour)
            Frame(buffer, a - 1, d - 1, r + 1, b + 1, kBlack);
    }

    // The order matters: the mask darkens the grid beneath it, while the safe area and the texts
    // come later and keep their full brightness over the bars.
    DrawGrid(buffer, v.grid);
    DarkenMask(buffer, v.mask, v.maskOpacity);
    DrawSafeArea(buffer, v.safe, v.mask);
    DrawText(buffer, v.audioscopeHint);
    DrawText(buffer, v.lipsyncInfo);

    if (v.keyer && !v.differenceKey) {
        int r = v.keyRed & 0xFF, g = v.keyGreen & 0xFF, b = v.keyBlue & 0xFF, t = v.keyTolerance;
        // Inverting replaces the colour by its complement and the tolerance by its distance from
        // 255, so a tolerance of 40 becomes 215.
        if (v.keyInvert) {
            r = 255 - r;
            g = 255 - g;
            b = 255 - b;
            t = 255 - t;
        }
        const quint32 key = quint32(r) << 16 | quint32(g) << 8 | quint32(b);
        if (!ChromaKey(*p.shot, *p.live, buffer, v.keyBlack, t, key, h, w, 0, 0, 0, 0))
            return false;
    } else if (SafeColorWarningMode == 0) {
        // A plain copy would change no pixel: the composed picture becomes the live side by trading the two
        // buffers.
        p.live->swap(buffer);
    } else if (!CopyFromCaptureDIB(*p.live, buffer, 0, h, w, 0, 0, 0)) {
        return false;
    }

    // Anaglyph takes the place of the normal blend, so the mix value has no effect while it is on.
    if (v.anaglyph) {
        const QImage& first = v.swapEyes ? *p.live : *p.shot;
        const QImage& second = v.swapEyes ? *p.shot : *p.live;
        if (!ComposeAnaglyph(*p.show, first, second, v.anaglyphOption, v.anaglyphShift))
            return false;
    } else if (!BlendNormal(*p.show, *p.live, *p.shot, v.mix)) {
        return false;
    }

    // The difference key forces grey and turns the gain group off. The copy keeps the caller's
    // values as they were, and the effects touch only show, not live or shot.
    Effects effects = v.effects;
    if (v.differenceKey) {
        effects.grey = true;
        effects.gain = false;
    }
    ApplyEffects(*p.show, effects);
    return true;
}

bool Orient(const RenderValues& v, QImage& show, QImage& work)
{
    if (v.rotate180) {
        if (!SameShape(show, work))
            return false;
        if (!CopyFromCaptureDIBRotated180(work, show, 0, show.height(), show.width(), 0, 0, 0))
            return false;
        // The rotated picture was written into work, so the swap leaves the unrotated one there.
        show.swap(work);
    }
    if (v.flipHorizontal && !FlipHorizontal(show))
        return false;
    return true;
}

// --- The onion skin

QStringList OnionLayers(const QStringList& files, int position, int levels)
{
    QStringList layers;
    // Position -1 stands for the end of the list. Any other negative position gives no layers,
    // because the loop never starts.
    if (position == -1)
        position = int(files.size());
    position = std::min(position, int(files.size()));
    const QString* previous = nullptr;
    for (int i = position - 1; i >= 0 && layers.size() < levels; --i) {
        // Only neighbours are compared, so a held frame counts once: a, b, b, c from the end gives
        // c, b, a, but a, b, a keeps both a's.
        if (!previous || files[i] != *previous)
            layers.append(files[i]);
        previous = &files[i];
    }
    return layers;
}

bool BlendLayer(QImage& shot, const QImage& layer, BlendMode mode, int opacityPercent)
{
    using Blend = bool (*)(QImage&, const QImage&, const QImage&, int);
    // The table is indexed by the mode's number, so it must keep the order of BlendMode.
    static constexpr Blend kBlends[] = {BlendNormal,    BlendLighten,  BlendDarken,     BlendOverlay,
                                        BlendSoftLight, BlendAdditive, BlendSubtractive};
    const int index = std::clamp(int(mode), 0, 6);
    // The blend is done in place, with shot as both input and output. 50 percent becomes 127 of
    // 255.
    return kBlends[index](shot, layer, shot, opacityPercent * 255 / 100);
}

void DrawLayerOverlays(QImage& rows, const LayerOverlays& overlays, int first, int height)
{
    DrawGrid(rows, overlays.grid, first, height);
    // This frame is drawn before the mask, so unlike the one from DrawSafeArea it is darkened
    // where the two meet.
    if (overlays.safe) {
        const int w = rows.width(), h = height < 0 ? rows.height() : height;
        const int smx = w / 20, smy = h / 20;
        const Mask& m = overlays.mask;
        if (!m.active)
            Frame(rows, smx, smy - first, w - smx, h - smy - first, kSilver, 2);
        else if (m.height >= 0)
            Frame(rows, smx, m.height + m.top - first, w - smx, h - m.height - m.top - first, kSilver, 2);
        else
            Frame(rows, m.width + m.left, m.top - first, w - m.left - m.width + 1, h - m.top + 1 - first, kSilver, 2);
    }
    DarkenMask(rows, overlays.mask, overlays.maskOpacity, first, height);
    DrawText(rows, overlays.audioscopeHint, first);
    DrawText(rows, overlays.lipsyncInfo, first);
}

namespace {

// Whether a layer leaves nothing of the picture it is composed into as it was.
bool CoversAll(const OnionLayer& layer, const QImage& into)
{
    return layer.clear || layer.target.contains(into.rect());
}

// Rows [first, first + count) of picture, as a picture of their own over the same memory.
QImage RowsOf(QImage& picture, int first, int count)
{
    // The new picture does not own the memory, so it must not outlive picture's pixels. The call
    // to bits() first detaches a picture that shares them.
    return QImage(picture.bits() + qsizetype(first) * picture.bytesPerLine(), picture.width(), count,
                  picture.bytesPerLine(), picture.format());
}

// The rows of band into picture from row first on; streamed when the band is a buffer of its own, which
// the picture is not read from again in this call.
void PutBand(QImage& picture, int first, const QImage& band)
{
    const qsizetype rowBytes = qsizetype(band.width()) * ColorBytes(band);
    for (int y = 0; y < band.height(); ++y) {
        uchar* to = picture.scanLine(first + y);
        // Without band buffers the band lies inside the picture itself, and its rows are already
        // in place.
        if (to != band.constScanLine(y))
            image_rows::StreamCopy(to, band.constScanLine(y), rowBytes);
    }
}

}  // namespace

bool ComposeOnion(const OnionLayer* layers, int count, const LayerOverlays& overlays, BlendMode mode,
                  int opacityPercent, QImage& work, QImage& temp, QImage& shot)
{
    if (!ColorBytes(work) || !SameShape(work, temp) || !SameShape(work, shot))
        return false;
    if (count <= 0)
        return true;
    // Pictures in another format are converted once, not for each band.
    std::vector<QImage> converted(static_cast<size_t>(count));
    std::vector<const QImage*> pictures(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QImage* picture = layers[i].picture;
        // The layers are checked before any pixel is written, so a bad one leaves all three
        // pictures untouched.
        if (!picture || picture->isNull() || layers[i].target.isEmpty())
            return false;
        if (ColorBytes(*picture) != ColorBytes(work)) {
            converted[size_t(i)] = picture->convertToFormat(work.format());
            // The vector got its full size at the start, so this address stays valid while later
            // layers are converted.
            picture = &converted[size_t(i)];
        }
        pictures[size_t(i)] = picture;
    }
    // Each layer is composed in work (over what the layer before left there), temp is a copy of it and
    // shot the blend so far; only their last states are seen. A layer whose work picture no later layer
    // needs goes straight into shot (the first) or through a scratch band (the others but the last). Every
    // step works on one row at a time, so all layers go band by band: the bands of work and shot are
    // composed in buffers that stay in the processor's cache while the layers are blended into them, and
    // are then written out once.
    const auto unneeded = [&](int i) {
        // With three covering layers the first goes into shot, the second through scratch and the
        // third into work.
        return CoversAll(layers[i], work) && (i + 1 == count || CoversAll(layers[i + 1], work));
    };
    const int h = work.height();
    // Text is drawn by a painter, which is set up again for each band: with text the band is the picture,
    // composed in place.
    constexpr qsizetype kBandBytes = 128 * 1024;
    // For 1920x1080 at 4 bytes a pixel a row takes 7680 bytes, so a band has 17 rows and the last
    // of the 64 bands has 9.
    const int bandRows = overlays.lipsyncInfo.shown || overlays.audioscopeHint.shown
                             ? h
                             : int(std::clamp<qsizetype>(kBandBytes / work.bytesPerLine(), 1, h));
    const bool buffered = bandRows < h;
    QImage buffers;
    if (buffered || count > 2) {
        // The buffer holds three bands in a row: scratch, work and shot. Without banding only
        // scratch is needed, and only with more than two layers.
        buffers = QImage(work.width(), bandRows * (buffered ? 3 : 1), work.format());
        if (buffers.isNull())
            return false;
    }
    work.bits();
    temp.bits();
    shot.bits();
    for (int first = 0; first < h; first += bandRows) {
        const int rows = std::min(bandRows, h - first);
        QImage workRows = buffered ? RowsOf(buffers, bandRows, rows) : RowsOf(work, first, rows);
        QImage shotRows = buffered ? RowsOf(buffers, 2 * bandRows, rows) : RowsOf(shot, first, rows);
        QImage scratchRows = buffers.isNull() ? QImage() : RowsOf(buffers, 0, rows);
        // If the first layer leaves part of work uncovered, the earlier contents show there and
        // must be loaded into the band.
        if (buffered && !CoversAll(layers[0], work))
            for (int y = 0; y < rows; ++y)
                std::memcpy(workRows.scanLine(y), work.constScanLine(first + y),
                            size_t(work.width()) * size_t(ColorBytes(work)));
        for (int i = 0; i < count; ++i) {
            const bool last = i + 1 == count;
            QImage& into = i == 0 && !last && unneeded(0) ? shotRows : !last && unneeded(i) ? scratchRows : workRows;
            if (layers[i].clear)
                std::memset(into.bits(), 0, size_t(into.sizeInBytes()));
            // The target moves into band coordinates. A failure from here on can leave earlier
            // bands already written.
            if (!StretchInto(into, *pictures[size_t(i)], layers[i].target.translated(0, -first)))
                return false;
            DrawLayerOverlays(into, overlays, first, h);
            // This first layer was composed straight into the blend, so there is nothing to add.
            if (&into == &shotRows)
                continue;
            // The first layer starts the blend at full strength; the opacity applies from the
            // second on.
            if (i == 0)
                std::memcpy(shotRows.bits(), into.constBits(), size_t(into.sizeInBytes()));
            else if (!BlendLayer(shotRows, into, mode, opacityPercent))
                return false;
        }
        PutBand(shot, first, shotRows);
        PutBand(work, first, workRows);
        PutBand(temp, first, workRows);
    }
    return true;
}

QRect CenteredRect(int width, int height, int innerWidth, int innerHeight)
{
    return QRect((width - innerWidth) / 2, (height - innerHeight) / 2, innerWidth, innerHeight);
}

QString SizeWarning(const SizeCheck& c)
{
    int kind = 0;
    QSize cap = c.cap, seq = c.picture;
    if (c.cap != c.picture)
        kind = 1;
    // A difference between these two sizes takes precedence and replaces the sizes in the message.
    if (c.sourceFlagged != c.sequence) {
        kind = 2;
        cap = c.sourceFlagged;
        seq = c.sequence;
    }
    // These cases silence the warning whatever the sizes are.
    if ((c.folderSource && c.liveSourceOn) || (c.folderSource && !c.liveSourceOn && c.captureWidth == 720) ||
        c.captureWidth >= c.widthLimit)
        kind = 0;
    if (kind == 0)
        return {};
    return QStringLiteral("Different Capture and Sequence picture size!  (cap: %1x%2, seq: %3x%4)")
        .arg(cap.width())
        .arg(cap.height())
        .arg(seq.width())
        .arg(seq.height());
}

QRect SplitTile(int width, int height, int count, int index)
{
    // Each tile is half as wide as the picture and has its proportions: 720x576 gives 360x288. Two
    // tiles then sit side by side at row 144, and the third of three is centred below at (180,
    // 288).
    const int tw = width / 2;
    const double aspect = height ? double(width) / height : 1.0;
    const int th = int(tw / aspect);
    switch (count) {
    case 2:
        return QRect(index * tw, (height - th) / 2, tw, th);
    case 3:
        if (index == 2)
            return QRect((width - tw) / 2, height / 2, tw, th);
        return QRect(index * tw, 0, tw, th);
    default:
        // Four tiles fill a two by two grid row by row, so index 3 is at the lower right.
        return QRect((index % 2) * tw, index >= 2 ? height / 2 : 0, tw, th);
    }
}

}  // namespace mixpicture
