/*
 * Clicks the main window's menu items by name and checks what each command leaves in the windows,
 * the model and the record of asked dialogs. Each test starts on a freshly started program with
 * the dialog record cleared, finds its item through Item, and reads the outcome from global window
 * pointers such as f_zoom or f_project. Where a command will ask something, the answer is
 * registered before the click, and AskedTexts then gives the questions in the order they came.
 */
#include "app/forms.h"
#include "app/main_window.h"
#include "capture/cam_remote_window.h"
#include "capture/evf_gain_window.h"
#include "capture/frame_average_window.h"
#include "core/dialog_responder.h"
#include "core/list_view.h"
#include "model/capture_streams.h"
#include "model/live.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/startup.h"
#include "model/time_lapse.h"
#include "playback/aux_monitor_window.h"
#include "playback/big_timecode_window.h"
#include "playback/chroma_key_window.h"
#include "playback/histogram_window.h"
#include "playback/magnifier_window.h"
#include "playback/mix_window.h"
#include "playback/onion_settings_window.h"
#include "playback/ram_player.h"
#include "playback/rotoscope_window.h"
#include "playback/transport_panel_window.h"
#include "playback/waveform_window.h"
#include "project/name_window.h"
#include "project/persistence_window.h"
#include "project/project_window.h"
#include "project/settings_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"
#include "timeline/audio_track_window.h"
#include "timeline/lipsync_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

using myDialogs::Responder;
using testkit::AskedTexts;

class WindowCommands : public testkit::ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        StartProgram();
        // Cleared after the start, not before it, so that AskedTexts holds just what the test's
        // own clicks asked.
        Responder().Clear();
    }
    TMenuItem* Item(const char* name) const { return Form1->MenuItem(mainmenu::FindMenuId(name).value()); }
    void Click(const char* name) const
    {
        TMenuItem* item = Item(name);
        // A failed ASSERT leaves this helper, not the test that called it; the test then goes on
        // to its own expectations.
        ASSERT_TRUE(item) << name;
        item->click();
    }
};

TEST_F(WindowCommands, EachToggleShowsItsWindowAndASecondClickHidesIt)
{
    // Item names and windows do not match by spelling (bigTCDisp shows f_bigTC), so each pairing
    // is written out here.
    const std::pair<const char*, QWidget*> toggles[] = {
        {"AuxMonitor1", f_auxMonitor},       {"Histogram1", f_histogram},   {"WaveForm1", f_waveForm},
        {"EVFGainControl1", f_evfgain},      {"AudioScope1", f_audioscope}, {"XSheet1", f_xsheet},
        {"Rotoscope2", f_rotoWindow},        {"Zoom1", f_zoom},             {"OnionSkinSettings1", f_onionSets},
        {"ChromaKey1", f_keyer},             {"FrameAverage1", f_averager}, {"bigTCDisp", f_bigTC},
        {"SimplePanel1", f_simplePanel},     {"DigitalCameraRemote1", f_camRemote}};
    for (const auto& [name, window] : toggles) {
        const struct {
            const char* item;
        } t{name};
        ASSERT_TRUE(window) << t.item;
        // Window and check mark are both put to off first, whatever the start of the program left,
        // so that the first click is the one that shows and the second the one that hides.
        window->hide();
        if (Item(t.item)->isChecked())
            Item(t.item)->setChecked(false);
        Click(t.item);
        EXPECT_TRUE(window->isVisible()) << t.item;
        // The remote's item is left out of the check after showing; its mark is tested only after
        // the second click.
        if (QString(t.item) != "DigitalCameraRemote1")
            EXPECT_TRUE(Item(t.item)->isChecked()) << t.item;
        Click(t.item);
        EXPECT_FALSE(window->isVisible()) << t.item;
        EXPECT_FALSE(Item(t.item)->isChecked()) << t.item;
    }
}

TEST_F(WindowCommands, TheRotoscopeToggleWaitsForAWorkingTimeLapse)
{
    // Put back to 0 below, because the time-lapse model is reached through a global accessor and
    // not owned by the test.
    model::timeLapse().SetTimeLapseState(3);
    Click("Rotoscope2");
    EXPECT_FALSE(Item("Rotoscope2")->isChecked());
    model::timeLapse().SetTimeLapseState(0);
}

TEST_F(WindowCommands, ZoomKeysStepTheMagnifierWithinItsLimits)
{
    QSpinBox* factor = f_zoom->rse_zoomf;
    EXPECT_EQ(factor->value(), 2);
    Click("zoom2");
    EXPECT_EQ(factor->value(), 3);
    // The factor stands at 3 and five steps down would pass 1, so the last clicks must change
    // nothing. At the other end, 30 plus a step stays 30.
    for (int i = 0; i < 5; ++i)
        Click("zoom3");
    EXPECT_EQ(factor->value(), 1);
    factor->setValue(30);
    Click("zoom2");
    EXPECT_EQ(factor->value(), 30);
}

