/*
 * Checks the settings window by building a Tf_properties that stays unshown, changing its controls
 * or calling its handlers directly, and reading back the controls and the program's models. The
 * first tests pin the state right after construction, and those after them follow single handlers
 * such as setup modes, proxy size and exposure brackets. The last three follow data both ways
 * between the controls and model::options(), a link that starts with PublishOptions() and ends
 * when the window is destroyed. The setup, stream and option models are shared by the whole
 * process, so tests that change the setup mode or the stream count finish with
 * ResetProgramState().
 */
#include "project/settings_window.h"

#include "core/lpt_remote.h"
#include "core/list_view.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/options.h"
#include "model/program_state.h"
#include "project/project_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Gathers the texts in list order, so a comparison with the result checks the order and the number
// of items as well as their wording.
QStringList Items(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

}  // namespace

// Every option box of the window: its name, caption, page and first state.
TEST(SettingsWindow, OptionBoxesHaveTheirNamesCaptionsPagesAndDefaults)
{
    Tf_properties window;
    struct Case {
        const char* name;
        const char* caption;
        int page;  // -1: beside the pages
        bool checked;
    };
    // The page numbers are tab indexes counted from 0. Captions are compared exactly, so the
    // trailing space in the first two belongs to the expected text.
    const Case cases[] = {
        {"cb_kvoTitle", "Title Bar at resolution 1024x768 ", 2, true},
        {"cb_fmanag", "Show Confirmation Dialog at frame managing ", 2, true},
        {"cb_showAver", "Show Frame Averager window at grabbing", 2, false},
        {"cb_progBut", "Show Program Mode on Transport Button", 2, false},
        {"cb_VCRCam", "Show DV VCR Transport Panel in Camera Window", 2, false},
        {"cb_blank", "Blank Screen at grabbing", 2, false},
        {"cb_pDir", "Show Playback Direction", 2, false},
        {"cb_centercross", "Show Center Cross", 2, true},
        {"cb_centerlines", "Show Center Lines", 2, true},
        {"cb_titlesafe", "Show Title Safe", 2, true},
        {"cb_bContour", "Show Black Contour", 2, true},
        {"cb_forceexit", "Exit application without prompt", 2, false},
        {"cb_useEVFaoff", "EVF auto off after:", 2, true},
        {"cb_checkUpdate", "Check for updates on startup", 2, true},
        {"cb_pc", "PC Speaker Beep", 3, false},
        {"cb_file", "Play Wave", 3, true},
        {"cb_tl", "Sound at Time Lapse", 3, false},
        {"cb_aver", "Sound at Averaging", 3, true},
        {"cb_rcSound", "Sound at RS Remote", 3, false},
        {"cb_RS", "Use RS remote", 5, false},
        {"cb_rc", "Use LPT remote controller", 6, false},
        {"cb_justfile", "Use original images (JPG, RAW)", 0, true},
        {"cb_ignorethb", "Ignore thumbnails", 0, true},
        {"cb_backup", "Backup", 0, true},
        {"cb_preventBlack", "Prevent black frames", 0, false},
        {"cb_Preview", "Previewing", 0, true},
        {"cb_UseMulti", "Use Multi-Exposure", 1, false},
        {"cb_vRef", "Live Reference", -1, false},
    };
    for (const Case& c : cases) {
        // The search goes by object name and by type through all levels of children, so a box that
        // is renamed or becomes another kind of button comes back as null.
        const auto* box = window.findChild<QCheckBox*>(c.name);
        // The lines below dereference the box, so a missing one has to end the test here instead
        // of only being recorded.
        ASSERT_TRUE(box) << c.name;
        EXPECT_EQ(box->text(), c.caption) << c.name;
        EXPECT_EQ(box->isChecked(), c.checked) << c.name;
        const QWidget* page = c.page < 0 ? window.p_sources : window.PageControl1->widget(c.page);
        // An ancestor at any depth will do, so a box may move between group boxes of its page
        // without failing, but not to another page.
        EXPECT_TRUE(page->isAncestorOf(box)) << c.name;
    }
}

