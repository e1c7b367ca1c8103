/*
 * Pixel work for exported pictures: cropping and scaling, colour correction, red-cyan mixing,
 * turning, frame numbers, black marker frames and fitting to a width. The functions keep no state
 * and work on 32-bit RGB, because the pixel loops read rows as QRgb; other formats are converted
 * first. Some change the picture they are given, others return a new one. CropAndResize is the
 * combined path: it picks the source area, scales it and then applies the correction if that is
 * on.
 */
#include "export/picture_transforms.h"

#include "core/numbers.h"
#include "core/talmo_str.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace exporttransforms {

namespace {

QImage AsRgb32(const QImage& picture)
{
    return picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
}

int Clamp255(int v) { return std::clamp(v, 0, 255); }

// Floor division for the saturation step, whose numerator goes negative with negative saturation.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int Luma(QRgb p)
{
    return int(Trunc(0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p)));
}

// The floor of 1 matters for small pictures, where a height divided by 20 can give 0, which Qt
// does not accept as a pixel size.
QFont PixelFont(int pixelSize)
{
    QFont font("Liberation Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, pixelSize));
    return font;
}

}  // namespace

// Finds the largest centred area with the given width to height ratio. It tries the full width
// first and falls back to the full height: 720x576 at ratio 2 gives 720x360 from row 108, at ratio
// 1 it gives 576x576 from column 72. An empty picture gives an empty rectangle.
QRect FitSourceRect(int ws, int hs, double aspect)
{
    if (ws <= 0 || hs <= 0)
        return {};
    // Written as a negation so that NaN is caught along with zero and negative ratios; the whole
    // picture is then used.
    if (!(aspect > 0) || !std::isfinite(aspect))
        return QRect(0, 0, ws, hs);
    qint64 w = ws;
    qint64 h = qint64(std::trunc(static_cast<long double>(w) / aspect));
    if (h > hs) {
        h = hs;
        w = TruncMul(aspect, hs);
    }
    // An extreme ratio can truncate a side to 0, so at least one pixel is kept.
    w = std::clamp<qint64>(w, 1, ws);
    h = std::clamp<qint64>(h, 1, hs);
    return QRect(int((ws - w) / 2), int((hs - h) / 2), int(w), int(h));
}

// 100 leaves values unchanged and larger numbers brighten: at 200, value 64 becomes 255 * sqrt(64
// / 255), rounded to 128. Entry 0 stays 0 from the initialisation.
std::array<quint8, 256> GammaTable(int gamma100)
{
    std::array<quint8, 256> table{};
    const double g = std::max(1, gamma100) / 100.0;
    for (int v = 1; v < 256; ++v)
        table[v] = quint8(Clamp255(int(Round(255.0 * std::pow(v / 255.0, 1.0 / g)))));
    return table;
}

// The order is gamma per channel, then one shared brightness and contrast table, then saturation;
// swapping steps changes the result. The on flag is not looked at here, so the caller decides.
void ApplyCorrection(QImage& picture, const Correction& c)
{
    picture = AsRgb32(picture);
    const auto gr = GammaTable(c.gammaR), gg = GammaTable(c.gammaG), gb = GammaTable(c.gammaB);
    std::array<quint8, 256> tone{};
    for (int v = 0; v < 256; ++v) {
        const int a = c.brightness;
        // Brightness moves a value part of the way to 255, or to 0 when negative. Contrast then
        // pushes it away from the middle. With both at 128, value 100 becomes 177 and then 201.
        int t = a < 0 ? v - (-a * v) / 256 : v + a * (255 - v) / 256;
        t = Clamp255(t);
        const int k = c.contrast;
        t = t <= 126 ? t - (k * (128 - t)) / 256 : t + (k * (t - 128)) / 256;
        tone[v] = quint8(Clamp255(t));
    }
    const int s = c.saturation;
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            int r = tone[gr[qRed(row[x])]], g = tone[gg[qGreen(row[x])]], b = tone[gb[qBlue(row[x])]];
            // Saturation scales each channel's distance from the grey mean: 256 changes nothing, 0
            // gives grey. At 512 the colour 200, 100, 60 has grey 120 and base 242, giving 280, 80
            // and 0, with 280 clamped to 255.
            const int gray = (r + g + b) / 3;
            const int base = FloorDiv(s * (gray + 1), 256);
            r = Clamp255(gray + FloorDiv(s * (r + 1), 256) - base);
            g = Clamp255(gray + FloorDiv(s * (g + 1), 256) - base);
            b = Clamp255(gray + FloorDiv(s * (b + 1), 256) - base);
            row[x] = qRgb(r, g, b);
        }
    }
}

QImage CropAndResize(const QImage& picture, int w, int h, double aspect, const Correction& correction)
{
    w = std::max(1, w);
    h = std::max(1, h);
    const QRect rect = FitSourceRect(picture.width(), picture.height(), aspect);
    QImage target;
    if (rect.isEmpty()) {
        target = QImage(w, h, QImage::Format_RGB32);
        target.fill(Qt::black);
    } else {
        const QImage source = AsRgb32(picture);
        // A picture that already fits is not resampled, so its pixels stay exact.
        if (rect == source.rect() && rect.size() == QSize(w, h))
            target = source;
        else
            target = source.copy(rect).scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Smooth scaling may return another format, and the result must be RGB32.
        target = AsRgb32(target);
    }
    if (correction.on)
        ApplyCorrection(target, correction);
    return target;
}

