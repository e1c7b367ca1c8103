#pragma once

// The mix picture: the live side, the onion-skin layers of the stored side, their overlays and the mix of
// both, as plain steps over pictures and a snapshot of the values the main window reads from its controls.
// Every picture is W x H, 24-bit (Format_BGR888) or 32-bit; the render steps allocate nothing when the
// pictures they write already have that size and format.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace mixpicture {

// Colours as the pixel routines take them: 0x00RRGGBB.
constexpr quint32 kSilver = 0xC0C0C0;
constexpr quint32 kOlive = 0xAAAA00;
constexpr quint32 kDarkRed = 0xAA0000;
constexpr quint32 kGrey = 0xAAAAAA;
constexpr quint32 kBlack = 0x000000;

// Drawing helpers of the shapes the overlays are made of. Lines and rectangles end before their last
// point, as the program always drew them; whatever lies outside the picture is clipped.
void HLine(QImage& picture, int x1, int x2, int y, quint32 color);  // from x1 towards x2
void VLine(QImage& picture, int x, int y1, int y2, quint32 color);  // from y1 towards y2
// The outline of (x1, y1) .. (x2, y2) with the pen width: each side covers width pixels, from
// width div 2 before the line to the rest after it.
void Frame(QImage& picture, int x1, int y1, int x2, int y2, quint32 color, int width = 1);
// A line of any direction with a round pen of the width; the end point is left out for width 1.
void Line(QImage& picture, QPoint from, QPoint to, quint32 color, int width);
// Red, green and blue of every pixel of the block times percent / 100 (percent taken as an unsigned byte,
// a result above 255 kept at 255).
void DarkenRect(QImage& picture, int x, int y, int columns, int rows, int percent);

// The preview mask: bars at top and bottom (height >= 0) or at the sides (height < 0).
struct Mask {
    bool active = false;
    int height = 0;
    int width = 0;
    int left = 0;
    int top = 0;
};

// The safe-area geometry of a W x H picture: the action-safe corners, the title-safe inset, the centre
// lines' origin and their tick lengths.
struct SafeArea {
    int x1, y1, x2, y2;
    int tx, ty;
    int cx, cy;
    int lx, ly;
};
SafeArea SafeAreaOf(int width, int height, const Mask& mask);

struct Grid {
    bool shown = false;
    int stepX = 36;
    int stepY = 36;
    quint32 color = kSilver;
    bool bold = false;
};
// The smallest grid step: steps below it (a project file may hold any) would draw without end.
constexpr int kMinGridStep = 2;
int ClampGridStep(int step);
// The overlays below draw a picture `height` rows high into `rows`, which holds its rows from `first` on;
// a height below 0 is the picture's own (rows is the whole picture).
void DrawGrid(QImage& rows, const Grid& grid, int first = 0, int height = -1);

// The mask bars darkened to 100 - opacity per cent.
void DarkenMask(QImage& rows, const Mask& mask, int opacity, int first = 0, int height = -1);

struct SafeAreaOverlay {
    bool shown = false;
    bool titleSafe = true;
    bool centerCross = true;
    bool centerLines = true;
    bool contour = true;
    quint32 color = kSilver;  // silver, olive or dark red (SafeAreaColor)
};
// Silver, olive at the last frame or with the slider at full live, dark red when the live source is on too.
quint32 SafeAreaColor(bool lastFrameOrFullLive, bool liveSourceOn);
void DrawSafeArea(QImage& picture, const SafeAreaOverlay& safe, const Mask& mask);

// A line of text: Arial at the pixel size with its cell's top left at (x, y); with centreWidth > 0 the x is
// (centreWidth - text width) div 2. A solid text has a black ground behind its cell.
struct TextOverlay {
    bool shown = false;
    QString text;
    int x = 0, y = 0;
    int centreWidth = 0;
    int pixelSize = 13;
    quint32 color = kSilver;
    bool solid = false;
};
void DrawText(QImage& rows, const TextOverlay& text, int first = 0);
// Font sizes in points as pixels of a 96 dpi screen.
int PointsToPixels(int points);

// The note of a camera's depth-of-field preview: silver, 10 points, centred on 720 pixels at y 460.
TextOverlay DofNote();
// The lip-sync line of a W x H picture: Arial of H div 28 points on black, centred at y = (H div 20) x 18,
// silver, red while the mix window steps on past the end along the audio.
TextOverlay LipsyncInfo(const QString& text, int width, int height, bool pastTheEnd);
// The audio note of the frame heard now on a W x H picture: " " + note + " " in Arial of H div 28 points
// on black at (W div 20 + 3, H div 20 + 3), silver, red past the end; none for a frame outside the notes
// or a blank note.
TextOverlay AudioscopeHint(const QStringList& notes, qint64 audioFrame, int width, int height, bool pastTheEnd);

// Per-channel gain (per cent), brightness and contrast (-255..255 steps), saturation (0 grey .. 255 as is).
struct Effects {
    bool grey = false;
    bool gain = false;
    int gainRed = 100, gainGreen = 100, gainBlue = 100;
    int brightness = 0;
    int contrast = 0;
    int saturation = 255;
};
void ApplyEffects(QImage& picture, const Effects& effects);
// Saturation 0 and every byte complemented: the stored side of the difference key.
void GreyInverted(QImage& picture);