TEST(SettingsWindow, PagesAndButtons)
{
    Tf_properties window;
    EXPECT_EQ(window.windowTitle(), "Settings");
    EXPECT_EQ(window.l_header->text(), "Program & Project Settings");
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    QStringList tabs;
    for (int i = 0; i < window.PageControl1->count(); ++i)
        tabs << window.PageControl1->tabText(i);
    // The order matters beyond this test: the page numbers in the option box table are positions
    // in this list, so a tab inserted in the middle shifts them.
    EXPECT_EQ(tabs, (QStringList{"Capture Settings", "Multi-Exposure", "Program ", "Sound", "Users", "Shortcuts",
                                 "LPT Remote"}));
    EXPECT_EQ(window.b_setDevice->text(), "&OK");
    EXPECT_EQ(window.b_close->text(), "&Cancel");
    // Cancel reads "&Close" on every page but the first and the shortcuts.
    const char* const captions[] = {"&Cancel", "&Close", "&Close", "&Close", "&Close", "&Cancel", "&Close"};
    // Counting down makes page 0 a page that is returned to: it is reached from page 1, where the
    // button reads "&Close", so "&Cancel" has to be set again and can't just be left over from
    // construction.
    for (int page = 6; page >= 0; --page) {
        window.PageControl1->setCurrentIndex(page);
        EXPECT_EQ(window.b_close->text(), captions[page]) << page;
        // isHidden() tells whether the panel itself was hidden, which works in a window that is
        // not shown; isVisible() would be false on all pages. The panel stays for pages 0 and 1
        // and goes from page 2 on.
        EXPECT_EQ(window.p_wizard->isHidden(), page > 1) << page;
    }
}

TEST(SettingsWindow, OtherControlsStartAtTheirDefaults)
{
    Tf_properties window;
    EXPECT_TRUE(window.rb_video->isChecked());
    EXPECT_EQ(window.rb_folder->text(), "DSLR / Folder");
    EXPECT_TRUE(window.rb_WZvideo->isChecked());
    EXPECT_TRUE(window.rb_WZtwain->isHidden());
    EXPECT_EQ(window.rb_WZcanonLV->text(), "DSLR + Live View (EVF)");
    EXPECT_EQ(window.rx_OverlayMaskOpacity->minimum(), 0);
    EXPECT_EQ(window.rx_OverlayMaskOpacity->maximum(), 100);
    EXPECT_EQ(window.rx_OverlayMaskOpacity->value(), 70);
    // The label repeats the slider's value as text, so the two have to start in step; the same
    // holds for rs_prevJPEGQ and its label further down.
    EXPECT_EQ(window.l_OMTQ->text(), "70");
    EXPECT_EQ(window.rse_EVFaOff->minimum(), 1);
    EXPECT_EQ(window.rse_EVFaOff->maximum(), 99);
    EXPECT_EQ(window.rse_EVFaOff->value(), 5);
    EXPECT_EQ(window.rs_prevJPEGQ->minimum(), 1);
    EXPECT_EQ(window.rs_prevJPEGQ->maximum(), 99);
    EXPECT_EQ(window.rs_prevJPEGQ->value(), 90);
    EXPECT_EQ(window.l_prevJPEGQ->text(), "90");
    EXPECT_EQ(window.l_lowRam->text(), "40 MB");
    EXPECT_EQ(window.l_lowDisk->text(), "40 MB");
    EXPECT_EQ(window.e_proxyW->text(), "720");
    EXPECT_EQ(window.e_proxyH->text(), "480");
    EXPECT_TRUE(window.e_proxyH->isReadOnly());
    // The preset has to name the same size as the two fields above, 720 and 480.
    EXPECT_EQ(window.cb_proxyPreset->currentText(), "720x480");
    EXPECT_EQ(window.rse_FPSBase->value(), 24);
    EXPECT_EQ(window.rg_dvresButtons->checkedButton()->text(), "Full");
    EXPECT_TRUE(window.rb_folderCopy->isChecked());
    EXPECT_TRUE(window.rb_exposureAuto->isChecked());
    EXPECT_EQ(window.se_exposureDelay->value(), 0);
    // The spin box rounds to its decimals, so three of them let delays such as 1.25 pass through
    // unchanged.
    EXPECT_EQ(window.se_exposureDelay->decimals(), 3);
    EXPECT_EQ(Items(window.cb_MultishotsNum), (QStringList{"2", "3", "5", "7", "9", "11", "13", "15"}));
    // The list stays disabled until SyncCameraControls() runs; the exposure table test calls that
    // first for this reason.
    EXPECT_FALSE(window.cb_MultishotsNum->isEnabled());
    EXPECT_FALSE(window.b_applyAB->isEnabled()) << "two shots have no bracketing";
    EXPECT_EQ(window.cb_ExpTV->currentText(), "1\"");
    // QTimer counts in milliseconds, so this is 10 seconds.
    EXPECT_EQ(window.tm_evfoff->interval(), 10000);
    // The spelled-out type pins soundLabel to exactly four labels: an array of another size would
    // not compile here.
    const std::array<QLabel*, 4> sounds = window.soundLabel;
    for (const QLabel* label : sounds)
        EXPECT_EQ(label->text(), "Default");
    for (QRadioButton* stream : {window.rb_cap1, window.rb_cap2, window.rb_cap3, window.rb_cap4})
        EXPECT_EQ(stream->text(), "No Device");
    EXPECT_EQ(window.rb_fold3->text(), "Folder Monitor / Camera F3");
    EXPECT_EQ(window.m_folder2->toPlainText(), "-");
    EXPECT_EQ(window.l_filewarn4->text(), "NO FOLDER SET");
    // Indexes count from 0, so the third folder camera starts on the third entry, in line with an
    // initial CameraBinding of 0, 1, 2, 3.
    EXPECT_EQ(window.cb_camF3->currentIndex(), 2);
    EXPECT_FALSE(window.b_switchUser->isEnabled());
    EXPECT_FALSE(window.b_renameUser->isEnabled());
}

