/*
 * Drives the export window through its widgets and reads back the texts, values and colours they
 * end up with. The fixture starts the program, fills the global frame model with ten frames and
 * the current sequence with 720 x 576, and shows the form. Model changes come before FormShow,
 * because the expected values follow the model as it stood when the form was shown. Answers to
 * file and message dialogs are prepared before the click that asks for them.
 */
#include "export/export_window.h"

#include "app/forms.h"
#include "app/main_window.h"
#include "core/dialog_responder.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "platform/shell.h"
#include "project/settings_window.h"
#include "tests/support/fakes.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

class ExportWindowControls : public testkit::ProgramFixture {
protected:
    Tf_expFrames* w = nullptr;

    void SetUp() override
    {
        ProgramFixture::SetUp();
        StartProgram();
        model::frames().SetFiles({"a0001.jpg", "a0002.jpg", "a0003.jpg", "a0004.jpg", "a0005.jpg", "a0006.jpg",
                                  "a0007.jpg", "a0008.jpg", "a0009.jpg", "a0010.jpg"});
        // The count is set apart from the file list and has to match it; RangeStepAndCount expects
        // this 10 as the end of the range.
        model::frames().SetFrameListCount(10);
        model::playback().SetFirstFrameNumber(1);
        testkit::EditCurrentSequence([](TSequence& s) {
            s.file.Extension = ".jpg";
            s.file.Width = 720;
            s.file.Height = 576;
        });
        // The window is a global of the program, read only after StartProgram; the fixture borrows
        // the pointer and does not delete it.
        w = f_expFrames;
        w->FormShow();
        w->rb_transform->click();
    }
};

// After an export "open folder" opens the last AVI's folder in the file manager, or the home folder.
TEST_F(ExportWindowControls, OpenFolderOpensTheExportsFolderInTheFileManager)
{
    testkit::FakeShell shell;
    // Declared after the fake, so the guard goes first when the test ends; the fake has to outlive
    // it and both clicks.
    platform::ScopedFake<platform::Shell> guard(shell);
    const QString folder = testkit::MakeFolder(testkit::TestFolder() + "films");
    w->LastTarget = folder + "clip.avi";
    w->b_playAVIClick();
    w->LastTarget.clear();
    w->b_playAVIClick();
    EXPECT_EQ(shell.folders, (QStringList{QFileInfo(folder + "clip.avi").absolutePath(), QDir::homePath()}));
    EXPECT_TRUE(shell.files.isEmpty());
}

// A file that is no colour preset leaves the controls as they are and says so, instead of setting them to
// the defaults without a word.
TEST_F(ExportWindowControls, LoadingAFileThatIsNoPresetSaysSoAndChangesNothing)
{
    const QString file = testkit::TestFolder() + "notes.evf";
    testkit::WriteFile(file, "[Other]\r\nrs_br=9\r\n");
    // 12 differs from the 9 in the file, so a value taken from the wrong section would show at the
    // end.
    w->rs_br->setValue(12);
    myDialogs::Responder().SetFileAnswer("", file);
    const QString said = "This is not an EVF Gain Settings file:\n\r" + file;
    myDialogs::Responder().SetAnswer(said, myDialogs::mbOK);
    w->b_loadClick();
    EXPECT_EQ(testkit::AskedTexts().filter("EVF Gain Settings"), QStringList{said});
    EXPECT_EQ(w->rs_br->value(), 12);
}

TEST_F(ExportWindowControls, PresetsFillTheSizeAndTheSeparatorSelectsTheRowBelow)
{
    w->cb_presets->setCurrentText("NTSC DV");
    EXPECT_EQ(w->e_tw->text(), "720");
    EXPECT_EQ(w->e_th->text(), "480");
    EXPECT_EQ(w->e_faw->text(), "27");
    EXPECT_EQ(w->e_fah->text(), "20");
    EXPECT_EQ(w->cb_playbackFPS->currentText(), "29.97");
    // The caption is the ratio of the pixels, 720:480 = 3:2, while the frame aspect fields hold
    // 27:20 apart from it.
    EXPECT_EQ(w->cb_lockAsp->text(), "Lock aspect 3:2");
    EXPECT_TRUE(w->cb_lockAsp->isEnabled());

    // The number depends on the order of the rows: choosing index 9 ends on PAL D1/DV, and a
    // preset inserted above would move it.
    w->cb_presets->setCurrentIndex(9);
    EXPECT_EQ(w->cb_presets->currentText(), "PAL D1/DV");
    EXPECT_EQ(w->e_th->text(), "576");

    w->cb_presets->setCurrentIndex(0);
    EXPECT_FALSE(w->cb_lockAsp->isEnabled()) << "no lock for a custom size";
}

