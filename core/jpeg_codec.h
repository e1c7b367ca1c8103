#pragma once

#include "core/image_codec.h"

#include <QByteArray>
#include <QSize>

namespace imagecodec {

// Strict decoding refuses a picture the decoder warns about (damaged or cut short); tolerant decoding
// keeps what it could read, as camera previews need.
enum class JpegMode { Strict, Tolerant };

inline constexpr const char kJpegWarningsText[] = "There are warnings";

// The size a DCT-scaled decode of a full-size picture gives for the smallest scale that still covers
// atLeast in both directions; the full size when atLeast is empty or not smaller.
QSize JpegScaledSize(QSize full, QSize atLeast);

// Decodes into out (Format_BGR888, or Format_RGB32 when asked), DCT-scaled when atLeast is given; out is
// only assigned on success.
Result DecodeJpeg(const QByteArray& data, QImage& out, JpegMode mode, QSize atLeast = {},
                  QImage::Format format = QImage::Format_BGR888);

// The picture size a JPEG's header gives; an empty size when the header cannot be read.
QSize JpegSize(const QByteArray& data);

// Baseline colour JPEG with 2x2 chroma subsampling at quality 0-100.
Result EncodeJpeg(const QImage& image, int quality, QByteArray& out);

}  // namespace imagecodec
