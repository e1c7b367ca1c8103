// The mix window's transport: stepping, the play slider, the play buttons and the RAM player's events.
#include "model/audio.h"
#include "model/folders.h"
#include "playback/mix_window.h"

#include "core/image_file_io.h"
#include "core/list_view.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/talmo_str.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/display.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "platform/program_folder.h"
#include "playback/aux_monitor_window.h"
#include "playback/big_timecode_window.h"
#include "playback/chroma_key_window.h"
#include "playback/instant_playback_window.h"
#include "playback/magnifier_window.h"
#include "playback/mix_controls.h"
#include "playback/mix_picture.h"
#include "playback/playback_host.h"
#include "playback/ram_player.h"
#include "playback/ram_player_window.h"
#include "playback/rotoscope_window.h"
#include "playback/slider_strips.h"
#include "playback/timeline_view.h"
#include "playback/transport_panel_window.h"
#include "project/gate_listing.h"
#include "timeline/xseq_list.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QToolButton>

namespace {

// Runs playback in the mix window: it steps through the stored frames, follows the play slider,
// starts and stops the current player and keeps the frame and timecode labels in step.
// CreateTransport ties the controls to the click handlers and to the frame list's signals. A step
// sets the current frame and calls ShowStoredFrame, which renews the slider, the labels and the
// picture. The play handlers set the player's direction and loop flags first and then go through
// StartInstantPlayback or StartInstantPlaybackOnce. Mode 6 takes its own branch in most handlers
// and works on the range of the player window. The player reports back through the callbacks set
// in WirePlayer.
QToolButton* TransportButton(QWidget* parent, const char* name, const char* caption, const char* hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    return button;
}

bool MenuChecked(mainmenu::MenuId name)
{
    return mainmenu::menu().Checked(name);
}

// The frames per second the timecode counts in: the settings' playback rate, else the project's.
int TimecodeRate()
{
    // A rate that is missing or not a number reads as 0 and falls back to the project's, which is
    // raised to at least 1, so the timecode never counts in a rate of 0.
    const int rate = model::options().Known() ? model::options().Values().cb_playbackFPS.toInt() : 0;
    return rate > 0 ? rate : std::max<int>(model::options().FpsBase(), 1);
}

// The aux monitor is optional, while the note in this window is hidden in any case.
void HideLoadingNotes(QLabel* mixNote, Tf_auxMonitor* aux)
{
    mixNote->hide();
    if (aux)
        aux->p_loadingRam->hide();
}

}  // namespace

// Builds the player and the transport row and returns the row. The player is a child of p_show,
// not of the row, so that it can lie over the picture. The slider sl_play must exist already.
QWidget* Tf_windowMIX::CreateTransport()
{
    RAM = new TRAMPlayer(p_show);
    RAM->setObjectName("RAM");
    RAM->hide();
    WirePlayer(RAM);

    auto* row = new QWidget(this);
    row->setObjectName("p_display");
    mi_first = TransportButton(row, "mi_first", "|<", "Go First Frame");
    mi_prev = TransportButton(row, "mi_prev", "<", "Go Prev Frame ");
    mi_pause = TransportButton(row, "mi_pause", "||", "Pause");
    mi_playRev = TransportButton(row, "mi_playRev", "<<", "Play Reverse");
    mi_play = TransportButton(row, "mi_play", ">", "Play to the End");
    mi_playLoop = TransportButton(row, "mi_playLoop", "Loop", "Play Loop (Right Click - Playback settings)");
    mi_playPP = TransportButton(row, "mi_playPP", "<>", "Play Ping-Pong");
    mi_next = TransportButton(row, "mi_next", ">", "Go Next Frame");
    mi_next->setText(">|");
    mi_last = TransportButton(row, "mi_last", ">>|", "Go Last Frame");
    l_currSeqFrame = new QLabel("-", row);
    l_currSeqFrame->setObjectName("l_currSeqFrame");
    l_currSeqTC = new QLabel("00:00:00:00 [25]", row);
    l_currSeqTC->setObjectName("l_currSeqTC");
    for (QLabel* label : {l_currSeqFrame, l_currSeqTC}) {
        label->setAutoFillBackground(true);
        label->setStyleSheet("background-color: #230F07; color: lime; padding: 0 4px");
    }
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QToolButton* button : {mi_first, mi_prev, mi_pause, mi_playRev, mi_play, mi_playLoop, mi_playPP, mi_next,
                                mi_last})
        layout->addWidget(button);
    // Pause and the play modes are one group: the one in effect looks pressed, the others released.
    auto* modes = new QButtonGroup(row);
    for (QToolButton* button : {mi_pause, mi_playRev, mi_play, mi_playLoop, mi_playPP}) {
        button->setCheckable(true);
        modes->addButton(button);
    }
    layout->addStretch();
    layout->addWidget(l_currSeqFrame);
    layout->addWidget(l_currSeqTC);

    connect(mi_first, &QToolButton::clicked, this, &Tf_windowMIX::b_firstClick);
    connect(mi_prev, &QToolButton::clicked, this, &Tf_windowMIX::b_prevClick);
    connect(mi_next, &QToolButton::clicked, this, &Tf_windowMIX::b_nextClick);
    connect(mi_last, &QToolButton::clicked, this, &Tf_windowMIX::b_lastClick);
    connect(mi_pause, &QToolButton::clicked, this, &Tf_windowMIX::mi_pauseClick);
    connect(mi_play, &QToolButton::clicked, this, &Tf_windowMIX::mi_playEndClick);
    connect(mi_playLoop, &QToolButton::clicked, this, &Tf_windowMIX::mi_playLoopClick);
    connect(mi_playPP, &QToolButton::clicked, this, &Tf_windowMIX::mi_playPPClick);
    connect(mi_playRev, &QToolButton::clicked, this, &Tf_windowMIX::mi_playRevClick);
    // Runs for changes made in code as well as by the user; ShowSliderAtCurrentFrame blocks the
    // signal where that is not wanted.
    connect(sl_play, &QSlider::valueChanged, this, [this] { sl_playChange(); });
    sl_play->installEventFilter(this);
    sl_playStrips = new TSliderStrips(sl_play);
    // The press is caught before the button sees it, because the clicked signal tells nothing
    // about Alt or the right button.
    for (QToolButton* button : {mi_play, mi_playLoop, mi_playPP, mi_playRev})
        button->installEventFilter(this);
    // The list as it stands is shown once by hand; later changes arrive through the signals below.
    ShowFrameListRange();
    connect(&model::frames(), &model::FrameList::listChanged, this, &Tf_windowMIX::FollowFrameList);
    connect(&model::frames(), &model::FrameList::currentFrameChanged, this, &Tf_windowMIX::FollowCurrentFrame);
    // The caption shows the frames grabbed.
    connect(&model::frames(), &model::FrameList::countsChanged, this, &Tf_windowMIX::UpdateCaption);
    // The selection strip shows the X-Sequencer's marked rows.
    connect(&model::frames(), &model::FrameList::rowsChanged, this, &Tf_windowMIX::DrawSliderBookmarks);
    sl_play->setEnabled(false);
    return row;
}