TEST(SettingsWindow, SetupModesShowTheirPanels)
{
    Tf_properties window;
    struct Case {
        int mode;
        bool video, folder, twain, reference;
    };
    // The last flag stands for the live reference: modes 3 and 6 have the panels of modes 1 and 5
    // but also tick cb_vRef.
    const Case cases[] = {{1, true, false, false, false}, {2, false, true, false, false},
                          {3, true, false, false, true},  {5, false, true, false, false},
                          {6, false, true, false, true},  {7, false, false, true, false}};
    for (const Case& c : cases) {
        window.SelectSetupMode(c.mode);
        // The choice has to reach the shared capture setup within the call, without OK being
        // pressed.
        EXPECT_EQ(model::captureSetup().SetupMode(), c.mode);
        // Modes count from 1 and the buttons from 0, so mode 7 is setupModes[6].
        EXPECT_TRUE(window.setupModes[c.mode - 1]->isChecked()) << c.mode;
        EXPECT_EQ(!window.p_svideo->isHidden(), c.video) << c.mode;
        EXPECT_EQ(!window.p_sFolder->isHidden(), c.folder) << c.mode;
        EXPECT_EQ(!window.p_sTwain->isHidden(), c.twain) << c.mode;
        EXPECT_EQ(window.cb_vRef->isChecked(), c.reference) << c.mode;
        // The source button does not simply follow the panel: mode 3 shows the video panel and
        // still has rb_folder checked, so both are tested.
        EXPECT_EQ(window.rb_folder->isChecked(), c.mode >= 2 && c.mode <= 6) << c.mode;
    }
    // The mode lives in the shared capture setup, not in the window, and would carry over into
    // later tests.
    ResetProgramState();
}

