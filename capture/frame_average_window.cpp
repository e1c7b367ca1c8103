/*
 * Averages successive live video frames into one picture while the caller waits, with a small tool
 * window for the options, the progress and stopping. AverageFrames runs its own loop: it waits for
 * the frame count to change, hands the current picture to a grabplan averager and repeats until
 * the averager is done or AverageStopped is set. Events are processed during the waits, so the
 * stop buttons and the stall timer work in the middle of a run. The timer and the loop share
 * StallTicks, and asking_ holds the timer off while a question is open.
 */
#include "capture/frame_average_window.h"

#include "capture/capture_host.h"
#include "capture/capture_window.h"
#include "capture/grab_plan.h"
#include "capture/monitor.h"
#include "capture/time_lapse_window.h"
#include "core/cue_sounds.h"
#include "core/cues.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/my_dialogs.h"
#include "core/stored_controls.h"
#include "core/window_shown.h"
#include "model/display.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/program_state.h"
#include "model/session.h"
#include "platform/delay.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

Tf_averager::Tf_averager(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_averager");
    setWindowTitle("Frame Average");
    // Qt does not count this window when it decides whether the last one has closed, so it cannot
    // keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);

    cb_averager = new QCheckBox("Average", this);
    cb_averager->setObjectName("cb_averager");
    cb_manualAverage = new QCheckBox("Manual", this);
    cb_manualAverage->setObjectName("cb_manualAverage");
    cb_manualAverage->setToolTip("Manu Average Cycle");
    rse_averLevel = new QSpinBox(this);
    rse_averLevel->setObjectName("rse_averLevel");
    // With at least 2 frames the progress range is never 0..0, which QProgressBar would show as a
    // busy indicator.
    rse_averLevel->setRange(2, 99);
    rse_averLevel->setValue(10);
    pb_aver = new QProgressBar(this);
    pb_aver->setObjectName("pb_aver");
    pb_aver->setValue(0);
    b_averCancel = new QPushButton("&Stop", this);
    b_averCancel->setObjectName("b_averCancel");
    FlatButton1 = new QPushButton("&Stop", this);
    FlatButton1->setObjectName("FlatButton1");
    t_averTime = new QTimer(this);
    t_averTime->setObjectName("t_averTime");
    t_averTime->setInterval(1000);

    auto* grid = new QGridLayout(this);
    grid->addWidget(cb_averager, 0, 0);
    grid->addWidget(cb_manualAverage, 0, 1);
    grid->addWidget(new QLabel("Average Level:", this), 1, 0);
    grid->addWidget(rse_averLevel, 1, 1);
    grid->addWidget(new QLabel("Average Progress:", this), 2, 0);
    grid->addWidget(pb_aver, 2, 1);
    grid->addWidget(b_averCancel, 3, 0);
    grid->addWidget(FlatButton1, 3, 1);

    // windows_ is read at each call, so SetWindows may come after construction; until there is a
    // camera window the picture is null.
    CurrentFrame = [this] { return windows_.camera ? windows_.camera->CurrentPicture() : QImage(); };
    FrameCount = [] { return model::live().VideoFrameCount(); };

    connect(rse_averLevel, &QSpinBox::valueChanged, this, [this] { pb_aver->setValue(0); });
    for (QCheckBox* box : {cb_averager, cb_manualAverage})
        connect(box, &QCheckBox::clicked, this, [] { capture::monitor().ShowToggleButtons(); });
    // A stop button only sets the flag; AverageFrames sees it at its next check and still finishes
    // with its normal clean-up.
    for (QPushButton* stop : {b_averCancel, FlatButton1})
        connect(stop, &QPushButton::clicked, this, [this] { AverageStopped = true; });
    connect(t_averTime, &QTimer::timeout, this, &Tf_averager::t_averTimeTimer);

    using Averager = project_file::ProjectSettings::Averager;
    stored_controls::Bind<Averager>(
        this,
        [this](Averager& a, auto copy) {
            copy(a.cb_averager, cb_averager);
            copy(a.cb_manualAverage, cb_manualAverage);
            copy(a.rse_averLevel, rse_averLevel);
        },
        [] { return model::options().averager(); }, [](const Averager& a) { model::options().SetAverager(a); })
        ->ShowOn(&model::options(), &model::Options::changed, model::OptionKey::Averager);
}

