/*
 * Runs the export dialog: it reads the film, range, size, format and colour choices, keeps them
 * consistent while the user edits, and turns them into one job for the frame loop. Showing the
 * window fills the controls from export.ini, the project and the frame list; closing it writes
 * export.ini back. Exporting asks for a file name, builds the job and its callbacks, then writes
 * one frame per event-loop turn until the run ends and the program is given back. Flags shared by
 * the handlers stop programmatic changes from being taken for user edits, and hold most handlers
 * off during an export.
 */
#include "export/export_window.h"

#include "capture/current_source.h"
#include "core/evf_preset.h"
#include "core/ini_file.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/my_dialogs.h"
#include "core/spin_edit.h"
#include "core/stored_controls.h"
#include "core/talmo_str.h"
#include "export/avi_sink.h"
#include "export/export_host.h"
#include "export/export_plan.h"
#include "export/export_run.h"
#include "export/title_editor_window.h"
#include "model/audio.h"
#include "model/busy.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/startup.h"
#include "platform/disk_space.h"
#include "platform/shell.h"
#include "project/side_files.h"
#include "model/frame_list.h"
#include "model/progress.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

// These hold the range last computed by UpdateFrameCount, and sl_playChange reads them to find the
// frame under the slider. The from index counts from 1, which is why sl_playChange subtracts 1
// before it indexes the frame list.
int ExportFromIndex = 1;
int ExportToIndex = 1;
int ExportStep = 1;
int ExportFrameCount = 0;
// List length at the last show of the window. The value -1 can't equal a real count, so the first
// show resets the range and step.
int ExportLastListCount = -1;

namespace {

// The small builders below hand each widget to its parent, which owns and deletes it. Callers keep
// plain pointers and must not delete them.
QCheckBox* Check(QWidget* parent, const char* name, const QString& caption, bool checked = false)
{
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(name);
    check->setChecked(checked);
    return check;
}

QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption, bool checked = false)
{
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(name);
    radio->setChecked(checked);
    return radio;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QLabel* Label(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QLineEdit* Edit(QWidget* parent, const char* name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

// The items go in before the index, because selecting an index in an empty combo box has no
// effect.
QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items, int index)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    combo->setCurrentIndex(index);
    return combo;
}

// The range has to be set before the value. A new QSlider spans 0 to 99, so a start value of 255
// set first would be cut to 99 and stay there.
QSlider* Slider(QWidget* parent, const char* name, int low, int high, int value)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(low, high);
    slider->setValue(value);
    return slider;
}

// Enabled edits and lists are white, disabled ones silver.
void SetAvailable(QWidget* w, bool enabled)
{
    w->setEnabled(enabled);
    // The silver or white field colour is for the input kinds only. Check boxes, buttons and other
    // widgets passed in just get the enabled state and keep their palette.
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QSpinBox*>(w) || qobject_cast<QComboBox*>(w)) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, enabled ? QColor(Qt::white) : QColor(192, 192, 192));
        w->setPalette(p);
    }
}

bool MenuChecked(mainmenu::MenuId name)
{
    return mainmenu::menu().Checked(name);
}

// Empty or non-numeric text gives 0, so callers treat 0 as "no value" and test for it before they
// divide.
int Number(const QLineEdit* e) { return e->text().toInt(); }

// The audio window's track while it has one open; the sync offset belongs to that track.
QString SoundTrackFile()
{
    // An empty result means there is no sound to insert: no track open, no file name, or a file
    // that is gone from the disk. Both the enabling of the audio option and the export job rely on
    // that one test.
    if (!exportHost().SoundTrackOpen() || model::audio().AudioFile().isEmpty())
        return QString();
    const QString path = model::audio().AudioFolder() + model::audio().AudioFile();
    return QFileInfo::exists(path) ? path : QString();
}

int Ask(const QString& text, myDialogs::TMsgDlgType kind, myDialogs::TMsgDlgButtons buttons)
{
    return myDialogs::MessageDlgWithForm(text, kind, buttons, model::PublishMessageForm, 0);
}

const QString kFailure = QStringLiteral(
    "Frames exporting error. Make sure the file is not opened in the Player/Viewer.\n\rCheck codec settings and "
    "target size. Use different filename.\n\rReopen the Export Module. Please try again.");

}  // namespace