TEST(SettingsWindow, ProxyWidthKeepsDigitsAndItsHeight)
{
    Tf_properties window;
    window.e_proxyW->setText("12a80");
    // The handler filters the text and then derives the height: "12a80" loses its letter and
    // becomes 1280.
    window.e_proxyWChange();
    EXPECT_EQ(window.e_proxyW->text(), "1280");
    // The height keeps the 3:2 shape of the initial 720x480: 1280 * 480 / 720 = 853.33, shown as
    // 853.
    EXPECT_EQ(window.e_proxyH->text(), "853");
    window.cb_proxyPreset->setCurrentText("1620x1080");
    window.cb_proxyPresetChange();
    EXPECT_EQ(window.e_proxyW->text(), "1620");
    EXPECT_EQ(window.e_proxyH->text(), "1080");
    // Without an open project a width out of range stays.
    window.e_proxyW->setText("1921");
    // Leaving the field is simulated by calling its handler, since nothing here gives the field
    // the keyboard focus.
    window.e_proxyWExit();
    EXPECT_EQ(window.e_proxyW->text(), "1921");
}

TEST(SettingsWindow, ExposureTableOfShotsAndBrackets)
{
    Tf_properties window;
    // Enables the list of shot numbers, which is disabled after construction.
    window.SyncCameraControls();
    EXPECT_TRUE(window.cb_MultishotsNum->isEnabled());
    window.cb_MultishotsNum->setCurrentText("2");
    window.b_setNumExposureClick();
    // A fatal check, because the lines below read rows 0 and 1.
    ASSERT_EQ(window.lv_exposures->rowCount(), 2);
    EXPECT_EQ(window.lv_exposures->caption(0), "Exposure (Right)");
    EXPECT_EQ(window.lv_exposures->caption(1), "Correct (Left)");
    // The new row takes the exposure time shown in cb_ExpTV, which starts at 1".
    EXPECT_EQ(window.lv_exposures->subItem(1, 0), "1\"");

    window.Exposures.rows.clear();  // an empty table asks nothing
    window.cb_MultishotsNum->setCurrentText("5");
    // Bracketing needs more than two shots, so going from 2 to 5 enables the button that was
    // disabled at the start.
    EXPECT_TRUE(window.b_applyAB->isEnabled());
    window.cb_ExpTV->setCurrentText("1/60");
    window.cb_stops->setCurrentText("+/- 1 stop");
    // Builds the bracket around 1/60 in steps of one stop. One stop up doubles the time to 1/30;
    // two stops down go through 1/125 to 1/250, the usual camera steps and not the exact 1/240.
    window.b_applyABClick();
    ASSERT_EQ(window.lv_exposures->rowCount(), 5);
    EXPECT_EQ(window.lv_exposures->caption(0), "Bracket +1");
    EXPECT_EQ(window.lv_exposures->subItem(0, 0), "1/30");
    EXPECT_EQ(window.lv_exposures->caption(3), "Bracket -2");
    EXPECT_EQ(window.lv_exposures->subItem(3, 0), "1/250");

    // With no row selected the TV handler changes nothing and asks nothing.
    window.lv_exposures->clearSelection();
    // Qt keeps the current item apart from the selection, so both are cleared to leave the handler
    // no row to work on.
    window.lv_exposures->setCurrentItem(nullptr);
    window.b_setTVClick();
    // cb_ExpTV still shows 1/60, so a handler that wrote to the first row anyway would be noticed
    // here.
    EXPECT_EQ(window.Exposures.rows[0].tv, "1/30");
}

TEST(SettingsWindow, CameraCombosSwapTheirBindings)
{
    Tf_properties window;
    // With a single folder stream there is no second camera to swap with, so the handler must
    // restore the list's old index 1.
    model::streams().SetFolderStreamCount(1);
    window.cb_camF2->setCurrentIndex(0);
    window.CameraBindingChange();
    EXPECT_EQ(window.cb_camF2->currentIndex(), 1) << "one stream: the choice is put back";
    model::streams().SetFolderStreamCount(2);
    window.cb_camF2->setCurrentIndex(0);
    window.CameraBindingChange();
    // Camera 2 takes entry 0, which camera 1 held, and camera 1 gets entry 1 in return. The swap
    // keeps the four bindings distinct.
    EXPECT_EQ(window.CameraBinding, (std::array<qint32, 4>{1, 0, 2, 3}));
    EXPECT_EQ(window.cb_camF1->currentIndex(), 1);
    // The stream count belongs to the shared streams model and outlives the window.
    ResetProgramState();
}

