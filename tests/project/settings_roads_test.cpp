// The settings window in the running program: options read from and written to the settings files,
// Show, OK and Cancel, and the capture setup.
#include "model/options.h"
#include "app/forms.h"
#include "app/main_window.h"
#include "capture/cam_remote_window.h"
#include "capture/capture_window.h"
#include "capture/simulated_camera.h"
#include "capture/watch_folder.h"
#include "core/dialog_responder.h"
#include "core/project_place.h"
#include "core/text_file.h"
#include "model/audio.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "model/time_lapse.h"
#include "project/persistence_window.h"
#include "project/program_settings.h"
#include "project/project_file.h"
#include "playback/mix_window.h"
#include "project/settings_plan.h"
#include "project/settings_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"
#include "timeline/xseq_window.h"
#include "timeline/xseq_list.h"
#include "timeline/audio_track_window.h"

#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using myDialogs::Responder;

std::string S(const QString& text) { return text.toStdString(); }

class SettingsRoads : public testkit::ProgramFixture {
protected:
    // The tests below use the program's windows and models, so the program is started for each
    // test, after the base fixture has set up.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        StartProgram();
    }
    QString IniFile() const { return model::startup().ProgramFolder() + "Zoetrix.ini"; }
    // The file is written with the program's own formatter, so the lines match what its reader
    // expects. A failed assertion here ends just this helper, not the test that called it.
    void WriteIni(const program_settings::ProgramSettings& s) { ASSERT_TRUE(text_file::Save(IniFile(), program_settings::FormatProgramIni(s))); }
    // The handler answers through its argument, so the value starts as consent and a refusal has
    // to change it.
    bool CloseQuery()
    {
        bool canClose = true;
        Form1->FormCloseQuery(canClose);
        return canClose;
    }
    // The folder's name becomes the name of the project's files, such as Film.mex and Film.cam,
    // which later tests look for.
    void OpenProject()
    {
        testkit::OpenProject(testkit::MakeFolder(testkit::TestFolder() + "Film"));
    }
};

// Looks through the boxes recorded so far, so a test that asks about one action clears the
// responder before that action.
bool Asked(const QString& prefix)
{
    for (const auto& box : Responder().AskedBoxes())
        if (box.text.startsWith(prefix))
            return true;
    return false;
}

TEST_F(SettingsRoads, ForcedExitFromTheSettingsFileReachesTheCloseQuery)
{
    for (const bool force : {true, false}) {
        SCOPED_TRACE(force);
        Responder().Clear();
        // No is prepared in both rounds. With the forced exit the window still closes, which shows
        // that the question was skipped and not merely answered.
        Responder().SetAnswer("Leave the application?", myDialogs::mbNo);
        program_settings::ProgramSettings s;
        s.cb_forceexit = force;
        WriteIni(s);
        ASSERT_TRUE(f_io->ReadProgramIni());
        EXPECT_EQ(f_properties->cb_forceexit->isChecked(), force);
        EXPECT_EQ(CloseQuery(), force) << "asked and answered No, unless forced";
        EXPECT_EQ(Asked("Leave the application?"), !force);
        // A close query that went through can leave the session marked as closing; the next round
        // and the teardown need a running program.
        model::session().SetClosing(false);
    }
}

TEST_F(SettingsRoads, EveryProgramSettingGoesThroughItsControl)
{
    program_settings::ProgramSettings s;
    s.cb_kvoTitle = false;
    s.cb_fmanag = false;
    s.cb_progBut = true;
    s.cb_blank = true;
    s.cb_pDir = true;
    s.rs_prevJPEGQ = 61;
    s.cb_checkUpdate = false;
    s.cb_file = false;
    s.cb_rc1 = 7;
    s.cb_rc = true;
    s.cb_RS = true;
    WriteIni(s);
    // Reading puts the values into the controls of the settings window, and the options take them
    // from there when saving. A setting without a working control would get lost between the two.
    ASSERT_TRUE(f_io->ReadProgramIni());
    EXPECT_FALSE(f_properties->cb_kvoTitle->isChecked());
    EXPECT_FALSE(f_properties->cb_fmanag->isChecked());
    EXPECT_TRUE(f_properties->cb_progBut->isChecked());
    EXPECT_TRUE(f_properties->cb_blank->isChecked());
    EXPECT_EQ(f_properties->rs_prevJPEGQ->value(), 61);
    EXPECT_FALSE(f_properties->cb_file->isChecked());
    EXPECT_EQ(f_properties->cb_rc1->currentIndex(), 7);
    EXPECT_TRUE(f_properties->cb_RS->isChecked());
    // Saving takes them back from the controls, in the writer's order.
    ASSERT_TRUE(f_io->SaveProgramIni());
    EXPECT_EQ(text_file::Read(IniFile()).lines, program_settings::FormatProgramIni(model::options().Program()));
    // The 61 has gone from the file to the control and from there back into the options and the
    // file.
    EXPECT_EQ(model::options().Program().rs_prevJPEGQ, 61);
    EXPECT_FALSE(model::options().Program().cb_fmanag);
}

