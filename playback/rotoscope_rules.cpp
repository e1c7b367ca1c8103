/*
 * Works out the numbers behind the rotoscope window and draws its marks, keeping no state between
 * calls. MarksFor decides which marks a clip frame carries and DrawMarks paints them into the
 * picture. SyncOffset and GoToSyncTarget are two halves of one rule, in which clip frames count
 * from 0 and animation frames from 1.
 */
#include "playback/rotoscope_rules.h"

#include <algorithm>

namespace rotoscope {

namespace {

// A filled rectangle with a 1-pixel black border; the right and bottom edges are not drawn, as the
// canvas of the original left them.
void Box(QImage& frame, int left, int top, int right, int bottom, QRgb fill)
{
    // Both corners of a QRect lie inside it, hence the -1. Clipping to the frame keeps setPixel in
    // range on small pictures.
    const QRect area = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(frame.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool border = x == left || x == right - 1 || y == top || y == bottom - 1;
            frame.setPixel(x, y, border ? qRgb(0, 0, 0) : fill);
        }
}

}  // namespace

Marks MarksFor(qint32 p, qint32 position, qint32 syncOffset, qint32 referenceFrameCount, bool negativeSync)
{
    Marks m;
    // A clamped p never equals a negative offset, so frame 0 stands in for it when negativeSync is
    // set.
    m.sync = p == syncOffset || (negativeSync && p == 0 && syncOffset < 0);
    m.first = p == 0;
    m.last = referenceFrameCount == position + 1;
    return m;
}

void DrawMarks(QImage& frame, const Marks& marks)
{
    if (frame.isNull())
        return;
    const int w = frame.width(), h = frame.height();
    if (marks.sync)
        Box(frame, w / 2 - 2, 2, w / 2 + 2, 12, qRgb(255, 255, 255));
    if (marks.first)
        Box(frame, 2, h - 12, 6, h - 2, qRgb(255, 255, 255));
    if (marks.last)
        Box(frame, w - 24, h - h / 2, w - 2, h - 2, qRgb(255, 0, 0));
}

qint32 SyncOffset(qint32 referencePosition, qint32 currentFrame, qint32 frameListCount)
{
    if (frameListCount == 0 && referencePosition == 0)
        return 0;
    if (currentFrame == frameListCount)
        return referencePosition - currentFrame;
    // Clip frame 10 beside animation frame 4 of 20 gives 7, so animation frame 1 meets clip frame
    // 7.
    return referencePosition - currentFrame + 1;
}

SyncTarget GoToSyncTarget(qint32 syncOffset, qint32 referenceFrameCount, qint32 frameListCount)
{
    SyncTarget t;
    t.referencePosition = std::clamp(syncOffset, 0, std::max(0, referenceFrameCount - 1));
    // Offset -3 leads to clip frame 0 and animation frame 4; 64 bits keep the negation from
    // overflowing.
    const qint64 frame = syncOffset >= 0 ? 1 : 1 - qint64(syncOffset);
    t.currentFrame = qint32(std::clamp<qint64>(frame, std::min(1, frameListCount), std::max(1, frameListCount)));
    return t;
}

QString FrameText(qint32 n, qint32 total)
{
    if (total == 0)
        n = 0;
    else if (n <= 0 && total > 0)
        n = 1;
    return QString::number(n) + " of " + QString::number(total);
}

Layout PlacePicture(const LayoutInput& in, bool rotoscopeMode)
{
    int a = 0, h;
    if (in.squeeze169) {
        a = 4;
        h = in.height16x9;
    } else {
        h = in.squeeze43 ? in.height4x3 : in.captureHeight;
    }
    if (h == 0)
        h = 1;
    const int cw = std::max(1, in.captureWidth);
    int width = in.panel.width() - a;
    // Without squeeze, a 1920x1080 capture in a 640x480 panel becomes 640x360 at (0, 60).
    int height = int(qint64(h) * width / cw);
    if (height > in.panel.height()) {
        height = in.panel.height();
        width = int(qint64(cw) * height / h) - a;
    }
    Layout l;
    l.picture = QRect((in.panel.width() - width) / 2, (in.panel.height() - height) / 2, std::max(0, width),
                      std::max(0, height));
    l.black = rotoscopeMode;
    return l;
}

}  // namespace rotoscope
