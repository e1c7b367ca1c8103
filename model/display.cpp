/*
 * Stores the picture geometry and display aids. Values that views follow go through Change and
 * send a signal when it reports a difference, while mask and preview sizes are stored silently, so
 * code that shows those must refresh itself.
 */
#include "model/display.h"

#include "model/program_state.h"
#include "model/tell_change.h"

namespace model {

// The single | makes both calls run. With || a changed width would skip the height: 720 x 576 set
// to 1280 x 720 would end as 1280 x 576.
void Display::SetCaptureSize(qint32 width, qint32 height)
{
    if (Change(s_.CaptureWidth, width) | Change(s_.CaptureHeight, height))
        Q_EMIT captureSizeChanged();
}

void Display::SetAspectHeights(qint32 height16x9, qint32 height4x3)
{
    if (Change(s_.Height16x9, height16x9) | Change(s_.Height4x3, height4x3))
        Q_EMIT captureSizeChanged();
}

void Display::SetSafeMargins(qint32 x, qint32 y)
{
    if (Change(s_.SafeMarginX, x) | Change(s_.SafeMarginY, y))
        Q_EMIT captureSizeChanged();
}

void Display::SetMaskGeometry(qint32 width, qint32 height, qint32 left, qint32 top)
{
    s_.MaskWidth = width;
    s_.MaskHeight = height;
    s_.MaskLeft = left;
    s_.MaskTop = top;
}

void Display::SetProxySize(qint32 width, qint32 height)
{
    if (Change(s_.ProxyWidth, width) | Change(s_.ProxyHeight, height))
        Q_EMIT proxySizeChanged();
}

// at() throws std::out_of_range for a stream outside 0..3, before either size is stored.
void Display::SetPreviewSize(int stream, qint32 width, qint32 height)
{
    s_.PreviewWidths.at(size_t(stream)) = width;
    s_.PreviewHeights.at(size_t(stream)) = height;
}

void Display::SetPreviewHeight(int stream, qint32 height)
{
    s_.PreviewHeights.at(size_t(stream)) = height;
}

void Display::SetPreviewSizes(const std::array<qint32, 4>& widths, const std::array<qint32, 4>& heights)
{
    s_.PreviewWidths = widths;
    s_.PreviewHeights = heights;
}

void Display::SetOnionCustomLevel(qint32 level)
{
    if (Change(s_.OnionCustomLevel, level))
        Q_EMIT onionCustomLevelChanged();
}

void Display::SetBrushSize(qint32 size)
{
    if (Change(s_.BrushSize, size))
        Q_EMIT brushSizeChanged();
}

void Display::SetBigTCVisOption(qint32 option)
{
    if (Change(s_.BigTCVisOption, option))
        Q_EMIT bigTCVisOptionChanged();
}

namespace {
// Must stay above the registration, whose callback resets it.
Display TheDisplay;
// A reset of the program state resets the display values with it.
const bool ResetRegistered = (OnResetProgramState([] { TheDisplay.Reset(); }), true);
}  // namespace

Display& display()
{
    return TheDisplay;
}

}  // namespace model
