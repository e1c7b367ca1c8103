/*
 * Lets the user choose a range of frames, a resolution and a rate, loads them into a RAM player
 * and plays them; PlaySequence drives the same player with settings from outside the dialog. Both
 * paths pass settings to the player, set OnLoaded and OnTick, call LoadRange and start playing
 * from the load callback. The player has one slot for each callback, so the path that starts last
 * owns it. Project mode 6 marks the dialog path as active, sequenceRunning_ the other. Both change
 * the cursor and the mix window's caption and must restore them when the load ends.
 */
#include "playback/ram_player_window.h"

#include "core/caption_bar.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/my_dialogs.h"
#include "core/spin_edit.h"
#include "model/options.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/session.h"
#include "platform/memory_info.h"
#include "playback/instant_playback_window.h"
#include "playback/mix_window.h"
#include "playback/playback_host.h"
#include "playback/ram_play.h"
#include "playback/ram_player.h"
#include "playback/timeline_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

// Shared by both ways of loading: cb_qualityChange sets it and PrepareLoad hands it to the player.
int RamQualityDivisor = 1;
int PlaybackReturnFrame = 0;

// The active player wins over the mix window's own; null when there is neither. Callers ask again
// after FindRamPlayer instead of keeping the pointer they had.
TRAMPlayer* CurrentRamPlayer(const Tf_windowMIX* mix)
{
    if (model::playback().ActiveRamPlayer())
        return model::playback().ActiveRamPlayer();
    return mix ? mix->RAM : nullptr;
}

