/*
 * Runs the view and mode commands of the main window, the scanner source and the making of
 * exposure previews on a started program with an open project. A test sets up state through the
 * model, calls a command on Form1 or clicks a widget, and then reads the outcome from the model,
 * the menu marks and the other windows. Questions the program asks go to a dialog responder:
 * answers are set before the command and the texts compared after it. The scanner tests put a fake
 * in place of the real scanner, so the test decides what a scan delivers.
 */
#include "app/forms.h"
#include "app/main_window.h"
#include "capture/capture_window.h"
#include "capture/watch_folder.h"
#include "core/dialog_responder.h"
#include "core/image_file_io.h"
#include "core/list_view.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/program_state.h"
#include "model/sequences.h"
#include "model/time_lapse.h"
#include "platform/delay.h"
#include "platform/sane_scanner.h"
#include "playback/mix_window.h"
#include "project/persistence_window.h"
#include "project/project_window.h"
#include "project/settings_window.h"
#include "tests/support/open_project.h"
#include "tests/support/test_env.h"
#include "tests/support/program_fixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class ViewCommands : public testkit::ProgramFixture {
protected:
    // The base class comes first, then the start, then the project. Clearing the responder after
    // the start keeps whatever it gathered there out of the tests, which compare whole lists of
    // asked texts.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        platform::SetDelayScale(0);
        StartProgram();
        myDialogs::Responder().Clear();
        testkit::OpenProject();
    }
    bool Checked(const char* item) { return Form1->MenuItem(mainmenu::FindMenuId(item).value())->isChecked(); }
    // Rows "Other" (a clip of another sequence) and "Mine" (a clip of the current sequence, its file missing).
    static void AddRotoscopeRows(TListView& table, int otherImage, int mineImage)
    {
        // Cell 1 is the clip's file and cell 10 the folder of the sequence it belongs to.
        const QStringList other{"other", "/clips/o.avi", "1", "1", "0", "320", "240", "0", "10", "1",
                                testkit::TestFolder() + "else/"};
        QStringList mine = other;
        mine[0] = "mine";
        mine[1] = testkit::TestFolder() + "missing.avi";
        // Read at the moment of the call, so a test has to give the current sequence its folder
        // before adding the rows.
        mine[10] = model::project().CurrentSequence().file.Folder;
        table.addRow("Other", otherImage, other);
        table.addRow("Mine", mineImage, mine);
    }
};

TEST_F(ViewCommands, DifferenceKeyKeepsTheOnionLevelAndTurnsAutomixOn)
{
    model::frames().SetSequenceFrameCount(3);
    model::live().SetLiveStreamRunning(true);
    // Level 3 and automix off are the state the command has to remember or change: it saves the
    // level, which the second click brings back, and turns automix on.
    f_windowMIX->SetOnionIndex(3);
    f_windowMIX->cb_ahm->setChecked(false);

    Form1->DifferenceKey1Click();
    EXPECT_TRUE(Checked("DifferenceKey1"));
    EXPECT_TRUE(f_windowMIX->cb_difference->isChecked());
    EXPECT_TRUE(f_windowMIX->b_st_diff->isChecked());
    EXPECT_TRUE(f_windowMIX->cb_ahm->isChecked());
    EXPECT_TRUE(f_windowMIX->b_st_auto->isChecked());
    EXPECT_EQ(model::display().SavedOnionMode(), 3);

    // Moved away from 3, so that the 3 found after switching off can only be the saved level.
    f_windowMIX->SetOnionIndex(0);
    Form1->DifferenceKey1Click();
    EXPECT_FALSE(Checked("DifferenceKey1"));
    EXPECT_FALSE(f_windowMIX->b_st_diff->isChecked());
    EXPECT_EQ(f_windowMIX->OnionIndex(), 3);
}

TEST_F(ViewCommands, DifferenceKeyThatCannotComeOnLeavesEverythingOff)
{
    model::frames().SetSequenceFrameCount(0);  // nothing to compare the live picture with
    Form1->DifferenceKey1Click();
    EXPECT_FALSE(Checked("DifferenceKey1"));
    EXPECT_FALSE(f_windowMIX->b_st_diff->isChecked());

    model::project().SetMode(6);
    // With frames present again, a missing comparison picture no longer explains the refusal; mode
    // 6 is the RAM player's.
    model::frames().SetSequenceFrameCount(3);
    Form1->DifferenceKey1Click();
    EXPECT_FALSE(Checked("DifferenceKey1"));
}

