/*
 * Edits the instant playback settings and shows what they would cost in memory. Showing the dialog
 * runs FormShow, which loads model::playback() into the controls; b_okClick writes them back and
 * decides whether the player may keep its cached pictures. In between, cb_qualityChange is the
 * shared update step: a change of resolution, custom divisor or length leads there, and it
 * refreshes the divisor and the two estimates. Smooth resize and resolution are bound to the
 * stored options instead. The windows and the player may be absent, so they are tested before use.
 */
#include "playback/instant_playback_window.h"

#include "core/caption_bar.h"
#include "core/stored_controls.h"
#include "model/frame_list.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "playback/mix_window.h"
#include "playback/playback_host.h"
#include "playback/ram_play.h"
#include "playback/ram_player.h"
#include "playback/ram_player_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

// The divisor does not fall below 1: a custom value of 0 gives 1, and so does an index of -1, when
// nothing is selected.
int QualityDivisor(int index, int custom)
{
    switch (index) {
    case 1: return 2;
    case 2: return 4;
    case 3: return std::max(custom, 1);
    default: return 1;
    }
}

Tf_dpSets::Tf_dpSets(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName("f_dpSets");
    setWindowTitle("Instant Playback Settings");
    setAttribute(Qt::WA_QuitOnClose, false);

    auto spin = [this](const char* name, int low, int high, int value) {
        auto* s = new QSpinBox(this);
        s->setObjectName(name);
        s->setRange(low, high);
        s->setValue(value);
        return s;
    };
    auto check = [this](const char* name, const char* caption, bool checked) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(name);
        c->setChecked(checked);
        return c;
    };
    rse_last = spin("rse_last", 1, 9999, 200);
    rse_drate = spin("rse_drate", 1, 60, 25);
    cb_quality = new QComboBox(this);
    cb_quality->setObjectName("cb_quality");
    cb_quality->addItems({"Full", "Half", "Quarter", "Custom"});
    rse_qcus = spin("rse_qcus", 3, 20, 5);
    cb_live = check("cb_live", "Add Live Ca&mera as the last frame", false);
    rse_livetime = spin("rse_livetime", 1, 999, 25);
    cb_contGrab = check("cb_contGrab", "Continue Playback after Grab", true);
    cb_smooth = check("cb_smooth", "Smooth Resize", false);
    cb_loop = check("cb_loop", "&Loop", true);
    // Hidden but still in use: FormShow loads it and b_okClick stores it, so the loop setting
    // passes through the dialog unchanged.
    cb_loop->hide();
    b_freeRam = new QPushButton("&Flush RAM", this);
    b_ok = new QPushButton("&OK", this);
    b_cancel = new QPushButton("&Cancel", this);
    b_cancel->setShortcut(Qt::Key_Escape);
    l_free = new QLabel("-", this);
    l_toload = new QLabel("-", this);

    // A spin box with the unit after it.
    const auto withUnit = [](QSpinBox* spin) {
        auto* line = new QHBoxLayout;
        line->addWidget(spin);
        // Made without a parent; the dialog takes ownership once the finished layout is installed
        // on it.
        line->addWidget(new QLabel("frame(s)."));
        line->addStretch();
        return line;
    };
    auto* layout = new QFormLayout;
    p_caption = PutCaptionBarAbove(this, layout);
    layout->addRow(new QLabel("Please specify Instant Playback options."));
    layout->addRow("last:", withUnit(rse_last));
    layout->addRow("FPS:", rse_drate);
    layout->addRow("Resolution:", cb_quality);
    layout->addRow("custom: 1 /", rse_qcus);
    layout->addRow(cb_live);
    layout->addRow("Live Camera show time:", withUnit(rse_livetime));
    layout->addRow(cb_contGrab);
    layout->addRow(cb_smooth);
    layout->addRow("Free RAM for about:", l_free);
    layout->addRow("Frames to load:", l_toload);
    layout->addRow(b_freeRam);
    layout->addRow(b_ok, b_cancel);

    // Connected after the controls have their first values, so filling the list and setting the
    // ranges above does not run the update.
    connect(cb_quality, &QComboBox::currentIndexChanged, this, [this] { cb_qualityChange(); });
    connect(rse_qcus, &QSpinBox::valueChanged, this, [this] { cb_qualityChange(); });
    connect(rse_last, &QSpinBox::valueChanged, this, [this] { cb_qualityChange(); });
    connect(b_ok, &QPushButton::clicked, this, [this] { b_okClick(); });
    connect(b_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(b_freeRam, &QPushButton::clicked, this, [this] { b_freeRamClick(); });

    using DpSets = project_file::ProjectSettings::DpSets;
    // Covers the two controls that FormShow does not load from model::playback().
    stored_controls::Bind<DpSets>(
        this,
        [this](DpSets& d, auto copy) {
            copy(d.cb_smooth, cb_smooth);
            copy(d.cb_quality, cb_quality);
        },
        [] { return model::options().dpSets(); }, [](const DpSets& d) { model::options().SetDpSets(d); })
        ->ShowOn(&model::options(), &model::Options::changed, model::OptionKey::DpSets);
}

