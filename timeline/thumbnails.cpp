/*
 * Keeps small JPEG copies of a sequence's frames: Plan decides which copies a frame still lacks,
 * Make carries out one of the planned jobs, and Load reads a copy back for display. Plan touches
 * no file itself; it asks through exists, and its result is only a list of paths.
 */
#include "timeline/thumbnails.h"

#include "core/image_file_io.h"
#include "core/jpeg_codec.h"
#include "core/talmo_str.h"

#include <QFileInfo>
#include <QSaveFile>

namespace thumbnails {

QString ThumbnailFileOf(const QString& folder, const QString& frameFile)
{
    return folder + talmo_str::ChangeExt(frameFile, QStringLiteral(".jpg"));
}

QList<Job> Plan(const QString& frameFile, bool forced, const QList<Stream>& streams,
                const std::function<bool(const QString&)>& exists)
{
    QList<Job> jobs;
    QList<int> skippedKinds;
    for (const Stream& s : streams) {
        if (skippedKinds.contains(s.kind) || s.thumbFolder.isEmpty())
            continue;  // without its folder a thumbnail would land in the working folder
        const QString target = ThumbnailFileOf(s.thumbFolder, frameFile);
        // Jobs gathered earlier for the same kind stay; only its later streams are passed over.
        // With kinds 0, 0, 1 and a thumbnail present for the first stream, only the third is still
        // considered.
        if (!forced && exists(target)) {
            skippedKinds << s.kind;
            continue;
        }
        const QString source = s.sourceAsJpeg ? ThumbnailFileOf(s.sourceFolder, frameFile) : s.sourceFolder + frameFile;
        if (!exists(source))
            break;
        jobs.append({source, target});
    }
    return jobs;
}

bool Make(const Job& job, int quality, QImage* made)
{
    QImage picture;
    if (!ImageFileIO::LoadImageFile(picture, job.source, kSize).ok() || picture.isNull())
        return false;
    QImage thumb = picture.scaled(kSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    if (!imagecodec::EncodeJpeg(thumb, std::clamp(quality, 0, 100), bytes).ok())
        return false;
    // QSaveFile writes to a temporary file that replaces the target at commit(), so a return
    // before that leaves an earlier thumbnail as it was.
    QSaveFile file(job.target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    if (made)
        *made = std::move(thumb);
    return true;
}

QImage Load(const QString& thumbnail, const QString& placeholder)
{
    QImage picture;
    for (const QString& file : {thumbnail, placeholder})
        if (QFileInfo(file).isFile() && ImageFileIO::LoadImageFile(picture, file, kSize).ok() && !picture.isNull())
            return picture;
    QImage grey(kSize, QImage::Format_RGB32);
    grey.fill(QColor(127, 127, 127));
    return grey;
}

}  // namespace thumbnails