// Can be called again for the same player: the callbacks are simply replaced, and the unique
// connection keeps RAMClick from running twice per click. The callbacks hold this window, so they
// must not run after it is gone.
void Tf_windowMIX::WirePlayer(TRAMPlayer* player)
{
    player->OnStart = [this] { RAMStart(); };
    player->OnStop = [this] { RAMStop(); };
    player->OnStartLive = [this] { RAMStartLive(); };
    player->OnStopLive = [this] { RAMStopLive(); };
    player->OnLiveView = [this] { RAMLiveView(); };
    player->OnLoopEnd = [this] { RAMLoopEnd(); };
    connect(player, &TRAMPlayer::clicked, this, &Tf_windowMIX::RAMClick, Qt::UniqueConnection);
}

// Brings the current player to the front. Only this window's own player is fitted to the picture;
// another one keeps its geometry.
void Tf_windowMIX::ShowPlayer()
{
    TRAMPlayer* player = CurrentRamPlayer(this);
    if (!player)
        return;
    // The played frames keep the picture's shape, as the live and stored views do.
    if (player == RAM)
        RAM->setGeometry(PictureRect());
    player->show();
    player->raise();
}

// Shows the 1-based Frame out of Count in the labels and brings along what follows the shown
// frame: the timeline, range strips, sound, sheet, timecode windows and caption. A Frame of -999
// stands for the live picture. Nothing happens until the grabber is ready.
void Tf_windowMIX::UpdateFrameDisplay(int Frame, int Count)
{
    if (!model::busy().GrabberReady())
        return;
    QString frameText, tcText;
    if (Frame == -999) {
        // The live picture is numbered after the last stored frame: 10 frames, a first number of 1
        // and a LiveOffset of 1 give L 11. LiveLabelShown recognises the live picture by this
        // wording.
        frameText = QString(LiveOffset > 1 ? "AL " : "L ") +
                    QString::number(model::frames().FrameListCount() + model::playback().FirstFrameNumber() + LiveOffset - 1);
        tcText = frameText;
    } else {
        // From here Frame is brought into the list: an empty list gives 0, a frame past the end
        // becomes the last one, and 0 in a filled list becomes 1.
        if (Count == 0)
            Frame = 0;
        if (Count < Frame) {
            if (Frame == 2 && Count == 1) {
                // Setting the current frame makes the frame list signal FollowCurrentFrame, which
                // would call this method again. The flag holds that off, and it is put back when
                // the scope ends.
                const QScopedValueRollback showing(showingFrame_, true);
                model::frames().SetCurrentFrame(1);
            }
            Frame = Count;
        }
        if (Frame == 0 && Count > 0)
            Frame = 1;
        QString mark;
        if (model::options().Values().cb_pDir) {
            // The mark is worked out from the frame shown before, so LastShownFrame may be renewed
            // only afterwards.
            mark = LastDirectionMark = mixcontrols::DirectionMark(Frame, LastShownFrame, LastDirectionMark);
            LastShownFrame = Frame;
        }
        // Frame 1 carries the project's first number: with a first number of 100, frame 5 shows
        // 104. Frame 0 falls below the first number and shows as a dash.
        const int number = model::playback().FirstFrameNumber() + Frame - 1;
        frameText = number < model::playback().FirstFrameNumber() ? QStringLiteral("-") : mark + QString::number(number);
        // The timecode counts from 0, so frame 1 stands at zero. The brackets hold FpsBase, which
        // can differ from the rate that TimecodeRate takes from the settings.
        tcText = talmo_str::FramesToTimecode(std::max(Frame - 1, 0), TimecodeRate()) + " [" +
                 QString::number(model::options().FpsBase()) + "]";
        const TRAMPlayer* player = CurrentRamPlayer(this);
        // Turns the player's delay into a rate: a delay of 40 shows as (25). The lower limit of 1
        // avoids a division by 0.
        if (player && player->Playing)
            tcText += " (" + QString::number(1000 / std::max(player->Delay, 1)) + ")";
    }
    // Set anew on each call, so the red warning comes and goes with the disk space.
    const QString background = model::session().LowDiskSpace() ? "red" : "#230F07";
    for (QLabel* label : {l_currSeqFrame, l_currSeqTC})
        label->setStyleSheet("background-color: " + background + "; color: lime; padding: 0 4px");
    l_currSeqFrame->setText(frameText);
    l_currSeqTC->setText(tcText);
    playback::timelineView().FollowFrame(Frame);
    if (model::frames().FrameListCount() > 0) {
        // The strips mark the player window's range while that window is visible, with its frame
        // numbers turned into 1-based positions. Otherwise they mark the last frames for instant
        // playback: 100 frames with 25 of them give 76 to 100.
        if (windows_.ramPlayer && windows_.ramPlayer->isVisible())
            RangeStripsFor(windows_.ramPlayer->rse_from->value() - model::playback().FirstFrameNumber() + 1,
                           windows_.ramPlayer->rse_to->value() - model::playback().FirstFrameNumber() + 1);
        else
            RangeStripsFor(model::frames().FrameListCount() - model::playback().InstantPlaybackLastFrames() + 1, model::frames().FrameListCount());
    }
    // The sound and the lip-sync sheet follow the shown frame; the live picture stands after the last.
    const int index = (Frame == -999 ? model::frames().FrameListCount() : Frame) - 1 + LiveOffset;
    // The index counts from 0: after 10 stored frames the live picture with a LiveOffset of 1 gets
    // 10, one past the last stored index 9. The sound is left alone while the player window is
    // visible.
    if (model::audio().AudioOpened() && !(windows_.ramPlayer && windows_.ramPlayer->isVisible()))
        playback::timelineView().ShowSoundFrame(index);
    playback::timelineView().ShowSheetFrame(index);
    if (windows_.bigTC && windows_.bigTC->isVisible())
        windows_.bigTC->ShowLabels(frameText, tcText, model::session().LowDiskSpace());
    if (windows_.simplePanel && windows_.simplePanel->isVisible())
        windows_.simplePanel->ShowLabels(frameText, tcText, model::session().LowDiskSpace());
    // The counts of the Grabber Info window, and the caption that shows them.
    playbackHost().UpdateInfo(model::frames().SequenceFrameCount());
    UpdateCaption();
}

