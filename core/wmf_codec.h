#pragma once

#include "core/image_codec.h"

#include <QByteArray>

namespace imagecodec {

// A Windows metafile drawn at its natural size (its frame at 96 pixels per inch) onto white.
Result DecodeWmf(const QByteArray& data, QImage& out);

}  // namespace imagecodec