namespace {

QCheckBox* Check(QWidget* parent, const char* name, const char* caption, bool checked = false)
{
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(name);
    check->setChecked(checked);
    return check;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// The extension of the frame files the player reads.
QString FrameExtension()
{
    // The count of frames to load and the load itself both take the extension from here, so they
    // work on the same names.
    return model::captureSetup().SetupMode() == 1 && !model::project().CurrentSequence().file.Extension.isEmpty()
        ? model::project().CurrentSequence().file.Extension
        : QStringLiteral(".jpg");
}

bool MenuChecked(mainmenu::MenuId name)
{
    return mainmenu::menu().Checked(name);
}

}  // namespace

Tf_ramPlayer::Tf_ramPlayer(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_ramPlayer");
    setWindowTitle("RAM Player");
    // Closing this dialog as the last open window must not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The settings sit on a panel of their own so that they can be locked as one during a load
    // while the Stop and Flush buttons stay usable.
    p_sets = new QWidget(this);
    p_sets->setObjectName("p_sets");
    cb_quality = new QComboBox(p_sets);
    cb_quality->setObjectName("cb_quality");
    cb_quality->addItems({"Full", "Half", "Quarter", "Custom"});
    rse_qcus = Spin(p_sets, "rse_qcus", 3, 20, 5);
    rse_from = Spin(p_sets, "rse_from", 0, 999999, 0);
    rse_to = Spin(p_sets, "rse_to", 0, 999999, 0);
    b_setAll = Button(p_sets, "b_setAll", "&All");
    rse_last = Spin(p_sets, "rse_last", 1, 999999, 15);
    n_setLast = Button(p_sets, "n_setLast", "&Set");
    rse_rate = Spin(p_sets, "rse_rate", 1, 60, 25);
    rse_step = Spin(p_sets, "rse_step", 1, 1, 1);
    cb_loop = Check(p_sets, "cb_loop", "&Loop", true);
    cb_loop->hide();
    cb_live = Check(p_sets, "cb_live", "Add Live Ca&mera as last frame");
    cb_smooth = Check(p_sets, "cb_smooth", "Smooth Resize");
    cb_RAMAudioplay = Check(p_sets, "cb_RAMAudioplay", "Audio play");
    b_ok = Button(this, "b_ok", "&Load");
    b_ok->setToolTip("Load sequence to RAM");
    b_cancel = Button(this, "b_cancel", "&Exit");
    b_cancel->setToolTip("Exit RAM Player");
    b_freeRam = Button(this, "b_freeRam", "&Flush RAM");
    l_free = new QLabel("-", this);
    l_toload = new QLabel("-", this);
    l_loaded = new QLabel("-", this);
    t_loader.setInterval(300);

    auto row = [](std::initializer_list<QWidget*> widgets) {
        auto* line = new QHBoxLayout;
        for (QWidget* w : widgets)
            line->addWidget(w);
        line->addStretch();
        return line;
    };
    auto* sets = new QFormLayout(p_sets);
    sets->addRow("Resolution:", cb_quality);
    sets->addRow("custom: 1 /", rse_qcus);
    auto* range = row({new QLabel("from:"), rse_from, new QLabel("to:"), rse_to, b_setAll});
    sets->addRow(range);
    sets->addRow(row({new QLabel("last:"), rse_last, new QLabel("frames."), n_setLast}));
    sets->addRow(row({new QLabel("FPS:"), rse_rate, new QLabel("step:"), rse_step}));
    sets->addRow(cb_live);
    sets->addRow(cb_smooth);
    sets->addRow(cb_RAMAudioplay);
    auto* layout = new QVBoxLayout;
    p_caption = PutCaptionBarAbove(this, layout);
    layout->addWidget(new QLabel("Please specify RAM Playback options."));
    layout->addWidget(p_sets);
    auto* figures = new QFormLayout;
    figures->addRow("Free RAM for about:", l_free);
    figures->addRow("Frames to load:", l_toload);
    figures->addRow("Loaded:", l_loaded);
    layout->addLayout(figures);
    layout->addLayout(row({b_ok, b_cancel, b_freeRam}));

    // Connected last, so the values and lists set above do not run the handlers.
    connect(cb_quality, &QComboBox::currentIndexChanged, this, [this] { cb_qualityChange(); });
    connect(rse_qcus, &QSpinBox::valueChanged, this, [this] { cb_qualityChange(); });
    connect(rse_from, &QSpinBox::valueChanged, this, [this] { rse_fromChange(); });
    connect(rse_to, &QSpinBox::valueChanged, this, [this] { rse_fromChange(); });
    connect(rse_step, &QSpinBox::valueChanged, this, [this] { cb_qualityChange(); });
    connect(b_setAll, &QPushButton::clicked, this, [this] { b_setAllClick(); });
    connect(n_setLast, &QPushButton::clicked, this, [this] { n_setLastClick(); });
    connect(b_ok, &QPushButton::clicked, this, [this] { b_okClick(); });
    connect(b_cancel, &QPushButton::clicked, this, [this] { b_cancelClick(); });
    connect(b_freeRam, &QPushButton::clicked, this, [this] { b_freeRamClick(); });
    connect(&t_loader, &QTimer::timeout, this, [this] { t_loaderTimer(); });
}

void Tf_ramPlayer::EstimateFreeFrames()
{
    RamQualityDivisor = std::max(RamQualityDivisor, 1);
    // Without an armed or reviewed sequence the capture size, else the current source's.
    int width = model::display().CaptureWidth(), height = model::display().CaptureHeight();
    if (playbackHost().SequenceArmedOrReviewed())
        if (const std::optional<QSize> source = playbackHost().CurrentSourceSize()) {
            width = source->width();
            height = source->height();
        }
    const platform::MemoryStatus memory = platform::MemoryInfo::current().query();
    // A failed query counts as no free memory, which gives 0 frames, so that any number of frames
    // to load shows in red.
    FreeFrames = ramplay::FreeFrames(memory.ok ? memory.availableBytes : 0, width, height, RamQualityDivisor);
    l_free->setText(ramplay::FreeFramesText(FreeFrames));
}

void Tf_ramPlayer::cb_qualityChange()
{
    RamQualityDivisor = QualityDivisor(cb_quality->currentIndex(), rse_qcus->value());
    // The divisor reaches the player even while the dialog is hidden; only the figures below need
    // it on screen.
    if (TRAMPlayer* player = CurrentRamPlayer(windows_.mix))
        player->QualityDiv = RamQualityDivisor;
    if (!isVisible() || !playbackHost().Present())
        return;
    EstimateFreeFrames();
    // Frame numbers become 1-based list entries: with a first number of 1001, frame 1010 is entry
    // 10. A file named by several entries counts once, since it takes one picture in the cache.
    const int toLoad = ramplay::CountUniqueFiles(model::frames().lb_files(), rse_from->value() - model::playback().FirstFrameNumber() + 1,
                                                 rse_to->value() - model::playback().FirstFrameNumber() + 1, rse_step->value(),
                                                 FrameExtension());
    l_toload->setText(QString::number(toLoad));
    l_toload->setStyleSheet(toLoad > FreeFrames ? "color: red" : "color: black");
}

void Tf_ramPlayer::rse_fromChange()
{
    // Each box limits the other, so from never passes to. Code that sets both therefore has to
    // mind the order.
    rse_from->setMaximum(rse_to->value());
    rse_to->setMinimum(rse_from->value());
    rse_step->setMaximum(std::max(rse_to->value() - rse_from->value(), 1));
    cb_qualityChange();
}

void Tf_ramPlayer::b_setAllClick()
{
    rse_to->setValue(model::frames().FrameListCount() + model::playback().FirstFrameNumber() - 1);
    rse_from->setValue(model::playback().FirstFrameNumber());
    cb_qualityChange();
}

void Tf_ramPlayer::n_setLastClick()
{
    // to has to be set first, since its old value caps from: with 1 to 10 chosen out of 100
    // frames, the last 15 start at 86, which from cannot take while to is 10.
    rse_to->setValue(model::frames().FrameListCount() + model::playback().FirstFrameNumber() - 1);
    // The list entry is held to 1 or more before the frame number is formed: 5 frames with 15
    // asked for give max(-9, 1) = 1, the first frame.
    rse_from->setValue(std::max(model::frames().FrameListCount() - rse_last->value() + 1, 1) + model::playback().FirstFrameNumber() - 1);
    cb_qualityChange();
}

void Tf_ramPlayer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (TRAMPlayer* player = CurrentRamPlayer(windows_.mix))
        player->Stop();
    if (cb_quality->currentIndex() < 0)
        cb_quality->setCurrentIndex(0);
    rse_last->setValue(15);
    rse_rate->setValue(std::clamp<int>(model::options().FpsBase(), 1, 60));
    // Mode 6 stands for this dialog: LoadDone plays and FollowDialog acts only while it is set,
    // and closeEvent sets 0 again.
    model::project().SetMode(6);
    p_sets->setEnabled(true);
    b_ok->setEnabled(true);
    l_loaded->setText("- ");
    // The handlers have narrowed both boxes to each other's values, so the full range is opened
    // before a new to and then a new from go in.
    rse_from->setRange(0, 999999);
    rse_to->setRange(0, 999999);
    rse_to->setValue(model::frames().FrameListCount() + model::playback().FirstFrameNumber() - 1);
    // With first number 1, current frame 20 and 15 last frames this gives 5; near the start it
    // falls below the first number and is raised to it below.
    int from = model::frames().CurrentFrame() - rse_last->value() + model::playback().FirstFrameNumber() - 1;
    // A start equal to the end would leave a single frame, too few to play, so the range starts at
    // the first frame instead.
    if (from == rse_to->value())
        from = model::playback().FirstFrameNumber();
    rse_from->setValue(std::max(from, model::playback().FirstFrameNumber()));
    rse_step->setMaximum(std::max(model::frames().FrameListCount(), 1));
    rse_step->setValue(1);
    rse_last->setMaximum(std::max(model::frames().FrameListCount(), 1));
    cb_qualityChange();
    cb_live->setEnabled(!(model::captureSetup().SetupMode() == 1 && !model::live().LiveStreamRunning()));
    playbackHost().KeepFormOnScreen(this, false);
}

