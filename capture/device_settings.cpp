/*
 * Decides how a device control is edited, which values it takes and how a pixel format is spelled,
 * without touching the device.
 */
#include "capture/device_settings.h"

#include <algorithm>

namespace device_settings {

Editor EditorFor(const v4l2::Control& control)
{
    using Kind = v4l2::Control::Kind;
    switch (control.kind) {
    // A range without room to move gets no slider.
    case Kind::Integer: return control.maximum > control.minimum ? Editor::Slider : Editor::None;
    case Kind::Boolean: return Editor::Check;
    case Kind::Menu: return control.menu.empty() ? Editor::None : Editor::List;
    case Kind::Button: return Editor::Button;
    case Kind::Other: break;
    }
    return Editor::None;
}

// Steps count from the minimum, not from zero: with minimum -10, maximum 10 and step 3, the value
// 4 becomes -10 + 14 / 3 * 3 = 2. A step below 1 counts as 1.
qint32 SnapValue(const v4l2::Control& control, qint64 value)
{
    const qint64 low = control.minimum, high = std::max<qint64>(control.minimum, control.maximum);
    const qint64 step = std::max<qint64>(1, control.step);
    const qint64 clamped = std::clamp(value, low, high);
    return qint32(low + (clamped - low) / step * step);
}

// The first letter is in the lowest byte.
QString FourccText(quint32 fourcc)
{
    QString text;
    for (int i = 0; i < 4; ++i) {
        const char c = char((fourcc >> (8 * i)) & 0xFF);
        text += c >= 0x20 && c < 0x7F ? QChar(c) : QChar('.');
    }
    return text;
}

}  // namespace device_settings
