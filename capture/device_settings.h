#pragma once

#include "platform/v4l2.h"

#include <QString>
#include <QtGlobal>

// What the capture device settings window makes of a device's controls.
namespace device_settings {

enum class Editor { Slider, Check, List, Button, None };
// The editor a control gets: none for kinds the window cannot set.
Editor EditorFor(const v4l2::Control& control);
// A value the control takes: within its range and on its step counted from the minimum (down).
qint32 SnapValue(const v4l2::Control& control, qint64 value);
// A pixel format's four letters ("YUYV", "MJPG"); unprintable bytes as ".".
QString FourccText(quint32 fourcc);

}  // namespace device_settings
