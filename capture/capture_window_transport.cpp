/*
 * Builds the DV tape transport panel, sends its button, shuttle and seek input to the camcorder,
 * and polls the deck for tape, timecode and mode. The handlers shown here end in Command, which
 * sets the mode, remembers it in LastTransportCommand and presses a button. StartTransport turns
 * polling on, and t_tcTimer then updates the label, makes the buttons follow the deck and steers a
 * running seek. A seek runs only while both Seeking and SeekRequested are set. Handlers called
 * with a null sender leave it running, while a click on a transport button ends it.
 */
#include "capture/capture_window.h"

#include "core/talmo_str.h"
#include "model/capture_setup.h"
#include "model/program_state.h"
#include "model/session.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

using namespace dvtransport;

// The DV camcorder's tape transport panel of the capture-source window.

void Tf_camera::BuildTransportPanel()
{
    // Exclusive, so pressing one button releases the others. Command and CommandMode therefore
    // only ever check a button and never uncheck one.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    auto button = [this, group](const char* name, const char* caption) {
        auto* b = new QToolButton(p_grabcenter);
        b->setObjectName(name);
        b->setText(caption);
        b->setCheckable(true);
        group->addButton(b);
        return b;
    };
    b_VCRStepRev = button("b_VCRStepRev", "|<");
    b_VCR_rew = button("b_VCR_rew", "<<");
    b_VCR_stop = button("b_VCR_stop", "[]");
    b_vcr_pause = button("b_vcr_pause", "||");
    b_vcr_Play = button("b_vcr_Play", ">");
    b_vcr_ff = button("b_vcr_ff", ">>");
    b_VCR_Stepff = button("b_VCR_Stepff", ">|");
    b_VCR_stop->setChecked(true);
    auto* p_tc = new QWidget(p_grabcenter);
    p_tc->setObjectName("p_tc");
    Label1 = new QLabel("00:00:00:00", p_tc);
    Label1->setObjectName("Label1");
    e_seekTC = new QLineEdit(p_grabcenter);
    e_seekTC->setObjectName("e_seekTC");
    e_seekTC->setFrame(false);
    l_seekTC = new QLabel("00:00:00:00", p_grabcenter);
    l_seekTC->setObjectName("l_seekTC");
    b_seekTC = new QToolButton(p_grabcenter);
    b_seekTC->setObjectName("b_seekTC");
    b_seekTC->setText("Seek");
    rs_VCR_ctrl = new QSlider(Qt::Horizontal, p_grabcenter);
    rs_VCR_ctrl->setObjectName("rs_VCR_ctrl");
    // Range and rest value are set before valueChanged is connected below, so building the panel
    // sends no transport command.
    rs_VCR_ctrl->setRange(1, 7);
    rs_VCR_ctrl->setValue(4);

    auto* tc = new QHBoxLayout(p_tc);
    tc->setContentsMargins(2, 2, 2, 2);
    tc->addWidget(Label1);
    auto* grid = new QGridLayout(p_grabcenter);
    grid->setContentsMargins(2, 2, 2, 2);
    // The seven buttons take columns 0 to 6 and the timecode column 7. In row 1 the shuttle spans
    // the same seven columns, which puts the seek field under the timecode.
    int column = 0;
    for (QToolButton* b : {b_VCRStepRev, b_VCR_rew, b_VCR_stop, b_vcr_pause, b_vcr_Play, b_vcr_ff, b_VCR_Stepff})
        grid->addWidget(b, 0, column++);
    grid->addWidget(p_tc, 0, column++);
    grid->addWidget(rs_VCR_ctrl, 1, 0, 1, 7);
    grid->addWidget(e_seekTC, 1, 7);
    grid->addWidget(l_seekTC, 1, 8);
    grid->addWidget(b_seekTC, 1, 9);
    auto* outer = new QHBoxLayout(p_transport);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    outer->addWidget(p_grabcenter);
    outer->addStretch(1);

    const std::pair<QToolButton*, void (Tf_camera::*)(QObject*)> handlers[] = {
        {b_vcr_Play, &Tf_camera::b_VCR_playClick},     {b_VCR_stop, &Tf_camera::b_VCR_StopClick},
        {b_vcr_pause, &Tf_camera::b_VCR_pauseClick},   {b_vcr_ff, &Tf_camera::b_VCR_FFClick},
        {b_VCR_rew, &Tf_camera::b_VCR_rewClick},       {b_VCR_Stepff, &Tf_camera::b_VCR_stepFFClick},
        {b_VCRStepRev, &Tf_camera::b_VCRStepRevClick},
    };
    // The button passes itself as sender, which marks the command as the user's own. The pair is
    // copied into the lambda because the table is local to this method.
    for (const auto& [b, handler] : handlers)
        connect(b, &QToolButton::clicked, this, [this, b = b, handler = handler] { (this->*handler)(b); });
    connect(b_seekTC, &QToolButton::clicked, this, &Tf_camera::b_seekClick);
    connect(rs_VCR_ctrl, &QSlider::valueChanged, this, &Tf_camera::rs_VCR_ctrlChange);
    connect(rs_VCR_ctrl, &QSlider::sliderReleased, this, &Tf_camera::rs_VCR_ctrlMouseUp);
    connect(e_seekTC, &QLineEdit::textChanged, this, &Tf_camera::e_seekTCChange);
    // Digits typed as a timecode must not fire menu shortcuts.
    focusFollower_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // When focus leaves for no widget at all, now is null and the second branch still
        // reattaches the shortcuts.
        if (now == e_seekTC)
            model::session().SetShortcutsDetached(true);
        else if (old == e_seekTC)
            model::session().SetShortcutsDetached(false);
    });
}

