#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include "platform/drives.h"

#include <functional>

class QDialog;

namespace testkit {

// Writes bytes to a file, creating its folders; fails the test when it cannot.
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// Creates a folder (with parents) and the named empty files in it; returns the folder with "/".
QString MakeFolder(const QString& path, const QStringList& files = {});

// A small picture with a known pattern: every pixel differs from its neighbours, so
// flips, rotations and off-by-one copies show.
QImage PatternImage(int width, int height, QImage::Format format = QImage::Format_RGB32);
QImage SolidImage(int width, int height, QColor color, QImage::Format format = QImage::Format_RGB32);

// Saves a picture through Qt's own writers (by extension), for fixtures not made by our codecs.
void WritePicture(const QString& path, const QImage& image);

// A PCM WAV file's bytes: the header for the format and the samples as given.
QByteArray WavFile(int channels, int bits, int rate, const QByteArray& samples);

// A clip made by the ffmpeg command line from a lavfi source; `encode` goes between input and output.
// Returns the path; the test fails when ffmpeg does.
QString FfmpegClip(const QString& path, const QString& source, const QStringList& encode);
// Frame n of a clip as ffmpeg decodes it, 24 bit.
QImage FfmpegFrame(const QString& clip, int n);

// A picture whose memory ends right before a page that cannot be touched, so that a library reading or
// writing past its last row faults at once instead of corrupting what lies beyond.
QImage PictureBeforeAGuardPage(QSize size, QImage::Format format);

// Sorted file names of a folder (no folders, no "." entries).
QStringList FilesIn(const QString& folder);

// Runs answer once the modal dialog is open (it may open after nested loops of its own), then
// stops looking; answer must close it.
void AnswerWhenOpen(QDialog* dialog, std::function<void()> answer);

// The drives a test names itself; install with platform::ScopedFake<platform::Drives>.
class FakeDrives : public platform::Drives {
public:
    QList<platform::Drive> drives;
    QList<platform::Drive> list() override { return drives; }
};
// A drive mounted and based at a new folder, of 1 TiB.
platform::Drive VolumeAt(const QString& folder, const QString& label = {}, qint64 freeBytes = 0);

}  // namespace testkit
