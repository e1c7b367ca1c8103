/*
 * Lets the user choose how the onion skin is blended and passes changes on by two routes: a
 * binding stores the settings in the options model, while the handlers ask the main window,
 * through playbackHost(), to recompose the picture. The level also lives in model::display(),
 * which both feeds the spin box and is fed by it. No blending is done here. The focus of the level
 * spin decides whether the main menu's shortcuts are attached.
 */
#include "playback/onion_settings_window.h"

#include "core/caption_bar.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/stored_controls.h"
#include "model/display.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/options.h"
#include "model/program_state.h"
#include "playback/mix_window.h"
#include "playback/playback_host.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

Tf_onionSets::Tf_onionSets(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_onionSets");
    setWindowTitle("Onion Skin Blend Settings");
    // Closing this window does not count when Qt decides whether the last window is gone and the
    // application should quit.
    setAttribute(Qt::WA_QuitOnClose, false);

    cb_osModes = new QComboBox(this);
    cb_osModes->setObjectName("cb_osModes");
    cb_osModes->addItems({"Normal", "Lighten", "Darken", "Overlay", "Soft Light", "Additive", "Subtractive"});
    rx_osOpacity = new QSlider(Qt::Horizontal, this);
    rx_osOpacity->setObjectName("rx_osOpacity");
    rx_osOpacity->setRange(0, 100);
    rx_osOpacity->setValue(50);
    // Written out to match the slider's 50, since the handler that keeps it in step is not
    // connected yet.
    l_opacity = new QLabel("50 %", this);
    l_opacity->setObjectName("l_opacity");
    rse_onionCL = new QSpinBox(this);
    rse_onionCL->setObjectName("rse_onionCL");
    rse_onionCL->setRange(6, 99);
    rse_onionCL->setValue(10);

    auto* form = new QFormLayout;
    form->addRow("Mode:", cb_osModes);
    form->addRow("Opacity:", rx_osOpacity);
    form->addRow("", l_opacity);
    form->addRow("Levels:", rse_onionCL);
    p_caption = PutCaptionBarAbove(this, form);

    // Connected only after the defaults are in, so setting them neither recomposes the picture nor
    // writes the spin's 10 over the level held in model::display().
    connect(rx_osOpacity, &QSlider::valueChanged, this, &Tf_onionSets::rx_osOpacityChange);
    connect(cb_osModes, &QComboBox::currentIndexChanged, this, &Tf_onionSets::rx_osOpacityChange);
    connect(rx_osOpacity, &QSlider::sliderReleased, this, &Tf_onionSets::rx_osOpacityMouseUp);
    connect(rse_onionCL, &QSpinBox::valueChanged, this, &Tf_onionSets::rse_onionCLChange);
    // The levels spin shows OnionCustomLevel, whoever sets it.
    connect(&model::display(), &model::Display::onionCustomLevelChanged, this, [this] {
        // Ends the round trip: a level of 12 set elsewhere moves the spin to 12, whose change
        // handler hands 12 back to the model, and a further signal would find both equal.
        if (rse_onionCL->value() != model::display().OnionCustomLevel())
            rse_onionCL->setValue(model::display().OnionCustomLevel());
    });
    rse_onionCL->installEventFilter(this);
    // FormCreate.
    cb_osModes->setCurrentIndex(0);

    // The opacity is one stored value, which the mix window's slider shows as well.
    using OnionSets = project_file::ProjectSettings::OnionSets;
    stored_controls::Bind<OnionSets>(
        this,
        [this](OnionSets& o, auto copy) {
            copy(o.cb_osModes, cb_osModes);
            copy(o.rx_osOpacity, rx_osOpacity);
            copy(o.rse_onionCL, rse_onionCL);
        },
        [] { return model::options().onionSets(); }, [](const OnionSets& o) { model::options().SetOnionSets(o); })
        ->ShowOn(&model::options(), &model::Options::changed, model::OptionKey::OnionSets);
}

// Serves both the slider and the mode list. The label is set first, so it follows even when there
// is no main window to recompose anything.
void Tf_onionSets::rx_osOpacityChange()
{
    const QString text = QString::number(rx_osOpacity->value()) + " %";
    l_opacity->setText(text);
    if (!playbackHost().Present())
        return;
    if (model::options().VideoSource())
        playbackHost().rg_onionClick();
    // With no live picture but frames in the sequence, the grabber timer's routine is called
    // directly as well. A live source other than video meets neither condition and waits for the
    // slider's release.
    if ((!model::live().LiveStreamRunning() || !model::live().LiveSourceOn()) && model::frames().SequenceFrameCount() > 0) {
        playbackHost().rg_onionClick();
        playbackHost().t_Grabber2Timer();
    }
}

// Catches up for sources other than video, which rx_osOpacityChange leaves alone during a drag
// while they are live.
void Tf_onionSets::rx_osOpacityMouseUp()
{
    if (!model::options().VideoSource())
        playbackHost().rg_onionClick();
}

void Tf_onionSets::rse_onionCLChange()
{
    if (rse_onionCL->value() < 6)
        return;
    model::display().SetOnionCustomLevel(rse_onionCL->value());
}

void Tf_onionSets::rse_onionCLEnter()
{
    playbackHost().DetachMenuShortcuts();
}

void Tf_onionSets::rse_onionCLExit()
{
    playbackHost().ApplyMenuShortcuts();
}

void Tf_onionSets::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus goes to the mode list rather than the level spin, whose focus would detach the menu
    // shortcuts.
    if (cb_osModes->isVisible())
        cb_osModes->setFocus();
}

void Tf_onionSets::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    mainmenu::menu().SetChecked(mainmenu::id::OnionSkinSettings1, false);
}

bool Tf_onionSets::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == rse_onionCL) {
        if (event->type() == QEvent::FocusIn)
            rse_onionCLEnter();
        else if (event->type() == QEvent::FocusOut)
            rse_onionCLExit();
    }
    // The focus events are only observed: the base filter returns false, so the spin box still
    // handles them.
    return QWidget::eventFilter(watched, event);
}
