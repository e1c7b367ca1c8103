/*
 * Holds the preview's brightness, contrast, saturation, gamma and anaglyph controls and has the
 * picture shown again when they change. Slider movement goes through UpdateLabels, which also asks
 * the capture host for a new frame when no live stream runs; releasing a slider drops the RAM
 * player and shows the stored frame again. The values are tied to the model options and can be
 * saved to and loaded from preset files. Menu check marks are kept in step by the click, show and
 * close handlers.
 */
#include "capture/evf_gain_window.h"

#include "capture/capture_host.h"
#include "capture/monitor.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/my_dialogs.h"
#include "core/stored_controls.h"
#include "model/display.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/program_state.h"
#include "model/startup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

// Gamma sliders hold hundredths: 100 reads "1.0" and 220 reads "2.2".
QString kvo_evf_gain::GammaText(int value) { return QString::number(value / 100.0, 'f', 1); }

namespace {

void CheckMenuItem(mainmenu::MenuId id, bool on)
{
    mainmenu::menu().SetChecked(id, on);
}

// Both must hold: a stream that runs while the live source is off does not count, and the stored
// frame is then shown again by hand.
bool LiveStreaming() { return model::live().LiveStreamRunning() && model::live().LiveSourceOn(); }

}  // namespace

Tf_evfgain::Tf_evfgain(QWidget* parent) : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint)
{
    setObjectName("f_evfgain");
    setWindowTitle("Zoetrix EVF Gain Control");
    // Closing the last main window may end the program even while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto slider = [this](const char* name, int minimum, int maximum, int value) {
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setObjectName(name);
        s->setRange(minimum, maximum);
        s->setValue(value);
        // The filter lets eventFilter catch a double click on the slider, which resets it.
        s->installEventFilter(this);
        return s;
    };
    auto check = [this](const char* name, const char* caption, const char* hint) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(name);
        box->setToolTip(hint);
        return box;
    };
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setMinimumWidth(32);
        return l;
    };
    cb_gain = check("cb_gain", "EVF Gain", "");
    rs_br = slider("rs_br", -250, 250, 0);
    rs_cn = slider("rs_cn", -250, 250, 0);
    rs_st = slider("rs_st", -255, 255, 255);
    rs_r = slider("rs_r", 1, 455, 100);
    rs_g = slider("rs_g", 1, 455, 100);
    rs_b = slider("rs_b", 1, 455, 100);
    cb_lock = check("cb_lock", "", "Gamma RGB Lock ");
    cb_lock->setChecked(true);
    cb_3dAna = check("cb_3dAna", "3D Anaglyph",
                     "3D Anaglyph preview toggle.\r\n3D RAM Playback for Folder source only.");
    cb_AnaglOp = new QComboBox(this);
    cb_AnaglOp->setObjectName("cb_AnaglOp");
    cb_AnaglOp->addItems({"True", "Gray", "Color", "Half Color", "Optimized"});
    cb_AnaglOp->setCurrentIndex(4);
    rs_anaConv = slider("rs_anaConv", -32, 32, 0);
    cb_swapLR = check("cb_swapLR", "Swap L / R", "Swap Left / Right eye");
    l_br = label("l_br");
    l_cn = label("l_cn");
    l_st = label("l_st");
    l_r = label("l_r");
    l_g = label("l_g");
    l_b = label("l_b");
    l_anaConv = label("l_anaConv");
    b_LoadEVFGain = new QPushButton("Load", this);
    b_LoadEVFGain->setObjectName("b_LoadEVFGain");
    b_saveEVFGain = new QPushButton("Save", this);
    b_saveEVFGain->setObjectName("b_saveEVFGain");

    auto* form = new QFormLayout(this);
    auto row = [this, form](const char* caption, QWidget* control, QWidget* value) {
        auto* line = new QHBoxLayout;
        line->addWidget(control, 1);
        line->addWidget(value);
        form->addRow(caption, line);
    };
    form->addRow(cb_gain);
    row("Brightness:", rs_br, l_br);
    row("Contrast:", rs_cn, l_cn);
    row("Saturation:", rs_st, l_st);
    row("R Gamma:", rs_r, l_r);
    row("G Gamma:", rs_g, l_g);
    row("B Gamma:", rs_b, l_b);
    form->addRow(cb_lock);
    form->addRow(cb_3dAna);
    form->addRow("Anaglyph:", cb_AnaglOp);
    row("Convergence:", rs_anaConv, l_anaConv);
    form->addRow(cb_swapLR);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(b_LoadEVFGain);
    buttons->addWidget(b_saveEVFGain);
    form->addRow(buttons);

    // valueChanged follows each step, also one made by code, while sliderReleased comes once at
    // the end of a drag. The cheaper update hangs on the first, the release of the RAM player on
    // the second.
    for (QSlider* s : {rs_br, rs_cn, rs_st, rs_r, rs_g, rs_b}) {
        connect(s, &QSlider::valueChanged, this, &Tf_evfgain::UpdateLabels);
        connect(s, &QSlider::sliderReleased, this, &Tf_evfgain::rs_stChanged);
    }
    // dragging_ marks a drag by hand on a gamma slider, the only case in which GammaMoved carries
    // the value over to the other two.
    for (QSlider* s : {rs_r, rs_g, rs_b}) {
        connect(s, &QSlider::sliderPressed, this, [this] { dragging_ = true; });
        connect(s, &QSlider::sliderReleased, this, [this] { dragging_ = false; });
        connect(s, &QSlider::sliderMoved, this, [this, s](int value) { GammaMoved(s, value); });
    }
    connect(rs_anaConv, &QSlider::valueChanged, this, &Tf_evfgain::rs_anaConvChange);
    connect(rs_anaConv, &QSlider::sliderReleased, this, &Tf_evfgain::rs_stChanged);
    // clicked is raised by the user but not by setChecked, so putting values in from code does not
    // run these handlers.
    connect(cb_gain, &QCheckBox::clicked, this, &Tf_evfgain::cb_gainClick);
    connect(cb_3dAna, &QCheckBox::clicked, this, &Tf_evfgain::cb_gainClick);
    connect(cb_swapLR, &QCheckBox::clicked, this, &Tf_evfgain::cb_swapLRClick);
    connect(cb_AnaglOp, &QComboBox::currentIndexChanged, this, &Tf_evfgain::cb_AnaglOpChange);
    connect(b_LoadEVFGain, &QPushButton::clicked, this, &Tf_evfgain::b_LoadEVFGainClick);
    connect(b_saveEVFGain, &QPushButton::clicked, this, &Tf_evfgain::b_saveEVFGainClick);
    // The sliders got their values before the signals were connected, so the first texts are set
    // here. Calling UpdateLabels instead could also start a grab while the window is still being
    // built.
    l_br->setText("0");
    l_cn->setText("0");
    l_st->setText("255");
    l_r->setText(kvo_evf_gain::GammaText(100));
    l_g->setText(l_r->text());
    l_b->setText(l_r->text());
    l_anaConv->setText("0");

    using EvfGain = project_file::ProjectSettings::EvfGain;
    // The list pairs each stored field with its control, and the two lambdas after it read and
    // write the whole EvfGain group in the model options. A control added to the stored group
    // needs its pair here.
    stored_controls::Bind<EvfGain>(
        this,
        [this](EvfGain& e, auto copy) {
            copy(e.cb_gain, cb_gain);
            copy(e.rs_br, rs_br);
            copy(e.rs_cn, rs_cn);
            copy(e.rs_st, rs_st);
            copy(e.rs_r, rs_r);
            copy(e.rs_g, rs_g);
            copy(e.rs_b, rs_b);
            copy(e.cb_lock, cb_lock);
            copy(e.cb_3dAna, cb_3dAna);
            copy(e.cb_AnaglOp, cb_AnaglOp);
            copy(e.rs_anaConv, rs_anaConv);
        },
        [] { return model::options().evfGain(); }, [](const EvfGain& e) { model::options().SetEvfGain(e); })
        ->ShowOn(&model::options(), &model::Options::changed, model::OptionKey::EvfGain);
}