// The slider counts from 0 and the frames from 1, which is why the code adds or takes off 1
// wherever it goes from one to the other.
void Tf_windowMIX::ShowFrameListRange()
{
    sl_play->setRange(0, model::frames().SliderTop());
}

void Tf_windowMIX::FollowFrameList()
{
    // A shorter list can push the slider's value down and so run sl_playChange. The labels are
    // therefore set afterwards, from the current frame.
    ShowFrameListRange();
    UpdateFrameDisplay(model::frames().CurrentFrame(), model::frames().FrameListCount());
}

// Tells the live picture from a stored frame by the label's text, ignoring case: both L 11 and AL
// 11 contain an l followed by a space. The wording in UpdateFrameDisplay and this test must change
// together.
bool Tf_windowMIX::LiveLabelShown() const
{
    return l_currSeqFrame->text().contains(u"l ", Qt::CaseInsensitive);
}

// Moves the slider without running sl_playChange, which would take the move for a new position.
// Frame 0 of an empty list is shown at 0.
void Tf_windowMIX::ShowSliderAtCurrentFrame()
{
    sl_play->blockSignals(true);
    sl_play->setValue(std::max(model::frames().CurrentFrame() - 1, 0));
    sl_play->blockSignals(false);
}

void Tf_windowMIX::FollowCurrentFrame()
{
    // The labels set the current frame themselves when it lies past a one-frame list.
    if (showingFrame_)
        return;
    ShowSliderAtCurrentFrame();
    // While the live label stands, only the slider follows the current frame and the label keeps
    // its live number.
    if (!LiveLabelShown())
        UpdateFrameDisplay(model::frames().CurrentFrame(), model::frames().FrameListCount());
}

// The common end of stepping, pausing and releasing the slider: it brings the slider, labels,
// strips and picture to the current frame. The caller sets that frame first.
void Tf_windowMIX::ShowStoredFrame()
{
    model::session().SetPlaybackRunning(false);
    model::session().SetMultiGrabOpen(false);
    // The two flags above are cleared even if this returns. The picture stays as it is while a
    // gate is active or, outside mode 2, while no sequence is active.
    if (model::session().GateActive() || (model::project().AppMode() != 2 && playbackHost().ActiveSequenceIndex() < 0))
        return;
    ShowSliderAtCurrentFrame();
    UpdateFrameDisplay(model::frames().CurrentFrame(), model::frames().FrameListCount());
    DrawSliderBookmarks();
    // The stored layer of the frame now current; without Automix or the keyer the layer stays as it is.
    if (PlaybackHost& host = playbackHost(); host.Present()) {
        // The first case that fits decides. The difference view goes before all others and builds
        // its layer with level 0 instead of OnionLevel.
        if (cb_difference->isChecked())
            host.BuildOnionPicture(host.fi_shot(), model::frames().lb_files(), 0, model::frames().CurrentFrame());
        else if (model::project().AppMode() == 4)
            host.BuildOnionPicture(host.fi_shot(), model::frames().lb_files(), model::display().OnionLevel(), model::frames().CurrentFrame());
        else if (cb_ahm->isChecked() && model::busy().GrabberReady())
            mi_storedClick();
        else if (windows_.keyer && windows_.keyer->cb_keyer->isChecked())
            host.BuildOnionPicture(host.fi_shot(), model::frames().lb_files(), model::display().OnionLevel(), model::frames().CurrentFrame());
        // The render comes after the layer has been rebuilt, or it would still show the old one.
        host.t_Grabber2Timer();
    }
    // A load that ended without playing leaves no note behind.
    HideLoadingNotes(p_loadingRam, windows_.auxMonitor);
    HideEvfOff();
    if (windows_.zoom)
        windows_.zoom->FollowShownFrame();
    // The drag is over, so the next release without a move counts as a click in sl_playMouseUp.
    SliderMoved = false;
    // A player that is not playing would go on covering the stored picture.
    if (TRAMPlayer* player = CurrentRamPlayer(this); player && !player->Playing)
        player->hide();
}