TEST(SettingsWindow, SoundThatIsNoWaveFileFallsBackToDefault)
{
    Tf_properties window;
    const QString wave = testkit::TestFolder() + "beep.wav";
    // Just a header: 4 bytes of "RIFF", 4 of size and 8 of "WAVEfmt " make 16. The length is given
    // because the size contains zero bytes, at which a plain C string would end. No samples are
    // needed for the file to be accepted.
    testkit::WriteFile(wave, QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16));
    window.AssignSound(3, wave);
    EXPECT_EQ(window.e_grabbed->text(), wave);
    EXPECT_EQ(window.soundLabel[3]->text(), "beep.wav");
    const QString text = testkit::TestFolder() + "notes.wav";
    // The name ends in .wav but the content is plain text, so the decision has to come from the
    // file's first bytes and not from its extension.
    testkit::WriteFile(text, "text");
    window.AssignSound(3, text);  // hidden window: no box
    // The refused file also clears the earlier valid choice: the slot goes back to the default and
    // does not keep beep.wav.
    EXPECT_EQ(window.e_grabbed->text(), "");
    EXPECT_EQ(window.soundLabel[3]->text(), "Default");
}

TEST(SettingsWindow, PlaybackRateStartsAt24)
{
    Tf_properties window;
    EXPECT_EQ(window.cb_playbackFPS->objectName(), "cb_playbackFPS");
    // Compared with the project file's own list instead of a copy, so a rate added there has to be
    // offered here too, in the same order.
    EXPECT_EQ(Items(window.cb_playbackFPS), project_file::PlaybackRates());
    EXPECT_EQ(window.cb_playbackFPS->currentText(), "24");
}

TEST(SettingsWindow, EachSwitchStartsWithItsOwnCommand)
{
    Tf_properties window;
    QComboBox* const lists[] = {window.cb_rc1, window.cb_rc2, window.cb_rc3, window.cb_rc4};
    QLabel* const states[] = {window.l_LCT1, window.l_LCT2, window.l_LCT3, window.l_LCT4};
    // Object names count from 1 and list indexes from 0: cb_rc2 starts on command 1. That gives
    // the four switches four different commands.
    for (int n = 0; n < 4; ++n) {
        const QString number = QString::number(n + 1);
        EXPECT_EQ(lists[n]->objectName(), "cb_rc" + number);
        EXPECT_EQ(Items(lists[n]), lpt_remote::CommandNames());
        EXPECT_EQ(lists[n]->currentIndex(), n);
        EXPECT_EQ(states[n]->objectName(), "l_LCT" + number);
    }
    EXPECT_EQ(window.l_neutral->objectName(), "l_neutral");
    EXPECT_EQ(window.l_neutral->text(), "Neutral State:");
}

TEST(SettingsWindow, SerialRemoteIsClosedAndItsPollOff)
{
    Tf_properties window;
    EXPECT_EQ(window.ZTXSerialPort1->objectName(), "ZTXSerialPort1");
    // On Linux the port name is reported without its /dev/ directory.
    EXPECT_EQ(window.ZTXSerialPort1->portName(), "ttyS1");
    EXPECT_FALSE(window.ZTXSerialPort1->isOpen());
    EXPECT_EQ(window.t_serial->objectName(), "t_serial");
    EXPECT_EQ(window.t_serial->interval(), 500);
    // The timer would fire twice a second, but it must not run while the port is closed.
    EXPECT_FALSE(window.t_serial->isActive());
}