TEST_F(ViewCommands, SafeAreaFlipsOnceAndTheMixWindowFollows)
{
    const bool before = Checked("SafeArea1");
    // A click on a checkable item runs its own toggle as well as the handler, so a handler that
    // flipped the mark again would leave it at its old state.
    Form1->MenuItem(mainmenu::id::SafeArea1)->click();
    EXPECT_NE(Checked("SafeArea1"), before);
    EXPECT_EQ(f_windowMIX->cb_safe->isChecked(), !before);
    EXPECT_EQ(f_windowMIX->b_st_safe->isChecked(), !before);
    Form1->MenuItem(mainmenu::id::SafeArea1)->click();
    EXPECT_EQ(Checked("SafeArea1"), before);
    EXPECT_EQ(f_windowMIX->cb_safe->isChecked(), before);
}

TEST_F(ViewCommands, DoubleSizeWithA720x576SourceAndTheConsoleHidden)
{
    // With the live source on, the mix window is sized from the capture size: 720x576 doubled is
    // 1440x1152.
    model::live().SetLiveSourceOn(true);
    model::display().SetCaptureSize(720, 576);
    Form1->MixWindowPanels1Click();  // the console goes
    ASSERT_FALSE(Checked("MixWindowPanels1"));
    EXPECT_FALSE(f_windowMIX->p_mixer->isVisibleTo(f_windowMIX));
    EXPECT_EQ(f_windowMIX->minimumWidth(), 250);

    Form1->SetMixWindowtoDoubleSize1Click();
    EXPECT_EQ(f_windowMIX->width(), 1440);
    EXPECT_EQ(f_windowMIX->height(), 1152);

    Form1->MixWindowPanels1Click();
    EXPECT_TRUE(f_windowMIX->p_mixer->isVisibleTo(f_windowMIX));
    EXPECT_EQ(f_windowMIX->minimumWidth(), 726);
    Form1->SetMixDefaultSize1Click();
    EXPECT_EQ(f_windowMIX->width(), 726);  // 720 is below the console's minimum
    // The console adds to the height, whereas hidden it left exactly the picture's.
    EXPECT_GT(f_windowMIX->height(), 576);
}

TEST_F(ViewCommands, WithoutALiveSourceTheMixWindowIsSizedFor720x480AndSqueezeEnds)
{
    model::live().SetLiveSourceOn(false);
    model::display().SetSqueezeMode169(true);
    model::display().SetSqueezeMode43(true);
    // The console has to go first: with it the window cannot be narrower than 726, and half of 720
    // is 360.
    Form1->MixWindowPanels1Click();
    Form1->SetMixWindowtoHalfSize1Click();
    EXPECT_FALSE(model::display().SqueezeMode169());
    EXPECT_FALSE(model::display().SqueezeMode43());
    EXPECT_EQ(f_windowMIX->width(), 360);
    EXPECT_EQ(f_windowMIX->height(), 240);
}

TEST_F(ViewCommands, ShowingTheMixWindowInGrabberModeEnablesItsGrabButton)
{
    f_windowMIX->hide();
    // The window was hidden directly and not by the command, so its menu mark is cleared by hand
    // to match; CameraMix1Click then shows it.
    Form1->MenuItem(mainmenu::id::CameraMix1)->setChecked(false);
    f_windowMIX->b_grab->setEnabled(false);
    Form1->CameraMix1Click();
    EXPECT_TRUE(f_windowMIX->isVisible());
    EXPECT_TRUE(Checked("CameraMix1"));
    EXPECT_TRUE(f_windowMIX->b_grab->isEnabled());
    Form1->CameraMix1Click();
    EXPECT_FALSE(f_windowMIX->isVisible());
}

TEST_F(ViewCommands, ModeCommandsMoveBetweenTheWorkingModes)
{
    // Deactivating the sequences writes a project file this test does not have.
    myDialogs::Responder().SetAnswer("The project file could not be saved", myDialogs::mbOK);
    model::frames().SetSequenceFrameCount(0);
    model::project().SetMode(5);
    // A folder is given so that finding it empty later shows the sequence was deactivated.
    testkit::EditCurrentSequence([](TSequence& s) { s.file.Folder = testkit::TestFolder() + "seq/"; });
    Form1->BackgroundsMode1Click();
    EXPECT_EQ(model::project().AppMode(), 1);
    EXPECT_TRUE(Checked("BackgroundsMode1"));
    EXPECT_TRUE(model::project().CurrentSequence().file.Folder.isEmpty());

    Form1->GrabberMode1Click();
    EXPECT_EQ(model::project().AppMode(), 0);
    EXPECT_TRUE(Checked("GrabberMode1"));
    EXPECT_FALSE(Checked("BackgroundsMode1"));
    EXPECT_EQ(f_windowMIX->se->value(), 255);  // no frames: live only

    // A running time lapse and the RAM player's mode block the change.
    model::timeLapse().SetTimeLapseState(3);
    Form1->BackgroundsMode1Click();
    EXPECT_EQ(model::project().AppMode(), 0);
    // The time lapse is ended before mode 6 is set, so each of the two blocks is tried alone.
    model::timeLapse().SetTimeLapseState(0);
    model::project().SetMode(6);
    Form1->BackgroundsMode1Click();
    EXPECT_EQ(model::project().AppMode(), 6);
}

