#pragma once

// What the rotoscope reference window decides: the marks on a clip frame, the sync offset and the frame a
// sync jump shows, and where the picture sits in its panel.

#include <QImage>
#include <QRect>
#include <QString>

namespace rotoscope {

// Marks drawn on the frame: sync (top centre), first frame (bottom left), last frame (red, bottom right).
struct Marks {
    bool sync = false, first = false, last = false;
};
// The marks of clip frame p (ReferencePosition clamped to 0 or more); `negativeSync` marks frame 0 as the
// sync frame while the offset is negative.
Marks MarksFor(qint32 p, qint32 position, qint32 syncOffset, qint32 referenceFrameCount, bool negativeSync);
void DrawMarks(QImage& frame, const Marks& marks);

// The offset that makes the clip frame now shown line up with the current animation frame at step 1.
qint32 SyncOffset(qint32 referencePosition, qint32 currentFrame, qint32 frameListCount);

// Where "Go Sync" leads: the clip frame and the animation frame, both held inside their lists.
struct SyncTarget {
    qint32 referencePosition;
    qint32 currentFrame;
};
SyncTarget GoToSyncTarget(qint32 syncOffset, qint32 referenceFrameCount, qint32 frameListCount);

// "n of total" as the status shows it: no frames reads 0, a position before the first frame reads 1.
QString FrameText(qint32 n, qint32 total);

// The picture's place in the panel.
struct Layout {
    QRect picture;      // the frame's bounds
    bool black = true;  // panel colour: black, else grey 7631988
};
struct LayoutInput {
    QSize panel;
    qint32 captureWidth, captureHeight, height16x9, height4x3;
    bool squeeze169, squeeze43;
};
Layout PlacePicture(const LayoutInput& in, bool rotoscopeMode);

}  // namespace rotoscope
