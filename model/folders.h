#pragma once

#include <QObject>
#include <QString>
#include <array>

namespace model {

// The folders of the current sequence: where grabbed frames go, where the frame list's files lie, and
// each stream's frame, preview and thumbnail folders. Folders end in "/".
class Folders : public QObject {
    Q_OBJECT
public:
    using StreamFolders = std::array<QString, 4>;  // stream n = 1..4 at index n - 1

    const QString& OriginalExtension() const { return v_.OriginalExtension; }  // of the camera's original files
    const QString& CaptureFolder() const { return v_.CaptureFolder; }  // grabbed frames are registered under it
    const QString& CurrentSequenceFolder() const { return v_.CurrentSequenceFolder; }
    const QString& FrameFolder() const { return v_.FrameFolder; }  // of the frames lb_files names
    void SetOriginalExtension(const QString& extension);
    void SetCaptureFolder(const QString& folder);
    void SetCurrentSequenceFolder(const QString& folder);
    void SetFrameFolder(const QString& folder);

    const StreamFolders& VideoFolders() const { return v_.VideoFolders; }
    const StreamFolders& PreviewFolders() const { return v_.PreviewFolders; }
    const StreamFolders& StillFolders() const { return v_.StillFolders; }
    const StreamFolders& VideoThumbFolders() const { return v_.VideoThumbFolders; }
    const StreamFolders& StillThumbFolders() const { return v_.StillThumbFolders; }
    void SetVideoFolders(const StreamFolders& folders);
    void SetPreviewFolders(const StreamFolders& folders);
    void SetStillFolders(const StreamFolders& folders);
    void SetVideoThumbFolders(const StreamFolders& folders);
    void SetStillThumbFolders(const StreamFolders& folders);
    // One stream's folder, i = 0..3.
    void SetVideoFolder(int i, const QString& folder);
    void SetPreviewFolder(int i, const QString& folder);
    void SetStillFolder(int i, const QString& folder);
    void SetVideoThumbFolder(int i, const QString& folder);
    void SetStillThumbFolder(int i, const QString& folder);

    const QString& VideoSplitViewFolder() const { return v_.VideoSplitViewFolder; }
    const QString& FolderSplitViewFolder() const { return v_.FolderSplitViewFolder; }
    const QString& XSeqSubFolder() const { return v_.XSeqSubFolder; }  // X-Sequencer folder under the sequence folder
    void SetVideoSplitViewFolder(const QString& folder);
    void SetFolderSplitViewFolder(const QString& folder);
    void SetXSeqSubFolder(const QString& folder);

    // Every value its initial one, without signals.
    void Reset();

Q_SIGNALS:
    void foldersChanged();

private:
    void store(QString& member, const QString& value);
    void store(StreamFolders& member, const StreamFolders& value);

    struct Values {
        QString OriginalExtension;
        QString CaptureFolder;
        QString CurrentSequenceFolder;
        QString FrameFolder;
        StreamFolders VideoFolders{};
        StreamFolders PreviewFolders{};
        StreamFolders StillFolders{};
        StreamFolders VideoThumbFolders{};
        StreamFolders StillThumbFolders{};
        QString VideoSplitViewFolder;
        QString FolderSplitViewFolder;
        QString XSeqSubFolder = "X-Files/X-Seq/";
    };
    Values v_;
};

// The program's sequence folders.
Folders& folders();

}  // namespace model
