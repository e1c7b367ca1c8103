/*
 * Sets up, watches and ends a time-lapse run from one window. Interval, frame limit and next time
 * go into the shared model::timeLapse(), whose state number also drives the lamp. A one-second
 * timer refreshes the display and, while no run is on, recomputes the settings and decides whether
 * Start may be pressed. Start ticks the camera window's cb_lapse, which makes the timer leave the
 * settings alone; Stop unticks it and resets the window. No picture is taken here: the code sets
 * times and the capture host's timers.
 */
#include "capture/time_lapse_window.h"

#include "capture/cam_remote_window.h"
#include "capture/capture_host.h"
#include "capture/capture_window.h"
#include "capture/frame_average_window.h"
#include "capture/grab_plan.h"
#include "capture/monitor.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/list_view.h"
#include "core/project_history.h"
#include "core/spin_edit.h"
#include "core/talmo_str.h"
#include "model/folders.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "model/time_lapse.h"
#include "project/history_window.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace {

QLabel* Label(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QString DateTimeText(const QDateTime& time) { return time.toString("yyyy-MM-dd hh:mm:ss"); }

void SetColour(QLabel* label, bool red)
{
    label->setStyleSheet(red ? "color: red" : "color: white");
}

}  // namespace

Tf_timeLapse::Tf_timeLapse(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_timeLapse");
    setWindowTitle("Time Lapse");
    setAttribute(Qt::WA_QuitOnClose, false);

    p_dioda = new QWidget(this);
    p_dioda->setObjectName("p_dioda");
    p_dioda->setAutoFillBackground(true);
    l_dioda = Label(p_dioda, "l_dioda", "off line");
    de_tlStart = new QDateEdit(QDate::currentDate(), this);
    de_tlStart->setObjectName("de_tlStart");
    rse_startH = Spin(this, "rse_startH", 0, 23);
    rse_startM = Spin(this, "rse_startM", 0, 59);
    rse_startS = Spin(this, "rse_startS", 0, 59);
    cb_tlSetStart = new QCheckBox("Set Start Date/Time", this);
    cb_tlSetStart->setObjectName("cb_tlSetStart");
    de_tlStop = new QDateEdit(QDate::currentDate(), this);
    de_tlStop->setObjectName("de_tlStop");
    rse_stopH = Spin(this, "rse_stopH", 0, 23);
    rse_stopM = Spin(this, "rse_stopM", 0, 59);
    rse_stopS = Spin(this, "rse_stopS", 0, 59);
    cb_tlSetStop = new QCheckBox("Set Stop Date/Time", this);
    cb_tlSetStop->setObjectName("cb_tlSetStop");
    rse_intD = Spin(this, "rse_intD", 0, 31);
    rse_intH = Spin(this, "rse_intH", 0, 23);
    rse_intM = Spin(this, "rse_intM", 0, 59);
    // Seconds may not drop below 1 while the other three fields are 0, or the interval would be
    // zero; rse_intSBottomClick adjusts this minimum as they change.
    rse_intS = Spin(this, "rse_intS", 1, 59, 15);
    l_tlStart = Label(this, "l_tlStart", "Instantly.");
    l_tlStop = Label(this, "l_tlStop", "Constantly.");
    l_tlTime = Label(this, "l_tlTime", "-");
    l_tlDiskCapacity = Label(this, "l_tlDiskCapacity", "-");
    l_tlFramesToGrab = Label(this, "l_tlFramesToGrab", "-");
    l_tlNext = Label(this, "l_tlNext", "-");
    l_tlLast = Label(this, "l_tlLast", "-");
    l_tlDropped = Label(this, "l_tlDropped", "0");
    l_tlDropped->hide();
    l_grabbed = Label(this, "l_grabbed", "0");
    l_TLseq = Label(this, "l_TLseq", "");
    b_tlStart = new QPushButton("&Start", this);
    b_tlStart->setObjectName("b_tlStart");
    b_tlStop = new QPushButton("Sto&p", this);
    b_tlStop->setObjectName("b_tlStop");
    b_tlStop->setEnabled(false);
    b_tlCancel = new QPushButton("&Exit", this);
    b_tlCancel->setObjectName("b_tlCancel");
    t_tl = new QTimer(this);
    t_tl->setObjectName("t_tl");
    t_tl->setInterval(1000);

    auto* grid = new QGridLayout(this);
    int row = 0;
    const auto line = [&](const QString& caption, std::initializer_list<QWidget*> widgets) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        int column = 1;
        for (QWidget* w : widgets)
            grid->addWidget(w, row, column++);
        ++row;
    };
    line("Start Date/Time:", {de_tlStart, rse_startH, rse_startM, rse_startS, cb_tlSetStart});
    line("Stop Date/Time:", {de_tlStop, rse_stopH, rse_stopM, rse_stopS, cb_tlSetStop});
    line("Interval:", {rse_intD, rse_intH, rse_intM, rse_intS});
    line("Start:", {l_tlStart});
    line("Stop:", {l_tlStop});
    line("Current Time:", {l_tlTime});
    line("Disk Capacity (frames):", {l_tlDiskCapacity});
    line("Frames to Grab:", {l_tlFramesToGrab});
    line("Next:", {l_tlNext});
    line("Last:", {l_tlLast});
    line("Delayed Frames:", {l_tlDropped});
    line("Grabbed frames:", {l_grabbed});
    line("Append to:", {l_TLseq});
    line("", {p_dioda, b_tlStart, b_tlStop, b_tlCancel});

    for (QWidget* w : {static_cast<QWidget*>(de_tlStart), static_cast<QWidget*>(rse_startH),
                       static_cast<QWidget*>(rse_startM), static_cast<QWidget*>(rse_startS),
                       static_cast<QWidget*>(de_tlStop), static_cast<QWidget*>(rse_stopH),
                       static_cast<QWidget*>(rse_stopM), static_cast<QWidget*>(rse_stopS)})
        w->setEnabled(false);

    connect(t_tl, &QTimer::timeout, this, &Tf_timeLapse::t_tlTimer);
    connect(b_tlStart, &QPushButton::clicked, this, &Tf_timeLapse::b_tlStartClick);
    connect(b_tlStop, &QPushButton::clicked, this, &Tf_timeLapse::b_tlStopClick);
    connect(b_tlCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(cb_tlSetStart, &QCheckBox::clicked, this, &Tf_timeLapse::cb_tlSetStartClick);
    connect(cb_tlSetStop, &QCheckBox::clicked, this, &Tf_timeLapse::cb_tlSetStopClick);
    for (QSpinBox* spin : {rse_intD, rse_intH, rse_intM, rse_intS})
        connect(spin, &QSpinBox::valueChanged, this, &Tf_timeLapse::rse_intSBottomClick);
}

