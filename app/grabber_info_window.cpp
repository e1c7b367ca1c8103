/*
 * Shows grab counts, durations, free disk space and free memory in a small window, and turns
 * remote input into program commands. Changes of the frame list refresh the counts through
 * UpdateInfo, while a one-second timer refreshes the memory figure and polls the switch box. A
 * changed switch status goes through DecideStatus to a sound cue and then to RunRemoteCommand,
 * which clicks the matching button or menu item. Menu requests arrive through RemoteMenuRequest
 * and execmenu instead. Both paths hold back while the grabber is not ready or another step is
 * running.
 */
#include "app/grabber_info_window.h"

#include "app/forms.h"
#include "app/main_window.h"
#include "capture/time_lapse_window.h"
#include "core/caption_bar.h"
#include "core/colorref.h"
#include "core/file_stamp.h"
#include "core/talmo_str.h"
#include "core/window_shown.h"
#include "model/busy.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/holds.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/session.h"
#include "platform/delay.h"
#include "platform/disk_space.h"
#include "platform/memory_info.h"
#include "platform/switch_box.h"
#include "platform/tone_output.h"
#include "playback/mix_window.h"
#include "playback/ram_player.h"
#include "playback/ram_player_window.h"
#include "project/settings_view.h"
#include "timeline/xseq_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>

// The status handled last, against which the next reading is compared. It starts with the switches
// up, so a switch that is down at the first reading counts as a change.
quint8 LastRemoteStatus = lpt_remote::AllSwitchesUp;

namespace {

// These are colour references with red in the lowest byte: 13421772 is 0xCCCCCC, a light grey,
// 2236962 is 0x222222, a dark grey, and 255 is pure red.
constexpr quint32 kTextColor = 13421772;
constexpr quint32 kPanelColor = 2236962;
constexpr quint32 kWarningColor = 255;

void SetTextColor(QWidget* widget, quint32 colorRef)
{
    // palette() gives a read-only reference, so a copy is changed and set again. WindowText is the
    // role a label draws its text with.
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, ColorFromColorRef(colorRef));
    widget->setPalette(pal);
}

QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& bounds)
{
    // The parent owns the label and deletes it.
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(bounds);
    return label;
}

// The playback rate of the settings window; the FPS base while its text is no rate.
double PlaybackRate()
{
    if (model::options().Known()) {
        bool ok = false;
        const double rate = model::options().Values().cb_playbackFPS.toDouble(&ok);
        // A rate of zero or below is refused as well as text that is no number, because the result
        // is the frame rate for a duration. "24" gives 24, while "0" falls through to the FPS
        // base.
        if (ok && rate > 0)
            return rate;
    }
    return model::options().FpsBase();
}

lpt_remote::CueSettings CueSettingsNow()
{
    // While the options are not known, the three sound settings keep the defaults of CueSettings.
    lpt_remote::CueSettings settings;
    settings.timeLapseVisible = Shown(f_timeLapse);
    if (model::options().Known()) {
        settings.soundAtRemote = model::options().Program().cb_rcSound;
        settings.pcBeep = model::options().Values().cb_pc;
        settings.soundAtTimeLapse = model::options().Values().cb_tl;
    }
    return settings;
}

void SoundCue(const lpt_remote::Cue& cue)
{
    // The tone and the wave are independent, so a cue can give both, one or neither. The wave also
    // needs the main window.
    if (cue.beep)
        platform::ToneOutput::current().playTone(lpt_remote::CueBeepHz, lpt_remote::CueBeepMs);
    if (cue.wave && Form1)
        Form1->PlayWave(1);
}

std::array<int, 4> SwitchCommandLists()
{
    // One entry per switch; -1 in all four places while the options are not known.
    if (!model::options().Known())
        return {-1, -1, -1, -1};
    const program_settings::ProgramSettings& program = model::options().Program();
    return {program.cb_rc1, program.cb_rc2, program.cb_rc3, program.cb_rc4};
}

