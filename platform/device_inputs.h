#pragma once

#include <QString>

#include <thread>

// FFmpeg's device inputs (video4linux2, lavfi, iec61883, ...) live in libavdevice, which pulls in the
// filter, sound-server and device libraries: it is loaded when a device is first opened, not at start-up.
namespace platform {

// Loads libavdevice and registers its inputs, once. Empty when they are registered, else the reason
// (the same on every later call).
QString RegisterDeviceInputs();

// Registers them on a thread of its own, so that a first opening finds them loaded; joined when the
// returned thread is destroyed.
std::jthread RegisterDeviceInputsAhead();

}  // namespace platform