void Tf_ramPlayer::PrepareLoad(TRAMPlayer* player, bool smooth)
{
    // The caller has checked that the mix window exists. All of this has to be set before
    // LoadRange, which hands the settings to the loader; later changes do not reach pictures
    // already in the cache.
    windows_.mix->WirePlayer(player);
    player->MaskH = model::display().MaskChoice() >= 1 ? model::display().MaskHeight() : 0;
    player->MaskW = model::display().MaskChoice() >= 1 ? model::display().MaskWidth() : 0;
    player->StretchFilter = smooth ? ramframes::sfSpline : ramframes::sfNearest;
    player->Rotate180 = MenuChecked(mainmenu::id::Rotate1801);
    player->FlipH = MenuChecked(mainmenu::id::FlipHorizontal1);
    player->Ext = FrameExtension();
    player->QualityDiv = RamQualityDivisor;
}

void Tf_ramPlayer::b_okClick()
{
    TRAMPlayer* player = CurrentRamPlayer(windows_.mix);
    PlaybackHost& host = playbackHost();
    if (!player || !host.Present() || !windows_.mix)
        return;
    // A start below the first frame names no file.
    if (rse_from->value() < model::playback().FirstFrameNumber()) {
        myDialogs::MessageDlg(QString("The first frame is %1.").arg(model::playback().FirstFrameNumber()), myDialogs::mtInformation,
                              myDialogs::mbOKOnly, 0);
        return;
    }
    // Kept for closeEvent, which puts the check back.
    savedMixLive_ = windows_.mix->cb_live->isChecked();
    windows_.mix->cb_live->setChecked(false);
    model::project().SetMode(6);
    if (!cb_live->isChecked())
        model::live().Pause();
    host.FindRamPlayer();
    player = CurrentRamPlayer(windows_.mix);
    t_loader.start();
    b_ok->setEnabled(false);
    p_sets->setEnabled(false);
    b_cancel->setText("&Stop");
    l_loaded->setText("loading ...");
    savedMixCaption_ = windows_.mix->windowTitle();
    windows_.mix->setWindowTitle("Loading RAM Buffer ...");
    windows_.mix->l_currSeqFrame->setText("RAM...");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PrepareLoad(player, cb_smooth->isChecked());
    windows_.mix->ShowPlayer();
    player->Loop = cb_loop->isChecked();
    player->Delay = ramplay::DelayForRate(rse_rate->value(), model::options().FpsBase());
    player->LiveTicks = std::max(model::playback().InstantPlaybackLiveTicks(), 1);
    // Set before LoadRange, which calls OnLoaded before it returns when every file is already
    // cached. The cursor and caption that LoadDone restores are in place by then too.
    player->OnLoaded = [this] { LoadDone(); };
    player->OnTick = [this] { FollowDialog(); };
    player->LoadRange(model::folders().FrameFolder(), model::frames().lb_files(), rse_from->value() - model::playback().FirstFrameNumber() + 1,
                      rse_to->value() - model::playback().FirstFrameNumber() + 1, rse_step->value(),
                      cb_live->isChecked() && model::live().LiveStreamRunning(), &model::live().Image1());
}

