// The playback windows in the running program: the mix window's transport, the transport panel, the big
// timecode, the auxiliary monitor, and what the render draws from the main menu.
#include "model/audio.h"
#include "model/holds.h"
#include "model/sequences.h"
#include "playback/mix_window.h"

#include "app/forms.h"
#include "app/main_window.h"
#include "capture/watch_folder.h"
#include "core/dialog_responder.h"
#include "core/image_file_io.h"
#include "core/list_view.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/frame_list.h"
#include "model/open_project.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/time_lapse.h"
#include "playback/aux_monitor_window.h"
#include "playback/big_timecode_window.h"
#include "playback/instant_playback_window.h"
#include "playback/ram_player.h"
#include "playback/ram_player_window.h"
#include "playback/slider_strips.h"
#include "playback/transport_panel_window.h"
#include "project/project_window.h"
#include "project/settings_window.h"
#include "tests/playback/mix_window_fixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"
#include "timeline/audio_track_window.h"
#include "timeline/markers.h"
#include "timeline/xseq_list.h"
#include "timeline/xseq_window.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using namespace mixcontrols;

// Drives the program's real playback windows and compares what they show with the model behind
// them. Tests act through a window's widgets and click handlers, or set a model value directly,
// then check that the mix window, transport panel, big timecode or auxiliary monitor has followed.
// Pictures are checked by running the render and reading pixels back. Forms and models are reached
// through globals, so several tests put back the modes, flags and pointers they changed before
// they end. Sliders count frames from 0 while labels and the current frame count from 1, which
// explains many of the paired numbers below.
class PlaybackWindows : public testkit::MixWindowFixture {
protected:
    // The base SetUp runs first, so the gate and numbering set here are the values a test starts
    // from.
    void SetUp() override
    {
        MixWindowFixture::SetUp();
        model::session().SetGateActive(false);
        // Numbering from 1 makes a frame's label equal its position in the list; the expected
        // label texts rely on it.
        model::playback().SetFirstFrameNumber(1);
        // One armed sequence.
        f_project->lv_sequences->addRow("walk", 0, {"1", folder, "1", "1", "s", ".jpg", "5", "1"});
    }
    // The name is resolved to a menu id at each call, so a test can name a command by its string
    // and needs no pointer of its own.
    TMenuItem* Item(const char* name) const { return Form1->MenuItem(mainmenu::FindMenuId(name).value()); }
};

// The mark tells which way the last remembered step went: from 2 to 3 reads "> 3", back to 2 reads
// "< 2". With the option off the label is the bare number.
TEST_F(PlaybackWindows, TheDirectionOptionMarksStepsBackAndOn)
{
    Frames({"a.jpg", "b.jpg", "c.jpg"});
    struct Step {
        char click;  // f first, n next, p previous
        bool option;
        QString label;
    };
    const Step steps[] = {
        {'f', true, "> 1"}, {'n', true, "> 2"}, {'n', true, "> 3"}, {'p', true, "< 2"}, {'p', false, "1"},
    };
    for (const Step& step : steps) {
        // The option has to be set before the click, because the click handler itself writes the
        // label.
        f_properties->cb_pDir->setChecked(step.option);
        if (step.click == 'f')
            mix->b_firstClick();
        else if (step.click == 'n')
            mix->b_nextClick();
        else
            mix->b_prevClick();
        EXPECT_EQ(mix->l_currSeqFrame->text(), step.label);
    }
    // Without the option the last frame stays 2, so 2 again keeps the mark it had.
    f_properties->cb_pDir->setChecked(true);
    // This redraws the label without a step. Had the unmarked step to 1 been remembered, 2 would
    // count as a move on and read "> 2".
    mix->UpdateFrameDisplay(2, 3);
    EXPECT_EQ(mix->l_currSeqFrame->text(), "< 2");
}

// Both play sliders take their range from the frame list whenever it changes, whoever changed it.
TEST_F(PlaybackWindows, BothPlaySlidersFollowTheFrameList)
{
    Tf_simplePanel* panel = f_simplePanel;
    const struct {
        QStringList files;
        // The top is the last zero-based position, so four files give 3 and one file gives 0. An
        // empty list is the exception and gives 1.
        int top;
    } cases[] = {
        {{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}, 3},
        {{"a.jpg"}, 0},
        {{}, 1},
    };
    for (const auto& c : cases) {
        // Only the model is told; neither window is called, so the new range has to reach both
        // sliders through the list's own change.
        model::frames().SetFiles(c.files);
        EXPECT_EQ(mix->sl_play->minimum(), 0);
        EXPECT_EQ(mix->sl_play->maximum(), c.top) << c.files.size();
        EXPECT_EQ(panel->sl_play->maximum(), c.top) << c.files.size();
    }
    // The last case left the list empty, so these two appends build it up to two files with a top
    // of 1. An empty list also has a top of 1, which is why the list itself is compared before the
    // sliders.
    model::frames().SetFiles(model::frames().lb_files() + QStringList{"e.jpg"});
    model::frames().SetFiles(model::frames().lb_files() + QStringList{"f.jpg"});
    EXPECT_EQ(model::frames().lb_files(), (QStringList{"e.jpg", "f.jpg"}));
    EXPECT_EQ(mix->sl_play->maximum(), 1);
    EXPECT_EQ(panel->sl_play->maximum(), 1);
}

