/*
 * Shows the reference clip of rotoscope mode (AppMode 2), steps and plays it, and lines it up with
 * the animation. LoadVideo opens the clip and gives it to a decoder. The commands set the global
 * ReferencePosition and call DrawFrameMarks, where ShowFrameAt takes a frame from the decoder's
 * cache or requests it and notes it in pending_. Requested frames return through a queued call to
 * SampleGrabberBuffer. In playback playTimer_ requests the frames, while t_tc carries the position
 * reached to the slider and status.
 */
#include "playback/rotoscope_window.h"

#include "core/image_file_io.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/talmo_str.h"
#include "model/display.h"
#include "model/frame_list.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/program_state.h"
#include "model/sequences.h"
#include "model/session.h"
#include "model/startup.h"
#include "playback/mix_window.h"
#include "playback/picture_view.h"
#include "playback/playback_host.h"
#include "playback/rotoscope_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Counted from 0. It can be negative, as InitPlayerControls copies the sync offset into it, so it
// is clamped to 0 before a frame is asked for.
qint32 ReferencePosition = 0;
qint32 ReferenceFrameCount = 0;

namespace {

const QColor kGreyPanel(116, 116, 116);  // COLORREF 7631988

void PanelColour(QFrame* panel, const QColor& colour)
{
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, colour);
    panel->setPalette(p);
    panel->update();
}

// The slider's release, which the window treats as a request for the frame under it.
class ReleaseWatch : public QObject {
public:
    ReleaseWatch(Tf_rotoWindow* window) : QObject(window), window_(window) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The filter sees the release before the slider does; returning false lets the slider
        // still get it and end its drag.
        if (event->type() == QEvent::MouseButtonRelease)
            window_->sl_playMouseUp();
        return false;
    }

private:
    Tf_rotoWindow* window_;
};

// Generations of opened clips: a frame of a clip closed since it was asked for is dropped.
int NextGeneration()
{
    static int generation = 0;
    return ++generation;
}

}  // namespace

// Frames delivered for the clip of this generation only.
static int LiveGeneration = 0;

QString Tf_rotoWindow::LoadErrorText(clip::OpenError error, const QString& codecText)
{
    using clip::OpenError;
    switch (error) {
    case OpenError::NoCodec:
    case OpenError::Unrecognised: return codecText;
    case OpenError::Missing: return "The clip file cannot be found.";
    case OpenError::NotLocal: return "Only video files on this computer can be opened.";
    case OpenError::NotVideo: return "The file holds no video.";
    case OpenError::Undecodable: return "The clip is damaged: its frames cannot be read.";
    case OpenError::Empty: return "The clip has no frames.";
    case OpenError::TooLarge: return "The clip's frames are too large (4096 pixels at most).";
    case OpenError::None: break;
    }
    return codecText;
}