// The EVF zoom frame of a W x H picture as the render's rectangle (left, top, end-exclusive right and
// bottom) from the camera's zoom rectangle: for camera kind 1 its corner is scaled from the camera's
// coordinates and the frame is a fifth of the picture; for kind 2 it is the zoom rectangle itself. Empty
// while the camera's own zoom view is shown, for an unknown kind or coordinate size.
struct ZoomRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
QRect EvfZoomFrame(int cameraKind, ZoomRect zoom, QSize coordinates, int width, int height, bool zoomViewShown);

// Everything the render reads, gathered once per frame.
struct RenderValues {
    bool differenceKey = false;
    int mix = 255;  // 0 stored side .. 255 live side
    // The draw board ORed in, with the rubber line when pending.
    bool drawBoard = false;
    bool drawLinePending = false;
    QPoint lineStart, lineEnd;
    int brushSize = 1;
    quint32 lineColor = 0;
    TextOverlay dofNote;
    // The EVF zoom frame (right and bottom end-exclusive), with the black contour one pixel outside.
    bool zoomFrame = false;
    QRect zoomRect;
    Grid grid;
    Mask mask;
    int maskOpacity = 70;
    SafeAreaOverlay safe;
    TextOverlay audioscopeHint;
    TextOverlay lipsyncInfo;
    // The chroma key: colour as 0x00RRGGBB; invert complements colour and tolerance.
    bool keyer = false;
    bool keyInvert = false;
    bool keyBlack = false;
    int keyRed = 0, keyGreen = 0, keyBlue = 0, keyTolerance = 50;
    bool anaglyph = false;
    bool swapEyes = false;
    int anaglyphOption = 4;
    int anaglyphShift = 0;
    Effects effects;
    bool rotate180 = false;
    bool flipHorizontal = false;
};

// The pictures of the render: the source picture, the live side being composed, the live side, the
// stored side and the result.
struct RenderPictures {
    const QImage* source;
    const QImage* drawBoard;
    QImage* renderBuffer;
    QImage* live;
    const QImage* shot;
    QImage* show;
};

// Steps 2 to 12 of the render: the source into the render buffer, the depth-of-field note, draw board, zoom
// frame, grid, mask, safe area, the lip-sync text, the keyer or the copy with the exposure warning into the
// live side (without keyer and warning the render buffer and the live side trade pictures), the mix into
// show and its effects. False when a picture does not have the render buffer's size and format.
bool ComposeLiveAndMix(const RenderValues& values, const RenderPictures& pictures);
// Rotation by 180 degrees (through work) and the left-right mirror of show.
bool Orient(const RenderValues& values, QImage& show, QImage& work);

// Copies or nearest-neighbour stretches source into the block (x, y, w, h) of destination.
bool StretchInto(QImage& destination, const QImage& source, QRect target);

// --- The onion skin

// The files of the layers, newest first: walking files from position - 1 (1-based, -1 the whole list) down,
// a held frame (equal to the entry visited before it) counts once; at most levels entries.
QStringList OnionLayers(const QStringList& files, int position, int levels);

// Blend modes of the onion settings' list, in its order.
enum class BlendMode { Normal, Lighten, Darken, Overlay, SoftLight, Additive, Subtractive };
// shot := layer over shot in the mode at opacity percent x 255 div 100.
bool BlendLayer(QImage& shot, const QImage& layer, BlendMode mode, int opacityPercent);

// The overlays of one onion layer: grid, the safe-area frame of pen width 2, the darkened mask, the audio
// note and the lip-sync text.
struct LayerOverlays {
    Grid grid;
    bool safe = false;
    Mask mask;
    int maskOpacity = 70;
    TextOverlay audioscopeHint;
    TextOverlay lipsyncInfo;
};
void DrawLayerOverlays(QImage& rows, const LayerOverlays& overlays, int first = 0, int height = -1);

// One onion layer: its picture and the rectangle it is stretched into; with clear the work picture is
// black around it.
struct OnionLayer {
    const QImage* picture;
    QRect target;
    bool clear = false;
};
// Each layer, oldest first, into work with its overlays, copied into temp, then over shot: the first layer
// replaces shot, each later one is blended over it. False when a picture is refused.
bool ComposeOnion(const OnionLayer* layers, int count, const LayerOverlays& overlays, BlendMode mode,
                  int opacityPercent, QImage& work, QImage& temp, QImage& shot);

// The rectangle a layer is stretched into: the whole picture, a background's own place, or the rotoscope
// picture centred.
QRect CenteredRect(int width, int height, int innerWidth, int innerHeight);

// The size warning of the onion picture, empty when the sizes do not call for one. cap is the current
// source's size, picture the loaded frame's, sourceFlagged the source size with its flag on and sequence
// the current sequence's size.
struct SizeCheck {
    QSize cap, picture, sourceFlagged, sequence;
    bool folderSource = false;
    bool liveSourceOn = false;
    int captureWidth = 0;
    int widthLimit = 0;
};
QString SizeWarning(const SizeCheck& check);

// Tiles of a split view: tile i of count sources (2 side by side, 3 two above and one centred below, 4 as
// 2 x 2) in a W x H picture.
QRect SplitTile(int width, int height, int count, int index);

}  // namespace mixpicture
