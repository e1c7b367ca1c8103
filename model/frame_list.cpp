/*
 * Keeps the exposure rows, the file names built from them, the counts and the position. Most
 * setters compare first and signal only a real change; SetLastFrameNumber and SetFlb store
 * silently. ApplyRows turns the rows into the file list and then corrects the position.
 */
#include "model/frame_list.h"

#include "core/user_dialogs.h"
#include "model/program_state.h"

namespace model {

void FrameList::SetFiles(const QStringList& files)
{
    const qint32 count = qint32(files.size());
    // The count is compared too because SetFrameListCount can move it alone: with the same 10
    // files but a count of 0, the count must return to 10 and the views be told.
    if (files == lb_files_ && count == FrameListCount_)
        return;
    lb_files_ = files;
    FrameListCount_ = count;
    Q_EMIT listChanged();
}

void FrameList::SetFrameListCount(qint32 count)
{
    if (count == FrameListCount_)
        return;
    FrameListCount_ = count;
    Q_EMIT listChanged();
}

void FrameList::SetCurrentFrame(qint32 frame)
{
    if (frame == CurrentFrame_)
        return;
    CurrentFrame_ = frame;
    Q_EMIT currentFrameChanged();
}

void FrameList::SetSequenceFrameCount(qint32 count)
{
    if (count == SequenceFrameCount_)
        return;
    SequenceFrameCount_ = count;
    Q_EMIT countsChanged();
}

void FrameList::SetLastFrameNumber(qint32 number)
{
    LastFrameNumber_ = number;
}

void FrameList::SetFlb(const QStringList& files)
{
    flb_ = files;
}

void FrameList::Clear()
{
    SetRows({});
    flb_.clear();
    SetFiles({});
    SetCurrentFrame(0);
    SetSequenceFrameCount(0);
    LastFrameNumber_ = 0;
}

void FrameList::Reset()
{
    // Written directly, not through the setters, so no signal goes out; lb_files_ and flb_ are
    // left alone.
    SequenceFrameCount_ = FrameListCount_ = CurrentFrame_ = LastFrameNumber_ = 0;
    rows_ = xseq::Rows();
}

void FrameList::SetRows(xseq::Rows rows)
{
    if (rows == rows_)
        return;
    Q_EMIT rowsAboutToChange();
    rows_ = std::move(rows);
    Q_EMIT rowsChanged();
}

int FrameList::ApplyRows(userio::UserDialogs& dialogs, const QString& sequenceName)
{
    if (rows_.empty()) {
        SetFiles({});
        SetCurrentFrame(0);
        return 0;
    }
    dialogs.ProgressBegin("Update sequence: " + sequenceName, "Updating...", int(rows_.size()) - 1);
    const xseq::FrameList list = xseq::ApplyToFrameList(rows_);
    SetFiles(list.files);
    dialogs.ProgressStep(FrameListCount_ - 1);
    // Must follow SetFiles, which renews the count: position 12 in a list now 10 long becomes 10.
    if (CurrentFrame_ > FrameListCount_)
        SetCurrentFrame(FrameListCount_);
    dialogs.ProgressEnd();
    return list.selected;
}

namespace {
FrameList TheFrameList;
// A reset of the program state zeroes the counts; the entries are cleared by whoever shows them (Clear).
const bool ResetRegistered = (OnResetProgramState([] { TheFrameList.Reset(); }), true);
}  // namespace

FrameList& frames()
{
    return TheFrameList;
}

}  // namespace model
