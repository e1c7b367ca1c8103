#pragma once

#include <QStringList>
#include <functional>

class QWidget;

namespace playback {

// What the mix window and the RAM player ask of the timeline's windows as frames are shown and played: the
// X-Sequencer's current row, selection and clipboard, the sound track and the exposure sheet. app/ serves it;
// without the window asked a routine does nothing and a list is empty.
class TimelineView {
public:
    virtual ~TimelineView() = default;

    // The X-Sequencer's current row follows the frame shown (1-based), unless the user works in it.
    virtual void FollowFrame(int frame) = 0;
    // The X-Sequencer copies its selection, or clears it; its menus and info follow the frame list.
    virtual void CopySelection() = 0;
    virtual void ClearSelection() = 0;
    virtual void ShowSelectionInfo() = 0;
    // A Shift-click range starts at the row unless one has started; the rows between two frames (1-based,
    // either order) join the selection.
    virtual void StartRange(int row) = 0;
    virtual void SelectFrames(int from, int to) = 0;
    // The copied rows' files, and the row each came from.
    virtual QStringList Clipboard() const = 0;
    virtual QStringList ClipboardRows() const = 0;

    // The sound track's grab and scrub frames follow a shown frame index; it pauses; it goes to the frame
    // after its sync offset.
    virtual void ShowSoundFrame(int index) = 0;
    virtual void PauseSound() = 0;
    virtual void SeekSound(qint64 frame) = 0;
    // The exposure sheet, when it has rows, shows the frame index; the text of each frame it shows goes to
    // the sink; its window, to be raised with the other tool windows.
    virtual void ShowSheetFrame(int index) = 0;
    virtual void OnSheetText(std::function<void(const QString&)> sink) = 0;
    virtual QWidget* SheetWindow() const = 0;
};

// The program's timeline windows.
TimelineView& timelineView();

}  // namespace playback