// Gathers the state that ActionForCommand needs, read at the moment of the switch press, so that
// the choice of action depends on this one snapshot.
lpt_remote::CommandState CommandStateNow()
{
    lpt_remote::CommandState state;
    state.currentFrame = model::frames().CurrentFrame();
    state.appMode = model::project().AppMode();
    state.onionIndex = model::display().OnionLevel() - 1;  // the onion choice's item index, which model::display().OnionLevel() follows
    state.holdFrames = model::holds().HoldFrames();
    state.liveSourceOn = model::live().LiveSourceOn();
    state.currentVideoStream = model::streams().CurrentVideoStream();
    state.videoStreamCount = model::streams().VideoStreamCount();
    state.currentFolderStream = model::streams().CurrentFolderStream();
    state.folderStreamCount = model::streams().FolderStreamCount();
    return state;
}

// Clears MenuCommandLock on every way out, a failing command included.
struct MenuCommandGuard {
    // Guards must not overlap, as the inner one would clear the lock too early. execmenu tests the
    // lock before it makes one.
    MenuCommandGuard() { model::busy().SetMenuCommandLock(true); }
    ~MenuCommandGuard() { model::busy().SetMenuCommandLock(false); }
    MenuCommandGuard(const MenuCommandGuard&) = delete;
    MenuCommandGuard& operator=(const MenuCommandGuard&) = delete;
};

}  // namespace

Tf_info::Tf_info(QWidget* parent) : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_info");
    setWindowTitle("Grabber Info");
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(270, 135);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(pal);

    GsWndCaptionPanel1 = new TCaptionBar(this, ColorFromColorRef(kTextColor));
    GsWndCaptionPanel1->setObjectName("GsWndCaptionPanel1");

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    // The caption bar takes the top 18 pixels; 18 + 117 fills the window's fixed height of 135.
    Panel1->setGeometry(0, 18, 270, 117);
    Panel1->setAutoFillBackground(true);
    QPalette panelPal = Panel1->palette();
    panelPal.setColor(QPalette::Window, ColorFromColorRef(kPanelColor));
    panelPal.setColor(QPalette::WindowText, ColorFromColorRef(kTextColor));
    Panel1->setPalette(panelPal);
    QFont font("Arial");
    font.setPixelSize(11);
    Panel1->setFont(font);

    constexpr int captionX = 8, valueX = 118, captionW = 108, valueW = 146, rowH = 16;
    // Rows are 20 pixels apart from 8 down: row 0 is at 8, row 4 at 88. With a height of 16 the
    // last row ends at 104, inside the panel's 117.
    auto row = [](int i) { return 8 + i * 20; };
    l_grab = Label(Panel1, "l_grab", "Grabbed frames:", {captionX, row(0), captionW, rowH});
    l_grabbed = Label(Panel1, "l_grabbed", "0", {valueX, row(0), valueW, rowH});
    l_dur = Label(Panel1, "l_dur", "Duration (25 fps):", {captionX, row(1), captionW, rowH});
    l_duration = Label(Panel1, "l_duration", "00:00:00:00", {valueX, row(1), valueW, rowH});
    Label7 = Label(Panel1, "Label7", "Last Grab:", {captionX, row(2), captionW, rowH});
    l_lastGrab = Label(Panel1, "l_lastGrab", "-", {valueX, row(2), valueW, rowH});
    l_fs = Label(Panel1, "l_fs", "Free Space:", {captionX, row(3), captionW, rowH});
    l_freeSpace = Label(Panel1, "l_freeSpace", "-", {valueX, row(3), valueW, rowH});
    Label2 = Label(Panel1, "Label2", "Free RAM:", {captionX, row(4), captionW, rowH});
    l_ram = Label(Panel1, "l_ram", "-", {valueX, row(4), valueW, rowH});

    // These four widgets lie on rows 1 and 2, on top of the duration and last grab labels, and
    // start hidden. Whoever shows them has to hide the others.
    Label6 = Label(Panel1, "Label6", "Duration:", {captionX, row(1), captionW, rowH});
    l_dur12 = Label(Panel1, "l_dur12", "00:00:00:00", {valueX, row(1), valueW, rowH});
    Label1 = Label(Panel1, "Label1", "fps:", {captionX, row(2), captionW, rowH});
    rse_infoFPS = new QSpinBox(Panel1);
    rse_infoFPS->setObjectName("rse_infoFPS");
    // The minimum of 1 keeps a zero frame rate out of the l_dur12 calculation. The value is set
    // before the signal is connected, so UpdateInfo does not run for it.
    rse_infoFPS->setRange(1, 99);
    rse_infoFPS->setValue(12);
    rse_infoFPS->setGeometry(valueX, row(2), 48, rowH + 4);
    for (QWidget* hidden : {static_cast<QWidget*>(Label6), static_cast<QWidget*>(l_dur12),
                            static_cast<QWidget*>(Label1), static_cast<QWidget*>(rse_infoFPS)})
        hidden->hide();
    const auto showCounts = [this] { UpdateInfo(model::frames().SequenceFrameCount()); };
    connect(rse_infoFPS, &QSpinBox::valueChanged, this, showCounts);
    // The counts follow the frame list.
    connect(&model::frames(), &model::FrameList::listChanged, this, showCounts);
    connect(&model::frames(), &model::FrameList::countsChanged, this, showCounts);

    t_info = new QTimer(this);
    t_info->setObjectName("t_info");
    t_info->setInterval(1000);
    connect(t_info, &QTimer::timeout, this, &Tf_info::t_infoTimer);
    // The timer does not depend on visibility: hiding the window leaves the memory check and the
    // switch polling running.
    t_info->start();
}

