/*
 * Turns a picture into histogram counts and draws histograms, waveforms and vectorscopes straight
 * into canvas pixels. Readable gives the counting and sampling code a picture with known byte
 * offsets, converting it when needed. The histogram side counts first and draws later from the
 * counts, scaled to the luminance peak. The scope side copies a graticule onto the canvas, then
 * Sample walks a grid of source pixels and passes each one to a lambda, which turns it into a
 * position and calls Hit. The canvas must have its final size and format before raw pixel pointers
 * are taken from it.
 */
#include "playback/scopes.h"

#include "core/numbers.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace scopes {

namespace {

// Byte layout of one pixel in a scan line.
struct Layout {
    // Size of a pixel, then the byte offset of each channel: {3, 2, 1, 0} means blue comes first
    // and red is at byte 2.
    int bytes, r, g, b;
};

// The layout of a picture the routines read directly; other formats are converted into `converted`.
const QImage& Readable(const QImage& picture, QImage& converted, Layout& layout)
{
    // The result refers to either `picture` or `converted`, so the caller must keep both alive
    // while it reads the rows.
    switch (picture.format()) {
    case QImage::Format_BGR888:
        layout = {3, 2, 1, 0};
        return picture;
    case QImage::Format_RGB888:
        layout = {3, 0, 1, 2};
        return picture;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        // These formats hold a pixel as one 32-bit number 0xAARRGGBB, so the byte offsets depend
        // on the machine's byte order. Premultiplied colours are read as stored.
        layout = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? Layout{4, 2, 1, 0} : Layout{4, 1, 2, 3};
        return picture;
    default:
        converted = picture.convertToFormat(QImage::Format_RGB32);
        layout = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? Layout{4, 2, 1, 0} : Layout{4, 1, 2, 3};
        return converted;
    }
}

// Trunc(0.299 R + 0.587 G + 0.114 B) in whole numbers, so grey stays grey (the double sum of 128 is 127.99...).
inline int Luma(int r, int g, int b) { return (299 * r + 587 * g + 114 * b) / 1000; }

// Must run after the counting and after partial counts are added up, or the end bins would fill
// again.
void ClearEnds(Counts& counts)
{
    counts[0] = 0;
    counts[255] = 0;
}

// Hue in whole degrees, scaled from 0..359 to 0..255; grey has no hue and gives 0. For (255, 0,
// 128), 60 * -128 / 255 is -30, which wraps to 330 degrees and gives 234.
int HueByte(int r, int g, int b)
{
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    if (mx == mn)
        return 0;
    const int d = mx - mn;
    int h;
    if (mx == r)
        h = (60 * (g - b) / d + 360) % 360;
    else if (mx == g)
        h = 60 * (b - r) / d + 120;
    else
        h = 60 * (r - g) / d + 240;
    const int degrees = std::clamp(h, 0, 359);
    return degrees * 255 / 359;
}

// Each mode yields 0 to 255, which lets GetHistogram use the result as a bin index without a
// check.
int ModeValue(int mode, int r, int g, int b)
{
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const int k = 255 - mx;  // black of the CMYK conversion
    switch (mode) {
    case 1: return r;
    case 2: return g;
    case 3: return b;
    case 4: return HueByte(r, g, b);
    // Black has no maximum to divide by, so its saturation is taken as 0.
    case 5: return mx == 0 ? 0 : (mx - mn) * 255 / mx;
    case 6: return mx;
    // With k = 255 - mx this equals mx - r, so it cannot go negative: r = 200 and mx = 220 give k
    // = 35 and a result of 20.
    case 7: return 255 - r - k;
    case 8: return 255 - g - k;
    case 9: return 255 - b - k;
    case 10: return k;
    default: return (r + g + b) / 3;
    }
}

inline void Put(QImage& canvas, int x, int y, QRgb colour)
{
    // Drawing outside the canvas is dropped here, so the line and curve code need not clip.
    if (x < 0 || y < 0 || x >= canvas.width() || y >= canvas.height())
        return;
    if (canvas.format() == QImage::Format_BGR888) {
        uchar* p = canvas.scanLine(y) + 3 * x;
        p[0] = uchar(qBlue(colour));
        p[1] = uchar(qGreen(colour));
        p[2] = uchar(qRed(colour));
    } else {
        // Formats other than BGR888 are written as whole 32-bit pixels, so a canvas must be one or
        // the other.
        reinterpret_cast<QRgb*>(canvas.scanLine(y))[x] = colour;
    }
}

// Lines and frames as the drawing surface of the original made them: the end point is not drawn.
void HLine(QImage& canvas, int x0, int x1, int y, QRgb colour)
{
    for (int x = x0; x < x1; ++x)
        Put(canvas, x, y, colour);
}
void VLine(QImage& canvas, int x, int y0, int y1, QRgb colour)
{
    // Runs up or down as needed; equal ends draw nothing, which is how an empty histogram bin gets
    // no bar.
    const int step = y1 >= y0 ? 1 : -1;
    for (int y = y0; y != y1; y += step)
        Put(canvas, x, y, colour);
}
void FrameRect(QImage& canvas, int left, int top, int right, int bottom, QRgb colour)
{
    // `right` and `bottom` lie one past the frame, hence the - 1 on the far sides.
    HLine(canvas, left, right, top, colour);
    HLine(canvas, left, right, bottom - 1, colour);
    VLine(canvas, left, top, bottom, colour);
    VLine(canvas, right - 1, top, bottom, colour);
}

void Fill(QImage& canvas, QRgb colour)
{
    if (canvas.format() != QImage::Format_BGR888) {
        canvas.fill(colour);
        return;
    }
    // For 24 bit the first row is set pixel by pixel and then copied to the others.
    for (int x = 0; x < canvas.width(); ++x)
        Put(canvas, x, 0, colour);
    for (int y = 1; y < canvas.height(); ++y)
        std::memcpy(canvas.scanLine(y), canvas.constScanLine(0), size_t(canvas.width()) * 3);
}

void Ensure(QImage& canvas, int width, int height, QImage::Format format)
{
    // A matching canvas keeps its memory and its old picture; a new one has undefined pixels, so
    // callers must paint the whole background next.
    if (canvas.width() != width || canvas.height() != height || canvas.format() != format)
        canvas = QImage(width, height, format);
}

const QRgb kGrid = qRgb(78, 46, 5);
const QRgb kOrange = qRgb(216, 127, 12);
const QRgb kLabel = qRgb(216, 128, 12);

void Labels(QImage& canvas, int pixelSize, std::initializer_list<std::tuple<const char*, int, int>> labels)
{
    QPainter painter(&canvas);
    QFont font("Arial");
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(QColor(kLabel));
    // Text is placed by its top left, as the original's canvas did.
    for (const auto& [text, x, y] : labels)
        painter.drawText(QRect(x, y, 60, pixelSize * 2), Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(text));
}

// The scope canvas's pixels, taken once per drawing (each scanLine() call of a canvas checks for sharing).
struct Pixels {
    // bits() gives the canvas its own unshared data. The pointer holds only until the canvas is
    // replaced or detached, so build this after CopyInto.
    explicit Pixels(QImage& canvas)
        : bits(reinterpret_cast<QRgb*>(canvas.bits())), stride(int(canvas.bytesPerLine() / 4))
    {
    }
    QRgb* bits;
    int stride;
};

// One hit of a scope: the channel brightens by 34 and stays at most 255.
inline void Hit(const Pixels& canvas, int x, int y, int shift, bool only)
{
    // The bounds are the scope constants, not the canvas's own size, so the canvas must be 450 x
    // 276.
    if (x < 0 || y < 0 || x >= kScopeWidth || y >= kScopeHeight)
        return;
    QRgb& p = canvas.bits[y * canvas.stride + x];
    const int v = std::min(255, int((p >> shift) & 0xff) + 34);
    // `shift` picks the channel: 16 red, 8 green, 0 blue. With `only` the other channels are
    // cleared, so a trace hides the graticule's colour; without it they stay and overlapping
    // traces mix. On black, seven hits give 238 and the eighth stops at 255.
    p = only ? (0xff000000u | (QRgb(v) << shift)) : ((p & ~(0xffu << shift)) | 0xff000000u | (QRgb(v) << shift));
}

// Source row of scope row r.
inline int SourceRow(int height, int r) { return int(Trunc(double(height) / kScopeHeight * r)); }

// Calls hit(c, r, red, green, blue) for every grid point: `columns` columns at source x = Trunc(c * factor)
// (the last source column at most) by the 276 scope rows.
template <typename Hit>
void Sample(const QImage& source, int columns, double factor, Hit hit)
{
    // The source must not be null, since w - 1 and h - 1 would then be negative; the callers
    // return before this.
    QImage converted;
    Layout l{};
    const QImage& s = Readable(source, converted, l);
    const int w = s.width(), h = s.height();
    // Column offsets are the same in every row, so they are worked out once. For a 1920 pixel row
    // and 370 columns the last position comes to about 1920 and is held at 1919.
    std::vector<int> offsets(columns);
    for (int c = 0; c < columns; ++c)
        offsets[c] = std::min(int(Trunc(c * factor)), w - 1) * l.bytes;
    for (int r = 0; r < kScopeHeight; ++r) {
        // In a picture already cut to 276 rows, SourceRow returns r itself, which is why a scope
        // drawn from SampleScopeRows matches one drawn from the full picture.
        const uchar* line = s.constScanLine(std::min(SourceRow(h, r), h - 1));
        for (int c = 0; c < columns; ++c) {
            const uchar* p = line + offsets[c];
            hit(c, p[l.r], p[l.g], p[l.b]);
        }
    }
}

}  // namespace

