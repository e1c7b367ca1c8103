/*
 * Asks for a frame count and carries out the session's MultiFrameOperation with it. p() sets the
 * dialog up for the operation and pauses the live source, which closeEvent resumes. Presets and
 * the delete count both end in rse_count, the one value b_okClick reads before it starts GrabRun
 * or hands the count to the capture host. GrabRun takes at most one picture and adds the remaining
 * frames as hold rows of the same file.
 */
#include "capture/multiple_frames_window.h"

#include "capture/capture_host.h"
#include "capture/grab_plan.h"
#include "capture/monitor.h"
#include "core/main_menu_ids.h"
#include "core/main_menu_state.h"
#include "core/my_dialogs.h"
#include "core/stored_controls.h"
#include "model/capture_streams.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/session.h"
#include "playback/ram_player.h"
#include "playback/transport_panel_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

Tf_MultiGrab::Tf_MultiGrab(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setObjectName("f_MultiGrab");
    setWindowTitle("Multiple Frames");
    setAttribute(Qt::WA_QuitOnClose, false);

    p_counters = new QWidget(this);
    p_counters->setObjectName("p_counters");
    auto* counters = new QGridLayout(p_counters);
    for (int i = 0; i < 8; ++i) {
        rb_mg[size_t(i)] = new QRadioButton(QString("Multiple Func. Option %1 - Count:").arg(i + 1), p_counters);
        rb_mg[size_t(i)]->setObjectName(QString("rb_mg%1").arg(i + 1));
        rse_counts[size_t(i)] = new QSpinBox(p_counters);
        rse_counts[size_t(i)]->setObjectName(QString("rse_count%1").arg(i + 1));
        rse_counts[size_t(i)]->setRange(1, 30);
        counters->addWidget(rb_mg[size_t(i)], i, 0);
        counters->addWidget(rse_counts[size_t(i)], i, 1);
    }
    // Set before the signals are connected, so rb_mg1Click does not run during construction. The
    // counts start at 2 for the first option and end at 9 for the eighth.
    rb_mg[0]->setChecked(true);
    for (int i = 0; i < 8; ++i)
        rse_counts[size_t(i)]->setValue(i + 2);

    p_del = new QWidget(this);
    p_del->setObjectName("p_del");
    auto* del = new QGridLayout(p_del);
    rse_count = new QSpinBox(p_del);
    rse_count->setObjectName("rse_count");
    rse_count->setRange(1, 30);
    rse_count->setValue(2);
    b_alltoend = new QPushButton("Set", p_del);
    b_alltoend->setObjectName("b_alltoend");
    del->addWidget(new QLabel("Set the number of frames:", p_del), 0, 0);
    del->addWidget(rse_count, 0, 1);
    del->addWidget(new QLabel("All to the end of the sequernce:", p_del), 1, 0);
    del->addWidget(b_alltoend, 1, 1);
    p_del->hide();

    l_counter = new QLabel("counter:", this);
    l_counter->setObjectName("l_counter");
    l_mgTitle = new QLabel(this);
    l_mgTitle->setObjectName("l_mgTitle");
    b_ok = new QPushButton("&OK", this);
    b_ok->setObjectName("b_ok");
    b_ok->setDefault(true);
    b_cancel = new QPushButton("&Close", this);
    b_cancel->setObjectName("b_cancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(l_mgTitle, 0, 0, 1, 2);
    grid->addWidget(p_counters, 1, 0, 1, 2);
    grid->addWidget(p_del, 2, 0, 1, 2);
    grid->addWidget(l_counter, 3, 0, 1, 2);
    grid->addWidget(b_ok, 4, 0);
    grid->addWidget(b_cancel, 4, 1);

    for (int i = 0; i < 8; ++i) {
        connect(rb_mg[size_t(i)], &QRadioButton::clicked, this, &Tf_MultiGrab::rb_mg1Click);
        connect(rse_counts[size_t(i)], &QSpinBox::valueChanged, this, &Tf_MultiGrab::rb_mg1Click);
    }
    connect(rse_count, &QSpinBox::valueChanged, this, &Tf_MultiGrab::rb_mg1Click);
    connect(b_alltoend, &QPushButton::clicked, this, &Tf_MultiGrab::b_alltoendClick);
    connect(b_ok, &QPushButton::clicked, this, &Tf_MultiGrab::b_okClick);
    connect(b_cancel, &QPushButton::clicked, this, &Tf_MultiGrab::b_cancelClick);

    using MultiGrab = project_file::ProjectSettings::MultiGrab;
    // Pairs each stored count with its preset's spin box. The checked preset and rse_count are not
    // part of this binding.
    stored_controls::Bind<MultiGrab>(
        this,
        [this](MultiGrab& m, auto copy) {
            for (size_t i = 0; i < m.rse_count.size(); ++i)
                copy(m.rse_count[i], rse_counts[i]);
        },
        [] { return model::options().multiGrab(); }, [](const MultiGrab& m) { model::options().SetMultiGrab(m); })
        ->ShowOn(&model::options(), &model::Options::changed, model::OptionKey::MultiGrab);
}

// Falls back to the first preset, so the result can index rse_counts without a check.
int Tf_MultiGrab::CheckedPreset() const
{
    for (int i = 0; i < 8; ++i)
        if (rb_mg[size_t(i)]->isChecked())
            return i;
    return 0;
}

void Tf_MultiGrab::rb_mg1Click()
{
    // A delete, and operations from 4 up, keep the count rse_count already holds; so does a hidden
    // dialog. Setting rse_count here emits valueChanged and enters this slot once more, but the
    // second setValue changes nothing, so it ends there.
    if (model::session().MultiFrameOperation() != 2 && model::session().MultiFrameOperation() < 4 && isVisible()) {
        rse_count->setMaximum(30);
        rse_count->setValue(rse_counts[size_t(CheckedPreset())]->value());
    }
    l_counter->setText(QString::number(rse_count->value()));
}

void Tf_MultiGrab::b_alltoendClick()
{
    // For a delete, p() has set the maximum to the frames from the current one to the end. The
    // label follows through valueChanged.
    rse_count->setValue(rse_count->maximum());
}

void Tf_MultiGrab::p()
{
    // Indexed by MultiFrameOperation, so the order must stay grab, insert, delete, duplicate.
    // Operations from 4 up show no title.
    static const char* const titles[] = {"Please specify number frames to grab.", "Please specify number frames to insert.",
                                         "Please specify number frames to delete.",
                                         "Please specify number frames to duplicate."};
    p_counters->setEnabled(true);
    p_del->hide();
    l_mgTitle->setText(model::session().MultiFrameOperation() < 4 ? titles[model::session().MultiFrameOperation()]
                                                                  : "");
    if (model::session().MultiFrameOperation() == 2) {
        p_del->show();
        p_counters->setEnabled(false);
        // The current frame is included: with 20 frames and frame 18 current the maximum is 20 + 1
        // - 18 = 3. It stays at least 1 when the sequence is empty.
        rse_count->setMaximum(qMax(1, model::frames().SequenceFrameCount() + 1 - model::frames().CurrentFrame()));
    } else {
        // The maximum goes up before the value is set, because a spin box clamps to its range:
        // after a delete limited to 3, a preset of 8 would otherwise become 3.
        rse_count->setMaximum(30);
        rse_count->setValue(rse_counts[size_t(CheckedPreset())]->value());
    }
    model::live().Pause();
    model::session().SetMultiGrabOpen(true);
    l_counter->setText(QString::number(rse_count->value()));
    show();
    b_ok->setFocus();
}

void Tf_MultiGrab::b_cancelClick()
{
    b_ok->setEnabled(true);
    // GrabRun clears this when it starts and tests it after each frame, so setting it between runs
    // has no effect on the next one.
    stop_ = true;
    b_cancel->setText("&Close");
    close();
}

void Tf_MultiGrab::closeEvent(QCloseEvent* event)
{
    // Undoes what p() did, whether the dialog is closed by its button, by the end of a run or by
    // the window frame.
    model::session().SetMultiGrabOpen(false);
    model::live().Resume();
    QDialog::closeEvent(event);
}

// With a count of 3 the first pass grabs and the next two add holds. Operation 5 skips the grab,
// so each of its passes adds a hold to the frame last stored.
void Tf_MultiGrab::GrabRun(int count)
{
    stop_ = false;
    int base = 0;
    for (int k = 1; k <= count; ++k) {
        if (k == 1 && model::session().MultiFrameOperation() != 5) {
            // Taken before the grab, so ShowGrabbedRows can tell the new rows from the old ones.
            base = model::frames().FrameListCount();
            model::session().SetPasteMode(0);
            capture::monitor().GrabAndLog();
            // Holds belong to a stored frame only.
            if (!captureHost().LastGrabStored())
                return;
        } else {
            // FrameName adds 1 to the number it gets, so the 1 is taken off first: last frame 12
            // yields number 12 again, the picture being held.
            const QString file = grabplan::FrameName(model::project().CurrentSequence().file.Prefix, model::frames().LastFrameNumber() - 1,
                                                     model::project().CurrentSequence().file.DigitCount, model::project().CurrentSequence().file.Extension);
            // The trailing "*" marks the row as a hold. The RAM player below gets the plain name.
            model::frames().EditRows([&file](xseq::Rows& rows) { rows.push_back({QString(), file + "*", false}); });
            TRAMPlayer* player = model::playback().ActiveRamPlayer();
            if (player && player->CachedCount > 0) {
                const bool video = model::options().VideoSource() || model::live().LiveSourceOn();
                const bool split = mainmenu::menu().Checked(mainmenu::id::SplitView1);
                // The folder follows what was grabbed: video or folder source, split view or
                // single stream. The bounds keep an unset or too large stream index within the
                // four folders.
                const QString dir =
                    video ? (split ? model::folders().VideoSplitViewFolder()
                                   : model::folders().VideoFolders()[size_t(qBound(0, model::streams().CachedVideoStream(), 3))])
                          : (split ? model::folders().FolderSplitViewFolder()
                                   : model::folders().PreviewFolders()[size_t(qBound(0, model::streams().CachedFolderStream(), 3))]);
                QStringList box = model::frames().lb_files();
                box << file;
                player->AppendGrabbedFrame(dir, box, model::playback().InstantPlaybackLastFrames(),
                                           capture::monitor().LiveInInstantPlayback(), &model::live().Image1());
            }
        }
        if (stop_)
            break;
    }
    capture::monitor().ShowGrabbedRows(base);
    if (model::session().PasteMode() == 0)
        model::frames().SetCurrentFrame(model::frames().FrameListCount());
    // A RAM player that is still playing keeps the view; otherwise the mix turns to the stored
    // frame.
    const TRAMPlayer* player = model::playback().ActiveRamPlayer();
    if (!player || !player->Playing)
        capture::monitor().ShowStoredFrame();
    capture::monitor().EnableMixSlider();
    capture::monitor().ShowSourceAfterGrab();
}

void Tf_MultiGrab::b_okClick()
{
    if (captureHost().ArmedSequenceIndex() < 0 && captureHost().ReviewSequenceIndex() < 0) {
        myDialogs::MessageDlg("No sequence is activated.", myDialogs::mtInformation, myDialogs::mbOKOnly, 0);
        return;
    }
    // Stays disabled until the run ends, so a second run cannot be started from the button.
    b_ok->setEnabled(false);
    b_cancel->setText("&Cancel");
    // Grab, insert and duplicate take the checked preset's count again; the other operations use
    // rse_count as it stands.
    if (model::session().MultiFrameOperation() <= 3 && model::session().MultiFrameOperation() != 2)
        rse_count->setValue(rse_counts[size_t(CheckedPreset())]->value());
    p_counters->setEnabled(false);
    const int count = rse_count->value();
    switch (model::session().MultiFrameOperation()) {
    case 0:
    case 4:
    case 5:
        GrabRun(count);
        break;
    case 1:
        captureHost().InsertFrameDo(count);
        break;
    case 2:
        captureHost().DeleteFrameDo(count);
        break;
    case 3:
        captureHost().DuplicateFrameDo(count);
        break;
    default:
        break;
    }
    p_counters->setEnabled(true);
    b_ok->setEnabled(true);
    b_cancel->setText("&Close");
    // Cleared here too, because a run with the dialog hidden does not reach closeEvent.
    model::session().SetMultiGrabOpen(false);
    if (isVisible())
        close();
}
