#pragma once

#include <QImage>
#include <QVector>

// The face preview of the lip-sync sheet, composed from bands of the stock pictures.
namespace lipsync {

struct PreviewState {
    int mouth = 0, eyes = 5, brows = 0, expression = 0;
    bool drawMouth = false, drawEyes = false, drawBrows = false, drawExpression = true;
};

// The codes of the parts: mouth 0 .. 14, eyes 0 .. 16, eyebrows 0 .. 8, expression 0 .. 6.
inline constexpr int MaxMouthCode = 14;
inline constexpr int MaxEyesCode = 16;
inline constexpr int MaxBrowsIndex = 8;
inline constexpr int MaxExpressionIndex = 6;

// 0-based picture numbers; -1 (no picture) for a mouth, eyes or eyebrows code outside its range.
int ExpressionPicture(int index);
int MouthPicture(int code);
// The pictures of the left and right half of the eye band; both the same for a code of 0 .. 12.
std::pair<int, int> EyesPictures(int code);
std::pair<int, int> BrowsPictures(int index);

// Draws the expression picture whole, then the mouth, eye and eyebrow bands of their pictures. Numbers
// outside the list and pictures too small for a band are skipped; without pictures nothing changes.
void ComposeFace(QImage& preview, const QVector<QImage>& pictures, const PreviewState& state);

}  // namespace lipsync
