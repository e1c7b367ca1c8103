#include "model/frame_list.h"

#include "core/user_dialogs.h"
#include "model/program_state.h"

namespace model {

void FrameList::SetFiles(const QStringList& files)
{
    lb_files = files;
    FrameListCount = qint32(lb_files.size());
    Q_EMIT listChanged();
}

void FrameList::Append(const QString& file)
{
    lb_files.append(file);
    FrameListCount = qint32(lb_files.size());
    Q_EMIT listChanged();
}

void FrameList::Changed()
{
    Q_EMIT listChanged();
}

void FrameList::Clear()
{
    lb_files.clear();
    flb.clear();
    SequenceFrameCount = FrameListCount = CurrentFrame = LastFrameNumber = 0;
    Q_EMIT listChanged();
}

int FrameList::ApplyRows(const xseq::Rows& rows, userio::UserDialogs& dialogs, const QString& sequenceName)
{
    if (rows.empty()) {
        SetFiles({});
        CurrentFrame = 0;
        return 0;
    }
    dialogs.ProgressBegin("Update sequence: " + sequenceName, "Updating...", int(rows.size()) - 1);
    const xseq::FrameList list = xseq::ApplyToFrameList(rows);
    SetFiles(list.files);
    dialogs.ProgressStep(FrameListCount - 1);
    if (CurrentFrame > FrameListCount)
        CurrentFrame = FrameListCount;
    dialogs.ProgressEnd();
    return list.selected;
}

namespace {
FrameList TheFrameList;
// A reset of the program state zeroes the counts; the entries are cleared by whoever shows them (Clear).
const bool ResetRegistered = (OnResetProgramState([] {
    TheFrameList.SequenceFrameCount = TheFrameList.FrameListCount = TheFrameList.CurrentFrame = 0;
    TheFrameList.LastFrameNumber = 0;
}), true);
}  // namespace

FrameList& frames()
{
    return TheFrameList;
}

}  // namespace model

// The program's names for the list's counts. Bound at compile time, so the program state may be reset
// during start-up in whatever order the files initialise.
constinit qint32& SequenceFrameCount = model::TheFrameList.SequenceFrameCount;
constinit qint32& FrameListCount = model::TheFrameList.FrameListCount;
constinit qint32& CurrentFrame = model::TheFrameList.CurrentFrame;
constinit qint32& LastFrameNumber = model::TheFrameList.LastFrameNumber;
