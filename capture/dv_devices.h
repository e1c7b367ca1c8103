#pragma once

#include "capture/video_devices.h"

#include <QString>
#include <optional>

// DV camcorders on the IEEE 1394 bus, read through FFmpeg's iec61883 input.
namespace capture {

// The first DV camcorder on the bus; nothing, with the reason in why, where there is none.
std::optional<videodevices::Device> FindDvDevice(QString& why);

}  // namespace capture
