/*
 * Builds the mix window and carries its user's choices to the picture. The controls hold or mirror
 * values of the shared model objects. A handler writes its choice to a control or the model, has
 * the playback host rebuild the stored onion picture, then has it render the mix, unless a running
 * live stream will draw the next frame anyway. Rebuilding comes before rendering, because the mix
 * reads the stored picture. Switching sources sets the current stream first, then the source's
 * folder, sizes and buffers, and then fits the picture view.
 */
#include "playback/mix_window.h"

#include "capture/watch_folder.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/my_dialogs.h"
#include "core/stored_controls.h"
#include "core/window_shown.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/holds.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/program_state.h"
#include "model/session.h"
#include "playback/aux_monitor_window.h"
#include "playback/big_timecode_window.h"
#include "playback/chroma_key_window.h"
#include "playback/histogram_window.h"
#include "playback/magnifier_window.h"
#include "playback/mix_controls.h"
#include "playback/onion_settings_window.h"
#include "playback/picture_view.h"
#include "playback/playback_host.h"
#include "playback/ram_player.h"
#include "playback/rotoscope_window.h"
#include "playback/timeline_view.h"
#include "playback/transport_panel_window.h"
#include "playback/waveform_window.h"
#include "project/sequence_table.h"

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

using namespace mixcontrols;

namespace {

// The parent owns the new widget, so the returned pointer must not be deleted. The object name is
// more than a label: HoldButton finds the matching button of another panel by it, so renaming a
// widget here can break such a lookup.
template <typename T>
T* Named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}

// The button emits clicked only for a user's click or a call of click(), not for setChecked. The
// handlers rely on this when they set one another's toggles in code without starting another
// round.
QToolButton* Toggle(QWidget* parent, const char* name, const QString& caption, const QString& hint = {})
{
    auto* button = Named<QToolButton>(parent, name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QPushButton* Push(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = Named<QPushButton>(parent, name);
    button->setText(caption);
    return button;
}

// A plain child widget does not paint the window colour of its palette by itself. Without the
// auto-fill the area around a picture smaller than the panel would show the parent's background
// instead of black.
QWidget* BlackPanel(QWidget* parent, const char* name)
{
    auto* panel = Named<QWidget>(parent, name);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::black);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
    return panel;
}

QLabel* CentredNote(QWidget* parent, const char* name, const QString& text)
{
    auto* label = Named<QLabel>(parent, name);
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    // The label sits in no layout, so it has to take the size of its text here. ShowNote and
    // FormResize centre it by that width and height.
    label->adjustSize();
    label->hide();
    return label;
}

// A note centred on the picture here and on the auxiliary monitor.
void ShowNote(QWidget* panel, QLabel* mixNote, Tf_auxMonitor* aux, QLabel* auxNote)
{
    // Half of the space left over goes before the note: a note 160 wide in a panel 720 wide starts
    // at (720 - 160) / 2 = 280. It is then raised, because the picture view is a child of the same
    // panel and would cover it.
    mixNote->move((panel->width() - mixNote->width()) / 2, (panel->height() - mixNote->height()) / 2);
    mixNote->show();
    mixNote->raise();
    // The callers pass a null auxNote exactly when there is no auxiliary monitor, so testing the
    // note also guards the use of aux.
    if (auxNote) {
        aux->CentreNotes();
        auxNote->show();
        auxNote->raise();
    }
}

bool MenuChecked(mainmenu::MenuId name)
{
    return mainmenu::menu().Checked(name);
}

void SetMenuChecked(mainmenu::MenuId name, bool checked)
{
    mainmenu::menu().SetChecked(name, checked);
}

void ClickMenu(mainmenu::MenuId name)
{
    mainmenu::menu().Click(name);
}

// The mix and onion controls act only on a sequence with frames, or in rotoscope mode.
bool Guard() { return model::frames().SequenceFrameCount() > 0 || model::project().AppMode() == 2; }

// A live stream shows its next frame anyway: no render needed then.
bool LiveRendersAnyway() { return model::live().LiveStreamRunning() && model::live().LiveSourceOn(); }

// Renews only the stored side, fi_shot, from the listed files around the current frame. Nothing
// changes on screen until a render follows, either from Render or from the next frame of a live
// stream. Without a present host it does nothing.
void Rebuild(int level)
{
    if (playbackHost().Present())
        playbackHost().BuildOnionPicture(playbackHost().fi_shot(), model::frames().lb_files(), level, model::frames().CurrentFrame());
}

// Runs the host's render step at once instead of waiting for the next frame. Call it after Rebuild
// when the stored side has changed, or the old layers are mixed in again.
void Render()
{
    playbackHost().t_Grabber2Timer();
}

}  // namespace

// The widget keeps no value. It only passes the clicks of its two arrows on as UpClick and
// DownClick, and the owner steps the number and decides its limits.
TSpinButton::TSpinButton(const QString& hint, QWidget* parent) : QWidget(parent)
{
    setToolTip(hint);
    up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(up);
    column->addWidget(down);
    connect(up, &QToolButton::clicked, this, &TSpinButton::UpClick);
    connect(down, &QToolButton::clicked, this, &TSpinButton::DownClick);
}

