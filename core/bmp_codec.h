#pragma once

#include "core/image_codec.h"

#include <QByteArray>

namespace imagecodec {

// Windows bitmap files: 1, 2, 4, 8, 16, 24 and 32 bits, uncompressed, RLE or bit fields, bottom-up or
// top-down. The file-size, image-size and resolution fields are not relied on, so a file whose header
// has them wrong loads like a well-formed one.
Result DecodeBmp(const QByteArray& data, QImage& out);

// A 24-bit uncompressed bottom-up bitmap file.
Result EncodeBmp(const QImage& image, QByteArray& out);

}  // namespace imagecodec
