#pragma once

#include "core/image_codec.h"

#include <QByteArray>

namespace imagecodec {

// The base picture of a Photo CD image pack: 768 x 512, or 512 x 768 when the pack marks it as turned.
Result DecodePhotoCd(const QByteArray& data, QImage& out);

}  // namespace imagecodec
