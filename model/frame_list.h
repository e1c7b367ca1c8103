#pragma once

#include "timeline/xseq_rows.h"

#include <QObject>
#include <QStringList>

namespace userio {
class UserDialogs;
}

namespace model {

// The frame list of the open sequence: the file names shown, the files found in its folder, the counts
// and the current position. Views (the play sliders, captions, the grabber information) follow its
// signals instead of being set by whoever changed the list.
class FrameList : public QObject {
    Q_OBJECT
public:
    QStringList lb_files;           // the frame list: file names, without folder, one per shown frame
    QStringList flb;                // frame files of a folder, found with flbMask
    qint32 SequenceFrameCount = 0;  // frames grabbed in the current sequence
    qint32 FrameListCount = 0;      // entries of lb_files
    qint32 CurrentFrame = 0;        // 1-based frame-list position shown
    qint32 LastFrameNumber = 0;     // number of the last frame file; the next is one higher

    // The play sliders' top position: the last frame's index, and 1 while the list is empty (the slider
    // then stays disabled on a range it can be drawn with).
    int SliderTop() const { return FrameListCount > 0 ? FrameListCount - 1 : 1; }

    // The list becomes `files`; FrameListCount follows and the views are told.
    void SetFiles(const QStringList& files);
    // One file added at the end (a grab).
    void Append(const QString& file);
    // lb_files, FrameListCount or CurrentFrame were changed in place: the views follow.
    void Changed();
    // An empty list with every count at zero, as before any project is open.
    void Clear();
    // The list becomes the frames of the X-Sequencer's rows (each X-frame once more), its progress shown
    // through `dialogs`; the current frame stays within the list, 0 for no rows. Returns the marked rows.
    int ApplyRows(const xseq::Rows& rows, userio::UserDialogs& dialogs, const QString& sequenceName);

Q_SIGNALS:
    // The list's entries or its count changed.
    void listChanged();
};

// The program's frame list.
FrameList& frames();

}  // namespace model
