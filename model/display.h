#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QtGlobal>
#include <array>

namespace model {

// The picture geometry and the display aids, each with its initial value: resetting them is assigning a
// fresh record.
struct DisplayState {
    qint32 CaptureWidth = 0;  // 720 x 576 after the main window's creation
    qint32 CaptureHeight = 0;
    qint32 Height16x9 = 0;  // Trunc(CaptureWidth / 1.777777777)
    qint32 Height4x3 = 0;   // Trunc(CaptureWidth / 1.333333333)
    qint32 SafeMarginX = 0;  // CaptureWidth div 20
    qint32 SafeMarginY = 0;  // CaptureHeight div 20
    qint32 MaskChoice = 0;   // preview mask, 0 off
    double MaskAspect = 1.0;
    qint32 MaskWidth = 0;  // mask rectangle in picture pixels
    qint32 MaskHeight = 0;
    qint32 MaskLeft = 0;
    qint32 MaskTop = 0;
    qint32 SqueezeMode = 0;  // 0 off, 1 4:3, 2 16:9, 3 anamorphic
    bool SqueezeMode169 = false;
    bool SqueezeMode43 = false;
    bool SqueezeModeAnamorphic = false;
    qint32 ProxyWidth = 1280;  // proxy (preview) picture size
    qint32 ProxyHeight = 853;
    std::array<qint32, 4> PreviewWidths{};  // preview picture size per folder stream
    std::array<qint32, 4> PreviewHeights{};
    qint32 WidthLimit = 1920;     // width limit of folder-source pictures
    qint32 OnionLevel = 1;        // item index of rg_onion + 1 (6 custom)
    qint32 OnionCustomLevel = 10;  // 6..99
    quint8 SavedOnionMode = 0;    // onion mode kept while the difference key is on
    qint32 MixValue = 127;        // the mix window's automix value
    qint32 GridStepX = 36;        // grid steps in pixels
    qint32 GridStepY = 36;
    quint32 GridColor = 0xC0C0C0;  // colour number, silver
    quint8 AnaglyphOption = 4;     // anaglyph method 0..4
    qint32 BrushSize = 2;          // pen width of draw-board lines
    QPoint DrawLineStart;          // rubber line being drawn
    QPoint DrawLineEnd;
    bool DrawLinePending = false;  // the next render draws the rubber line
    QString LipsyncInfoText;       // lip-sync text shown on the picture
    bool SplitViewComposing = false;  // a split-view picture is being composed
    bool SizeCheckDone = false;       // the capture/sequence size comparison was made
    bool ZoomUsesStillPicture = false;  // the magnifier works on a fetched still
    qint32 ZoomLastFrame = 0;           // frame last fetched into the magnifier (-1 none)
    qint32 ZoomPointX = 0;              // the magnifier's locked point, in mix-display pixels
    qint32 ZoomPointY = 0;
    qint32 BigTCVisOption = 0;  // big timecode display: 0 both, 1 frames, 2 time code
};

// How the picture is composed and shown: the capture size and what follows from it, masks, squeeze,
// proxy and preview sizes, the onion, mix, grid and drawing values, and the magnifier's and the big
// timecode's choices. Views that show one of them follow its signal.
class Display : public QObject {
    Q_OBJECT
public:
    qint32 CaptureWidth() const { return s_.CaptureWidth; }
    qint32 CaptureHeight() const { return s_.CaptureHeight; }
    qint32 Height16x9() const { return s_.Height16x9; }
    qint32 Height4x3() const { return s_.Height4x3; }
    qint32 SafeMarginX() const { return s_.SafeMarginX; }
    qint32 SafeMarginY() const { return s_.SafeMarginY; }
    qint32 MaskChoice() const { return s_.MaskChoice; }
    double MaskAspect() const { return s_.MaskAspect; }
    qint32 MaskWidth() const { return s_.MaskWidth; }
    qint32 MaskHeight() const { return s_.MaskHeight; }
    qint32 MaskLeft() const { return s_.MaskLeft; }
    qint32 MaskTop() const { return s_.MaskTop; }
    qint32 SqueezeMode() const { return s_.SqueezeMode; }
    bool SqueezeMode169() const { return s_.SqueezeMode169; }
    bool SqueezeMode43() const { return s_.SqueezeMode43; }
    bool SqueezeModeAnamorphic() const { return s_.SqueezeModeAnamorphic; }
    qint32 ProxyWidth() const { return s_.ProxyWidth; }
    qint32 ProxyHeight() const { return s_.ProxyHeight; }
    qint32 PreviewWidths(int stream) const { return s_.PreviewWidths.at(size_t(stream)); }
    qint32 PreviewHeights(int stream) const { return s_.PreviewHeights.at(size_t(stream)); }
    const std::array<qint32, 4>& PreviewWidths() const { return s_.PreviewWidths; }
    const std::array<qint32, 4>& PreviewHeights() const { return s_.PreviewHeights; }
    qint32 WidthLimit() const { return s_.WidthLimit; }
    qint32 OnionLevel() const { return s_.OnionLevel; }
    qint32 OnionCustomLevel() const { return s_.OnionCustomLevel; }
    quint8 SavedOnionMode() const { return s_.SavedOnionMode; }
    qint32 MixValue() const { return s_.MixValue; }
    qint32 GridStepX() const { return s_.GridStepX; }
    qint32 GridStepY() const { return s_.GridStepY; }
    quint32 GridColor() const { return s_.GridColor; }
    quint8 AnaglyphOption() const { return s_.AnaglyphOption; }
    qint32 BrushSize() const { return s_.BrushSize; }
    QPoint DrawLineStart() const { return s_.DrawLineStart; }
    QPoint DrawLineEnd() const { return s_.DrawLineEnd; }
    bool DrawLinePending() const { return s_.DrawLinePending; }
    const QString& LipsyncInfoText() const { return s_.LipsyncInfoText; }
    bool SplitViewComposing() const { return s_.SplitViewComposing; }
    bool SizeCheckDone() const { return s_.SizeCheckDone; }
    bool ZoomUsesStillPicture() const { return s_.ZoomUsesStillPicture; }
    qint32 ZoomLastFrame() const { return s_.ZoomLastFrame; }
    qint32 ZoomPointX() const { return s_.ZoomPointX; }
    qint32 ZoomPointY() const { return s_.ZoomPointY; }
    qint32 BigTCVisOption() const { return s_.BigTCVisOption; }