TEST_F(SettingsRoads, OkKeepsChangedOptionsAndTheyComeBackAfterARestartOfTheRead)
{
    f_properties->FormShow();
    f_properties->rs_prevJPEGQ->setValue(75);
    // One click moves the low disk warning from 40 to 45, and OK brings it into the session.
    f_properties->RxSpinButton2Up->click();
    f_properties->Button1Click();
    EXPECT_FALSE(f_properties->isVisible());
    EXPECT_EQ(model::session().LowDiskWarning(), 45);
    ASSERT_TRUE(f_io->SaveProgramIni());
    const QStringList saved = text_file::Read(IniFile()).lines;
    EXPECT_TRUE(saved.contains("jpegq=75"));
    EXPECT_TRUE(saved.contains("lowdisk=45"));

    // The control and the session get other values first, so the 75 and 45 found below can have
    // come from the file alone.
    f_properties->rs_prevJPEGQ->setValue(20);
    model::session().SetLowDiskWarning(40);
    ASSERT_TRUE(f_io->ReadProgramIni());
    f_properties->FormShow();
    EXPECT_EQ(f_properties->rs_prevJPEGQ->value(), 75);
    EXPECT_EQ(f_properties->l_lowDisk->text(), "45 MB");
}

TEST_F(SettingsRoads, CancelPutsBackWhatShowShowedAndTheSavedFileIsUnchanged)
{
    ASSERT_TRUE(f_io->SaveProgramIni());
    const QByteArray before = testkit::ReadFile(IniFile());
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move);
        // The state before Show is what Cancel has to restore. An unchecked backup box stands for
        // moving files, so it is set to the opposite of move; after Show it is flipped.
        f_properties->cb_backup->setChecked(!move);
        f_properties->FormShow();
        f_properties->rs_prevJPEGQ->setValue(33);
        f_properties->RxSpinButton1Down->click();
        f_properties->cb_backup->setChecked(move);
        f_properties->e_proxyW->setText("1500");
        f_properties->b_closeClick();
        // 90 and 40 are the values from before the edits: neither the 33 typed in nor the click
        // that lowered the memory warning may survive Cancel.
        EXPECT_EQ(f_properties->rs_prevJPEGQ->value(), 90);
        EXPECT_EQ(model::session().LowRamWarning(), 40);
        EXPECT_EQ(f_properties->rb_folderMove->isChecked(), move) << "the file operation shown at Show";
        EXPECT_EQ(f_properties->e_proxyW->text(), "720");
    }
    // The box goes back to checked, and Show and Cancel run once more before the file is compared
    // byte for byte with the one saved at the start.
    f_properties->cb_backup->setChecked(true);
    f_properties->FormShow();
    f_properties->b_closeClick();
    EXPECT_EQ(testkit::ReadFile(IniFile()), before);
}

TEST_F(SettingsRoads, OkWithAProxyWidthThatIsNoNumberGivesDefaultPreviews)
{
    // The sizes start at 1200 x 800, so the default of 720 x 480 is seen to replace them. It takes
    // one empty text, although the height still holds a number.
    model::display().SetPreviewSizes({1200, 1200, 1200, 1200}, {800, 800, 800, 800});
    f_properties->e_proxyW->setText("");
    f_properties->Button1Click();
    EXPECT_EQ(model::display().PreviewWidths(), (std::array<qint32, 4>{720, 720, 720, 720}));
    EXPECT_EQ(model::display().PreviewHeights(), (std::array<qint32, 4>{480, 480, 480, 480}));
}

TEST_F(SettingsRoads, LiveViewOnTheFirstStreamIsKnownByItsName)
{
    // No device list is filled and no camera is connected; the name of the first stream alone
    // makes OK treat it as live view.
    model::streams().SetVideoDeviceName(0, "EVF Live View");
    f_properties->Button1Click();
    EXPECT_TRUE(model::live().DslrSource());
    EXPECT_EQ(model::live().SourceDeviceState(0), 1);
}