bool GetHistogram(const QImage& bitmap, int mode, Counts& counts)
{
    // Cleared before the null test, so a failed call leaves zeros and not old counts.
    counts.fill(0);
    if (bitmap.isNull())
        return false;
    QImage converted;
    Layout l{};
    const QImage& s = Readable(bitmap, converted, l);
    for (int y = 0; y < s.height(); ++y) {
        const uchar* p = s.constScanLine(y);
        for (int x = 0; x < s.width(); ++x, p += l.bytes)
            ++counts[ModeValue(mode, p[l.r], p[l.g], p[l.b])];
    }
    // This applies in every mode: in hue mode, for example, greys fall in bin 0 and so drop out.
    ClearEnds(counts);
    return true;
}

namespace {

// (R + G + B) div 3 by table.
const std::array<quint8, 766>& Thirds()
{
    // The largest sum is 3 * 255 = 765, hence 766 entries. A local static is initialised once even
    // when several counting threads arrive together.
    static const auto table = [] {
        std::array<quint8, 766> t{};
        for (int i = 0; i < 766; ++i)
            t[i] = quint8(i / 3);
        return t;
    }();
    return table;
}

// Counts into arrays of its own, which the scan line's bytes cannot alias, so each pixel costs its loads and
// four increments; the pixel layout is fixed at compile time for the usual formats.
template <int Bytes, int R, int G, int B>
void CountRowsOf(const QImage& s, int from, int to, Histograms& h)
{
    const auto& third = Thirds();
    Counts luminance{}, red{}, green{}, blue{};
    const int w = s.width();
    for (int y = from; y < to; ++y) {
        const uchar* p = s.constScanLine(y);
        for (int x = 0; x < w; ++x, p += Bytes) {
            const int r = p[R], g = p[G], b = p[B];
            ++luminance[third[r + g + b]];
            ++red[r];
            ++green[g];
            ++blue[b];
        }
    }
    // Adds to `h` instead of overwriting it; two threads must not be given the same `h`.
    for (int i = 0; i < 256; ++i) {
        h.luminance[i] += luminance[i];
        h.red[i] += red[i];
        h.green[i] += green[i];
        h.blue[i] += blue[i];
    }
}

void CountRows(const QImage& s, const Layout& l, int from, int to, Histograms& h)
{
    // Readable produces just these four layouts. A new one there needs its own branch here,
    // because the last case takes whatever is left.
    if (l.bytes == 3 && l.r == 2 && l.g == 1 && l.b == 0)
        CountRowsOf<3, 2, 1, 0>(s, from, to, h);
    else if (l.bytes == 3 && l.r == 0 && l.g == 1 && l.b == 2)
        CountRowsOf<3, 0, 1, 2>(s, from, to, h);
    else if (l.bytes == 4 && l.r == 2 && l.g == 1 && l.b == 0)
        CountRowsOf<4, 2, 1, 0>(s, from, to, h);
    else
        CountRowsOf<4, 1, 2, 3>(s, from, to, h);
}

}  // namespace

