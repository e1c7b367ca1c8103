#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <array>

// The picture steps of an export, on 32-bit pictures (Format_RGB32); other formats are converted first.
namespace exporttransforms {

// The centred rectangle of a ws x hs picture that has frame aspect (width / height) aspect.
// A non-positive or non-finite aspect keeps the whole picture.
QRect FitSourceRect(int ws, int hs, double aspect);

struct Correction {
    bool on = false;
    int brightness = 0;   // -255..255
    int contrast = 0;     // -255..255
    int saturation = 255; // -255..255; 255 leaves the colours as they are
    int gammaR = 100, gammaG = 100, gammaB = 100;  // gamma x 100, 1..455
};

// table[v] = Round(255 x (v / 255)^(100 / gamma100)), table[0] = 0.
std::array<quint8, 256> GammaTable(int gamma100);
// Gamma, lightness, contrast, then saturation, in place.
void ApplyCorrection(QImage& picture, const Correction& correction);

// Crops picture to frame aspect `aspect` around its centre, stretches it to w x h (linear filtering) and
// applies the correction when it is on. An empty picture or size gives a black w x h picture.
QImage CropAndResize(const QImage& picture, int w, int h, double aspect, const Correction& correction);

// One anaglyph pixel: f the left, b the right (mode 0 True, 1 Gray, 2 Color, 3 Half Color, else Optimized).
QRgb MixAnaglyphPixel(int mode, QRgb f, QRgb b);
// The right picture shifted by convergence pixels within itself, then combined with the left picture over
// the area both pictures cover; the result has the right picture's size.
QImage MakeAnaglyph(const QImage& left, const QImage& right, int mode, int convergence);

// Turned by 180 degrees first, then mirrored left to right, as the two flags say.
void RotateFlip(QImage& picture, bool rotate180, bool flipHorizontal);

// " <number padded to digits> " in white on black at the top-left corner, text height = picture height / 20.
void PrintFrameNumber(QImage& picture, qint64 number, int digits);

// A picture scaled to width widthLimit, its height keeping the aspect (truncated), drawn with linear
// filtering on a black picture; a picture without height, or a size that comes out empty, gives a null image.
QImage FitToWidth(const QImage& picture, int widthLimit);

enum class BlackMark { None, Start, End };
// The 720 x 480 black picture of a black frame, with its mark.
QImage BlackFrame(BlackMark mark);

}  // namespace exporttransforms
