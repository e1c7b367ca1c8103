/*
 * Checks how a Tf_io object carries a project between its file on disk, its own string lists and
 * the global model. The fixture starts from a reset program state with a committed project named
 * Clay Walk; a test then fills the model and lists, or the file, and runs a save, a read, a new
 * project or a reset. The outcome is checked on the other side: as lines in the file, as model
 * values or as checks in the menu. Where a box is expected, its answer is registered before the
 * failing call, and the test then looks at what is left in the lists and on disk.
 */
#include "model/options.h"
#include "model/sequences.h"
#include "project/persistence_window.h"

#include "app/forms.h"
#include "app/main_window.h"
#include "core/my_dialogs.h"
#include "core/project_place.h"
#include "core/text_file.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "capture/evf_gain_window.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/session.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/test_env.h"

#include <QCheckBox>
#include <QDir>
#include <gtest/gtest.h>

namespace {

// Turns a QString into a std::string, which gtest prints as readable text when a comparison fails.
std::string S(const QString& text) { return text.toStdString(); }

// Gives each test its own Tf_io on top of global state that is reset before and after it, so model
// values set by one test do not reach the next.
class ProjectFileWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramState();
        // The folder has to exist before the commit's project file can be written; from here on
        // ProjectFile() names Clay Walk.kvo inside it.
        testkit::CommitProject(testkit::MakeFolder(testkit::TestFolder() + "/Clay Walk"));
    }
    void TearDown() override
    {
        // A test may have pointed this global at a form on its own stack. That form is already
        // destroyed when TearDown runs, so the pointer is cleared before the reset can follow it.
        Form1 = nullptr;
        ResetProgramState();
    }
    Tf_io io;
};

}  // namespace

TEST_F(ProjectFileWindow, SaveWritesTheVariablesAndMemosWithCrLf)
{
    model::options().SetCaptureFps(25);
    model::display().SetMixValue(90);
    model::streams().SetVideoDeviceName(0, "USB Video");
    model::sequences().SetLastSequenceNumber(3);
    // The list holds bare values by position, the name first; the save puts the key in front and
    // writes name=Clay Walk.
    io.m_project = {"Clay Walk"};
    io.m_sequences = {"/p/a_seq/a0001.jpg|3|a|10|95|1|3|"};
    ASSERT_TRUE(io.SaveProject());

    const QByteArray bytes = testkit::ReadFile(model::project().ProjectFile());
    EXPECT_TRUE(bytes.startsWith("[PROGRAM]\r\nPraxinor=2025.07\r\n[PROJECT]\r\nname=Clay Walk\r\n"));
    // Every CRLF pair contains one LF, so equal counts mean that no line ends in a bare LF.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    const QStringList lines = text_file::Read(model::project().ProjectFile()).lines;
    // After a save m_all holds the same lines, in the same order, as the file.
    EXPECT_EQ(lines, io.m_all);
    for (const char* line : {"cfps=25", "custmix=90", "refdev0=USB Video", "index=3",
                             "/p/a_seq/a0001.jpg|3|a|10|95|1|3|"})
        EXPECT_TRUE(lines.contains(line)) << line;
}

