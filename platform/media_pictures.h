#pragma once

#include <QImage>
#include <QSize>

struct AVFrame;
struct SwsContext;

// Pictures whose memory FFmpeg's converters read or write. Their vector code works in whole blocks of
// pixels: it stores up to a block past the end of a row, and where a row has no room for the last
// block it leaves the row's last pixels unwritten. These pictures give every row room for whole blocks
// (so bytesPerLine can exceed what QImage itself would choose) and leave room after the last row.
namespace platform {

// A picture of this size and format in such memory, its padding zero; a null picture for an empty size
// or when there is no memory.
QImage NewMediaPicture(QSize size, QImage::Format format);
// A copy of the picture in such memory.
QImage MediaPictureOf(const QImage& picture);
// Converts the frame into `picture` (made by NewMediaPicture, of the converter's target size and
// format) on this thread; false when the converter fails.
bool ConvertFrame(SwsContext* scaler, const AVFrame* frame, QImage& picture);

}  // namespace platform