void Tf_info::UpdateInfo(int number)
{
    // Returns before anything is refreshed, so the disk check is also left out while the RAM
    // player is shown.
    if (Shown(f_ramPlayer))
        return;
    l_dur->setText(grabber_info::DurationCaption(model::options().FpsBase()));
    l_grabbed->setText(grabber_info::GrabbedText(model::frames().FrameListCount(), number));
    // The same frame count is shown at two rates: 50 frames last two seconds at 25 fps, but a
    // little over four at the 12 fps the spin box starts with.
    l_duration->setText(talmo_str::FramesToTimecodeF(model::frames().FrameListCount(), PlaybackRate()));
    l_dur12->setText(talmo_str::FramesToTimecodeF(model::frames().FrameListCount(), rse_infoFPS->value()));

    // The query needs a folder to find the disk. If there is no folder or no result, the labels
    // and the low disk flag keep their last values.
    if (!model::folders().CurrentSequenceFolder().isEmpty()) {
        const auto disk = grabber_info::DiskLabelsFor(platform::DiskSpace::current().query(model::folders().CurrentSequenceFolder()),
                                                      model::session().LowDiskWarning());
        if (disk) {
            model::session().SetLowDiskSpace(disk->low);
            const quint32 color = disk->low ? kWarningColor : kTextColor;
            SetTextColor(l_fs, color);
            SetTextColor(l_freeSpace, color);
            l_fs->setText(disk->caption);
            l_freeSpace->setText(disk->text);
        }
    }
    // Changes the text only; the warning colour and the low memory flag are left to t_infoTimer.
    if (const auto memory =
            grabber_info::MemoryLabelFor(platform::MemoryInfo::current().query(), model::session().LowRamWarning()))
        l_ram->setText(memory->text);
}

void Tf_info::SetLastGrabTime()
{
    l_lastGrab->setText(file_stamp::DateTimeText(QDateTime::currentDateTime()));
}

