#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// What the main window's frame buffers are made of: their size, when they start black, and the
// 24-bit pictures themselves.
namespace framebuffers {

// Shown when a buffer cannot be made.
inline const QString CreateFailedText =
    QStringLiteral("Problem with creating bitmaps. Try close other applications or restart computer.");

// The size of every frame buffer: a capture width of 0 becomes 720, a height of 0 becomes 576.
QSize CaptureSize(int captureWidth, int captureHeight);

// Whether re-created buffers start black rather than keeping the picture they held: not while a split
// view is composed, else with more than one video stream, or with no capture device and no camera
// live view.
bool ClearOnCreate(bool splitViewComposing, int videoStreamCount, bool captureDeviceFound, bool evfLiveActive);

// A new 24-bit picture, black; a null picture when it cannot be made (a size below 1 x 1, no memory).
QImage NewBuffer(QSize size);

// A picture of zero bytes (black, or transparent where there is alpha), laid out as QImage lays out its
// own; null when it cannot be made. Its memory comes zeroed, so pages nobody draws on are never touched:
// filling the start-up's buffers cost a sixth of the start-up in page faults.
QImage ZeroedPicture(QSize size, QImage::Format format);

// The picture at a new size, 24-bit: black when clear, else its old pixels at the top left and black
// beyond them. Null when it cannot be made.
QImage Resized(const QImage& picture, QSize size, bool clear);

}  // namespace framebuffers
