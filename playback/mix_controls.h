#pragma once

// What the mix window's controls decide, apart from the window.

#include <QRect>
#include <QSize>
#include <QString>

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

}  // namespace mixcontrols