TEST_F(WindowCommands, RamPlaybackOnAHiddenAuxMonitorStaysOnTheMixWindow)
{
    TMenuItem* item = Item("RAMPlaybackonAuxialryMonitor1");
    Click("RAMPlaybackonAuxialryMonitor1");
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(model::playback().ActiveRamPlayer(), f_windowMIX->RAM);
}

TEST_F(WindowCommands, LockAllLeavesTheArmedRowAndStoresEveryRow)
{
    TListView* rows = f_project->lv_sequences;
    for (int i = 0; i < 3; ++i) {
        // Row 1 is the armed one with image 0, the others have image 1. The stored line ends in
        // the same flag; for i = 1 it reads "[2]~path~S2~0~0~0~1~0".
        const int row = rows->addRow(QString("S%1").arg(i), i == 1 ? 0 : 1,
                                     {"", "", "", "", "", "", QString::number(i + 1)});
        f_io->m_sequences << QString("[%1]~path~S%1~0~0~0~1~%2").arg(i + 1).arg(i == 1 ? 0 : 1);
        Q_UNUSED(row);
    }
    Click("LockAll1");
    // Locking turns image 1 into 3 and unlocking turns 3 back into 1, while image 0 passes through
    // both commands unchanged.
    EXPECT_EQ(rows->imageIndex(0), 3);
    EXPECT_EQ(rows->imageIndex(1), 0);
    EXPECT_EQ(rows->imageIndex(2), 3);
    Click("UnlockAll1");
    EXPECT_EQ(rows->imageIndex(0), 1);
    EXPECT_EQ(rows->imageIndex(1), 0);
    EXPECT_EQ(rows->imageIndex(2), 1);
}

TEST_F(WindowCommands, TheScriptExportRefusesWithoutFramesOrWithSeveralFolderStreams)
{
    // The refusals are met one at a time: each step below removes the cause of the last one and
    // leaves the next, so the order of the expected texts is also the order in which the command
    // tests its conditions.
    Responder().SetAnswer("No active (or empty) sequence.", myDialogs::mbOK);
    Responder().SetAnswer("Empty sequence.", myDialogs::mbOK);
    Responder().SetAnswer("Please select Folder Monitor sequence (F) first.", myDialogs::mbOK);
    model::frames().SetSequenceFrameCount(0);
    Click("ExportAsPremiereProject1");
    model::frames().SetSequenceFrameCount(3);
    model::frames().SetFrameListCount(0);
    Click("ExportAsPremiereProject1");
    model::frames().SetFrameListCount(3);
    // Frames and frame list are now both 3, so what is left to refuse is a live folder source with
    // two streams.
    f_properties->rb_folder->setChecked(true);
    model::live().SetLiveSourceOn(true);
    model::streams().SetFolderStreamCount(2);
    Click("ExportAsPremiereProject1");
    EXPECT_EQ(AskedTexts(), QStringList({"No active (or empty) sequence.", "Empty sequence.",
                                         "Please select Folder Monitor sequence (F) first."}));
}

TEST_F(WindowCommands, AWorkspaceNameNeverLeavesTheWorkspacesFolder)
{
    // Set up before the click, since the name window opens from inside the command and is filled
    // and confirmed there.
    testkit::AnswerWhenOpen(f_New, [] {
        f_New->e_project->setText("../../escape");
        f_New->Button1->click();
    });
    Click("SaveAs1");
    // Each slash becomes an underscore, so "../../escape" is saved as ".._.._escape.aws" inside
    // the folder.
    EXPECT_TRUE(QFileInfo::exists(model::startup().WorkspacesFolder() + ".._.._escape.aws"));
    EXPECT_FALSE(
        QFileInfo::exists(QFileInfo(model::startup().WorkspacesFolder() + "../../escape.aws").absoluteFilePath()));
}

TEST_F(WindowCommands, TheDefaultLayoutSizesTheMixPictureByTheCapture)
{
    // A capture of 720 lines gets a 576-line picture, while 576 and 480 lines keep their own
    // height.
    const struct {
        int width, height, picture;
    } cases[] = {{1280, 720, 576}, {720, 576, 576}, {720, 480, 480}};
    for (const auto& c : cases)
        EXPECT_EQ(TForm1::NotebookPictureHeight(c.width, c.height), c.picture) << c.width << "x" << c.height;

    // The mix window starts hidden and unchecked, so the layout command has to bring it back
    // itself.
    Item("CameraMix1")->setChecked(false);
    f_windowMIX->hide();
    Click("Notebook1");
    EXPECT_TRUE(f_windowMIX->isVisible());
    EXPECT_TRUE(Item("CameraMix1")->isChecked());
    EXPECT_EQ(f_windowMIX->pos().x(), 2);
    EXPECT_FALSE(Item("Info1")->isChecked());
    EXPECT_TRUE(Item("MixWindowPanels1")->isChecked());

    // Runs on top of the layout just applied, so MixWindowPanels1 has to go from checked to
    // unchecked here.
    Click("Basic1");
    EXPECT_FALSE(Item("MixWindowPanels1")->isChecked());
    EXPECT_TRUE(Item("SimplePanel1")->isChecked());
    EXPECT_FALSE(Item("Project2")->isChecked());
}

}  // namespace
