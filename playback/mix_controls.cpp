/*
 * Turns plain numbers, flags and strings into what the mix window shows: preset values, picture
 * rectangles, captions, button faces and the coloured strips on the slider's track. The functions
 * work from their arguments alone and keep no state, so they can be called in any order.
 * FitPicture takes its size and margin in the form DisplayPictureSize returns, and the two strip
 * functions return segments for the caller to paint.
 */
#include "playback/mix_controls.h"

#include "core/numbers.h"

#include <algorithm>
#include <limits>

namespace mixcontrols {

int PresetMixValue(Preset preset)
{
    static constexpr int kValues[] = {0, 64, 128, 192, 255};
    return kValues[preset];
}

bool PresetApplies(Preset preset, bool guard, bool sliderEnabled, bool differenceKey)
{
    return guard && sliderEnabled && (preset == HalfMix || !differenceKey);
}

int StepCustom(int value, int delta) { return std::clamp(value + delta, kCustomMinimum, kCustomMaximum); }

int GridStep(double value)
{
    const qint64 step = Trunc(value);
    // A value of 1.9 truncates to 1 and so gives 36, while 2.0 is kept. A huge value is cut to the
    // int range before the cast.
    return step < 2 ? 36 : int(std::min<qint64>(step, std::numeric_limits<int>::max()));
}

DisplaySize DisplayPictureSize(bool squeeze169, bool squeeze43, bool squeezeAnamorphic, int captureWidth,
                               int captureHeight, int height16x9, int height4x3)
{
    // The flags are tested in this order, so the first one set wins, and only this case asks for a
    // margin.
    if (squeeze169)
        return {captureWidth, height16x9, 4};
    if (squeeze43)
        return {captureWidth, height4x3, 0};
    if (squeezeAnamorphic)
        return {captureWidth, captureHeight / 2, 0};
    return {captureWidth, captureHeight, 0};
}

QRect FitPicture(QSize panel, const DisplaySize& p)
{
    if (p.width <= 0 || p.height <= 0)
        return QRect(0, 0, std::max(panel.width() - p.margin, 0), std::max(panel.height() - p.margin, 0));
    // Fit to the width first, then to the height if that came out too tall. A 720x576 picture with
    // margin 4 in an 804x404 panel starts as 800x640 and ends as 500x400 at (152, 2).
    int width = panel.width() - p.margin;
    int height = int(qint64(p.height) * width / p.width);
    if (height > panel.height() - p.margin) {
        height = panel.height() - p.margin;
        width = int(qint64(p.width) * height / p.height);
    }
    return QRect((panel.width() - width) / 2, (panel.height() - height) / 2, width, height);
}

QString MixCaption(const QString& sequence, const QString& grabbed, const QString& tag, QSize source, QSize proxy,
                   QSize display)
{
    QString caption = "Mix window - " + sequence + " (Grabbed frames: " + grabbed + ") - " + tag + ": " +
                      QString::number(source.width()) + "x" + QString::number(source.height());
    if (tag.contains('F'))
        caption += "    Proxy: " + QString::number(proxy.width()) + "x" + QString::number(proxy.height()) +
                   "    Display: " + QString::number(display.width()) + "x" + QString::number(display.height());
    return caption;
}

QString DeviceLostText(const QString& resetShortcut)
{
    return "!!! CAPTURE DEVICE DISCONNECTED !!!\rRECONNECT AND REFRESH (" + resetShortcut + ")";
}

Faces LiveSourceFaces(int stream, int state)
{
    switch (state) {
    case 1:
    case 3:
        return {stream + 61, stream + 73};
    case 2:
        return {stream + 57, stream + 69};
    default:
        return {-1, -1};
    }
}

Faces LiveButtonResetFaces(int stream) { return {57 + stream, 69 + stream}; }

Faces FolderButtonResetFaces(int stream) { return {1 + 7 * stream, 29 + 7 * stream}; }

int MonitorUnderCursor(int cursorX, int monitor0Left, int monitor0Width)
{
    return cursorX >= monitor0Left && cursorX <= monitor0Width - monitor0Left ? 0 : 1;
}

QString DirectionMark(int frame, int lastShown, const QString& previousMark)
{
    if (frame < lastShown)
        return QStringLiteral("< ");
    if (frame > lastShown)
        return QStringLiteral("> ");
    return previousMark;
}

std::vector<Segment> RangeStrip(int trackWidth, int count, int first, int last, bool lowMemory, quint32 trackColor)
{
    if (count <= 0)
        return {};
    // Frames count from 1 here. With a track 102 wide and 50 frames the step is 2, so the range
    // 11..20 gives the segments 1..21 and 21..41.
    const double step = double(trackWidth - 2) / count;
    const int start = int(step * (first - 1)) + 1;
    const int end = int(step * last) + 1;
    return {{1, start, 1, trackColor}, {start, end, 1, lowMemory ? kRangeLowMemory : kRangeGreen}};
}

std::vector<Segment> BookmarkStrip(int trackWidth, int count, const std::vector<bool>& selectedRows)
{
    const int w = trackWidth - 2;
    if (count <= 0 || w <= 0)
        return {};
    const bool squeezed = count > w;
    const double step = squeezed ? 1.0 : double(w) / count;
    std::vector<Segment> strip;
    const int n = std::min(w, count);
    strip.reserve(size_t(n));
    for (int b = 0; b < n; ++b) {
        // With 400 frames on 100 pixels, pixel 10 shows row 40.
        int row = squeezed ? int(qint64(b) * count / w) : b;
        // Rows past the end of selectedRows take the state of its last entry, and an empty vector
        // gives row -1, which counts as not selected.
        row = std::min(row, int(selectedRows.size()) - 1);
        const bool selected = row >= 0 && selectedRows[size_t(row)];
        strip.push_back({int(b * step) + 1, int(step + b * step) + 1, 17, selected ? kBookmarkSelected : kBookmarkPlain});
    }
    return strip;
}

}  // namespace mixcontrols
