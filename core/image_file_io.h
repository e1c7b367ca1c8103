#pragma once

#include "core/image_codec.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

// Every picture file of the program is read and written here, the format chosen by the file name's
// extension in any case.
namespace ImageFileIO {

using Result = imagecodec::Result;

// The quality of every JPEG written, 0-100; callers set it before each save.
extern std::atomic<quint8> JpegQuality;

// Reads .bmp, .jpg, .jpeg, .nef, .crw, .cr2 (their JPEG previews), .pcx, .tga, .wmf, .pcd, .tif, .tiff and
// .png into bitmap as a 24-bit picture (Format_BGR888). With atLeast, JPEG files and camera previews are
// decoded DCT-scaled to the smallest size that still covers it; other formats load at full size.
// Whatever fails - a missing file (NotFound), an extension without a reader (NoCodec), a damaged file
// (Failed) - the bitmap is left exactly as it was and the result says so.
Result LoadImageFile(QImage& bitmap, const QString& fileName, QSize atLeast = {});

// Writes .bmp (24 bits), .jpg and .jpeg (at JpegQuality, baseline, colour), .pcx, .png, .tif and .tiff
// (uncompressed little-endian) and .tga (32 bits, opaque). The file is replaced atomically, so a failed
// save leaves the previous one intact. An extension without a writer is reported (NoCodec), never
// passed over in silence.
Result SaveImageFile(const QImage& bitmap, const QString& fileName);

// The CRC-32 (the one of zlib and IEEE 802.3) of the whole file; 0 when the file does not exist.
quint32 FileCrc32(const QString& fileName);

}  // namespace ImageFileIO

namespace jpgLoader {

// Decodes a JPEG file in 24-bit colour. A picture the decoder warns about (damaged or cut short) is
// refused with "There are warnings", and the bitmap is not changed.
ImageFileIO::Result LoadJPEGToBitmap(QImage& bitmap, const QString& fileName, QSize atLeast = {});

}  // namespace jpgLoader