TEST_F(SettingsRoads, ShowingSettingsWithoutACameraBindsNoDevice)
{
    Form1->m_captureDevs.clear();
    model::captureSetup().SetCaptureDevice(-1);
    f_properties->FormShow();
    EXPECT_EQ(f_properties->rb_cap1->text(), "No Device");
    EXPECT_FALSE(model::live().DslrSource());
    // The one entry is live view, which is listed even without devices. Being listed does not bind
    // it, so the first stream still says that it has no device.
    EXPECT_EQ(f_properties->cb_capDevices->count(), 1);
    EXPECT_EQ(f_properties->cb_capDevices->itemText(0), "EVF Live View");
}

// OK with a device shown in the list and none bound to V1 binds the shown one, as Set would; with the
// live-view entry shown the user is asked to Set a source, or told that no camera was found when the list
// holds nothing else.
TEST_F(SettingsRoads, OkBindsTheDeviceTheListShowsForAnEmptyFirstStream)
{
    OpenProject();
    // bound is the device the first stream should show after OK. asked and noCamera tell which of
    // the two messages is expected; the first case expects neither.
    struct Case {
        QStringList devices;
        QString shown, bound;
        bool asked;
        bool noCamera;
    };
    const Case cases[] = {
        {{"Bench Cam", "EVF Live View"}, "Bench Cam", "Bench Cam", false, false},
        {{"Bench Cam", "EVF Live View"}, "EVF Live View", "No Device", true, false},
        {{"EVF Live View"}, "EVF Live View", "No Device", false, true},
    };
    for (const Case& c : cases) {
        Responder().Clear();
        Responder().SetAnswer("Please 'Set' video source first.", myDialogs::mbOK);
        Responder().SetAnswer("No camera was found", myDialogs::mbOK);
        Form1->m_captureDevs = c.devices;
        // The index points at a listed device in each case while the first stream itself has none.
        // The stream is emptied again each time, because the first case binds Bench Cam to it.
        model::captureSetup().SetCaptureDevice(0);
        model::streams().SetCurrentVideoStream(0);
        model::streams().SetVideoStreamDevice(0, -1);
        model::streams().SetVideoDeviceName(0, "No Device");
        f_properties->rb_video->setChecked(true);
        f_properties->FillDeviceList();
        // The label is what the check after OK reads, so it must not keep the name bound by the
        // case before.
        f_properties->rb_cap1->setText("No Device");
        f_properties->cb_capDevices->setCurrentText(c.shown);
        f_properties->Button1Click();
        EXPECT_EQ(f_properties->rb_cap1->text(), c.bound) << c.shown.toStdString();
        EXPECT_EQ(Asked("Please 'Set' video source first."), c.asked) << c.shown.toStdString();
        // The expected message comes from the function that builds it, so its wording is not
        // repeated here.
        EXPECT_EQ(Asked(settings_plan::NoVideoSourceText({"EVF Live View"})), c.noCamera) << c.shown.toStdString();
    }
    // The message has to contain a complete example of the environment variable that defines a
    // test device.
    EXPECT_TRUE(settings_plan::NoVideoSourceText({"EVF Live View"})
                    .contains("ZOETRIX_VIDEO_DEVICES=\"Test Card=testsrc2=size=1280x720:rate=25\""));
}

// The mix window's timecode names the new FPS base as soon as the settings window takes it.
TEST_F(SettingsRoads, TheTimecodeShowsANewFpsBaseAtOnce)
{
    OpenProject();
    model::busy().SetGrabberReady(true);
    // This first update writes a timecode with the old base. Without it the checks below could not
    // tell a refreshed label from one that never changed.
    f_windowMIX->UpdateFrameDisplay(model::frames().CurrentFrame(), model::frames().FrameListCount());
    ASSERT_TRUE(f_windowMIX->l_currSeqTC->text().endsWith("[24]")) << f_windowMIX->l_currSeqTC->text().toStdString();
    f_properties->rse_FPSBase->setValue(25);
    // The change handler is called directly, without OK, and the label must follow at once.
    f_properties->rse_FPSBaseChange();
    EXPECT_TRUE(f_windowMIX->l_currSeqTC->text().endsWith("[25]")) << f_windowMIX->l_currSeqTC->text().toStdString();

    // OK with a device bound.
    Form1->m_captureDevs = {"Bench Cam", "EVF Live View"};
    // On this second way the base reaches the label through OK, with a listed device that OK can
    // bind.
    model::captureSetup().SetCaptureDevice(0);
    f_properties->rb_video->setChecked(true);
    f_properties->FillDeviceList();
    f_properties->cb_capDevices->setCurrentText("Bench Cam");
    f_properties->rse_FPSBase->setValue(30);
    f_properties->Button1Click();
    // OK has to run to its end; had it stopped at a question, the window would still be open.
    ASSERT_FALSE(f_properties->isVisible());
    EXPECT_TRUE(f_windowMIX->l_currSeqTC->text().endsWith("[30]")) << f_windowMIX->l_currSeqTC->text().toStdString();
}