void Tf_evfgain::UpdateLabels()
{
    // Brightness and contrast are shown as a percentage of 255, cut toward zero: 128 reads 50, and
    // the slider's end at 250 reads 98. Saturation below is shown as it is.
    l_br->setText(QString::number(rs_br->value() * 100 / 255));
    l_cn->setText(QString::number(rs_cn->value() * 100 / 255));
    l_st->setText(QString::number(rs_st->value()));
    l_r->setText(kvo_evf_gain::GammaText(rs_r->value()));
    l_g->setText(kvo_evf_gain::GammaText(rs_g->value()));
    l_b->setText(kvo_evf_gain::GammaText(rs_b->value()));
    // A live stream shows the change with its next frame.
    if (!LiveStreaming() && captureHost().Present())
        captureHost().t_Grabber2Timer();
}

void Tf_evfgain::ShowStoredAgain()
{
    capture::monitor().ShowStoredFrame();
}

// Without an open project there is no stored frame to renew. Otherwise the RAM player is released
// before the frame is shown again, an order the other handlers that do both keep too.
void Tf_evfgain::rs_stChanged()
{
    if (!model::project().ProjectOpen())
        return;
    capture::monitor().ReleaseRamPlayer();
    ShowStoredAgain();
}

// With the lock on, dragging R to 180 sets G and B to 180 as well. Their setValue raises
// valueChanged, which updates the labels, but not sliderMoved, so the call does not come back
// here. A preset loaded with the lock on therefore keeps three different gammas.
void Tf_evfgain::GammaMoved(QSlider* moved, int value)
{
    if (!dragging_ || !cb_lock->isChecked())
        return;
    for (QSlider* other : {rs_r, rs_g, rs_b})
        if (other != moved)
            other->setValue(value);
}

