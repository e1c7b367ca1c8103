/*
 * Finds the first still without a usable preview, and writes previews for a list of stills on the
 * decode pool. Build takes one size from the first picture and queues every job at once, then the
 * calling thread polls until each has reported back. Workers and caller share two atomic flags, a
 * written count and a semaphore that counts ended jobs, whether or not they wrote anything.
 */
#include "project/preview_build.h"

#include "core/decode_pool.h"
#include "core/image_file_io.h"
#include "core/jpeg_codec.h"
#include "core/talmo_str.h"
#include "project/sequence_table.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSemaphore>
#include <QThreadPool>
#include <atomic>

namespace preview_build {

int FirstMissingPreview(const QStringList& files, const QString& stillFolder, const QString& previewFolder,
                        const QString& extension)
{
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!QFileInfo::exists(stillFolder + talmo_str::ChangeExt(files[i], extension)))
            continue;
        // An empty preview is what a build cut short leaves behind: no picture to show.
        const QFileInfo preview(previewFolder + talmo_str::ChangeExt(files[i], QStringLiteral(".jpg")));
        if (!preview.exists() || preview.size() == 0)
            return int(i);
    }
    return -1;
}

QSize PictureSize(const QString& file)
{
    const QString ext = QFileInfo(file).suffix().toLower();
    if (ext == u"jpg" || ext == u"jpeg") {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The frame header sits near the start; a big Exif block can push it past a first short read.
        QSize size = imagecodec::JpegSize(f.read(256 * 1024));
        // Rewinds and reads the whole file only when the first 256 KB gave no size.
        if (size.isEmpty() && f.seek(0))
            size = imagecodec::JpegSize(f.readAll());
        return size;
    }
    QImage picture;
    if (!ImageFileIO::LoadImageFile(picture, file).ok())
        return {};
    return picture.size();
}

QList<Job> Jobs(const QStringList& files, const QString& stillFolder, const QString& previewFolder)
{
    QList<Job> jobs;
    jobs.reserve(files.size());
    for (const QString& file : files)
        jobs.append({stillFolder + file, previewFolder + talmo_str::ChangeExt(file, QStringLiteral(".jpg"))});
    return jobs;
}

Outcome Build(const QList<Job>& jobs, int proxyWidth, int quality, const std::function<bool(int)>& tick)
{
    Outcome outcome;
    if (jobs.isEmpty())
        return outcome;
    // The first picture sets the size for the whole list, so an unreadable first picture fails the
    // build before anything is queued.
    outcome.size = sequence_table::PreviewSize(proxyWidth, PictureSize(jobs.first().source));
    if (outcome.size.isEmpty()) {
        outcome.failed = true;
        return outcome;
    }
    // Set before any job starts, because the saves below are not passed a quality; 120 is clamped
    // to 100.
    ImageFileIO::JpegQuality = quint8(qBound(0, quality, 100));

    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    std::atomic<int> written{0};
    QSemaphore finished;
    const QSize size = outcome.size;
    for (const Job& job : jobs) {
        // The job is copied, but everything else is captured by reference to this stack frame, so
        // Build must not return before the last release.
        DecodePool().start([&, job] {
            if (!stop.load()) {
                QImage picture;
                bool ok = ImageFileIO::LoadImageFile(picture, job.source, size).ok();
                if (ok) {
                    if (picture.size() != size)
                        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                    ok = ImageFileIO::SaveImageFile(picture, job.target).ok();
                }
                if (ok) {
                    ++written;
                } else {
                    failed = true;
                    stop = true;
                }
            }
            // Released even when the job was skipped: with 5 jobs and a stop after 2, the loop
            // below still needs 5 releases to end.
            finished.release();
        });
    }
    int ended = 0;
    while (ended < jobs.size()) {
        // Asked first, so that a stop is seen before the pool has gone far.
        if (!stop.load() && tick && !tick(written.load())) {
            stop = true;
            outcome.stopped = true;
        }
        // Waits at most 20 ms, so tick keeps being called while a slow picture is decoded.
        if (finished.tryAcquire(1, 20))
            ++ended;
    }
    outcome.done = written.load();
    outcome.failed = failed.load();
    return outcome;
}

}  // namespace preview_build