// In mode 6 this moves the slider to the start of the player window's range and leaves the current
// frame alone. Otherwise it makes frame 1 current, or 0 when the list is empty.
void Tf_windowMIX::b_firstClick()
{
    if (model::project().AppMode() == 6 && windows_.ramPlayer) {
        // The stop must come before the slider moves, because sl_playChange seeks only a player
        // that is not playing.
        if (TRAMPlayer* player = CurrentRamPlayer(this))
            player->Stop();
        windows_.ramPlayer->b_cancel->setText("&Exit");
        // The range holds frame numbers and the slider positions from 0: a start of 105 with a
        // first number of 100 gives 5. The change seeks the player through sl_playChange.
        sl_play->setValue(windows_.ramPlayer->rse_from->value() - model::playback().FirstFrameNumber());
        return;
    }
    if (model::session().PlaybackRunning())
        mi_pauseClick();
    if (!playbackHost().SequenceArmedOrReviewed())
        return;
    // A stored frame is shown from here on, so the offset that stands for the live picture goes
    // back to 0.
    LiveOffset = 0;
    model::frames().SetCurrentFrame(model::frames().FrameListCount() > 0 ? 1 : 0);
    ShowStoredFrame();
}

// The counterpart of b_firstClick for the end of the range or of the list. An empty list gives
// frame 0, which is its count.
void Tf_windowMIX::b_lastClick()
{
    if (model::project().AppMode() == 6 && windows_.ramPlayer) {
        if (TRAMPlayer* player = CurrentRamPlayer(this))
            player->Stop();
        windows_.ramPlayer->b_cancel->setText("&Exit");
        sl_play->setValue(windows_.ramPlayer->rse_to->value() - model::playback().FirstFrameNumber());
        return;
    }
    if (model::session().PlaybackRunning())
        mi_pauseClick();
    if (!playbackHost().SequenceArmedOrReviewed())
        return;
    LiveOffset = 0;
    model::frames().SetCurrentFrame(model::frames().FrameListCount());
    ShowStoredFrame();
}

void Tf_windowMIX::b_prevClick()
{
    if (model::project().AppMode() == 6 && windows_.ramPlayer) {
        if (TRAMPlayer* player = CurrentRamPlayer(this))
            player->Stop();
        windows_.ramPlayer->b_cancel->setText("&Exit");
        // The slider keeps the value within its own limits, and sl_playChange holds it within the
        // player window's range.
        sl_play->setValue(sl_play->value() - 1);
        return;
    }
    if (model::session().PlaybackRunning())
        mi_pauseClick();
    if (!playbackHost().SequenceArmedOrReviewed() || model::frames().CurrentFrame() < 1)
        return;
    const QStringList& files = model::frames().lb_files();
    if (model::session().SkipXFrames() && model::frames().CurrentFrame() >= 2 && model::frames().CurrentFrame() <= files.size()) {
        // Back one frame, then to the first frame of its run of equal files.
        int frame = model::frames().CurrentFrame() - 1;
        // files counts from 0, so files[frame - 1] belongs to frame. With the files a, b, b, b, c
        // and frame 5 current, the search starts at 4 and goes back to 2, the first b.
        while (frame >= 2 && files[frame - 2] == files[frame - 1])
            --frame;
        model::frames().SetCurrentFrame(frame);
    } else if (model::frames().CurrentFrame() >= 2) {
        model::frames().SetCurrentFrame(model::frames().CurrentFrame() - 1);
    }
    // The skip holds for one step only and is used up even if there was no run of equal files.
    model::session().SetSkipXFrames(false);
    LiveOffset = 0;
    // Mode 4 gets the new frame through the frame list's signal alone, without a rebuilt layer or
    // a render.
    if (model::project().AppMode() != 4)
        ShowStoredFrame();
}

void Tf_windowMIX::b_nextClick()
{
    if (model::project().AppMode() == 6 && windows_.ramPlayer) {
        if (TRAMPlayer* player = CurrentRamPlayer(this))
            player->Stop();
        windows_.ramPlayer->b_cancel->setText("&Exit");
        sl_play->setValue(sl_play->value() + 1);
        return;
    }
    if (model::session().PlaybackRunning())
        mi_pauseClick();
    if (!playbackHost().SequenceArmedOrReviewed())
        return;
    const QStringList& files = model::frames().lb_files();
    // On the last frame, with this setting checked, a step forward leads to the live picture. The
    // current frame stays the last one; only LiveOffset, tb and the labels change.
    if (MenuChecked(mainmenu::id::AutoHalfmix1) && model::frames().CurrentFrame() == model::frames().FrameListCount()) {
        LiveOffset = 1;
        tb->setValue(tb->maximum());
        UpdateFrameDisplay(-999, model::frames().FrameListCount());
        return;
    }
    if (model::frames().CurrentFrame() < model::frames().FrameListCount()) {
        if (model::session().SkipXFrames() && model::frames().FrameListCount() >= 2 && model::frames().CurrentFrame() >= 1 && model::frames().CurrentFrame() <= files.size()) {
            int frame = model::frames().CurrentFrame();
            // Looks for the first file that differs from the current one. With a, a, a, b and
            // frame 1 current, the loop stops at 3 and frame 4 becomes current. If the run lasts
            // to the end of the list, the limit below stops at the last frame.
            while (frame < model::frames().FrameListCount() && files[frame] == files[model::frames().CurrentFrame() - 1])
                ++frame;
            model::frames().SetCurrentFrame(std::min(frame + 1, model::frames().FrameListCount()));
        } else {
            model::frames().SetCurrentFrame(model::frames().CurrentFrame() + 1);
        }
        model::session().SetSkipXFrames(false);
        LiveOffset = 0;
        if (model::project().AppMode() != 4)
            ShowStoredFrame();
    }
}