void Tf_dpSets::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void Tf_dpSets::FormShow()
{
    // Stored values are clamped to the ranges of their boxes: a rate of 0 shows as 1 and one of
    // 100 as 60.
    rse_last->setMaximum(9999);
    rse_last->setValue(std::clamp(model::playback().InstantPlaybackLastFrames(), 1, 9999));
    rse_drate->setValue(std::clamp(model::playback().InstantPlaybackFps(), 1, 60));
    rse_livetime->setValue(std::clamp(model::playback().InstantPlaybackLiveTicks(), 1, 999));
    cb_live->setChecked(model::playback().InstantPlaybackAddLive());
    cb_loop->setChecked(model::playback().InstantPlaybackLoop());
    cb_contGrab->setChecked(model::playback().InstantPlaybackAfterGrab());
    if (cb_quality->currentIndex() < 0)
        cb_quality->setCurrentIndex(0);
    // Remembered for b_okClick, which compares it with the final choice. It is taken after the
    // fallback to index 0, so it holds a real entry.
    ShownQualityIndex = cb_quality->currentIndex();
    // Called outright because setValue emits nothing when the value stays the same, and the
    // estimates must be fresh at each opening.
    cb_qualityChange();
}

// The divisor is passed to the player even while the dialog is hidden, which matters as FormShow
// can run without showing it. The estimates below need a visible dialog, the player window and an
// active playback host.
void Tf_dpSets::cb_qualityChange()
{
    RamQualityDivisor = QualityDivisor(cb_quality->currentIndex(), rse_qcus->value());
    if (TRAMPlayer* player = CurrentRamPlayer(windows_.mix))
        player->QualityDiv = RamQualityDivisor;
    if (!isVisible() || !windows_.ramPlayer || !playbackHost().Present())
        return;
    // Has to come first: the text copied next and the FreeFrames compared at the end are read from
    // the same window after this estimate.
    windows_.ramPlayer->EstimateFreeFrames();
    l_free->setText(windows_.ramPlayer->l_free->text());
    const int count = model::frames().FrameListCount();
    // Looks at the last rse_last frames, numbered from 1: with 500 frames and 200 wanted the range
    // is 301 to 500. With 50 frames the start would be -149 and is raised to 1.
    const int toLoad = ramplay::CountUniqueFiles(model::frames().lb_files(), std::max(count - rse_last->value() + 1, 1), count,
                                                 1, CurrentRamPlayer(windows_.mix) ? CurrentRamPlayer(windows_.mix)->Ext : QString());
    l_toload->setText(QString::number(toLoad));
    // Red means more files to load than frames fit; an exact fit stays black.
    l_toload->setStyleSheet(toLoad > windows_.ramPlayer->FreeFrames ? "color: red" : "color: black");
}

void Tf_dpSets::b_okClick()
{
    model::playback().SetInstantPlaybackLastFrames(rse_last->value());
    // Reads back the length stored just above, so the order matters. The range ends at the current
    // last frame; an empty list gives 1 to 0.
    model::playback().SetInstantPlaybackFrom(std::max(model::frames().FrameListCount() - model::playback().InstantPlaybackLastFrames() + 1, 1));
    model::playback().SetInstantPlaybackTo(model::frames().FrameListCount());
    model::playback().SetInstantPlaybackFps(rse_drate->value());
    model::playback().SetInstantPlaybackLoop(cb_loop->isChecked());
    // Must be compared before the new setting is stored, or the two would be equal each time. The
    // -1 matches no list entry and so forces the full Clear below.
    if (cb_live->isChecked() != model::playback().InstantPlaybackAddLive())
        ShownQualityIndex = -1;
    model::playback().SetInstantPlaybackAddLive(cb_live->isChecked());
    model::playback().SetInstantPlaybackLiveTicks(rse_livetime->value());
    model::playback().SetInstantPlaybackAfterGrab(cb_contGrab->isChecked());
    if (windows_.mix)
        windows_.mix->UpdateFrameDisplay(model::frames().CurrentFrame(), model::frames().FrameListCount());
    if (TRAMPlayer* player = CurrentRamPlayer(windows_.mix)) {
        // Playback is stopped and its picture hidden before the cache or play list changes
        // underneath it.
        if (player->Playing) {
            player->Stop();
            player->hide();
        }
        // The same resolution and live frame keep the cached pictures; only the play list is rebuilt.
        if (cb_quality->currentIndex() == ShownQualityIndex)
            player->InvalidateCache();
        else
            player->Clear();
    }
    accept();
}

void Tf_dpSets::b_freeRamClick()
{
    if (TRAMPlayer* player = CurrentRamPlayer(windows_.mix)) {
        player->Stop();
        player->Clear();
    }
    // Recomputes the free memory and the number of frames to load now that the cache is empty; it
    // also runs without a player.
    cb_qualityChange();
}