bool GetHistograms(const QImage& bitmap, Histograms& histograms)
{
    histograms = Histograms{};
    if (bitmap.isNull())
        return false;
    QImage converted;
    Layout l{};
    // Any conversion happens here, before threads start, so the workers share one picture and only
    // read it.
    const QImage& s = Readable(bitmap, converted, l);
    // A large picture is counted in bands on several cores, which the counting (not the memory) limits.
    const int bands = s.width() * qint64(s.height()) >= 500000
                          ? int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u))
                          : 1;
    // One band is also the result when the number of cores is reported as 0, which the clamp
    // raises to 1.
    if (bands == 1) {
        CountRows(s, l, 0, s.height(), histograms);
    } else {
        // Sized before the threads start, so the elements do not move; each worker writes its own
        // part and no lock is needed.
        std::vector<Histograms> parts(size_t(bands - 1));
        std::vector<std::thread> workers;
        // Rounded up so that no row is left over: 1081 rows in 4 bands give steps of 271, and the
        // last band takes the remaining 268. The min() calls below stop the bands at the picture's
        // end.
        const int step = (s.height() + bands - 1) / bands;
        for (int i = 1; i < bands; ++i)
            workers.emplace_back([&, i] {
                // Band i writes to part i - 1, as band 0 is counted on the calling thread straight
                // into the result.
                CountRows(s, l, std::min(s.height(), i * step), std::min(s.height(), (i + 1) * step), parts[size_t(i - 1)]);
            });
        CountRows(s, l, 0, std::min(s.height(), step), histograms);
        // Joining must come before the parts are read, and destroying a thread that is still
        // joinable would end the program.
        for (std::thread& w : workers)
            w.join();
        for (const Histograms& part : parts)
            for (int i = 0; i < 256; ++i) {
                histograms.luminance[i] += part.luminance[i];
                histograms.red[i] += part.red[i];
                histograms.green[i] += part.green[i];
                histograms.blue[i] += part.blue[i];
            }
    }
    for (Counts* c : {&histograms.luminance, &histograms.red, &histograms.green, &histograms.blue})
        ClearEnds(*c);
    return true;
}