void Tf_ramPlayer::LoadDone()
{
    TRAMPlayer* player = CurrentRamPlayer(windows_.mix);
    // The display is put back before the mode check, so a load that ends after the mode has
    // changed does not leave the wait cursor or the loading caption.
    windows_.mix->setWindowTitle(savedMixCaption_);
    t_loader.stop();
    l_loaded->setText(QString::number(player->CachedCount - (cb_live->isChecked() ? 1 : 0)));
    QApplication::restoreOverrideCursor();
    if (model::project().AppMode() != 6)
        return;
    player->Play();
    b_cancel->setText("&Stop");
    // Play refuses a list of fewer than two positions; Playing is then false and the settings open
    // again.
    b_ok->setEnabled(!player->Playing);
    p_sets->setEnabled(!player->Playing);
}

void Tf_ramPlayer::FollowDialog()
{
    TRAMPlayer* player = CurrentRamPlayer(windows_.mix);
    if (model::project().AppMode() != 6 || !player)
        return;
    // The 1-based list entry of the frame played: step 2, position 3, from 1010 and first number
    // 1001 give 6 + 1010 - 1001 + 1 = 16. The slider counts from 0 and gets 15.
    const int p = rse_step->value() * player->Position + rse_from->value() - model::playback().FirstFrameNumber() + 1;
    if (p < model::frames().FrameListCount())
        windows_.mix->cb_live->setChecked(false);
    if (player->Playing)
        windows_.mix->sl_play->setValue(p - 1);
}

void Tf_ramPlayer::t_loaderTimer()
{
    if (model::session().Closing())
        return;
    // CachedCount stays 0 until the load ends, so progress is read from the pictures themselves,
    // those kept from an earlier load included.
    if (TRAMPlayer* player = CurrentRamPlayer(windows_.mix))
        l_loaded->setText(QString("loading (%1) ...").arg(player->Bitmaps.size()));
}

void Tf_ramPlayer::b_cancelClick()
{
    t_loader.stop();
    TRAMPlayer* player = CurrentRamPlayer(windows_.mix);
    // Taken before Stop changes it: a press while busy stops the player and empties the cache but
    // leaves the dialog open, and a press while idle closes it.
    const bool busy = player && (player->Loading() || player->Playing);
    if (busy) {
        player->Stop();
        player->CancelLoad();
        b_ok->setEnabled(true);
        p_sets->setEnabled(true);
        b_cancel->setText("&Exit");
    }
    if (player)
        player->Clear();
    if (!model::session().Closing())
        model::live().Resume();
    EstimateFreeFrames();
    if (!busy)
        close();
}

