/*
 * Lets playback code drive the timeline windows through one interface. Calls go to the sequence,
 * sound or sheet window through global pointers that are read anew on each call, so a window may
 * come or go between calls. FollowFrame and SelectFrames count frames from 1, while the rows they
 * reach count from 0.
 */
#include "playback/timeline_view.h"

#include "app/forms.h"
#include "model/frame_list.h"
#include "timeline/audio_track_window.h"
#include "timeline/lipsync_window.h"
#include "timeline/xseq_list.h"
#include "timeline/xseq_rows.h"
#include "timeline/xseq_window.h"

#include <QSpinBox>
#include <algorithm>

namespace {

class TimelineWindowsView final : public playback::TimelineView {
public:
    void FollowFrame(int frame) override
    {
        // The active window is left alone, so playback does not move the row under a user working
        // there.
        if (f_xseq && !f_xseq->isActiveWindow() && frame >= 1 && frame <= f_xseq->kvo_xseq->rowCount())
            f_xseq->kvo_xseq->setCurrentRow(frame - 1);
    }
    void CopySelection() override { ForwardTo(f_xseq, &Tf_xseq::CopySelection); }
    void ClearSelection() override { ForwardTo(f_xseq, &Tf_xseq::ClearSelection1Click); }
    void ShowSelectionInfo() override { ForwardTo(f_xseq, &Tf_xseq::UpdateMenusAndInfo); }
    void StartRange(int row) override
    {
        if (f_xseq && f_xseq->RangeStart() < 0)
            f_xseq->SetRangeStart(row);
    }
    void SelectFrames(int from, int to) override
    {
        if (!f_xseq)
            return;
        // Swapped or overlong ends are put right: with 5 rows, SelectFrames(8, 3) gives first 2
        // and last 4. An empty list gives last -1, so nothing is painted.
        const int first = std::max(std::min(from, to) - 1, 0);
        const int last = std::min(std::max(from, to) - 1, model::frames().RowCount() - 1);
        if (first <= last) {
            f_xseq->SelectedCount += model::frames().EditRows(
                [first, last](xseq::Rows& rows) { return xseq::PaintRange(rows, first, last, true); });
            // A negative start means none is set yet; otherwise the start only moves up the list,
            // so with first 2 a start of 6 becomes 2 but 1 stays.
            f_xseq->SetRangeStart(f_xseq->RangeStart() < 0 ? first : std::min(f_xseq->RangeStart(), first));
        }
        f_xseq->UpdateMenusAndInfo();
    }
    QStringList Clipboard() const override { return f_xseq ? f_xseq->lb_xsClipboard : QStringList(); }
    QStringList ClipboardRows() const override { return f_xseq ? f_xseq->SelectionRowIndexes : QStringList(); }

    void ShowSoundFrame(int index) override
    {
        if (!f_audioscope)
            return;
        f_audioscope->rse_grab->setValue(index);
        f_audioscope->rse_scrub->setValue(index + 1);
    }
    void PauseSound() override { ForwardTo(f_audioscope, &Tf_audioscope::PauseButtonClick); }
    void SeekSound(qint64 frame) override
    {
        if (f_audioscope)
            f_audioscope->SeekToFrame(f_audioscope->rse_async->value() + frame);
    }
    void ShowSheetFrame(int index) override
    {
        if (f_xsheet && f_xsheet->kvo_xsheet && f_xsheet->kvo_xsheet->rowCount() > 0)
            f_xsheet->ShowFrame(index);
    }
    void OnSheetText(std::function<void(const QString&)> sink) override
    {
        // A sink handed over while there is no sheet window is dropped, so set it once the window
        // exists.
        if (f_xsheet)
            f_xsheet->OnFrameText = std::move(sink);
    }
    QWidget* SheetWindow() const override { return f_xsheet; }
};

}  // namespace

playback::TimelineView& playback::timelineView()
{
    static TimelineWindowsView served;
    return served;
}
