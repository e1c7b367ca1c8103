#pragma once

#include <QImage>
#include <QVector>

// The face preview of the lip-sync sheet, composed from bands of the stock pictures.
namespace lipsync {

struct PreviewState {
    int mouth = 0, eyes = 5, brows = 0, expression = 0;
    bool drawMouth = false, drawEyes = false, drawBrows = false, drawExpression = true;
};

// 0-based picture numbers.
int ExpressionPicture(int index);
int MouthPicture(int code);
// The pictures of the left and right half of the eye band; both the same for a code of 0 .. 12.
std::pair<int, int> EyesPictures(int code);
std::pair<int, int> BrowsPictures(int index);

// Draws the expression picture whole, then the mouth, eye and eyebrow bands of their pictures. Numbers
// outside the list and pictures too small for a band are skipped; without pictures nothing changes.
void ComposeFace(QImage& preview, const QVector<QImage>& pictures, const PreviewState& state);

}  // namespace lipsync