Tf_expFrames::Tf_expFrames(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setObjectName("f_expFrames");
    setWindowTitle("X-Sequence Exporter");
    // Closing this dialog must not count as closing the last window, which could end the whole
    // application.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    outer->addLayout(left);

    // Mode and stream
    rb_original = Radio(this, "rb_original", "Export original frames (copy)", true);
    rb_transform = Radio(this, "rb_transform", "Export transformed (crop/resize/additional options)");
    // Radio buttons with the same parent exclude each other unless they are grouped. The mode and
    // stream pairs therefore need groups of their own; without them, choosing "Previews" would
    // clear the mode. The All and Range buttons stay ungrouped and exclude just one another.
    auto* modes = new QButtonGroup(this);
    modes->addButton(rb_original);
    modes->addButton(rb_transform);
    left->addWidget(rb_original);
    left->addWidget(rb_transform);
    l_source = Label(this, "l_source", "");
    cb_HQ = Radio(this, "cb_HQ", "HQ", true);
    cb_Prev = Radio(this, "cb_Prev", "Previews");
    auto* streams = new QButtonGroup(this);
    streams->addButton(cb_HQ);
    streams->addButton(cb_Prev);
    cb_useOriginalJPG = Check(this, "cb_useOriginalJPG", "Add slate");
    auto* streamRow = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(l_source), static_cast<QWidget*>(cb_HQ), static_cast<QWidget*>(cb_Prev),
                       static_cast<QWidget*>(cb_useOriginalJPG)})
        streamRow->addWidget(w);
    left->addLayout(streamRow);

    // Range
    rb_all = Radio(this, "rb_all", "All");
    rb_range = Radio(this, "rb_range", "Range:", true);
    rse_from = Spin(this, "rse_from", 0, 50000, 0);
    rse_to = Spin(this, "rse_to", 0, 50000, 0);
    l_step = Label(this, "l_step", "step:");
    rse_step = Spin(this, "rse_step", 1, 50000, 1);
    se_digits = Spin(this, "se_digits", 3, 10, 4);
    se_startno = Spin(this, "se_startno", 0, 1000000, 0);
    // The start number is hidden from the user, but its value still goes into the job as startNo.
    se_startno->hide();
    l_seqCount = Label(this, "l_seqCount", "0 frames");
    l_frexp = Label(this, "l_frexp", "Frames to export:");
    auto* range = new QGridLayout;
    range->addWidget(rb_all, 0, 0);
    range->addWidget(l_seqCount, 0, 1);
    range->addWidget(rb_range, 1, 0);
    range->addWidget(rse_from, 1, 1);
    range->addWidget(rse_to, 1, 2);
    range->addWidget(l_step, 1, 3);
    range->addWidget(rse_step, 1, 4);
    range->addWidget(new QLabel("Digits:", this), 2, 0);
    range->addWidget(se_digits, 2, 1);
    range->addWidget(new QLabel("Frames to export:", this), 2, 2);
    range->addWidget(l_frexp, 2, 3);
    left->addLayout(range);
    // The single placeholder entry keeps count() at 1, and the handlers take more than one entry
    // as the sign that there are layers to choose from.
    cmb_MEXLayer = Combo(this, "cmb_MEXLayer", {"No HDRI for Video source"}, 0);
    auto* layerRow = new QFormLayout;
    layerRow->addRow("HDRI Layer:", cmb_MEXLayer);
    left->addLayout(layerRow);

    // The options that transformed exports use
    p_exportTrans = new QWidget(this);
    p_exportTrans->setObjectName("p_exportTrans");
    auto* options = new QFormLayout(p_exportTrans);
    cb_presets = new QComboBox(p_exportTrans);
    cb_presets->setObjectName("cb_presets");
    for (const exportpresets::TExportPreset& preset : exportpresets::Presets())
        cb_presets->addItem(preset.Name);
    cb_presets->setCurrentIndex(exportpresets::kDefaultPreset);
    options->addRow("Preset", cb_presets);
    // Four digits limit a size to 9999, which also keeps products such as height * 260 in
    // UpdatePreview well inside an int.
    e_tw = Edit(p_exportTrans, "e_tw", 4);
    e_th = Edit(p_exportTrans, "e_th", 4);
    auto* size = new QHBoxLayout;
    size->addWidget(new QLabel("Width:", p_exportTrans));
    size->addWidget(e_tw);
    size->addWidget(new QLabel("Height:", p_exportTrans));
    size->addWidget(e_th);
    cb_lockAsp = Check(p_exportTrans, "cb_lockAsp", "Lock aspect", true);
    size->addWidget(cb_lockAsp);
    options->addRow(size);
    e_faw = Edit(p_exportTrans, "e_faw", 2);
    e_fah = Edit(p_exportTrans, "e_fah", 2);
    b_orig = Button(p_exportTrans, "b_orig", "Original ");
    b_orig->setToolTip("Sets 'Frame aspect' values based on source picture  \r\n(no crop, just sqeeze - use it e.g. "
                       "if you have squeezed preview)");
    auto* aspect = new QHBoxLayout;
    aspect->addWidget(e_faw);
    aspect->addWidget(e_fah);
    aspect->addWidget(b_orig);
    options->addRow("Frame aspect:", aspect);
    cb_formats = Combo(p_exportTrans, "cb_formats", {"BMP", "TGA", "TIF", "PNG", "JPG", "AVI"}, 0);
    options->addRow("Format:", cb_formats);
    rse_jpgQ = Spin(p_exportTrans, "rse_jpgQ", 5, 99, 90);
    options->addRow("JPG Quality:", rse_jpgQ);
    cb_aviCompressors = new QComboBox(p_exportTrans);
    cb_aviCompressors->setObjectName("cb_aviCompressors");
    b_AVISettings = Button(p_exportTrans, "b_AVISettings", "Settings");
    auto* codecRow = new QHBoxLayout;
    codecRow->addWidget(cb_aviCompressors);
    codecRow->addWidget(b_AVISettings);
    options->addRow("AVI Codec:", codecRow);
    rse_AVIQ = Spin(p_exportTrans, "rse_AVIQ", 5, 100, 100);
    options->addRow("AVI Quality:", rse_AVIQ);
    cb_playbackFPS = Combo(p_exportTrans, "cb_playbackFPS", exportpresets::PlaybackRates(),
                           int(exportpresets::PlaybackRates().indexOf("24")));
    options->addRow("Playback FPS:", cb_playbackFPS);
    cb_insertAudio = Check(p_exportTrans, "cb_insertAudio", "Insert Audioscope file");
    options->addRow(cb_insertAudio);
    cb_leadingtitle = Check(p_exportTrans, "cb_leadingtitle", "Slate Title");
    re_titleDuration = Spin(p_exportTrans, "re_titleDuration", 1, 90, 1);
    b_settitle = Button(p_exportTrans, "b_settitle", "Edit ");
    b_reset = Button(p_exportTrans, "b_reset", "Reset ");
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(cb_leadingtitle);
    titleRow->addWidget(new QLabel("duration:", p_exportTrans));
    titleRow->addWidget(re_titleDuration);
    titleRow->addWidget(b_settitle);
    titleRow->addWidget(b_reset);
    options->addRow(titleRow);
    rse_blackBefore = Spin(p_exportTrans, "rse_blackBefore", 0, 90, 0);
    rse_blackAfter = Spin(p_exportTrans, "rse_blackAfter", 0, 90, 0);
    auto* blackRow = new QHBoxLayout;
    blackRow->addWidget(new QLabel("Black before:", p_exportTrans));
    blackRow->addWidget(rse_blackBefore);
    blackRow->addWidget(new QLabel("Black after:", p_exportTrans));
    blackRow->addWidget(rse_blackAfter);
    options->addRow(blackRow);
    cb_addMarks = Check(p_exportTrans, "cb_addMarks", "Add Marks Pre/Post");
    cb_printFrames = Check(p_exportTrans, "cb_printFrames", "Print frame number");
    // cb_printFramesClick shows the checked state by changing the palette's Window colour, and
    // that is painted behind the check box only with auto-fill on.
    cb_printFrames->setAutoFillBackground(true);
    options->addRow(cb_addMarks);
    options->addRow(cb_printFrames);
    left->addWidget(p_exportTrans);

    // Effects
    p_fx = new QWidget(this);
    p_fx->setObjectName("p_fx");
    auto* fx = new QGridLayout(p_fx);
    cb_gain = Check(p_fx, "cb_gain", "Correction");
    cb_lock = Check(p_fx, "cb_lock", "Gamma RGB Lock ", true);
    fx->addWidget(cb_gain, 0, 0);
    fx->addWidget(cb_lock, 0, 1);
    // Each row holds the addresses of the slider and label members, so that one loop can create
    // the widgets, store them in the class and lay them out.
    struct SliderRow {
        QSlider** slider;
        QLabel** label;
        const char* name;
        const char* labelName;
        const char* caption;
        int low, high, value;
    };
    // Gamma sliders count in hundredths: 100 is gamma 1 and 455 is 4.55. Brightness and contrast
    // start in the middle of their range, saturation at its upper end.
    const SliderRow rows[] = {
        {&rs_br, &l_br, "rs_br", "l_br", "Brightness", -255, 255, 0},
        {&rs_cn, &l_cn, "rs_cn", "l_cn", "Contrast", -255, 255, 0},
        {&rs_st, &l_st, "rs_st", "l_st", "Saturation", -255, 255, 255},
        {&rs_r, &l_r, "rs_r", "l_r", "Gamma R", 1, 455, 100},
        {&rs_g, &l_g, "rs_g", "l_g", "Gamma G", 1, 455, 100},
        {&rs_b, &l_b, "rs_b", "l_b", "Gamma B", 1, 455, 100},
    };
    int row = 1;
    for (const SliderRow& r : rows) {
        *r.slider = Slider(p_fx, r.name, r.low, r.high, r.value);
        *r.label = Label(p_fx, r.labelName, "");
        fx->addWidget(new QLabel(r.caption, p_fx), row, 0);
        fx->addWidget(*r.slider, row, 1);
        fx->addWidget(*r.label, row, 2);
        (*r.slider)->installEventFilter(this);
        ++row;
    }
    // This panel is a child of p_fx, so the narrow layout hides it as well. AnaglyphOption depends
    // on that when it tests the panel's visibility.
    p_3d = new QWidget(p_fx);
    p_3d->setObjectName("p_3d");
    auto* ana = new QGridLayout(p_3d);
    cb_3Dana = Check(p_3d, "cb_3Dana", "3D Anaglyph", true);
    cb_AnaglOp = Combo(p_3d, "cb_AnaglOp", {"True", "Gray", "Color", "Half Color", "Optimized"}, 4);
    rs_anaConv = Slider(p_3d, "rs_anaConv", -32, 32, 0);
    rs_anaConv->installEventFilter(this);
    l_anaConv = Label(p_3d, "l_anaConv", "0");
    cb_swapLR = Check(p_3d, "cb_swapLR", "Swap L / R");
    ana->addWidget(cb_3Dana, 0, 0);
    ana->addWidget(cb_AnaglOp, 0, 1);
    ana->addWidget(rs_anaConv, 1, 0);
    ana->addWidget(l_anaConv, 1, 1);
    ana->addWidget(cb_swapLR, 2, 0);
    fx->addWidget(p_3d, row++, 0, 1, 3);
    b_load = Button(p_fx, "b_load", "Load Settings");
    b_save = Button(p_fx, "b_save", "Save Settings");
    b_evfCopy = Button(p_fx, "b_evfCopy", "Copy EVF Gain");
    fx->addWidget(b_load, row, 0);
    fx->addWidget(b_save, row, 1);
    fx->addWidget(b_evfCopy, row++, 2);
    i32_prevOut = Label(p_fx, "i32_prevOut", "");
    i32_prevOut->setMinimumSize(260, 146);
    fx->addWidget(i32_prevOut, row++, 0, 1, 3);
    sl_play = Slider(p_fx, "sl_play", 0, 0, 0);
    l_frame = Label(p_fx, "l_frame", "");
    fx->addWidget(sl_play, row, 0, 1, 2);
    fx->addWidget(l_frame, row, 2);
    outer->addWidget(p_fx);

    // Buttons
    b_playAVI = Button(this, "b_playAVI", "&Browse target");
    b_playAVI->setEnabled(false);
    b_export = Button(this, "b_export", "Export");
    b_cancel = Button(this, "b_cancel", "Cancel");
    l_exportEnd = Label(this, "l_exportEnd", "");
    l_exportEnd->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // On a line of its own under the buttons and wrapped, so it is read whole; a long path never widens the
    // window.
    l_exportEnd->setWordWrap(true);
    l_exportEnd->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(b_playAVI);
    buttons->addStretch(1);
    buttons->addWidget(b_export);
    buttons->addWidget(b_cancel);
    left->addLayout(buttons);
    left->addWidget(l_exportEnd);

    sd = new TSaveDialog(this);
    sd->OwnerWindow = this;

    // While an export runs only the stop flag may change; every handler refuses.
    auto on = [this](auto* sender, auto signal, void (Tf_expFrames::*handler)()) {
        connect(sender, signal, this, [this, handler] {
            if (!Exporting)
                (this->*handler)();
        });
    };
    on(rb_original, &QRadioButton::clicked, &Tf_expFrames::rb_originalClick);
    on(rb_transform, &QRadioButton::clicked, &Tf_expFrames::rb_transformClick);
    on(cb_HQ, &QRadioButton::clicked, &Tf_expFrames::cb_HQClick);
    on(cb_Prev, &QRadioButton::clicked, &Tf_expFrames::cb_PrevClick);
    on(cb_useOriginalJPG, &QCheckBox::clicked, &Tf_expFrames::cb_formatsChange);
    on(cb_formats, &QComboBox::currentIndexChanged, &Tf_expFrames::cb_formatsChange);
    on(cb_presets, &QComboBox::currentIndexChanged, &Tf_expFrames::cb_presetsChange);
    // textChanged also fires when code sets the text. The handlers therefore check ApplyingPreset
    // and EditingSize to tell such changes from typing.
    on(e_tw, &QLineEdit::textChanged, &Tf_expFrames::e_twChange);
    on(e_th, &QLineEdit::textChanged, &Tf_expFrames::e_thChange);
    on(e_faw, &QLineEdit::textChanged, &Tf_expFrames::e_fawChange);
    on(e_fah, &QLineEdit::textChanged, &Tf_expFrames::e_fawChange);
    on(cb_playbackFPS, &QComboBox::currentIndexChanged, &Tf_expFrames::cb_playbackFPSChange);
    on(b_orig, &QPushButton::clicked, &Tf_expFrames::b_origClick);
    for (QSpinBox* s : {rse_from, rse_to, se_digits, rse_jpgQ, rse_AVIQ})
        on(s, &QSpinBox::valueChanged, &Tf_expFrames::rse_fromChange);
    on(rb_range, &QRadioButton::clicked, &Tf_expFrames::rse_fromChange);
    on(rse_step, &QSpinBox::valueChanged, &Tf_expFrames::rse_stepChange);
    on(se_startno, &QSpinBox::valueChanged, &Tf_expFrames::rse_stepChange);
    on(rb_all, &QRadioButton::clicked, &Tf_expFrames::rb_allClick);
    on(rse_blackBefore, &QSpinBox::valueChanged, &Tf_expFrames::rse_blackBeforeChange);
    on(rse_blackAfter, &QSpinBox::valueChanged, &Tf_expFrames::rse_blackBeforeChange);
    on(cb_addMarks, &QCheckBox::clicked, &Tf_expFrames::cb_addMarksMouseUp);
    on(b_reset, &QPushButton::clicked, &Tf_expFrames::b_resetClick);
    on(b_settitle, &QPushButton::clicked, &Tf_expFrames::b_settitleClick);
    on(cb_printFrames, &QCheckBox::clicked, &Tf_expFrames::cb_printFramesClick);
    on(cb_aviCompressors, &QComboBox::currentIndexChanged, &Tf_expFrames::cb_aviCompressorsChange);
    on(b_AVISettings, &QPushButton::clicked, &Tf_expFrames::b_AVISettingsClick);
    on(b_load, &QPushButton::clicked, &Tf_expFrames::b_loadClick);
    on(b_save, &QPushButton::clicked, &Tf_expFrames::b_saveClick);
    on(b_evfCopy, &QPushButton::clicked, &Tf_expFrames::b_evfCopyClick);
    on(b_export, &QPushButton::clicked, &Tf_expFrames::b_exportClick);
    on(b_playAVI, &QPushButton::clicked, &Tf_expFrames::b_playAVIClick);
    on(b_cancel, &QPushButton::clicked, &Tf_expFrames::b_cancelClick);
    on(sl_play, &QSlider::valueChanged, &Tf_expFrames::sl_playChange);
    for (QSlider* s : {rs_br, rs_cn, rs_st, rs_r, rs_g, rs_b})
        on(s, &QSlider::valueChanged, &Tf_expFrames::UpdateCorrectionLabels);
    on(cb_gain, &QCheckBox::clicked, &Tf_expFrames::UpdateCorrectionLabels);
    on(cb_3Dana, &QCheckBox::clicked, &Tf_expFrames::UpdateCorrectionLabels);
    connect(rs_anaConv, &QSlider::valueChanged, this, [this](int v) { l_anaConv->setText(QString::number(v)); });
    connect(cb_AnaglOp, &QComboBox::currentIndexChanged, this, [this](int index) {
        SelectAnaglyphMode(index);
        UpdateCorrectionLabels();
    });
    // A gamma moved with the lock on carries the other two along.
    for (QSlider* s : {rs_r, rs_g, rs_b}) {
        connect(s, &QSlider::valueChanged, this, [this, s](int v) {
            // Only a slider held by the mouse carries the others along. The values set on the
            // other two fire this same lambda, but they aren't held, so it ends there. For the
            // same reason a loaded preset can keep three different gammas while the lock is on.
            if (!cb_lock->isChecked() || !s->isSliderDown())
                return;
            for (QSlider* other : {rs_r, rs_g, rs_b})
                if (other != s)
                    other->setValue(v);
        });
    }

    AnaglyphMode = 4;
    ExportLastListCount = -1;
    // The size comes with the mode when the window is shown.
    p_fx->hide();

    using Exporter = project_file::ProjectSettings::Exporter;
    // Only the digits field is tied to the project's exporter options. Settings() leaves it out,
    // so it isn't part of export.ini.
    stored_controls::Bind<Exporter>(
        this, [this](Exporter& e, auto copy) { copy(e.se_digits, se_digits); },
        [] { return model::options().exporter(); }, [](const Exporter& e) { model::options().SetExporter(e); })
        ->ShowOn(&model::options(), &model::Options::changed, model::OptionKey::Exporter);
}