TEST_F(ViewCommands, RotoscopeModeNeedsAClipOfTheCurrentSequence)
{
    myDialogs::Responder().SetAnswer("Please load the Rotoscope file first.", myDialogs::mbOK);
    Form1->RotoscopeMode1Click();
    EXPECT_EQ(testkit::AskedTexts(), QStringList{"Please load the Rotoscope file first."});
    EXPECT_EQ(model::project().AppMode(), 0);

    testkit::EditCurrentSequence([](TSequence& s) { s.file.Folder = testkit::TestFolder() + "seq/"; });
    TListView& table = *f_project->lv_rotoscope;
    // Both rows start at image 1. Taking up the mode sets image 2 on the clip whose folder matches
    // the current sequence, though its file does not exist; the other row keeps 1.
    AddRotoscopeRows(table, 1, 1);
    Form1->RotoscopeMode1Click();
    EXPECT_EQ(model::project().AppMode(), 2);
    EXPECT_TRUE(Checked("RotoscopeMode1"));
    EXPECT_EQ(table.imageIndex(1), 2);
    EXPECT_EQ(table.imageIndex(0), 1);
    EXPECT_EQ(model::sequences().CurrentRotoscope().name, "Mine");
    EXPECT_EQ(model::sequences().CurrentRotoscope().sequenceFolder, model::project().CurrentSequence().file.Folder);

    // Without a clip of the current sequence the mode stays.
    model::project().SetMode(1);
    // Neither row belongs to third/, so nothing can be taken up. Mode 1 was set beforehand to tell
    // staying put from a change to 2 or a fall back to 0.
    testkit::EditCurrentSequence([](TSequence& s) { s.file.Folder = testkit::TestFolder() + "third/"; });
    Form1->RotoscopeMode1Click();
    EXPECT_EQ(model::project().AppMode(), 1);
}

TEST_F(ViewCommands, GrabberAndRotoscopeModesDeactivateTheBackgroundsAndRotoscopes)
{
    myDialogs::Responder().SetAnswer("The project file could not be saved", myDialogs::mbOK);
    testkit::EditCurrentSequence([](TSequence& s) { s.file.Folder = testkit::TestFolder() + "seq/"; });
    TListView& backgrounds = *f_project->lv_backgrounds;
    TListView& rotoscopes = *f_project->lv_rotoscope;
    // Image 2 marks an active background or rotoscope and 1 an inactive one; the mode commands
    // reset 2 to 1, while the 3 of the next row is left alone.
    backgrounds.addRow("sky", 2, {"/p/sky.bmp", "1", "1", "320", "240", "0", "0"});
    backgrounds.addRow("kept", 3, {"/p/kept.bmp", "2", "2", "320", "240", "0", "0"});
    AddRotoscopeRows(rotoscopes, 2, 1);
    const auto images = [](const TListView& table) {
        QList<int> list;
        for (int row = 0; row < table.rowCount(); ++row)
            list << table.imageIndex(row);
        return list;
    };

    // The clip's row was selected before: the mode still takes it up as the selected rotoscope.
    rotoscopes.selectRow(1);
    // Emptied after selectRow, so that a selection made by the row change cannot pass for the
    // command's work.
    model::sequences().SetSelectedRotoscope(TRotoscope());
    Form1->RotoscopeMode1Click();
    ASSERT_EQ(model::project().AppMode(), 2);
    EXPECT_EQ(images(backgrounds), (QList<int>{1, 3}));
    EXPECT_EQ(images(rotoscopes), (QList<int>{1, 2}));
    EXPECT_EQ(model::sequences().SelectedRotoscope().name, "Mine");
    EXPECT_EQ(model::sequences().SelectedRotoscope().sequenceFolder, model::project().CurrentSequence().file.Folder);

    // The rotoscope mode has already reset this row, so it is made active again for the grabber
    // mode to reset.
    backgrounds.setImageIndex(0, 2);
    Form1->GrabberMode1Click();
    ASSERT_EQ(model::project().AppMode(), 0);
    EXPECT_EQ(images(backgrounds), (QList<int>{1, 3}));
    EXPECT_EQ(images(rotoscopes), (QList<int>{1, 1}));
}

