#pragma once

#include "core/image_codec.h"

#include <QByteArray>

namespace imagecodec {

// PCX files: monochrome, 2/4/16-colour (packed or planar), 256-colour with the trailing palette,
// grey when that palette is missing, and 24/32-bit plane files; run-length encoded or plain.
Result DecodePcx(const QByteArray& data, QImage& out);

// A version 5, run-length encoded, 24-bit (three 8-bit planes) PCX file.
Result EncodePcx(const QImage& image, QByteArray& out);

}  // namespace imagecodec