    // The capture size; the heights and margins that follow from it are set on their own, as the
    // source setups compute them.
    void SetCaptureSize(qint32 width, qint32 height);
    void SetAspectHeights(qint32 height16x9, qint32 height4x3);
    void SetSafeMargins(qint32 x, qint32 y);
    void SetMaskChoice(qint32 choice) { s_.MaskChoice = choice; }
    void SetMaskAspect(double aspect) { s_.MaskAspect = aspect; }
    // The mask rectangle: the bars' width and height and the masked picture's margins.
    void SetMaskGeometry(qint32 width, qint32 height, qint32 left, qint32 top);
    void SetSqueezeMode(qint32 mode) { s_.SqueezeMode = mode; }
    void SetSqueezeMode169(bool on) { s_.SqueezeMode169 = on; }
    void SetSqueezeMode43(bool on) { s_.SqueezeMode43 = on; }
    void SetSqueezeModeAnamorphic(bool on) { s_.SqueezeModeAnamorphic = on; }
    void SetProxySize(qint32 width, qint32 height);
    void SetPreviewSize(int stream, qint32 width, qint32 height);
    void SetPreviewHeight(int stream, qint32 height);
    void SetPreviewSizes(const std::array<qint32, 4>& widths, const std::array<qint32, 4>& heights);
    void SetWidthLimit(qint32 limit) { s_.WidthLimit = limit; }
    void SetOnionLevel(qint32 level) { s_.OnionLevel = level; }
    void SetOnionCustomLevel(qint32 level);
    void SetSavedOnionMode(quint8 mode) { s_.SavedOnionMode = mode; }
    void SetMixValue(qint32 value) { s_.MixValue = value; }
    void SetGrid(qint32 stepX, qint32 stepY, quint32 colour)
    {
        s_.GridStepX = stepX;
        s_.GridStepY = stepY;
        s_.GridColor = colour;
    }
    void SetAnaglyphOption(quint8 option) { s_.AnaglyphOption = option; }
    void SetBrushSize(qint32 size);
    void SetDrawLineStart(QPoint at) { s_.DrawLineStart = at; }
    void SetDrawLineEnd(QPoint at) { s_.DrawLineEnd = at; }
    void SetDrawLinePending(bool pending) { s_.DrawLinePending = pending; }
    void SetLipsyncInfoText(const QString& text) { s_.LipsyncInfoText = text; }
    void SetSplitViewComposing(bool composing) { s_.SplitViewComposing = composing; }
    void SetSizeCheckDone(bool done) { s_.SizeCheckDone = done; }
    void SetZoomUsesStillPicture(bool still) { s_.ZoomUsesStillPicture = still; }
    void SetZoomLastFrame(qint32 frame) { s_.ZoomLastFrame = frame; }
    void SetZoomPoint(qint32 x, qint32 y)
    {
        s_.ZoomPointX = x;
        s_.ZoomPointY = y;
    }
    void SetBigTCVisOption(qint32 option);

    // Every value its initial one, without signals.
    void Reset() { s_ = DisplayState(); }

Q_SIGNALS:
    // CaptureWidth, CaptureHeight or a height or margin that follows from them changed.
    void captureSizeChanged();
    // ProxyWidth or ProxyHeight changed.
    void proxySizeChanged();
    void onionCustomLevelChanged();
    void brushSizeChanged();
    void bigTCVisOptionChanged();

private:
    DisplayState s_;
};

// The program's display values.
Display& display();

}  // namespace model
