/*
 * Picks a picture codec by file extension and moves files between disk and memory around it.
 * Loading has three paths: JPEG goes through jpgLoader, camera raw files are handed over as an
 * open file, and the rest are read whole and given to a decoder function. Saving encodes into
 * memory first and turns to the disk only once that has succeeded. Failures travel back as a
 * Result, except in the checksum, which gives 0 for a file it cannot open.
 */
#include "core/image_file_io.h"

#include "core/bmp_codec.h"
#include "core/jpeg_codec.h"
#include "core/pcx_codec.h"
#include "core/photocd_codec.h"
#include "core/png_codec.h"
#include "core/raw_preview.h"
#include "core/tga_codec.h"
#include "core/text_file.h"
#include "core/tiff_codec.h"
#include "core/wmf_codec.h"

#include <QFile>
#include <QFileInfo>

#include <zlib.h>

namespace {

using imagecodec::Result;
using Status = Result::Status;

// The part after the last dot, lower-cased and with its dot: "A.B.TIF" gives ".tif". A name
// without a suffix matches no codec and so ends as NoCodec.
QString LowerExtension(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.isEmpty() ? QString() : "." + suffix.toLower();
}

Result NotFound(const QString& fileName)
{
    return {Status::NotFound, QString("The file %1 does not exist.").arg(fileName)};
}

Result CannotRead(const QString& fileName, const QFile& file)
{
    return Result::Failure(QString("Cannot read the file %1: %2").arg(fileName, file.errorString()));
}

Result ReadWhole(const QString& fileName, QByteArray& data)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return CannotRead(fileName, file);
    data = file.readAll();
    // readAll has no way to report a failure itself, so the file's error state decides; data may
    // by then hold part of the file.
    if (file.error() != QFileDevice::NoError)
        return CannotRead(fileName, file);
    return Result::Success();
}

using Decoder = Result (*)(const QByteArray&, QImage&);

// nullptr means only that no decoder here takes the bytes alone. JPEG and raw names get it too, so
// the caller tests for them before reporting NoCodec.
Decoder DecoderFor(const QString& extension)
{
    if (extension == ".bmp")
        return imagecodec::DecodeBmp;
    if (extension == ".pcx")
        return imagecodec::DecodePcx;
    if (extension == ".tga")
        return imagecodec::DecodeTga;
    if (extension == ".wmf")
        return imagecodec::DecodeWmf;
    if (extension == ".pcd")
        return imagecodec::DecodePhotoCd;
    if (extension == ".tif" || extension == ".tiff")
        return imagecodec::DecodeTiff;
    if (extension == ".png")
        return imagecodec::DecodePng;
    return nullptr;
}

bool IsJpeg(const QString& extension)
{
    return extension == ".jpg" || extension == ".jpeg";
}

bool IsRaw(const QString& extension)
{
    return extension == ".nef" || extension == ".crw" || extension == ".cr2";
}

}  // namespace

namespace ImageFileIO {

std::atomic<quint8> JpegQuality{90};

Result LoadImageFile(QImage& bitmap, const QString& fileName, QSize atLeast)
{
    const QString extension = LowerExtension(fileName);
    const Decoder decoder = DecoderFor(extension);
    if (!decoder && !IsJpeg(extension) && !IsRaw(extension))
        return {Status::NoCodec, QString("Pictures of the type \"%1\" cannot be read.").arg(extension)};
    // Tested after the extension, so an unsupported type is NoCodec even when the file is missing.
    // A directory counts as not found.
    if (!QFileInfo(fileName).isFile())
        return NotFound(fileName);
    if (IsJpeg(extension))
        return jpgLoader::LoadJPEGToBitmap(bitmap, fileName, atLeast);

    if (IsRaw(extension)) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return CannotRead(fileName, file);
        return imagecodec::LoadRawPreview(file, extension, bitmap, atLeast);
    }
    QByteArray data;
    if (Result read = ReadWhole(fileName, data); !read.ok())
        return read;
    // The decoder cannot be null here: only JPEG and raw names pass the first test without one,
    // and both have returned by now.
    return decoder(data, bitmap);
}

Result SaveImageFile(const QImage& bitmap, const QString& fileName)
{
    const QString extension = LowerExtension(fileName);
    QByteArray data;
    Result encoded;
    // Tested before the extension, so a null picture under an unknown type is Failed rather than
    // NoCodec.
    if (bitmap.isNull())
        return Result::Failure("There is no picture to save.");
    if (extension == ".bmp")
        encoded = imagecodec::EncodeBmp(bitmap, data);
    else if (IsJpeg(extension))
        encoded = imagecodec::EncodeJpeg(bitmap, JpegQuality.load(), data);
    else if (extension == ".pcx")
        encoded = imagecodec::EncodePcx(bitmap, data);
    else if (extension == ".png")
        encoded = imagecodec::EncodePng(bitmap, data);
    else if (extension == ".tif" || extension == ".tiff")
        encoded = imagecodec::EncodeTiff(bitmap, data);
    else if (extension == ".tga")
        encoded = imagecodec::EncodeTga(bitmap, data);
    else
        return {Status::NoCodec, QString("Pictures of the type \"%1\" cannot be written.").arg(extension)};
    if (!encoded.ok())
        return encoded;

    if (const QString why = text_file::WriteReplacing(fileName, data); !why.isEmpty())
        return Result::Failure(QString("Cannot write the file %1: %2").arg(fileName, why));
    return Result::Success();
}

quint32 FileCrc32(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The starting value of zlib's CRC is 0, so an empty file also gives 0.
    uLong crc = crc32(0L, Z_NULL, 0);
    // The running CRC is fed back in with each block, so the result equals one pass over all the
    // bytes while the buffer stays at 64 KB.
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (qint64 n; (n = file.read(block.data(), block.size())) > 0;)
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block.constData()), uInt(n));
    return quint32(crc);
}

}  // namespace ImageFileIO

namespace jpgLoader {

ImageFileIO::Result LoadJPEGToBitmap(QImage& bitmap, const QString& fileName, QSize atLeast)
{
    if (!QFileInfo(fileName).isFile())
        return NotFound(fileName);
    // The whole file is read first; the decoder then runs from memory.
    QByteArray data;
    if (Result read = ReadWhole(fileName, data); !read.ok())
        return read;
    return imagecodec::DecodeJpeg(data, bitmap, imagecodec::JpegMode::Strict, atLeast);
}

}  // namespace jpgLoader
