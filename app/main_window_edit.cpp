// The main window's frame edits: copy and paste through the clipboard, deleting the last grab or frame,
// and replacing, deleting, inserting and duplicating frames of the current sequence with their undo lines.
#include "app/forms.h"
#include "app/main_window.h"
#include "app/main_window_messages.h"

#include "app/grabber_info_window.h"
#include "capture/capture_window.h"
#include "capture/current_source.h"
#include "capture/frame_average_window.h"
#include "capture/multiple_frames_window.h"
#include "capture/watch_folder.h"
#include "core/image_file_io.h"
#include "core/image_routines.h"
#include "core/list_view.h"
#include "core/my_dialogs.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/time_lapse.h"
#include "playback/mix_window.h"
#include "playback/ram_player.h"
#include "playback/transport_panel_window.h"
#include "project/frame_files_window.h"
#include "project/persistence_window.h"
#include "project/progress_window.h"
#include "project/project_window.h"
#include "project/settings_window.h"
#include "project/undo_records.h"
#include "timeline/xseq_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

using namespace myDialogs;

using namespace mainwindow;

namespace {


// Carries out the frame edits behind the menu commands. A click handler checks that the edit is
// allowed, then a worker passes a copy of the frame file list to f_SeqEdit, which returns the
// changed list and a payload string. The list goes back into the frame model; an empty payload
// means failure, any other becomes an undo line. Counts, current frame, cache and windows are then
// brought in line, in an order that matters because later steps read what earlier ones stored.
// Pasting instead feeds the clipboard picture through the normal grab, steered by session flags.
bool Checked(const QAbstractButton* box) { return box && box->isChecked(); }

// A sequence is armed for grabbing or shown for review.
bool SequenceActive()
{
    return f_project && (f_project->ArmedSequenceIndex() >= 0 || f_project->ReviewSequenceIndex() >= 0);
}

TCurrSeq CurrentSource()
{
    // Without a camera window the caller gets a default-constructed record, not an error.
    TCurrSeq seq;
    if (f_camera)
        f_camera->GetCurrentSource(false, seq);
    return seq;
}

// The mix window's automix puts the mix halfway after the timeline lost frames.
void HalfMixReset()
{
    // Nothing happens in difference mode, even with automix ticked. The spin box and the slider
    // both get the value.
    if (f_windowMIX && f_windowMIX->cb_ahm->isChecked() && !f_windowMIX->cb_difference->isChecked()) {
        f_windowMIX->se->setValue(128);
        f_windowMIX->tb->setValue(128);
    }
}

}  // namespace

// --- Clipboard

void TForm1::Copy1Click()
{
    if (!SequenceActive()) {
        Inform("No active sequence.");
        return;
    }
    if (model::timeLapse().TimeLapseState() == 3 || model::project().AppMode() != 0)
        return;
    QImage frame;
    // Frames count from 1 and the list from 0: frame 1 reads entry 0. A current frame of 0 gives
    // -1, which the range check below turns into the message.
    const int index = model::frames().CurrentFrame() - 1;
    const bool loaded = index >= 0 && index < model::frames().lb_files().size() &&
                        ImageFileIO::LoadImageFile(frame, CurrentSource().Folder + model::frames().lb_files()[index]).ok() &&
                        !frame.isNull();
    if (!loaded) {
        Inform("Cannot copy a frame.");
        return;
    }
    QApplication::clipboard()->setImage(frame);
}