// --- Showing and closing

void Tf_expFrames::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Covers the title bar's close button and b_cancelClick. When no export runs, QDialog's own
// handler rejects the dialog, and that leads to done().
void Tf_expFrames::closeEvent(QCloseEvent* event)
{
    if (Exporting) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape, Cancel and the close button all end here, which makes it the one place where the
// settings are written, even on Cancel. Escape reaches it without a close event, so the Exporting
// test is needed here as well as in closeEvent.
void Tf_expFrames::done(int result)
{
    if (Exporting)
        return;
    FormClose();
    QDialog::done(result);
}

QString Tf_expFrames::ExportIni() const { return model::startup().ProgramFolder() + "export.ini"; }

// Asking FFmpeg for its encoders loads it, so the list is filled when the window is first shown, not
// when the program starts.
void Tf_expFrames::FillCodecList()
{
    // A filled list is kept, so later shows don't ask for the encoders again and the user's codec
    // choice stays.
    if (cb_aviCompressors->count() > 0)
        return;
    const QSignalBlocker quiet(cb_aviCompressors);
    for (const avisink::Codec& codec : avisink::CodecList())
        cb_aviCompressors->addItem(codec.name, codec.fourcc);
    cb_aviCompressors->setCurrentIndex(0);
}

// Brings the controls in line with the current source each time the window is shown. The order
// matters: saved settings first, then limits from the frame list, then stream sizes and layers,
// and last the handlers that derive the enabled states, frame count and preview from all of these.
void Tf_expFrames::FormShow()
{
    // Must come before ApplySettings, which limits the saved codec index to the entries in this
    // list.
    FillCodecList();
    {
        QSignalBlocker b(sl_play);
        sl_play->setValue(0);
    }
    SetLayout(false);
    CorrectionUpdatesOn = true;

    // The limits left by the previous show are opened wide first. Setting "to" to 50000 then lets
    // the narrower range below cut it to the last frame of the present list, so each show starts
    // with the range reaching the end.
    rse_from->setRange(0, 50000);
    rse_to->setRange(0, 50000);
    rse_to->setValue(50000);
    // Without settings of the user's own the size and rate are the project's, so an export keeps the film.
    ShownFilm = ProjectFilm();
    // Without an export.ini this keeps its default values, and the test below then decides from
    // those defaults whether the size is taken from the project.
    exportpresets::ExportSettings saved;
    if (QFileInfo::exists(ExportIni())) {
        ini_file::IniFile ini;
        ini.load(ExportIni());
        saved = exportpresets::ReadExportSettings(ini);
        ApplySettings(saved);
    }
    if (exportpresets::SizeLeftToProject(saved))
        ApplySize(exportpresets::WithFilm(Settings(), ShownFilm));
    p_exportTrans->setEnabled(true);

    // Number of the last frame as the user sees it. With 120 entries and a first frame of 1 it is
    // 120; with a first frame of 0 it is 119. For an empty list it falls one below the first
    // frame, so the ranges below use std::max to keep a valid upper limit.
    const int last = model::frames().FrameListCount() + model::playback().FirstFrameNumber() - 1;
    {
        QSignalBlocker bf(rse_from), bt(rse_to), bs(rse_step);
        rse_from->setRange(model::playback().FirstFrameNumber(), std::max(model::playback().FirstFrameNumber(), last));
        // With one frame or none, "to" is pinned to the first frame. With more, it starts one
        // frame above the first; rse_fromChange later moves that minimum along with "from".
        if (model::frames().FrameListCount() <= 1) {
            rse_to->setRange(model::playback().FirstFrameNumber(), std::max(model::playback().FirstFrameNumber(), last));
            rse_to->setValue(model::playback().FirstFrameNumber());
        } else {
            rse_to->setRange(model::playback().FirstFrameNumber() + 1, last);
        }
        rse_step->setRange(1, std::max(1, model::frames().FrameListCount()));
    }

    const bool folderType = model::options().FolderSource();
    const QString prefix = !folderType ? "HQ " : model::live().DslrSource() ? "EVF " : "Ref ";
    DisableAnaglyph();
    const int seqW = model::project().CurrentSequence().file.Width,
              seqH = model::project().CurrentSequence().file.Height;
    auto sizeText = [](int w, int h) { return QString::number(w) + "x" + QString::number(h); };
    if (model::live().LiveSourceOn()) {
        // The stream number is held to 0..3 before it is used as an index, while the caption shows
        // the stream counted from 1.
        const int v = std::clamp(model::streams().CurrentVideoStream(), 0, 3);
        l_source->setText("Video (V" + QString::number(model::streams().CurrentVideoStream() + 1) + ")");
        cb_HQ->setText(prefix + (folderType ? sizeText(model::streams().VideoStreamWidths(v),
                                                       model::streams().VideoStreamHeights(v))
                                            : sizeText(seqW, seqH)));
        // A live source offers no previews here, so the choice is forced to HQ before the preview
        // button is disabled. Otherwise a "Previews" choice made for an earlier folder source
        // would stay selected.
        cb_HQ->setChecked(true);
        cb_Prev->setEnabled(false);
    } else {
        const int f = std::clamp(model::streams().CurrentFolderStream(), 0, 3);
        l_source->setText("Folder (F" + QString::number(model::streams().CurrentFolderStream() + 1) + ")");
        cb_HQ->setText("HQ " + sizeText(seqW, seqH));
        cb_Prev->setText("Preview " + sizeText(model::display().PreviewWidths(f), model::display().PreviewHeights(f)));
        cb_Prev->setEnabled(true);
        PreviewWidth = model::display().PreviewWidths(f);
        PreviewHeight = model::display().PreviewHeights(f);
    }
    SourceWidth = HQWidth = seqW;
    SourceHeight = HQHeight = seqH;

    l_seqCount->setText(QString::number(model::frames().FrameListCount()) + " frame" + (model::frames().FrameListCount() > 1 ? "s" : ""));

    // "From" and step survive closing and reopening the window as long as the list has the same
    // length. A different length resets them to the full range and a step of 1. Signals are
    // blocked, because rse_fromChange would act on a half-set range.
    if (model::frames().FrameListCount() != ExportLastListCount) {
        QSignalBlocker bf(rse_from), bt(rse_to), bs(rse_step);
        rse_from->setValue(model::playback().FirstFrameNumber());
        rse_to->setValue(model::frames().FrameListCount() <= 1 ? model::playback().FirstFrameNumber() : last);
        rse_step->setValue(1);
        ExportLastListCount = model::frames().FrameListCount();
    }

    {
        QSignalBlocker b(cmb_MEXLayer);
        // Layers are listed only for folder sources. More than one entry means there is another
        // exposure besides the first, which the anaglyph needs for its second eye.
        if (folderType) {
            cmb_MEXLayer->clear();
            cmb_MEXLayer->addItems(side_files::ListHdriLayers(model::folders().CurrentSequenceFolder()));
            cmb_MEXLayer->setCurrentIndex(0);
            const bool several = cmb_MEXLayer->count() > 1;
            cmb_MEXLayer->setEnabled(several && cb_HQ->isChecked());
            if (several)
                EnableAnaglyph();
        } else {
            cmb_MEXLayer->setEnabled(false);
            DisableAnaglyph();
        }
    }

    // The presets handler runs after the format handler because both set the aspect lock's enabled
    // state, and the preset has the last word. It also writes a chosen preset's size and rate into
    // the fields again.
    cb_formatsChange();
    cb_presetsChange();
    UpdateAspectLock();
    if (rse_step->value() < 1)
        rse_step->setValue(1);
    UpdateFrameCount();
    // Until now UpdatePreview returned at once, so the many changes above drew nothing. From here
    // the preview may be drawn.
    PreviewOn = true;
    sl_play->setValue(sl_play->maximum() / 2);
    // Called directly because setValue sends no signal when the value stays the same. With one
    // frame the middle is 1 / 2 = 0, where the slider already stands, and no picture would be
    // loaded.
    sl_playChange();
    // setChecked doesn't send clicked, so a mode restored from export.ini has not yet opened the
    // wide layout or set the layer and anaglyph controls.
    if (rb_transform->isChecked())
        rb_transformClick();
}

// The file is loaded before it is written, so the settings are placed into its present contents.
// ShownFilm is the film noted when the window was shown, so the size is compared with what the
// user started from and not with a project changed since.
void Tf_expFrames::FormClose()
{
    ini_file::IniFile ini;
    ini.load(ExportIni());
    exportpresets::WriteExportSettings(ini, exportpresets::ForFile(Settings(), ShownFilm));
    ini.save(ExportIni());
    PreviewOn = false;
}

void Tf_expFrames::SetLayout(bool wide) { resize(wide ? 1024 : 482, height()); p_fx->setVisible(wide); }

// --- Mode and stream

void Tf_expFrames::rb_originalClick()
{
    cb_formatsChange();
    SetLayout(false);
}

// The layer list and anaglyph are switched off first and given back only for a folder source with
// several layers, so no state from the other mode remains. The layer list additionally needs HQ.
void Tf_expFrames::rb_transformClick()
{
    cb_formatsChange();
    cmb_MEXLayer->setEnabled(false);
    DisableAnaglyph();
    if (!model::live().LiveSourceOn() && cmb_MEXLayer->count() > 1) {
        cmb_MEXLayer->setEnabled(cb_HQ->isChecked());
        EnableAnaglyph();
    }
    SetLayout(true);
}

void Tf_expFrames::cb_HQClick()
{
    cmb_MEXLayer->setEnabled(false);
    DisableAnaglyph();
    if (!model::live().LiveSourceOn() && cmb_MEXLayer->count() > 1) {
        cmb_MEXLayer->setEnabled(true);
        EnableAnaglyph();
    }
    SourceWidth = HQWidth;
    SourceHeight = HQHeight;
}

void Tf_expFrames::cb_PrevClick()
{
    // b_exportClick collects layers only while this list is enabled, so disabling it is what makes
    // an export of previews run without layers.
    cmb_MEXLayer->setEnabled(false);
    if (model::live().LiveSourceOn() && cmb_MEXLayer->count() <= 1)
        DisableAnaglyph();
    SourceWidth = PreviewWidth;
    SourceHeight = PreviewHeight;
}

void Tf_expFrames::EnableAnaglyph() { cb_3Dana->setEnabled(true); }
void Tf_expFrames::DisableAnaglyph() { cb_3Dana->setEnabled(false); }

// The check mark alone isn't enough, since it stays set while the box is disabled or the copy mode
// is chosen. isVisibleTo asks whether the panel would show inside this window, so the result
// doesn't depend on the window itself being on screen.
bool Tf_expFrames::AnaglyphOption() const
{
    return cb_3Dana->isChecked() && cb_3Dana->isEnabled() && rb_transform->isChecked() && p_3d->isVisibleTo(this);
}

// Gathers the facts that decide which options make sense, lets MakeModeControls judge them, and
// applies the answer. It is safe to call repeatedly and must be called after a change of mode,
// format or slate, as those handlers do.
void Tf_expFrames::cb_formatsChange()
{
    const bool folderType = model::options().FolderSource();
    exportpresets::ModeInputs in;
    in.transformed = rb_transform->isChecked();
    in.format = cb_formats->currentText();
    in.sourceExt = exportplan::SourceExt(model::project().CurrentSequence().file.Extension, cb_Prev->isChecked(),
                                         folderType, model::live().LiveSourceOn());
    in.slateChecked = cb_useOriginalJPG->isChecked();
    in.audioOpen = !SoundTrackFile().isEmpty();
    const exportpresets::ModeControls c = exportpresets::MakeModeControls(in);
    // In some cases the rules have no say about the slate box; it then keeps the state it had.
    if (c.slateSetsEnabled)
        cb_useOriginalJPG->setEnabled(c.slateEnabled);
    // Index 3 is PNG in the list built by the constructor, so the two must be changed together.
    // The signal is blocked because it would call this handler again from within itself.
    if (c.formatToPng) {
        QSignalBlocker b(cb_formats);
        cb_formats->setCurrentIndex(3);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{cb_presets, e_tw, e_th, b_orig, e_faw, e_fah, cb_lockAsp,
                                                      cb_formats, cb_printFrames})
        SetAvailable(w, c.sizeAndFormat);
    SetAvailable(rse_jpgQ, c.jpgQuality);
    for (QWidget* w : std::initializer_list<QWidget*>{cb_aviCompressors, b_AVISettings, rse_AVIQ, cb_playbackFPS})
        SetAvailable(w, c.avi);
    cb_insertAudio->setEnabled(c.insertAudio);
    for (QWidget* w : std::initializer_list<QWidget*>{cb_leadingtitle, re_titleDuration, b_settitle, b_reset,
                                                      cb_addMarks, rse_blackBefore, rse_blackAfter})
        SetAvailable(w, c.leadingFrames);
    // The lock follows the preset; the size fields' rule must not enable it for "Custom".
    if (c.sizeAndFormat)
        cb_lockAsp->setEnabled(cb_presets->currentIndex() != 0);
}

// --- Presets, size and aspect

void Tf_expFrames::SetPreset(int index)
{
    QSignalBlocker b(cb_presets);
    cb_presets->setCurrentIndex(index);
}

// Fills size, frame aspect and rate from a preset. Index 0 is "Custom" and leaves the fields as
// they are. The index goes through SelectablePreset first, so the entry used can differ from the
// one clicked, and the combo box is set to match.
void Tf_expFrames::cb_presetsChange()
{
    const int index = exportpresets::SelectablePreset(cb_presets->currentIndex());
    SetPreset(index);
    cb_lockAsp->setEnabled(false);
    if (index <= 0)
        return;
    cb_lockAsp->setEnabled(rb_transform->isChecked());
    const exportpresets::TExportPreset& p = exportpresets::Presets()[size_t(index)];
    // Each setText below fires a change handler. Without this flag the first one would recompute
    // the other side from the old locked ratio and switch the preset back to "Custom".
    ApplyingPreset = true;
    EditingSize = false;
    e_tw->setText(QString::number(p.Width));
    e_th->setText(QString::number(p.Height));
    e_faw->setText(QString::number(p.AspectW));
    e_fah->setText(QString::number(p.AspectH));
    // A rate missing from the list gives -1, and the current rate then stays.
    const int rate = int(cb_playbackFPS->findText(exportpresets::RateText(p.Fps)));
    if (rate >= 0)
        cb_playbackFPS->setCurrentIndex(rate);
    // Must run while ApplyingPreset is still set, because that makes it take the preset's ratio as
    // the new locked one even when the lock is on.
    UpdateAspectLock();
    ApplyingPreset = false;
}

// Recomputes the locked ratio when the lock is off or a preset is being applied; otherwise the
// ratio stays and only the preview is redrawn. For 1920 x 1080 the greatest common divisor is 120,
// giving 16:9.
void Tf_expFrames::UpdateAspectLock()
{
    auto value = [](QLineEdit* e) {
        const int v = Number(e);
        // An empty or zero side is replaced by 1, so the ratio never has a zero term and the
        // divisor below is never zero. The signal is blocked, as this is no user edit.
        if (v == 0) {
            QSignalBlocker b(e);
            e->setText("1");
            return 1;
        }
        return v;
    };
    const int w = value(e_tw), h = value(e_th);
    if (ApplyingPreset || !cb_lockAsp->isChecked()) {
        const qint64 g = exportpresets::GreatestCommonDivisor(w, h);
        AspectW = int(w / g);
        AspectH = int(h / g);
        cb_lockAsp->setText("Lock aspect " + QString::number(AspectW) + ":" + QString::number(AspectH));
    }
    UpdatePreview();
}

// Handles typing in either size field. Characters other than digits are removed first, then the
// other side follows through the locked ratio, and last the preset becomes "Custom".
void Tf_expFrames::SizeEdit(bool widthEdited)
{
    QLineEdit* edited = widthEdited ? e_tw : e_th;
    const QString digits = exportpresets::DigitsOnly(edited->text());
    if (digits != edited->text()) {
        QSignalBlocker b(edited);
        edited->setText(digits);
    }
    if (ApplyingPreset || EditingSize)
        return;
    // Setting the other field calls this method again for that side. The flag makes that inner
    // call stop after its digit check, so the two fields don't keep correcting each other.
    EditingSize = true;
    // An empty field leaves the other side untouched, so no size is derived from nothing.
    if (cb_lockAsp->isChecked() && !digits.isEmpty()) {
        const qint64 v = digits.toLongLong();
        if (widthEdited)
            e_th->setText(QString::number(exportpresets::LockedHeight(v, AspectW, AspectH)));
        else
            e_tw->setText(QString::number(exportpresets::LockedWidth(v, AspectW, AspectH)));
    }
    UpdateAspectLock();
    SetPreset(0);
    EditingSize = false;
}

void Tf_expFrames::e_twChange() { SizeEdit(true); }
void Tf_expFrames::e_thChange() { SizeEdit(false); }

void Tf_expFrames::e_fawChange()
{
    if (ApplyingPreset || EditingSize)
        return;
    EditingSize = true;
    for (QLineEdit* e : {e_faw, e_fah}) {
        QString digits = exportpresets::DigitsOnly(e->text());
        // A zero such as "0" or "00" becomes "1", because the height term is a divisor. An empty
        // field is allowed so the user can clear it and type; the preview and the job check for it
        // themselves.
        if (digits.toInt() == 0 && !digits.isEmpty())
            digits = "1";
        if (digits != e->text())
            e->setText(digits);
    }
    SetPreset(0);
    UpdateAspectLock();
    EditingSize = false;
}

void Tf_expFrames::cb_playbackFPSChange()
{
    if (!ApplyingPreset)
        SetPreset(0);
}

void Tf_expFrames::b_origClick()
{
    const qint64 g = exportpresets::GreatestCommonDivisor(SourceWidth, SourceHeight);
    // The flag keeps e_fawChange from switching the preset to "Custom". It is cleared before
    // UpdateAspectLock, so a locked size ratio stays as it is. A 1920 x 1080 source gives 16 and
    // 9.
    ApplyingPreset = true;
    e_faw->setText(QString::number(std::max<qint64>(1, SourceWidth / g)));
    e_fah->setText(QString::number(std::max<qint64>(1, SourceHeight / g)));
    ApplyingPreset = false;
    UpdateAspectLock();
}

// --- Range

void Tf_expFrames::rse_fromChange()
{
    {
        QSignalBlocker bf(rse_from), bt(rse_to), bs(rse_step);
        rse_from->setMaximum(std::max(rse_from->minimum(), rse_to->value()));
        rse_to->setMinimum(rse_from->value());
        if (rse_to->value() < rse_from->value())
            rse_to->setValue(rse_from->value());
        rse_step->setMaximum(std::max(1, rse_to->value() - rse_from->value()));
    }
    rb_range->setChecked(true);
    UpdateFrameCount();
}

// The step label turns red for any step other than 1, a sign that frames will be left out.
void Tf_expFrames::rse_stepChange()
{
    UpdateFrameCount();
    QPalette p = l_step->palette();
    p.setColor(QPalette::WindowText, rse_step->value() != 1 ? QColor(255, 0, 0) : QColor(160, 160, 160));
    l_step->setPalette(p);
}

void Tf_expFrames::rb_allClick()
{
    {
        // Unblocked, these changes would run rse_fromChange, which selects "Range" and would undo
        // the click on "All".
        QSignalBlocker bf(rse_from), bt(rse_to), bs(rse_step);
        rse_from->setValue(model::playback().FirstFrameNumber());
        rse_to->setValue(model::frames().FrameListCount() + model::playback().FirstFrameNumber() - 1);
        rse_step->setValue(1);
    }
    UpdateFrameCount();
}

// Turns the frame numbers on screen into list indexes and a count, and publishes them in the
// globals at the top. Every handler that changes the range or step has to end here.
void Tf_expFrames::UpdateFrameCount()
{
    const exportplan::Range r =
        exportplan::MakeRange(rse_from->value(), rse_to->value(), rse_step->value(), model::playback().FirstFrameNumber());
    ExportFromIndex = r.fromIndex;
    ExportToIndex = r.toIndex;
    ExportStep = r.step;
    ExportFrameCount = r.count;
    l_frexp->setText(QString::number(ExportFrameCount));
    // Comes last because lowering the maximum can move the slider, and its handler reads the
    // globals set above.
    sl_play->setMaximum(ExportFrameCount);
}

// --- Leading and trailing frames

void Tf_expFrames::rse_blackBeforeChange()
{
    if (rse_blackBefore->value() == 0 || rse_blackAfter->value() == 0)
        cb_addMarks->setChecked(false);
}

void Tf_expFrames::cb_addMarksMouseUp()
{
    if (!cb_addMarks->isChecked())
        return;
    // Signals are blocked because raising the first count from 0 to 1 while the second is still 0
    // would clear the very check mark the user has just set.
    QSignalBlocker bb(rse_blackBefore), ba(rse_blackAfter);
    for (QSpinBox* s : {rse_blackBefore, rse_blackAfter})
        if (s->value() == 0)
            s->setValue(1);
}

void Tf_expFrames::b_resetClick()
{
    rse_blackBefore->setValue(0);
    rse_blackAfter->setValue(0);
}

void Tf_expFrames::b_settitleClick()
{
    // The macros are refreshed before the editor opens, so that it shows the present range, size
    // and names.
    FillTitlerMacros();
    if (windows_.titler)
        windows_.titler->exec();
}

void Tf_expFrames::cb_printFramesClick()
{
    QPalette p = cb_printFrames->palette();
    p.setColor(QPalette::Window, cb_printFrames->isChecked() ? QColor(255, 0, 0)
                                                             : palette().color(QPalette::Window));
    cb_printFrames->setPalette(p);
}

// Loads the last title template and gives the title editor the facts its macros can show. It runs
// before the editor is opened and again before each export with a leading title, so the slate
// matches the settings in force. Without a title editor it does nothing.
void Tf_expFrames::FillTitlerMacros()
{
    if (!windows_.titler)
        return;
    windows_.titler->LoadLastTemplate();
    titlermacros::ExportFacts f;
    f.framesToExport = l_frexp->text();
    f.frameCount = ExportFrameCount;
    const exportplan::Rate projectRate =
        exportplan::ParseRate(model::options().Known() ? model::options().Values().cb_playbackFPS : QString("24"));
    // A rate with a zero denominator falls back to 24 instead of being divided.
    f.projectFps = projectRate.den ? double(projectRate.num) / double(projectRate.den) : 24;
    f.aspectW = e_faw->text();
    f.aspectH = e_fah->text();
    f.width = e_tw->text();
    f.height = e_th->text();
    const QFileInfo sound(SoundTrackFile());
    f.audioFile = sound.fileName();
    // Without a sound track the folder is left empty, rather than becoming a bare slash.
    f.audioFolder = sound.fileName().isEmpty() ? QString() : sound.absolutePath() + "/";
    f.codec = cb_aviCompressors->currentText();
    f.format = cb_formats->currentText();
    f.rate = cb_playbackFPS->currentText();
    f.projectName = model::project().ProjectName();
    f.projectFolder = model::project().ProjectFolder();
    f.sequenceName = model::project().CurrentSequence().name;
    f.sequenceFolder = model::folders().CurrentSequenceFolder();
    f.source = l_source->text();
    f.stream = cb_HQ->isChecked() ? cb_HQ->text() : cb_Prev->text();
    f.from = rse_from->value();
    f.to = rse_to->value();
    f.step = rse_step->value();
    f.user = model::startup().CurrentUser();
    f.binName = exportHost().CurrentBinName();
    f.variantName = exportHost().CurrentVariantName();
    f.now = QDateTime::currentDateTime();
    windows_.titler->SetMacroValues(titlermacros::MakeTitler(f));
    const int fah = Number(e_fah);
    // A zero or empty height term keeps the editor's previous aspect. ApplyAspect follows once the
    // aspect and guide settings are both in place.
    windows_.titler->FrameAspect = fah ? double(Number(e_faw)) / fah : windows_.titler->FrameAspect;
    windows_.titler->ShowGuides = false;
    windows_.titler->ApplyAspect();
}

// --- Codec

void Tf_expFrames::cb_aviCompressorsChange()
{
    // Index -1 means nothing is selected, which would otherwise reach the job as its codec number.
    // Setting 0 fires this handler once more, and that call does nothing.
    if (cb_aviCompressors->currentIndex() < 0)
        cb_aviCompressors->setCurrentIndex(0);
}

// The encoders here have no configuration dialogs of their own; quality is the window's field.
void Tf_expFrames::b_AVISettingsClick() {}

// --- Correction, anaglyph, preview

exporttransforms::Correction Tf_expFrames::CurrentCorrection() const
{
    exporttransforms::Correction c;
    c.on = cb_gain->isChecked();
    c.brightness = rs_br->value();
    c.contrast = rs_cn->value();
    c.saturation = rs_st->value();
    c.gammaR = rs_r->value();
    c.gammaG = rs_g->value();
    c.gammaB = rs_b->value();
    return c;
}

// Indexes 0 to 3 are taken as they are; anything else, including -1 for no selection, becomes mode
// 4.
void Tf_expFrames::SelectAnaglyphMode(int index) { AnaglyphMode = index >= 0 && index <= 3 ? index : 4; }

void Tf_expFrames::UpdateCorrectionLabels()
{
    // b_evfCopyClick clears this flag while it sets many sliders, so that the labels and preview
    // are renewed once at the end.
    if (!CorrectionUpdatesOn)
        return;
    l_r->setText(QString::number(rs_r->value() / 100.0));
    l_g->setText(QString::number(rs_g->value() / 100.0));
    l_b->setText(QString::number(rs_b->value() / 100.0));
    // Brightness and contrast are shown as a percentage in whole numbers: 128 gives 50 and -255
    // gives -100. The gammas above are shown divided by 100, and saturation as its raw value.
    l_br->setText(QString::number(rs_br->value() * 100 / 255));
    l_cn->setText(QString::number(rs_cn->value() * 100 / 255));
    l_st->setText(QString::number(rs_st->value()));
    UpdatePreview();
}

bool Tf_expFrames::eventFilter(QObject* watched, QEvent* event)
{
    // A double click resets one slider. The event is consumed, so the slider itself doesn't act on
    // it. No slider is held at that moment, so the gamma lock doesn't carry the reset to the other
    // two.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == rs_br || watched == rs_cn || watched == rs_st || watched == rs_anaConv) {
            static_cast<QSlider*>(watched)->setValue(0);
            return true;
        }
        if (watched == rs_r || watched == rs_g || watched == rs_b) {
            static_cast<QSlider*>(watched)->setValue(100);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tf_expFrames::sl_playChange()
{
    const int value = sl_play->value();
    // Zero-based list entry for the slider position. Starting at index 5 with a step of 2,
    // position 3 gives 5 + 3 * 2 - 1 = 10, the eleventh entry, and the label below shows 11.
    const int entry = ExportFromIndex + value * ExportStep - 1;
    const bool videoType = model::options().VideoSource();
    const QString folder = videoType ? model::folders().VideoThumbFolders()[std::clamp(model::streams().CurrentVideoStream(), 0, 3)]
                                     : model::folders().StillThumbFolders()[std::clamp(model::streams().CurrentFolderStream(), 0, 3)];
    // A position outside the list gives no thumbnail name, and the picture loaded before then
    // stays.
    const QString thumb =
        entry >= 0 && entry < model::frames().lb_files().size()
            ? folder + talmo_str::ChangeExt(model::frames().lb_files()[entry], ".jpg")
            : QString();
    const int seqW = model::project().CurrentSequence().file.Width,
              seqH = model::project().CurrentSequence().file.Height;
    if (!thumb.isEmpty() && QFileInfo::exists(thumb) && seqH >= 1 && seqW >= 1) {
        const QImage picture(thumb);
        // The thumbnail is stretched to the sequence's own proportions at a width of 260, whatever
        // shape the file has. A 1920 x 1080 sequence gives 260 / 1.778, cut to 146.
        const int h = int(260.0 / (double(seqW) / double(seqH)));
        if (!picture.isNull() && h > 0)
            i32_prevSrc = picture.convertToFormat(QImage::Format_RGB32)
                              .scaled(260, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    l_frame->setText(QString::number(value * ExportStep + ExportFromIndex));
    UpdatePreview();
}

// Draws the small preview from the loaded thumbnail with the crop, correction, rotation and
// anaglyph in force. Nothing is drawn before FormShow has finished, or while a divisor is zero or
// no thumbnail is loaded, so half-typed sizes leave the last picture in place.
void Tf_expFrames::UpdatePreview()
{
    const int fah = Number(e_fah), tw = Number(e_tw);
    if (!PreviewOn || fah == 0 || tw <= 0 || i32_prevSrc.isNull())
        return;
    // Scales the target height to the preview's width: 1080 lines at a width of 1920 become 1080 *
    // 260 / 1920 = 146. A very wide target can give 0, which is refused.
    const int h = Number(e_th) * 260 / tw;
    if (h <= 0)
        return;
    QImage work = exporttransforms::CropAndResize(i32_prevSrc, 260, h, double(Number(e_faw)) / fah,
                                                  CurrentCorrection());
    exporttransforms::RotateFlip(work, MenuChecked(mainmenu::id::Rotate1801), MenuChecked(mainmenu::id::FlipHorizontal1));
    if (cb_3Dana->isEnabled() && cb_3Dana->isChecked())
        work = exporttransforms::MakeAnaglyph(work, work, AnaglyphMode, rs_anaConv->value());
    i32_prevOut->setPixmap(QPixmap::fromImage(work));
}

// --- Colour presets

exportpresets::ColourPreset Tf_expFrames::ColourFromControls() const
{
    exportpresets::ColourPreset p;
    p.brightness = rs_br->value();
    p.contrast = rs_cn->value();
    p.saturation = rs_st->value();
    p.gammaLock = cb_lock->isChecked();
    p.gammaR = rs_r->value();
    p.gammaG = rs_g->value();
    p.gammaB = rs_b->value();
    p.anaglyph = cb_3Dana->isChecked();
    p.anaglyphMode = cb_AnaglOp->currentIndex();
    p.convergence = rs_anaConv->value();
    p.swapLR = cb_swapLR->isChecked();
    return p;
}

void Tf_expFrames::ColourToControls(const exportpresets::ColourPreset& p)
{
    rs_br->setValue(p.brightness);
    rs_cn->setValue(p.contrast);
    rs_st->setValue(p.saturation);
    cb_lock->setChecked(p.gammaLock);
    rs_r->setValue(p.gammaR);
    rs_g->setValue(p.gammaG);
    rs_b->setValue(p.gammaB);
    cb_3Dana->setChecked(p.anaglyph);
    // The mode comes from a file, so it is held to the five entries of the list.
    cb_AnaglOp->setCurrentIndex(std::clamp(p.anaglyphMode, 0, 4));
    rs_anaConv->setValue(p.convergence);
    cb_swapLR->setChecked(p.swapLR);
}

void Tf_expFrames::b_loadClick()
{
    TOpenDialog od(this);
    od.OwnerWindow = this;
    od.Filter = "EVF Gain Settings|*.evf";
    od.InitialDir = model::startup().EvfGainFolder();
    if (!od.Execute())
        return;
    ini_file::IniFile ini;
    // The file must both load and be recognised as a preset before any control changes, so a wrong
    // file leaves the sliders as they were.
    if (ini.load(od.FileName) && evfpreset::IsPreset(ini))
        ColourToControls(exportpresets::ReadColourPreset(ini));
    else
        Ask("This is not an EVF Gain Settings file:\n\r" + od.FileName, myDialogs::mtWarning, myDialogs::mbOKOnly);
}

void Tf_expFrames::b_saveClick()
{
    TSaveDialog save(this);
    save.OwnerWindow = this;
    save.Filter = "EVF Gain Settings|*.evf";
    save.InitialDir = model::startup().EvfGainFolder();
    save.DefaultExt = "evf";
    if (!save.Execute())
        return;
    // Keys of the live-view gain window in the same file stay as they are.
    ini_file::IniFile ini;
    ini.load(save.FileName);
    exportpresets::WriteColourPreset(ini, ColourFromControls());
    if (const platform::FileResult r = ini.save(save.FileName); !r.ok)
        Ask(r.error, myDialogs::mtError, myDialogs::mbOKOnly);
}

void Tf_expFrames::b_evfCopyClick()
{
    const std::optional<ExportHost::LiveViewGain> live = exportHost().LiveViewCorrection();
    if (!live)
        return;
    // Updates are held back so that the preview isn't redrawn for each slider and never shows a
    // mixture of old and new values. The flag must be set again before the final call, which would
    // otherwise do nothing.
    CorrectionUpdatesOn = false;
    cb_gain->setChecked(live->on);
    rs_br->setValue(live->values.brightness);
    rs_cn->setValue(live->values.contrast);
    rs_st->setValue(live->values.saturation);
    rs_r->setValue(live->values.gammaR);
    rs_g->setValue(live->values.gammaG);
    rs_b->setValue(live->values.gammaB);
    cb_3Dana->setChecked(live->values.anaglyph);
    rs_anaConv->setValue(live->values.convergence);
    cb_swapLR->setChecked(live->values.swapLR);
    SelectAnaglyphMode(cb_AnaglOp->currentIndex());
    CorrectionUpdatesOn = true;
    UpdateCorrectionLabels();
}

// --- export.ini

exportpresets::ExportSettings Tf_expFrames::Settings() const
{
    exportpresets::ExportSettings s;
    s.mode = rb_original->isChecked();
    s.slate = cb_useOriginalJPG->isChecked();
    s.presetIdx = cb_presets->currentIndex();
    s.tw = e_tw->text();
    s.th = e_th->text();
    s.atw = e_faw->text();
    s.ath = e_fah->text();
    s.playRateIdx = cb_playbackFPS->currentIndex();
    s.lockAspect = cb_lockAsp->isChecked();
    s.formatIdx = cb_formats->currentIndex();
    s.jpgQ = rse_jpgQ->value();
    s.AviCodecIdx = cb_aviCompressors->currentIndex();
    s.AviQ = rse_AVIQ->value();
    s.insertAudio = cb_insertAudio->isChecked();
    s.leadingTitle = cb_leadingtitle->isChecked();
    s.ltitleDuration = re_titleDuration->value();
    s.printFrames = cb_printFrames->isChecked();
    s.addmarks = cb_addMarks->isChecked();
    s.blackBefore = rse_blackBefore->value();
    s.blackAfter = rse_blackAfter->value();
    s.fx_on = cb_gain->isChecked();
    const exportpresets::ColourPreset c = ColourFromControls();
    s.fx_br = c.brightness;
    s.fx_cn = c.contrast;
    s.fx_st = c.saturation;
    s.fx_glock = c.gammaLock;
    s.fx_gr = c.gammaR;
    s.fx_gg = c.gammaG;
    s.fx_gb = c.gammaB;
    s.fx_analock = c.anaglyph;
    s.fx_anaOp = c.anaglyphMode;
    s.fx_anaConv = c.convergence;
    s.fx_anaSwapLR = c.swapLR;
    return s;
}

exportpresets::Film Tf_expFrames::ProjectFilm() const
{
    exportpresets::Film film;
    film.width = model::project().CurrentSequence().file.Width;
    film.height = model::project().CurrentSequence().file.Height;
    // If either side is missing, both are taken from the capture size, so a width and height from
    // different sources are never combined.
    if (film.width < 1 || film.height < 1) {
        film.width = model::display().CaptureWidth();
        film.height = model::display().CaptureHeight();
    }
    if (model::options().Known())
        film.rate = model::options().Values().cb_playbackFPS;
    return film;
}

// Restores the preset and, for "Custom", the size fields too. For any other preset the fields are
// filled when FormShow calls cb_presetsChange afterwards.
void Tf_expFrames::ApplySize(const exportpresets::ExportSettings& s)
{
    // The earlier state is put back at the end because ApplySettings calls this with the flag
    // already set. Clearing it here would let the rest of those settings be taken for user edits.
    const bool applying = ApplyingPreset;
    ApplyingPreset = true;
    SetPreset(std::clamp(s.presetIdx, 0, cb_presets->count() - 1));
    if (s.presetIdx == 0) {
        e_tw->setText(s.tw);
        e_th->setText(s.th);
        e_faw->setText(s.atw);
        e_fah->setText(s.ath);
        cb_playbackFPS->setCurrentIndex(std::clamp(s.playRateIdx, 0, cb_playbackFPS->count() - 1));
        cb_lockAsp->setChecked(s.lockAspect);
    }
    ApplyingPreset = applying;
}

void Tf_expFrames::ApplySettings(const exportpresets::ExportSettings& s)
{
    ApplyingPreset = true;
    rb_original->setChecked(true);
    // mode is true for copying the original frames. The other button is checked instead of this
    // one being unchecked, because an exclusive group doesn't let its checked button be cleared.
    if (!s.mode)
        rb_transform->setChecked(true);
    cb_useOriginalJPG->setChecked(s.slate);
    ApplySize(s);
    cb_formats->setCurrentIndex(std::clamp(s.formatIdx, 0, cb_formats->count() - 1));
    rse_jpgQ->setValue(s.jpgQ);
    cb_aviCompressors->setCurrentIndex(std::clamp(s.AviCodecIdx, 0, cb_aviCompressors->count() - 1));
    rse_AVIQ->setValue(s.AviQ);
    cb_insertAudio->setChecked(s.insertAudio);
    cb_leadingtitle->setChecked(s.leadingTitle);
    re_titleDuration->setValue(s.ltitleDuration);
    cb_printFrames->setChecked(s.printFrames);
    rse_blackBefore->setValue(s.blackBefore);
    rse_blackAfter->setValue(s.blackAfter);
    // Has to follow the two black counts. Setting the first count while the other is still 0
    // clears the marks, so a mark restored earlier would be lost.
    cb_addMarks->setChecked(s.addmarks);
    cb_gain->setChecked(s.fx_on);
    exportpresets::ColourPreset c;
    c.brightness = s.fx_br;
    c.contrast = s.fx_cn;
    c.saturation = s.fx_st;
    c.gammaLock = s.fx_glock;
    c.gammaR = s.fx_gr;
    c.gammaG = s.fx_gg;
    c.gammaB = s.fx_gb;
    c.anaglyph = s.fx_analock;
    c.anaglyphMode = s.fx_anaOp;
    c.convergence = s.fx_anaConv;
    c.swapLR = s.fx_anaSwapLR;
    ColourToControls(c);
    ApplyingPreset = false;
    // setChecked doesn't send clicked, and a combo box sends nothing if its index stays the same.
    // The effects of these controls are therefore brought about by direct calls.
    cb_printFramesClick();
    SelectAnaglyphMode(cb_AnaglOp->currentIndex());
    cb_aviCompressorsChange();
}

// --- Export

void Tf_expFrames::b_exportClick()
{
    // Set first, so that no control handler can act while the dialogs below let events through.
    Exporting = true;
    for (QPushButton* b : {b_export, b_cancel, b_playAVI})
        b->setEnabled(false);
    const bool folderType = model::options().FolderSource();

    QFile::remove(model::startup().ProgramFolder() + "title.jpg");
    QFile::remove(model::startup().ProgramFolder() + "black.jpg");
    exportHost().ReleaseRamPlayer();
    model::busy().SetLongOperationRunning(true);
    LastTarget.clear();
    l_exportEnd->clear();
    model::live().Pause();

    // Kept in a member because EndExport needs it to name the temporary title and black pictures.
    // It must be set before the save dialog, since a cancelled dialog also ends in EndExport.
    SourceExt = exportplan::SourceExt(model::project().CurrentSequence().file.Extension, cb_Prev->isChecked(),
                                      folderType, model::live().LiveSourceOn());

    const TCurrSeq current = exportHost().CurrentSource();
    sd->FileName = exportplan::ProposedName(model::project().ProjectName(), model::project().CurrentSequence().name,
                                            current.Tag, exportHost().CurrentBinName(),
                                            exportHost().CurrentVariantName());
    sd->Filter = exportplan::SaveFilter(rb_original->isChecked(), cb_formats->currentText(), SourceExt);
    // This is the flag that host.running reads. Once it is cleared the run sees a stop, so it has
    // to be set before the first frame.
    model::progress().SetActionRunning(true);

    if (sd->Execute()) {
        exportrun::ExportJob job;
        job.frameList = model::frames().lb_files();
        job.sourceFolder = cb_Prev->isChecked()
                               ? model::folders().PreviewFolders()[std::clamp(model::streams().CurrentFolderStream(), 0, 3)]
                               : current.Folder;
        job.sourceExt = SourceExt;
        job.firstFrameNumber = model::playback().FirstFrameNumber();
        job.liveSourceOn = model::live().LiveSourceOn();
        job.hq = cb_HQ->isChecked();
        job.sourceWidth = SourceWidth;
        job.sourceHeight = SourceHeight;
        job.rseFrom = rse_from->value();
        job.rseTo = rse_to->value();
        job.step = rse_step->value();
        job.digits = se_digits->value();
        job.startNo = se_startno->value();
        job.chosenName = sd->FileName;
        job.pass.copyMode = rb_original->isChecked();
        // The box can stay checked while disabled, so both are tested; a slate is not requested
        // where the mode rules it out.
        job.pass.slateInCopy = cb_useOriginalJPG->isChecked() && cb_useOriginalJPG->isEnabled();
        job.pass.leadingTitle = cb_leadingtitle->isChecked();
        job.pass.titleDuration = re_titleDuration->value();
        job.pass.blackBefore = rse_blackBefore->value();
        job.pass.blackAfter = rse_blackAfter->value();
        job.pass.addMarks = cb_addMarks->isChecked();
        job.printFrames = cb_printFrames->isChecked();
        job.format = cb_formats->currentText();
        job.jpgQ = rse_jpgQ->value();
        job.width = Number(e_tw);
        job.height = Number(e_th);
        // An aspect of 0 stands for an empty or zero height term and avoids the division.
        job.aspect = Number(e_fah) ? double(Number(e_faw)) / Number(e_fah) : 0;
        job.correction = CurrentCorrection();
        job.rotate180 = MenuChecked(mainmenu::id::Rotate1801);
        job.flipHorizontal = MenuChecked(mainmenu::id::FlipHorizontal1);
        job.anaglyph = AnaglyphOption();
        job.anaglyphMode = AnaglyphMode;
        job.convergence = rs_anaConv->value();
        job.swapLR = cb_swapLR->isChecked();
        if (job.anaglyph)
            job.rightEyeFolder = exportHost().FirstExposureFolder();
        if (cmb_MEXLayer->isEnabled() && cmb_MEXLayer->count() > 1) {
            // The first entry stands for all layers, so its own text is skipped: with four
            // entries, entries 1, 2 and 3 are added in that order.
            if (cmb_MEXLayer->currentIndex() == 0)
                for (int i = 1; i < cmb_MEXLayer->count(); ++i)
                    job.layers << cmb_MEXLayer->itemText(i);
            else
                job.layers << cmb_MEXLayer->itemText(1);
        }
        job.projectName = model::project().ProjectName();
        job.sequenceName = model::project().CurrentSequence().name;
        job.codec = cb_aviCompressors->currentIndex();
        job.aviQuality = rse_AVIQ->value();
        job.fpsText = cb_playbackFPS->currentText();
        // The offset is set only together with the file, as it belongs to that track. If the track
        // has gone missing the file name is empty and the export is silent.
        if (cb_insertAudio->isChecked()) {
            job.waveFile = SoundTrackFile();
            job.audioSyncOffset = model::audio().AudioSyncOffset();
        }
        job.projectFpsText = model::options().Known() ? model::options().Values().cb_playbackFPS : job.fpsText;
        job.programFolder = model::startup().ProgramFolder();
        // The slate is the title rendered for this export, without the editing guides.
        if (windows_.titler && job.pass.leadingTitle) {
            FillTitlerMacros();
            job.titlePicture = windows_.titler->i_mixer;
        }

        exportrun::ExportHost host;
        host.confirm = [](const QString& q) {
            return Ask(q, myDialogs::mtConfirmation, myDialogs::mbYesNo) == myDialogs::mrYes;
        };
        host.running = [] { return model::progress().ActionRunning(); };
        host.freeBytes = [](const QString& path) {
            // The folder is queried and not the file, which may not exist yet. An unknown amount
            // is reported as -1, since 0 would mean a full disk.
            const platform::DiskSpaceInfo info = platform::DiskSpace::current().query(QFileInfo(path).absolutePath());
            return info.ok ? info.freeBytes : qint64(-1);
        };
        // The progress window opens only after the disk check, so a refused export never shows it.
        host.started = [this](int total) {
            model::progress().Show("Export Frames " + model::project().CurrentSequence().name, "Exporting...", true,
                                   total);
            p_exportTrans->setEnabled(false);
            if (rb_transform->isChecked())
                sl_play->setValue(0);
        };
        host.progress = [](int done, int) { model::progress().SetPosition(done); };
        host.preview = [this](int frame) { sl_play->setValue(std::max(0, frame)); };

        // One frame per turn of the event loop, so the progress window's stop is seen between frames;
        // the step holds menus, keys and remote commands back until the export has ended.
        ExportTurn(std::make_shared<exportrun::ExportRun>(job, host), job.chosenName, model::Busy::Step());
        // The run has only begun here. Going on to EndExport would resume the live source and
        // unlock the window between two frames; ExportTurn calls it when the run is over.
        return;
    }
    EndExport(false);
}

// Writes up to one frame and queues itself again until the run ends, then reports the outcome and
// releases the program. The first turn runs directly inside b_exportClick.
void Tf_expFrames::ExportTurn(const std::shared_ptr<exportrun::ExportRun>& run, const QString& chosenName,
                              const model::Busy::Step& step)
{
    if (run->Next()) {
        // The lambda holds copies, because the arguments are references that may be gone by the
        // next turn. Its shared pointer keeps the run alive, and its copy of the step stays until
        // the last turn. With this window as context, a queued turn is dropped if the window is
        // destroyed.
        QTimer::singleShot(0, this, [this, run, chosenName, step] { ExportTurn(run, chosenName, step); });
        return;
    }
    // This refers into the run, so it is valid only while the shared pointer is held, as it is
    // throughout this call.
    const exportrun::ExportResult& result = run->Result();
    LastTarget = result.lastTarget;
    l_exportEnd->setText(exportrun::EndText(result, chosenName));
    l_exportEnd->setToolTip(l_exportEnd->text());
    if (result.slateLeftOut)
        Ask("The slate title could not be made (the title editor has no picture), so no slate frames were "
            "exported.",
            myDialogs::mtInformation, myDialogs::mbOKOnly);
    bool browse = false;
    using exportrun::Outcome;
    switch (result.outcome) {
    case Outcome::DiskRefused:
        Ask("Insufficient disk space. Available: " + talmo_str::SizeToText(result.freeBytes) +
                ", required: " + talmo_str::SizeToText(result.neededBytes),
            myDialogs::mtInformation, myDialogs::mbOKOnly);
        break;
    case Outcome::RawRefused:
        Ask("RAW files cannot be transformed. You can export Preview, instead.", myDialogs::mtInformation,
            myDialogs::mbOKOnly);
        break;
    case Outcome::Failed:
        Ask(kFailure, myDialogs::mtError, myDialogs::mbOKOnly);
        break;
    // Besides a finished or stopped export, this takes in the refused overwrite and the refused
    // frame rate. They get no further message here, and the browse button is enabled.
    default:
        browse = true;
        break;
    }
    EndExport(browse);
}

// However the export ended, the program is given back.
void Tf_expFrames::EndExport(bool browse)
{
    model::progress().Hide();
    model::busy().SetLongOperationRunning(false);
    model::live().Resume();
    QFile::remove(model::startup().ProgramFolder() + "title" + SourceExt);
    QFile::remove(model::startup().ProgramFolder() + "black" + SourceExt);
    p_exportTrans->setEnabled(true);
    Exporting = false;
    b_export->setEnabled(true);
    b_cancel->setEnabled(true);
    b_playAVI->setEnabled(browse);
}

// The file manager opens at the last AVI's folder, or at the home folder after an image export.
void Tf_expFrames::b_playAVIClick()
{
    platform::Shell::current().openFolder(LastTarget.isEmpty() ? QDir::homePath() : QFileInfo(LastTarget).absolutePath());
}

// Goes through closeEvent and done(), so Cancel also saves the window's settings.
void Tf_expFrames::b_cancelClick() { close(); }
