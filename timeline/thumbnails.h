#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>

// The 160 x 120 JPEG pictures of the frames that the X-Sequencer's preview and filmstrip show, so that
// neither ever decodes a full frame.
namespace thumbnails {

inline constexpr QSize kSize{160, 120};

// The thumbnail of a frame file in a folder: its name with the extension ".jpg" (an X-frame's "*" goes
// with the old extension).
QString ThumbnailFileOf(const QString& folder, const QString& frameFile);

// One stream of the sequence: where its pictures come from and where their thumbnails go. A video
// stream shows its frames, a folder or still stream the preview JPEG of the same name.
struct Stream {
    QString sourceFolder;
    QString thumbFolder;
    bool sourceAsJpeg = false;  // the source is the frame's name with ".jpg"
    int kind = 0;               // streams of one kind are skipped together
};

struct Job {
    QString source, target;
};
// The thumbnails to make for one frame file, stream by stream: unless forced, an existing thumbnail
// skips the rest of its kind; a missing source ends the list.
QList<Job> Plan(const QString& frameFile, bool forced, const QList<Stream>& streams,
                const std::function<bool(const QString&)>& exists);

// Decodes the source (DCT-scaled where the format allows), stretches it to 160 x 120 with a smooth
// filter and writes it as JPEG at this quality, atomically. False, with nothing written, for a source
// that cannot be read; the picture made goes to made when given.
bool Make(const Job& job, int quality, QImage* made = nullptr);

// The thumbnail, else the placeholder picture, else a grey one.
QImage Load(const QString& thumbnail, const QString& placeholder);

}  // namespace thumbnails