void TForm1::CopyDownmix1Click()
{
    if (model::timeLapse().TimeLapseState() == 3)
        return;
    if (!f_windowMIX || f_windowMIX->fi_show.isNull() || model::display().CaptureWidth() <= 0 || model::display().CaptureHeight() <= 0) {
        Inform("Cannot copy a frame.");
        return;
    }
    const QImage& shown = f_windowMIX->fi_show;
    // A new QImage has undefined pixels, so the black fill covers whatever the copy leaves. The
    // copied area takes the smaller of each dimension: a 640x480 capture size and an 800x400
    // picture give 640 wide and 400 high.
    QImage buffer(model::display().CaptureWidth(), model::display().CaptureHeight(), shown.format());
    buffer.fill(Qt::black);
    if (!CopyToCaptureDIB(shown, buffer, 0, qMin(model::display().CaptureHeight(), shown.height()), qMin(model::display().CaptureWidth(), shown.width()),
                          0, 0, 0)) {
        Inform("Cannot copy a frame.");
        return;
    }
    QApplication::clipboard()->setImage(buffer.convertToFormat(QImage::Format_RGB32));
}

// Mode is 0 for insert, 1 for paste and 2 for replace, and reaches the grab through the session.
// The live picture is paused before the clipboard is read, so each return after that point must
// resume it; the returns above the pause must not.
void TForm1::PasteFromClipboard(int Mode)
{
    if (model::timeLapse().TimeLapseState() == 3 || model::project().AppMode() != 0)
        return;
    if (!SequenceActive()) {
        Inform("No active sequence.");
        return;
    }
    model::live().Pause();
    i_clipboard = QApplication::clipboard()->image();
    if (i_clipboard.isNull()) {
        Fail("Cannot paste. Wrong clipboard format.");
        model::live().Resume();
        return;
    }
    const TCurrSeq source = CurrentSource();
    // The size has to match the source exactly, as nothing here scales the picture.
    if (i_clipboard.width() != source.Width || i_clipboard.height() != source.Height) {
        Fail("Wrong image size.");
        model::live().Resume();
        return;
    }
    i_clipboard = i_clipboard.convertToFormat(QImage::Format_BGR888);
    const bool folderSource = model::options().FolderSource() || model::options().TwainSource();
    // For folder and Twain sources the watch folder's picture is replaced too. The stream number
    // is limited to 0 to 3, so 5 would use folder 3 and -1 folder 0.
    if (folderSource) {
        if (TWatchFolder* watch =
                model::captureSetup().WatchFolders(qBound(0, model::streams().CurrentFolderStream(), 3)))
            watch->Image32 = i_clipboard;
    }
    model::live().SetImage1(i_clipboard);
    model::session().SetClipboardGrab(true);
    model::session().SetPasteMode(quint8(Mode));
    // Cleared just before the grab, so a true value afterwards can only come from this paste and
    // not from an earlier grab.
    LastGrabStored = false;
    if (f_windowMIX)
        f_windowMIX->GrabAndLog();
    // The paste flags are put back at once; left set, they would still mark the next ordinary grab
    // as a paste.
    model::session().SetClipboardGrab(false);
    model::session().SetPasteMode(0);
    if (!LastGrabStored)
        Fail("Cannot paste. Wrong clipboard format.");
    model::live().Resume();
}

void TForm1::Pasteinsert1Click() { PasteFromClipboard(0); }
void TForm1::Paste1Click() { PasteFromClipboard(1); }
void TForm1::Pastereplace1Click() { PasteFromClipboard(2); }

// --- The last grab and the last frame

void TForm1::DeleteLastGrab1Click()
{
    if (!SequenceHasFrames())
        return;
    // The grab can be taken back only while the session still marks it as deletable; otherwise the
    // timeline is left alone.
    if (!model::session().LastGrabDeletable()) {
        Inform("X-Sequence changed since the last grab. The operation can't be performed.");
        return;
    }
    if (f_xseq)
        f_xseq->DeleteLastGrab();
    HalfMixReset();
}

void TForm1::DeleteLastGrab2Click() { DeleteLastGrab1Click(); }

void TForm1::DeleteLastFrame1Click()
{
    if (!SequenceHasFrames())
        return;
    if (f_xseq)
        f_xseq->DeleteLastFrame();
    HalfMixReset();
}

// --- Frame edits in the middle of a sequence

