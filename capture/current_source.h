#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <array>

// The current capture source as every part that names or sizes frames reads it.
struct TCurrSeq {
    qint32 Width = 0;
    qint32 Height = 0;
    QString Folder;
    QString Ext;  // with its dot, lower case
    QString Tag;  // "V1".."V4", "TW", "F1".."F4"
};

namespace currentsource {

enum class Kind { Video, Twain, Folder };

// What the current source is made from.
struct Inputs {
    Kind kind = Kind::Video;
    bool liveReference = false;  // "Live Reference" with the folder source
    bool liveSourceOn = false;
    bool useFolderSize = false;
    qint32 videoStream = 0;
    qint32 folderStream = 0;
    qint32 captureWidth = 0, captureHeight = 0;
    qint32 twainWidth = 0, twainHeight = 0;
    std::array<qint32, 8> folderStreamSizes{};  // widths 0..3, heights 4..7
    std::array<qint32, 4> videoStreamWidths{}, videoStreamHeights{};
    std::array<qint32, 4> previewWidths{}, previewHeights{};
    std::array<QString, 4> videoFolders, stillFolders;
    QString sequenceExt;
};

TCurrSeq Of(const Inputs& in);

// A folder source's picture while it has none: the file noImageFile when it loads, else a grey picture
// of the preview size saying "NO ACQUIRED IMAGE".
QImage NoImagePicture(const QString& noImageFile, QSize preview);

}  // namespace currentsource