Tf_rotoWindow::Tf_rotoWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_rotoWindow");
    setWindowTitle("Rotoscope");
    setAttribute(Qt::WA_QuitOnClose, false);
    setMinimumSize(300, 280);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    p_show = new QFrame(this);
    p_show->setObjectName("p_show");
    p_show->setAutoFillBackground(true);
    PanelColour(p_show, kGreyPanel);
    I_rotoImageView = new TPictureView(I_rotoImage, p_show);
    I_rotoImageView->setObjectName("I_rotoImage");
    I_rotoImageView->hide();
    VideoWindow = new TPictureView(playFrame_, p_show);
    VideoWindow->setObjectName("VideoWindow");
    VideoWindow->setGeometry(0, 0, 0, 0);

    p_step = new QFrame(p_show);
    p_step->setObjectName("p_step");
    p_step->setAutoFillBackground(true);
    auto* stepRow = new QHBoxLayout(p_step);
    stepRow->addWidget(new QLabel("Step:", p_step));
    rse_step = new QSpinBox(p_step);
    rse_step->setObjectName("rse_step");
    rse_step->setRange(1, 99);
    rse_step->setValue(1);
    stepRow->addWidget(rse_step);
    b_stepOK = new QPushButton("OK", p_step);
    b_stepOK->setObjectName("b_stepOK");
    stepRow->addWidget(b_stepOK);
    p_step->adjustSize();
    p_step->hide();

    auto button = [this](const char* name, const char* caption, void (Tf_rotoWindow::*handler)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    mi_gosync = button("mi_gosync", "Go Sync", &Tf_rotoWindow::GoToSync);
    mi_set_sync = button("mi_set_sync", "Set Sync", &Tf_rotoWindow::SetSync);
    b_setStep = button("b_setStep", "Set Step", &Tf_rotoWindow::b_setStepClick);
    mi_first = button("mi_first", "Go First Frame", &Tf_rotoWindow::mi_firstClick);
    mi_prev = button("mi_prev", "Go Prev Frame ", &Tf_rotoWindow::mi_prevClick);
    mi_next = button("mi_next", "Go Next Frame", &Tf_rotoWindow::mi_nextClick);
    mi_pause = button("mi_pause", "Pause", &Tf_rotoWindow::mi_pauseClick);
    mi_play = button("mi_play", "Play to the End", &Tf_rotoWindow::mi_playClick);
    mi_last = button("mi_last", "Go Last Frame", &Tf_rotoWindow::mi_lastClick);
    connect(b_stepOK, &QPushButton::clicked, this, &Tf_rotoWindow::b_stepOKClick);

    sl_play = new QSlider(Qt::Horizontal, this);
    sl_play->setObjectName("sl_play");
    sl_play->setRange(0, 1);
    sl_play->setSingleStep(1);
    connect(sl_play, &QSlider::valueChanged, this, &Tf_rotoWindow::sl_playChange);
    sl_play->installEventFilter(new ReleaseWatch(this));
    l_currSeqFrame = new QLabel("0 of 0", this);
    l_currSeqFrame->setObjectName("l_currSeqFrame");
    l_currSeqFrame->setToolTip("Current frame");
    l_currSeqTC = new QLabel("00:00:00:00 [25]", this);
    l_currSeqTC->setObjectName("l_currSeqTC");
    l_currSeqTC->setToolTip("Current frame TC");
    for (QLabel* label : {l_currSeqFrame, l_currSeqTC}) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(p);
    }
    CallBack = new QCheckBox("Callback Event", this);
    CallBack->setObjectName("CallBack");
    // The box stays hidden and serves as a switch: decoded frames are accepted only while it is
    // ticked, and the destructor clears it.
    CallBack->setChecked(true);
    CallBack->hide();

    t_tc = new QTimer(this);
    t_tc->setObjectName("t_tc");
    t_tc->setInterval(30);
    connect(t_tc, &QTimer::timeout, this, &Tf_rotoWindow::FollowPlayback);
    playTimer_ = new QTimer(this);
    playTimer_->setTimerType(Qt::PreciseTimer);
    playTimer_->setInterval(33);
    connect(playTimer_, &QTimer::timeout, this, &Tf_rotoWindow::PlayTick);
    // A frame that was not cached arrives after the command that asked for it has returned, so the
    // mix window is told here once it has come.
    connect(this, &Tf_rotoWindow::FrameShown, this, [this] {
        if (model::project().AppMode() == 2 && !model::session().PlaybackRunning() && windows_.mix)
            windows_.mix->ShowArrivedReference();
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->addWidget(p_show, 1);
    auto* transport = new QHBoxLayout;
    for (QPushButton* b : {mi_gosync, mi_set_sync, b_setStep, mi_first, mi_prev, mi_next, mi_pause, mi_play, mi_last})
        transport->addWidget(b);
    column->addLayout(transport);
    auto* status = new QHBoxLayout;
    status->addWidget(sl_play, 1);
    status->addWidget(l_currSeqFrame);
    status->addWidget(l_currSeqTC);
    column->addLayout(status);
    resize(640, 520);
}

Tf_rotoWindow::~Tf_rotoWindow()
{
    CallBack->setChecked(false);
    CloseClip();
}

// Deliveries already queued for the old clip carry its generation, which is 1 or more, so the 0
// set here makes them fail the test in LoadVideo. VideoFrameCount keeps its old value, which is
// why ShowFrameAt and mi_playClick test decoder_.
void Tf_rotoWindow::CloseClip()
{
    playTimer_->stop();
    LiveGeneration = 0;
    decoder_.reset();
    pending_ = -1;
}

// The old clip is closed before the new one is opened, so a failed load leaves no clip, a frame
// count of 0 and the reason in LoadError.
bool Tf_rotoWindow::LoadVideo()
{
    VideoFps = 25.0;
    CloseClip();
    VideoFrameCount = 0;
    auto reader = std::make_unique<clip::ClipReader>();
    LoadError = reader->Open(VideoFile);
    if (LoadError != clip::OpenError::None)
        return false;
    const double fps = clip::FourDecimals(reader->Info().fps);
    if (fps <= 0) {
        LoadError = clip::OpenError::Undecodable;
        return false;
    }
    VideoFps = fps;
    // A clip at 29.97 fps gets 33 ms, as 33.37 is cut to whole milliseconds. The lower bound keeps
    // rates above 1000 fps from giving 0.
    playTimer_->setInterval(std::max(1, int(std::trunc(1000.0 / VideoFps))));
    VideoFrameCount = reader->Info().frameCount;
    QImage first;
    // Frame 0 has to be read before the reader is moved into the decoder, because the move leaves
    // this pointer null.
    reader->ReadFrame(0, first);
    const int generation = NextGeneration();
    LiveGeneration = generation;
    decoder_ = std::make_unique<clip::ClipDecoder>(std::move(reader), [this, generation](qint32 n, const QImage& frame) {
        // The queued call carries the frame to the window's thread, the only one allowed to touch
        // widgets. It may wait in the event queue while another clip is opened, so the generation
        // is compared when it runs, not when it is sent.
        QMetaObject::invokeMethod(
            this,
            [this, generation, n, frame] {
                if (generation == LiveGeneration && CallBack->isChecked())
                    SampleGrabberBuffer(n, frame);
            },
            Qt::QueuedConnection);
    });
    decoder_->Keep(0, first);
    playPosition_ = 0;
    if (model::project().AppMode() == 2)
        ShowPicture(true);
    return true;
}

// A cached frame is shown at once and nothing stays awaited. Otherwise the old picture stays until
// SampleGrabberBuffer gets frame n. Outside playback, asking for 10 and then 12 leaves 12 in
// pending_, so 10 is dropped when it comes; asking for 12 again sends no second request.
void Tf_rotoWindow::ShowFrameAt(int n)
{
    if (!decoder_ || VideoFrameCount <= 0)
        return;
    n = std::clamp(n, 0, VideoFrameCount - 1);
    QImage frame;
    if (decoder_->Cached(n, frame)) {
        I_rotoImage = frame;
        pending_ = -1;
        I_rotoImageView->update();
    } else if (pending_ != n) {
        pending_ = n;
        decoder_->Request(n);
    }
    playPosition_ = n;
    if (!showingFrame_) {
        // The slider's handler lands here again through DrawFrameMarks; once is enough.
        showingFrame_ = true;
        // A changed value runs sl_playChange, which in rotoscope mode writes the slider's value
        // back to ReferencePosition and refreshes the marks and status.
        sl_play->setValue(n);
        showingFrame_ = false;
    }
}

void Tf_rotoWindow::SampleGrabberBuffer(qint32 n, const QImage& frame)
{
    if (model::session().PlaybackRunning() && playTimer_->isActive()) {
        playFrame_ = frame;
        VideoWindow->update();
    }
    if (!model::session().PlaybackRunning() && n != pending_)
        return;  // a frame decoded ahead, or one no longer wanted
    // QImage shares its pixels until one copy is written to, so the marks drawn next change
    // I_rotoImage alone and leave playFrame_ unmarked.
    I_rotoImage = frame;
    const qint32 p = std::max(0, ReferencePosition);
    rotoscope::DrawMarks(I_rotoImage, rotoscope::MarksFor(p, ReferencePosition, model::sequences().CurrentRotoscope().sync,
                                                          ReferenceFrameCount, false));
    I_rotoImageView->update();
    // pending_ is cleared before the signal, so a slot that asks for another frame does not have
    // its request wiped.
    if (n == pending_) {
        pending_ = -1;
        Q_EMIT FrameShown(n);
    }
}

// With noSeek the marks and status are redrawn on the picture already there, which keeps a slider
// drag from requesting each frame it passes. For an offset and position of -3, p is 0 and the
// clip's first frame carries both the sync and the first mark. With no frames, position 0 becomes
// -1 and p is again 0.
void Tf_rotoWindow::DrawFrameMarks(bool noSeek)
{
    if (ReferencePosition > model::sequences().CurrentRotoscope().frameCount - 1)
        ReferencePosition = model::sequences().CurrentRotoscope().frameCount - 1;
    const qint32 p = std::max(0, ReferencePosition);
    if (!noSeek)
        ShowFrameAt(p);
    rotoscope::DrawMarks(I_rotoImage, rotoscope::MarksFor(p, ReferencePosition, model::sequences().CurrentRotoscope().sync,
                                                          ReferenceFrameCount, true));
    UpdateStatus(ReferencePosition + 1, ReferenceFrameCount);
    I_rotoImageView->update();
    update();
}

// The number n counts from 1 and the timecode from 0: frame 26 of 50 gives k 25, one second at 25
// fps. Round brackets hold the clip's rate in playback, square ones FpsBase otherwise.
void Tf_rotoWindow::UpdateStatus(int n, int total)
{
    l_currSeqFrame->setText(rotoscope::FrameText(n, total));
    if (total == 0)
        n = 0;
    else if (n <= 0)
        n = 1;
    const int k = std::max(0, n - 1);
    const QString suffix = model::session().PlaybackRunning()
                               ? " (" + QString::number(VideoFps, 'g', QLocale::FloatingPointShortest) + ")"
                               : " [" + QString::number(model::options().FpsBase()) + "]";
    // Text that is no number turns into 0, so the rate falls back to FpsBase and then to 25.
    double rate = model::options().Known() ? model::options().Values().cb_playbackFPS.toDouble() : 0;
    if (rate <= 0)
        rate = model::options().FpsBase() > 0 ? model::options().FpsBase() : 25;
    l_currSeqTC->setText(talmo_str::FramesToTimecodeF(k, rate) + suffix);
    l_currSeqFrame->repaint();
    l_currSeqTC->repaint();
    const bool rotoscopeMode = model::project().AppMode() == 2;
    setWindowTitle("Rotoscope - Sync Offset: " + QString::number(rotoscopeMode ? model::sequences().CurrentRotoscope().sync : 0) +
                   ", Step: " + QString::number(rotoscopeMode ? model::sequences().CurrentRotoscope().step : 0));
    if (!model::session().PlaybackRunning())
        update();
}

// Only the visibility changes here. LayoutImage reads pictureShown_ to decide which of the two
// views gets the rectangle, so it has to run after this when they swap.
void Tf_rotoWindow::ShowPicture(bool shown)
{
    pictureShown_ = shown;
    I_rotoImageView->setVisible(shown);
}

// In rotoscope mode, or while a picture such as the placeholder is shown, one view gets the
// rectangle from PlacePicture: I_rotoImageView for a still picture, VideoWindow for playback. In
// other modes with no picture both are emptied.
void Tf_rotoWindow::LayoutImage()
{
    if (model::project().AppMode() == 2 || pictureShown_) {
        const rotoscope::Layout l = rotoscope::PlacePicture(
            {p_show->size(), model::display().CaptureWidth(), model::display().CaptureHeight(), model::display().Height16x9(), model::display().Height4x3(), model::display().SqueezeMode169(), model::display().SqueezeMode43()},
            model::project().AppMode() == 2);
        PanelColour(p_show, l.black ? QColor(Qt::black) : kGreyPanel);
        if (pictureShown_) {
            I_rotoImageView->setGeometry(l.picture);
            VideoWindow->setGeometry(0, 0, 0, 0);
        } else {
            VideoWindow->setGeometry(l.picture);
        }
    } else {
        PanelColour(p_show, kGreyPanel);
        ShowPicture(false);
        I_rotoImageView->setGeometry(0, 0, 0, 0);
        VideoWindow->setGeometry(0, 0, 0, 0);
    }
    update();
}

void Tf_rotoWindow::InitPlayerControls()
{
    PanelColour(p_show, Qt::black);
    ReferencePosition = model::sequences().CurrentRotoscope().sync;
    ReferenceFrameCount = model::sequences().CurrentRotoscope().frameCount;
    rse_step->setValue(model::sequences().CurrentRotoscope().step);
    sl_play->setEnabled(true);
    // Set before DrawFrameMarks, because a slider cuts setValue to its range. A clip of 50 frames
    // gives 0 to 49.
    sl_play->setMaximum(std::max(0, model::sequences().CurrentRotoscope().frameCount - 1));
    DrawFrameMarks(false);
    ShowPicture(true);
    LayoutImage();
}

void Tf_rotoWindow::ClearReference()
{
    // Pausing has to come first: in rotoscope mode it redraws the current frame and shows the
    // picture, which would undo the state set below.
    mi_pauseClick();
    ReferencePosition = 0;
    ReferenceFrameCount = 0;
    rse_step->setValue(1);
    const QString placeholder = model::startup().ProgramFolder() + "noroto.jpg";
    if (QFileInfo::exists(placeholder) && ImageFileIO::LoadImageFile(I_rotoImage, placeholder).ok()) {
        ShowPicture(true);
        LayoutImage();
    } else {
        ShowPicture(false);
    }
    UpdateStatus(0, 0);
    PanelColour(p_show, kGreyPanel);
    VideoWindow->setGeometry(0, 0, 0, 0);
    update();
}

void Tf_rotoWindow::SetSync()
{
    if (model::project().AppMode() != 2)
        return;
    TRotoscope rotoscope = model::sequences().CurrentRotoscope();
    rotoscope.sync = rotoscope::SyncOffset(ReferencePosition, model::frames().CurrentFrame(), model::frames().FrameListCount());
    model::sequences().SetCurrentRotoscope(rotoscope);
    playbackHost().SetActiveRotoscopeSubItem(7, QString::number(model::sequences().CurrentRotoscope().sync));
    // The marks are part of the picture, so the old sync mark goes only when the frame is fetched
    // afresh.
    DrawFrameMarks(false);
    playbackHost().UpdateRotoscopeLine(model::sequences().CurrentRotoscope());
    playbackHost().lv_rotoscopeClick();
    if (windows_.mix)
        windows_.mix->mi_pauseClick();
}

void Tf_rotoWindow::GoToSync()
{
    if (model::project().AppMode() != 2)
        return;
    model::session().SetPlaybackRunning(false);
    const rotoscope::SyncTarget t = rotoscope::GoToSyncTarget(model::sequences().CurrentRotoscope().sync, ReferenceFrameCount, model::frames().FrameListCount());
    ReferencePosition = t.referencePosition;
    model::frames().SetCurrentFrame(t.currentFrame);
    ShowFrameAt(ReferencePosition);
    mi_pauseClick();
    if (windows_.mix)
        windows_.mix->mi_pauseClick();
}

void Tf_rotoWindow::b_setStepClick()
{
    if (model::project().AppMode() != 2)
        return;
    // The step box lies over the picture outside any layout, so it is placed 5 pixels above the
    // panel's bottom at each opening. resizeEvent hides it, since that place would then be out of
    // date.
    p_step->move(p_step->x(), p_show->height() - p_step->height() - 5);
    p_step->show();
    p_step->raise();
}

void Tf_rotoWindow::b_stepOKClick()
{
    if (model::project().AppMode() != 2)
        return;
    TRotoscope rotoscope = model::sequences().CurrentRotoscope();
    rotoscope.step = rse_step->value();
    model::sequences().SetCurrentRotoscope(rotoscope);
    playbackHost().SetActiveRotoscopeSubItem(9, QString::number(model::sequences().CurrentRotoscope().step));
    playbackHost().UpdateRotoscopeLine(model::sequences().CurrentRotoscope());
    playbackHost().lv_rotoscopeClick();
    p_step->hide();
    if (windows_.mix)
        windows_.mix->mi_pauseClick();
}

void Tf_rotoWindow::mi_firstClick()
{
    if (model::project().AppMode() != 2)
        return;
    // Playback ends before the position is set, or FollowPlayback would overwrite it with
    // playPosition_ at its next tick. The other frame commands below keep the same order.
    if (model::session().PlaybackRunning())
        mi_pauseClick();
    ReferencePosition = 0;
    DrawFrameMarks(false);
}

void Tf_rotoWindow::mi_lastClick()
{
    if (model::project().AppMode() != 2)
        return;
    if (model::session().PlaybackRunning())
        mi_pauseClick();
    ReferencePosition = ReferenceFrameCount - 1;
    DrawFrameMarks(false);
}

void Tf_rotoWindow::mi_nextClick()
{
    if (model::project().AppMode() != 2)
        return;
    if (model::session().PlaybackRunning())
        mi_pauseClick();
    if (ReferencePosition < ReferenceFrameCount - 1) {
        ++ReferencePosition;
        DrawFrameMarks(false);
    }
}

void Tf_rotoWindow::mi_prevClick()
{
    if (model::project().AppMode() != 2)
        return;
    if (model::session().PlaybackRunning())
        mi_pauseClick();
    if (ReferencePosition > 0) {
        --ReferencePosition;
        DrawFrameMarks(false);
    }
}

void Tf_rotoWindow::mi_playClick()
{
    if (model::project().AppMode() != 2 || !decoder_)
        return;
    // The flag goes up before the timers start, because FollowPlayback pauses as soon as it finds
    // it clear.
    model::session().SetPlaybackRunning(true);
    ShowPicture(false);
    LayoutImage();
    playPosition_ = std::clamp(ReferencePosition, 0, std::max(0, VideoFrameCount - 1));
    playFrame_ = I_rotoImage;
    update();
    playTimer_->start();
    t_tc->start();
}

// Asks for one frame a tick and leaves the showing to SampleGrabberBuffer. In a clip of 50 frames
// the last request is 49; the next tick stops this timer only, and FollowPlayback does the rest of
// the ending.
void Tf_rotoWindow::PlayTick()
{
    if (!decoder_ || playPosition_ >= VideoFrameCount - 1) {
        playTimer_->stop();
        return;
    }
    decoder_->Request(++playPosition_);
}

void Tf_rotoWindow::mi_pauseClick()
{
    // A running clip always stops; the rest belongs to rotoscope mode.
    const bool played = playTimer_->isActive() || t_tc->isActive();
    playTimer_->stop();
    t_tc->stop();
    // Outside rotoscope mode the shared flag may belong to another playback, so it is cleared only
    // if this window was playing.
    if (played)
        model::session().SetPlaybackRunning(false);
    if (model::project().AppMode() != 2)
        return;
    model::session().SetPlaybackRunning(false);
    // Drawn with the flag already clear, so that the status takes its form for a still frame.
    DrawFrameMarks(false);
    ShowPicture(true);
    LayoutImage();
}

// Runs every 30 ms during playback. The position is copied before mi_pauseClick, so the pause
// stays on the frame reached. Clearing the session's flag from elsewhere also ends the playback
// here at the next tick.
void Tf_rotoWindow::FollowPlayback()
{
    if (playPosition_ >= VideoFrameCount - 1)
        model::session().SetPlaybackRunning(false);
    ReferencePosition = playPosition_;
    if (!model::session().PlaybackRunning())
        mi_pauseClick();
    sl_play->setValue(ReferencePosition);
}

void Tf_rotoWindow::sl_playChange()
{
    if (model::project().AppMode() != 2)
        return;
    ReferencePosition = sl_play->value();
    DrawFrameMarks(true);
}

void Tf_rotoWindow::sl_playMouseUp()
{
    if (model::project().AppMode() != 2)
        return;
    // The drag left its value in ReferencePosition through sl_playChange; only the release asks
    // for the frame itself.
    DrawFrameMarks(false);
}

void Tf_rotoWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Resets everything first, as InitPlayerControls then fills in the rotoscope's own values; the
    // other order would wipe them.
    ClearReference();
    mainmenu::menu().SetChecked(mainmenu::id::Rotoscope2, true);
    if (model::project().AppMode() == 2) {
        InitPlayerControls();
        if (windows_.mix)
            windows_.mix->mi_pauseClick();
    }
    p_step->hide();
    playbackHost().KeepFormOnScreen(this, false);
}

void Tf_rotoWindow::closeEvent(QCloseEvent* event)
{
    p_step->hide();
    mainmenu::menu().SetEnabled(mainmenu::id::SetSyncPoint1, true);
    mainmenu::menu().SetChecked(mainmenu::id::Rotoscope2, false);
    // Closing only hides the window, as WA_DeleteOnClose is not set here, so the timers would run
    // on. The clip stays open in decoder_.
    mi_pauseClick();
    QWidget::closeEvent(event);
}

void Tf_rotoWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (model::project().ProjectOpen()) {
        p_step->hide();
        LayoutImage();
    }
}