bool Tf_timeLapse::LiveAvailable() const
{
    return model::live().LiveStreamRunning() || (windows_.camRemote && windows_.camRemote->isVisible());
}

// Stores the state for the whole program as well as showing it. The blinking in t_tlTimer
// therefore switches the shared state between 3 and 4, and a reader must take both as working.
void Tf_timeLapse::SetStatusLamp(int State)
{
    model::timeLapse().SetTimeLapseState(quint8(State));
    // Indexed by state: 0 off line, 1 ready, 2 armed, 3 and 4 the two blink colours, which share a
    // caption so that the text stands still.
    static const struct {
        const char* caption;
        QColor colour;
    } lamps[] = {{"off line", QColor(128, 0, 128)},
                 {"Ready", QColor(0, 255, 0)},
                 {"Standby", QColor(255, 255, 0)},
                 {"Working", QColor(255, 0, 0)},
                 {"Working", QColor(192, 192, 192)}};
    if (State < 0 || State > 4)
        return;
    l_dioda->setText(lamps[State].caption);
    QPalette palette = p_dioda->palette();
    palette.setColor(QPalette::Window, lamps[State].colour);
    p_dioda->setPalette(palette);
}

// Estimates the frames that still fit from the previous and the present free space; a negative
// result means not known yet. It also ends the run when space is low, so a call can reset the
// window's fields.
qint64 Tf_timeLapse::UpdateDiskCapacity(const QString& path)
{
    qint64 free = 0;
    if (FreeBytes) {
        free = FreeBytes(path);
    } else {
        talmo_str::TStorage storage;
        talmo_str::GetDiskSpace(path, storage);
        free = storage.FreeBytes;
    }
    const qint64 result = grabplan::DiskCapacity(previousFree_, free);
    // The warning level counts units of 1048576 bytes: 500 means 524288000 bytes. The cast comes
    // before the product because 2048 units would already overflow a 32-bit int.
    if (free < qint64(model::session().LowDiskWarning()) * 1048576)
        b_tlStopClick();
    // Replaced only after DiskCapacity has used the older reading; done earlier, both arguments
    // would be the same number.
    previousFree_ = free;
    return result;
}

