#pragma once

// Picture measurements drawn by the histogram and scopes windows. Pure functions over scan lines: the
// histograms read every pixel once; the waveform, parade and vectorscope sample a fixed grid of the
// picture, so their cost does not grow with its size.

#include <QImage>

#include <array>

namespace scopes {

using Counts = std::array<qint32, 256>;

// The luminance, red, green and blue histograms of one picture, filled in one pass. Bins 0 and 255 are
// cleared: black and white pixels are not counted.
struct Histograms {
    Counts luminance{};  // (R + G + B) div 3
    Counts red{}, green{}, blue{};
};

// Modes of GetHistogram: 1 red, 2 green, 3 blue, 4 hue, 5 saturation, 6 value, 7 to 10 cyan, magenta,
// yellow and black; any other the mean of the three channels.
// A picture of any format is read (other formats than 24 and 32 bit are converted first); false only for a
// null picture.
bool GetHistogram(const QImage& bitmap, int mode, Counts& counts);
bool GetHistograms(const QImage& bitmap, Histograms& histograms);

// The histogram canvas: 300 x 117, 24 bit; its left 256 columns hold the bars.
constexpr int kHistogramWidth = 300;
constexpr int kHistogramHeight = 117;
// Grey canvas with grid and frame, the luminance bars in white and the checked colour curves over them.
// The canvas is made the right size and format when it is not.
void DrawHistogram(QImage& canvas, const Histograms& histograms, bool red, bool green, bool blue);
// The empty histogram: background, grid and frame.
void DrawEmptyHistogram(QImage& canvas);

// The scope canvas: 450 x 276, 32 bit.
constexpr int kScopeWidth = 450;
constexpr int kScopeHeight = 276;
enum class TVtype { vtRGB, vtLum };
enum class TVStype { vst75, vst100 };

// The rows of a picture that the scopes sample (row r of 276 is picture row Trunc(height / 276 * r)), in the
// picture's format (odd formats as 32 bit); a scope drawn from it equals one drawn from the whole picture.
// The target keeps its memory between calls of the same size.
void SampleScopeRows(const QImage& source, QImage& rows);

// Graticule, labels and the traces of the source (a null source draws the graticule alone).
void DrawWaveform(QImage& canvas, const QImage& source, TVtype type);
// gain: values of 0 or less are taken as 1, above 3 as 3.
void DrawVectorscope(QImage& canvas, const QImage& source, double gain = 0.9);

}  // namespace scopes