void Tf_averager::t_averTimeTimer()
{
    // The user's answer may take as long as it likes: that is no stalled device.
    if (model::session().Closing() || asking_)
        return;
    // AverageFrames puts StallTicks back to 0 with each frame it takes, so ticks spent on earlier
    // frames do not count towards a stall.
    if (grabplan::StallReset(StallTicks) && captureHost().Present()) {
        // The reset reopens the grab gate; a grab is still running here.
        const bool ready = GrabberReady;
        model::live().SetCaptureDeviceTimedOut(true);
        captureHost().ResetCaptureDevice1Click();
        model::project().SetGrabberReady(ready);
    }
}

bool Tf_averager::Ask(int number, int total)
{
    // The timer keeps firing while the dialog is open, and asking_ makes those ticks return early.
    asking_ = true;
    const int answer = myDialogs::MessageDlg("Manual average cycle (" + QString::number(number) + " of " +
                                                 QString::number(total) + ").\rClick OK if you're ready.",
                                             myDialogs::mtInformation, myDialogs::mbOKCancel, 0);
    asking_ = false;
    return answer == myDialogs::mrOk;
}

// The picture is replaced only when the averager has a result; otherwise the caller's image stays
// as it was. A forced run ignores the level and the manual option.
void Tf_averager::AverageFrames(QImage& image, bool forced)
{
    AverageStopped = false;
    Averaging = true;
    StallTicks = 0;
    const bool wasChecked = cb_averager->isChecked();
    if (forced)
        cb_averager->setChecked(true);
    const bool manual = cb_manualAverage->isChecked() && !forced;
    grabplan::Averager averager(forced ? 3 : rse_averLevel->value());
    // At level 10 the range is 0..9: the first frame shows 0 and the tenth shows 9.
    pb_aver->setRange(0, averager.Frames() - 1);
    pb_aver->setValue(0);
    t_averTime->start();
    const model::OptionValues& options = model::options().Values();
    const bool sound = model::options().Known() && captureHost().Present()
                       && cue_sounds::AveragingSound(options.cb_aver, options.cb_file, forced, Shown(windows_.timeLapse),
                                                     options.cb_tl);
    if (sound) {
        if (options.cb_pc)
            PlayCue(1);
        captureHost().PlayWave(2, true);
    }

    // Each frame taken is a new one: wait until the device has delivered since the last.
    qint32 seen = FrameCount();
    // Any change of the count ends the wait, so skipped frames do no harm: with seen at 41, a
    // count of 44 is accepted and becomes the new seen. A stop ends it too, so the loop tests
    // AverageStopped again before taking a picture.
    const auto waitForFrame = [&] {
        qint32 now = FrameCount();
        while (!AverageStopped && now == seen) {
            platform::ProcessPendingEvents(20);
            now = FrameCount();
        }
        seen = now;
    };
    // The picture already there when the call began is passed over.
    waitForFrame();
    if (manual)
        capture::monitor().SetMixValue(model::display().MixValue());
    while (!AverageStopped && !averager.Done()) {
        // The question comes before CurrentFrame, so the picture taken is the one current after
        // the answer. Cancel counts as a stop.
        if (manual && !Ask(averager.Taken() + 1, averager.Frames())) {
            AverageStopped = true;
            break;
        }
        averager.Add(CurrentFrame());
        StallTicks = 0;
        pb_aver->setValue(averager.Taken() - 1);
        if (!averager.Done())
            waitForFrame();
    }
    // The bar ends past its range, at the level + 1; a full bar shows it.
    pb_aver->setMaximum(averager.Frames() + 1);
    pb_aver->setValue(averager.Frames() + 1);
    const QImage result = averager.Result();
    if (!result.isNull())
        image = result.convertToFormat(QImage::Format_BGR888);
    t_averTime->stop();
    if (sound)
        captureHost().StopWave(2);
    // Cleared only after the timer and the sound have been stopped.
    Averaging = false;
    if (forced)
        cb_averager->setChecked(wasChecked);
}

void Tf_averager::BlendImages(const QImage& a, const QImage& b, QImage& out)
{
    grabplan::BlendImages(a, b, out);
}

void Tf_averager::closeEvent(QCloseEvent* event)
{
    // The menu item loses its check mark however the window is closed.
    mainmenu::menu().SetChecked(mainmenu::id::FrameAverage1, false);
    QWidget::closeEvent(event);
}