void Tf_ramPlayer::b_freeRamClick()
{
    TRAMPlayer* player = CurrentRamPlayer(windows_.mix);
    // While playing, the cancel path stops, relabels the button and unlocks the settings; being
    // busy, it does not close the dialog. An idle player only loses its pictures.
    if (player && player->Playing)
        b_cancelClick();
    if (player)
        player->Clear();
    cb_qualityChange();
}

void Tf_ramPlayer::FormActivate()
{
    if (model::project().ProjectOpen())
        playbackHost().DetachMenuShortcuts();
}

void Tf_ramPlayer::FormDeactivate()
{
    if (model::project().ProjectOpen())
        playbackHost().ApplyMenuShortcuts();
}

void Tf_ramPlayer::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The event comes both on gaining and on losing activation, so the window is asked which it
    // was.
    if (event->type() == QEvent::ActivationChange)
        isActiveWindow() ? FormActivate() : FormDeactivate();
}

void Tf_ramPlayer::closeEvent(QCloseEvent* event)
{
    model::project().SetMode(0);
    t_loader.stop();
    if (TRAMPlayer* player = CurrentRamPlayer(windows_.mix)) {
        // The callbacks go before CancelLoad, because the end of a cancelled load also fires
        // OnLoaded and would otherwise bring LoadDone into the closing dialog.
        player->OnLoaded = {};
        player->OnTick = {};
        player->CancelLoad();
        player->hide();
        player->Stop();
        player->Clear();
    }
    // LoadDone no longer runs to take the wait cursor off, so a load cut short has it removed
    // here.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (windows_.mix) {
        windows_.mix->cb_live->setChecked(savedMixLive_);
        windows_.mix->ShowStoredFrame();
    }
    b_cancel->setText("&Exit");
    QDialog::closeEvent(event);
}

void Tf_ramPlayer::PlaySequence(bool fromXseq)
{
    TRAMPlayer* player = CurrentRamPlayer(windows_.mix);
    PlaybackHost& host = playbackHost();
    if (!player || !host.Present() || !windows_.mix || !windows_.dpSets)
        return;
    if (!windows_.dpSets->cb_live->isChecked())
        model::live().Pause();
    host.FindRamPlayer();
    player = CurrentRamPlayer(windows_.mix);
    // With 100 frames and 20 to play this is 81; a shorter list starts at 1.
    const int first = std::max(model::frames().FrameListCount() - model::playback().InstantPlaybackLastFrames() + 1, 1);
    int returnFrame = player->RevPlay ? first : model::frames().FrameListCount();
    // From the X-Sequencer its copied rows play, all of them.
    const QStringList clipboard = playback::timelineView().Clipboard();
    sequenceFromXseq_ = fromXseq && !clipboard.isEmpty();
    const QStringList& list = sequenceFromXseq_ ? clipboard : model::frames().lb_files();
    const int listFirst = sequenceFromXseq_ ? 1 : first;
    const int listLast = sequenceFromXseq_ ? int(list.size()) : model::frames().FrameListCount();
    if (sequenceFromXseq_)
        returnFrame = player->StopFrame;
    returnFrame = std::clamp(returnFrame, 1, std::max(model::frames().FrameListCount(), 1));
    player->Delay = ramplay::DelayForRate(model::playback().InstantPlaybackFps(), model::options().FpsBase());
    player->LiveTicks = std::max(model::playback().InstantPlaybackLiveTicks(), 1);
    PrepareLoad(player, windows_.dpSets->cb_smooth->isChecked());
    sequenceRunning_ = true;
    sequenceFirst_ = first;
    player->OnTick = [this] { FollowSequence(); };
    // A cache that holds pictures and has not been invalidated plays again without a load.
    if (player->CachedCount == 0 || player->ReloadNeeded) {
        model::streams().SetCachedVideoStream(model::streams().CurrentVideoStream());
        model::streams().SetCachedFolderStream(model::streams().CurrentFolderStream());
        windows_.mix->ShowPlayer();
        savedMixCaption_ = windows_.mix->windowTitle();
        windows_.mix->setWindowTitle("Loading RAM Buffer ...");
        windows_.mix->l_currSeqFrame->setText("RAM...");
        QApplication::setOverrideCursor(Qt::WaitCursor);
        windows_.mix->ShowLoadingRam();
        // The values are captured by copy because the load can end after PlaySequence has
        // returned. Cursor and caption are restored before playback starts.
        player->OnLoaded = [this, listFirst, returnFrame] {
            QApplication::restoreOverrideCursor();
            windows_.mix->setWindowTitle(savedMixCaption_);
            StartSequence(listFirst, returnFrame);
        };
        player->LoadRange(model::folders().FrameFolder(), list, listFirst, listLast, 1, windows_.dpSets->cb_live->isChecked(),
                          &model::live().Image1());
        return;
    }
    StartSequence(listFirst, returnFrame);
}

