#pragma once

#include "core/image_codec.h"

#include <QByteArray>

namespace imagecodec {

// Any PNG file (palette, grey, 16-bit, interlaced); alpha is dropped, the colour values kept.
Result DecodePng(const QByteArray& data, QImage& out);

// An 8-bit RGB PNG file.
Result EncodePng(const QImage& image, QByteArray& out);

}  // namespace imagecodec
