/*
 * Allocates aligned, padded pixel memory, wraps it in a QImage and has swscale write converted
 * frames into it. NewMediaPicture does the allocation and gives the memory to the QImage it
 * returns; MediaPictureOf builds on it to move an ordinary picture into such memory. ConvertFrame
 * allocates nothing: it passes the picture's pixels to the scaler as a single packed plane, so the
 * same picture can serve for frame after frame.
 */
#include "platform/media_pictures.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// Blocks are of up to 16 pixels now; the room after the last row holds 64 pixels of 4 bytes, for wider
// vectors. Rows start on 64 bytes, as FFmpeg's own frames do.
constexpr qsizetype kBlock = 16;
constexpr qsizetype kRoom = 256;
constexpr qsizetype kAlign = 64;

// Takes a value of zero or more and a positive step; a multiple of the step stays as it is. With
// step 16, 17 becomes 32 and 32 stays 32.
qsizetype RoundUp(qsizetype value, qsizetype step) { return (value + step - 1) / step * step; }

}  // namespace

QImage NewMediaPicture(QSize size, QImage::Format format)
{
    const int w = size.width(), h = size.height();
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // The row size below counts whole bytes per pixel, so formats that pack several pixels into a
    // byte are refused along with empty sizes.
    if (w <= 0 || h <= 0 || depth <= 0 || depth % 8 != 0)
        return {};
    // The width is rounded to whole blocks first, then the bytes to the alignment, so each row
    // starts on 64 bytes. For 100 pixels of 3 bytes: 112 pixels, 336 bytes, 384 after alignment.
    const qsizetype bytesPerLine = RoundUp(RoundUp(w, kBlock) * (depth / 8), kAlign);
    // swscale takes strides as int, and ConvertFrame casts to it, so a longer row is refused here.
    // The second test divides by the height instead of multiplying, so it cannot overflow itself;
    // twice kRoom covers both the room after the last row and the rounding of the total.
    if (bytesPerLine > std::numeric_limits<int>::max() ||
        bytesPerLine > (std::numeric_limits<qsizetype>::max() - 2 * kRoom) / h)
        return {};
    // aligned_alloc wants a size that is a multiple of the alignment.
    const qsizetype bytes = RoundUp(bytesPerLine * h + kRoom, kAlign);
    auto* memory = static_cast<uchar*>(std::aligned_alloc(size_t(kAlign), size_t(bytes)));
    if (!memory)
        return {};
    std::memset(memory, 0, size_t(bytes));
    // The QImage calls this function when the last copy sharing the pixels goes, and free is the
    // counterpart of aligned_alloc. A null picture has not taken the memory over, so it is
    // released by hand below.
    QImage picture(memory, w, h, bytesPerLine, format, [](void* p) { std::free(p); }, memory);
    if (picture.isNull())
        std::free(memory);
    return picture;
}

// A null picture has an empty size and so gives a null copy.
QImage MediaPictureOf(const QImage& picture)
{
    QImage copy = NewMediaPicture(picture.size(), picture.format());
    if (copy.isNull())
        return copy;
    // Rows are copied one by one, pixels only, because the two pictures can differ in
    // bytesPerLine. The copy's padding keeps its zeros.
    const size_t rowBytes = size_t(picture.width()) * size_t(picture.depth() / 8);
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(copy.scanLine(y), picture.constScanLine(y), rowBytes);
    // Indexed pixels are only numbers into this table, so they would lose their colours without
    // it.
    copy.setColorTable(picture.colorTable());
    return copy;
}

// The scaler must already be set up for the frame's size and format. The picture should share its
// pixels with no other QImage: bits() detaches a shared one into memory that QImage lays out
// itself, without the extra room.
bool ConvertFrame(SwsContext* scaler, const AVFrame* frame, QImage& picture)
{
    if (!scaler || !frame || picture.isNull())
        return false;
    // One plane is filled in, so the target format has to be a packed one; the other three entries
    // stay empty.
    uint8_t* planes[4] = {picture.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(picture.bytesPerLine()), 0, 0, 0};
    // The whole frame goes in as one slice starting at row 0. sws_scale returns the number of rows
    // written, and zero or a negative error code counts as failure.
    return sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides) > 0;
}

}  // namespace platform