// A project in the scanner mode shows the scanner's panel with its Test Acquire when Settings opens.
TEST_F(SettingsRoads, TheScannerModeShowsItsPanelWithTestAcquire)
{
    OpenProject();
    // Mode 7 is the setup whose source is the scanner.
    model::captureSetup().SetSetupMode(7);
    f_properties->show();
    f_properties->FormShow();
    EXPECT_TRUE(f_properties->rb_twain->isChecked());
    // isHidden looks at the widget's own flag, so the answer does not depend on whether the page
    // that holds the panel is in front.
    EXPECT_FALSE(f_properties->p_sTwain->isHidden());
    EXPECT_FALSE(f_properties->b_twainTest->isHidden());
    EXPECT_TRUE(f_properties->b_twainTest->isEnabled());
    EXPECT_TRUE(f_properties->p_svideo->isHidden());
    f_properties->hide();
}

// OK shows at the capture window's foot the controls of the source chosen: the scanner's Get Preview, or
// with a folder the Auto Grab Preview check; a video source shows neither.
TEST_F(SettingsRoads, TheCaptureWindowShowsTheControlsOfTheSourceChosen)
{
    f_io->Settings.TwainWidth = 200;
    f_io->Settings.TwainHeight = 100;
    struct Case {
        QRadioButton* source;
        bool getPreview, autoGrab;
    };
    // Folder and scanner come up twice, each time after another source, so the controls have to
    // return after being hidden and not just be right at the first OK.
    const Case cases[] = {
        {f_properties->rb_twain, true, false},
        {f_properties->rb_folder, false, true},
        {f_properties->rb_video, false, false},
        {f_properties->rb_folder, false, true},
        {f_properties->rb_twain, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source->objectName().toStdString());
        c.source->setChecked(true);
        f_properties->Button1Click();
        // Both controls share this panel, which is hidden only when neither of them is wanted.
        EXPECT_EQ(f_camera->p_TWAIN->isHidden(), !c.getPreview && !c.autoGrab);
        EXPECT_EQ(f_camera->b_getprev->isHidden(), !c.getPreview);
        EXPECT_EQ(f_camera->cb_autoPGrab->isHidden(), !c.autoGrab);
        EXPECT_EQ(f_camera->cb_autoPGrab->text(), "Auto Grab Preview");
    }
}

