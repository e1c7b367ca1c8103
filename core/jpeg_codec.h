#pragma once

#include "core/image_codec.h"

#include <QByteArray>
#include <QSize>

#include <array>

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

// A picture as full-range Y, Cb and Cr planes with the chroma halved both ways, as JPEG and MJPEG code it.
// Each plane is tightly packed, in the library's plane sizes: Y rounded up to even sides, Cb and Cr half.
struct Yuv420 {
    int width = 0, height = 0;
    QByteArray planes;  // Y, then Cb, then Cr

    bool isNull() const { return planes.isEmpty(); }
    int PlaneWidth(int plane) const { return (width + 1) / 2 * (plane == 0 ? 2 : 1); }
    int PlaneHeight(int plane) const { return (height + 1) / 2 * (plane == 0 ? 2 : 1); }
    const uchar* Plane(int plane) const;
};

// Decodes a 4:2:0 colour JPEG straight into its planes, skipping the colour conversion. A picture of
// another subsampling or colour space is refused with status NoCodec (the caller decodes it to RGB).
Result DecodeJpegYuv420(const QByteArray& data, Yuv420& out, JpegMode mode);

// A 32-bit or 24-bit picture in 4:2:0 planes, through the library's vector colour conversion.
Result ToYuv420(const QImage& image, Yuv420& out);

// A baseline JPEG of 4:2:0 planes, as a motion-JPEG frame is coded: one quantisation table (in natural
// order, values 1..255) for all three components, Huffman tables made for the picture.
Result EncodeJpegYuv420(const Yuv420& picture, const std::array<quint16, 64>& table, QByteArray& out);

// Baseline colour JPEG with 2x2 chroma subsampling at quality 0-100.
Result EncodeJpeg(const QImage& image, int quality, QByteArray& out);

}  // namespace imagecodec
