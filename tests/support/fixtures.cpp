/*
 * Makes the files, pictures, sounds and clips that tests feed to the program, and reads results
 * back for comparison. Most writers create the folders they need first. Failures are reported
 * through GoogleTest's macros, and helpers that return a value carry on after one, so a caller may
 * still get a path or a null image from a failed step.
 */
#include "tests/support/fixtures.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

namespace testkit {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // ASSERT_TRUE returns from this function only; the failure is recorded, but the calling test
    // goes on unless it checks for it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString MakeFolder(const QString& path, const QStringList& files)
{
    QDir().mkpath(path);
    QString folder = QDir::cleanPath(path) + "/";
    for (const QString& name : files)
        WriteFile(folder + name, {});
    return folder;
}

QImage PatternImage(int width, int height, QImage::Format format)
{
    // Drawn in a 32-bit format because the loop writes whole QRgb values; the requested format is
    // applied at the end. Each channel wraps at 256: pixel (0,0) is (0, 0, 7) and pixel (1,0) is
    // (37, 5, 24).
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 53) & 0xFF, (x * 17 + y * 29 + 7) & 0xFF);
    }
    return image.convertToFormat(format);
}

QImage SolidImage(int width, int height, QColor color, QImage::Format format)
{
    QImage image(width, height, format);
    image.fill(color);
    return image;
}

void WritePicture(const QString& path, const QImage& image)
{
    QDir().mkpath(QFileInfo(path).path());
    QImageWriter writer(path);
    ASSERT_TRUE(writer.write(image)) << path.toStdString() << ": " << writer.errorString().toStdString();
}

QByteArray WavFile(int channels, int bits, int rate, const QByteArray& samples)
{
    QByteArray fmt(16, '\0');
    qToLittleEndian<quint16>(1, fmt.data());
    qToLittleEndian<quint16>(quint16(channels), fmt.data() + 2);
    qToLittleEndian<quint32>(quint32(rate), fmt.data() + 4);
    // Bytes per second, then bytes per sample frame: 2 channels of 16 bits at 44100 Hz give 176400
    // and 4.
    qToLittleEndian<quint32>(quint32(rate * channels * bits / 8), fmt.data() + 8);
    qToLittleEndian<quint16>(quint16(channels * bits / 8), fmt.data() + 12);
    qToLittleEndian<quint16>(quint16(bits), fmt.data() + 14);
    QByteArray size(4, '\0');
    qToLittleEndian<quint32>(quint32(samples.size()), size.data());
    // The explicit length 4 keeps the zero bytes, which a plain C string would end at. The RIFF
    // size below counts this body without its own 8-byte header: 4 sample bytes make a body of 40
    // and a file of 48.
    QByteArray body = "WAVEfmt " + QByteArray("\x10\0\0\0", 4) + fmt + "data" + size + samples;
    QByteArray riff(4, '\0');
    qToLittleEndian<quint32>(quint32(body.size()), riff.data());
    return "RIFF" + riff + body;
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

platform::Drive VolumeAt(const QString& folder, const QString& label, qint64 freeBytes)
{
    platform::Drive d;
    d.rootPath = d.base = MakeFolder(folder);
    d.label = label;
    // Shifted as long long, since a 32-bit int cannot hold the result.
    d.totalBytes = 1LL << 40;
    d.freeBytes = freeBytes;
    return d;
}

// Polls from the event loop, so it must be called before the dialog's blocking exec. The QPointer
// turns null when the dialog is destroyed, which ends the polling without calling answer.
void AnswerWhenOpen(QDialog* dialog, std::function<void()> answer)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, target = QPointer<QDialog>(dialog), answer] {
        if (!target) {
            poll->deleteLater();
            return;
        }
        if (QApplication::activeModalWidget() != target)
            return;
        // Stopped before answer runs, so an event loop started inside answer cannot fire the timer
        // and answer twice.
        poll->stop();
        poll->deleteLater();
        answer();
    });
    poll->start();
}

QString FfmpegClip(const QString& path, const QString& source, const QStringList& encode)
{
    QProcess ffmpeg;
    // ffmpeg applies options to the file named after them, so encode has to stand between the
    // input and the path.
    ffmpeg.start("ffmpeg", QStringList{"-v", "error", "-y", "-f", "lavfi", "-i", source} + encode + QStringList{path});
    EXPECT_TRUE(ffmpeg.waitForFinished(120000));
    EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    return path;
}

// Places the pixels so that their last byte touches the protected page. With 4096-byte pages, a
// 5x3 RGB888 picture has 120 bits a row, padded to 16 bytes, so 48 bytes in all; two pages are
// mapped and the pixels start at offset 4048.
QImage PictureBeforeAGuardPage(QSize size, QImage::Format format)
{
    const qsizetype bits = qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = (bits + 31) / 32 * 4;
    const qsizetype bytes = bytesPerLine * size.height();
    const qsizetype page = sysconf(_SC_PAGESIZE);
    const qsizetype pages = (bytes + page - 1) / page + 1;
    void* mapped = mmap(nullptr, size_t(pages * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(mapped, MAP_FAILED);
    if (mapped == MAP_FAILED)
        return {};
    auto* base = static_cast<uchar*>(mapped);
    EXPECT_EQ(mprotect(base + (pages - 1) * page, size_t(page), PROT_NONE), 0);
    // munmap needs the start and length of the whole mapping, while the image knows only its pixel
    // address; this record carries both to the cleanup function.
    struct Mapping {
        void* start;
        size_t length;
    };
    auto* mapping = new Mapping{mapped, size_t(pages * page)};
    // The image borrows the mapping, and the cleanup runs when the last QImage sharing it goes. A
    // copy that detaches gets ordinary memory without the guard page.
    QImage picture(
        base + (pages - 1) * page - bytes, size.width(), size.height(), bytesPerLine, format,
        [](void* info) {
            auto* m = static_cast<Mapping*>(info);
            munmap(m->start, m->length);
            delete m;
        },
        mapping);
    picture.fill(Qt::black);
    return picture;
}

QImage FfmpegFrame(const QString& clip, int n)
{
    const QString out = clip + QString(".frame%1.png").arg(n);
    QProcess ffmpeg;
    // The backslash reaches ffmpeg and keeps the comma inside eq() from ending the filter. Frames
    // count from 0.
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-i", clip, "-vf", QString("select=eq(n\\,%1)").arg(n), "-frames:v",
                            "1", out});
    EXPECT_TRUE(ffmpeg.waitForFinished(120000));
    return QImage(out).convertToFormat(QImage::Format_BGR888);
}

}  // namespace testkit