// The fields count even with the box unticked: outside a run t_tlTimer then keeps them at the
// clock, so the result is the present time as of the last tick.
QDateTime Tf_timeLapse::StartTime() const
{
    return QDateTime(de_tlStart->date(), QTime(rse_startH->value(), rse_startM->value(), rse_startS->value()));
}

QDateTime Tf_timeLapse::StopTime() const
{
    return QDateTime(de_tlStop->date(), QTime(rse_stopH->value(), rse_stopM->value(), rse_stopS->value()));
}

// Works in stages that may end early: the blink first, then clock and counts, and last the
// settings, which are refreshed only outside a run.
void Tf_timeLapse::t_tlTimer()
{
    const model::TimeLapse& lapse = model::timeLapse();
    if (lapse.TimeLapseState() == 3 || lapse.TimeLapseState() == 4) {
        // Phase 0 shows grey and phases 1 and 2 red, so the lamp is grey for one second and red
        // for two.
        SetStatusLamp(blinkPhase_ == 0 ? 4 : 3);
        blinkPhase_ = (blinkPhase_ + 1) % 3;
    }
    if ((windows_.averager && windows_.averager->Averaging) || model::session().Closing())
        return;
    const QDateTime now = Now();
    l_tlTime->setText(DateTimeText(now));
    if (captureHost().InfoPresent())
        l_grabbed->setText(captureHost().InfoGrabbedText());
    if (lapse.TimeLapseGrabCount() > 0) {
        // With a limit of 100 and 30 frames grabbed this shows "70 (100)"; without a positive
        // limit the text stays as it is.
        if (lapse.TimeLapseFrameLimit() > 0)
            l_tlFramesToGrab->setText(QString::number(lapse.TimeLapseFrameLimit() - lapse.TimeLapseGrabCount()) + " (" +
                                      QString::number(lapse.TimeLapseFrameLimit()) + ")");
        l_tlNext->setText(DateTimeText(grabplan::FromDays(lapse.TimeLapseNextTime())));
    }
    // A ticked cb_lapse means a run is on. Going further would unlock the boxes that
    // b_tlStartClick locked, replace the frame limit and might enable Start again.
    if (windows_.camera && windows_.camera->cb_lapse->isChecked())
        return;
    cb_tlSetStart->setEnabled(true);
    cb_tlSetStop->setEnabled(true);
    bool startAllowed = true;
    if (cb_tlSetStart->isChecked()) {
        const bool red = grabplan::StartState(StartTime(), now) == grabplan::SideState::Red;
        SetColour(l_tlStart, red);
        startAllowed = !red;
        l_tlStart->setText(DateTimeText(StartTime()));
    } else {
        de_tlStart->setDate(now.date());
        rse_startH->setValue(now.time().hour());
        rse_startM->setValue(now.time().minute());
        rse_startS->setValue(now.time().second());
        l_tlStart->setText("Instantly.");
        SetColour(l_tlStart, false);
    }
    if (cb_tlSetStop->isChecked()) {
        const bool red = grabplan::StopState(StartTime(), StopTime(), now) == grabplan::SideState::Red;
        SetColour(l_tlStop, red);
        startAllowed = startAllowed && !red;
        l_tlStop->setText(DateTimeText(StopTime()));
    } else {
        de_tlStop->setDate(now.date());
        rse_stopH->setValue(now.time().hour());
        rse_stopM->setValue(now.time().minute());
        rse_stopS->setValue(now.time().second());
        l_tlStop->setText("Constantly.");
        SetColour(l_tlStop, false);
    }
    // A red side keeps "Start" off whatever the other side says.
    b_tlStart->setEnabled(startAllowed && LiveAvailable());
    const qint64 interval =
        grabplan::IntervalSeconds(rse_intD->value(), rse_intH->value(), rse_intM->value(), rse_intS->value());
    // The model keeps the interval in days: 15 seconds are stored as 15 / 86400, about 0.000174.
    model::timeLapse().SetTimeLapseInterval(double(interval) / 86400.0);
    model::timeLapse().SetTimeLapseFrameLimit(grabplan::FrameLimit(StartTime(), StopTime(), interval));
    // With both boxes unticked the two times are equal and there is no span to count frames in, so
    // a dash is shown and the lamp goes back to ready or off line.
    if (StartTime().secsTo(StopTime()) > 0) {
        l_tlFramesToGrab->setText(QString::number(model::timeLapse().TimeLapseFrameLimit()));
    } else {
        l_tlFramesToGrab->setText("-");
        SetStatusLamp(model::live().LiveStreamRunning() ? 1 : 0);
    }
}