// Only the slider that was double-clicked is reset; the gamma lock does not carry a reset over to
// the others.
void Tf_evfgain::ResetSlider(QSlider* slider)
{
    if (slider == rs_br || slider == rs_cn || slider == rs_st)
        slider->setValue(0);
    else if (slider == rs_r || slider == rs_g || slider == rs_b)
        slider->setValue(100);
    else if (slider == rs_anaConv) {
        // setValue raises no signal when the slider already stands at 0, so the frame is shown
        // again explicitly.
        slider->setValue(0);
        ShowStoredAgain();
    }
}

bool Tf_evfgain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        if (auto* slider = qobject_cast<QSlider*>(watched)) {
            ResetSlider(slider);
            // Returning true keeps the double click from the slider, which would otherwise handle
            // it as a press of its own.
            return true;
        }
    return QWidget::eventFilter(watched, event);
}

// Serves both the gain and the anaglyph box, so both menu marks are set whichever was clicked.
// During a live stream the stored frame is left alone, as it would replace the live picture.
void Tf_evfgain::cb_gainClick()
{
    CheckMenuItem(mainmenu::id::EVFGainToggle1, cb_gain->isChecked());
    CheckMenuItem(mainmenu::id::N3DAnaglyphPreviewToggle1, cb_3dAna->isChecked());
    capture::monitor().ReleaseRamPlayer();
    UpdateLabels();
    if (!LiveStreaming())
        ShowStoredAgain();
}

void Tf_evfgain::cb_AnaglOpChange()
{
    const int index = cb_AnaglOp->currentIndex();
    // With nothing selected the index is -1, and 4, "Optimized", is used instead. The display
    // model gets the option even without an open project, so it is already set when one opens.
    model::display().SetAnaglyphOption(quint8(index >= 0 && index <= 4 ? index : 4));
    if (!model::project().ProjectOpen())
        return;
    capture::monitor().ReleaseRamPlayer();
    ShowStoredAgain();
}

// Runs at each step of a drag and shows the frame again every time; the RAM player is released
// only when the slider is let go, through rs_stChanged.
void Tf_evfgain::rs_anaConvChange()
{
    l_anaConv->setText(QString::number(rs_anaConv->value()));
    if (model::project().ProjectOpen())
        ShowStoredAgain();
}

void Tf_evfgain::cb_swapLRClick()
{
    capture::monitor().ReleaseRamPlayer();
    ShowStoredAgain();
}

void Tf_evfgain::showEvent(QShowEvent* event)
{
    // A drag cut short when the window was hidden may never have reported its release; clearing
    // the mark keeps the gamma sliders from staying coupled.
    dragging_ = false;
    UpdateLabels();
    CheckMenuItem(mainmenu::id::EVFGainControl1, true);
    QWidget::showEvent(event);
}