void Tf_info::t_infoTimer()
{
    // The player is tested for null before Playing is read. During RAM playback the whole tick is
    // skipped, switch polling included.
    if (!model::project().ProjectOpen() || model::session().Closing() || (model::playback().ActiveRamPlayer() && model::playback().ActiveRamPlayer()->Playing))
        return;
    if (const auto memory =
            grabber_info::MemoryLabelFor(platform::MemoryInfo::current().query(), model::session().LowRamWarning())) {
        l_ram->setText(memory->text);
        model::session().SetLowMemory(memory->low);
        SetTextColor(l_ram, memory->low ? kWarningColor : kTextColor);
    }
    update();

    // Inside a wait another step is still running; the status is read again once it has finished.
    SettingsView* const settings = settingsView();
    if (!model::busy().GrabberReady() || model::busy().StepRunning() || !settings || !model::options().Program().cb_rc)
        return;
    const std::optional<quint8> status = platform::SwitchBox::current().readStatus();
    // A failed reading leaves LastRemoteStatus as it was, so the next good one is compared with
    // the last good one.
    if (!status)
        return;
    // While the settings are showing, a switch press is displayed there and sounds its cue, but
    // runs no command.
    const bool testMode = settings->Showing();
    const lpt_remote::StatusStep step = lpt_remote::DecideStatus(
        *status, LastRemoteStatus, lpt_remote::CurrentSwitchValues(), SwitchCommandLists(), testMode, CueSettingsNow());
    if (!step.changed)
        return;
    // Stored before the command runs. If that command lets events through and the timer fires
    // again, the unchanged status is not taken for a second press.
    LastRemoteStatus = *status;
    settings->ShowSwitchTest(*status, step);
    // Letting go of the last switch is recorded and displayed, but has no cue or command.
    if (step.allUp)
        return;
    SoundCue(step.cue);
    if (!testMode)
        RunRemoteCommand(lpt_remote::ActionForCommand(step.command, CommandStateNow()));
}

void Tf_info::RunRemoteCommand(const lpt_remote::Action& action)
{
    using lpt_remote::Target;
    using MixHandler = void (Tf_windowMIX::*)();
    // Indexed from 0, live sources first: button 1 is b_live2Click, button 5 is b_folder2Click.
    // The index is not checked later, so it must be 0 to 7.
    static constexpr MixHandler sourceButtons[8] = {
        &Tf_windowMIX::b_liveClick,   &Tf_windowMIX::b_live2Click,   &Tf_windowMIX::b_live3Click,
        &Tf_windowMIX::b_live4Click,  &Tf_windowMIX::b_folderClick,  &Tf_windowMIX::b_folder2Click,
        &Tf_windowMIX::b_folder3Click, &Tf_windowMIX::b_folder4Click,
    };
    // Also indexed from 0 and unchecked: 0 to 4 are the numbered holds, 5 is lsb_HoldCClick.
    static constexpr MixHandler holdButtons[6] = {
        &Tf_windowMIX::lsb_Hold1Click, &Tf_windowMIX::lsb_Hold2Click, &Tf_windowMIX::lsb_Hold3Click,
        &Tf_windowMIX::lsb_Hold4Click, &Tf_windowMIX::lsb_Hold5Click, &Tf_windowMIX::lsb_HoldCClick,
    };
    Tf_windowMIX* mix = f_windowMIX;
    // The first switch handles the targets that do without the mixing window. The rest fall out
    // through default and are dropped below if that window is missing, so a new target belongs in
    // the switch that matches what it needs.
    switch (action.target) {
    case Target::None: return;
    case Target::GrabFrame: if (Form1) Form1->GrabFrame1Click(); return;
    case Target::DifferenceKey: if (Form1) Form1->DifferenceKey1Click(); return;
    case Target::RotoscopeMode: if (Form1) Form1->RotoscopeMode1Click(); return;
    case Target::GrabberMode: if (Form1) Form1->GrabberMode1Click(); return;
    case Target::RamPlayer: if (Form1) Form1->RAMPlayer1Click(); return;
    case Target::DscPreview: if (Form1) Form1->GrabDSCPreview1Click(); return;
    case Target::EvfToggle: if (Form1) Form1->EVFStartStopToggle1Click(); return;
    case Target::AddXFrame: if (f_xseq) f_xseq->b_addXClick(); return;
    case Target::RemoveXFrame: if (f_xseq) f_xseq->b_remXClick(); return;
    default: break;
    }
    if (!mix)
        return;
    switch (action.target) {
    case Target::ToggleStoredLive: mix->ToggleStoredLive(); return;
    case Target::FirstFrame: mix->b_firstClick(); return;
    case Target::LastFrame: mix->b_lastClick(); return;
    case Target::PreviousFrame: mix->b_prevClick(); return;
    case Target::NextFrame: mix->b_nextClick(); return;
    case Target::PlayLoop: mix->mi_playLoopClick(); return;
    case Target::Play: mix->mi_playEndClick(); return;
    case Target::PlayReverse: mix->mi_playRevClick(); return;
    case Target::PlayPingPong: mix->mi_playPPClick(); return;
    case Target::OnionButton: {
        QAbstractButton* const levels[6] = {mix->lsb_ol1, mix->lsb_ol2, mix->lsb_ol3,
                                            mix->lsb_ol4, mix->lsb_ol5, mix->lsb_olC};
        // Counts from 1, unlike the source and hold buttons: 1 checks lsb_ol1 and 6 checks
        // lsb_olC. Another number keeps the present choice.
        if (action.button >= 1 && action.button <= 6)
            levels[action.button - 1]->setChecked(true);
        // Checking a button from code emits no clicked(), so the handler is called here to apply
        // the choice.
        mix->rg_onionClick();
        return;
    }
    case Target::SourceButton: (mix->*sourceButtons[action.button])(); return;
    case Target::HoldButton: (mix->*holdButtons[action.button])(); return;
    default: return;
    }
}

