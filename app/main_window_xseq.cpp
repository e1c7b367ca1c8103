// The main window's side of the X-Sequencer: the frame counts after the timeline changed, the picture
// after an edit, and the window's menu toggle.
#include "app/main_window.h"

#include "app/forms.h"
#include "core/image_routines.h"
#include "core/list_view.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "playback/mix_window.h"
#include "project/project_records.h"
#include "project/project_window.h"
#include "timeline/xseq_window.h"

// Hands over a listing that has already been read, so the next RefreshFrameList need not read the
// folder again. The folder and extensions are kept with it as its key.
void TForm1::KeepListing(const QString& folder, const QStringList& extensions, QStringList files)
{
    justListed_ = Listing{folder, extensions, std::move(files)};
}

void TForm1::ForgetListing() { justListed_.reset(); }

void TForm1::RefreshFrameList(bool setCurrent)
{
    // The kept listing counts only if both folder and extensions still match; otherwise the folder
    // is read. With an empty folder name the frame list stays as it was.
    if (justListed_ && !model::folders().FrameFolder().isEmpty() && justListed_->folder == model::folders().FrameFolder() &&
        justListed_->extensions == lb_extensions) {
        model::frames().SetFlb(std::move(justListed_->files));
    } else if (!model::folders().FrameFolder().isEmpty()) {
        model::frames().SetFlb(project_records::ListFolderFiles(model::folders().FrameFolder(), lb_extensions));
    }
    // A kept listing serves one refresh at most. It is dropped even when it did not match, so a
    // later refresh cannot pick up old names.
    justListed_.reset();
    if (f_project) {
        TListView* sequences = f_project->lv_sequences;
        if (const int row = sequences->selectedIndex(); row >= 0) {
            sequences->setSubItem(row, 3, QString::number(model::frames().SequenceFrameCount()));
            sequences->setSubItem(row, 11, QString::number(model::frames().FrameListCount()));
        }
    }
    model::project().SetSequenceCount(model::frames().SequenceFrameCount());
    model::project().SetSequenceLength(model::frames().FrameListCount());
    // The count doubles as the number of the last frame: 5 entries make frame 5 current, and an
    // empty list gives 0.
    if (setCurrent)
        model::frames().SetCurrentFrame(model::frames().FrameListCount());
    if (f_project)
        f_project->ShowSequenceInfo(model::project().CurrentSequence());
}

void TForm1::ShowLastFrameOrBlank()
{
    if (model::frames().FrameListCount() != 0) {
        model::frames().SetCurrentFrame(model::frames().FrameListCount());
        if (f_windowMIX)
            f_windowMIX->mi_pauseClick();
        return;
    }
    // From here on the list is empty, so the thumbnail and the work buffer are blackened.
    if (f_xseq && !f_xseq->i32_thumb.isNull())
        f_xseq->i32_thumb.fill(Qt::black);
    if (WorkBuffer.isNull())
        return;
    WorkBuffer.fill(Qt::black);
    // The shot must match the work buffer in size and format before the copy, so it is made anew
    // if either differs.
    if (fi_shot.size() != WorkBuffer.size() || fi_shot.format() != WorkBuffer.format())
        fi_shot = QImage(WorkBuffer.size(), WorkBuffer.format());
    CopyFromCaptureDIB(fi_shot, WorkBuffer, 0, WorkBuffer.height(), WorkBuffer.width(), 0, 0, 0);
    t_Grabber2Timer();
}

void TForm1::SequencerXSheet1Click()
{
    TMenuItem* item = MenuItem(mainmenu::id::SequencerXSheet1);
    if (!item || !f_xseq)
        return;
    item->setChecked(!item->isChecked());
    // The check has already flipped, so an unchecked item here means the window is to be closed.
    if (!item->isChecked()) {
        f_xseq->close();
        return;
    }
    if (f_windowMIX)
        f_windowMIX->UpdateFrameDisplay(model::frames().CurrentFrame(), model::frames().FrameListCount());
    f_xseq->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    f_xseq->show();
    f_xseq->raise();
}