// The order matters: the widgets get their first values before their signals are connected, so no
// handler runs on a half-built window. The menus follow, then the connections, and last the
// bindings to the stored options, whose changes must find the handlers in place.
Tf_windowMIX::Tf_windowMIX(QWidget* parent) : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint)
{
    setObjectName("f_windowMIX");
    setWindowTitle("Mix window");
    // Qt leaves this window out when it decides whether the last window has closed, so hiding or
    // closing it cannot end the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    // --- The picture
    p_show = BlackPanel(this, "p_show");
    fi_showView = new TPictureView(fi_show, p_show);
    fi_showView->setObjectName("fi_show");
    p_loadingRam = CentredNote(p_show, "p_loadingRam", "Loading RAM Preview ...");
    p_EVFoff = CentredNote(p_show, "p_EVFoff", "EVF Turned off");
    // The filter on the panel brings its resize events to FormResize. The one on the view brings
    // mouse events to PictureMouseEvent, and mouse tracking makes the view report moves with no
    // button held down.
    p_show->installEventFilter(this);
    fi_showView->installEventFilter(this);
    fi_showView->setMouseTracking(true);

    // --- Transport strip
    p_transport = Named<QWidget>(this, "p_transport");
    auto* holdLabel = new QLabel("HOLD:", p_transport);
    lsb_Hold1 = Toggle(p_transport, "lsb_Hold1", "1");
    lsb_Hold2 = Toggle(p_transport, "lsb_Hold2", "2");
    lsb_Hold3 = Toggle(p_transport, "lsb_Hold3", "3");
    lsb_Hold4 = Toggle(p_transport, "lsb_Hold4", "4");
    lsb_Hold5 = Toggle(p_transport, "lsb_Hold5", "5");
    lsb_HoldC = Toggle(p_transport, "lsb_HoldC", "10");
    // A button group is exclusive by default: checking one hold button unchecks the others. Code
    // that changes the hold therefore checks the right button and clears none.
    auto* holds = new QButtonGroup(this);
    for (QToolButton* b : {lsb_Hold1, lsb_Hold2, lsb_Hold3, lsb_Hold4, lsb_Hold5, lsb_HoldC})
        holds->addButton(b);
    lsb_Hold1->setChecked(true);
    rsb_cHold = new TSpinButton("Sets custom Hold value", p_transport);
    rsb_cHold->setObjectName("rsb_cHold");
    b_grab = Push(p_transport, "b_grab", "Grab frame");
    b_autograb = Push(p_transport, "b_autograb", "Auto");
    b_autograb->setCheckable(true);
    b_autograb->setEnabled(false);
    sl_play = Named<QSlider>(p_transport, "sl_play");
    sl_play->setOrientation(Qt::Horizontal);
    p_display = CreateTransport();
    auto* transport = new QHBoxLayout(p_transport);
    transport->setContentsMargins(2, 2, 2, 2);
    transport->addWidget(holdLabel);
    for (QWidget* w : std::initializer_list<QWidget*>{lsb_Hold1, lsb_Hold2, lsb_Hold3, lsb_Hold4, lsb_Hold5,
                                                      lsb_HoldC, rsb_cHold, b_grab, b_autograb})
        transport->addWidget(w);
    transport->addWidget(sl_play, 1);

    // A red band for a lost capture device. It is part of the window's layout, so showing it takes
    // height from the picture panel, whose resize event then fits the picture again.
    p_devlost = Named<QWidget>(this, "p_devlost");
    QPalette red = p_devlost->palette();
    red.setColor(QPalette::Window, Qt::red);
    p_devlost->setPalette(red);
    p_devlost->setAutoFillBackground(true);
    l_lostInfo = Named<QLabel>(p_devlost, "l_lostInfo");
    (new QVBoxLayout(p_devlost))->addWidget(l_lostInfo);
    p_devlost->hide();

    // --- Mixer strip
    p_mixer = Named<QWidget>(this, "p_mixer");
    p_markers = Named<QWidget>(p_mixer, "p_markers");
    p_markers->hide();
    p_picker = Named<QWidget>(p_mixer, "p_picker");
    p_picker->hide();
    CreateMarkerPanel();
    p_mixerC = Named<QWidget>(p_mixer, "p_mixerC");
    b_st_auto = Toggle(p_mixerC, "b_st_auto", "Auto", "Automix");
    b_st_average = Toggle(p_mixerC, "b_st_average", "Avg", "Frame Average");
    b_st_live = Toggle(p_mixerC, "b_st_live", "Live", "Live");
    b_st_safe = Toggle(p_mixerC, "b_st_safe", "Safe", "Safe Area");
    b_st_diff = Toggle(p_mixerC, "b_st_diff", "Diff", "Difference Key");
    b_st_chr = Toggle(p_mixerC, "b_st_chr", "Key", "Chroma Key");
    // These buttons answer the right mouse button too, which clicked does not report. eventFilter
    // opens the overlay menu for Safe, runs a menu command for Key and Avg and refreshes the
    // camera for Live.
    for (QToolButton* b : {b_st_safe, b_st_chr, b_st_average, b_st_live})
        b->installEventFilter(this);

    p_onion = Named<QWidget>(p_mixerC, "p_onion");
    lsb_ol1 = Toggle(p_onion, "lsb_ol1", "1");
    lsb_ol2 = Toggle(p_onion, "lsb_ol2", "2");
    lsb_ol3 = Toggle(p_onion, "lsb_ol3", "3");
    lsb_ol4 = Toggle(p_onion, "lsb_ol4", "4");
    lsb_ol5 = Toggle(p_onion, "lsb_ol5", "5");
    lsb_olC = Toggle(p_onion, "lsb_olC", "10");
    lsb_olC->installEventFilter(this);
    auto* levels = new QButtonGroup(this);
    for (QToolButton* b : {lsb_ol1, lsb_ol2, lsb_ol3, lsb_ol4, lsb_ol5, lsb_olC})
        levels->addButton(b);
    lsb_ol1->setChecked(true);
    rsb_osl = new TSpinButton("Sets custom Onion Skin Level", p_onion);
    rsb_osl->setObjectName("rsb_osl");
    rs_onionOpacity = Named<QSlider>(p_onion, "rs_onionOpacity");
    rs_onionOpacity->setOrientation(Qt::Horizontal);
    rs_onionOpacity->setRange(0, 100);
    rs_onionOpacity->setValue(50);
    l_opacity = Named<QLabel>(p_onion, "l_opacity");
    // Written by hand because the slider's valueChanged is not connected yet when it gets its 50.
    // Later changes reach the label through rs_onionOpacityChange.
    l_opacity->setText("50 %");
    auto* onion = new QHBoxLayout(p_onion);
    onion->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{lsb_ol1, lsb_ol2, lsb_ol3, lsb_ol4, lsb_ol5, lsb_olC, rsb_osl,
                                                      rs_onionOpacity, l_opacity})
        onion->addWidget(w);

    cb_difference = Named<QCheckBox>(p_mixerC, "cb_difference");
    cb_difference->setText("Diff.");
    cb_difference->setEnabled(false);
    cb_safe = Named<QCheckBox>(p_mixerC, "cb_safe");
    cb_safe->setText("Safe");
    cb_safe->setChecked(true);
    cb_ahm = Named<QCheckBox>(p_mixerC, "cb_ahm");
    cb_ahm->setText("Automix");
    cb_ahm->setChecked(true);
    cb_live = Named<QCheckBox>(p_mixerC, "cb_live");
    cb_live->setText("Live");
    cb_live->setChecked(true);
    // The hidden spin box and the visible slider tb hold the same mix value, 0 for the stored side
    // to 255 for the live side. Presets write se and the user moves tb; seChange and tbChange
    // carry the value across. Both need the same range, or one would clip what the other sends.
    se = Named<QSpinBox>(p_mixerC, "se");
    se->setRange(0, 255);
    se->setValue(255);
    se->hide();
    b_0 = Push(p_mixerC, "b_0", "Full Stored");
    b_25 = Push(p_mixerC, "b_25", "More Stored");
    b_50 = Push(p_mixerC, "b_50", "Half Mix");
    b_75 = Push(p_mixerC, "b_75", "More Live");
    b_100 = Push(p_mixerC, "b_100", "Full Live");
    tb = Named<QSlider>(p_mixerC, "tb");
    tb->setOrientation(Qt::Horizontal);
    tb->setRange(0, 255);
    tb->setValue(255);
    tb->setContextMenuPolicy(Qt::CustomContextMenu);

    p_refSwitch = Named<QWidget>(p_mixerC, "p_refSwitch");
    b_live = Toggle(p_refSwitch, "b_live", "V1");
    b_live2 = Toggle(p_refSwitch, "b_live2", "V2");
    b_live3 = Toggle(p_refSwitch, "b_live3", "V3");
    b_live4 = Toggle(p_refSwitch, "b_live4", "V4");
    b_folder = Toggle(p_refSwitch, "b_folder", "F1");
    b_folder2 = Toggle(p_refSwitch, "b_folder2", "F2");
    b_folder3 = Toggle(p_refSwitch, "b_folder3", "F3");
    b_folder4 = Toggle(p_refSwitch, "b_folder4", "F4");
    // Live and folder buttons share one exclusive group, so of the eight at most one is checked:
    // choosing F2 releases V1.
    auto* sources = new QButtonGroup(this);
    auto* sourceRow = new QHBoxLayout(p_refSwitch);
    sourceRow->setContentsMargins(0, 0, 0, 0);
    for (QToolButton* b : LiveButtons() + FolderButtons()) {
        sources->addButton(b);
        sourceRow->addWidget(b);
    }

    // The hidden onion radio group the render and the project file read.
    auto* onionItems = new QWidget(this);
    onionItems->hide();
    rg_onion = new QButtonGroup(this);
    rg_onion->setObjectName("rg_onion");
    // The ids 0 to 5 match the order of the level buttons lsb_ol1 to lsb_olC. For the first five
    // the level is the id plus one, so id 2 means three layers; id 5 is the custom choice. A
    // change in this order must be made in the button lists as well.
    int id = 0;
    for (const char* caption : {"1", "2", "3", "4", "5", "Custom"})
        rg_onion->addButton(new QRadioButton(caption, onionItems), id++);
    rg_onion->button(0)->setChecked(true);

    // Two lines: the toggles and checks, then the presets and the slider, so that the window fits a
    // 1280-pixel screen.
    auto* mixer = new QVBoxLayout(p_mixerC);
    mixer->setContentsMargins(2, 2, 2, 2);
    mixer->setSpacing(2);
    auto* toggles = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{b_st_auto, b_st_average, b_st_live, b_st_safe, b_st_diff,
                                                      b_st_chr, p_onion, cb_difference, cb_safe, cb_ahm, cb_live})
        toggles->addWidget(w);
    toggles->addStretch();
    auto* presets = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{b_0, b_25, b_50, b_75, b_100})
        presets->addWidget(w);
    presets->addWidget(tb, 1);
    presets->addWidget(p_refSwitch);
    mixer->addLayout(toggles);
    mixer->addLayout(presets);
    auto* mixerRow = new QHBoxLayout(p_mixer);
    mixerRow->setContentsMargins(0, 0, 0, 0);
    mixerRow->addWidget(p_markers);
    mixerRow->addWidget(p_picker);
    mixerRow->addWidget(p_mixerC);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    // Only the picture panel has a stretch factor, so it takes the height the strips below it
    // leave over.
    layout->addWidget(p_show, 1);
    layout->addWidget(p_transport);
    layout->addWidget(p_display);
    layout->addWidget(p_devlost);
    layout->addWidget(p_mixer);

    // --- Popup menus
    pm_modes = new QMenu(this);
    pm_modes->setObjectName("pm_modes");
    pm_modes->addAction("&Grabber Mode", this, [] { ClickMenu(mainmenu::id::GrabberMode1); });
    pm_modes->addAction("&Backgrounds Mode", this, [] { ClickMenu(mainmenu::id::BackgroundsMode1); });
    pm_modes->addAction("&Rotoscope Mode", this, [] { ClickMenu(mainmenu::id::RotoscopeMode1); });
    sl_play->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the point in the slider's own coordinates, while a popup wants screen
    // coordinates.
    connect(sl_play, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { pm_modes->popup(sl_play->mapToGlobal(at)); });
    pm_automix = new QMenu(this);
    pm_automix->setObjectName("pm_automix");
    pm_automix->addAction("Set current Mix value for Automix ", this,
                          &Tf_windowMIX::SetcurrentMixvalueforAutomix1Click);
    connect(tb, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { pm_automix->popup(tb->mapToGlobal(at)); });
    pm_overlay = new QMenu(this);
    pm_overlay->setObjectName("pm_overlay");
    using Overlay = PlaybackHost::Overlay;
    // Builds one checkable entry of the overlay menu. An entry with a setting stores its new state
    // through the host; one without, as Mask, only has the stored picture composed again.
    auto overlayItem = [this](const char* name, const QString& caption, std::optional<Overlay> setting) {
        QAction* action = pm_overlay->addAction(caption);
        action->setObjectName(name);
        action->setCheckable(true);
        // Connected to triggered, which a user's choice emits and setChecked does not, so
        // ShowOverlayMenu can refresh the checks without causing a render. The setting is stored
        // before the recomposing, which has to draw with the new value.
        connect(action, &QAction::triggered, this, [this, setting](bool checked) {
            if (setting)
                playbackHost().SetOverlayChecked(*setting, checked);
            RecomposeStored();
        });
        return action;
    };
    TitleSafe1 = overlayItem("TitleSafe1", "Title Safe", Overlay::TitleSafe);
    CenterCross1 = overlayItem("CenterCross1", "Center Cross", Overlay::CenterCross);
    CenterLines1 = overlayItem("CenterLines1", "Center Lines", Overlay::CenterLines);
    BlackContour1 = overlayItem("BlackContour1", "Black Contour", Overlay::BlackContour);
    Mask1 = overlayItem("Mask1", "Mask", std::nullopt);
    Mask1->setEnabled(false);
    popMarker = new QMenu(this);
    popMarker->setObjectName("popMarker");
    CreatePickerPanel();

    // --- Handlers
    auto clicked = [this](QAbstractButton* button, void (Tf_windowMIX::*handler)()) {
        // Handlers hang on clicked, so changing a check in code does not run them. Code that sets
        // a check must itself do whatever else the click would have done, such as updating the
        // model or the menu.
        connect(button, &QAbstractButton::clicked, this, handler);
    };
    clicked(b_0, &Tf_windowMIX::b_0Click);
    clicked(b_25, &Tf_windowMIX::b_25Click);
    clicked(b_50, &Tf_windowMIX::b_50Click);
    clicked(b_75, &Tf_windowMIX::b_75Click);
    clicked(b_100, &Tf_windowMIX::b_100Click);
    // The six level buttons share one handler, which looks for the checked button instead of being
    // told which one was pressed. The steppers of the custom level can therefore call it too.
    for (QToolButton* b : {lsb_ol1, lsb_ol2, lsb_ol3, lsb_ol4, lsb_ol5, lsb_olC})
        clicked(b, &Tf_windowMIX::rg_onionClick);
    clicked(cb_difference, &Tf_windowMIX::cb_differenceClick);
    // Safe Area and the Safe button set the check in code; the stored layers' safe frame follows either way.
    connect(cb_safe, &QCheckBox::toggled, this, &Tf_windowMIX::cb_safeClick);
    clicked(b_st_safe, &Tf_windowMIX::b_st_safeClick);
    clicked(b_st_live, &Tf_windowMIX::b_st_liveClick);
    clicked(b_st_auto, &Tf_windowMIX::b_st_autoClick);
    clicked(b_st_diff, &Tf_windowMIX::b_st_diffClick);
    clicked(b_st_chr, &Tf_windowMIX::b_st_chrClick);
    clicked(b_st_average, &Tf_windowMIX::b_st_averageClick);
    clicked(b_autograb, &Tf_windowMIX::b_autograbClick);
    ConnectGrabButton();
    clicked(b_live, &Tf_windowMIX::b_liveClick);
    clicked(b_live2, &Tf_windowMIX::b_live2Click);
    clicked(b_live3, &Tf_windowMIX::b_live3Click);
    clicked(b_live4, &Tf_windowMIX::b_live4Click);
    clicked(b_folder, &Tf_windowMIX::b_folderClick);
    clicked(b_folder2, &Tf_windowMIX::b_folder2Click);
    clicked(b_folder3, &Tf_windowMIX::b_folder3Click);
    clicked(b_folder4, &Tf_windowMIX::b_folder4Click);
    clicked(lsb_Hold1, &Tf_windowMIX::lsb_Hold1Click);
    clicked(lsb_Hold2, &Tf_windowMIX::lsb_Hold2Click);
    clicked(lsb_Hold3, &Tf_windowMIX::lsb_Hold3Click);
    clicked(lsb_Hold4, &Tf_windowMIX::lsb_Hold4Click);
    clicked(lsb_Hold5, &Tf_windowMIX::lsb_Hold5Click);
    clicked(lsb_HoldC, &Tf_windowMIX::lsb_HoldCClick);
    connect(rsb_osl, &TSpinButton::UpClick, this, &Tf_windowMIX::rsb_oslUpClick);
    connect(rsb_osl, &TSpinButton::DownClick, this, &Tf_windowMIX::rsb_oslDownClick);
    connect(rsb_cHold, &TSpinButton::UpClick, this, &Tf_windowMIX::rsb_cHoldUpClick);
    connect(rsb_cHold, &TSpinButton::DownClick, this, &Tf_windowMIX::rsb_cHoldDownClick);
    connect(tb, &QSlider::valueChanged, this, &Tf_windowMIX::tbChange);
    connect(tb, &QSlider::sliderReleased, this, &Tf_windowMIX::tbMouseUp);
    connect(se, &QSpinBox::valueChanged, this, &Tf_windowMIX::seChange);
    connect(rs_onionOpacity, &QSlider::valueChanged, this, &Tf_windowMIX::rs_onionOpacityChange);
    // The live buttons' faces show the devices' states.
    connect(&model::live(), &model::Live::deviceStatesChanged, this, &Tf_windowMIX::UpdateSourceButtons);
    // The caption names the current sequence, the source shown (V1..V4 or F1..F4) and the source and proxy
    // sizes; the custom onion button and the brush-size sample show their values.
    connect(&model::project(), &model::OpenProject::sequenceChanged, this, &Tf_windowMIX::UpdateCaption);
    connect(&model::live(), &model::Live::sourceChanged, this, &Tf_windowMIX::UpdateCaption);
    connect(&model::streams(), &model::CaptureStreams::shownChanged, this, &Tf_windowMIX::UpdateCaption);
    connect(&model::display(), &model::Display::captureSizeChanged, this, &Tf_windowMIX::UpdateCaption);
    connect(&model::display(), &model::Display::proxySizeChanged, this, &Tf_windowMIX::UpdateCaption);
    connect(&model::display(), &model::Display::onionCustomLevelChanged, this, &Tf_windowMIX::ShowCustomOnionLevel);
    connect(&model::display(), &model::Display::brushSizeChanged, this, &Tf_windowMIX::DrawBrushSizeSample);
    connect(&model::holds(), &model::Holds::changed, this, &Tf_windowMIX::ShowCustomHold);
    // The play slider's face shows the mode.
    connect(&model::project(), &model::OpenProject::modeChanged, this,
            [this] { SetModeIcons(model::project().AppMode()); });

    // FormCreate: the brush-size sample.
    DrawBrushSizeSample();
    // The connections above fire only when a value changes, so the first faces of the custom
    // buttons have to be set by hand.
    ShowCustomOnionLevel();
    ShowCustomHold();

    // The onion choice and the onion opacity are stored; the level buttons follow the choice.
    using Mix = project_file::ProjectSettings::Mix;
    stored_controls::Bind<Mix>(
        this, [this](Mix& m, auto copy) { copy(m.rg_onion, rg_onion); }, [] { return model::options().mix(); },
        [](const Mix& m) { model::options().SetMix(m); })
        ->ShowOn(&model::options(), &model::Options::changed, model::OptionKey::Mix);
    // UpdateToggleButtons takes the onion level from rg_onion, so this connection belongs after
    // the binding that fills the group: Qt runs the slots of a signal in the order they were
    // connected.
    connect(&model::options(), &model::Options::changed, this, [this](model::OptionKeys keys) {
        if (keys & model::OptionKey::Mix)
            UpdateToggleButtons();
    });
    using OnionSets = project_file::ProjectSettings::OnionSets;
    // A stored opacity put into the slider also reaches the percentage label, because valueChanged
    // was connected to rs_onionOpacityChange further up.
    stored_controls::Bind<OnionSets>(
        this, [this](OnionSets& o, auto copy) { copy(o.rx_osOpacity, rs_onionOpacity); },
        [] { return model::options().onionSets(); }, [](const OnionSets& o) { model::options().SetOnionSets(o); })
        ->ShowOn(&model::options(), &model::Options::changed, model::OptionKey::OnionSets);
}