// Ends playback of any kind. Mode 6 only stops the player and returns; elsewhere a load is
// cancelled, a running sequence is ended and the stored frame is shown.
void Tf_windowMIX::mi_pauseClick()
{
    model::session().SetPlaybackRunning(false);
    mi_pause->setChecked(true);
    // Taken before the steps below can change the current frame.
    PlaybackReturnFrame = model::frames().CurrentFrame();
    TRAMPlayer* player = CurrentRamPlayer(this);
    if (model::project().AppMode() == 6) {
        if (player)
            player->Stop();
        if (windows_.ramPlayer)
            windows_.ramPlayer->b_cancel->setText("&Exit");
        return;
    }
    if (player && player->Loading()) {
        player->CancelLoad();
        // The cache goes with the cancelled load, so the next play does not count on frames that
        // were not loaded.
        player->InvalidateCache();
        player->Stop();
        player->hide();
    }
    if (windows_.ramPlayer && windows_.ramPlayer->SequenceRunning()) {
        if (player)
            player->Stop();
        windows_.ramPlayer->EndSequence();
    }
    // An empty list has no frame to stand on, and 0 is the value used for that.
    if (model::frames().FrameListCount() == 0)
        model::frames().SetCurrentFrame(0);
    if (model::project().AppMode() != 4)
        ShowStoredFrame();
    if (player && player->Playing) {
        player->Stop();
        player->hide();
    }
}

// Unlike the other play buttons, this one works as a switch: pressed during playback it pauses
// instead of starting over.
void Tf_windowMIX::mi_playLoopClick()
{
    TRAMPlayer* player = CurrentRamPlayer(this);
    if (!player)
        return;
    if (player->Playing || (windows_.ramPlayer && windows_.ramPlayer->SequenceRunning())) {
        player->Stop();
        mi_pauseClick();
        return;
    }
    player->PingLoop = false;
    player->Loop = true;
    player->RevPlay = false;
    mi_playLoop->setChecked(true);
    StartInstantPlayback();
}

// Stops what is playing and starts back-and-forth play. Loop is not set here, because
// StartInstantPlayback switches it on for PingLoop.
void Tf_windowMIX::mi_playPPClick()
{
    TRAMPlayer* player = CurrentRamPlayer(this);
    if (!player)
        return;
    player->Stop();
    player->PingLoop = true;
    player->RevPlay = false;
    mi_playPP->setChecked(true);
    StartInstantPlayback();
}

void Tf_windowMIX::mi_playEndClick()
{
    TRAMPlayer* player = CurrentRamPlayer(this);
    if (!player)
        return;
    player->Stop();
    // With all three flags off the player runs forward, once.
    player->RevPlay = player->Loop = player->PingLoop = false;
    mi_play->setChecked(true);
    StartInstantPlaybackOnce();
}

void Tf_windowMIX::mi_playRevClick()
{
    TRAMPlayer* player = CurrentRamPlayer(this);
    if (!player)
        return;
    player->Stop();
    player->RevPlay = true;
    player->Loop = player->PingLoop = false;
    mi_playRev->setChecked(true);
    StartInstantPlaybackOnce();
}

// Starts playback that may repeat; the caller has set PingLoop and RevPlay. It needs a player, the
// settings window and the player window, and does nothing if one of them is missing.
void Tf_windowMIX::StartInstantPlayback()
{
    TRAMPlayer* player = CurrentRamPlayer(this);
    if (!player || !windows_.dpSets || !windows_.ramPlayer)
        return;
    // In mode 6 the player runs directly on the player window's range and always loops; the
    // session's playback flag is not set.
    if (model::project().AppMode() == 6) {
        windows_.ramPlayer->cb_qualityChange();
        player->Loop = true;
        windows_.ramPlayer->b_cancel->setText("&Stop");
        player->Play();
        return;
    }
    windows_.dpSets->FormShow();
    // Fewer than two frames give nothing to play, and a playback already under way is not started
    // twice.
    if (model::session().PlaybackRunning() || model::project().AppMode() == 1 || model::project().AppMode() == 4 || model::frames().FrameListCount() < 2)
        return;
    model::session().SetPlaybackRunning(true);
    ForceFolderForPlayback();
    // The cached frames may no longer match a changed timeline. The flag is cleared afterwards, so
    // an unchanged timeline keeps its cache the next time.
    if (TimelineChanged)
        player->InvalidateCache();
    TimelineChanged = false;
    model::playback().SetInstantPlaybackAddLive(windows_.dpSets->cb_live->isChecked());
    model::playback().SetInstantPlaybackTo(model::frames().FrameListCount());
    // A start beyond the end of the list is moved back so that the last frames play: a start of 80
    // in a list of 50, with 25 last frames, becomes 26.
    if (model::playback().InstantPlaybackFrom() > model::playback().InstantPlaybackTo())
        model::playback().SetInstantPlaybackFrom(model::frames().FrameListCount() - model::playback().InstantPlaybackLastFrames() + 1);
    // A list shorter than the number of last frames would give a start below 1.
    model::playback().SetInstantPlaybackFrom(std::max(model::playback().InstantPlaybackFrom(), 1));
    // Back-and-forth play repeats even if the loop setting is unchecked.
    player->Loop = windows_.dpSets->cb_loop->isChecked() || player->PingLoop;
    windows_.ramPlayer->PlaySequence(model::session().PlayFromXseq());
}

