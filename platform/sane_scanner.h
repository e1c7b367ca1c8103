#pragma once

#include "platform/replaceable.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

// The scanner source: one picture from the first local SANE device.
namespace platform {

struct ScannedPicture {
    QImage image;     // Format_RGB888 or Format_Grayscale8
    qint32 depth = 0;  // bits per pixel as the device delivered them (1, 8, 16, 24, 48)
    double dpi = 0;
};

class Scanner : public Replaceable<Scanner> {
public:
    enum class Outcome { Acquired, NoScanner, Failed };
    // Blocks until the scan ends; callers run it off the GUI thread. error says why it failed.
    virtual Outcome Acquire(ScannedPicture& picture, QString& error) = 0;
    static Scanner& real();
};

namespace sane {

enum class Channels { Gray, Rgb, Red, Green, Blue };

// One frame as the device's parameters describe it, with the bytes read.
struct Frame {
    Channels channels = Channels::Gray;
    qint32 depth = 8;  // bits per sample: 1, 8 or 16
    qint32 pixelsPerLine = 0;
    qint32 bytesPerLine = 0;
    QByteArray data;  // whole lines; a short last line is dropped
};

// The picture the frames make: one Gray or Rgb frame, or a Red, Green and Blue frame each. 16-bit
// samples are in the machine's byte order; a 1-bit sample of 1 is black. Null when the frames do not
// make a picture. depth takes the bits per pixel.
QImage ToImage(const std::vector<Frame>& frames, qint32& depth);

// Most bytes one scan may deliver; a larger scan fails rather than exhausting memory.
constexpr qint64 MaxScanBytes = qint64(1) << 30;

}  // namespace sane
}  // namespace platform