TEST_F(ViewCommands, SqueezeCommandsSetTheModeAndTheirRadioItem)
{
    Form1->N169Mode1Click();
    EXPECT_EQ(model::display().SqueezeMode(), 2);
    EXPECT_TRUE(Checked("N169Mode1"));
    // The items act as a radio group: marking this one has to clear N169Mode1.
    Form1->Anamorphic211Click();
    EXPECT_EQ(model::display().SqueezeMode(), 3);
    EXPECT_TRUE(Checked("Anamorphic211"));
    EXPECT_FALSE(Checked("N169Mode1"));
    EXPECT_EQ(Form1->MenuItem(mainmenu::id::Anamorphic211)->text(), "2:1 Anamorphic  (V/F)");
}

// The scanner as a test sets it up.
class FakeScanner : public platform::Scanner {
public:
    Outcome outcome = Outcome::Acquired;
    platform::ScannedPicture picture;
    int scans = 0;
    // Picture and error are filled in whatever the outcome, so a caller has to go by the outcome
    // alone. Even a successful scan comes with an error text, which must not be shown.
    Outcome Acquire(platform::ScannedPicture& out, QString& error) override
    {
        ++scans;
        out = picture;
        error = "paper jam";
        return outcome;
    }
};

class ScannerSource : public ViewCommands {
protected:
    void SetUp() override
    {
        ViewCommands::SetUp();
        f_properties->rb_twain->setChecked(true);
        model::streams().SetCurrentFolderStream(0);
        // The size the shown picture must come out at, whatever the size of the scan.
        model::display().SetPreviewSize(0, 64, 48);
    }
    FakeScanner scanner;
    // Declared after the scanner, so it is built after it and destroyed before it. It already
    // stands when SetUp starts the program.
    platform::ScopedFake<platform::Scanner> guard{scanner};
};

