#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

// The previews (proxies) of a sequence's still frames: which are missing, and building them in parallel on
// the decode pool, JPEGs decoded DCT-scaled to the preview size.
namespace preview_build {

// The first listed file whose still (the name with the sequence's extension in the still folder) exists
// while its preview (the name with ".jpg" in the preview folder) does not or is empty; -1 when none. Folders
// end in "/".
int FirstMissingPreview(const QStringList& files, const QString& stillFolder, const QString& previewFolder,
                        const QString& extension);

// The size of a picture file, read from the header of a JPEG; empty when it cannot be read.
QSize PictureSize(const QString& file);

struct Job {
    QString source;
    QString target;
};
// The jobs of a listing: each listed still into its ".jpg" preview.
QList<Job> Jobs(const QStringList& files, const QString& stillFolder, const QString& previewFolder);

struct Outcome {
    QSize size;          // the preview size, from the first picture
    int done = 0;        // previews written
    bool failed = false;  // a picture could not be read or its preview not written
    bool stopped = false;
};
// Writes every job's preview at the quality. tick(finished) runs on the calling thread while the pool works;
// when it returns false no further job starts. Returns after every started job has ended.
Outcome Build(const QList<Job>& jobs, int proxyWidth, int quality, const std::function<bool(int)>& tick);

}  // namespace preview_build