// Red comes from f, green and blue from b; the modes differ in how much colour survives. A mode
// outside 0 to 3 takes the last branch, where green 201 and blue 100 give red 170.
QRgb MixAnaglyphPixel(int mode, QRgb f, QRgb b)
{
    switch (mode) {
    case 0:
        return qRgb(Luma(f), 0, Luma(b));
    case 1:
        return qRgb(Luma(f), Luma(b), Luma(b));
    case 2:
        return qRgb(qRed(f), qGreen(b), qBlue(b));
    case 3:
        return qRgb(Luma(f), qGreen(b), qBlue(b));
    default:
        return qRgb(int(Trunc(0.7 * qGreen(f) + 0.3 * qBlue(f))), qGreen(b), qBlue(b));
    }
}

// The result has the right picture's size. Where the left picture does not reach, the right one's
// pixels remain unmixed.
QImage MakeAnaglyph(const QImage& leftPicture, const QImage& rightPicture, int mode, int c)
{
    const QImage left = AsRgb32(leftPicture);
    QImage right = AsRgb32(rightPicture).copy();
    const int wr = right.width(), wl = left.width();
    const int rows = std::min(left.height(), right.height());
    for (int y = 0; y < right.height() && c != 0; ++y) {
        auto* row = reinterpret_cast<QRgb*>(right.scanLine(y));
        if (c > 0) {
            // The row is shifted in place, so it is walked from the end: going upwards would read
            // pixels already overwritten. For a negative c the direction is reversed for the same
            // reason.
            for (int x = wr - 1; x >= c; --x)
                row[x] = row[x - c];
        } else {
            for (int x = 0; x + -c < wr; ++x)
                row[x] = row[x - c];
        }
    }
    // Left column x lands on column x + shift of the right picture.
    const int firstLeft = c > 0 ? c : 0;
    const int shift = c < 0 ? -c : 0;
    for (int y = 0; y < rows; ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        auto* r = reinterpret_cast<QRgb*>(right.scanLine(y));
        for (int x = firstLeft; x < wl && x + shift < wr; ++x)
            r[x + shift] = MixAnaglyphPixel(mode, l[x], r[x + shift]);
    }
    return right;
}

// With both flags set the two horizontal mirrorings cancel out, leaving a vertical flip.
void RotateFlip(QImage& picture, bool rotate180, bool flipHorizontal)
{
    if (rotate180)
        picture = picture.mirrored(true, true);
    if (flipHorizontal)
        picture = picture.mirrored(true, false);
}

void PrintFrameNumber(QImage& picture, qint64 number, int digits)
{
    picture = AsRgb32(picture);
    QPainter painter(&picture);
    painter.setFont(PixelFont(picture.height() / 20));
    painter.setPen(Qt::white);
    // The opaque background draws a black box behind the digits, which keeps them readable on
    // bright pictures; the spaces around the text widen it.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::black);
    const QString text = " " + talmo_str::ZeroPad(number, digits) + " ";
    painter.drawText(QRect(0, 0, picture.width(), picture.height()), Qt::AlignLeft | Qt::AlignTop, text);
}

QImage BlackFrame(BlackMark mark)
{
    QImage picture(720, 480, QImage::Format_RGB32);
    picture.fill(Qt::black);
    if (mark == BlackMark::None)
        return picture;
    QPainter painter(&picture);
    painter.setFont(PixelFont(60));
    painter.setPen(QPen(Qt::white, 4));
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::black);
    const int w = picture.width(), h = picture.height();
    if (mark == BlackMark::Start) {
        // The rectangle serves to place the text's top left corner; it runs past the picture's
        // edge.
        painter.drawText(QRect(550, 150, w, h), Qt::AlignLeft | Qt::AlignTop, "start");
        painter.drawLine(w, 0, 0, h);
    } else {
        painter.drawText(QRect(150, 300, w, h), Qt::AlignLeft | Qt::AlignTop, "end");
        painter.drawLine(0, 0, w, h);
    }
    return picture;
}

// Keeps the proportions: 720x480 at a limit of 360 gives 360x240. Unusable input, a height outside
// 1 to 100000 or a failed allocation gives a null image, so callers must test for it.
QImage FitToWidth(const QImage& picture, int widthLimit)
{
    if (picture.isNull() || picture.height() < 1 || picture.width() < 1 || widthLimit < 1)
        return {};
    const double ratio = double(picture.width()) / double(picture.height());
    const qint64 h = Trunc(widthLimit / ratio);
    if (h < 1 || h > 100000)
        return {};
    QImage fitted(widthLimit, int(h), QImage::Format_RGB32);
    if (fitted.isNull())
        return {};
    // A new QImage holds undefined pixels; the fill also puts black behind transparent parts.
    fitted.fill(Qt::black);
    QPainter painter(&fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRect(0, 0, fitted.width(), fitted.height()), picture);
    return fitted;
}

}  // namespace exporttransforms
