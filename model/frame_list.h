#pragma once

#include "timeline/xseq_rows.h"

#include <QObject>
#include <QStringList>
#include <utility>

namespace userio {
class UserDialogs;
}

namespace model {

// The frame list of the open sequence: the X-Sequencer's exposure rows it is built from, the file names
// shown, the files found in its folder, the counts and the current position. Views (the X-Sequencer's row
// list, the play sliders, captions, the grabber information) follow its signals instead of being set by
// whoever changed the list.
class FrameList : public QObject {
    Q_OBJECT
public:
    // The frame list: file names, without folder, one per shown frame.
    const QStringList& lb_files() const { return lb_files_; }
    // Frame files of a folder, found with flbMask.
    const QStringList& flb() const { return flb_; }
    // Frames grabbed in the current sequence.
    qint32 SequenceFrameCount() const { return SequenceFrameCount_; }
    // Entries of lb_files as last counted.
    qint32 FrameListCount() const { return FrameListCount_; }
    // 1-based frame-list position shown.
    qint32 CurrentFrame() const { return CurrentFrame_; }
    // Number of the last frame file; the next is one higher.
    qint32 LastFrameNumber() const { return LastFrameNumber_; }

    // The play sliders' top position: the last frame's index, and 1 while the list is empty (the slider
    // then stays disabled on a range it can be drawn with).
    int SliderTop() const { return FrameListCount_ > 0 ? FrameListCount_ - 1 : 1; }

    // The list becomes `files`; FrameListCount follows and the views are told.
    void SetFiles(const QStringList& files);
    // The count alone: an opening counts the list as empty before it is read again.
    void SetFrameListCount(qint32 count);
    void SetCurrentFrame(qint32 frame);
    void SetSequenceFrameCount(qint32 count);
    void SetLastFrameNumber(qint32 number);
    void SetFlb(const QStringList& files);
    // An empty list with every count at zero, as before any project is open.
    void Clear();
    // --- The exposure rows of the current sequence, one per played frame.
    const xseq::Rows& Rows() const { return rows_; }
    int RowCount() const { return int(rows_.size()); }
    void SetRows(xseq::Rows rows);
    // Runs edit(rows) on the rows in place and tells the views; returns what the edit returns.
    template <class Edit>
    decltype(auto) EditRows(Edit&& edit)
    {
        Q_EMIT rowsAboutToChange();
        const RowsTold told(*this);
        return std::forward<Edit>(edit)(rows_);
    }
    // The list becomes the frames of the rows (each X-frame once more), its progress shown through
    // `dialogs`; the current frame stays within the list, 0 for no rows. Returns the marked rows.
    int ApplyRows(userio::UserDialogs& dialogs, const QString& sequenceName);

    // The counts, the position and the rows emptied, without signals; the entries stay for whoever shows
    // them.
    void Reset();

Q_SIGNALS:
    // The list's entries or its count changed.
    void listChanged();
    // CurrentFrame changed.
    void currentFrameChanged();
    // SequenceFrameCount changed.
    void countsChanged();
    // The rows are about to change, and have changed.
    void rowsAboutToChange();
    void rowsChanged();

private:
    struct RowsTold {
        explicit RowsTold(FrameList& list) : list_(list) {}
        ~RowsTold() { Q_EMIT list_.rowsChanged(); }
        FrameList& list_;
    };
    xseq::Rows rows_;
    QStringList lb_files_;
    QStringList flb_;
    qint32 SequenceFrameCount_ = 0;
    qint32 FrameListCount_ = 0;
    qint32 CurrentFrame_ = 0;
    qint32 LastFrameNumber_ = 0;
};

// The program's frame list.
FrameList& frames();

}  // namespace model
