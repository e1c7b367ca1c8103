#pragma once

#include "core/image_codec.h"

#include <QByteArray>

namespace imagecodec {

// TGA files: colour-mapped, true-colour (15, 16, 24, 32 bits) and grey, plain or run-length encoded,
// in any of the four origins. Alpha is dropped.
Result DecodeTga(const QByteArray& data, QImage& out);

// An uncompressed 32-bit TGA file, bottom-left origin, every pixel fully opaque.
Result EncodeTga(const QImage& image, QByteArray& out);

}  // namespace imagecodec
