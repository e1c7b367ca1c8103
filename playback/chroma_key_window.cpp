/*
 * Lets the user set a key colour, a tolerance and key options, and keeps them in the program's
 * options through a binding made in the constructor. Slider moves, clicks on the key box and
 * showing the window all run UpdateKeyer, which redraws the numbers and the swatch and, unless
 * live video is in use, has the picture rendered again. The Pick button hands over to the mix
 * window: it saves the current mode, switches to picking and shows that window's picker panel.
 */
#include "playback/chroma_key_window.h"

#include "core/caption_bar.h"
#include "core/stored_controls.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/program_state.h"
#include "model/session.h"
#include "playback/mix_window.h"
#include "playback/playback_host.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

// The frameless window has no system title bar, so the caption bar put above the form is what
// moves and closes it.
Tf_keyer::Tf_keyer(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("f_keyer");
    setWindowTitle("Zoetrix Chroma Key");
    setAttribute(Qt::WA_QuitOnClose, false);

    auto check = [this](const char* name, const char* caption, const char* hint) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(name);
        box->setToolTip(hint);
        return box;
    };
    cb_keyer = check("cb_keyer", "Chroma Key", "");
    cb_invert = check("cb_invert", "Invert RGB", "Invert RGB Values");
    cb_black = check("cb_black", "Black Back", "Black Backround instead sequence image");
    auto slider = [this](const char* name, int maximum, int value) {
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setObjectName(name);
        s->setRange(0, maximum);
        s->setValue(value);
        return s;
    };
    rs_t = slider("rs_t", 250, 50);
    rs_r = slider("rs_r", 255, 0);
    rs_g = slider("rs_g", 255, 0);
    rs_b = slider("rs_b", 255, 0);
    auto label = [this](const char* name) {
        auto* l = new QLabel("0", this);
        l->setObjectName(name);
        l->setMinimumWidth(24);
        return l;
    };
    l_t = label("l_t");
    l_r = label("l_r");
    l_g = label("l_g");
    l_b = label("l_b");
    p_picker = new QLabel(this);
    p_picker->setObjectName("p_picker");
    p_picker->setFixedSize(24, 24);
    // A label normally leaves its background unpainted; with this it fills itself with the
    // palette's window colour, which UpdateKeyer sets to the key colour.
    p_picker->setAutoFillBackground(true);
    b_picker = new QPushButton("Pick", this);
    b_picker->setObjectName("b_picker");

    auto* form = new QFormLayout;
    p_caption = PutCaptionBarAbove(this, form);
    form->addRow(cb_keyer);
    form->addRow(cb_invert);
    form->addRow(cb_black);
    // The slider's stretch of 1 gives it all the spare width, while the number beside it keeps at
    // least 24 pixels so short values do not shift the row.
    auto row = [this, form](const char* caption, QSlider* s, QLabel* value) {
        auto* line = new QHBoxLayout;
        line->addWidget(s, 1);
        line->addWidget(value);
        form->addRow(caption, line);
    };
    row("Tolerance:", rs_t, l_t);
    row("R:", rs_r, l_r);
    row("G:", rs_g, l_g);
    row("B:", rs_b, l_b);
    auto* pick = new QHBoxLayout;
    pick->addWidget(p_picker);
    pick->addWidget(b_picker);
    pick->addStretch();
    form->addRow(pick);

    // Connected after the starting values are set, so those do not trigger UpdateKeyer. Later, a
    // change to R, G and B together runs it once for each slider that really changes.
    for (QSlider* s : {rs_t, rs_r, rs_g, rs_b})
        connect(s, &QSlider::valueChanged, this, &Tf_keyer::UpdateKeyer);
    // clicked fires only for the user's clicks, not when code sets the box, so a stored value
    // being shown does not run cb_keyerClick.
    connect(cb_keyer, &QCheckBox::clicked, this, &Tf_keyer::cb_keyerClick);
    connect(b_picker, &QPushButton::clicked, this, &Tf_keyer::b_pickerClick);
    // The value labels start as "0", which is right for the colours but not for the tolerance,
    // whose slider starts at 50.
    l_t->setText(QString::number(rs_t->value()));

    using Keyer = project_file::ProjectSettings::Keyer;
    // The list pairs each stored field with its control, and Bind supplies the copy that is run on
    // each pair. A new control needs its line here to be stored and shown. The last two functions
    // read and write the whole Keyer in the options, and ShowOn ties the controls to changes of
    // that option.
    stored_controls::Bind<Keyer>(
        this,
        [this](Keyer& k, auto copy) {
            copy(k.cb_keyer, cb_keyer);
            copy(k.cb_invert, cb_invert);
            copy(k.cb_black, cb_black);
            copy(k.rs_r, rs_r);
            copy(k.rs_g, rs_g);
            copy(k.rs_b, rs_b);
            copy(k.rs_t, rs_t);
        },
        [] { return model::options().keyer(); }, [](const Keyer& k) { model::options().SetKeyer(k); })
        ->ShowOn(&model::options(), &model::Options::changed, model::OptionKey::Keyer);
}

void Tf_keyer::UpdateKeyer()
{
    l_r->setText(QString::number(rs_r->value()));
    l_g->setText(QString::number(rs_g->value()));
    l_b->setText(QString::number(rs_b->value()));
    l_t->setText(QString::number(rs_t->value()));
    QPalette palette = p_picker->palette();
    // The sliders' range of 0 to 255 is also QColor's, so the colour is always valid.
    palette.setColor(QPalette::Window, QColor(rs_r->value(), rs_g->value(), rs_b->value()));
    p_picker->setPalette(palette);
    // The render is skipped only when a live stream is running and its source is on. If either is
    // off, the picture is rendered again here.
    if (!(model::live().LiveStreamRunning() && model::live().LiveSourceOn()))
        playbackHost().t_Grabber2Timer();
}

void Tf_keyer::cb_keyerClick()
{
    // Updates the picture first, then the mix window's toggle buttons, if that window exists.
    UpdateKeyer();
    if (windows_.mix)
        windows_.mix->UpdateToggleButtons();
}

void Tf_keyer::b_pickerClick()
{
    // Markers and the picker own the mouse; the RAM player dialog's mode would be lost under the picker.
    if (model::project().AppMode() == 5 || model::project().AppMode() == 6 || model::project().AppMode() == 7 ||
        !windows_.mix)
        return;
    // Has to come before SetMode, after which AppMode no longer gives the mode to return to. For
    // the same reason a second click in mode 7 is turned away above: it would save 7 as the
    // earlier mode.
    model::session().SetModeBeforeMarkers(model::project().AppMode());
    model::project().SetMode(7);
    windows_.mix->fi_showView->setCursor(Qt::CrossCursor);
    // This p_picker is the mix window's tool panel, not the swatch of the same name in this
    // window.
    windows_.mix->ShowToolPanel(windows_.mix->p_picker);
    playbackHost().UpdatePopupMenus();
}

void Tf_keyer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Brings numbers and swatch into line with the sliders before the user sees them, and renders
    // the picture under the same condition as a slider move.
    UpdateKeyer();
}

void Tf_keyer::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Only the menu's check mark is cleared. The key box and sliders are left alone, so closing
    // the window does not itself turn the keyer off.
    mainmenu::menu().SetChecked(mainmenu::id::ChromaKey1, false);
}