// "Use RS remote" shows whether the port is open, except that an unplugged device keeps the user's
// choice: otherwise the next OK would turn the remote off for good.
TEST(SettingsWindow, AnAbsentRemotePortKeepsTheRemoteChosen)
{
    const struct {
        const char* port;
        bool chosen;
        bool shown;
    } cases[] = {
        {"/nonexistent/ttyUSB9", true, true},
        {"/nonexistent/ttyUSB9", false, false},
        {"/dev/null", true, false},  // present but no serial port: a real failure
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        // A new window for each case keeps the check mark and port state of the previous one out
        // of the result.
        Tf_properties window;
        window.cb_RS->setChecked(c.chosen);
        program_settings::SerialPortSettings settings;
        settings.Port = c.port;
        // Opening fails in all three cases, so the return value alone can't tell an unplugged
        // device from one that is present and unusable.
        EXPECT_FALSE(window.OpenRemotePort(settings));
        // Gets the same port name again, and this is where the check box is settled: a ticked box
        // survives the path that does not exist but is cleared for /dev/null.
        window.ShowSerialSettings(c.port);
        EXPECT_EQ(window.cb_RS->isChecked(), c.shown);
    }
}

// Only the program's window publishes; it publishes at every change, the new kind already while the old
// button is released, and takes its options back when it goes.
TEST(SettingsWindow, ThePublishingWindowsControlsAreTheOptions)
{
    model::Options& options = model::options();
    // A store still held by a window from an earlier test would make the checks below meaningless,
    // so the test stops at once.
    ASSERT_FALSE(options.Known());
    {
        Tf_properties window;
        // Building the window is not enough; the options become known only with PublishOptions().
        EXPECT_FALSE(options.Known());
        window.PublishOptions();
        EXPECT_TRUE(options.VideoSource());
        QString seenAtRelease;
        // In an exclusive set, Qt marks the new button as checked and releases the old one before
        // the new one reports its own toggle. This listener looks at the store in that gap, where
        // neither or both kinds could seem chosen.
        QObject::connect(window.rb_video, &QAbstractButton::toggled, [&](bool on) {
            if (!on)
                seenAtRelease = options.FolderSource() ? "folder" : "other";
        });
        // The rows build on each other. The reference ticked in the second row is still on after
        // the switch to TWAIN in the third, and goes only in the fourth.
        const struct {
            std::function<void()> change;
            bool video, twain, folder, reference;
        } cases[] = {
            {[&] { window.rb_folder->setChecked(true); }, false, false, true, false},
            {[&] { window.cb_vRef->setChecked(true); }, false, false, true, true},
            {[&] { window.rb_twain->click(); }, false, true, false, true},
            {[&] { window.cb_vRef->setChecked(false); }, false, true, false, false},
            {[&] { window.rb_video->setChecked(true); }, true, false, false, false},
        };
        int n = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(n++);
            c.change();
            EXPECT_EQ(options.VideoSource(), c.video);
            EXPECT_EQ(options.TwainSource(), c.twain);
            EXPECT_EQ(options.FolderSource(), c.folder);
            EXPECT_EQ(options.LiveReference(), c.reference);
        }
        // rb_video is released once, in the first row, so the text recorded then is still there
        // after the loop.
        EXPECT_EQ(seenAtRelease, "folder");
        // Each kind of control publishes: a box, the rate list, the base rate and the quality slider.
        window.cb_justfile->setChecked(!window.cb_justfile->isChecked());
        window.cb_playbackFPS->setCurrentText("12");
        window.rse_FPSBase->setValue(30);
        window.rs_prevJPEGQ->setValue(55);
        EXPECT_EQ(options.Values().cb_justfile, window.cb_justfile->isChecked());
        EXPECT_EQ(options.Values().cb_playbackFPS, "12");
        EXPECT_EQ(options.Values().rse_FPSBase, 30);
        EXPECT_EQ(options.Values().rs_prevJPEGQ, 55);
        // Compares the whole set with a fresh reading of the controls, which also catches a change
        // that reached the store under the wrong option.
        EXPECT_TRUE(options.Values() == window.ShownOptions());
    }
    // The block above has destroyed the window, and the values must be back at those of a newly
    // made OptionValues, with nothing of the test's changes left.
    EXPECT_TRUE(options.Values() == model::OptionValues{});
}