void Tf_ramPlayer::StartSequence(int first, int returnFrame)
{
    TRAMPlayer* player = CurrentRamPlayer(windows_.mix);
    // Cleared so that a later load on this player does not start the sequence again.
    player->OnLoaded = {};
    // Positions count from first: with first 81 and frame 90 current, playback starts at 9. Going
    // forward from the last frame it starts at 0, and a current frame before first gives a
    // negative offset, which SetPosition ignores, so the position stays as it was.
    if (player->RevPlay)
        player->SetPosition(first < model::frames().CurrentFrame() ? model::frames().CurrentFrame() - first : player->StopFrame);
    else
        player->SetPosition(model::frames().CurrentFrame() < model::frames().FrameListCount() ? model::frames().CurrentFrame() - first : 0);
    windows_.mix->ShowPlayer();
    PlaybackReturnFrame = returnFrame;
    windows_.mix->LiveOffset = 1;
    player->Play();
    // Play may refuse, for example with a single frame; the set-up made for the sequence is then
    // undone at once.
    if (!player->Playing)
        EndSequence();
}

void Tf_ramPlayer::FollowSequence()
{
    TRAMPlayer* player = CurrentRamPlayer(windows_.mix);
    // While the live picture is held, Position lies one past StopFrame and names no frame.
    if (!sequenceRunning_ || !player || player->Position > player->StopFrame)
        return;
    const int position = player->Position;
    const QStringList rows = playback::timelineView().ClipboardRows();
    const bool fromRows = sequenceFromXseq_ && position >= 0 && position < rows.size();
    // Copied rows count from 0 and frames from 1, hence the added 1; otherwise position 9 of a run
    // from 81 is frame 90.
    const int shown = fromRows ? 1 + rows[position].toInt() : sequenceFirst_ + position;
    // The play sliders and, unless they show the live picture, the labels follow the frame played.
    model::frames().SetCurrentFrame(std::min(shown, model::frames().FrameListCount()));
    if (model::frames().CurrentFrame() < model::frames().FrameListCount())
        windows_.mix->cb_live->setChecked(windows_.dpSets->cb_live->isChecked() && (model::live().LiveStreamRunning() || model::live().EVFLiveActive()));
}

void Tf_ramPlayer::EndSequence()
{
    if (!sequenceRunning_)
        return;
    // Cleared first, so a further call set off by the changes below returns at once.
    sequenceRunning_ = false;
    model::session().SetPlaybackRunning(false);
    TRAMPlayer* player = CurrentRamPlayer(windows_.mix);
    if (player)
        player->OnTick = {};
    windows_.mix->LiveOffset = 0;
    // With live on and the run ended at the last frame, the view goes over to the live picture
    // instead of the return frame: the player is hidden and LiveOffset is set again.
    if (windows_.dpSets->cb_live->isChecked() && model::frames().CurrentFrame() == model::frames().FrameListCount()) {
        if (player)
            player->hide();
        windows_.mix->LiveOffset = 1;
        windows_.mix->tb->setValue(windows_.mix->tb->maximum());
        windows_.mix->UpdateFrameDisplay(-999, model::frames().FrameListCount());
    } else {
        if (model::frames().CurrentFrame() != PlaybackReturnFrame)
            model::frames().SetCurrentFrame(PlaybackReturnFrame);
        windows_.mix->ShowStoredFrame();
    }
    // The playback cleared the Live check for its stored frames; the user's choice comes back with it.
    windows_.mix->cb_live->setChecked(model::captureSetup().LiveMixOn());
    windows_.mix->UpdateToggleButtons();
}