TEST_F(ProjectFileWindow, ReadAppliesToTheVariablesAndTheMainMenu)
{
    TForm1 form;
    // The read sets menu checks and the save takes them from there, so a main form must be in
    // place before either runs.
    Form1 = &form;
    testkit::WriteFile(model::project().ProjectFile(),
                       "[PROGRAM]\r\nPraxinor=2025.07\r\nbuild=1\r\n[PROJECT]\r\nname=Clay Walk\r\n"
                       "size=12\r\nmarkers=0\r\n16_9=2\r\ncfps=30\r\ncustmix=64\r\nsafearea=0\r\n"
                       "grid_v=1\r\nfolder_path0=/Media/Card|\r\nsource=f\r\nnew_key=7\r\n"
                       "[SEQUENCES]\r\nindex=0\r\n");
    ASSERT_TRUE(io.ReadProjectSettings(model::project().ProjectFile(), false));
    EXPECT_EQ(io.m_Program, (QStringList{"Praxinor=2025.07", "build=1"}));
    // The four values name, size, markers and 16_9 are stored without their keys, in that order.
    EXPECT_EQ(io.m_project, (QStringList{"Clay Walk", "12", "0", "2"}));
    // A key the reader does not know is set aside whole, so that the next save can write it again.
    EXPECT_EQ(io.m_projectKept, QStringList{"new_key=7"});
    EXPECT_DOUBLE_EQ(io.FileVersion(), 2025.07);
    // The single line cfps=30 feeds three values: the capture rate, the base rate and the instant
    // playback rate.
    EXPECT_EQ(model::options().CaptureFps(), 30);
    EXPECT_EQ(model::options().FpsBase(), 30);
    EXPECT_EQ(model::playback().InstantPlaybackFps(), 30);
    EXPECT_EQ(model::display().MixValue(), 64);
    EXPECT_TRUE(model::session().ApplyingProjectSettings());
    // The bar that ends the stored entry is cut off and a closing slash added: /Media/Card| is
    // read as /Media/Card/, and the save below writes it as /Media/Card/|.
    EXPECT_EQ(S(io.Settings.WatchedFolders[0]), "/Media/Card/");
    EXPECT_FALSE(form.MenuItem(mainmenu::id::SafeArea1)->isChecked());
    EXPECT_TRUE(form.MenuItem(mainmenu::id::ShowGrid1)->isChecked());
    EXPECT_TRUE(form.MenuItem(mainmenu::id::ShowDraw1)->isChecked());

    // The next save writes the menu's checks and the lines it did not know.
    form.MenuItem(mainmenu::id::ShowGrid1)->setChecked(false);
    ASSERT_TRUE(io.SaveProject());
    const QStringList lines = text_file::Read(model::project().ProjectFile()).lines;
    // Index 2 is right below the version line, so an extra [PROGRAM] line also keeps its place.
    EXPECT_EQ(lines.at(2), "build=1");
    for (const char* line : {"safearea=0", "grid_v=0", "new_key=7", "folder_path0=/Media/Card/|"})
        EXPECT_TRUE(lines.contains(line)) << line;
}

TEST_F(ProjectFileWindow, PreviewReadLeavesTheOtherSettings)
{
    testkit::WriteFile(model::project().ProjectFile(),
                       "[PROGRAM]\r\nPraxinor=2025.07\r\n[PROJECT]\r\nname=Other\r\nsize=12\r\n"
                       "markers=1\r\n16_9=0\r\ncfps=50\r\ncustmix=64\r\n");
    // With true as second argument the name and the capture rate are taken from the file, but
    // custmix=64 is not applied: the mix value stays 127.
    ASSERT_TRUE(io.ReadProjectSettings(model::project().ProjectFile(), true));
    EXPECT_EQ(io.m_project.value(0), "Other");
    EXPECT_EQ(model::options().CaptureFps(), 50);
    EXPECT_EQ(model::display().MixValue(), 127);
    EXPECT_EQ(model::playback().InstantPlaybackLiveTicks(), 25);
}

TEST_F(ProjectFileWindow, UnreadableFileFailsAndAppliesNothing)
{
    // A line left from earlier use shows that the list is emptied even when the file cannot be
    // read.
    io.m_sequences = {"old line"};
    const platform::FileResult read = io.ReadProjectSettings(model::project().ProjectFolder() + "missing.kvo", false);
    EXPECT_FALSE(read.ok);
    EXPECT_FALSE(read.error.isEmpty());
    EXPECT_TRUE(io.m_sequences.isEmpty());
    EXPECT_EQ(model::playback().InstantPlaybackLiveTicks(), 25);
    EXPECT_EQ(io.FileVersion(), 0);
}