// The store's values are shown as they change, kept as the controls took them; every change the user
// makes, in each kind of control, goes back into the store.
TEST(SettingsWindow, ShowsTheStoreAndWritesEveryChangeBack)
{
    model::Options& options = model::options();
    Tf_properties window;
    window.PublishOptions();

    // Starts from a copy of the stored values, so the fields not touched below go back unchanged.
    project_file::ProjectSettings::Properties shown = options.properties();
    shown.cb_bContour = false;
    shown.m_folder[1] = "/pictures/";
    shown.l_flWidth[2] = "640";
    shown.rx_OverlayMaskOpacity = 250;
    options.SetProperties(shown);
    EXPECT_FALSE(window.cb_bContour->isChecked());
    // Arrays count from 0 and controls from 1: m_folder[1] appears in m_folder2, and l_flWidth[2]
    // in l_flWidth3.
    EXPECT_EQ(window.m_folder2->toPlainText(), "/pictures/");
    EXPECT_EQ(window.l_flWidth3->text(), "640");
    EXPECT_EQ(window.rx_OverlayMaskOpacity->value(), 100);
    // The slider ends at 100, so the 250 is cut to 100 and that value is written back. Otherwise
    // the store would hold a number the window does not show.
    EXPECT_EQ(options.properties().rx_OverlayMaskOpacity, 100);
    program_settings::ProgramSettings program = options.Program();
    program.cb_forceexit = !program.cb_forceexit;
    options.SetProgram(program);
    EXPECT_EQ(window.cb_forceexit->isChecked(), program.cb_forceexit);

    // Flipping the present state makes this a real change whatever the default is; setting a box
    // to the state it already has sends no signal.
    window.cb_fmanag->setChecked(!window.cb_fmanag->isChecked());
    EXPECT_EQ(options.Program().cb_fmanag, window.cb_fmanag->isChecked());
    window.cb_rc2->setCurrentIndex(window.cb_rc2->count() - 1);
    // The store keeps the position in the command list, not the command's text.
    EXPECT_EQ(options.Program().cb_rc2, window.cb_rc2->count() - 1);
    // Setting the text is enough to publish it; neither the change handler nor the exit handler is
    // called by the test.
    window.e_proxyW->setText("1024");
    EXPECT_EQ(options.properties().e_proxyW, "1024");
    window.rg_dvresButtons->button(2)->setChecked(true);
    // The stored number is the button's id in the group, the same 2 that button() was asked for.
    EXPECT_EQ(options.properties().rg_dvres, 2);
    window.cb_UseMulti->setChecked(true);
    EXPECT_TRUE(options.grabbing().cb_UseMulti);
    // The option can be read through two views of the store, and both have to show the change.
    EXPECT_TRUE(options.Values().cb_UseMulti);
}