// A button's position in these lists is its stream number: index 2 is V3 or F3. SelectLiveSource,
// SelectFolderSource and the face updates index the lists by stream, so the order must stay.
QList<QToolButton*> Tf_windowMIX::LiveButtons() const { return {b_live, b_live2, b_live3, b_live4}; }
QList<QToolButton*> Tf_windowMIX::FolderButtons() const { return {b_folder, b_folder2, b_folder3, b_folder4}; }

// checkedId returns -1 when no radio button is checked. That counts as the first choice, so
// callers may use the result as a list index.
int Tf_windowMIX::OnionIndex() const { return std::max(rg_onion->checkedId(), 0); }

void Tf_windowMIX::SetOnionIndex(int index)
{
    // An index without a button, such as 9, leaves the choice as it was.
    if (QAbstractButton* item = rg_onion->button(index))
        item->setChecked(true);
}

void Tf_windowMIX::SetButtonFaces(QAbstractButton* Button, int Normal, int Down)
{
    if (!Button)
        return;
    // The face numbers are kept as dynamic properties, so they can be read back later, as
    // SetModeIcons does with the play slider's. A custom button also shows its number as text, one
    // above the face: face 9 reads "10".
    Button->setProperty("faceNormal", Normal);
    Button->setProperty("faceDown", Down);
    // The custom buttons' faces are the pictures of their numbers.
    if (Button == lsb_olC || Button == lsb_HoldC)
        Button->setText(QString::number(Normal + 1));
}