TEST_F(ProjectFileWindow, NewProjectCreatesTheFile)
{
    // A marker of the previous project must not reach the new one: the file ends with an empty
    // marker section and the list is cleared.
    io.m_markers = {"Old|1|1|1|1|1"};
    ASSERT_TRUE(io.NewProject(project_place::OfFolder(model::project().ProjectFolder())));
    const QStringList lines = text_file::Read(model::project().ProjectFile()).lines;
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"[PROGRAM]", "Praxinor=2025.07", "[PROJECT]", "name=Clay Walk"}));
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"[MARKERS]", "index=0"}));
    EXPECT_TRUE(io.m_markers.isEmpty());
    EXPECT_EQ(io.m_Program, QStringList{"Praxinor=2025.07"});
}

TEST_F(ProjectFileWindow, ANewProjectThatCannotBeWrittenLeavesTheOpenProjectsMemos)
{
    myDialogs::Responder().SetAnswer("The project file could not be saved", myDialogs::mbOK);
    io.m_project = {"Clay Walk"};
    io.m_sequences = {"/p/a_seq/a0001.jpg|3|a|10|95|1|3|"};
    // The folder in this path is never created, so the write fails; the lists and the committed
    // place must still be those of Clay Walk.
    const ProjectPlace elsewhere = project_place::Of(model::project().ProjectFolder() + "missing folder/", "Other");
    EXPECT_FALSE(io.NewProject(elsewhere));
    EXPECT_EQ(io.m_project, QStringList{"Clay Walk"});
    EXPECT_EQ(io.m_sequences, QStringList{"/p/a_seq/a0001.jpg|3|a|10|95|1|3|"});
    EXPECT_EQ(model::project().ProjectFile(), model::project().ProjectFolder() + "Clay Walk.kvo");
}

TEST_F(ProjectFileWindow, FailedSaveIsReportedAndKeepsWhatIsOnDisk)
{
    myDialogs::Responder().SetAnswer("The project file could not be saved", myDialogs::mbOK);
    // The target is a folder: the new file cannot take its place.
    testkit::MakeFolder(model::project().ProjectFile(), {"keep.txt"});
    EXPECT_FALSE(io.SaveProject());
    EXPECT_TRUE(QFileInfo::exists(model::project().ProjectFile() + "/keep.txt"));
    // No folder at all.
    ProjectPlace gone = model::project().Place();
    gone.file = model::project().ProjectFolder() + "gone/Clay Walk.kvo";
    // Committing only changes where the model points. The missing folder is noticed when the save
    // tries to write.
    model::project().Commit(gone);
    EXPECT_FALSE(io.SaveProject());
    // QDir::Files leaves out the folder standing at the project file's path, so an empty list
    // means that neither failed save left a partly written file behind.
    EXPECT_EQ(QDir(model::project().ProjectFolder()).entryList(QDir::Files), QStringList{});

    const auto& boxes = myDialogs::Responder().AskedBoxes();
    // One box for each failed save. This is an ASSERT because the at() calls below need both
    // entries.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.at(0).kind, myDialogs::mtError);
    EXPECT_TRUE(boxes.at(1).text.contains("gone")) << S(boxes.at(1).text);
}

// A project's reset switches the live-view gain window's correction off, in the window and in what the
// next save writes.
TEST_F(ProjectFileWindow, AResetSwitchesTheLiveViewCorrectionOff)
{
    Tf_evfgain gain;
    gain.cb_gain->setChecked(true);
    // Makes sure that ticking the box reached the options, so the false values below are the work
    // of the reset.
    ASSERT_TRUE(model::options().evfGain().cb_gain);
    io.ResetForProject(true);
    EXPECT_FALSE(gain.cb_gain->isChecked());
    EXPECT_FALSE(model::options().evfGain().cb_gain);
    EXPECT_FALSE(io.Settings.evfGain.cb_gain);
}
