#pragma once

// What the mouse tools on the main monitor decide: where a display point lies on the picture, where the
// camera's AF frame goes, marker names and the brush limits; and what the magnifier shows around a point.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <optional>

namespace mousetools {

// A display point on the shown picture. display: the point mirrored as the picture is shown, in display
// pixels; picture: the picture pixel under it. Both lie inside their pictures, also for a point dragged
// outside the display.
struct MappedPoint {
    QPoint display;
    QPoint picture;
};
// Flip alone mirrors left-right, Rotate alone turns by 180 degrees, both together flip top-bottom.
// Empty when the display or the picture has no pixels.
std::optional<MappedPoint> MapDisplayPoint(QPoint at, QSize display, QSize picture, bool flip, bool rotate);

// The camera's live-view zoom frame for a picture point: sdk 1 centres a frame of a fifth of the shown
// picture at the point, sdk 2 scales from the 720 x 480 live view; in camera coordinates, inside the
// camera's picture. Empty for no camera library or no picture.
std::optional<QPoint> AFFramePosition(int sdk, QPoint picture, QSize shown, QSize camera);

// "Marker" and the count of markers already placed, three digits at least.
QString MarkerName(int count);

constexpr int kMinBrush = 0;
constexpr int kMaxBrush = 15;
constexpr int kEraserWiden = 5;  // the right-button eraser is this much wider than the brush
int StepBrushSize(int size, int delta);

constexpr int kMinZoomFactor = 1;
constexpr int kMaxZoomFactor = 30;
int ClampZoomFactor(double factor);

// The magnifier's region around a display point: the source rectangle stretched onto the whole zoom
// picture (it may reach past the source), the zoom pixel that shows the point, and the source point.
struct ZoomPlan {
    QRect region;
    QPoint centre;
    double px = 0;
    double py = 0;
};
// Empty when the display, the source or the zoom picture is empty.
std::optional<ZoomPlan> PlanZoom(double x, double y, QSize display, QSize source, QSize zoom, int factor);

// Fills zoom with the plan's region of source (24- or 32-bit), nearest neighbour, black where the region
// leaves the source; zoom is 32-bit and keeps its size. Returns the colour at the plan's centre and
// inverts the two pixels on each side of it.
QRgb ZoomInto(QImage& zoom, const QImage& source, const ZoomPlan& plan);

enum class ZoomSource { Video, Preview, Stored };
QString ZoomCaption(const ZoomPlan& plan, ZoomSource source, int currentFrame, bool locked);
// "R: 255  G: 255  B: 255".
QString ZoomColourText(QRgb colour);

}  // namespace mousetools