// --- Mix presets and the slider

void Tf_windowMIX::ApplyPreset(int preset)
{
    // A preset first sets the mix value and then follows one of three ways. Full live with a video
    // source switches the live mix on. With the live source on, the stored side is rebuilt but not
    // rendered here. Otherwise the source is a still picture, and both sides and the zoom window
    // are brought up to date at once.
    const auto p = Preset(preset);
    if (!PresetApplies(p, Guard(), tb->isEnabled(), cb_difference->isChecked()))
        return;
    // Setting se moves tb through seChange, and tbChange then renders unless a live stream does.
    // When se already holds the value no signal comes and this chain does not run, so the
    // still-picture way below renders by itself.
    se->setValue(PresetMixValue(p));
    if (cb_difference->isChecked())
        return;  // Half Mix with the difference key sets the value only
    if (p == FullLive && model::options().VideoSource()) {
        // Checking cb_live in code runs no click handler. The model is therefore told directly,
        // and UpdateToggleButtons brings b_st_live in line.
        cb_live->setChecked(true);
        model::captureSetup().SetLiveMixOn(true);
        UpdateToggleButtons();
        return;
    }
    if (model::live().LiveSourceOn()) {
        // At full live the stored layer is not rebuilt (it is not seen), so it may be stale when it shows again.
        if (p != FullLive)
            Rebuild(model::display().OnionLevel());
        return;
    }
    model::display().SetZoomUsesStillPicture(true);
    if (p != FullLive)
        model::display().SetZoomLastFrame(-1);
    if (windows_.zoom)
        windows_.zoom->b_getprevClick();
    Rebuild(model::display().OnionLevel());
    Render();
    // A locked zoom is pointed at its stored position again only after the render, so that it
    // follows the new mix and not the previous one.
    if (windows_.zoom && windows_.zoom->ZoomLocked)
        windows_.zoom->ZoomAt(model::display().ZoomPointX(), model::display().ZoomPointY());
}

void Tf_windowMIX::b_0Click() { ApplyPreset(FullStored); }
void Tf_windowMIX::b_25Click() { ApplyPreset(MoreStored); }
void Tf_windowMIX::b_50Click() { ApplyPreset(HalfMix); }
void Tf_windowMIX::b_75Click() { ApplyPreset(MoreLive); }
void Tf_windowMIX::b_100Click() { ApplyPreset(FullLive); }
void Tf_windowMIX::mi_storedClick() { ApplyPreset(FullStored); }
void Tf_windowMIX::mi_liveClick() { ApplyPreset(FullLive); }

void Tf_windowMIX::tbChange()
{
    // The blocker keeps se from signalling back while it takes over the slider's value. When the
    // change began in se, both are already equal and this block is skipped.
    if (se->value() != tb->value()) {
        const QSignalBlocker quiet(se);
        se->setValue(tb->value());
    }
    // While the live source streams, its next frame picks up the new value. With a still source no
    // frame would come, and the picture would stay at the old mix until something else rendered
    // it.
    if (!LiveRendersAnyway())
        Render();
    tb->update();
}

void Tf_windowMIX::tbChanged()
{
    if (Guard() && !cb_difference->isChecked())
        se->setValue(tb->value());
}

void Tf_windowMIX::seChange()
{
    // The comparison ends the exchange between the two controls: se going to 40 sets tb to 40,
    // tbChange finds them equal, and nothing is sent back.
    if (tb->value() != se->value())
        tb->setValue(se->value());
}

void Tf_windowMIX::tbMouseUp()
{
    // With a still source the stored layers are rebuilt once, when the slider is let go. While it
    // is dragged tbChange only renders, which spares a rebuild of all layers at each step.
    if (!model::options().VideoSource() && !model::live().LiveSourceOn()) {
        Rebuild(model::display().OnionLevel());
        Render();
    }
}

void Tf_windowMIX::SetcurrentMixvalueforAutomix1Click() { model::display().SetMixValue(tb->value()); }