// Starts playback that runs once, in the direction the caller has put into RevPlay. The same three
// objects are needed as in StartInstantPlayback.
void Tf_windowMIX::StartInstantPlaybackOnce()
{
    TRAMPlayer* player = CurrentRamPlayer(this);
    if (!player || !windows_.dpSets || !windows_.ramPlayer)
        return;
    if (model::project().AppMode() == 6) {
        windows_.ramPlayer->cb_qualityChange();
        player->Loop = false;
        windows_.ramPlayer->b_cancel->setText("&Stop");
        // Moving the slider seeks the player through sl_playChange, which holds the position
        // within the range. Forward with a start of 5 and a first number of 1, the slider goes to
        // 2 and the player to position 0.
        if (!model::session().PlayFromXseq())
            sl_play->setValue(player->RevPlay ? windows_.ramPlayer->rse_to->value() - model::playback().FirstFrameNumber() - 2
                                              : windows_.ramPlayer->rse_from->value() - model::playback().FirstFrameNumber() - 2);
        player->Play();
        return;
    }
    if (model::session().PlaybackRunning() || model::project().AppMode() == 1 || playbackHost().ActiveSequenceIndex() < 0 || model::frames().FrameListCount() < 2)
        return;
    // Past mode 6, a single run starts in modes 0 and 2 only, while StartInstantPlayback bars just
    // modes 1 and 4.
    if (model::project().AppMode() != 0 && model::project().AppMode() != 2)
        return;
    model::session().SetPlaybackRunning(true);
    ForceFolderForPlayback();
    model::playback().SetInstantPlaybackAddLive(windows_.dpSets->cb_live->isChecked());
    if (model::playback().InstantPlaybackFrom() > model::playback().InstantPlaybackTo())
        model::playback().SetInstantPlaybackFrom(std::max(model::frames().FrameListCount() - model::playback().InstantPlaybackLastFrames() + 1, 1));
    player->Loop = false;
    if (TimelineChanged)
        player->InvalidateCache();
    TimelineChanged = false;
    windows_.ramPlayer->PlaySequence(model::session().PlayFromXseq());
}

// Called before the sequence starts, so the switch is done by then. It needs the live source on, a
// folder source in the options and the menu setting checked.
void Tf_windowMIX::ForceFolderForPlayback()
{
    if (model::live().LiveSourceOn() && model::options().FolderSource() && MenuChecked(mainmenu::id::ForceFolderPlayback1))
        SwitchToFolderSource();
}

// The same switch as for playback, but under the export's own menu setting.
void Tf_windowMIX::ForceFolderForExport()
{
    if (model::live().LiveSourceOn() && model::options().FolderSource() && MenuChecked(mainmenu::id::ForceFolderExport1))
        SwitchToFolderSource();
}

// Takes the selection as the list to play. The cache is dropped because it may hold frames of the
// normal list.
void Tf_windowMIX::BeginXseqPlayback()
{
    playback::timelineView().CopySelection();
    model::session().SetPlayFromXseq(true);
    if (TRAMPlayer* player = CurrentRamPlayer(this))
        player->InvalidateCache();
}

void Tf_windowMIX::EndXseqPlayback()
{
    // The cache is dropped only if the X-Sequencer's frames were in use, so an ordinary replay can
    // keep it. The test must come before the flag is cleared.
    if (model::session().PlayFromXseq())
        if (TRAMPlayer* player = CurrentRamPlayer(this))
            player->InvalidateCache();
    model::session().SetPlayFromXseq(false);
}

// Runs on each change of the slider's value, whether by the user or in code, unless the signals
// are blocked. The simple panel follows in every mode; mode 1 does nothing more.
void Tf_windowMIX::sl_playChange()
{
    if (windows_.simplePanel)
        windows_.simplePanel->FollowSlider(sl_play->value());
    if (model::project().AppMode() == 1)
        return;
    TRAMPlayer* player = CurrentRamPlayer(this);
    if (model::project().AppMode() == 6 && player && !player->Playing && windows_.ramPlayer) {
        const int from = windows_.ramPlayer->rse_from->value();
        // Here v is the frame number less 1, held within the range. With a first number of 1, a
        // range of 5 to 20 and the slider at 6, v is 6, the player goes to position 2 and the
        // sound to 6.
        const int v = std::clamp(sl_play->value() + model::playback().FirstFrameNumber() - 1, from - 1, windows_.ramPlayer->rse_to->value() - 1);
        player->SetPosition(v - from + 1);
        playback::timelineView().SeekSound(from - 1 + (v - from) + 1);
        return;
    }
    if (model::project().AppMode() == 4 && !model::session().PlaybackRunning() && windows_.rotoWindow)
        windows_.rotoWindow->ShowFrameAt(sl_play->value() + 1);
    // In mode 4 the labels are left alone.
    if (model::project().AppMode() != 4)
        UpdateFrameDisplay(sl_play->value() + 1, model::frames().FrameListCount());
    // During a drag a thumbnail stands in for the stored frame; the frame itself is shown on
    // release, when sl_playMouseUp calls mi_pauseClick.
    if (SliderDragging && model::project().AppMode() != 4 && !model::session().PlaybackRunning() && model::busy().GrabberReady() && tb->value() < tb->maximum())
        ShowDragPreview(sl_play->value() + 1);
}

