#pragma once

#include "capture/live_source.h"

#include <QString>
#include <memory>

namespace capture {

// A live stream read through an FFmpeg input ("video4linux2", "lavfi") and decoded on its own thread
// into 24-bit pictures. A paced stream is held to its time stamps (a lavfi graph runs as fast as it is
// read); a device paces itself.
std::unique_ptr<LiveSource> OpenFfmpegStream(const QString& format, const QString& address,
                                             const OpenRequest& request, bool paced, QString& error);

}  // namespace capture
