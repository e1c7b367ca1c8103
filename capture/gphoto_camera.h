#pragma once

#include "platform/replaceable.h"
#include "platform/still_camera.h"

#include <QString>
#include <memory>
#include <thread>
#include <vector>

// libgphoto2's handles.
struct _Camera;
struct _GPContext;

// Real still cameras through libgphoto2. Each body owns one worker thread, and its libgphoto2 handle is used
// on that thread only. Bodies are listed only when no simulated camera is configured (ZOETRIX_STILL_CAMERAS),
// so a test or a demo never reaches for real hardware.
//
// ZOETRIX_GPHOTO_PTPIP adds PTP/IP bodies on the network as "host:port" or "host:port:eventport" entries
// separated by ";"; the checks use it to reach a camera simulated on the loopback.
namespace gphotocam {

struct Port {
    QString model;  // libgphoto2's model name
    QString path;   // "usb:001,004", "ptpip:127.0.0.1:15740"
};
// The PTP/IP ports the variable's text names, in order; malformed entries are skipped.
std::vector<Port> ParsePtpIpPorts(const QString& text);

std::shared_ptr<stillcam::Backend> Backend();

// Detects the bodies on the machine's ports on a thread of its own, so that loading the drivers overlaps
// other work; the next listing takes what it found instead of detecting again. Nothing is started when
// simulated cameras are configured. The thread must be joined before the program ends.
std::jthread DetectAhead();

// libgphoto2's start of a session with a body (gp_camera_init); tests put a failure in its place.
class SessionStart : public platform::Replaceable<SessionStart> {
public:
    virtual int Init(::_Camera* camera, ::_GPContext* context) = 0;  // libgphoto2's result code
    static SessionStart& real();
};

}  // namespace gphotocam