namespace {

// Edits are accepted in application modes 0 and 2, while copy and paste accept only mode 0.
// Running playback blocks them as well.
bool FrameEditAllowed()
{
    return model::timeLapse().TimeLapseState() != 3 && (model::project().AppMode() == 0 || model::project().AppMode() == 2) &&
        !model::session().PlaybackRunning();
}

// A command that takes a new picture from a video source needs its live stream.
bool VideoPictureAvailable()
{
    // Other sources pass without a check, since only a video source depends on the running stream.
    if (model::options().VideoSource() && !model::live().LiveStreamRunning()) {
        Fail("No camcorder detected.");
        return false;
    }
    return true;
}

bool SequenceWithFrames()
{
    if (model::frames().SequenceFrameCount() > 0 && SequenceActive())
        return true;
    Inform("No active (or empty) sequence.");
    return false;
}

// Answers true without asking when the options are not known or cb_fmanag is off. The sequence
// name is appended directly, so the question must end with a space.
bool AskFrameManaging(const QString& question)
{
    return !(model::options().Known() && model::options().Program().cb_fmanag) ||
        Confirm(question + model::project().CurrentSequence().name + " ?");
}

// The frame cache holds the last frames: an edit among them must reload it.
void ReloadCacheWhenShown(int frames)
{
    // The argument is roughly how far the edit lies from the end. At frame 95 of 100 a replacement
    // passes 5: a cache of the last 10 frames is invalidated, one of the last 3 is kept.
    if (model::playback().InstantPlaybackLastFrames() >= frames && model::playback().ActiveRamPlayer())
        model::playback().ActiveRamPlayer()->InvalidateCache();
}

}  // namespace

// Puts the picture for a replacement or insertion into Image1. A ticked averager wins and draws
// into it in place; otherwise, with the mix window's live box off, the camera's current picture is
// used if there is one. In the remaining cases Image1 stays as it is, and the caller uses that.
void TForm1::TakeNewPicture()
{
    if (f_averager && Checked(f_averager->cb_averager))
        model::live().DrawImage1([](QImage& picture) { f_averager->AverageFrames(picture, false); });
    else if (f_windowMIX && !f_windowMIX->cb_live->isChecked() && f_camera && !f_camera->CurrentPicture().isNull())
        model::live().SetImage1(f_camera->CurrentPicture().convertToFormat(QImage::Format_BGR888));
}

void TForm1::EnableUndo()
{
    if (TMenuItem* undo = MenuItem(mainmenu::id::Undo1))
        undo->setEnabled(true);
}

// Must run after SetFiles, since the count comes from the stored list. The current frame is pulled
// back to the new end: at frame 10 with 8 files left it becomes 8. The timeline follows last, when
// both values agree.
void TForm1::FrameFilesChanged()
{
    model::frames().SetFrameListCount(int(model::frames().lb_files().size()));
    if (model::frames().CurrentFrame() > model::frames().FrameListCount())
        model::frames().SetCurrentFrame(model::frames().FrameListCount());
    if (f_xseq)
        f_xseq->FollowFrameList();
}

void TForm1::ShowFrameCounts()
{
    if (f_info)
        f_info->UpdateInfo(model::frames().SequenceFrameCount());
    const int row = model::project().CurrentSequence().row;
    // The stored row may not exist in the table, so it is checked against the row count before the
    // cell is written.
    if (f_project && row >= 0 && row < f_project->lv_sequences->rowCount())
        f_project->lv_sequences->setSubItem(row, 0, QString::number(model::frames().SequenceFrameCount()));
    if (f_windowMIX)
        f_windowMIX->UpdateCaption();
}

void TForm1::UpdateSequenceLine()
{
    // An empty list has no first entry to name, so the line is left untouched then.
    if (!model::frames().lb_files().isEmpty() && f_io)
        f_io->UpdateSequenceLine(model::project().CurrentSequence(), model::frames().lb_files().first());
}