void Tf_windowMIX::AutoMixValue()
{
    // A negative index means that no sequence is active: the slider is then held at full live and
    // disabled, except in mode 2. An empty result does not count as that case and falls through to
    // the automix below.
    const auto active = playbackHost().ActiveSequenceIndex();
    if (model::project().AppMode() != 2 && model::project().ProjectOpen() && active && *active < 0) {
        tb->setValue(255);
        tb->setEnabled(false);
        return;
    }
    // With the difference key on, automix goes to the middle value 128, where both sides count
    // alike. Otherwise it uses the value saved from the slider's context menu. It leaves the mix
    // alone without frames, in mode 2 or with Automix unchecked.
    if (model::frames().SequenceFrameCount() > 0 && model::project().AppMode() != 2 && cb_ahm->isChecked())
        se->setValue(cb_difference->isChecked() ? 128 : model::display().MixValue());
}

// --- Onion controls

void Tf_windowMIX::rg_onionClick()
{
    // The onion level can be changed only in modes 0 and 2; in the others the call leaves the
    // hidden group and the stored side untouched.
    if (model::project().AppMode() != 0 && model::project().AppMode() != 2)
        return;
    // The list has the order of the ids in rg_onion, so the position of the checked button is the
    // choice to store. The hidden group must be set before the host is called, because the render
    // reads the level from there.
    const QList<QToolButton*> levels{lsb_ol1, lsb_ol2, lsb_ol3, lsb_ol4, lsb_ol5, lsb_olC};
    for (int i = 0; i < levels.size(); ++i)
        if (levels[i]->isChecked())
            SetOnionIndex(i);
    playbackHost().rg_onionClick();
}

void Tf_windowMIX::ShowCustomOnionLevel()
{
    const qint32 level = model::display().OnionCustomLevel();
    SetButtonFaces(lsb_olC, CustomFaceUp(level), CustomFaceDown(level));
}

void Tf_windowMIX::rsb_oslUpClick()
{
    // The model's signal redraws the number on the custom button. The new level reaches the
    // picture only while that button is the chosen one; otherwise it is just kept for later.
    model::display().SetOnionCustomLevel(StepCustom(model::display().OnionCustomLevel(), +1));
    if (lsb_olC->isChecked())
        rg_onionClick();
}

void Tf_windowMIX::rsb_oslDownClick()
{
    model::display().SetOnionCustomLevel(StepCustom(model::display().OnionCustomLevel(), -1));
    if (lsb_olC->isChecked())
        rg_onionClick();
}

void Tf_windowMIX::rs_onionOpacityChange()
{
    l_opacity->setText(QString::number(rs_onionOpacity->value()) + " %");
}

void Tf_windowMIX::cb_differenceClick()
{
    if (model::project().AppMode() == 6)
        return;
    // The difference key needs frames to compare with, and with a video source a running stream as
    // well. If either is missing, both the check and the menu entry are taken back, so that they
    // agree with the key being off.
    const bool usable = model::frames().SequenceFrameCount() > 0 && (!model::options().VideoSource() || model::live().LiveStreamRunning());
    if (!usable) {
        cb_difference->setChecked(false);
        SetMenuChecked(mainmenu::id::DifferenceKey1, false);
        return;
    }
    const bool on = cb_difference->isChecked();
    // The key works at a fixed mix of 128 and one onion layer, so the controls that could change
    // either are locked while it is on.
    for (QWidget* w : std::initializer_list<QWidget*>{tb, b_0, b_25, b_50, b_75, b_100, se, p_onion})
        w->setEnabled(!on);
    for (QAbstractButton* item : rg_onion->buttons())
        item->setEnabled(!on);
    if (on) {
        // The onion choice must be saved before it is set to the first level, or there would be
        // nothing to return to. With choice 3 (four layers) saved, switching the key off checks
        // lsb_ol4, sets index 3 and rebuilds with level 4.
        model::display().SetSavedOnionMode(quint8(OnionIndex()));
        se->setValue(128);
        lsb_ol1->setChecked(true);
        SetOnionIndex(0);
        playbackHost().rg_onionClick();
        Rebuild(0);
    } else {
        const QList<QToolButton*> levels{lsb_ol1, lsb_ol2, lsb_ol3, lsb_ol4, lsb_ol5, lsb_olC};
        // The saved value is capped at 5 because the list holds six buttons and a larger index
        // would run past its end.
        levels[std::min<int>(model::display().SavedOnionMode(), 5)]->setChecked(true);
        SetOnionIndex(model::display().SavedOnionMode());
        Rebuild(model::display().SavedOnionMode() + 1);
    }
    SetMenuChecked(mainmenu::id::DifferenceKey1, on);
    if (!LiveRendersAnyway())
        Render();
}

// --- View buttons

void Tf_windowMIX::cb_safeClick()
{
    if (model::project().AppMode() == 6)
        return;
    SetMenuChecked(mainmenu::id::SafeArea1, cb_safe->isChecked());
    // The stored layers carry the safe frame inside their own picture, so a render alone would not
    // add or remove it there: they have to be rebuilt with the new setting. Without frames there
    // is nothing to rebuild.
    if (model::frames().SequenceFrameCount() > 0) {
        model::display().SetOnionLevel(OnionIndex() + 1);
        Rebuild(model::display().OnionLevel());
        if (!model::live().LiveStreamRunning())
            Render();
    }
}

void Tf_windowMIX::RecomposeStored()
{
    // Leaves at once while live frames are being rendered, without rebuilding. Otherwise it
    // composes the stored side with one layer, whatever onion level is chosen, and renders.
    if (LiveRendersAnyway())
        return;
    Rebuild(1);
    Render();
}

void Tf_windowMIX::ShowArrivedReference()
{
    // Unlike RecomposeStored, this rebuilds the stored side even while live frames run, since they
    // would go on mixing the old reference. Only the extra render is left out in that case.
    Rebuild(model::display().OnionLevel());
    if (!LiveRendersAnyway())
        Render();
}

void Tf_windowMIX::b_st_safeClick()
{
    // Changing this check runs cb_safeClick through the toggled signal, which also brings the menu
    // entry in line.
    cb_safe->setChecked(b_st_safe->isChecked());
    RecomposeStored();
}

void Tf_windowMIX::b_st_liveClick()
{
    cb_live->setChecked(b_st_live->isChecked());
    model::captureSetup().SetLiveMixOn(cb_live->isChecked());
}

void Tf_windowMIX::b_st_autoClick()
{
    cb_ahm->setChecked(b_st_auto->isChecked());
    SetMenuChecked(mainmenu::id::AutoHalfmix1, cb_ahm->isChecked());
}

void Tf_windowMIX::b_st_diffClick() { ClickMenu(mainmenu::id::DifferenceKey1); }

void Tf_windowMIX::b_st_chrClick()
{
    if (!windows_.keyer)
        return;
    windows_.keyer->cb_keyer->setChecked(b_st_chr->isChecked());
    windows_.keyer->UpdateKeyer();
}

void Tf_windowMIX::b_st_averageClick()
{
    playbackHost().SetAveragerChecked(b_st_average->isChecked());
}

void Tf_windowMIX::ShowOverlayMenu(QPoint at)
{
    // The checks are read from the options each time the menu opens, so changes made elsewhere
    // show up. They are left as they are while the options are not known yet.
    if (model::options().Known()) {
        const model::OptionValues& options = model::options().Values();
        TitleSafe1->setChecked(options.cb_titlesafe);
        CenterCross1->setChecked(options.cb_centercross);
        CenterLines1->setChecked(options.cb_centerlines);
        BlackContour1->setChecked(options.cb_bContour);
    }
    // The point is relative to the Safe button. Horizontally the strip's and the window's
    // positions and 10 pixels are added; vertically it is placed near the window's lower edge. A
    // click at (5, 8) with the strip at 0 and a window 700 high at (100, 50) opens the menu at
    // (115, 608).
    pm_overlay->popup(QPoint(at.x() + p_mixerC->x() + x() + 10, at.y() + height() + y() - 150));
}