// Arms the run rather than grabbing: it sets state 2, stores the time of the first shot and locks
// the window until b_tlStopClick. The frame limit is the one t_tlTimer stored at its last full
// tick.
void Tf_timeLapse::b_tlStartClick()
{
    const bool video = model::options().VideoInUse();
    if (video && model::live().LiveSourceOn())
        model::live().Resume();
    if (model::options().FolderSource())
        mainmenu::menu().Run(mainmenu::id::ResetFolderMonitors1);
    SetStatusLamp(2);
    history::log().AddEntry("Time lapse set. Append to sequence: \"" + model::project().CurrentSequence().name +
                            "\"\r\n" + "  Time lapse interval: " + QString::number(rse_intD->value()) + " days, " +
                            QString::number(rse_intH->value()) + " hours, " + QString::number(rse_intM->value()) +
                            " minutes, " + QString::number(rse_intS->value()) +
                            " seconds, user: " + model::startup().CurrentUser());
    // The interval of the fields as they are now, whether or not a status tick has run since they changed.
    model::timeLapse().SetTimeLapseInterval(
        double(grabplan::IntervalSeconds(rse_intD->value(), rse_intH->value(), rse_intM->value(), rse_intS->value())) /
        86400.0);
    captureHost().Timer1()->setInterval(1000);
    capture::monitor().SetOnionIndex(0);
    b_tlCancel->setEnabled(false);
    b_tlStart->setEnabled(false);
    b_tlStop->setEnabled(true);
    windows_.camera->cb_lapse->setChecked(true);
    const QDateTime now = Now();
    const QDateTime first = grabplan::FirstShot(cb_tlSetStart->isChecked(), StartTime(), now);
    // The shared next time is a number of days, so ToDays converts it here and t_tlTimer turns it
    // back with FromDays for display.
    model::timeLapse().SetTimeLapseNextTime(grabplan::ToDays(first));
    if (cb_tlSetStart->isChecked())
        l_tlNext->setText(DateTimeText(first));
    if (model::options().FolderSource()) {
        captureHost().Timer1()->start();
        capture::monitor().SetAutoGrab(true);
        windows_.camera->cb_autoPGrab->setChecked(true);
    }
    if (!cb_tlSetStart->isChecked())
        l_tlStart->setText(DateTimeText(now));
    // Locked so that the window keeps showing what the run was set to. Stop unlocks the interval
    // fields and the boxes, while the date and time fields wait for their box to be ticked.
    for (QWidget* w : std::initializer_list<QWidget*>{de_tlStart, rse_startH, rse_startM, rse_startS, de_tlStop,
                                                      rse_stopH, rse_stopM, rse_stopS, rse_intD, rse_intH, rse_intM,
                                                      rse_intS, cb_tlSetStart, cb_tlSetStop})
        w->setEnabled(false);
}

