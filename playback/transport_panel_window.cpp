/*
 * Builds the panel's widgets and passes user input on to the mix window. Clicks on transport and
 * hold buttons call a mix window method, slider values are copied into its sliders, and mouse and
 * key events reach it through an event filter. The way back is narrower: the frame list's signals
 * set the play slider's range and position, and ShowLabels fills the display. The global
 * f_windowMIX is tested for null when an action happens, so the panel can be built and used while
 * there is no mix window.
 */
#include "playback/transport_panel_window.h"

#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "model/frame_list.h"
#include "model/options.h"
#include "playback/mix_window.h"
#include "playback/playback_host.h"
#include "playback/slider_strips.h"

#include <QBoxLayout>
#include <algorithm>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

namespace {

// The mix window's play slider takes the panel's events only while it is enabled.
bool MixSliderEnabled() { return f_windowMIX && f_windowMIX->sl_play->isEnabled(); }

}  // namespace

// Widgets are created first, then laid out, and the two sliders' valueChanged signals are
// connected last. Keep that order: a range or value set during construction is then not sent on to
// the mix window as if the user had moved something.
Tf_simplePanel::Tf_simplePanel(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName("f_simplePanel");
    setWindowTitle("Zoetrix Transport Panel");
    // Closing this panel does not count towards Qt's rule of quitting when the last window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The selector names this widget by its object name, so the grey stays off the child widgets;
    // renaming the object needs the same change here.
    setStyleSheet("QWidget#f_simplePanel { background-color: #555555 }");
    lsb_VFToggle = new QPushButton("Toggle Live (V) /Folder (F)", this);
    lsb_VFToggle->setObjectName("lsb_VFToggle");
    lsb_VFToggle->setCheckable(true);

    auto* display = new QWidget(this);
    display->setObjectName("p_display");
    display->setStyleSheet("background-color: #230F07; color: lime");
    l_currSeqFrame = new QLabel("-", display);
    l_currSeqFrame->setObjectName("l_currSeqFrame");
    l_currSeqTC = new QLabel("00:00:00:00 [24]", display);
    l_currSeqTC->setObjectName("l_currSeqTC");
    auto* displayRow = new QHBoxLayout(display);
    displayRow->addWidget(l_currSeqFrame);
    displayRow->addStretch();
    displayRow->addWidget(l_currSeqTC);

    sl_play = new QSlider(Qt::Horizontal, this);
    sl_play->setObjectName("sl_play");
    // With the panel as filter, eventFilter sees the slider's events before the slider handles
    // them, so the mix window hears of a press before the thumb moves.
    sl_play->installEventFilter(this);
    sl_playStrips = new TSliderStrips(sl_play);
    SetSliderRange();
    connect(&model::frames(), &model::FrameList::listChanged, this, &Tf_simplePanel::SetSliderRange);
    // Frames count from 1 and slider positions from 0: frame 25 puts the thumb at 24. With no
    // current frame, 0 - 1 would give -1, so it is held at 0.
    connect(&model::frames(), &model::FrameList::currentFrameChanged, this,
            [this] { FollowSlider(std::max(model::frames().CurrentFrame() - 1, 0)); });
    tb = new QSlider(Qt::Horizontal, this);
    tb->setObjectName("tb");
    tb->setRange(0, 255);
    tb->installEventFilter(this);
    tb->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal's point is in the slider's own coordinates, while popup expects screen
    // coordinates, hence the mapping. The menu belongs to the mix window and may itself be null.
    connect(tb, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        if (f_windowMIX && f_windowMIX->pm_automix)
            f_windowMIX->pm_automix->popup(tb->mapToGlobal(at));
    });

    // Each button forwards to the mix window's handler of the same role.
    using Handler = void (Tf_windowMIX::*)();
    // Makes one tool button and connects its click to a method of the mix window, given as a
    // member pointer. The pointer is bound here but f_windowMIX is read at the click, so a mix
    // window created later is found. A null handler leaves the button unconnected.
    auto button = [this](const char* name, const char* caption, const char* hint, Handler handler) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        if (handler)
            connect(b, &QToolButton::clicked, this, [handler] {
                if (f_windowMIX)
                    (f_windowMIX->*handler)();
            });
        return b;
    };
    mi_first = button("mi_first", "|<", "Go First Frame", &Tf_windowMIX::b_firstClick);
    mi_prev = button("mi_prev", "<", "Go Prev Frame ", &Tf_windowMIX::b_prevClick);
    mi_pause = button("mi_pause", "||", "Pause", &Tf_windowMIX::mi_pauseClick);
    mi_playRev = button("mi_playRev", "<<", "Play Reverse", &Tf_windowMIX::mi_playRevClick);
    mi_play = button("mi_play", ">", "Play to the End", &Tf_windowMIX::mi_playEndClick);
    mi_playLoop = button("mi_playLoop", "Loop", "Play Loop (Right Click - Playback settings)",
                         &Tf_windowMIX::mi_playLoopClick);
    mi_playPP = button("mi_playPP", "<>", "Play Ping-Pong", &Tf_windowMIX::mi_playPPClick);
    mi_next = button("mi_next", ">|", "Go Next Frame", &Tf_windowMIX::b_nextClick);
    mi_last = button("mi_last", ">>|", "Go Last Frame", &Tf_windowMIX::b_lastClick);
    // These four also pass their raw events to the mix window through eventFilter, because a
    // clicked signal alone would not carry a press or a right click.
    for (QToolButton* b : {mi_play, mi_playLoop, mi_playPP, mi_playRev})
        b->installEventFilter(this);
    lsb_Hold1 = button("lsb_Hold1", "1", "", &Tf_windowMIX::lsb_Hold1Click);
    lsb_Hold2 = button("lsb_Hold2", "2", "", &Tf_windowMIX::lsb_Hold2Click);
    lsb_Hold3 = button("lsb_Hold3", "3", "", &Tf_windowMIX::lsb_Hold3Click);
    lsb_Hold4 = button("lsb_Hold4", "4", "", &Tf_windowMIX::lsb_Hold4Click);
    lsb_Hold5 = button("lsb_Hold5", "5", "", &Tf_windowMIX::lsb_Hold5Click);
    lsb_HoldC = button("lsb_HoldC", "10", "", nullptr);
    // A QButtonGroup is exclusive by default, so checking one hold button releases the one that
    // was down, whether the user or code checks it.
    auto* holds = new QButtonGroup(this);
    for (QToolButton* b : {lsb_Hold1, lsb_Hold2, lsb_Hold3, lsb_Hold4, lsb_Hold5, lsb_HoldC}) {
        b->setCheckable(true);
        holds->addButton(b);
    }
    b_autograb = new QPushButton("Auto Grab", this);
    b_autograb->setObjectName("b_autograb");
    b_autograb->setCheckable(true);
    b_autograb->setEnabled(false);
    b_grab = new QPushButton("Grab frame", this);
    b_grab->setObjectName("b_grab");

    auto* transport = new QHBoxLayout;
    for (QToolButton* b : {mi_first, mi_prev, mi_pause, mi_playRev, mi_play, mi_playLoop, mi_playPP, mi_next, mi_last})
        transport->addWidget(b);
    auto* center = new QHBoxLayout;
    center->addWidget(new QLabel("HOLD:", this));
    for (QToolButton* b : {lsb_Hold1, lsb_Hold2, lsb_Hold3, lsb_Hold4, lsb_Hold5, lsb_HoldC})
        center->addWidget(b);
    center->addWidget(new QLabel("SRC:", this));
    center->addWidget(lsb_VFToggle);
    center->addWidget(b_autograb);
    center->addWidget(b_grab);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(display);
    layout->addLayout(transport);
    layout->addWidget(sl_play);
    layout->addWidget(tb);
    layout->addLayout(center);

    // Connected after SetSliderRange has run once, so the starting range sends nothing to the mix
    // window.
    connect(sl_play, &QSlider::valueChanged, this, [this] { sl_playChange(); });
    connect(tb, &QSlider::valueChanged, this, [this] {
        if (f_windowMIX)
            f_windowMIX->tb->setValue(tb->value());
    });
    // These two use clicked, which setChecked does not emit, so code can change the buttons' state
    // without running the handlers.
    connect(b_autograb, &QPushButton::clicked, this, [this] { b_autograbClick(); });
    connect(lsb_VFToggle, &QPushButton::clicked, this, [this] { lsb_VFToggleClick(); });
}