void Tf_windowMIX::UpdateToggleButtons()
{
    // Carries the state from the check boxes to the toggle buttons; the click handlers go the
    // other way. Since setChecked emits no clicked, the two directions do not set each other off.
    b_st_safe->setChecked(cb_safe->isChecked());
    b_st_live->setChecked(cb_live->isChecked());
    b_st_diff->setChecked(cb_difference->isChecked());
    b_st_auto->setChecked(cb_ahm->isChecked());
    if (windows_.keyer)
        b_st_chr->setChecked(windows_.keyer->cb_keyer->isChecked());
    const QList<QToolButton*> holds{lsb_Hold1, lsb_Hold2, lsb_Hold3, lsb_Hold4, lsb_Hold5};
    // Holds 1 to 5 have their own buttons, so a hold of 3 checks holds[2]. Anything longer, such
    // as 8, shows as the custom button. A value below 1 matches neither case and leaves the
    // buttons alone.
    if (model::holds().HoldFrames() >= 1 && model::holds().HoldFrames() <= 5)
        holds[model::holds().HoldFrames() - 1]->setChecked(true);
    else if (model::holds().HoldFrames() > 5)
        lsb_HoldC->setChecked(true);
    ShowCustomHold();
    const QList<QToolButton*> levels{lsb_ol1, lsb_ol2, lsb_ol3, lsb_ol4, lsb_ol5, lsb_olC};
    levels[OnionIndex()]->setChecked(true);
}

void Tf_windowMIX::SetModeIcons(int Mode)
{
    // The face is the mode's place in this table plus one: mode 4 stands at index 3 and gets face
    // 4. A mode that is not listed, such as 3, keeps the face shown before. With the option off
    // the face is 0.
    static constexpr int kModes[] = {0, 1, 2, 4, 5, 6};
    const bool shown = model::options().Values().cb_progBut;
    int face = shown ? sl_play->property("faceNormal").toInt() : 0;
    if (shown)
        for (int i = 0; i < 6; ++i)
            if (kModes[i] == Mode)
                face = i + 1;
    sl_play->setProperty("faceNormal", face);
    UpdateToggleButtons();
}

// --- Holds

void Tf_windowMIX::HoldButton(QToolButton* button, int frames)
{
    button->setChecked(true);
    // The simple panel may have a button with the same object name. It is only checked, not
    // clicked, so its own click handler does not set the hold a second time.
    if (windows_.simplePanel)
        if (auto* twin = windows_.simplePanel->findChild<QToolButton*>(button->objectName()))
            twin->setChecked(true);
    model::holds().SetHoldFrames(frames);
}

void Tf_windowMIX::ShowCustomHold()
{
    SetButtonFaces(lsb_HoldC, CustomFaceUp(model::holds().HoldCustomFrames()), CustomFaceDown(model::holds().HoldCustomFrames()));
}

void Tf_windowMIX::lsb_Hold1Click() { HoldButton(lsb_Hold1, 1); }
void Tf_windowMIX::lsb_Hold2Click() { HoldButton(lsb_Hold2, 2); }
void Tf_windowMIX::lsb_Hold3Click() { HoldButton(lsb_Hold3, 3); }
void Tf_windowMIX::lsb_Hold4Click() { HoldButton(lsb_Hold4, 4); }
void Tf_windowMIX::lsb_Hold5Click() { HoldButton(lsb_Hold5, 5); }
void Tf_windowMIX::lsb_HoldCClick() { HoldButton(lsb_HoldC, model::holds().HoldCustomFrames()); }

void Tf_windowMIX::rsb_cHoldUpClick()
{
    model::holds().SetHoldCustomFrames(StepCustom(model::holds().HoldCustomFrames(), +1));
    // While the custom button is the chosen one, the hold in use follows the stepped value at
    // once. With another button chosen only the stored custom value changes.
    if (lsb_HoldC->isChecked())
        model::holds().SetHoldFrames(model::holds().HoldCustomFrames());
}

void Tf_windowMIX::rsb_cHoldDownClick()
{
    model::holds().SetHoldCustomFrames(StepCustom(model::holds().HoldCustomFrames(), -1));
    if (lsb_HoldC->isChecked())
        model::holds().SetHoldFrames(model::holds().HoldCustomFrames());
}

void Tf_windowMIX::b_autograbClick()
{
    playbackHost().SetAutoGrabChecked(b_autograb->isChecked());
    if (windows_.simplePanel)
        windows_.simplePanel->b_autograb->setChecked(b_autograb->isChecked());
}

// --- Sources

void Tf_windowMIX::LiveButton(QToolButton* button, int stream)
{
    button->setChecked(true);
    // The stream must be set before the switch, because SwitchToLiveSource and SelectLiveSource
    // take it from the model and not as an argument.
    model::streams().SetCurrentVideoStream(stream);
    SwitchToLiveSource();
}

void Tf_windowMIX::FolderButton(QToolButton* button, int stream)
{
    button->setChecked(true);
    model::streams().SetCurrentFolderStream(stream);
    SwitchToFolderSource();
}

void Tf_windowMIX::b_liveClick() { LiveButton(b_live, 0); }
void Tf_windowMIX::b_live2Click() { LiveButton(b_live2, 1); }
void Tf_windowMIX::b_live3Click() { LiveButton(b_live3, 2); }
void Tf_windowMIX::b_live4Click() { LiveButton(b_live4, 3); }
void Tf_windowMIX::b_folderClick() { FolderButton(b_folder, 0); }
void Tf_windowMIX::b_folder2Click() { FolderButton(b_folder2, 1); }
void Tf_windowMIX::b_folder3Click() { FolderButton(b_folder3, 2); }
void Tf_windowMIX::b_folder4Click() { FolderButton(b_folder4, 3); }

void Tf_windowMIX::SwitchToLiveSource()
{
    // Without a listed capture device the switch stops here, before the menus and the source are
    // touched. A DSLR source needs no such device and goes on.
    if (playbackHost().Present() && playbackHost().m_captureDevs().isEmpty() && !model::live().DslrSource()) {
        myDialogs::MessageDlg("Please connect capture device first", myDialogs::mtInformation, myDialogs::mbOKOnly, 0);
        return;
    }
    // Split view must be off before SelectLiveSource runs, because that chooses between the
    // split-view folder and the stream's own folder by this very check. The entry stays disabled
    // with exactly one stream.
    mainmenu::menu().SetChecked(mainmenu::id::SplitView1, false);
    mainmenu::menu().SetEnabled(mainmenu::id::SplitView1, model::streams().VideoStreamCount() != 1);
    mainmenu::menu().SetEnabled(mainmenu::id::RefreshVideoSplit1, false);
    cb_live->setChecked(true);
    model::streams().SetChosenVideoStream(model::streams().CurrentVideoStream());
    SelectLiveSource();
    mi_pauseClick();
    RAM->Clear();
    FormResize();
    AutoMixValue();
}

void Tf_windowMIX::SelectLiveSource()
{
    // Live is switched on when coming from a folder source. If the live source was on already and
    // the user had turned Live off, selecting it again keeps it off.
    if (!model::live().LiveSourceOn() || b_st_live->isChecked())
        cb_live->setChecked(true);
    if (windows_.simplePanel)
        windows_.simplePanel->lsb_VFToggle->setChecked(false);
    // The stream indexes four folders and four buttons, so a number outside 0 to 3 is brought to
    // the nearest end first.
    const int stream = std::clamp(model::streams().CurrentVideoStream(), 0, 3);
    model::captureSetup().SetCaptureDevice(model::streams().VideoStreamDevices(stream));
    const QString& device = model::streams().VideoDeviceNames(stream);
    // A device name of "0" counts as no name and gives an empty caption.
    playbackHost().ShowSourceCaption(false, device == "0" ? QString() : device);
    model::live().SetLiveSourceOn(true);
    model::display().SetZoomUsesStillPicture(false);
    // Only for the stream that was also shown last is the capture size taken from its stored width
    // and height, and the buffers made anew. The comparison needs the previous stream, so
    // SetLastVideoStream must stay after it. A size that is not above zero is passed over and the
    // present one kept.
    if (stream == model::streams().LastVideoStream() && playbackHost().Present()) {
        if (model::streams().VideoStreamWidths(stream) > 0 && model::streams().VideoStreamHeights(stream) > 0) {
            model::display().SetCaptureSize(model::streams().VideoStreamWidths(stream),
                                            model::streams().VideoStreamHeights(stream));
        }
        playbackHost().CreateBitmaps();
    }
    model::streams().SetLastVideoStream(stream);
    model::folders().SetFrameFolder(MenuChecked(mainmenu::id::SplitView1) ? model::folders().VideoSplitViewFolder() : model::folders().VideoFolders()[size_t(stream)]);
    // Each margin is a twentieth of the capture size in whole pixels: 96 and 54 for 1920 x 1080.
    // The size must be final by now, or the margins would belong to the previous source.
    model::display().SetSafeMargins(model::display().CaptureWidth() / 20, model::display().CaptureHeight() / 20);
    FormResize();
    LiveButtons()[stream]->setChecked(true);
}