// Ends a run and also serves as a plain reset: low disk space and closing the window call it with
// or without a run. It finishes by starting t_tl, so a caller that wants the timer off must stop
// it afterwards.
void Tf_timeLapse::b_tlStopClick()
{
    // Read before the reset because both the log entry and the final lamp depend on it. In states
    // 0 and 1 nothing is logged.
    const quint8 state = model::timeLapse().TimeLapseState();
    if (state != 0 && state != 1)
        history::log().AddEntry("Time lapse stop. Grabbed " + QString::number(model::timeLapse().TimeLapseGrabCount()) +
                               " frame(s).");
    t_tl->stop();
    if (captureHost().Present()) {
        captureHost().t_Grabber()->stop();
        captureHost().Timer1()->setInterval(5000);
    }
    if (windows_.camera)
        windows_.camera->cb_lapse->setChecked(false);
    for (QSpinBox* spin : {rse_intD, rse_intH, rse_intM, rse_intS})
        spin->setEnabled(true);
    // Cleared only after the log entry has used the count. At 0, t_tlTimer leaves the next time
    // and the remaining frames alone.
    model::timeLapse().SetTimeLapseGrabCount(0);
    model::timeLapse().SetTimeLapseOnTimeCount(0);
    cb_tlSetStart->setChecked(false);
    cb_tlSetStop->setChecked(false);
    // setChecked does not emit clicked, so the handlers are called by hand; otherwise fields
    // unlocked for a ticked box would stay unlocked.
    cb_tlSetStartClick();
    cb_tlSetStopClick();
    b_tlStop->setEnabled(false);
    l_tlFramesToGrab->setText("-");
    if (captureHost().InfoPresent())
        l_grabbed->setText(captureHost().InfoGrabbedText());
    l_tlDropped->setText("0");
    l_tlNext->setText("-");
    l_tlLast->setText("-");
    capture::monitor().EnableGrab();
    cb_tlSetStart->setEnabled(true);
    cb_tlSetStop->setEnabled(true);
    b_tlStart->setEnabled(true);
    b_tlCancel->setEnabled(true);
    // A run that was armed or working leaves the lamp at ready, any other state at off line; a
    // later tick sets it from the live stream.
    SetStatusLamp(state >= 2 && state <= 4 ? 1 : 0);
    t_tl->start();
}

void Tf_timeLapse::cb_tlSetStartClick()
{
    const bool on = cb_tlSetStart->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{de_tlStart, rse_startH, rse_startM, rse_startS})
        w->setEnabled(on);
}

void Tf_timeLapse::cb_tlSetStopClick()
{
    const bool on = cb_tlSetStop->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{de_tlStop, rse_stopH, rse_stopM, rse_stopS})
        w->setEnabled(on);
}

// Days, hours and minutes decide how low the seconds may go. Raising the minimum can raise the
// seconds and so call this once more, which ends there because the minimum no longer changes.
void Tf_timeLapse::rse_intSBottomClick()
{
    rse_intS->setMinimum(grabplan::SecondsMinimum(rse_intD->value(), rse_intH->value(), rse_intM->value()));
}

void Tf_timeLapse::showEvent(QShowEvent* event)
{
    SetStatusLamp(LiveAvailable() ? 1 : 0);
    if (captureHost().Present()) {
        captureHost().TimeLapseDiskCapacity() = UpdateDiskCapacity(model::folders().CurrentSequenceFolder());
        l_tlDiskCapacity->setText(captureHost().TimeLapseDiskCapacity() < 0 ? QString("Known after first grab")
                                                                   : QString::number(captureHost().TimeLapseDiskCapacity()));
    }
    model::timeLapse().SetTimeLapseGrabCount(0);
    t_tl->start();
    captureHost().ShowSequencesPage();
    QWidget::showEvent(event);
}

// A hidden window gets no ticks, so neither the display nor the shared interval and limit are
// refreshed until it is shown again.
void Tf_timeLapse::hideEvent(QHideEvent* event)
{
    t_tl->stop();
    QWidget::hideEvent(event);
}

void Tf_timeLapse::closeEvent(QCloseEvent* event)
{
    // The stop must come first, since b_tlStopClick starts t_tl again at its end and the next line
    // has to switch it off.
    b_tlStopClick();
    t_tl->stop();
    capture::monitor().EnableGrab();
    captureHost().EnableSequenceList();
    if (LiveAvailable())
        capture::monitor().EnableMixSlider();
    QWidget::closeEvent(event);
}
