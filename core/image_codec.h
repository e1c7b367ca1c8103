#pragma once

#include "core/picture_pool.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <utility>

// What every picture codec shares: the outcome type, the picture it decodes into and small byte helpers.
namespace imagecodec {

// The outcome of a load or save. A failed decode never touches the caller's picture, so a caller that
// sees !ok() knows its picture is still the previous one.
struct [[nodiscard]] Result {
    enum class Status { Ok, NotFound, NoCodec, Failed };
    Status status = Status::Ok;
    QString error;

    bool ok() const { return status == Status::Ok; }
    static Result Success() { return {}; }
    static Result Failure(QString text) { return {Status::Failed, std::move(text)}; }
};

// The limits of every picture read or written: no side above kMaxSide, no more than kMaxPixels in all.
inline constexpr int kMaxSide = 65535;
inline constexpr std::int64_t kMaxPixels = std::int64_t(1) << 28;

inline bool WithinLimits(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

// The one check of a size a file declares, made before anything of that size is allocated, so that a
// small file cannot ask for a giant picture: inside the limits, and no larger than the file's data can
// hold. The picture's samples (width x height x bitsPerPixel bits) may be at most `packing` times the
// dataBytes there are, packing being the most that one stored byte unpacks to in the format.
inline bool DataCanHold(std::int64_t width, std::int64_t height, int bitsPerPixel, std::int64_t dataBytes,
                        std::int64_t packing)
{
    if (!WithinLimits(width, height) || bitsPerPixel <= 0 || dataBytes <= 0)
        return false;
    // Both products stay far below 2^63: at most 2^28 pixels of at most 64 bits, files of at most 2^40 bytes.
    return (width * height * bitsPerPixel + 7) / 8 <= std::min<std::int64_t>(dataBytes, std::int64_t(1) << 40) * packing;
}

inline QString DamagedText(const char* format)
{
    return QString("The %1 file is damaged or incomplete.").arg(QLatin1String(format));
}

// A new 24-bit picture (Format_BGR888) of the given size, or a null picture when the size is outside the
// limits or memory is short.
inline QImage NewPicture(std::int64_t width, std::int64_t height)
{
    if (!WithinLimits(width, height))
        return {};
    return PooledPicture(int(width), int(height), QImage::Format_BGR888);
}

// Whether a writer takes the picture: a null one, or one beyond what the format's fields hold or beyond the
// limits every reader keeps, is refused, so that no file is written that cannot be read back.
inline Result Writable(const QImage& image, int maxWidth, int maxHeight, const char* format)
{
    if (image.isNull())
        return Result::Failure("There is no picture to save.");
    if (image.width() > maxWidth || image.height() > maxHeight || !WithinLimits(image.width(), image.height()))
        return Result::Failure(QString("The picture is too large for a %1 file.").arg(QLatin1String(format)));
    return Result::Success();
}

// The picture as 24-bit BGR, shared without a copy when it already is.
inline QImage AsBgr888(const QImage& image)
{
    return image.format() == QImage::Format_BGR888 ? image : image.convertToFormat(QImage::Format_BGR888);
}

inline quint16 Le16(const uchar* p) { return quint16(p[0] | (p[1] << 8)); }
inline quint32 Le32(const uchar* p) { return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24); }
inline void PutLe16(uchar* p, quint32 v) { p[0] = uchar(v); p[1] = uchar(v >> 8); }
inline void PutLe32(uchar* p, quint32 v) { p[0] = uchar(v); p[1] = uchar(v >> 8); p[2] = uchar(v >> 16); p[3] = uchar(v >> 24); }

}  // namespace imagecodec