// The capture choices other windows read are the store's: each way the window changes them goes back into
// the store, a change of the store shows in the controls, and without the window there are none.
TEST(SettingsWindow, TheCaptureChoicesAreTheStores)
{
    model::Options& options = model::options();
    EXPECT_TRUE(options.capture() == model::CaptureChoices{});
    {
        Tf_properties window;
        // settingsView() stays null after construction, so a window that does not publish can't be
        // mistaken for the program's own.
        EXPECT_EQ(settingsView(), nullptr);
        window.PublishOptions();
        EXPECT_EQ(settingsView(), &window);
        // Changed in step with the window below. Comparing the whole structure after each step
        // shows the intended change and also that the other choices were left alone.
        model::CaptureChoices expected = options.capture();
        EXPECT_TRUE(expected.cb_Preview);
        EXPECT_EQ(expected.CameraBinding, (std::array<qint32, 4>{0, 1, 2, 3}));
        side_files::ExposureSettings table;
        table.rows = {{"Exposure (Right)", "1/8"}, {"Correct (Left)", "1/4"}};
        table.delay = 3;
        // Each case pairs an action on the window with its expected effect on the store. They run
        // in order on one window: "a Tv set" needs the row added just before it.
        const struct {
            const char* what;
            std::function<void()> change;
            std::function<void(model::CaptureChoices&)> expect;
        } cases[] = {
            {"preview", [&] { window.cb_Preview->setChecked(false); }, [](auto& c) { c.cb_Preview = false; }},
            {"black frames", [&] { window.cb_preventBlack->setChecked(true); }, [](auto& c) { c.cb_preventBlack = true; }},
            {"manual cycle", [&] { window.rb_exposureManual->setChecked(true); }, [](auto& c) { c.rb_exposureManual = true; }},
            {"delay", [&] { window.se_exposureDelay->setValue(2.5); }, [](auto& c) { c.se_exposureDelay = 2.5; }},
            {"a row added", [&] { window.lv_exposures->addRow("Exp1", 0, {"1/60"}); },
             [](auto& c) { c.lv_exposures = {{"Exp1", "1/60"}}; }},
            {"a Tv set", [&] { window.lv_exposures->setSubItem(0, 0, "1/30"); },
             [](auto& c) { c.lv_exposures[0].tv = "1/30"; }},
            {"a table shown", [&] { window.ShowExposures(table); },
             [&](auto& c) {
                 // Showing a table replaces all three parts at once: the added row gives way to
                 // the two of the table, the manual cycle ticked earlier is switched off, and the
                 // delay goes from 2.5 to 3.
                 c.lv_exposures = table.rows;
                 c.rb_exposureManual = false;
                 c.se_exposureDelay = 3;
             }},
            {"the rows cleared", [&] { window.lv_exposures->clearRows(); }, [](auto& c) { c.lv_exposures.clear(); }},
            {"cameras rebound",
             [&] {
                 // The swap needs two streams; with one, the choice would be put back and the
                 // binding would stay as it was.
                 model::streams().SetFolderStreamCount(2);
                 window.cb_camF2->setCurrentIndex(0);
                 window.CameraBindingChange();
             },
             [](auto& c) { c.CameraBinding = {1, 0, 2, 3}; }},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            c.change();
            c.expect(expected);
            EXPECT_TRUE(options.capture() == expected);
        }

        // The five fields set below differ from what the window shows at this point, so a control
        // that is not refreshed will fail its check.
        model::CaptureChoices stored = expected;
        stored.cb_Preview = true;
        stored.lv_exposures = {{"Exp2", "1/8"}};
        stored.rb_exposureManual = true;
        stored.se_exposureDelay = 1.25;
        stored.CameraBinding = {3, 2, 1, 0};
        options.SetCapture(stored);
        EXPECT_TRUE(window.cb_Preview->isChecked());
        ASSERT_EQ(window.lv_exposures->rowCount(), 1);
        EXPECT_EQ(window.lv_exposures->caption(0), "Exp2");
        // The window keeps the rows in Exposures as well as in the list widget, and both have to
        // follow the store.
        EXPECT_EQ(window.Exposures.rows, stored.lv_exposures);
        EXPECT_TRUE(window.rb_exposureManual->isChecked());
        // Exact comparison works because 1.25 has an exact binary form and fits the box's three
        // decimals.
        EXPECT_EQ(window.se_exposureDelay->value(), 1.25);
        EXPECT_EQ(window.CameraBinding, stored.CameraBinding);
        // Filling the controls can send their change signals while others still show old values.
        // The store must come out as it was set, not with old values written back over it.
        EXPECT_TRUE(options.capture() == stored);
    }
    EXPECT_TRUE(options.capture() == model::CaptureChoices{});
    EXPECT_EQ(settingsView(), nullptr);
    // Puts back the stream count that the camera case set to 2.
    ResetProgramState();
}
