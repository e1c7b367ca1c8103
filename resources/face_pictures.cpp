/*
 * Supplies a numbered set of face pictures, either loaded from a folder or painted here. SpecOf
 * turns a picture number into a choice of expression, eyes, brows and mouth, and Draw paints that
 * choice over a head that is the same each time. Drawn keeps the painted set for the whole
 * program. FaceList tries the folder first and takes the painted set only when the folder yields
 * no picture.
 */
#include "resources/face_pictures.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>

namespace face_pictures {

// Each number range varies one feature and leaves the others at the FaceSpec defaults: 10 gives
// eyes 10 - 7 = 3, and 25 gives mouth 25 - 21 = 4. A number outside 0 to 34 gives the plain
// defaults.
FaceSpec SpecOf(int n)
{
    FaceSpec s;
    if (n >= 0 && n <= 6)
        s.expression = n;
    else if (n >= 7 && n <= 19)
        s.eyes = n - 7;
    else if (n == 20)
        s.brows = 1;
    else if (n == 21) {
        // Its mouth band holds the one mouth that has no number of its own.
        s.brows = 2;
        s.mouth = 14;
    } else if (n >= 22 && n <= 34)
        s.mouth = n - 21;
    return s;
}

namespace {

const QColor kSkin(240, 205, 170), kLine(60, 35, 25), kMouth(120, 20, 30), kTeeth(250, 250, 245);
const QColor kWhite(255, 255, 255), kIris(40, 90, 150);
constexpr int kEyeY = 110, kLeftEyeX = 62, kRightEyeX = 133, kMouthX = 97, kMouthY = 205;

void Eye(QPainter& p, int cx, int code)
{
    // The pupil's place for each looking direction: (dx, dy).
    static const int look[13][2] = {{0, 0},  {0, 3},  {-8, 0}, {-8, 3}, {-8, -3}, {0, 0}, {0, 1},
                                    {8, 0},  {8, 3},  {8, -3}, {0, 0},  {0, -3},  {0, 0}};
    p.setPen(QPen(kLine, 2));
    // A closed eye is only a lid line, so it returns before the white and the iris are painted.
    if (code == 0) {  // closed
        QPainterPath lid;
        lid.moveTo(cx - 15, kEyeY);
        lid.quadTo(cx, kEyeY + 6, cx + 15, kEyeY);
        p.setBrush(Qt::NoBrush);
        p.drawPath(lid);
        return;
    }
    // Code 12 is a wide-open eye of 34 by 18, code 10 a slit of 30 by 6, and the others are 30 by
    // 14.
    const int h = code == 12 ? 18 : code == 10 ? 6 : 14;
    const int w = code == 12 ? 34 : 30;
    p.setBrush(kWhite);
    p.drawEllipse(QRect(cx - w / 2, kEyeY - h / 2, w, h));
    // The look table has 13 rows, so the index is held to 0 to 12; a larger code uses the last
    // row.
    const int c = std::clamp(code, 0, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(kIris);
    // The slit is 6 high, so its iris takes radius 3 to fit exactly.
    const int r = code == 10 ? 3 : 5;
    p.drawEllipse(QPoint(cx + look[c][0], kEyeY + look[c][1]), r, r);
    // The lid has to come after the iris to hide its upper half. For height 14 the skin runs from
    // y 102 to the middle at 110, one pixel beyond the white on top and at the sides to cover its
    // outline as well.
    if (code == 6) {  // half shut: the lid covers the upper half
        p.setBrush(kSkin);
        p.drawRect(cx - w / 2 - 1, kEyeY - h / 2 - 1, w + 2, h / 2 + 1);
        p.setPen(QPen(kLine, 2));
        p.drawLine(cx - w / 2, kEyeY, cx + w / 2, kEyeY);
    }
}

void Brow(QPainter& p, int cx, bool left, int state)
{
    // state 0 normal, 1 down (inner end low), 2 up.
    const int inner = left ? cx + 22 : cx - 22, outer = left ? cx - 22 : cx + 22;
    int yInner = 86, yOuter = 86, yMid = 80;
    if (state == 1) {
        yInner = 96;
        yOuter = 82;
        yMid = 86;
    } else if (state == 2) {
        yInner = 62;
        yOuter = 66;
        yMid = 56;
    }
    QPainterPath path;
    path.moveTo(outer, yOuter);
    // yMid - 4 is a control point, which the curve only approaches: in the normal state the ends
    // are at 86 and the control point at 76, so the middle of the brow lies at 81.
    path.quadTo(cx, yMid - 4, inner, yInner);
    p.setPen(QPen(kLine, 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void OpenMouth(QPainter& p, int w, int h, bool upperTeeth, bool lowerTeeth)
{
    const QRect r(kMouthX - w / 2, kMouthY - h / 2, w, h);
    p.setPen(QPen(kMouth.darker(150), 3));
    p.setBrush(kMouth);
    p.drawEllipse(r);
    p.setPen(Qt::NoPen);
    p.setBrush(kTeeth);
    // The teeth go over the mouth colour, inset by a fifth of the width: a mouth 52 wide and 44
    // high gets a strip 31 wide and 11 high.
    if (upperTeeth)
        p.drawRect(r.left() + w / 5, r.top() + 2, w * 3 / 5, std::max(3, h / 4));
    if (lowerTeeth)
        p.drawRect(r.left() + w / 5, r.bottom() - std::max(3, h / 4) - 1, w * 3 / 5, std::max(3, h / 4));
}

void Tongue(QPainter& p, int y, int w, int h)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 90, 100));
    p.drawEllipse(QRect(kMouthX - w / 2, y, w, h));
}

void Mouth(QPainter& p, int code, int expression)
{
    p.setBrush(Qt::NoBrush);
    switch (code) {
    case 0: {  // closed; an expression bends it
        QPainterPath line;
        // y grows downwards, so a positive bend lowers the middle into a smile and a negative one
        // lifts it into a frown. The curve moves by half the bend: 14 lowers it by 7, and -10
        // raises it by 5.
        const int bend = expression == 3 ? 14 : (expression == 1 || expression == 5 || expression == 4) ? -10 : 2;
        line.moveTo(kMouthX - 28, kMouthY);
        line.quadTo(kMouthX, kMouthY + bend, kMouthX + 28, kMouthY);
        p.setPen(QPen(kMouth, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(line);
        // Fear adds a small open mouth on top of the closed line.
        if (expression == 2)
            OpenMouth(p, 18, 14, false, false);
        break;
    }
    case 1: OpenMouth(p, 52, 44, true, true); break;          // a
    case 2:                                                     // ch sh j
        OpenMouth(p, 38, 24, true, true);
        p.setPen(QPen(kLine, 1));
        p.drawLine(kMouthX - 12, kMouthY, kMouthX + 12, kMouthY);
        break;
    case 3: OpenMouth(p, 46, 22, true, false); break;          // c k g
    case 4: OpenMouth(p, 62, 18, true, true); break;           // e
    case 5:                                                     // f v
        p.setPen(QPen(kMouth, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(kMouthX - 24, kMouthY + 6, kMouthX + 24, kMouthY + 6);
        p.setPen(Qt::NoPen);
        p.setBrush(kTeeth);
        // Painted after the lip so that the teeth rest on it: they reach from y 201 to 209, and
        // the lip line starts at 208.
        p.drawRect(kMouthX - 16, kMouthY - 4, 32, 8);
        break;
    case 6: OpenMouth(p, 56, 12, true, false); break;          // i
    case 7: OpenMouth(p, 30, 26, false, false); break;         // i u
    case 8:                                                     // m b p: pressed lips
        p.setPen(QPen(kMouth, 9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(kMouthX - 24, kMouthY, kMouthX + 24, kMouthY);
        break;
    case 9:                                                     // n d t l
        OpenMouth(p, 44, 18, true, false);
        // The tongue must follow OpenMouth, which would otherwise paint over it.
        Tongue(p, kMouthY - 4, 18, 8);
        break;
    case 10:                                                    // o
        p.setPen(QPen(kMouth.darker(150), 6));
        p.setBrush(kMouth);
        p.drawEllipse(QPoint(kMouthX, kMouthY), 17, 20);
        break;
    case 11: OpenMouth(p, 36, 22, true, true); break;          // r
    case 12: OpenMouth(p, 54, 12, true, true); break;          // s z
    case 13:                                                    // th
        OpenMouth(p, 44, 20, true, false);
        Tongue(p, kMouthY + 2, 22, 14);
        break;
    case 14:                                                    // w oo q: pucker
        p.setPen(QPen(kMouth.darker(150), 7));
        p.setBrush(kMouth.darker(130));
        p.drawEllipse(QPoint(kMouthX, kMouthY), 9, 9);
        break;
    default: break;
    }
}

// These marks depend on the expression alone and are painted last, over the finished face.
// Expression 0 has none.
void ExpressionMarks(QPainter& p, int expression)
{
    p.setBrush(Qt::NoBrush);
    switch (expression) {
    case 1:  // anger: furrows and red cheeks
        p.setPen(QPen(kLine, 2));
        p.drawLine(90, 32, 94, 46);
        p.drawLine(104, 32, 100, 46);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 120, 110));
        p.drawEllipse(QRect(32, 128, 30, 16));
        p.drawEllipse(QRect(133, 128, 30, 16));
        break;
    case 2:  // fear: a drop of sweat
        p.setPen(QPen(QColor(90, 140, 200), 2));
        p.setBrush(QColor(170, 210, 250));
        p.drawEllipse(QRect(142, 30, 10, 16));
        break;
    case 3:  // happy: blush
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(245, 160, 160));
        p.drawEllipse(QRect(30, 130, 32, 18));
        p.drawEllipse(QRect(133, 130, 32, 18));
        break;
    case 4:  // nearly cry: tears under both eyes
        p.setPen(QPen(QColor(90, 140, 200), 2));
        p.setBrush(QColor(170, 210, 250));
        p.drawEllipse(QRect(kLeftEyeX - 4, 124, 9, 18));
        p.drawEllipse(QRect(kRightEyeX - 4, 124, 9, 18));
        break;
    case 5:  // sad: heavy lines under the eyes
        p.setPen(QPen(kLine, 2));
        // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock: from
        // 200 over 140 degrees is the lower part of the oval. The wrinkles for worry start at 20
        // and so take the upper part.
        p.drawArc(QRect(kLeftEyeX - 14, 118, 28, 10), 200 * 16, 140 * 16);
        p.drawArc(QRect(kRightEyeX - 14, 118, 28, 10), 200 * 16, 140 * 16);
        break;
    case 6:  // worry: forehead wrinkles
        p.setPen(QPen(kLine, 2));
        p.drawArc(QRect(70, 30, 55, 12), 20 * 16, 140 * 16);
        p.drawArc(QRect(74, 38, 47, 10), 20 * 16, 140 * 16);
        break;
    default: break;
    }
}

}  // namespace

QImage Draw(const FaceSpec& spec)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(QColor(225, 228, 238));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Head, ears, hair and nose: the same in every picture, so bands of different pictures fit.
    p.setPen(QPen(kLine, 2));
    p.setBrush(kSkin);
    // The ears come before the head, whose fill covers their inner halves.
    p.drawEllipse(QRect(4, 95, 18, 36));
    p.drawEllipse(QRect(173, 95, 18, 36));
    p.drawEllipse(QRect(14, 14, 167, 262));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(95, 60, 35));
    // The chord from 20 to 160 degrees fills only the top of its oval, as a cap of hair that
    // follows the head's outline.
    p.drawChord(QRect(14, 14, 167, 120), 20 * 16, 140 * 16);
    p.setPen(QPen(kLine, 2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRect(84, 122, 26, 30), 200 * 16, 140 * 16);
    p.drawLine(97, 124, 92, 146);

    // A value outside the range becomes the nearest valid expression, 0 or 6.
    const int expression = std::clamp(spec.expression, 0, 6);
    // An expression's own brows and eyes, unless the picture stands for a brow or eye variant.
    int brows = spec.brows, eyes = spec.eyes;
    // Brows 0 and eyes 5 count as not chosen, so only these give way to the expression. Expression
    // 2 with both gets raised brows and wide eyes 12, while expression 5 with eyes 3 keeps the 3.
    if (brows == 0 && (expression == 1))
        brows = 1;
    if (brows == 0 && (expression == 4 || expression == 6 || expression == 2))
        brows = 2;
    if (eyes == 5 && expression == 2)
        eyes = 12;
    if (eyes == 5 && expression == 5)
        eyes = 6;
    Brow(p, kLeftEyeX, true, brows);
    Brow(p, kRightEyeX, false, brows);
    Eye(p, kLeftEyeX, eyes);
    Eye(p, kRightEyeX, eyes);
    Mouth(p, spec.mouth, expression);
    ExpressionMarks(p, expression);
    return image;
}

const QVector<QImage>& Drawn()
{
    // The set is painted once, on the first call, and shared by later callers. Pictures are added
    // in number order, so the index in the list is the picture number.
    static const QVector<QImage> pictures = [] {
        QVector<QImage> all;
        for (int n = 0; n < Count; ++n)
            all.append(Draw(SpecOf(n)));
        return all;
    }();
    return pictures;
}

QVector<QImage> LoadFolder(const QString& folder)
{
    QVector<QImage> pictures;
    const QDir dir(folder);
    if (!dir.exists())
        return pictures;
    // File numbers start at 1 while list positions start at 0, so with a full folder the "01" file
    // is picture 0. A number with no readable file adds no entry, so the list can be shorter than
    // Count.
    for (int n = 1; n <= Count; ++n) {
        const QStringList matches =
            dir.entryList({QString::asprintf("%02d*.jpg", n)}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        if (matches.isEmpty())
            continue;
        // When several files share a number, the first in name order is used.
        QImage picture(dir.filePath(matches.first()));
        if (!picture.isNull())
            pictures.append(picture.convertToFormat(QImage::Format_RGB32));
    }
    return pictures;
}

const QVector<QImage>& FaceList::pictures() const
{
    // Loading waits for the first request, and the result is then kept, so the folder is not read
    // again while pictures_ is set. A single loaded picture is enough to use the folder; the two
    // sets are not mixed.
    if (!pictures_) {
        pictures_ = LoadFolder(folder_);
        if (pictures_->isEmpty())
            pictures_ = Drawn();
    }
    return *pictures_;
}

}  // namespace face_pictures
