// The undo log: each line is read once into a command that knows how to take its change back; Undo
// replays the last line and drops it.
#include "app/forms.h"
#include "app/main_window.h"
#include "app/main_window_messages.h"

#include "core/my_dialogs.h"
#include "core/project_history.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/sequences.h"
#include "platform/file_ops.h"
#include "playback/mix_window.h"
#include "project/frame_ops.h"
#include "project/history_window.h"
#include "project/persistence_window.h"
#include "project/project_window.h"
#include "project/side_files.h"
#include "project/undo_records.h"
#include "timeline/markers.h"

#include <QDateTime>
#include <QFileInfo>
#include <memory>

using namespace myDialogs;
using undo_records::Kind;
using undo_records::Record;

using namespace mainwindow;

namespace {

bool Checked(TForm1* form, mainmenu::MenuId name)
{
    const TMenuItem* item = form->MenuItem(name);
    return item && item->isChecked();
}

void History(const QString& line)
{
    history::log().AddEntry(line);
}

// Frames came back into the list: the views follow and the project keeps the list.
void FrameListRestored(TForm1& form)
{
    // The callers set the new file list and frame count first, because the views and the saved
    // project are both taken from the model. Saving comes last. f_io needs no test, as Undo1Click
    // does not start without it.
    form.FrameFilesChanged();
    form.ShowFrameCounts();
    form.UpdateSequenceLine();
    if (f_windowMIX)
        f_windowMIX->ShowStoredFrame();
    f_io->SaveProject();
}

frame_ops::FrameNaming CurrentNaming()
{
    // Read from the current sequence when the undo runs, not taken from the log line.
    return {model::project().CurrentSequence().file.Prefix, model::project().CurrentSequence().file.DigitCount,
            model::project().CurrentSequence().file.Extension};
}

// Tells Undo1Click what to do with the log after a replay.
enum class Outcome {
    Done,       // the line is dropped
    Kept,       // a No answer or a failure that changed nothing: the line stays for the next Undo
    LogCleared  // the files no longer match the log: every line goes
};

// Replay does the whole job, including questions, messages and the history entry; its result only
// decides about the log line. The destructor is virtual because the commands are deleted through
// this base type.
class UndoCommand {
public:
    virtual ~UndoCommand() = default;
    virtual Outcome Replay(TForm1& form) = 0;
};

// A removed sequence, background or rotoscope comes back from its project line.
class RestoreItem : public UndoCommand {
public:
    RestoreItem(Kind kind, QString line) : kind_(kind), line_(std::move(line)) {}
    Outcome Replay(TForm1& form) override
    {
        // Each case reads the line back into the project, saves, and then runs the menu handler
        // for its kind. The default stands for the rotoscope, since CommandOf creates this class
        // for three kinds only. Nothing is asked here and the line is dropped in every case.
        switch (kind_) {
        case Kind::Sequence:
            f_io->ReadSequenceLine(line_);
            f_io->SaveProject();
            form.Sequences1Click();
            History("Undo sequence remove");
            break;
        case Kind::Background:
            f_io->ReadBackgroundLine(line_);
            f_io->SaveProject();
            form.Backgrounds1Click();
            History("Undo background remove");
            break;
        default:
            f_io->ReadRotoscopeLine(line_);
            f_io->SaveProject();
            form.Rotoscope1Click();
            History("Undo rotoscope remove");
            break;
        }
        return Outcome::Done;
    }

private:
    Kind kind_;
    QString line_;
};

class RestoreMarkers : public UndoCommand {
public:
    explicit RestoreMarkers(QStringList lines) : lines_(std::move(lines)) {}
    Outcome Replay(TForm1& form) override
    {
        if (!Confirm("Undelete marker(s)? "))
            return Outcome::Kept;
        for (const QString& markerLine : lines_) {
            TMarker marker;
            // A line that cannot be parsed is passed over, and the marker count grows only for
            // those added, so the two stay in step.
            if (side_files::ParseMarkerLine(markerLine, marker)) {
                f_io->AddMarker(marker);
                model::sequences().SetMarkerCount(model::sequences().MarkerCount() + 1);
            }
        }
        History("Undelete marker(s)");
        // Drawn straight into the picture on show, so the markers appear without waiting for the
        // next render.
        if (Checked(&form, mainmenu::id::ShowMarkers1) && f_windowMIX && model::sequences().Markers()) {
            if (Checked(&form, mainmenu::id::BoldMarkers1))
                model::sequences().Markers()->DrawAllBold(f_windowMIX->fi_show, true);
            else
                model::sequences().Markers()->DrawAll(f_windowMIX->fi_show);
            f_windowMIX->update();
        }
        // Stored once after the loop, whether or not markers are being displayed.
        f_io->StoreMarkers();
        return Outcome::Done;
    }

private:
    QStringList lines_;
};

// The replaced picture goes back under the frame's name; the new one is dropped only once it has.
class RestoreReplacedFrame : public UndoCommand {
public:
    explicit RestoreReplacedFrame(undo_records::ReplacedFrame replaced) : r_(std::move(replaced)) {}
    Outcome Replay(TForm1& form) override
    {
        if (!Confirm("Undo replace frame in sequence: " + model::project().CurrentSequence().name + " ?"))
            return Outcome::Kept;
        platform::FileOps& ops = platform::FileOps::current();
        // The frame steps aside under this name while the kept copy moves in: "a.jpg" becomes
        // "a.jpg.undo". Until the second move has worked, the first can still be reversed.
        const QString aside = r_.framePath + ".undo";
        // Refused when the kept copy is gone, or when a file already has the aside name, which
        // could be a picture from an earlier attempt.
        bool ok = QFileInfo::exists(r_.keptCopy) && !QFileInfo::exists(aside);
        // A frame that is missing is no obstacle; the kept copy then simply takes its name.
        const bool hadFrame = ok && QFileInfo::exists(r_.framePath);
        if (ok && hadFrame)
            ok = ops.moveNoReplace(r_.framePath, aside).ok;
        // If the copy cannot be moved in, the frame set aside gets its name back, and the log line
        // stays for another try.
        if (ok && !ops.moveNoReplace(r_.keptCopy, r_.framePath).ok) {
            ok = false;
            if (hadFrame)
                ops.moveNoReplace(aside, r_.framePath);
        }
        if (!ok) {
            Fail("Cannot undo replace frame in sequence: " + model::project().CurrentSequence().name);
            return Outcome::Kept;
        }
        // Deleted only after the old picture is in place.
        if (hadFrame)
            QFile::remove(aside);
        // The file changed under an unchanged name, so the stored side of the mix has to be built
        // from it again.
        form.rg_onionClick();
        History("Undo replace frame (" + r_.framePath + ")");
        return Outcome::Done;
    }

private:
    undo_records::ReplacedFrame r_;
};

class RestoreDeletedFrames : public UndoCommand {
public:
    explicit RestoreDeletedFrames(undo_records::DeletedFrames deleted) : d_(std::move(deleted)) {}
    Outcome Replay(TForm1& form) override
    {
        if (!Confirm("Undelete frame(s) in sequence: " + model::project().CurrentSequence().name + " ?"))
            return Outcome::Kept;
        // Entered before the frames are restored, so the history shows the attempt even when it
        // fails.
        History("Undelete frame(s)");
        const frame_ops::EditResult r =
            frame_ops::RestoreDeleted(d_.deletedFolder, d_.prefix, d_.frameFolder, d_.names, model::frames().lb_files(), CurrentNaming());
        // An empty payload is the sign of failure. The later lines of the log rely on the files
        // being as recorded, so the whole log is given up and not just this line.
        if (r.payload.isEmpty()) {
            Fail("Cannot undelete frame in sequence: " + model::project().CurrentSequence().name);
            return Outcome::LogCleared;
        }
        model::frames().SetFiles(r.frameList);
        // The count grows by the number of names in the record and must be set before
        // FrameListRestored shows and saves it.
        model::frames().SetSequenceFrameCount(model::frames().SequenceFrameCount() + int(d_.names.size()));
        FrameListRestored(form);
        return Outcome::Done;
    }

private:
    undo_records::DeletedFrames d_;
};

// An insert or a duplicate: its frames leave and the later files take their numbers back.
class CloseOpenedGap : public UndoCommand {
public:
    CloseOpenedGap(bool duplicate, undo_records::OpenedGap gap) : duplicate_(duplicate), gap_(gap) {}
    Outcome Replay(TForm1& form) override
    {
        const QString what = duplicate_ ? "duplicate" : "insert";
        // Positions are counted from 0 but shown from 1: a gap of 2 frames at position 4 reads "(2
        // from 5)".
        if (!Confirm("Undo " + what + " frame in sequence: " + model::project().CurrentSequence().name + " ?\r\n(" +
                     QString::number(gap_.count) + " from " + QString::number(gap_.position + 1) + ")"))
            return Outcome::Kept;
        const frame_ops::EditResult r = frame_ops::CloseGap(gap_.position, gap_.count, model::frames().lb_files(), CurrentNaming(),
                                                            model::folders().FrameFolder(), QDateTime::currentDateTime());
        // Unlike a failed undelete, this keeps the line and the rest of the log.
        if (r.payload.isEmpty()) {
            Fail("Error undo " + what + " frame");
            return Outcome::Kept;
        }
        model::frames().SetFiles(r.frameList);
        // Neither number may drop below zero: 3 frames less a gap of 5 gives 0, not -2.
        model::frames().SetSequenceFrameCount(qMax(0, model::frames().SequenceFrameCount() - gap_.count));
        model::frames().SetLastFrameNumber(qMax(0, model::frames().LastFrameNumber() - gap_.count));
        History(duplicate_ ? "Undo duplicate frame" : "Undo insert frame");
        FrameListRestored(form);
        return Outcome::Done;
    }

private:
    bool duplicate_;
    undo_records::OpenedGap gap_;
};

// Picks the part of the record that belongs to its kind and gives the command its own copy, so the
// command does not depend on the log line.
std::unique_ptr<UndoCommand> CommandOf(const Record& record)
{
    switch (record.kind) {
    case Kind::Sequence:
    case Kind::Background:
    case Kind::Rotoscope:
        return std::make_unique<RestoreItem>(record.kind, record.item.projectLine);
    case Kind::Marker:
        return std::make_unique<RestoreMarkers>(record.markers.markerLines);
    case Kind::ReplaceFrame:
        return std::make_unique<RestoreReplacedFrame>(record.replaced);
    case Kind::DeleteFrames:
        return std::make_unique<RestoreDeletedFrames>(record.deleted);
    case Kind::InsertFrames:
        return std::make_unique<CloseOpenedGap>(false, record.gap);
    case Kind::DuplicateFrames:
        return std::make_unique<CloseOpenedGap>(true, record.gap);
    }
    // Reached for a kind without a case above; Undo1Click treats the null command as done and
    // drops the line.
    return nullptr;
}

}  // namespace

void TForm1::Undo1Click()
{
    // The test of f_io here covers every command, since they use it without looking.
    if (m_undo.isEmpty() || !f_io)
        return;
    // A line of no known kind, or one whose fields cannot be read, is only dropped.
    const std::optional<Record> record = undo_records::Parse(m_undo.last());
    const std::unique_ptr<UndoCommand> command = record ? CommandOf(*record) : nullptr;
    const Outcome outcome = command ? command->Replay(*this) : Outcome::Done;
    // Leaves before anything is changed, so the same line is offered again by the next Undo.
    if (outcome == Outcome::Kept)
        return;
    if (outcome == Outcome::LogCleared)
        m_undo.clear();
    else
        m_undo.removeLast();
    // Brought up to date from the frame list after the replay, so that the project window below
    // shows the count as it is now.
    model::project().SetSequenceCount(model::frames().SequenceFrameCount());
    if (f_project)
        f_project->ShowSequenceInfo(model::project().CurrentSequence());
    // With the last line gone there is nothing to undo, so the menu item is switched off; it is
    // tested first because the lookup may find none.
    if (m_undo.isEmpty())
        if (TMenuItem* undo = MenuItem(mainmenu::id::Undo1))
            undo->setEnabled(false);
}