// Both play sliders and the labels follow the current frame whoever moves it, without running the slider's
// own handler; a live label stays, with the sliders moving under it, until a stored frame is shown.
TEST_F(PlaybackWindows, BothPlaySlidersAndTheLabelsFollowTheCurrentFrame)
{
    // Without the direction option the labels are plain numbers and can be compared exactly.
    f_properties->cb_pDir->setChecked(false);
    Frames({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    Tf_simplePanel* panel = f_simplePanel;
    int handled = 0;
    // Counts the slider's change signals. The count must still be 0 after the loop, although the
    // slider's value has moved each time.
    const QMetaObject::Connection watch = QObject::connect(mix->sl_play, &QSlider::valueChanged, [&] { ++handled; });
    const struct {
        int frame;
        int value;
        const char* label;
    } cases[] = {{2, 1, "2"}, {4, 3, "4"}, {1, 0, "1"}, {3, 2, "3"}};
    // The slider value is the frame less one: frame 4 stands at 3. The frames jump forwards and
    // back, so each case is a real change from the one before.
    for (const auto& c : cases) {
        model::frames().SetCurrentFrame(c.frame);
        EXPECT_EQ(mix->sl_play->value(), c.value) << c.frame;
        EXPECT_EQ(panel->sl_play->value(), c.value) << c.frame;
        EXPECT_EQ(mix->l_currSeqFrame->text(), c.label) << c.frame;
    }
    EXPECT_EQ(handled, 0);

    // Frame number -999 stands for the live picture, and its label starts with "L " instead of a
    // stored frame's number.
    mix->UpdateFrameDisplay(-999, 4);
    const QString live = mix->l_currSeqFrame->text();
    EXPECT_TRUE(live.startsWith("L ")) << live.toStdString();
    model::frames().SetCurrentFrame(2);
    EXPECT_EQ(mix->sl_play->value(), 1);
    EXPECT_EQ(panel->sl_play->value(), 1);
    EXPECT_EQ(mix->l_currSeqFrame->text(), live);
    // Moving the current frame left the live label alone; this call is what replaces it, with the
    // frame set meanwhile, 2.
    mix->ShowStoredFrame();
    EXPECT_EQ(mix->l_currSeqFrame->text(), "2");
    // The lambda refers to a local counter and was connected without a context object, so it must
    // be disconnected before the counter goes out of scope.
    QObject::disconnect(watch);
}

TEST_F(PlaybackWindows, TheTransportPanelForwardsToTheMixWindow)
{
    Frames({"a.jpg", "b.jpg", "c.jpg"});
    Tf_simplePanel* panel = f_simplePanel;
    panel->show();
    // The panel holds no position of its own here: its buttons move the one current frame in the
    // model, and both labels are then written from it.
    panel->mi_first->click();
    EXPECT_EQ(model::frames().CurrentFrame(), 1);
    panel->mi_next->click();
    EXPECT_EQ(model::frames().CurrentFrame(), 2);
    panel->mi_last->click();
    EXPECT_EQ(model::frames().CurrentFrame(), 3);
    EXPECT_EQ(panel->l_currSeqFrame->text(), mix->l_currSeqFrame->text());
    EXPECT_EQ(panel->sl_play->maximum(), 2);

    // Holds are checked in both directions. A click on the panel reaches the model and the mix
    // window's button, and a click on the mix window checks the panel's matching button and
    // releases the one checked before.
    panel->lsb_Hold3->click();
    EXPECT_EQ(model::holds().HoldFrames(), 3);
    EXPECT_TRUE(mix->lsb_Hold3->isChecked());
    mix->lsb_Hold5Click();
    EXPECT_TRUE(panel->lsb_Hold5->isChecked());
    EXPECT_FALSE(panel->lsb_Hold3->isChecked());

    panel->tb->setValue(100);
    EXPECT_EQ(mix->tb->value(), 100);

    // The panel's play slider acts only while the mix window's is enabled.
    mix->sl_play->setEnabled(false);
    // Both sliders stood at 2 for frame 3. The panel's own slider goes to 0, but the mix window's
    // must stay at 2 while it is disabled.
    panel->sl_play->setValue(0);
    EXPECT_EQ(mix->sl_play->value(), 2);
    panel->sl_playMouseDown(Qt::LeftButton, {});
    EXPECT_FALSE(mix->SliderDragging);
    mix->sl_play->setEnabled(true);
    // The panel's slider was left at 0, so 1 is a real change; QSlider sends no valueChanged when
    // the value is the same.
    panel->sl_play->setValue(1);
    EXPECT_EQ(mix->sl_play->value(), 1);
    // The same press that was ignored above now starts a drag on the mix window, which shows that
    // the enabled state alone made the difference.
    panel->sl_playMouseDown(Qt::LeftButton, {});
    EXPECT_TRUE(mix->SliderDragging);
}

// With a video source the click does not hold: the toggle ends unchecked and the source stays
// video. With a folder source and cb_vRef off, the toggle stays down.
TEST_F(PlaybackWindows, ThePanelSourceToggleFollowsTheSourceType)
{
    Tf_simplePanel* panel = f_simplePanel;
    f_properties->rb_video->setChecked(true);
    panel->lsb_VFToggle->click();
    EXPECT_FALSE(panel->lsb_VFToggle->isChecked());
    EXPECT_TRUE(f_properties->rb_video->isChecked());

    f_properties->rb_folder->setChecked(true);
    f_properties->cb_vRef->setChecked(false);
    // A click flips a checkable button, so it must start unchecked for the click to leave it
    // checked.
    panel->lsb_VFToggle->setChecked(false);
    panel->lsb_VFToggle->click();
    EXPECT_TRUE(panel->lsb_VFToggle->isChecked());
}

TEST_F(PlaybackWindows, PlayButtonsOpenTheSettingsOnTheRightAndPlayTheSelectionWithAlt)
{
    Frames({"a.jpg"});  // one frame: nothing is played
    bool shown = false;
    // Must be called before the press. The press opens the dialog and runs its event loop, so the
    // queued timer fires inside the press, notes whether the dialog is visible and rejects it.
    // Without it the press would not return.
    auto closeWhenShown = [&] {
        QTimer::singleShot(0, f_dpSets, [&] {
            shown = f_dpSets->isVisible();
            f_dpSets->reject();
        });
    };
    closeWhenShown();
    QTest::mousePress(mix->mi_playLoop, Qt::RightButton);
    EXPECT_TRUE(shown);
    // A right press only opens the settings; it must not leave the play button down as a left
    // press does.
    EXPECT_FALSE(mix->mi_playLoop->isChecked());

    // The panel's buttons are the mix window's.
    shown = false;
    closeWhenShown();
    QTest::mousePress(f_simplePanel->mi_playRev, Qt::RightButton);
    EXPECT_TRUE(shown);

    // While a time lapse works the settings stay closed.
    model::timeLapse().SetTimeLapseState(3);
    shown = false;
    // No closer is queued here because the dialog must not open. The call returns at once and
    // visibility can be checked directly.
    Form1->DiskPlaybackSettings1Click();
    EXPECT_FALSE(f_dpSets->isVisible());
    model::timeLapse().SetTimeLapseState(0);

    // Alt is read on the press: it turns on playing from the selection, and the next plain press
    // on a play button turns it off again.
    QTest::mousePress(mix->mi_playPP, Qt::LeftButton, Qt::AltModifier);
    EXPECT_TRUE(model::session().PlayFromXseq());
    EXPECT_TRUE(mix->mi_playPP->isChecked());
    QTest::mouseRelease(mix->mi_playPP, Qt::LeftButton, Qt::AltModifier);
    QTest::mousePress(mix->mi_play, Qt::LeftButton);
    EXPECT_FALSE(model::session().PlayFromXseq());
}

TEST_F(PlaybackWindows, DraggingTheSliderShowsTheThumbnailOfTheFrame)
{
    Frames({"a.jpg", "b.jpg", "c.jpg"});
    mix->ShowStoredFrame();
    mix->sl_play->setEnabled(true);
    mix->tb->setValue(128);
    // Renders once so that there is a picture on the screen for the first case to compare with.
    Form1->t_Grabber2Timer();
    // Only b gets a thumbnail file, and its plain green cannot be mistaken for the grey expected
    // for c.
    WriteFrame("X-Files/thumbs_01/b.jpg", QColor(0, 200, 0), {160, 120});

    struct Case {
        bool dragging;
        int mix;
        int frame;
        bool preview;
        QColor shown;
    };
    // The frame column is a slider value, so 1 is b.jpg and 2 is c.jpg. A preview needs both a
    // drag in progress and a mix that lets the stored side be seen.
    const Case cases[] = {
        {false, 128, 1, false, {}},                // a plain change shows no preview
        {true, 255, 1, false, {}},                 // live only: the stored side is not seen
        {true, 128, 1, true, QColor(0, 200, 0)},   // b's thumbnail
        {true, 128, 2, true, QColor(127, 127, 127)},  // c has none
    };
    for (const Case& c : cases) {
        mix->SliderDragging = c.dragging;
        mix->tb->setValue(c.mix);
        // Read after the mix is set, so that a difference can come only from moving the slider and
        // not from the new mix.
        const QRgb prior = Shown();
        mix->sl_play->setValue(c.frame);
        EXPECT_TRUE(Near(Shown(), c.preview ? c.shown : QColor::fromRgb(prior))) << c.frame << " " << std::hex << Shown();
        // The drag flag is cleared first, so that going back to 0 is a plain change without a
        // preview. Starting again from 0 also makes the next case's value a real change.
        mix->SliderDragging = false;
        mix->sl_play->setValue(0);
    }
}

TEST_F(PlaybackWindows, ShiftClicksOnTheSliderSelectRowsAndTheStripShowsThem)
{
    Frames({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    // The list rows are set to match the four files, since the selection marks rows and not files.
    model::frames().SetRows(xseq::Rows(4));
    mix->resize(600, 400);
    mix->ShowStoredFrame();
    mix->sl_play->setEnabled(true);

    model::frames().SetCurrentFrame(2);
    // -1 means that no range start is set; the next check depends on starting from there.
    ASSERT_EQ(f_xseq->RangeStart(), -1);
    mix->sl_playMouseDown(Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(f_xseq->RangeStart(), 3);  // unset: the last frame
    // The drag goes from row 1 (frame 2) to row 2 (frame 3). The release marks those two rows, and
    // the range start moves from 3 to 1.
    mix->sl_play->setValue(2);
    mix->sl_playMouseMove();
    mix->sl_playMouseUp(0, Qt::ShiftModifier);
    EXPECT_EQ(model::frames().CurrentFrame(), 3);
    EXPECT_EQ(f_xseq->RangeStart(), 1);  // the first marked row
    std::vector<bool> marked;
    for (const xseq::Row& row : model::frames().Rows())
        marked.push_back(row.marked);
    EXPECT_EQ(marked, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(f_xseq->SelectedCount, 2);
    // The expected strip is computed from the slider's present width and the same marks, so the
    // check does not depend on the window's layout.
    EXPECT_EQ(mix->sl_playStrips->Bookmarks(), BookmarkStrip(mix->sl_play->width(), 4, marked));
    EXPECT_EQ(mix->sl_playStrips->Bookmarks()[1].color, kBookmarkSelected);

    // The range strip shows the instant playback's last frames.
    model::playback().SetInstantPlaybackLastFrames(2);
    mix->UpdateFrameDisplay(1, 4);
    ASSERT_EQ(mix->sl_playStrips->Range().size(), 2u);
    // Four frames with the last two played give the range 3 to 4, passed to RangeStrip as its
    // third and fourth arguments.
    EXPECT_EQ(mix->sl_playStrips->Range()[1], RangeStrip(mix->sl_play->width(), 4, 3, 4, false, 0)[1]);
}

TEST_F(PlaybackWindows, TheShownFrameSelectsItsRowAndMovesTheSound)
{
    Frames({"a.jpg", "b.jpg", "c.jpg"});
    model::frames().SetRows(xseq::Rows(3));
    // The two sound positions count differently: grab is the row from 0 and scrub the frame from
    // 1. Frame 3 gives 2 and 3. For the live picture, 3 stored frames plus a live offset of 1 make
    // scrub 4 and grab 3.
    struct Case {
        bool audio, dialog;
        int frame, liveOffset, row;
        double grab;  // -1: not moved
        int scrub;
    };
    const Case cases[] = {
        {false, false, 2, 0, 1, -1, 0},  // no track: the sound stays
        {true, false, 2, 0, 1, 1, 2},
        {true, false, 3, 0, 2, 2, 3},
        {true, false, -999, 1, 2, 3, 4},  // the live picture stands one past the last frame
        {true, true, 1, 0, 0, -1, 0},     // the RAM Player dialog drives the sound itself
    };
    for (const Case& c : cases) {
        model::audio().SetAudioOpened(c.audio);
        c.dialog ? f_ramPlayer->show() : f_ramPlayer->hide();
        // These starting values lie outside what a shown frame would give, so finding them
        // unchanged afterwards proves the sound was not moved.
        f_audioscope->rse_grab->setValue(-1);
        f_audioscope->rse_scrub->setValue(0);
        // With no row selected beforehand, the expected row can only come from the call below. The
        // live case starts on row 0 and its row is not checked.
        f_xseq->kvo_xseq->setCurrentRow(c.frame == -999 ? 0 : -1);
        mix->LiveOffset = c.liveOffset;
        mix->UpdateFrameDisplay(c.frame, 3);
        if (c.frame != -999)
            EXPECT_EQ(f_xseq->kvo_xseq->currentRow(), c.row) << c.frame;
        EXPECT_EQ(f_audioscope->rse_grab->value(), c.grab) << c.frame;
        EXPECT_EQ(f_audioscope->rse_scrub->value(), c.scrub) << c.frame;
    }
    f_ramPlayer->hide();
    // The project mode, the audio flag and the live offset outlast the loop, so they are put back
    // by hand.
    model::project().SetMode(0);
    model::audio().SetAudioOpened(false);
    mix->LiveOffset = 0;
}

// A wide sequence plays in the picture's shape inside a panel of another shape, and when Pause ends the
// playback the Live check it cleared for the stored frames is back.
TEST_F(PlaybackWindows, PlaybackKeepsThePictureShapeAndPauseGivesTheLiveCheckBack)
{
    model::display().SetCaptureSize(1280, 720);
    testkit::EditCurrentSequence([](TSequence& s) {
        s.file.Width = 1280;
        s.file.Height = 720;
    });
    // Called after both the capture size and the sequence's file size are 1280 x 720, so the
    // bitmaps are not made while the two disagree.
    Form1->CreateBitmaps();
    mix->show();
    mix->resize(1200, 700);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        WriteFrame(name, QColor(30, 200, 40), {1280, 720});
    Frames({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    model::frames().SetCurrentFrame(1);
    model::playback().SetInstantPlaybackAddLive(false);
    f_dpSets->cb_live->setChecked(false);
    // Four last frames of a list of four play the whole sequence; adding the live picture is off
    // in both the model and the settings dialog.
    model::playback().SetInstantPlaybackLastFrames(4);
    // The check must be on beforehand, or its return after Pause would prove nothing.
    ASSERT_TRUE(mix->cb_live->isChecked());

    mix->mi_playLoop->click();
    // Playback does not have to be running when the click returns, so the test waits for both
    // signs: the player is playing and the Live check has been cleared.
    ASSERT_TRUE(Until([this] { return mix->RAM->Playing && !mix->cb_live->isChecked(); }));
    const QRect played = mix->RAM->geometry();
    ASSERT_FALSE(played.isEmpty());
    // Whole pixels cannot hold the ratio of 1.778 exactly, so 1% either way is allowed, about
    // 0.018.
    EXPECT_NEAR(double(played.width()) / played.height(), 1280.0 / 720.0, 1280.0 / 720.0 * 0.01);
    EXPECT_TRUE(mix->p_show->rect().contains(played));
    // Guards the test itself: if the panel had the picture's shape, a player that merely filled it
    // would pass as well.
    EXPECT_NE(mix->p_show->size(), played.size()) << "the panel's shape is not the picture's here";

    mix->mi_pause->click();
    EXPECT_FALSE(mix->RAM->Playing);
    EXPECT_TRUE(mix->cb_live->isChecked());
    EXPECT_TRUE(mix->b_st_live->isChecked());
}

TEST_F(PlaybackWindows, NotesShowOnTheMixWindowAndTheAuxMonitorAlike)
{
    f_auxMonitor->show();
    const std::pair<QWidget*, QWidget*> evf{mix->p_EVFoff, f_auxMonitor->p_EVFoff};
    const std::pair<QWidget*, QWidget*> loading{mix->p_loadingRam, f_auxMonitor->p_loadingRam};
    // Uses isHidden, which reports a widget's own hidden state. isVisible would also be false
    // whenever a parent window is not shown, whatever the note's state.
    auto shown = [](const std::pair<QWidget*, QWidget*>& notes) {
        return std::pair<bool, bool>{!notes.first->isHidden(), !notes.second->isHidden()};
    };
    mix->ShowEvfOff();
    EXPECT_EQ(shown(evf), std::pair(true, true));
    mix->HideEvfOff();
    EXPECT_EQ(shown(evf), std::pair(false, false));

    // The loading note goes when the player starts.
    mix->ShowLoadingRam();
    EXPECT_EQ(shown(loading), std::pair(true, true));
    mix->RAMStart();
    EXPECT_EQ(shown(loading), std::pair(false, false));

    // The note is put up again so that the lost-device note can be seen to take it down on both
    // windows.
    mix->ShowEvfOff();
    mix->ShowDeviceLost(true);
    EXPECT_FALSE(f_auxMonitor->p_devlost->isHidden());
    EXPECT_EQ(f_auxMonitor->l_lostInfo->text(), mix->l_lostInfo->text());
    EXPECT_TRUE(f_auxMonitor->l_lostInfo->text().contains("!!! CAPTURE DEVICE DISCONNECTED !!!"));
    EXPECT_EQ(shown(evf), std::pair(false, false));
    mix->ShowDeviceLost(false);
    EXPECT_TRUE(f_auxMonitor->p_devlost->isHidden());
    f_auxMonitor->close();
}

// The note names the reset command's shortcut as the user has it, on both windows.
TEST_F(PlaybackWindows, TheLostDeviceNoteNamesTheResetCommandsShortcut)
{
    struct Case {
        int code;
        QString shown;
    };
    // A code of 0 means no shortcut, and the note then ends in empty brackets: "()".
    const Case cases[] = {
        {mainmenu::Ctrl + 'D', "Ctrl+D"},
        {mainmenu::vk::F7, "F7"},
        {0, ""},
    };
    for (const Case& c : cases) {
        // The shortcut is changed while the note is hidden, and the note is hidden again after
        // each case, so each text comes from a fresh showing.
        Item("ResetCaptureDevice1Manual")->setShortcutCode(c.code);
        mix->ShowDeviceLost(true);
        const QString text = "!!! CAPTURE DEVICE DISCONNECTED !!!\rRECONNECT AND REFRESH (" + c.shown + ")";
        EXPECT_EQ(mix->l_lostInfo->text(), text) << c.code;
        EXPECT_EQ(f_auxMonitor->l_lostInfo->text(), text) << c.code;
        mix->ShowDeviceLost(false);
    }
    // The last case left the item without a shortcut, yet its table code is still Ctrl+D: a user's
    // shortcut does not overwrite the default.
    EXPECT_EQ(Item("ResetCaptureDevice1Manual")->tableShortcutCode(), mainmenu::Ctrl + 'D');
}

TEST_F(PlaybackWindows, TheBigTimecodeCopiesTheLabelsAndSizesItsFontByTheOption)
{
    Frames({"a.jpg", "b.jpg"});
    f_bigTC->show();
    mix->b_firstClick();
    EXPECT_EQ(f_bigTC->l_bFr->text(), mix->l_currSeqFrame->text());
    EXPECT_EQ(f_bigTC->l_bTC->text(), mix->l_currSeqTC->text());

    struct Case {
        void (Tf_bigTC::*click)();
        bool frameShown, timecodeShown;
        int framePixels, timecodePixels;
    };
    // In a window 100 high, one label alone gets 88 or 84 pixels, which is the height less 12 or
    // 16. With both shown each has half the height, 50, giving 38 and 34. A hidden label's font is
    // sized as well.
    const Case cases[] = {
        {&Tf_bigTC::Frames1Click, true, false, 88, 84},
        {&Tf_bigTC::TimeCode1Click, false, true, 88, 84},
        {&Tf_bigTC::Both1Click, true, true, 38, 34},
    };
    // The size is fixed before the clicks because the expected font sizes belong to this height.
    f_bigTC->resize(300, 100);
    for (const Case& c : cases) {
        (f_bigTC->*c.click)();
        EXPECT_EQ(f_bigTC->l_bFr->isVisible(), c.frameShown);
        EXPECT_EQ(f_bigTC->l_bTC->isVisible(), c.timecodeShown);
        EXPECT_EQ(f_bigTC->l_bFr->font().pixelSize(), c.framePixels);
        EXPECT_EQ(f_bigTC->l_bTC->font().pixelSize(), c.timecodePixels);
    }
    // The item is checked by hand, without a click, so that closing the window is what unchecks
    // it.
    Item("bigTCDisp")->setChecked(true);
    f_bigTC->close();
    EXPECT_FALSE(Item("bigTCDisp")->isChecked());
}

// Set from elsewhere (a workspace, a source setup, a settings window), the values still show.
TEST_F(PlaybackWindows, TheBigTimecodeTheMixCaptionAndTheBrushSampleFollowTheDisplayValues)
{
    Frames({"a.jpg", "b.jpg"});
    f_bigTC->show();
    // Option 2 shows the timecode alone and option 1 the frame alone. The window's own choice
    // items must follow although none was clicked.
    model::display().SetBigTCVisOption(2);
    EXPECT_FALSE(f_bigTC->l_bFr->isVisible());
    EXPECT_TRUE(f_bigTC->l_bTC->isVisible());
    EXPECT_TRUE(f_bigTC->TimeCode1->isChecked());
    model::display().SetBigTCVisOption(1);
    EXPECT_TRUE(f_bigTC->l_bFr->isVisible());
    EXPECT_FALSE(f_bigTC->l_bTC->isVisible());
    EXPECT_TRUE(f_bigTC->Frames1->isChecked());

    // Two sizes in turn show that the caption is rewritten at each change and does not merely hold
    // the right size from the start.
    model::display().SetCaptureSize(640, 480);
    EXPECT_TRUE(mix->windowTitle().contains(": 640x480")) << mix->windowTitle().toStdString();
    model::display().SetCaptureSize(720, 405);
    EXPECT_TRUE(mix->windowTitle().contains(": 720x405")) << mix->windowTitle().toStdString();

    // (14, 14) lies two pixels off the sample's diagonal: inside a 9-pixel pen, outside a 1-pixel one.
    model::display().SetBrushSize(1);
    // Grey is the sample's background and black its pen, so this one pixel tells whether the
    // stroke is wide enough to cover it.
    EXPECT_EQ(mix->BrushSizeSample.pixelColor(14, 14), QColor(192, 192, 192));
    model::display().SetBrushSize(9);
    EXPECT_EQ(mix->BrushSizeSample.pixelColor(14, 14), QColor(Qt::black));
}

TEST_F(PlaybackWindows, TheMainMenuShowsAndClosesTheBigTimecodeAndTheTransportPanel)
{
    const std::pair<const char*, QWidget*> toggles[] = {{"bigTCDisp", f_bigTC}, {"SimplePanel1", f_simplePanel}};
    for (const auto& [name, window] : toggles) {
        SCOPED_TRACE(name);
        // Each click toggles, so a window already open would turn the two halves of the test
        // round.
        ASSERT_FALSE(window->isVisible());
        Item(name)->click();
        EXPECT_TRUE(Item(name)->isChecked());
        EXPECT_TRUE(window->isVisible());
        Item(name)->click();
        EXPECT_FALSE(Item(name)->isChecked());
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(PlaybackWindows, TheAuxMonitorShowsTheRenderAndGivesThePlayerBackWhenClosed)
{
    f_auxMonitor->show();
    Form1->t_Grabber2Timer();
    // The sizes must match before the pixels are compared, since the same coordinates would
    // otherwise mean different places in the picture.
    ASSERT_EQ(f_auxMonitor->fi_show.size(), mix->fi_show.size());
    EXPECT_EQ(f_auxMonitor->fi_show.pixel(5, 5), mix->fi_show.pixel(5, 5));

    Item("RAMPlaybackonAuxialryMonitor1")->setChecked(true);
    // The menu check alone does not switch the player; FindRamPlayer reads it and picks the
    // monitor's. Closing the monitor unchecks the item and hands playback back to the mix window
    // without another call here.
    Form1->FindRamPlayer();
    EXPECT_EQ(CurrentRamPlayer(f_windowMIX), f_auxMonitor->RAM);
    f_auxMonitor->close();
    EXPECT_FALSE(Item("RAMPlaybackonAuxialryMonitor1")->isChecked());
    EXPECT_EQ(CurrentRamPlayer(f_windowMIX), mix->RAM);

    f_auxMonitor->show();
    // A shape far from the standard one, so that the double click visibly brings the window back
    // to 720 x 480.
    f_auxMonitor->resize(1000, 300);
    f_auxMonitor->fi_showDblClick();
    EXPECT_EQ(f_auxMonitor->size(), QSize(720, 480));
    // The picture keeps the capture's proportions inside the panel.
    const QRect picture = f_auxMonitor->fi_showView->geometry();
    // The capture picture is 40 x 30, a ratio of 1.333, while the window is 1.5, so a picture
    // stretched over the whole panel would fail.
    EXPECT_NEAR(double(picture.width()) / picture.height(), 40.0 / 30.0, 0.02);
}

TEST_F(PlaybackWindows, MarkersAreDrawnOnThePictureWhileShown)
{
    TMarker marker;
    marker.X = 10;
    marker.Y = 10;
    marker.Size = 2;
    // Green sits in the middle byte, so the number reads the same in red-green-blue and
    // blue-green-red order and can be compared with a pixel directly.
    marker.Color = 0x00FF00;  // green, as a colour number
    marker.Visible = true;
    ASSERT_NE(model::sequences().Markers(), nullptr);
    model::sequences().Markers()->AddOrReplace(marker);
    Item("ShowMarkers1")->setChecked(false);
    Item("BoldMarkers1")->setChecked(false);
    Form1->t_Grabber2Timer();
    // The mask drops the alpha byte. (12, 10) lies two pixels right of the marker's centre, at the
    // end of its size of 2.
    EXPECT_NE(Shown(12, 10) & 0xFFFFFF, 0x00FF00u);

    Form1->ShowMarkers1Click();
    EXPECT_TRUE(Item("ShowMarkers1")->isChecked());
    // No render is requested in between, so the click handler has to redraw the picture itself.
    EXPECT_EQ(Shown(12, 10) & 0xFFFFFF, 0x00FF00u);
    // (13, 11) lies one pixel further out and down, so only the bold drawing reaches it; the last
    // check expects green there.
    EXPECT_NE(Shown(13, 11) & 0xFFFFFF, 0x00FF00u);
    Item("BoldMarkers1")->setChecked(true);
    Form1->t_Grabber2Timer();
    EXPECT_EQ(Shown(13, 11) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(PlaybackWindows, TheFolderSplitViewTilesEachFoldersPicture)
{
    // The model is about to hold pointers to local folders, so the earlier ones are kept to be put
    // back.
    std::array<TWatchFolder*, 4> saved = model::captureSetup().WatchFolders();
    TWatchFolder first, second, third;
    first.Image32 = testkit::SolidImage(8, 6, QColor(0, 0, 250));
    second.setPbsStatus(pbsTransferring);
    second.Image32 = testkit::SolidImage(8, 6, QColor(250, 250, 0));
    const std::array<TWatchFolder*, 4> tiles = {&first, &second, &third, nullptr};
    for (int n = 0; n < 4; ++n)
        model::captureSetup().SetWatchFolder(n, tiles[size_t(n)]);
    // Three streams are in use; the fourth slot is null and gets no tile.
    model::streams().SetFolderStreamCount(3);
    model::display().SetPreviewSize(2, 16, 12);
    Form1->ComposeFolderSplitView();
    // Put back before the checks, so that the model no longer points at the local folders when
    // they are destroyed.
    for (int n = 0; n < 4; ++n)
        model::captureSetup().SetWatchFolder(n, saved[size_t(n)]);

    const QImage& tiled = model::live().Image1();
    // Tiles 20 x 15: two above (y 0) and the third centred below at y = H div 2.
    EXPECT_TRUE(Near(tiled.pixel(5, 5), QColor(0, 0, 250)));
    EXPECT_TRUE(Near(tiled.pixel(25, 5), Qt::black));  // a folder being written to is left out
    // The third tile is 20 wide and centred in 40, so it spans x 10 to 29 from y 15, and (11, 16)
    // lies just inside. Its folder had no picture, so it shows grey.
    EXPECT_TRUE(Near(tiled.pixel(11, 16), QColor(153, 153, 153)));
    // The folder without a picture is given one of the preview size, 16 x 12, by the composing.
    EXPECT_EQ(third.Image32.size(), QSize(16, 12));
}

// Keys typed into the RAM Player dialog reach it rather than the main menu while a project is open; leaving
// the dialog gives the menu its keys back. Without a project the menu's keys are left alone.
TEST_F(PlaybackWindows, TheRamPlayerDialogHoldsTheMenuKeysWhileActiveWithAProject)
{
    const struct {
        bool project;
        bool detachedWhileActive;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        testkit::SetProjectOpen(c.project);
        // Cleared first, so that a detached state can come only from the dialog becoming active.
        model::session().SetShortcutsDetached(false);
        f_ramPlayer->show();
        f_ramPlayer->activateWindow();
        // Activation is granted by the window system some time after the request, so the test
        // waits, for up to two minutes, and stops if it never comes.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f_ramPlayer, 120000)) << c.project;
        EXPECT_EQ(model::session().ShortcutsDetached(), c.detachedWhileActive) << c.project;
        Form1->show();
        // Activating the main window is what takes the focus from the dialog; the dialog is still
        // shown when the keys are checked.
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1, 120000)) << c.project;
        EXPECT_FALSE(model::session().ShortcutsDetached()) << c.project;
        f_ramPlayer->hide();
    }
    model::project().SetMode(0);
}

}  // namespace