// Takes ownership of the transport. With a null one it only drops the previous transport, and the
// panel and timer stay as they were.
void Tf_camera::StartTransport(std::unique_ptr<Transport> transport)
{
    ExtTransport = std::move(transport);
    if (!ExtTransport)
        return;
    // Must be on before the first tick, or t_tcTimer would fall back to its idle interval.
    model::captureSetup().SetDvVcrMode(true);
    p_transport->show();
    ReadTapeStatus();
    t_tc->setInterval(40);
    t_tc->start();
    // The tick presses a button only when the mode changes, so the mode found at the start has to
    // be shown here.
    LastTransportMode = ExtTransport->CurrentMode();
    CommandMode(LastTransportMode);
}

// The timer is not stopped here. Its next tick sees the mode off and slows to one second until
// StartTransport sets 40 ms again.
void Tf_camera::StopTransport()
{
    model::captureSetup().SetDvVcrMode(false);
    Seeking = SeekRequested = false;
    p_transport->hide();
    ExtTransport.reset();
}

bool Tf_camera::ReadTapeStatus()
{
    bool present = false;
    if (ExtTransport && ExtTransport->TapePresent(present) && present) {
        const Signal signal = ExtTransport->InputSignal();
        // The frame time is refreshed only while a tape is in; without one the last value stays.
        DvFrameTime = signal == Signal::Lines525 ? 33 : signal == Signal::Lines625 ? 40 : -1;
        TapePresent = true;
    } else {
        TapePresent = false;
    }
    return !TapePresent;
}

namespace {

// Frames per second for timecode arithmetic: 33 gives 30, while 40 and the unknown -1 both give
// 25.
int Rate(qint32 frameTime) { return frameTime == 33 ? 30 : 25; }

}  // namespace

// Computes the seek plan from the target and the current position, both as text, and returns the
// cleaned-up target in Normalised. Setting Seeking alone does not start steering; b_seekClick also
// sets SeekRequested.
void Tf_camera::PrepareSeek(const QString& Target, const QString& Current, QString& Normalised)
{
    SeekState = tapeseek::PrepareSeek(Target, Current, Rate(DvFrameTime), &Normalised);
    Seeking = true;
}

// Presses the button of a mode the device reports (nothing is sent); modes without a button press nothing.
void Tf_camera::CommandMode(qint32 mode)
{
    const std::pair<qint32, QToolButton*> buttons[] = {
        {Play, b_vcr_Play},         {Stop, b_VCR_stop},         {Freeze, b_vcr_pause},
        {FastForward, b_vcr_ff},    {Rewind, b_VCR_rew},        {StepForward, b_VCR_Stepff},
        {StepReverse, b_VCRStepRev},
    };
    // setChecked does not emit clicked, so showing the deck's mode never sends a command back to
    // it.
    for (const auto& [m, b] : buttons)
        if (m == mode)
            b->setChecked(true);
}

void Tf_camera::t_tcTimer()
{
    if (!model::captureSetup().DvVcrMode() || !ExtTransport) {
        t_tc->setInterval(1000);
        return;
    }
    t_tc->setInterval(40);
    ReadTapeStatus();
    quint32 word = 0;
    const bool read = ExtTransport->ReadTimecode(word);
    if (!TapePresent) {
        if (Label1->text() != "No tape.")
            Label1->setText("No tape.");
        return;
    }
    const int fps = Rate(DvFrameTime);
    const std::optional<QString> text = read ? tapeseek::TimecodeText(word, fps) : std::nullopt;
    // An unreadable timecode counts as no tape until the next tick asks again, so b_seekClick
    // refuses in between. The label keeps its last text.
    if (!text) {
        TapePresent = false;
        return;
    }
    const qint32 mode = ExtTransport->CurrentMode();
    // Comparing with the last reported mode, not with the last command, keeps a button just
    // pressed from being reset while the deck still reports its old mode.
    if (mode != LastTransportMode) {
        CommandMode(mode);
        LastTransportMode = mode;
    }
    if (Seeking && SeekRequested) {
        // Each tick passes the position in frames and the last command sent; the step may return a
        // new command, the end of the seek, or neither.
        const tapeseek::Step step =
            tapeseek::SeekStep(SeekState, talmo_str::TimecodeToFrames(*text, fps), LastTransportCommand);
        if (step.command) {
            const std::pair<qint32, void (Tf_camera::*)(QObject*)> handlers[] = {
                {Play, &Tf_camera::b_VCR_playClick},
                {Stop, &Tf_camera::b_VCR_StopClick},
                {Freeze, &Tf_camera::b_VCR_pauseClick},
                {FastForward, &Tf_camera::b_VCR_FFClick},
                {Rewind, &Tf_camera::b_VCR_rewClick},
                {PlayFastestForward, &Tf_camera::b_VCR_vFFClick},
                {PlaySlowestForward, &Tf_camera::b_VCR_vsFFClick},
                {PlayFastestReverse, &Tf_camera::b_VCR_vRewClick},
                {PlaySlowestReverse, &Tf_camera::b_VCR_vsRewClick},
                {ReversePlay, &Tf_camera::b_VCR_playRevClick},
            };
            // The null sender matters: with a real one, Command would clear SeekRequested and the
            // seek would stop itself at its first command.
            for (const auto& [m, handler] : handlers)
                if (m == *step.command)
                    (this->*handler)(nullptr);
        }
        if (step.done)
            Seeking = SeekRequested = false;
    }
    if (*text != LastTimecodeText) {
        Label1->setText(*text);
        LastTimecodeText = *text;
    }
}

