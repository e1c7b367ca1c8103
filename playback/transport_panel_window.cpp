#include "playback/transport_panel_window.h"

#include "app/forms.h"
#include "app/main_window.h"
#include "playback/mix_window.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

Tf_simplePanel::Tf_simplePanel(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName("f_simplePanel");
    setWindowTitle("Zoetrix Transport Panel");
    setAttribute(Qt::WA_QuitOnClose, false);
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
    tb = new QSlider(Qt::Horizontal, this);
    tb->setObjectName("tb");
    tb->setRange(0, 255);

    // Each button forwards to the mix window's handler of the same role.
    using Handler = void (Tf_windowMIX::*)();
    auto button = [this](const char* name, const char* caption, const char* hint, Handler handler) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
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

    auto* transport = new QHBoxLayout;
    for (QToolButton* b : {mi_first, mi_prev, mi_pause, mi_playRev, mi_play, mi_playLoop, mi_playPP, mi_next, mi_last})
        transport->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(display);
    layout->addLayout(transport);
    layout->addWidget(sl_play);
    layout->addWidget(tb);
    layout->addWidget(lsb_VFToggle);

    connect(sl_play, &QSlider::valueChanged, this, [this] { sl_playChange(); });
    connect(tb, &QSlider::valueChanged, this, [this] {
        if (f_windowMIX)
            f_windowMIX->tb->setValue(tb->value());
    });
}

void Tf_simplePanel::SetSliderRange()
{
    if (f_windowMIX)
        sl_play->setRange(f_windowMIX->sl_play->minimum(), f_windowMIX->sl_play->maximum());
}

void Tf_simplePanel::FollowSlider(int value)
{
    sl_play->blockSignals(true);
    sl_play->setValue(value);
    sl_play->blockSignals(false);
}

void Tf_simplePanel::sl_playChange()
{
    if (f_windowMIX && f_windowMIX->sl_play->isEnabled())
        f_windowMIX->sl_play->setValue(sl_play->value());
}

void Tf_simplePanel::ShowLabels(const QString& frame, const QString& timecode, bool lowDisk)
{
    l_currSeqFrame->setStyleSheet(lowDisk ? "background-color: red" : "");
    l_currSeqTC->setStyleSheet(lowDisk ? "background-color: red" : "");
    l_currSeqFrame->setText(frame);
    l_currSeqTC->setText(timecode);
}

void Tf_simplePanel::closeEvent(QCloseEvent* event)
{
    if (Form1)
        if (TMenuItem* item = Form1->MenuItem("SimplePanel1"))
            item->setChecked(false);
    QWidget::closeEvent(event);
}
