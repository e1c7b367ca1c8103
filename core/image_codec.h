#pragma once

#include "core/picture_pool.h"

#include <QImage>
#include <QString>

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

// Limits that keep a lying header from asking for absurd amounts of memory.
inline constexpr int kMaxSide = 65535;
inline constexpr std::int64_t kMaxPixels = std::int64_t(1) << 28;

inline QString DamagedText(const char* format)
{
    return QString("The %1 file is damaged or incomplete.").arg(QLatin1String(format));
}

// A new 24-bit picture (Format_BGR888) of the given size, or a null picture when the size is out of
// bounds or memory is short.
inline QImage NewPicture(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return {};
    return PooledPicture(int(width), int(height), QImage::Format_BGR888);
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