// QSlider clamps its value to a new range and emits valueChanged if that moves it. When the list
// shrinks from a top of 50 to 30 with the thumb at 50, the value becomes 30 and goes through
// sl_playChange.
void Tf_simplePanel::SetSliderRange()
{
    sl_play->setRange(0, model::frames().SliderTop());
}

// Signals are blocked around setValue because valueChanged would otherwise run sl_playChange and
// push the position back into the mix window's slider. The block is lifted unconditionally, so a
// caller that has blocked this slider's signals itself would find them on again.
void Tf_simplePanel::FollowSlider(int value)
{
    sl_play->blockSignals(true);
    sl_play->setValue(value);
    sl_play->blockSignals(false);
}

// Setting the mix window's slider is what acts on the move. If it already has this value, QSlider
// emits nothing and the exchange ends there.
void Tf_simplePanel::sl_playChange()
{
    if (MixSliderEnabled())
        f_windowMIX->sl_play->setValue(sl_play->value());
}

void Tf_simplePanel::sl_playMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (MixSliderEnabled())
        f_windowMIX->sl_playMouseDown(button, modifiers);
}

void Tf_simplePanel::sl_playMouseMove()
{
    if (MixSliderEnabled())
        f_windowMIX->sl_playMouseMove();
}

// The position is scaled by the two widths: x = 100 on a slider 200 wide becomes 300 on a mix
// slider 600 wide. The product is formed in 64 bits so it can't overflow, and a width of 0 is
// taken as 1 to avoid dividing by zero.
void Tf_simplePanel::sl_playMouseUp(int x, Qt::KeyboardModifiers modifiers)
{
    // The click's place counts in the mix window's slider, as a proportion of its own.
    if (MixSliderEnabled())
        f_windowMIX->sl_playMouseUp(int(qint64(x) * f_windowMIX->sl_play->width() / std::max(sl_play->width(), 1)),
                                    modifiers);
    // Focus is given up after the release even when nothing was forwarded, so later key presses
    // don't go to this slider.
    sl_play->clearFocus();
}

