#pragma once

// What the mix window's controls decide, apart from the window.

#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace mixcontrols {

// The mix presets in their order on the window: "Full Stored", "More Stored", "Half Mix", "More Live",
// "Full Live".
enum Preset { FullStored, MoreStored, HalfMix, MoreLive, FullLive };
int PresetMixValue(Preset preset);
// Whether a preset sets the mix value: the sequence has frames (or rotoscope mode), the mix slider is
// enabled, and the difference key is off except for Half Mix.
bool PresetApplies(Preset preset, bool guard, bool sliderEnabled, bool differenceKey);

// The custom onion level and custom hold move by one within 6..99.
constexpr int kCustomMinimum = 6;
constexpr int kCustomMaximum = 99;
int StepCustom(int value, int delta);
// A grid step from its spin edit: truncated; below 2 the default 36, as a project file's step is read.
int GridStep(double value);
// The faces of a custom button showing value: pictures value - 1 (up) and value + 98 (down).
inline int CustomFaceUp(int value) { return value - 1; }
inline int CustomFaceDown(int value) { return value + 98; }

// The picture size the display is fitted to, and the margin kept around it.
struct DisplaySize {
    int width;
    int height;
    int margin;
};
DisplaySize DisplayPictureSize(bool squeeze169, bool squeeze43, bool squeezeAnamorphic, int captureWidth,
                               int captureHeight, int height16x9, int height4x3);
// The picture of w x h fitted into the panel less the margin, centred.
QRect FitPicture(QSize panel, const DisplaySize& picture);

// "Mix window - " + sequence + " (Grabbed frames: " + grabbed + ") - " + tag + ": " + w x h, with the
// proxy and display sizes for a folder tag.
QString MixCaption(const QString& sequence, const QString& grabbed, const QString& tag, QSize source, QSize proxy,
                   QSize display);
QString DeviceLostText(const QString& resetShortcut);

// Faces of a live source button for its device state: 3 and 1 the "on" pair, 2 the "live" pair; up is -1
// for state 0 (the button is left as it is).
struct Faces {
    int up;
    int down;
};
Faces LiveSourceFaces(int stream, int state);
Faces LiveButtonResetFaces(int stream);    // (57, 69) .. (60, 72)
Faces FolderButtonResetFaces(int stream);  // (1, 29), (8, 36), (15, 43), (22, 50)

// The monitor the cursor is over: 0 while x lies within monitor 0's left .. width - left, else 1.
int MonitorUnderCursor(int cursorX, int monitor0Left, int monitor0Width);

// The direction mark of the frame label: "< " for a frame before the last shown, "> " after it, the
// previous mark for the same frame.
QString DirectionMark(int frame, int lastShown, const QString& previousMark);

// A line on the play slider's track picture, from x1 up to x2 (not included) on row y, colour 0x00RRGGBB.
struct Segment {
    int x1, x2, y;
    quint32 color;
    bool operator==(const Segment&) const = default;
};
constexpr quint32 kRangeGreen = 0x00CC00;
constexpr quint32 kRangeLowMemory = 0xEE0000;
constexpr quint32 kBookmarkSelected = 0x0066FF;
constexpr quint32 kBookmarkPlain = 0x333333;
// The range strip on y = 1: the slider's colour up to the range's first frame, then green (red while
// memory is low) to its last, over a track of the width for count frames.
std::vector<Segment> RangeStrip(int trackWidth, int count, int first, int last, bool lowMemory, quint32 trackColor);
// The selection strip on y = 17: one segment per frame, or per pixel when there are more frames than
// pixels (each pixel then shows the row of its share), blue-orange for a selected row.
std::vector<Segment> BookmarkStrip(int trackWidth, int count, const std::vector<bool>& selectedRows);

}  // namespace mixcontrols