grabber_info::RemoteMenuAnswer Tf_info::execmenu(int top, int item)
{
    using grabber_info::RemoteMenuAnswer;
    // A command that arrives inside a wait would run in the middle of the step that waits (an open, an
    // export, a device reset), so it is dropped as during a grab.
    if (model::busy().MenuCommandLock() || !model::busy().GrabberReady() || model::busy().StepRunning())
        return RemoteMenuAnswer::Dropped;
    // Held until the return value has been worked out, so a further menu command that arrives
    // while execMenu runs is dropped.
    const MenuCommandGuard lock;
    // NoItem covers a missing main window as well as an execMenu that returns false.
    return Form1 && Form1->execMenu(top, item) ? RemoteMenuAnswer::Done : RemoteMenuAnswer::NoItem;
}

grabber_info::RemoteMenuAnswer Tf_info::RemoteMenuRequest(int top, int item)
{
    using grabber_info::RemoteMenuAnswer;
    if (model::session().Closing() || !model::project().ProjectOpen())
        return RemoteMenuAnswer::Dropped;
    // The item is looked up before the cue, so a request for an item that does not exist stays
    // silent.
    if (!Form1 || !Form1->MenuItemAt(top, item))
        return RemoteMenuAnswer::NoItem;
    PlayRemoteCue();
    // execmenu makes its own busy checks after the cue, so the answer can still be Dropped
    // although the cue has sounded.
    return execmenu(top, item);
}

void Tf_info::PlayRemoteCue()
{
    SoundCue(lpt_remote::RemoteCue(CueSettingsNow()));
}

void Tf_info::showEvent(QShowEvent* event)
{
    // Starts the comparison afresh: a switch that is held down while the window appears counts as
    // a change at the next poll.
    LastRemoteStatus = lpt_remote::AllSwitchesUp;
    resize(width(), 135);
    QWidget::showEvent(event);
}

void Tf_info::closeEvent(QCloseEvent* event)
{
    // The window stays; the main window's Grabber Info command hides it and unchecks its item.
    event->ignore();
    if (Form1)
        Form1->Info1Click();
}