void Tf_simplePanel::sl_playKeyUp()
{
    if (MixSliderEnabled())
        f_windowMIX->sl_playKeyUp();
}

// The checked state is copied before the handler is called, so the handler finds the mix window's
// button as the user left this one. The call is needed because setChecked emits no clicked signal.
void Tf_simplePanel::b_autograbClick()
{
    if (!f_windowMIX)
        return;
    f_windowMIX->b_autograb->setChecked(b_autograb->isChecked());
    f_windowMIX->b_autograbClick();
}

// Qt has already flipped the checkable button when clicked arrives, so a refused toggle must put
// it back. Without known options, or with a video source, it is forced up; with a folder source
// and no live reference it is forced down. Otherwise the flipped state stays and the playback host
// does the toggle.
void Tf_simplePanel::lsb_VFToggleClick()
{
    if (!model::options().Known() || model::options().VideoSource()) {
        lsb_VFToggle->setChecked(false);
        return;
    }
    if (model::options().FolderSource() && !model::options().LiveReference()) {
        lsb_VFToggle->setChecked(true);
        return;
    }
    playbackHost().ToggleVF1Click();
}

void Tf_simplePanel::ShowLabels(const QString& frame, const QString& timecode, bool lowDisk)
{
    // An empty style sheet removes the red, and the label shows the display's own colours again.
    l_currSeqFrame->setStyleSheet(lowDisk ? "background-color: red" : "");
    l_currSeqTC->setStyleSheet(lowDisk ? "background-color: red" : "");
    l_currSeqFrame->setText(frame);
    l_currSeqTC->setText(timecode);
}

// Slider events are reported to the mix window and then let through by returning false, so the
// panel's own sliders still move. Only the four play buttons can have an event swallowed.
bool Tf_simplePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (!f_windowMIX)
        return false;
    // Null for events that are not mouse events; it is dereferenced only in the press and release
    // cases, where the event is a QMouseEvent.
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (watched == sl_play) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: sl_playMouseDown(mouse->button(), mouse->modifiers()); break;
        case QEvent::MouseMove: sl_playMouseMove(); break;
        case QEvent::MouseButtonRelease: sl_playMouseUp(int(mouse->position().x()), mouse->modifiers()); break;
        case QEvent::MouseButtonDblClick: f_windowMIX->sl_playDblClick(); break;
        case QEvent::KeyRelease: sl_playKeyUp(); break;
        default: break;
        }
        return false;
    }
    if (watched == tb && event->type() == QEvent::MouseButtonRelease) {
        f_windowMIX->tbMouseUp();
        return false;
    }
    // A play button's press is the mix window's button's.
    const std::pair<QObject*, QToolButton*> buttons[] = {{mi_play, f_windowMIX->mi_play},
                                                         {mi_playLoop, f_windowMIX->mi_playLoop},
                                                         {mi_playPP, f_windowMIX->mi_playPP},
                                                         {mi_playRev, f_windowMIX->mi_playRev}};
    // The mix window is given its own matching button along with the event. If TransportEvent
    // returns true, the panel's button does not receive the event at all.
    for (const auto& [button, mixButton] : buttons)
        if (watched == button)
            return f_windowMIX->TransportEvent(mixButton, event);
    return false;
}

// Unticks the panel's menu entry, so the menu agrees with the window however it was closed.
void Tf_simplePanel::closeEvent(QCloseEvent* event)
{
    mainmenu::menu().SetChecked(mainmenu::id::SimplePanel1, false);
    QWidget::closeEvent(event);
}