void DrawEmptyHistogram(QImage& canvas)
{
    Ensure(canvas, kHistogramWidth, kHistogramHeight, QImage::Format_BGR888);
    const int B = kHistogramHeight;
    Fill(canvas, qRgb(128, 128, 128));
    // Grid lines stand at columns 0, 51, 102, 153 and 204. The end row -1 is not drawn, so they
    // reach row 0.
    for (int i = 0; i <= 4; ++i)
        VLine(canvas, 51 * i, B - 1, -1, qRgb(0, 0, 0));
}

void DrawHistogram(QImage& canvas, const Histograms& histograms, bool red, bool green, bool blue)
{
    DrawEmptyHistogram(canvas);
    const int B = kHistogramHeight, y0 = B - 1;
    // The peak is taken after the end bins were cleared, so large black or white areas do not
    // flatten the rest. It is 0 when nothing was counted, and then no bars are drawn and the
    // curves lie on the bottom row.
    const qint32 M = *std::max_element(histograms.luminance.begin(), histograms.luminance.end());
    // The curves share the luminance scale; a channel taller than it is held at the top of the canvas.
    auto height = [&](qint32 count) { return M > 0 ? int(std::min<qint64>(Round(double(B) * count / M), y0)) : 0; };
    if (M > 0)
        for (int i = 0; i < 256; ++i)
            VLine(canvas, i, y0, y0 - int(Round(double(B) * histograms.luminance[i] / M)), qRgb(255, 255, 255));
    const std::tuple<bool, const Counts*, QRgb> curves[] = {
        {red, &histograms.red, qRgb(255, 0, 0)},
        {green, &histograms.green, qRgb(0, 255, 0)},
        {blue, &histograms.blue, qRgb(0, 0, 255)},
    };
    // Later curves cover earlier ones where they meet, so blue ends up on top.
    for (const auto& [on, counts, colour] : curves) {
        if (!on)
            continue;
        // A polyline 2 pixels wide from (0, y0) through each bin: every step of one column joins the two
        // heights with a vertical run, drawn in that column and the next.
        int previous = y0;
        for (int i = 0; i < 256; ++i) {
            const int y = y0 - height((*counts)[i]);
            const int top = std::min(previous, y), bottom = std::max(previous, y);
            for (int row = top; row <= bottom; ++row) {
                Put(canvas, i, row, colour);
                Put(canvas, i + 1, row, colour);
            }
            previous = y;
        }
    }
    // Drawn last so that the curves do not cover it; its right side is column 256, where the
    // second pixel of the last bin falls.
    FrameRect(canvas, 0, 0, 257, B, qRgb(0, 0, 0));
}