void Tf_windowMIX::SwitchToFolderSource()
{
    // As with the live source, the split view must be unchecked before SelectFolderSource picks
    // the frame folder by it.
    mainmenu::menu().SetChecked(mainmenu::id::SplitView1, false);
    mainmenu::menu().SetEnabled(mainmenu::id::SplitView1, model::streams().FolderStreamCount() != 1);
    mainmenu::menu().SetEnabled(mainmenu::id::RefreshVideoSplit1, false);
    model::streams().SetChosenFolderStream(model::streams().CurrentFolderStream());
    SelectFolderSource();
    model::display().SetSqueezeMode169(false);
    model::display().SetSqueezeMode43(false);
    mi_pauseClick();
    RAM->Clear();
    FormResize();
    AutoMixValue();
}

void Tf_windowMIX::SelectFolderSource()
{
    cb_live->setChecked(false);
    if (windows_.simplePanel)
        windows_.simplePanel->lsb_VFToggle->setChecked(true);
    // Must come before FormResize, which drops the two squeeze modes only when it finds the live
    // source off.
    model::live().SetLiveSourceOn(false);
    const int stream = std::clamp(model::streams().CurrentFolderStream(), 0, 3);
    const bool twain = model::options().TwainSource();
    const TWatchFolder* watcher = model::captureSetup().WatchFolders(stream);
    // A stream may have no folder watcher; its caption path is then empty.
    playbackHost().ShowSourceCaption(twain, watcher ? watcher->FindPath() : QString());
    model::folders().SetFrameFolder(MenuChecked(mainmenu::id::SplitView1) ? model::folders().FolderSplitViewFolder() : model::folders().PreviewFolders()[size_t(stream)]);
    if (model::options().FolderSource()) {
        // The preview keeps the aspect of the stream's pictures, or of the last scanned one.
        const QSize measured = playbackHost().FolderStreamSize(stream);
        // Before the stream has delivered a picture with a height, the last scanned picture gives
        // the proportions. If no preview height can be worked out from them, the stored one stays
        // in force.
        const QSize picture = measured.height() >= 1 ? measured : playbackHost().TwainPictureSize();
        if (const auto height = sequence_table::PreviewHeightAt(model::display().PreviewWidths(stream), picture))
            model::display().SetPreviewHeight(stream, *height);
    }
    // The order from here on is fixed: the preview height above goes into the capture size, and
    // the margins, the new buffers and the fitted view all follow from that size. A width or
    // height that is not above zero leaves the capture size as it was.
    if (model::display().PreviewWidths(stream) > 0 && model::display().PreviewHeights(stream) > 0)
        model::display().SetCaptureSize(model::display().PreviewWidths(stream), model::display().PreviewHeights(stream));
    model::display().SetSafeMargins(model::display().CaptureWidth() / 20, model::display().CaptureHeight() / 20);
    playbackHost().CreateBitmaps();
    FormResize();
    FolderButtons()[stream]->setChecked(true);
    model::display().SetZoomLastFrame(-1);
    // The recreated buffers hold no stored layer until the stored frame is shown again.
    if (!model::session().PlaybackRunning())
        ShowStoredFrame();
    // The capture window and the main monitor show the stream's picture, or the placeholder before one came.
    playbackHost().ShowCaptureStillSource();
}

void Tf_windowMIX::ToggleLiveFolder()
{
    if (!model::project().ProjectOpen())
        return;
    if (model::live().LiveSourceOn())
        SwitchToFolderSource();
    else
        SwitchToLiveSource();
}

void Tf_windowMIX::ToggleStoredLive()
{
    // Any share of the live side counts as live: at 128 as well as at 255 the toggle goes to full
    // stored, and only from exactly 0 does it go to full live.
    if (se->value() > 0) {
        b_0Click();
        if (model::project().AppMode() != 4)
            UpdateFrameDisplay(model::frames().CurrentFrame(), model::frames().FrameListCount());
    } else {
        b_100Click();
        UpdateFrameDisplay(-999, model::frames().FrameListCount());
    }
}

void Tf_windowMIX::UpdateSourceButtons()
{
    // Until the options are known the source is not taken for a still one, so no device state is
    // reset too early.
    const bool stillType = model::options().Known() && !model::options().VideoSource();
    const bool videoReference = model::options().LiveReference();
    const QList<QToolButton*> buttons = LiveButtons();
    for (int stream = 0; stream < std::clamp(model::streams().VideoStreamCount(), 0, 4); ++stream) {
        // With a still source and no live reference the devices are not in use, so their states
        // are set to 0 before the faces are chosen from them. A negative face number means that
        // the button keeps its present look.
        if (stillType && !videoReference)
            model::live().SetSourceDeviceState(stream, 0);
        const Faces faces = LiveSourceFaces(stream, model::live().SourceDeviceState(stream));
        if (faces.up >= 0)
            SetButtonFaces(buttons[stream], faces.up, faces.down);
    }
}

void Tf_windowMIX::ResetSourceButtons()
{
    // Everything is switched off first, so buttons of streams that no longer exist do not stay
    // enabled. The blocks below then enable one button for each stream: with three video streams
    // V1 to V3 become usable and V4 stays off.
    for (QToolButton* b : LiveButtons() + FolderButtons()) {
        b->setEnabled(false);
        SetButtonFaces(b, 0, 0);
        b->setToolTip({});
    }
    const bool video = model::options().VideoSource();
    const bool videoReference = model::options().LiveReference();
    const bool folder = model::options().FolderSource();
    if (video || videoReference) {
        const QList<QToolButton*> buttons = LiveButtons();
        for (int i = 0; i < std::clamp(model::streams().VideoStreamCount(), 0, 4); ++i) {
            buttons[i]->setEnabled(true);
            const Faces faces = LiveButtonResetFaces(i);
            SetButtonFaces(buttons[i], faces.up, faces.down);
            buttons[i]->setToolTip(model::streams().VideoDeviceNames(i));
        }
        b_live->setChecked(true);
    }
    if (folder) {
        const QList<QToolButton*> buttons = FolderButtons();
        for (int i = 0; i < std::clamp(model::streams().FolderStreamCount(), 0, 4); ++i) {
            buttons[i]->setEnabled(true);
            const Faces faces = FolderButtonResetFaces(i);
            SetButtonFaces(buttons[i], faces.up, faces.down);
            buttons[i]->setToolTip(model::folders().PreviewFolders()[size_t(i)]);
        }
        // With a live reference V1 has just been checked. Checking F1 as well would release it,
        // because all source buttons share one exclusive group.
        if (!videoReference)
            b_folder->setChecked(true);
    }
}

// --- Window