TEST_F(SettingsRoads, OtherStillCameraGivesFoldersOnlyToStreamsWithout)
{
    OpenProject();
    const QString own = testkit::MakeFolder(testkit::TestFolder() + "camera1");
    // Two streams are in use; the first has a folder and the second has none, so just the second
    // needs one.
    f_io->Settings.WatchedFolders = {own, "", "", ""};
    model::streams().SetFolderStreamCount(2);
    Responder().Clear();
    f_properties->SetupModeClick(5);
    EXPECT_EQ(model::captureSetup().SetupMode(), 5);
    EXPECT_TRUE(f_properties->rb_folder->isChecked());
    EXPECT_EQ(f_io->Settings.WatchedFolders[0], own) << "a stream with a folder keeps it";
    // Stream indexes count from 0 and the folder names from 1, so index 1 gets FolderMonitor2.
    EXPECT_EQ(f_io->Settings.WatchedFolders[1], model::project().ProjectFolder() + "FolderMonitor2/");
    EXPECT_TRUE(QFileInfo(model::project().ProjectFolder() + "FolderMonitor2").isDir());
    EXPECT_EQ(f_properties->m_folder2->toPlainText(), model::project().ProjectFolder() + "FolderMonitor2/");
    EXPECT_TRUE(Responder().AskedBoxes().isEmpty()) << "silent";

    // Before any picture arrived OK offers to open the folder and leaves the window as it is.
    Responder().SetAnswer("Please release a camera picture", myDialogs::mbOK);
    f_properties->show();
    // Neither stream has a picture size yet, so OK stops at its question and must not close the
    // window.
    f_properties->Button1Click();
    EXPECT_TRUE(Asked("Please release a camera picture"));
    EXPECT_TRUE(f_properties->isVisible());

    // Once both streams measured a picture the folder source is set, the grab compares with those sizes,
    // and the project file keeps them.
    f_io->Settings.FolderStreamSizes[0] = f_io->Settings.FolderStreamSizes[1] = {1200, 800};
    f_properties->Button1Click();
    EXPECT_FALSE(f_properties->isVisible());
    // OK copies the measured sizes into the reference sizes, checked here for the second stream.
    EXPECT_EQ(f_io->Settings.FolderRefWidth[1], 1200);
    EXPECT_EQ(f_io->Settings.FolderRefHeight[1], 800);
    ASSERT_TRUE(f_io->SaveProject());
    const QStringList lines = text_file::Read(model::project().ProjectFile()).lines;
    EXPECT_TRUE(lines.contains("sourcemode=5"));
    EXPECT_TRUE(lines.contains("gflwidth1=1200") && lines.contains("gflheight1=800"));
    EXPECT_TRUE(lines.contains("folder_path1=" + model::project().ProjectFolder() + "FolderMonitor2/|"))
        << "the second stream's key counts from 0";
    EXPECT_TRUE(lines.contains("folder_cnt=2"));
    EXPECT_TRUE(QFileInfo(model::project().ProjectFolder() + "Film.mex").isFile()) << "the multi-exposure file";
    EXPECT_TRUE(QFileInfo(model::project().ProjectFolder() + "Film.cam").isFile()) << "the camera bindings";

    // Reading the project again shows the same setup.
    f_properties->SelectSetupMode(1);
    f_io->Settings.WatchedFolders = {};
    ASSERT_TRUE(f_io->ReadProjectSettings(model::project().ProjectFile(), false));
    EXPECT_EQ(model::captureSetup().SetupMode(), 5);
    EXPECT_TRUE(f_properties->rb_folder->isChecked());
    EXPECT_EQ(f_io->Settings.WatchedFolders[1], model::project().ProjectFolder() + "FolderMonitor2/");
    // The watcher itself has to point to the folder again, not just the setting, or the program
    // would watch the wrong place.
    EXPECT_EQ(model::captureSetup().WatchFolders(1)->FindPath(), model::project().ProjectFolder() + "FolderMonitor2/");
    EXPECT_EQ(f_io->Settings.FolderRefWidth[1], 1200) << "the grab compares with the kept size";
}

// OK and Cancel show the playback rate they leave in the audio window's caption.
TEST_F(SettingsRoads, OkAndCancelRefreshTheAudioWindowsCaption)
{
    model::audio().SetAudioFile("voice.wav");
    // The rate is set before Show, so the window opens with 24 and the 30 chosen next is a change.
    f_properties->cb_playbackFPS->setCurrentText("24");
    f_properties->FormShow();
    f_properties->cb_playbackFPS->setCurrentText("30");
    // A made-up caption shows whether OK writes a new one, even if the text would be the same as
    // before.
    f_audioscope->setWindowTitle("stale");
    f_properties->Button1Click();
    EXPECT_EQ(S(f_audioscope->windowTitle()), "Audioscope - voice.wav (rate: 30)");

    f_properties->FormShow();
    f_properties->cb_playbackFPS->setCurrentText("25");
    // The caption is spoiled again. Cancel has to drop the 25, return to the 30 that the last OK
    // kept, and write the caption from it.
    f_audioscope->setWindowTitle("stale");
    f_properties->b_closeClick();
    EXPECT_EQ(S(f_audioscope->windowTitle()), "Audioscope - voice.wav (rate: 30)") << "the rate OK kept";
}