void Tf_windowMIX::ShowDragPreview(int frame)
{
    PlaybackHost& host = playbackHost();
    // frame counts from 1, and a position outside the list has no thumbnail to show.
    if (!host.Present() || frame < 1 || frame > model::frames().lb_files().size())
        return;
    // The X-Sequencer's thumbnail of the frame, else the placeholder, else grey.
    QImage thumbnail;
    const QString thumbnails = gate_listing::ThumbnailFolder(model::folders().FrameFolder());
    const QString file = thumbnails.isEmpty() ? QString()
                                              : thumbnails + talmo_str::ChangeExt(model::frames().lb_files()[frame - 1], ".jpg");
    const QString placeholder = platform::ResourceFile(model::startup().ProgramFolder(), "nothumbnail.jpg");
    // True only if both pictures fail. The placeholder is tried only after the frame's own
    // thumbnail is missing or cannot be read.
    if ((file.isEmpty() || !QFileInfo::exists(file) || !ImageFileIO::LoadImageFile(thumbnail, file).ok()) &&
        (!QFileInfo::exists(placeholder) || !ImageFileIO::LoadImageFile(thumbnail, placeholder).ok())) {
        thumbnail = QImage(160, 120, QImage::Format_BGR888);
        thumbnail.fill(QColor(127, 127, 127));
    }
    if (model::captureSetup().LiveMixOn() && model::live().LiveStreamRunning() && model::live().LiveSourceOn()) {
        // The next live frame composes it.
        mixpicture::StretchInto(host.fi_shot(), thumbnail, host.fi_shot().rect());
        return;
    }
    if (fi_show.isNull())
        return;
    mixpicture::StretchInto(fi_show, thumbnail, fi_show.rect());
    mixpicture::RenderValues turn;
    turn.rotate180 = MenuChecked(mainmenu::id::Rotate1801);
    turn.flipHorizontal = MenuChecked(mainmenu::id::FlipHorizontal1);
    // WorkDIB goes into Orient together with the shown picture, so its size and format are matched
    // first. It is made anew only when they differ, since this runs on each step of a drag.
    if (host.WorkDIB().size() != fi_show.size() || host.WorkDIB().format() != fi_show.format())
        host.WorkDIB() = QImage(fi_show.size(), fi_show.format());
    mixpicture::Orient(turn, fi_show, host.WorkDIB());
    fi_showView->update();
}

// first and last are 1-based positions in the list. The strip depends on the slider's width, so
// the simple panel gets one worked out for its own slider.
void Tf_windowMIX::RangeStripsFor(int first, int last)
{
    // The mask drops the alpha byte and leaves red, green and blue.
    const quint32 track = sl_play->palette().color(QPalette::Button).rgb() & 0xFFFFFF;
    auto strip = mixcontrols::RangeStrip(sl_play->width(), model::frames().FrameListCount(), first, last, model::session().LowMemory(), track);
    if (windows_.simplePanel && windows_.simplePanel->isVisible())
        windows_.simplePanel->sl_playStrips->SetRange(
            mixcontrols::RangeStrip(windows_.simplePanel->sl_play->width(), model::frames().FrameListCount(), first, last, model::session().LowMemory(), track));
    sl_playStrips->SetRange(std::move(strip));
}

// Passes one flag per row, in row order, to each slider's strip. An empty list leaves the strips
// as they were.
void Tf_windowMIX::DrawSliderBookmarks()
{
    if (model::frames().FrameListCount() <= 0)
        return;
    std::vector<bool> selected;
    selected.reserve(model::frames().Rows().size());
    for (const xseq::Row& row : model::frames().Rows())
        selected.push_back(row.marked);
    sl_playStrips->SetBookmarks(mixcontrols::BookmarkStrip(sl_play->width(), model::frames().FrameListCount(), selected));
    // The simple panel gets its bookmarks even while hidden, unlike the range strip, which is
    // renewed only while the panel is visible.
    if (windows_.simplePanel)
        windows_.simplePanel->sl_playStrips->SetBookmarks(
            mixcontrols::BookmarkStrip(windows_.simplePanel->sl_play->width(), model::frames().FrameListCount(), selected));
}

void Tf_windowMIX::sl_playMouseDown(Qt::MouseButton, Qt::KeyboardModifiers modifiers)
{
    TRAMPlayer* player = CurrentRamPlayer(this);
    // Stopped first, because in mode 6 sl_playChange does not seek a playing player.
    if (player && player->Playing)
        player->Stop();
    if (model::project().AppMode() == 6 && windows_.ramPlayer) {
        windows_.ramPlayer->b_cancel->setText("&Exit");
        playback::timelineView().PauseSound();
        playback::timelineView().SeekSound(windows_.ramPlayer->rse_from->value() - 1 + sl_play->value() -
                                           (model::playback().FirstFrameNumber() - 1));
    }
    // The player would otherwise cover the picture in which the drag is shown.
    if (model::project().AppMode() == 0 && player)
        player->hide();
    if (modifiers & Qt::ShiftModifier) {
        // Shift starts a selection at the frame current before the drag; sl_playMouseUp closes it
        // at the frame reached.
        SelectionAnchor = model::frames().CurrentFrame();
        playback::timelineView().StartRange(model::frames().FrameListCount() - 1);
    }
    // Only while this is true does sl_playChange show previews and sl_playMouseMove take a move
    // for a drag.
    SliderDragging = true;
}

// Tells a drag from a click, which sl_playMouseUp turns into a frame in different ways.
void Tf_windowMIX::sl_playMouseMove()
{
    if (model::project().AppMode() != 1 && model::project().AppMode() != 6 && SliderDragging)
        SliderMoved = true;
}

void Tf_windowMIX::sl_playMouseUp(int x, Qt::KeyboardModifiers modifiers)
{
    // In these modes the release must not change the current frame, but the drag still has to end.
    if (model::project().AppMode() == 1 || model::project().AppMode() == 6) {
        SliderDragging = false;
        return;
    }
    if (playbackHost().SequenceArmedOrReviewed()) {
        // A click without a drag jumps to the frame under the pointer, as a drag ending there would.
        const int frame = SliderMoved ? sl_play->value() + 1
                                      : int(qint64(sl_play->maximum()) * std::max(x, 0) / std::max(sl_play->width(), 1)) + 1;
        // A click at x 200 on a slider 400 wide with a maximum of 99 gives 49 + 1, so frame 50.
        // The product is 64-bit so that it cannot overflow, and the limits cover a pointer beyond
        // the slider's ends.
        model::frames().SetCurrentFrame(std::clamp(frame, 1, std::max(model::frames().FrameListCount(), 1)));
        // Stops what is running and, except in mode 4, shows the new frame through
        // ShowStoredFrame.
        mi_pauseClick();
    }
    SliderDragging = false;
    // Without the focus the slider no longer takes the arrow keys.
    sl_play->clearFocus();
    // The X-Sequencer rows between the two Shift-clicks become selected.
    if (modifiers & Qt::ShiftModifier)
        playback::timelineView().SelectFrames(SelectionAnchor, model::frames().CurrentFrame());
}

