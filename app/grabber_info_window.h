#pragma once

#include "core/grabber_info.h"
#include "core/lpt_remote.h"

#include <QList>
#include <QWidget>

class QFrame;
class QLabel;
class QSpinBox;
class QTimer;
class TCaptionBar;

// The last status byte of the LPT switch box that the poll handled; 127 again at every show.
extern quint8 LastRemoteStatus;

// The Grabber Info window: counts, free space and memory, and the receiver of remote menu commands.
// A caption bar of its own replaces the window's title bar; the border is fixed.
class Tf_info : public QWidget {
    Q_OBJECT
public:
    explicit Tf_info(QWidget* parent = nullptr);

    TCaptionBar* GsWndCaptionPanel1;
    QFrame* Panel1;
    QLabel* l_grab;
    QLabel* l_grabbed;
    QLabel* l_dur;
    QLabel* l_duration;
    QLabel* Label6;
    QLabel* l_dur12;
    QLabel* Label1;
    QSpinBox* rse_infoFPS;  // second rate of the hidden duration; stored in the project file
    QLabel* Label7;
    QLabel* l_lastGrab;
    QLabel* l_fs;
    QLabel* l_freeSpace;
    QLabel* Label2;
    QLabel* l_ram;
    QTimer* t_info;
    // One input per MIDI device. MIDI notes do nothing, so no device is opened and the list stays empty.
    QList<QObject*> MidiInputs;

    // Counts and durations of the frame list, then the disk and memory labels; `number` is shown in
    // brackets after the count. Nothing while the RAM player dialog is shown.
    void UpdateInfo(int number);
    // The time of the last grab, now.
    void SetLastGrabTime();

    // The remote menu message: clicks item `item` of top-level menu `top` (hidden items and separators
    // count) under MenuCommandLock; dropped while a grab, another remote command or a wait of any step runs.
    grabber_info::RemoteMenuAnswer execmenu(int top, int item);
    // One remote menu request from outside the program: dropped while closing or without a project,
    // no item when the position is outside the menu; otherwise the remote cue sounds and execmenu runs.
    grabber_info::RemoteMenuAnswer RemoteMenuRequest(int top, int item);
    // The cue of a remote command, by the sound settings.
    void PlayRemoteCue();

public Q_SLOTS:
    // The poll: memory warning, then the switch box.
    void t_infoTimer();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void RunRemoteCommand(const lpt_remote::Action& action);
};
