/*
 * Turns part codes into picture numbers and paints a face from them. ComposeFace lays down one
 * whole picture first and then copies strips of other pictures over it, so a later strip covers
 * what lies under it. The mouth, eyes and eyebrows lookups answer -1 for a bad code and Band drops
 * that number, which leaves the face below showing.
 */
#include "timeline/lipsync_face.h"

#include <QPainter>

namespace lipsync {

int ExpressionPicture(int index) { return index == 0 ? 12 : index; }

int MouthPicture(int code)
{
    if (code < 0 || code > MaxMouthCode)
        return -1;
    if (code == 0)
        return 12;
    // Code 14 would land one past the last picture; picture 21 carries that mouth in its band.
    if (code == 14)
        return 21;
    return code + 21;
}

std::pair<int, int> EyesPictures(int code)
{
    if (code < 0 || code > MaxEyesCode)
        return {-1, -1};
    switch (code) {
    case 13: return {13, 12};
    case 14: return {7, 12};
    case 15: return {12, 13};
    case 16: return {12, 7};
    default: return {code + 7, code + 7};
    }
}

std::pair<int, int> BrowsPictures(int index)
{
    // Left and right picture for indexes 3 .. 8: index 3 gives 21 on the left and 19 on the right.
    // Indexes 0 .. 2 use 19 .. 21 for both halves.
    static const std::pair<int, int> split[] = {{21, 19}, {20, 19}, {19, 21}, {20, 21}, {19, 20}, {21, 20}};
    if (index < 0 || index > MaxBrowsIndex)
        return {-1, -1};
    if (index >= 3)
        return split[index - 3];
    return {index + 19, index + 19};
}

namespace {

void Band(QPainter& p, const QVector<QImage>& pictures, int n, const QRect& region)
{
    if (n < 0 || n >= pictures.size())
        return;
    const QImage& picture = pictures[n];
    const QRect part = region.intersected(picture.rect());
    if (!part.isEmpty())
        p.drawImage(part.topLeft(), picture, part);
}

void Halves(QPainter& p, const QVector<QImage>& pictures, std::pair<int, int> n, int top, int bottom)
{
    // QRect corners are inclusive, hence bottom - 1: eyes with top 100 and bottom 120 fill rows
    // 100 .. 119.
    Band(p, pictures, n.first, QRect(QPoint(0, top), QPoint(97, bottom - 1)));
    Band(p, pictures, n.second, QRect(QPoint(98, top), QPoint(194, bottom - 1)));
}

}  // namespace

void ComposeFace(QImage& preview, const QVector<QImage>& pictures, const PreviewState& s)
{
    if (pictures.isEmpty() || preview.isNull())
        return;
    QPainter p(&preview);
    if (s.drawExpression) {
        const int n = ExpressionPicture(s.expression);
        if (n >= 0 && n < pictures.size())
            p.drawImage(0, 0, pictures[n]);
    }
    if (s.drawMouth)
        Band(p, pictures, MouthPicture(s.mouth), QRect(QPoint(0, 160), QPoint(194, 259)));
    if (s.drawEyes)
        Halves(p, pictures, EyesPictures(s.eyes), 100, 120);
    if (s.drawBrows)
        Halves(p, pictures, BrowsPictures(s.brows), 50, 100);
}

}  // namespace lipsync