void TForm1::ReplaceFrame1Click()
{
    // The checks stop at the first refusal and the question comes last, so the user is not asked
    // to confirm an edit that cannot run.
    if (!FrameEditAllowed() || !VideoPictureAvailable() || !SequenceWithFrames() ||
        !AskFrameManaging("Are you sure to replace current frame in sequence: "))
        return;
    TakeNewPicture();
    QString payload;
    QStringList files = model::frames().lb_files();
    if (f_SeqEdit)
        f_SeqEdit->ReplaceFrame(model::live().Image1(), model::frames().CurrentFrame() - 1, payload, files, model::folders().FrameFolder());
    // The list is stored before the payload is tested, so the model takes whatever f_SeqEdit left
    // in it, on failure too.
    model::frames().SetFiles(files);
    if (payload.isEmpty()) {
        Fail("Error replacing frame");
        return;
    }
    rg_onionClick();
    EnableUndo();
    // The undo line is the tag of the edit followed by the payload. Replacing changes no counts,
    // so none are refreshed here.
    m_undo.append(undo_records::Tag(undo_records::Kind::ReplaceFrame) + payload);
    ReloadCacheWhenShown(model::frames().SequenceFrameCount() - model::frames().CurrentFrame());
}

void TForm1::DeleteFrame1Click()
{
    if (FrameEditAllowed() && SequenceWithFrames() &&
        AskFrameManaging("Are you sure to delete current frame in sequence: "))
        DeleteFrameDo(1);
}

void TForm1::InsertFrame1Click()
{
    if (FrameEditAllowed() && VideoPictureAvailable() && SequenceWithFrames() &&
        AskFrameManaging("Are you sure to insert new frame in sequence: "))
        InsertFrameDo(1);
}

void TForm1::DuplicateFrame2Click()
{
    if (FrameEditAllowed() && SequenceWithFrames() &&
        AskFrameManaging("Are you sure to duplicate current frame in sequence: "))
        DuplicateFrameDo(1);
}

// The operation is 1 for insert, 2 for delete and 3 for duplicate. It is stored in the session
// before the dialog runs, as exec takes no argument.
void TForm1::ShowMultipleFrames(int operation)
{
    model::session().SetMultiFrameOperation(quint8(operation));
    if (f_MultiGrab)
        f_MultiGrab->exec();
}

void TForm1::InserMultipleFrames1Click()
{
    if (FrameEditAllowed() && VideoPictureAvailable())
        ShowMultipleFrames(1);
}

void TForm1::DeleteMultipleFrames1Click()
{
    if (FrameEditAllowed() && SequenceWithFrames())
        ShowMultipleFrames(2);
}

void TForm1::DuplicateFrame1Click()
{
    // No VideoPictureAvailable here: duplicating copies an existing frame and needs no new
    // picture.
    if (FrameEditAllowed() && SequenceWithFrames())
        ShowMultipleFrames(3);
}

// Removes up to Count frames from the current one. If there is no f_SeqEdit or no current frame,
// the payload stays empty and the error path is taken. The number before the payload's first bar
// is what the counts go by: a payload starting with 2| lowers a count of 10 to 8, even if Count
// was 3.
void TForm1::DeleteFrameDo(int Count)
{
    QString payload;
    QStringList files = model::frames().lb_files();
    if (f_SeqEdit && model::frames().CurrentFrame() >= 1)
        f_SeqEdit->DeleteFrames(model::frames().CurrentFrame() - 1, model::folders().FrameFolder(), payload, Count, files);
    model::frames().SetFiles(files);
    if (payload.isEmpty()) {
        Fail("Error deleting frame");
        return;
    }
    // The count of frame files that left the folder, which a held frame makes smaller than Count.
    const int removed = qMax(0, payload.section(u'|', 0, 0).toInt());
    // Uses the frame count from before the deletion, so it has to stay above the line that lowers
    // it.
    ReloadCacheWhenShown(removed + model::frames().SequenceFrameCount() - model::frames().CurrentFrame());
    m_undo.append(undo_records::Tag(undo_records::Kind::DeleteFrames) + payload);
    model::frames().SetSequenceFrameCount(qMax(0, model::frames().SequenceFrameCount() - removed));
    FrameFilesChanged();
    // FrameFilesChanged limited the current frame to the length of the file list; this limits it
    // to the sequence's frame count as well.
    if (model::frames().SequenceFrameCount() < model::frames().CurrentFrame())
        model::frames().SetCurrentFrame(model::frames().SequenceFrameCount());
    ShowFrameCounts();
    UpdateSequenceLine();
    // An emptied sequence has no stored frame to compare with, so a ticked difference view goes
    // through DifferenceKey1Click before the mix is set to 255.
    if (model::frames().SequenceFrameCount() == 0 && f_windowMIX) {
        if (f_windowMIX->cb_difference->isChecked())
            DifferenceKey1Click();
        f_windowMIX->se->setValue(255);
    }
    RefreshFrameList(false);
    if (f_windowMIX) {
        // Reset before the stored frame is drawn.
        f_windowMIX->LiveOffset = 0;
        f_windowMIX->ShowStoredFrame();
    }
    EnableUndo();
}