void Tf_windowMIX::UpdateCaption()
{
    const QString grabbed = playbackHost().GrabbedText();
    // Streams count from 0 and their names from 1, so video stream 2 is shown as V3.
    const QString tag = model::live().LiveSourceOn() ? "V" + QString::number(model::streams().CurrentVideoStream() + 1)
                                     : "F" + QString::number(model::streams().CurrentFolderStream() + 1);
    // Without an armed sequence (or one under review) the caption says so rather than a name of none.
    const std::optional<int> active = playbackHost().ActiveSequenceIndex();
    // Only a known, negative index outside mode 1 gives the text for no sequence. When the host
    // returns no index at all, the current sequence's name is used.
    const QString sequence = model::project().AppMode() != 1 && active && *active < 0
                                 ? QString("No active sequence")
                                 : model::project().CurrentSequence().name;
    const model::Display& display = model::display();
    setWindowTitle(MixCaption(sequence, grabbed, tag, QSize(display.CaptureWidth(), display.CaptureHeight()),
                              QSize(display.ProxyWidth(), display.ProxyHeight()), fi_showView->size()));
}

void Tf_windowMIX::FormResize()
{
    // Without an open project, while closing, during a long operation or while hidden, the call
    // does nothing and nothing is saved up. The geometry stays as it is until a later call finds
    // none of these in the way.
    if (!model::project().ProjectOpen() || model::session().Closing() || model::busy().LongOperationRunning() || !isVisible())
        return;
    if (!model::live().LiveSourceOn()) {
        model::display().SetSqueezeMode169(false);
        model::display().SetSqueezeMode43(false);
    }
    // The RAM player lies exactly over the picture view, so both get the same rectangle and the
    // picture does not jump when one takes over from the other.
    const QRect fitted = PictureRect();
    fi_showView->setGeometry(fitted);
    RAM->setGeometry(fitted);
    for (QLabel* note : {p_loadingRam, p_EVFoff})
        note->move((p_show->width() - note->width()) / 2, (p_show->height() - note->height()) / 2);
    BringToolWindowsToFront();
    UpdateCaption();
}

QRect Tf_windowMIX::PictureRect() const
{
    // The size to show is worked out first, from the capture size and the squeeze modes, and then
    // fitted into the panel. Change the capture size before calling this, not after.
    const DisplaySize picture = DisplayPictureSize(model::display().SqueezeMode169(), model::display().SqueezeMode43(), model::display().SqueezeModeAnamorphic(),
                                                   model::display().CaptureWidth(), model::display().CaptureHeight(), model::display().Height16x9(), model::display().Height4x3());
    return FitPicture(p_show->size(), picture);
}

void Tf_windowMIX::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void Tf_windowMIX::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    LastShownFrame = 0;
    // The callback stays registered after the window is hidden, hence the visibility test: a
    // hidden mix window must not overwrite the lip-sync text. The callback holds this window's
    // pointer.
    playback::timelineView().OnSheetText([this](const QString& text) {
        if (isVisible())
            model::display().SetLipsyncInfoText(text);
    });
}

void Tf_windowMIX::closeEvent(QCloseEvent* event)
{
    // Not closed: the Camera Mix command toggles the window.
    event->ignore();
    ClickMenu(mainmenu::id::CameraMix1);
}

bool Tf_windowMIX::eventFilter(QObject* watched, QEvent* event)
{
    // The transport and picture handlers see every filtered event first. If one of them takes it,
    // it goes no further and the cases below do not run.
    if (TransportEvent(watched, event))
        return true;
    if (PictureMouseEvent(watched, event))
        return true;
    // These calls only listen. The event is not taken, so the slider still gets it and moves its
    // handle as usual.
    if (watched == sl_play) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            sl_playMouseDown(mouse->button(), mouse->modifiers());
            break;
        }
        case QEvent::MouseMove: sl_playMouseMove(); break;
        case QEvent::MouseButtonRelease:
            sl_playMouseUp(int(static_cast<QMouseEvent*>(event)->position().x()),
                           static_cast<QMouseEvent*>(event)->modifiers());
            break;
        case QEvent::KeyRelease: sl_playKeyUp(); break;
        default: break;
        }
    } else if (event->type() == QEvent::Resize && watched == p_show) {
        // The panel can change its height while the window keeps its size, for instance when the
        // red device band appears, so the window's own resizeEvent is not enough.
        FormResize();
    } else if (event->type() == QEvent::MouseButtonPress && watched == b_st_safe) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only the right button is taken here. A left press goes on to the button and toggles it
        // in the normal way.
        if (mouse->button() == Qt::RightButton) {
            ShowOverlayMenu(mouse->position().toPoint());
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease &&
               (watched == lsb_olC || watched == b_st_chr || watched == b_st_average)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            ClickMenu(watched == lsb_olC ? mainmenu::id::OnionSkinSettings1 : watched == b_st_chr ? mainmenu::id::ChromaKey1 : mainmenu::id::FrameAverage1);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == b_st_live) {
        // Without a present host the right click is not taken and goes on to the button.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && playbackHost().Present()) {
            playbackHost().CameraRefresh1Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tf_windowMIX::ShowDeviceLost(bool Visible)
{
    // The text names the reset command's shortcut and is fetched at each call, so it shows the key
    // assigned now. It goes to the auxiliary monitor too when that window exists.
    const QString text = DeviceLostText(mainmenu::menu().ShortcutText(mainmenu::id::ResetCaptureDevice1Manual));
    l_lostInfo->setText(text);
    p_devlost->setVisible(Visible);
    if (windows_.auxMonitor) {
        windows_.auxMonitor->l_lostInfo->setText(text);
        windows_.auxMonitor->p_devlost->setVisible(Visible);
    }
    // The note that the EVF is off goes away both when the band appears and when it disappears, so
    // the two never stay on screen together after this call.
    HideEvfOff();
}

void Tf_windowMIX::ShowEvfOff()
{
    ShowNote(p_show, p_EVFoff, windows_.auxMonitor, windows_.auxMonitor ? windows_.auxMonitor->p_EVFoff : nullptr);
}

void Tf_windowMIX::HideEvfOff()
{
    p_EVFoff->hide();
    if (windows_.auxMonitor)
        windows_.auxMonitor->p_EVFoff->hide();
}

void Tf_windowMIX::ShowLoadingRam()
{
    ShowNote(p_show, p_loadingRam, windows_.auxMonitor,
             windows_.auxMonitor ? windows_.auxMonitor->p_loadingRam : nullptr);
}

void Tf_windowMIX::BringToolWindowsToFront()
{
    // The windows are raised in list order, so where they overlap the last visible one ends on
    // top. Entries may be null, for windows that do not exist, and hidden ones are passed over.
    for (QWidget* tool : std::initializer_list<QWidget*>{
             windows_.bigTC.data(), windows_.zoom.data(), playback::timelineView().SheetWindow(),
             windows_.rotoWindow.data(), playbackHost().CamRemoteWindow(), windows_.keyer.data(),
             playbackHost().EvfGainWindow(), windows_.simplePanel.data(), windows_.histogram.data(),
             windows_.waveForm.data()})
        if (tool && tool->isVisible())
            tool->raise();
    // Comes after the loop, because raising the tool windows would otherwise put them above a menu
    // that is open.
    KeepOpenMenuOnTop();
}

int Tf_windowMIX::MonitorUnderCursor() const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // With no screen there is no geometry to measure against, so the answer is 0. Otherwise only
    // the cursor's horizontal position and the first screen's left edge and width decide; the
    // height of the cursor plays no part.
    if (screens.isEmpty())
        return 0;
    const QRect first = screens.first()->geometry();
    return mixcontrols::MonitorUnderCursor(QCursor::pos().x(), first.left(), first.width());
}

void Tf_windowMIX::DrawBrushSizeSample()
{
    BrushSizeSample = QImage(25, 25, QImage::Format_RGB32);
    BrushSizeSample.fill(QColor(192, 192, 192));
    QPainter painter(&BrushSizeSample);
    // The pen is at least 1 wide, so a size of 0 or less still draws a visible line.
    painter.setPen(QPen(Qt::black, std::max(model::display().BrushSize(), 1)));
    painter.drawLine(5, 20, 20, 5);
    // The label may not exist; the sample is then only kept in BrushSizeSample.
    if (pi_brushSize)
        pi_brushSize->setPixmap(QPixmap::fromImage(BrushSizeSample));
}