void SampleScopeRows(const QImage& source, QImage& rows)
{
    // A null result passes on to the drawing functions, which then show the graticule alone.
    if (source.isNull()) {
        rows = QImage();
        return;
    }
    QImage converted;
    Layout l{};
    const QImage& s = Readable(source, converted, l);
    // The rows keep the picture's own format, so taking them is a copy of bytes.
    Ensure(rows, s.width(), kScopeHeight, s.format());
    const int h = s.height();
    // Counts pixel bytes without the padding at the end of a scan line.
    const size_t bytes = size_t(s.width()) * size_t(l.bytes);
    for (int r = 0; r < kScopeHeight; ++r)
        std::memcpy(rows.scanLine(r), s.constScanLine(std::min(SourceRow(h, r), h - 1)), bytes);
}

namespace {

// The graticule and labels of a scope, drawn once: a copy of it starts every picture.
QImage WaveformGraticule(TVtype type)
{
    QImage canvas(kScopeWidth, kScopeHeight, QImage::Format_RGB32);
    canvas.fill(qRgb(0, 0, 0));
    for (int y : {30, 85, 140, 195, 249})
        HLine(canvas, 34, 415, y, kGrid);
    FrameRect(canvas, 35, 10, 415, 266, kOrange);
    // The dividers fall in the gaps between the three parade panels, whose columns are 40 to 158,
    // 166 to 284 and 292 to 410.
    if (type == TVtype::vtRGB)
        for (int x : {162, 289})
            VLine(canvas, x, 10, 265, kOrange);
    Labels(canvas, 11,
           {{"235", 10, 24}, {"180", 10, 79}, {"128", 10, 134}, {"70", 16, 189}, {"16", 16, 243}, {"bit", 20, 259},
            {"100", 422, 24}, {"75", 422, 79}, {"50", 422, 134}, {"25", 422, 189}, {"0", 422, 243}, {"%", 419, 259}});
    return canvas;
}

void CopyInto(QImage& canvas, const QImage& background)
{
    // Copying bytes reuses the canvas's memory from picture to picture; the block copy relies on
    // Ensure having matched size and format.
    Ensure(canvas, background.width(), background.height(), background.format());
    std::memcpy(canvas.bits(), background.constBits(), size_t(background.sizeInBytes()));
}

}  // namespace