void Tf_windowMIX::sl_playDblClick()
{
    playback::timelineView().ClearSelection();
}

// Runs on the press, before the button's own click. A plain left press only ends X-Sequencer
// playback, so the click that follows plays the normal list; with Alt the selection is taken and
// the given play handler runs at once.
void Tf_windowMIX::PlayButtonMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                       void (Tf_windowMIX::*click)())
{
    if (button == Qt::RightButton) {
        mainmenu::menu().Run(mainmenu::id::DiskPlaybackSettings1);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    // Ended before Alt is looked at, so the selection is copied afresh for each Alt press and an
    // earlier one does not stay in use.
    EndXseqPlayback();
    if (modifiers & Qt::AltModifier) {
        BeginXseqPlayback();
        (this->*click)();
    }
}

void Tf_windowMIX::mi_playMouseDown(Qt::MouseButton b, Qt::KeyboardModifiers m)
{
    PlayButtonMouseDown(b, m, &Tf_windowMIX::mi_playEndClick);
}

void Tf_windowMIX::mi_playLoopMouseDown(Qt::MouseButton b, Qt::KeyboardModifiers m)
{
    PlayButtonMouseDown(b, m, &Tf_windowMIX::mi_playLoopClick);
}

void Tf_windowMIX::mi_playPPMouseDown(Qt::MouseButton b, Qt::KeyboardModifiers m)
{
    PlayButtonMouseDown(b, m, &Tf_windowMIX::mi_playPPClick);
}

void Tf_windowMIX::mi_playRevMouseDown(Qt::MouseButton b, Qt::KeyboardModifiers m)
{
    PlayButtonMouseDown(b, m, &Tf_windowMIX::mi_playRevClick);
}

// Returns true if the widget must not get the event itself. A double click on the slider clears
// the selection and is still passed on.
bool Tf_windowMIX::TransportEvent(QObject* watched, QEvent* event)
{
    if (watched == sl_play && event->type() == QEvent::MouseButtonDblClick) {
        sl_playDblClick();
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    using Down = void (Tf_windowMIX::*)(Qt::MouseButton, Qt::KeyboardModifiers);
    const std::pair<QObject*, Down> buttons[] = {{mi_play, &Tf_windowMIX::mi_playMouseDown},
                                                 {mi_playLoop, &Tf_windowMIX::mi_playLoopMouseDown},
                                                 {mi_playPP, &Tf_windowMIX::mi_playPPMouseDown},
                                                 {mi_playRev, &Tf_windowMIX::mi_playRevMouseDown}};
    for (const auto& [button, down] : buttons)
        if (watched == button) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            (this->*down)(mouse->button(), mouse->modifiers());
            // With Alt the click has run already; the right button opens the settings instead.
            return mouse->button() == Qt::RightButton || (mouse->modifiers() & Qt::AltModifier);
        }
    return false;
}

// A key moves the slider without making its frame current, so this does it on release. If the
// slider already stands at the current frame, nothing is loaded again.
void Tf_windowMIX::sl_playKeyUp()
{
    sl_play->clearFocus();
    if (model::project().AppMode() == 1 || model::project().AppMode() == 4 || model::project().AppMode() == 6)
        return;
    if (model::session().PlaybackRunning())
        mi_pauseClick();
    if (sl_play->value() + 1 != model::frames().CurrentFrame() && playbackHost().SequenceArmedOrReviewed()) {
        model::frames().SetCurrentFrame(sl_play->value() + 1);
        ShowStoredFrame();
    }
}

// The live picture rests while the player runs, unless a time lapse is armed.
void Tf_windowMIX::RAMStart()
{
    HideLoadingNotes(p_loadingRam, windows_.auxMonitor);
    if (playbackHost().Present() && !playbackHost().TimeLapseArmed())
        model::live().Pause();
}

void Tf_windowMIX::RAMStop()
{
    if (model::audio().AudioOpened())
        playback::timelineView().PauseSound();
    model::live().Resume();
    // mi_pauseClick may have ended the sequence already, so it is ended here only if it still
    // runs.
    if (windows_.ramPlayer && windows_.ramPlayer->SequenceRunning())
        windows_.ramPlayer->EndSequence();
}

void Tf_windowMIX::RAMStartLive()
{
    model::live().Resume();
}

void Tf_windowMIX::RAMStopLive()
{
    model::live().Pause();
    // An empty label no longer counts as live in LiveLabelShown, so FollowCurrentFrame renews the
    // labels again. The timecode keeps its last text.
    l_currSeqFrame->clear();
    if (windows_.simplePanel)
        windows_.simplePanel->ShowLabels({}, l_currSeqTC->text(), model::session().LowDiskSpace());
}

void Tf_windowMIX::RAMLiveView()
{
    // Shows the live picture's number, counted on from the last stored frame.
    UpdateFrameDisplay(-999, model::frames().FrameListCount());
}

// The end of a loop changes nothing in this window, though WirePlayer sets the callback like the
// others.
void Tf_windowMIX::RAMLoopEnd() {}

// A click on the picture calls Play directly, without the preparation in StartInstantPlayback, so
// the loop and direction flags stay as they were last set.
void Tf_windowMIX::RAMClick()
{
    if (TRAMPlayer* player = CurrentRamPlayer(this))
        player->Play();
}
