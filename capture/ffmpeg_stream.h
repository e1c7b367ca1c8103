#pragma once

#include "capture/live_source.h"

#include <QString>
#include <memory>

namespace capture {

// A live stream read through an FFmpeg input ("video4linux2", "lavfi"), decoded on one thread of its own
// and converted into 24-bit pictures on another, so that a large picture's conversion does not slow the
// reading. A paced stream is held to its time stamps (a lavfi graph runs as fast as it is
// read); a device paces itself.
std::unique_ptr<LiveSource> OpenFfmpegStream(const QString& format, const QString& address,
                                             const OpenRequest& request, bool paced, QString& error);

}  // namespace capture
