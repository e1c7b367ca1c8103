#pragma once

#include "core/image_codec.h"

#include <QByteArray>

namespace imagecodec {

// The first picture of any TIFF file libtiff can turn into RGB; alpha is dropped.
Result DecodeTiff(const QByteArray& data, QImage& out);

// An uncompressed little-endian baseline RGB TIFF file, 8 bits per sample.
Result EncodeTiff(const QImage& image, QByteArray& out);

}  // namespace imagecodec
