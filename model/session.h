#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace model {

// The session's values, each with its initial value: resetting them is assigning a fresh record.
struct SessionState {
    bool GateActive = true;            // the start-up project chooser is showing
    QString ProjectsRoot;              // the projects root folder on a drive, relative, with "/"
    bool OpenedFromContainer = false;  // the project was opened from its container
    bool XSheetRetimePending = true;   // the lip-sync sheet is re-timed at the next capture-source setup
    bool ApplyingProjectSettings = false;  // the project reader runs the settings window's OK
    bool Closing = false;              // shutdown in progress: timers and handlers do nothing
    bool PlaybackRunning = false;      // an instant playback or the rotoscope reference plays
    quint8 ModeBeforeMarkers = 0;      // AppMode to return to after markers mode or the colour picker
    bool XSequencerEditMode = true;    // edit keys act on the X-Sequencer rather than on pictures
    bool ShortcutsDetached = false;    // the main menu is detached: its shortcuts do not fire
    bool MultiGrabOpen = false;        // the multiple-frames dialog is open
    quint8 MultiFrameOperation = 0;    // 0 grab again, 1 insert, 2 delete, 3 duplicate, 4 hold grab, 5 hold rows
    bool ClipboardGrab = false;        // the next grab stores the pasted picture
    quint8 PasteMode = 0;              // next stored frame: 0 append, 1 insert at the row, 2 replace the row's file
    bool LastGrabDeletable = false;    // Delete Last Grab is allowed
    bool PlayFromXseq = false;         // the play list comes from the X-Sequencer
    bool SkipXFrames = false;          // the next frame step skips the repeats of a held frame
    qint32 LowRamWarning = 40;         // free-RAM warning limit in MB
    qint32 LowDiskWarning = 40;        // free-disk warning limit in MB
    bool LowMemory = false;
    bool LowDiskSpace = false;
};

// What the running program is doing beside the open project: the chooser, shutdown, playback, the
// pending grab's kind, the menu's shortcuts and the resource warnings.
class Session : public QObject {
    Q_OBJECT
public:
    bool GateActive() const { return s_.GateActive; }
    const QString& ProjectsRoot() const { return s_.ProjectsRoot; }
    bool OpenedFromContainer() const { return s_.OpenedFromContainer; }
    bool XSheetRetimePending() const { return s_.XSheetRetimePending; }
    bool ApplyingProjectSettings() const { return s_.ApplyingProjectSettings; }
    bool Closing() const { return s_.Closing; }
    bool PlaybackRunning() const { return s_.PlaybackRunning; }
    quint8 ModeBeforeMarkers() const { return s_.ModeBeforeMarkers; }
    bool XSequencerEditMode() const { return s_.XSequencerEditMode; }
    bool ShortcutsDetached() const { return s_.ShortcutsDetached; }
    bool MultiGrabOpen() const { return s_.MultiGrabOpen; }
    quint8 MultiFrameOperation() const { return s_.MultiFrameOperation; }
    bool ClipboardGrab() const { return s_.ClipboardGrab; }
    quint8 PasteMode() const { return s_.PasteMode; }
    bool LastGrabDeletable() const { return s_.LastGrabDeletable; }
    bool PlayFromXseq() const { return s_.PlayFromXseq; }
    bool SkipXFrames() const { return s_.SkipXFrames; }
    qint32 LowRamWarning() const { return s_.LowRamWarning; }
    qint32 LowDiskWarning() const { return s_.LowDiskWarning; }
    bool LowMemory() const { return s_.LowMemory; }
    bool LowDiskSpace() const { return s_.LowDiskSpace; }

    void SetGateActive(bool active) { s_.GateActive = active; }
    void SetProjectsRoot(const QString& root) { s_.ProjectsRoot = root; }
    void SetOpenedFromContainer(bool fromContainer) { s_.OpenedFromContainer = fromContainer; }
    void SetXSheetRetimePending(bool pending) { s_.XSheetRetimePending = pending; }
    void SetApplyingProjectSettings(bool applying) { s_.ApplyingProjectSettings = applying; }
    void SetClosing(bool closing) { s_.Closing = closing; }
    void SetPlaybackRunning(bool running) { s_.PlaybackRunning = running; }
    void SetModeBeforeMarkers(quint8 mode) { s_.ModeBeforeMarkers = mode; }
    void SetXSequencerEditMode(bool xsequencer) { s_.XSequencerEditMode = xsequencer; }
    void SetShortcutsDetached(bool detached) { s_.ShortcutsDetached = detached; }
    void SetMultiGrabOpen(bool open) { s_.MultiGrabOpen = open; }
    void SetMultiFrameOperation(quint8 operation) { s_.MultiFrameOperation = operation; }
    void SetClipboardGrab(bool clipboard) { s_.ClipboardGrab = clipboard; }
    void SetPasteMode(quint8 mode) { s_.PasteMode = mode; }
    void SetLastGrabDeletable(bool deletable) { s_.LastGrabDeletable = deletable; }
    void SetPlayFromXseq(bool fromXseq) { s_.PlayFromXseq = fromXseq; }
    void SetSkipXFrames(bool skip) { s_.SkipXFrames = skip; }
    void SetLowRamWarning(qint32 megabytes) { s_.LowRamWarning = megabytes; }
    void SetLowDiskWarning(qint32 megabytes) { s_.LowDiskWarning = megabytes; }
    void SetLowMemory(bool low) { s_.LowMemory = low; }
    void SetLowDiskSpace(bool low) { s_.LowDiskSpace = low; }

    // Every value its initial one.
    void Reset() { s_ = SessionState(); }

private:
    SessionState s_;
};

// The program's session.
Session& session();

}  // namespace model