// Starts playing, then plans the seek from the normalised target and the displayed timecode. Play
// goes first, so LastTransportCommand is already Play when the next tick takes its first step.
void Tf_camera::b_seekClick()
{
    if (!TapePresent)
        return;
    b_VCR_playClick();
    QString normalised;
    PrepareSeek(l_seekTC->text(), Label1->text(), normalised);
    l_seekTC->setText(normalised);
    SeekRequested = true;
    Seeking = true;
}

// Maps the shuttle position to a mode, reverse below 4 and forward above it. A drag can send
// several commands on its way. No sender is passed, so moving the shuttle does not end a running
// seek.
void Tf_camera::rs_VCR_ctrlChange()
{
    switch (rs_VCR_ctrl->value()) {
    case 1: b_VCR_vRewClick(); break;
    case 2: b_VCR_playRevClick(); break;
    case 3: b_VCR_vsRewClick(); break;
    case 4: b_VCR_pauseClick(); break;
    case 5: b_VCR_vsFFClick(); break;
    case 6: b_VCR_playClick(); break;
    case 7: b_VCR_vFFClick(); break;
    default: break;
    }
}

// Springs back to rest. Released at 6, the change to 4 runs rs_VCR_ctrlChange and freezes the
// tape; released at 4, nothing changes and nothing is sent.
void Tf_camera::rs_VCR_ctrlMouseUp() { rs_VCR_ctrl->setValue(4); }

// Runs at every change of the text. Input that cannot be normalised shows zero, and b_seekClick
// reads this label rather than the typed text.
void Tf_camera::e_seekTCChange()
{
    try {
        l_seekTC->setText(talmo_str::NormalizeTimecode(e_seekTC->text()));
    } catch (...) {
        l_seekTC->setText("00:00:00:00");
    }
}

// Without a transport nothing is sent, but the button and LastTransportCommand still change. A
// sender clears only SeekRequested, which is enough to halt the steering in t_tcTimer.
void Tf_camera::Command(qint32 mode, QToolButton* button, QObject* sender)
{
    if (ExtTransport)
        ExtTransport->SetMode(mode);
    LastTransportCommand = mode;
    button->setChecked(true);
    if (sender)
        SeekRequested = false;
}

void Tf_camera::b_VCR_playClick(QObject* Sender) { Command(Play, b_vcr_Play, Sender); }
void Tf_camera::b_VCR_StopClick(QObject* Sender) { Command(Stop, b_VCR_stop, Sender); }
void Tf_camera::b_VCR_pauseClick(QObject* Sender) { Command(Freeze, b_vcr_pause, Sender); }
void Tf_camera::b_VCR_FFClick(QObject* Sender) { Command(FastForward, b_vcr_ff, Sender); }
void Tf_camera::b_VCR_rewClick(QObject* Sender) { Command(Rewind, b_VCR_rew, Sender); }
void Tf_camera::b_VCR_stepFFClick(QObject* Sender) { Command(StepForward, b_VCR_Stepff, Sender); }
void Tf_camera::b_VCRStepRevClick(QObject* Sender) { Command(StepReverse, b_VCRStepRev, Sender); }
// The variable-speed and reverse modes have no button of their own and press Play;
// LastTransportCommand still holds the exact mode.
void Tf_camera::b_VCR_vFFClick(QObject* Sender) { Command(PlayFastestForward, b_vcr_Play, Sender); }
void Tf_camera::b_VCR_vsFFClick(QObject* Sender) { Command(PlaySlowestForward, b_vcr_Play, Sender); }
void Tf_camera::b_VCR_vRewClick(QObject* Sender) { Command(PlayFastestReverse, b_vcr_Play, Sender); }
void Tf_camera::b_VCR_vsRewClick(QObject* Sender) { Command(PlaySlowestReverse, b_vcr_Play, Sender); }
void Tf_camera::b_VCR_playRevClick(QObject* Sender) { Command(ReversePlay, b_vcr_Play, Sender); }