void Tf_evfgain::closeEvent(QCloseEvent* event)
{
    // Counterpart to showEvent: the menu mark tells whether the window is open.
    CheckMenuItem(mainmenu::id::EVFGainControl1, false);
    QWidget::closeEvent(event);
}

evfpreset::Preset Tf_evfgain::Preset() const
{
    evfpreset::Preset p;
    p.brightness = rs_br->value();
    p.contrast = rs_cn->value();
    p.saturation = rs_st->value();
    p.gammaLock = cb_lock->isChecked();
    p.gammaR = rs_r->value();
    p.gammaG = rs_g->value();
    p.gammaB = rs_b->value();
    p.anaglyph = cb_3dAna->isChecked();
    // An empty selection is saved as 4, the same fallback cb_AnaglOpChange uses.
    p.anaglyphMode = cb_AnaglOp->currentIndex() >= 0 ? cb_AnaglOp->currentIndex() : 4;
    p.convergence = rs_anaConv->value();
    p.swapLR = cb_swapLR->isChecked();
    return p;
}

// Values go through the controls, so a slider holds them to its range, for example a brightness of
// 400 to 250, and each change raises the usual signals for labels and anaglyph mode. The lock can
// be set before the gammas because it acts only during a drag.
void Tf_evfgain::SetPreset(const evfpreset::Preset& p)
{
    rs_br->setValue(p.brightness);
    rs_cn->setValue(p.contrast);
    rs_st->setValue(p.saturation);
    cb_lock->setChecked(p.gammaLock);
    rs_r->setValue(p.gammaR);
    rs_g->setValue(p.gammaG);
    rs_b->setValue(p.gammaB);
    cb_3dAna->setChecked(p.anaglyph);
    cb_AnaglOp->setCurrentIndex(p.anaglyphMode);
    rs_anaConv->setValue(p.convergence);
    cb_swapLR->setChecked(p.swapLR);
}

bool Tf_evfgain::LoadPreset(const QString& path)
{
    ini_file::IniFile ini;
    // Both checks come before a control is touched, so a file that is missing or of another kind
    // leaves the window as it was.
    if (!ini.load(path) || !evfpreset::IsPreset(ini))
        return false;
    SetPreset(evfpreset::Read(ini));
    return true;
}

bool Tf_evfgain::SavePreset(const QString& path, QString* error)
{
    ini_file::IniFile ini;
    // The result is ignored on purpose: a new file cannot be loaded yet, and the preset is then
    // written into an empty set.
    ini.load(path);  // other sections of the file stay
    evfpreset::Write(ini, Preset());
    const platform::FileResult saved = ini.save(path);
    // error may be null, and it is filled only when saving failed.
    if (!saved.ok && error)
        *error = saved.error;
    return saved.ok;
}

void Tf_evfgain::b_LoadEVFGainClick()
{
    TOpenDialog open(this);
    open.OwnerWindow = this;
    open.Filter = "EVF Gain Settings|*.evf";
    open.DefaultExt = "*.evf";
    open.InitialDir = model::startup().EvfGainFolder();
    open.Options = ofFileMustExist;
    // A cancelled dialog changes nothing.
    if (!open.Execute())
        return;
    if (!LoadPreset(open.FileName))
        myDialogs::MessageDlg("This is not an EVF Gain Settings file:\n\r" + open.FileName, myDialogs::mtWarning,
                              myDialogs::mbOKOnly, 0);
}

void Tf_evfgain::b_saveEVFGainClick()
{
    TSaveDialog save(this);
    save.OwnerWindow = this;
    save.Filter = "EVF Gain Settings|*.evf";
    save.DefaultExt = "*.evf";
    save.InitialDir = model::startup().EvfGainFolder();
    save.Options = ofOverwritePrompt;
    if (!save.Execute())
        return;
    QString error;
    // The file system's own message is shown, since SavePreset passes it on unchanged.
    if (!SavePreset(save.FileName, &error))
        myDialogs::MessageDlg(error, myDialogs::mtError, myDialogs::mbOKOnly, 0);
}