void DrawWaveform(QImage& canvas, const QImage& source, TVtype type)
{
    // Both graticules are built on the first call and kept, so later calls pay only for a copy.
    static const QImage lum = WaveformGraticule(TVtype::vtLum), rgb = WaveformGraticule(TVtype::vtRGB);
    CopyInto(canvas, type == TVtype::vtRGB ? rgb : lum);
    if (source.isNull())
        return;
    const int w = source.width();
    const Pixels pixels(canvas);
    if (type == TVtype::vtLum) {
        // Brightness becomes height: luma 128 lands on row 137, in pure green.
        Sample(source, 370, w / 369.0, [&](int c, int r, int g, int b) {
            Hit(pixels, 40 + c, 276 - Luma(r, g, b) - 11, 8, true);
        });
        return;
    }
    // Each panel has about a third of the columns, so it steps three times as far through the
    // source. Colours are added to what is there, keeping the grid visible under the traces.
    Sample(source, 119, w / 355.0 * 3, [&](int c, int r, int g, int b) {
        Hit(pixels, 40 + c, 276 - r - 11, 16, false);
        Hit(pixels, 166 + c, 276 - g - 11, 8, false);
        Hit(pixels, 292 + c, 276 - b - 11, 0, false);
    });
}

namespace {

QImage VectorscopeGraticule(double g)
{
    QImage canvas(kScopeWidth, kScopeHeight, QImage::Format_RGB32);
    const double g2 = g * 1.33;
    // Half the side of a target box, so boxes grow with the gain: 0.9 gives 3, a box 7 pixels
    // wide.
    const int a = int(Trunc(4 * g));
    canvas.fill(qRgb(0, 0, 0));
    {
        // The enclosing block ends the painter before the lines below write to the pixels
        // directly.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(kLabel));
        painter.drawEllipse(QRectF(101, 16, 247, 243));
    }
    FrameRect(canvas, 101, 16, 349, 260, kOrange);
    HLine(canvas, 0, 450, 138, kGrid);
    VLine(canvas, 225, 0, 276, kGrid);
    const QPoint targets[] = {{138, 124}, {255, 223}, {168, 210}, {283, 66}, {196, 52}, {312, 151}};
    // Targets are mirrored through the centre (225, 138) and scaled, once per factor: (138, 124)
    // at 0.9 lands on (303, 150). The text labels below stay put whatever the gain.
    for (const QPoint& t : targets)
        for (double k : {g, g2}) {
            const int cx = 225 + int(Trunc((225 - t.x()) * k)), cy = 138 + int(Trunc((138 - t.y()) * k));
            FrameRect(canvas, cx - a, cy - a, cx + a + 1, cy + a + 1, kOrange);
        }
    Labels(canvas, 10, {{"R", 183, 52}, {"MG", 288, 69}, {"B", 316, 159}, {"CY", 263, 223}, {"G", 150, 205}, {"YL", 132, 110}});
    return canvas;
}

}  // namespace

void DrawVectorscope(QImage& canvas, const QImage& source, double gain)
{
    const double g = gain <= 0 ? 1.0 : std::min(gain, 3.0);
    static const QImage usual = VectorscopeGraticule(0.9);
    // The exact comparison holds because the default gain is the same literal. Other gains rebuild
    // the graticule on every call.
    if (g == 0.9)
        CopyInto(canvas, usual);
    else
        canvas = VectorscopeGraticule(g);
    if (source.isNull())
        return;
    const Pixels pixels(canvas);
    Sample(source, 356, source.width() / 355.0, [&](int, int r, int gr, int b) {
        const int y = Luma(r, gr, b);
        // Grey gives 0 for both and lands in the centre. Pure red at gain 0.9 has y = 76, v = 120
        // and u = -41, so it is plotted at (184, 18). High gains can push points off the canvas,
        // where Hit drops them.
        const int v = int(Trunc((r - y) * 0.75 * g)), u = int(Trunc((b - y) * 0.6 * g));
        Hit(pixels, 225 + u, 138 - v, 8, true);
    });
}

}  // namespace scopes
