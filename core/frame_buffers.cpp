/*
 * Makes zero-filled picture buffers and resizes them. NewBuffer and Resized both rest on
 * ZeroedPicture, which returns a null picture for an empty size or when memory runs out.
 */
#include "core/frame_buffers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace framebuffers {

QSize CaptureSize(int captureWidth, int captureHeight)
{
    return {captureWidth == 0 ? 720 : captureWidth, captureHeight == 0 ? 576 : captureHeight};
}

bool ClearOnCreate(bool splitViewComposing, int videoStreamCount, bool captureDeviceFound, bool evfLiveActive)
{
    return !splitViewComposing && (videoStreamCount > 1 || (!captureDeviceFound && !evfLiveActive));
}

QImage NewBuffer(QSize size) { return ZeroedPicture(size, QImage::Format_BGR888); }

QImage ZeroedPicture(QSize size, QImage::Format format)
{
    if (size.width() < 1 || size.height() < 1)
        return {};
    // Lines of whole 32-bit words, as QImage's own.
    const qsizetype bits = qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel();
    // Three BGR888 pixels take 72 bits, which rounds up to 3 words, or 12 bytes.
    const qsizetype bytesPerLine = (bits + 31) / 32 * 4;
    void* memory = std::calloc(size_t(bytesPerLine), size_t(size.height()));
    if (!memory)
        return {};
    QImage picture(static_cast<uchar*>(memory), size.width(), size.height(), bytesPerLine, format, std::free, memory);
    // A null picture has not taken over the memory, so std::free would not be called for it later.
    if (picture.isNull())
        std::free(memory);
    return picture;
}

QImage Resized(const QImage& picture, QSize size, bool clear)
{
    QImage resized = NewBuffer(size);
    if (resized.isNull() || clear || picture.isNull())
        return resized;
    const QImage old = picture.convertToFormat(QImage::Format_BGR888);
    const int rows = std::min(old.height(), resized.height());
    // Three bytes per pixel, without the line padding. Only the shared top left part is copied;
    // any added area stays zero.
    const size_t rowBytes = size_t(std::min(old.width(), resized.width())) * 3;
    for (int y = 0; y < rows; ++y)
        std::memcpy(resized.scanLine(y), old.constScanLine(y), rowBytes);
    return resized;
}

}  // namespace framebuffers