TEST_F(ExportWindowControls, FirstValuesAreTheProjectsSizeAndRateUntilTheUserChoosesTheirOwn)
{
    const auto shows = [this](const char* preset, const char* width, const char* height, const char* aw,
                              const char* ah, const char* rate) {
        EXPECT_EQ(w->cb_presets->currentText(), preset);
        EXPECT_EQ(w->e_tw->text(), width);
        EXPECT_EQ(w->e_th->text(), height);
        EXPECT_EQ(w->e_faw->text(), aw);
        EXPECT_EQ(w->e_fah->text(), ah);
        EXPECT_EQ(w->cb_playbackFPS->currentText(), rate);
    };
    // No export.ini: the sequence's 720 x 576 at the project's rate.
    shows("Custom", "720", "576", "5", "4", "24");
    EXPECT_TRUE(w->cb_lockAsp->isChecked());

    // Closed as shown: the next project shows its own film.
    w->FormClose();
    // The rate follows the project's settings window and the size follows the sequence, so both
    // change before the form is shown again; 1280 x 720 divided by 80 is 16:9.
    f_properties->cb_playbackFPS->setCurrentText("25");
    testkit::EditCurrentSequence([](TSequence& s) {
        s.file.Width = 1280;
        s.file.Height = 720;
    });
    w->FormShow();
    shows("Custom", "1280", "720", "16", "9", "25");

    // A preset the user picks is theirs in every project.
    w->cb_presets->setCurrentText("PAL D1/DV");
    w->FormClose();
    testkit::EditCurrentSequence([](TSequence& s) {
        s.file.Width = 640;
        s.file.Height = 480;
    });
    w->FormShow();
    shows("PAL D1/DV", "720", "576", "4", "3", "25");
}

TEST_F(ExportWindowControls, TypingASizeWithTheLockSetsTheOtherSide)
{
    struct Case {
        const char* preset;
        bool widthTyped;
        const char* typed;
        const char* other;
    };
    // The computed side is cut, not rounded: 1280 / (16/9) gives 720, while 4/3 x 576 falls just
    // below 768 and gives 767.
    const Case cases[] = {
        {"HDTV 24", true, "1280", "720"},
        {"HDTV 24", false, "1080", "1919"},  // 16/9 as a double times 1080 lies just below 1920
        {"NTSC Square Pixel", false, "576", "767"},
        {"NTSC Square Pixel", true, "720", "540"},
    };
    for (const Case& c : cases) {
        // The preset is chosen anew for each case, because typing has made the last one custom and
        // a custom size has no lock.
        w->cb_presets->setCurrentText(c.preset);
        w->cb_lockAsp->setChecked(true);
        QLineEdit* typed = c.widthTyped ? w->e_tw : w->e_th;
        {
            QSignalBlocker quiet(typed);  // the same text again would be no change
            typed->clear();
        }
        // The blocker ended with its scope, so this is the change the window reacts to; setText
        // emits textChanged but not textEdited.
        typed->setText(c.typed);
        EXPECT_EQ((c.widthTyped ? w->e_th : w->e_tw)->text(), c.other) << c.preset << " " << c.typed;
        EXPECT_EQ(w->cb_presets->currentIndex(), 0) << "typing makes the preset custom";
    }
    w->e_tw->setText("12a4");
    EXPECT_EQ(w->e_tw->text(), "124") << "only digits";
    w->e_faw->setText("0");
    EXPECT_EQ(w->e_faw->text(), "1");
}

TEST_F(ExportWindowControls, RangeStepAndCount)
{
    EXPECT_EQ(w->rse_from->value(), 1);
    EXPECT_EQ(w->rse_to->value(), 10);
    EXPECT_EQ(w->l_frexp->text(), "10");
    // The count is (to - from) / step + 1 in whole numbers: (10 - 1) / 3 + 1 = 4.
    w->rse_step->setValue(3);
    EXPECT_EQ(w->l_frexp->text(), "4") << "positions 1, 4, 7, 10";
    EXPECT_EQ(w->l_step->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    w->rse_step->setValue(1);
    EXPECT_EQ(w->l_step->palette().color(QPalette::WindowText), QColor(160, 160, 160));
    // The end is lowered first, so the 6 set next lies beyond it and is pulled back to 4.
    w->rse_to->setValue(4);
    w->rse_from->setValue(6);
    EXPECT_EQ(w->rse_from->value(), 4) << "from stays at most to";
    w->rb_all->click();
    EXPECT_EQ(w->rse_to->value(), 10);
    EXPECT_EQ(ExportFrameCount, 10);

    // One frame: from 1, to 1, one frame to export.
    model::frames().SetFiles({"a0001.jpg"});
    model::frames().SetFrameListCount(1);
    w->FormShow();
    EXPECT_EQ(w->rse_from->value(), 1);
    EXPECT_EQ(w->rse_to->value(), 1);
    EXPECT_EQ(w->l_frexp->text(), "1");
    EXPECT_EQ(w->l_seqCount->text(), "1 frame");
}

TEST_F(ExportWindowControls, MarksNeedBlackFramesOnBothSides)
{
    w->cb_addMarks->click();
    EXPECT_EQ(w->rse_blackBefore->value(), 1);
    EXPECT_EQ(w->rse_blackAfter->value(), 1);
    // Taking the black frames away on one side is enough to untick the marks.
    w->rse_blackAfter->setValue(0);
    EXPECT_FALSE(w->cb_addMarks->isChecked());
}

}  // namespace