TEST_F(ScannerSource, AScanBecomesFolderSourceOnesPictureAndIsShown)
{
    const struct {
        qint32 depth;
        QImage::Format kept;
    } cases[] = {{24, QImage::Format_BGR888}, {8, QImage::Format_Grayscale8}, {16, QImage::Format_RGB16}};
    for (const auto& c : cases) {
        // A 16-bit scan arrives as RGB888 too, so the depth and not the image's format decides
        // what is kept: 24 gives BGR888 and 16 gives RGB16.
        scanner.picture.image = QImage(200, 100, c.depth == 8 ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        scanner.picture.image.fill(Qt::white);
        scanner.picture.depth = c.depth;
        scanner.picture.dpi = 150;
        // Reset on each pass, or the acquired state of the pass before would satisfy the check
        // below.
        model::captureSetup().WatchFolders(0)->setPbsStatus(pbsEmpty);
        f_camera->b_getprev->click();
        EXPECT_EQ(model::captureSetup().WatchFolders(0)->Image32.format(), c.kept) << c.depth;
        EXPECT_EQ(model::captureSetup().WatchFolders(0)->Image32.size(), QSize(200, 100));
        EXPECT_EQ(model::captureSetup().WatchFolders(0)->pbsStatus(), pbsAcquired);
        // Kept where the settings window and the project file read them.
        EXPECT_EQ(f_io->Settings.TwainWidth, 200);
        EXPECT_EQ(f_io->Settings.TwainHeight, 100);
        EXPECT_EQ(f_io->Settings.TwainDepth, c.depth);
        EXPECT_DOUBLE_EQ(f_io->Settings.TwainDpi, 150);
        EXPECT_TRUE(f_camera->TwainDib.image.isNull());  // freed after conversion
        EXPECT_EQ(model::live().Image1().size(), QSize(64, 48));
        EXPECT_EQ(model::live().Image1().pixelColor(10, 10), QColor(Qt::white));
        EXPECT_TRUE(f_camera->b_getprev->isEnabled());
    }
    EXPECT_TRUE(testkit::AskedTexts().isEmpty());
}

// Test Acquire in the settings window scans through the capture window and shows the scan's size, depth
// and resolution; OK then takes the scanner as the source instead of asking for a Test Acquire again.
TEST_F(ScannerSource, TestAcquireShowsTheScanAndOkTakesTheScanner)
{
    scanner.picture.image = QImage(200, 100, QImage::Format_RGB888);
    scanner.picture.image.fill(Qt::white);
    scanner.picture.depth = 24;
    scanner.picture.dpi = 300;
    f_properties->b_twainTest->click();
    EXPECT_EQ(scanner.scans, 1);
    EXPECT_EQ(f_properties->l_twainW->text(), "200");
    EXPECT_EQ(f_properties->l_twainH->text(), "100");
    EXPECT_EQ(f_properties->l_twainD->text(), "24");
    EXPECT_EQ(f_properties->l_TWAINDpi->text(), "300");
    // The preview is as wide as the scan, 200, but no wider than the proxy width.
    EXPECT_EQ(model::display().PreviewWidths(0), std::min(model::display().ProxyWidth(), 200));
    f_properties->Button1Click();
    EXPECT_FALSE(testkit::AskedTexts().contains("Please Test Acquire first."))
        << testkit::AskedTexts().join(" / ").toStdString();
    EXPECT_TRUE(model::options().TwainSource());
    EXPECT_FALSE(model::live().LiveSourceOn());
}

TEST_F(ScannerSource, AutoGrabPreviewGrabsTheScan)
{
    model::busy().SetGrabberReady(true);
    model::project().SetMode(0);
    f_properties->rb_twain->setChecked(true);
    f_camera->cb_autoPGrab->setChecked(true);
    // The start of the text is enough to match the question, which goes on with an offer to create
    // a sequence; the answer no declines it.
    myDialogs::Responder().SetAnswer("No active sequence.", myDialogs::mbNo);
    scanner.picture.image = QImage(20, 10, QImage::Format_RGB888);
    scanner.picture.image.fill(Qt::white);
    scanner.picture.depth = 24;
    f_camera->b_getprev->click();
    // Nothing is armed, so the grab's own checks answer.
    EXPECT_EQ(testkit::AskedTexts(), QStringList{"No active sequence.  Create new?"});
}

TEST_F(ScannerSource, NoScannerOrAFailedScanIsSaidAndChangesNothing)
{
    myDialogs::Responder().SetAnswer("No scanner was found.", myDialogs::mbOK);
    myDialogs::Responder().SetAnswer("Scanning failed: ", myDialogs::mbOK);
    const QImage before = model::captureSetup().WatchFolders(0)->Image32;
    scanner.outcome = platform::Scanner::Outcome::NoScanner;
    // GetTwainPreview is called directly, once for each outcome, and the scan count of 2 shows
    // that neither is tried again.
    f_camera->GetTwainPreview();
    scanner.outcome = platform::Scanner::Outcome::Failed;
    f_camera->GetTwainPreview();
    ASSERT_EQ(testkit::AskedTexts().size(), 2);
    EXPECT_TRUE(testkit::AskedTexts()[0].startsWith("No scanner was found."));
    EXPECT_EQ(testkit::AskedTexts()[1], "Scanning failed: paper jam");
    EXPECT_EQ(scanner.scans, 2);
    EXPECT_EQ(f_io->Settings.TwainWidth, 0);
    EXPECT_EQ(model::captureSetup().WatchFolders(0)->Image32, before);
    EXPECT_EQ(model::captureSetup().WatchFolders(0)->pbsStatus(), pbsEmpty);
}

TEST_F(ViewCommands, TheFirstExposureOfAFrameBecomesItsPreview)
{
    model::folders().SetStillFolder(0, testkit::TestFolder() + "still/");
    model::folders().SetPreviewFolder(0, testkit::TestFolder() + "prev/");
    model::display().SetPreviewSize(0, 40, 30);
    // The exposure's name, Exp1, is also the name of its folder below the still and preview
    // folders.
    f_properties->lv_exposures->addRow("Exp1", 0, {"1/60"});
    ASSERT_TRUE(QDir().mkpath(model::folders().StillFolders()[0] + "Exp1"));
    QImage shot(80, 60, QImage::Format_BGR888);
    shot.fill(Qt::red);
    ImageFileIO::JpegQuality = 90;
    ASSERT_TRUE(ImageFileIO::SaveImageFile(shot, model::folders().StillFolders()[0] + "Exp1/f00001.jpg").ok());

    f_camera->ConvertExposureFrame("f00001.cr2", 0);  // no raw file: its jpg is taken
    QImage preview;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(preview, model::folders().PreviewFolders()[0] + "Exp1/f00001.jpg").ok());
    EXPECT_EQ(preview.size(), QSize(40, 30));
    // JPEG is lossy, and the picture has been through it twice, as shot and as preview, so red is
    // only checked to be above 200.
    EXPECT_GT(qRed(preview.pixel(20, 15)), 200);

    f_camera->ConvertExposureFrame("f00002.cr2", 0);  // nothing to convert
    EXPECT_FALSE(QFileInfo::exists(model::folders().PreviewFolders()[0] + "Exp1/f00002.jpg"));
}

}  // namespace