// OK with a new FPS base opens the X-Sequencer's sequence again, so its timecodes follow the rate that
// goes with it; with the base unchanged, or while a project file is read, the rows stay as they were.
TEST_F(SettingsRoads, OkWithANewFpsBaseOpensTheXSequencerAgain)
{
    // The sequence gets 30 file names but no pictures; the X-Seq list is made from the names and
    // the playback rate.
    const QString folder = testkit::TestFolder() + "shot/";
    QDir().mkpath(folder + "X-Files");
    model::folders().SetCurrentSequenceFolder(folder);
    model::project().SetSequenceName("shot");
    QStringList files;
    for (int i = 1; i <= 30; ++i)
        files.append(QString("f%1.jpg").arg(i));
    model::frames().SetFiles(files);
    const QString xsq = folder + "X-Files/X-Seq/shot.xsq";
    // A folder source: no device to open, whose format would set the base itself.
    f_properties->rb_folder->setChecked(true);
    struct Case {
        const char* what;
        double base;
        const char* rate;
        bool reading;
        const char* frame30;
    };
    // Row 30 lies 29 frames after the start: at 24 a second that is one second and 5 frames, at 30
    // a second it is frame 29 of the first second. The last two cases also choose the rate 30, so
    // their unchanged rows show that a new rate alone does not rebuild the list.
    const Case cases[] = {
        {"a new base", 30, "30", false, ",30,00:00:00:29,f30.jpg,0"},
        {"the same base", 25, "30", false, ",30,00:00:01:05,f30.jpg,0"},
        {"a project read", 30, "30", true, ",30,00:00:01:05,f30.jpg,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file from the case before is removed, so the list opened next is not read from it.
        QFile::remove(xsq);
        model::options().SetFpsBase(25);
        f_properties->rse_FPSBase->setValue(25);
        f_properties->cb_playbackFPS->setCurrentText("24");
        f_xseq->OpenXSequence();
        ASSERT_EQ(f_xseq->kvo_xseq->rowCount(), 30);
        // value() gives an empty string when the file has too few lines, so a short file fails the
        // comparison instead of ending the test program.
        ASSERT_EQ(S(text_file::Read(xsq).lines.value(29)), ",30,00:00:01:05,f30.jpg,0") << "at 24 a second";

        f_properties->FormShow();
        // The stored base and the capture rate are both put at 25 just before OK, so c.base alone
        // decides whether OK finds a new base.
        model::options().SetFpsBase(25);
        model::options().SetCaptureFps(25);
        f_properties->rse_FPSBase->setValue(c.base);
        f_properties->cb_playbackFPS->setCurrentText(c.rate);
        // The flag is raised around OK alone; left on, it would also affect the next case.
        model::session().SetApplyingProjectSettings(c.reading);
        f_properties->Button1Click();
        model::session().SetApplyingProjectSettings(false);
        EXPECT_EQ(S(text_file::Read(xsq).lines.value(29)), c.frame30);
    }
}

// An open project in the DSLR setup with simulated bodies listed in the remote window.
class CameraBindings : public SettingsRoads {
protected:
    void SetUp() override
    {
        SettingsRoads::SetUp();
        OpenProject();
        f_io->m_project = {"Film"};
    }
    // The variable and the simulated cameras outlive a window, so they are cleared here, before
    // the base fixture ends; otherwise the next test would start with cameras listed.
    void TearDown() override
    {
        qunsetenv("ZOETRIX_STILL_CAMERAS");
        simcam::Reset();
        SettingsRoads::TearDown();
    }
    void ListCameras(int count)
    {
        simcam::Reset();
        QStringList bodies;
        for (int n = 1; n <= count; ++n)
            bodies << QString("Body%1=canon:color=gray:size=64x48:rate=25").arg(n);
        // The bodies are joined with semicolons into one variable, which has to be set before the
        // reset click that lists the cameras again.
        qputenv("ZOETRIX_STILL_CAMERAS", bodies.join(';').toUtf8());
        Responder().Clear();
        f_camRemote->b_resetClick();
        // A wrong number of cameras is caught here, before it can appear as a wrong binding.
        ASSERT_EQ(f_camRemote->lb_canons->count(), count);
    }
    // The project file saved and opened again from the chooser, which closes the project first.
    void Reopen()
    {
        ASSERT_TRUE(f_io->SaveProject());
        // The binding is reversed after saving, so whatever it holds once the project is open
        // again comes from the file or from the rules for filling it.
        f_properties->CameraBinding = {3, 2, 1, 0};
        // Both paths are copied while the project is open, since they are needed after it has been
        // closed.
        const QString folder = model::project().ProjectFolder();
        const QString file = model::project().ProjectFile();
        testkit::CloseProject();
        const platform::FileResult opened = f_io->OpenProject(project_place::OfFolder(folder), file);
        ASSERT_TRUE(opened.ok) << opened.error.toStdString();
        testkit::OpenProject();
    }
    // An index of -1 means that the list has nothing selected, so the stream shows no camera.
    std::array<int, 4> ListItems() const
    {
        return {f_properties->cb_camF1->currentIndex(), f_properties->cb_camF2->currentIndex(),
                f_properties->cb_camF3->currentIndex(), f_properties->cb_camF4->currentIndex()};
    }
    QString CamFile() const { return model::project().ProjectFolder() + "Film.cam"; }
    // Settings shown, the DSLR setup with this many folder streams chosen (and whatever `choose` does), and
    // OK, once every stream measured a picture.
    void ConfirmDslrSetup(int streams, const std::function<void()>& choose = {})
    {
        // The steps follow the order of a user: mode and stream count, then Show, then the choices
        // in the camera lists. The picture sizes come after the folder check, because OK stops
        // with a question while a stream in use has none.
        f_properties->SetupModeClick(2);
        f_properties->rsb_fsrc->setValue(streams);
        f_properties->FormShow();
        if (choose)
            choose();
        f_properties->show();
        ASSERT_TRUE(f_properties->CheckFolderMonitors(true));
        for (int n = 0; n < 4; ++n)
            f_io->Settings.FolderStreamSizes[size_t(n)] = {64, 48};
        f_properties->Button1Click();
        // When OK refuses, the window stays open, and the texts of its questions are printed to
        // tell why.
        ASSERT_FALSE(f_properties->isVisible()) << testkit::AskedTexts().join(" / ").toStdString();
    }
};

// OK stores which listed camera feeds each folder stream; after the project is opened again the grab
// finds as many cameras bound as are listed, and the settings window binds them as before.
TEST_F(CameraBindings, TheStoredBindingAllowsGrabsAfterTheProjectIsOpenedAgain)
{
    struct Case {
        int cameras;
        QString written;  // the .cam file before the re-open; empty: the one OK wrote
        QStringList stored;
        std::array<qint32, 4> binding;
    };
    const Case cases[] = {
        {1, "", {"0", "-1", "-1", "-1"}, {0, 1, 2, 3}},
        {2, "", {"1", "0", "-1", "-1"}, {1, 0, 2, 3}},
        {4, "", {"1", "0", "2", "3"}, {1, 0, 2, 3}},
        // As earlier versions stored the binding: all four cameras, whatever was listed.
        {1, "0\r\n1\r\n2\r\n3\r\n", {}, {0, 1, 2, 3}},
        {2, "1\r\n0\r\n2\r\n3\r\n", {}, {1, 0, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameras);
        SCOPED_TRACE(c.written.toStdString());
        ListCameras(c.cameras);
        ConfirmDslrSetup(c.cameras, [&c] {
            if (c.cameras > 1) {
                // F2 takes the second camera's place with the first.
                f_properties->cb_camF2->setCurrentIndex(0);
                // Setting the index in code does not send activated, which Qt keeps for a choice
                // by the user, so it is sent by hand. F2 then holds camera 0, and F1 gets the 1
                // that F2 had.
                Q_EMIT f_properties->cb_camF2->activated(0);
            }
        });
        if (c.written.isEmpty())
            EXPECT_EQ(text_file::Read(CamFile()).lines, c.stored);
        else
            testkit::WriteFile(CamFile(), c.written.toUtf8());

        Reopen();
        EXPECT_EQ(f_properties->CameraBinding, c.binding);
        // The lists show a camera just for the streams that have one listed, although the binding
        // names four.
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(ListItems()[size_t(n)], n < c.cameras ? c.binding[size_t(n)] : -1) << n;
        Responder().Clear();
        EXPECT_TRUE(Form1->ShootCameras(false)) << testkit::AskedTexts().join(" / ").toStdString();
        // A file with all four cameras must not count as four bound ones: with one camera listed
        // the count is 1, and the grab goes ahead.
        EXPECT_EQ(model::captureSetup().MappedCameraCount(), c.cameras);
    }
}

// A cut or foreign file is reported and binds the cameras in their order, a file naming a camera that is
// gone binds the listed one in its place, and one that bound more cameras than are listed says so at the
// grab. The project opens each time.
TEST_F(CameraBindings, ABadFileIsReportedOrLeftToTheGrabsCountAndTheProjectOpens)
{
    ListCameras(1);
    ConfirmDslrSetup(1);
    const QString unreadable = "The camera bindings in " + CamFile() + " could not be read whole";
    const QString notAll = "Not all cameras connected (1 of 2).";
    struct Case {
        const char* what;
        QByteArray file;
        QString asked;  // at the open, or at the grab when it refuses
        bool grabs;
    };
    const Case cases[] = {
        {"cut", "0\r\n-1", unreadable, true},
        {"empty", "", unreadable, true},
        {"foreign", "[PROJECT]\r\nname=Film\r\n", unreadable, true},
        {"binary", QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0", 12) + QByteArray(3000, '\xff'), unreadable, true},
        {"a camera that is gone", "3\r\n-1\r\n-1\r\n-1\r\n", "", true},
        {"two cameras bound", "0\r\n1\r\n-1\r\n-1\r\n", notAll, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These bytes must outlast the save at the start of Reopen, or the project would be opened
        // with good bindings.
        testkit::WriteFile(CamFile(), c.file);
        Responder().Clear();
        Responder().SetAnswer(unreadable, myDialogs::mbOK);
        Responder().SetAnswer(notAll, myDialogs::mbOK);
        Reopen();
        EXPECT_EQ(f_properties->CameraBinding, (std::array<qint32, 4>{0, 1, 2, 3}));
        EXPECT_EQ(ListItems()[0], 0);
        // Choosing the first folder shows where the camera's pictures go; it must be the path that
        // the first watcher looks at.
        f_camRemote->SetDestinationFolder(0);
        EXPECT_EQ(f_camRemote->Edit1->text(), model::captureSetup().WatchFolders(0)->FindPath())
            << "the camera feeds F1";
        EXPECT_EQ(Form1->ShootCameras(false), c.grabs);
        const QStringList asked = testkit::AskedTexts();
        // One box at most for opening and grabbing together, so a file reported at the open does
        // not bring up a second message at the grab.
        ASSERT_EQ(asked.size(), c.asked.isEmpty() ? 0 : 1) << asked.join(" / ").toStdString();
        if (!c.asked.isEmpty())
            EXPECT_TRUE(asked[0].startsWith(c.asked)) << asked[0].toStdString();
    }
}

TEST_F(SettingsRoads, EvfAutoOffAfterSixTicksOfAMinute)
{
    int toggles = 0;
    // The handler is replaced by a counter, so the test sees each switch without a live view
    // running.
    Form1->SetMenuHandler(mainmenu::id::EVFStartStopToggle1, [&toggles] { ++toggles; });
    Form1->MenuItem(mainmenu::id::EVFStartStopToggle1)->setChecked(true);
    testkit::OpenProject();
    model::live().SetDslrSource(true);
    f_properties->rse_EVFaOff->setValue(1);
    // With one minute set the limit is six ticks, so five must leave live view on.
    for (int tick = 1; tick <= 5; ++tick)
        f_properties->tm_evfoffTimer();
    EXPECT_EQ(toggles, 0);
    f_properties->tm_evfoffTimer();
    EXPECT_EQ(toggles, 1) << "the sixth tick";
    // Lowering the minutes below the count still fires.
    model::timeLapse().SetEvfIdleTicks(40);
    f_properties->tm_evfoffTimer();
    EXPECT_EQ(toggles, 2);
    // With the check off, a further tick must not switch anything, whatever the count has reached.
    f_properties->cb_useEVFaoff->setChecked(false);
    f_properties->tm_evfoffTimer();
    EXPECT_EQ(toggles, 2);
}

TEST_F(SettingsRoads, RenamingAUserMovesTheFolderFirst)
{
    f_io->AddUser("anna");
    f_io->AddUser("bob");
    f_properties->FormShow();
    // This file marks the folder: where it is found afterwards shows whether the folder was moved.
    testkit::WriteFile(model::startup().SettingsFolder() + "anna/Shortcuts.ini", "x");
    auto select = [](const QString& name) {
        const auto items = f_properties->lb_Users->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        f_properties->lb_Users->setCurrentItem(items.first());
    };
    // Refused names change nothing.
    for (const char* refused : {"", "bob", "default", ".."}) {
        // The user is selected anew in each round, so every refusal is tested on the same one.
        select("anna");
        Responder().SetAnswer("", myDialogs::mbOK);
        f_properties->e_newuser->setText(refused);
        f_properties->b_renameUserClick();
        EXPECT_TRUE(QFileInfo(model::startup().SettingsFolder() + "anna/Shortcuts.ini").isFile()) << refused;
        EXPECT_TRUE(f_io->lb_Users.contains("anna")) << refused;
    }
    select("anna");
    f_properties->e_newuser->setText("carla");
    f_properties->b_renameUserClick();
    // The file is found under the new name and the old folder is gone, so the folder was moved and
    // not copied. The list of users has to change with it.
    EXPECT_TRUE(QFileInfo(model::startup().SettingsFolder() + "carla/Shortcuts.ini").isFile());
    EXPECT_FALSE(QFileInfo::exists(model::startup().SettingsFolder() + "anna"));
    EXPECT_TRUE(f_io->lb_Users.contains("carla"));
    EXPECT_FALSE(f_io->lb_Users.contains("anna"));
}

}  // namespace
