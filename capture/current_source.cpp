/*
 * Turns the settings of the capture source into one frame size, folder, extension and tag, and
 * supplies the picture for a folder source without an image. The result starts out as the video
 * source, and the Twain and folder kinds then overwrite the fields in which they differ.
 */
#include "capture/current_source.h"

#include "core/image_file_io.h"

#include <QFileInfo>
#include <QFont>
#include <QPainter>

namespace currentsource {

namespace {

// Stream n's entry of a per-stream folder table (n = 1..4 at n - 1); empty outside it.
QString FolderOf(const std::array<QString, 4>& folders, qint32 n)
{
    return n >= 1 && n <= 4 ? folders[size_t(n - 1)] : QString();
}

}  // namespace

TCurrSeq Of(const Inputs& in)
{
    // Stream numbers are held to 0..3 so that they can index the tables of four; the tags count
    // from 1.
    const size_t v = size_t(qBound(0, in.videoStream, 3));
    const size_t f = size_t(qBound(0, in.folderStream, 3));
    TCurrSeq seq{in.captureWidth, in.captureHeight, in.videoFolders[v], in.sequenceExt,
                 "V" + QString::number(v + 1)};
    if (in.kind == Kind::Twain) {
        seq.Width = in.twainWidth;
        seq.Height = in.twainHeight;
        seq.Folder = FolderOf(in.stillFolders, 1);
        seq.Tag = "TW";
    } else if (in.kind == Kind::Folder) {
        // Run twice: a live reference replaces the folder and tag with those of the video stream,
        // and a source that is switched off takes them back. With folderStream 2 and the live
        // reference on, the tag is "F3" while the source is off.
        const auto folderSource = [&] {
            seq.Folder = FolderOf(in.stillFolders, qint32(f) + 1);
            seq.Tag = "F" + QString::number(f + 1);
        };
        seq.Width = in.folderStreamSizes[f];
        seq.Height = in.folderStreamSizes[4 + f];
        folderSource();
        if (in.liveReference) {
            seq.Width = in.videoStreamWidths[v];
            seq.Height = in.videoStreamHeights[v];
            seq.Folder = in.videoFolders[v];
            seq.Tag = "V" + QString::number(v + 1);
        }
        if (in.liveSourceOn) {
            seq.Ext = ".jpg";
        } else {
            seq.Width = in.useFolderSize ? in.folderStreamSizes[f] : in.previewWidths[f];
            seq.Height = in.useFolderSize ? in.folderStreamSizes[4 + f] : in.previewHeights[f];
            folderSource();
        }
    }
    return seq;
}

QImage NoImagePicture(const QString& noImageFile, QSize preview)
{
    QImage picture;
    // A file that exists but does not load falls through to the drawn picture.
    if (QFileInfo(noImageFile).isFile() &&
        ImageFileIO::LoadImageFile(picture, noImageFile).ok())
        return picture;
    picture = QImage(preview, QImage::Format_BGR888);
    picture.fill(QColor(153, 153, 153));
    QPainter painter(&picture);
    QFont font("Arial");
    // The text is a twentieth of the height, 24 pixels for 480, and at least 1 because a font's
    // pixel size must be positive.
    font.setPixelSize(qMax(1, preview.height() / 20));
    painter.setFont(font);
    painter.setPen(QColor(192, 192, 192));
    painter.drawText(picture.rect(), Qt::AlignCenter, "NO ACQUIRED IMAGE");
    return picture;
}

}  // namespace currentsource
