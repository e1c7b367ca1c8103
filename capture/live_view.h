#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QtGlobal>

// What the main window's view commands decide: the mix window's size for a zoom, and whether a
// working-mode command may act.
namespace liveview {

struct ZoomInputs {
    double factor = 1;  // 0 counts as 1; 2 is half size, 0.5 double size
    qint32 captureWidth = 0, captureHeight = 0;
    bool liveSourceOn = false;
    bool squeeze169 = false, squeeze43 = false, squeezeAnamorphic = false;
    qint32 height16x9 = 0, height4x3 = 0;
    bool playing = false;  // the RAM player plays its cache
    QSize firstCached;     // the cache's first picture while playing
};

struct Zoom {
    qint32 clientWidth = 0;
    qint32 pictureHeight = 0;  // the console's panels come on top of it
    bool clearSqueeze = false;  // the 16:9 and 4:3 flags are cleared (no live source)
};

Zoom MixWindowZoom(const ZoomInputs& in);

enum class Mode { Grabber, Backgrounds, Rotoscope };

struct ModeStep {
    bool clearRam = false;  // the RAM player's cache is cleared and the player hidden first
    bool run = false;       // the mode change itself goes on
};

// appMode: the current AppMode; timeLapseState 3 is a running time lapse.
ModeStep ModeCommand(Mode target, qint32 appMode, bool projectOpen, qint32 timeLapseState);

// The part of a live-view frame of this size that fills the 720 x 480 live-view picture: its bottom rows in
// 3:2, min(Trunc(width / 1.5), height) of them, at full width.
QRect EvfCropRect(QSize frame);

// Decodes a live-view JPEG into frame (32-bit) and fills target, made 720 x 480 and black first, with its crop; fullSize: the JPEG's own size. False,
// with all unchanged, when the JPEG cannot be decoded.
bool RenderEvfPicture(const QByteArray& jpeg, QImage& frame, QSize& fullSize, QImage& target);

}  // namespace liveview