// Finishes both inserting and duplicating, which differ only in error text and undo tag. Closing
// f_openPrj comes first so that it also happens on failure. On success the frame count and the
// last frame number both grow by Count: adding 3 to 100 frames gives 103. The project is saved
// once the counts and the sequence line are current.
void TForm1::OpenGapDone(const QString& payload, undo_records::Kind kind, int Count)
{
    if (f_openPrj)
        f_openPrj->close();
    if (payload.isEmpty()) {
        Fail(kind == undo_records::Kind::InsertFrames ? "Error inserting frame" : "Error duplicating frame");
        return;
    }
    // Adds Count to the old frame count. Placed after the count is raised, it would add Count
    // twice.
    ReloadCacheWhenShown(Count + model::frames().SequenceFrameCount() - model::frames().CurrentFrame());
    m_undo.append(undo_records::Tag(kind) + payload);
    model::frames().SetSequenceFrameCount(model::frames().SequenceFrameCount() + Count);
    model::frames().SetLastFrameNumber(model::frames().LastFrameNumber() + Count);
    FrameFilesChanged();
    ShowFrameCounts();
    EnableUndo();
    UpdateSequenceLine();
    if (f_io)
        f_io->SaveProject();
    RefreshFrameList(false);
    if (f_windowMIX)
        f_windowMIX->ShowStoredFrame();
}

namespace {

// The sequence as its frame files are named, in the folder of the frames the list names.
TSequence FramesOfCurrentSequence()
{
    // Works on a copy, so the project's own sequence keeps its folder.
    TSequence sequence = model::project().CurrentSequence();
    sequence.file.Folder = model::folders().FrameFolder();
    return sequence;
}

}  // namespace

void TForm1::InsertFrameDo(int Count)
{
    // The picture must be in Image1 before InsertFrames reads it below.
    TakeNewPicture();
    QString payload;
    QStringList files = model::frames().lb_files();
    if (f_SeqEdit && model::frames().CurrentFrame() >= 1)
        f_SeqEdit->InsertFrames(model::live().Image1(), model::frames().CurrentFrame() - 1, payload, Count, files, FramesOfCurrentSequence());
    model::frames().SetFiles(files);
    OpenGapDone(payload, undo_records::Kind::InsertFrames, Count);
}

void TForm1::DuplicateFrameDo(int Count)
{
    QString payload;
    QStringList files = model::frames().lb_files();
    // With no current frame the call is skipped, and the empty payload makes OpenGapDone report
    // the error.
    if (f_SeqEdit && model::frames().CurrentFrame() >= 1)
        f_SeqEdit->DuplicateFrames(model::frames().CurrentFrame() - 1, FramesOfCurrentSequence(), payload, Count, files);
    model::frames().SetFiles(files);
    OpenGapDone(payload, undo_records::Kind::DuplicateFrames, Count);
}
