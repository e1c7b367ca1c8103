/*
 * Drives the window that lists a project's stored versions, previews the selected one and opens it
 * as the project. Each test works on real files which the fixture writes below a freshly committed
 * project. Clicking a radio button or the check box refills the list, selecting a row fills the
 * preview, and b_okClick hands the version to the persistence window reached through f_io. Message
 * boxes are answered by the dialog responder, so an answer must be set before the step that raises
 * the box.
 */
#include "project/container_window.h"

#include "core/dialog_responder.h"
#include "core/my_dialogs.h"
#include "core/text_file.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "project/persistence_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/test_env.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

QStringList Rows(const QTreeWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0);
    return rows;
}

// The project has to be committed before the files are written, because their paths come from
// ProjectFolder(). The two windows are members and so exist before SetUp runs; the list is filled
// only once a test shows the window or clicks a choice.
class ContainerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramState();
        model::startup().SetProgramFolder(testkit::ProgramHome());
        testkit::CommitProject(testkit::MakeFolder(testkit::TestFolder() + "Film"));
        // Each autosave names its one sequence after its day, so the preview and the opened
        // project show which version was read.
        for (int day = 1; day <= 12; ++day)
            testkit::WriteFile(model::project().ProjectFolder() +
                                   QString("container/auto/2025-07-%1 10_00_00_Film.kvo").arg(day, 2, 10, QChar('0')),
                               "[PROGRAM]\r\nPraxinor=2025.07\r\n[PROJECT]\r\nname=Film\r\n[SEQUENCES]\r\nindex=1\r\n/"
                               "p/a0001.jpg|1|day" +
                                   QByteArray::number(day) + "|10|95|1|0|\r\n[BACKGROUNDS]\r\nindex=0\r\n");
        // The second sequence has x where a number belongs, so selecting this version always
        // raises the error box.
        testkit::WriteFile(model::project().ProjectFolder() + "container/user/take.kvo",
                           "[PROGRAM]\r\nPraxinor=2025.07\r\n[PROJECT]\r\nname=Film\r\n[SEQUENCES]\r\nindex=2\r\n/p/a0001.jpg|1|a|10|95|1|0|\r\n"
                           "/p/b0001.jpg|x|b|10|95|1|0|\r\n[BACKGROUNDS]\r\nindex=0\r\n");
        f_io = &io;
    }
    void TearDown() override
    {
        // The members are destroyed after TearDown, so the global pointer is cleared while io
        // still exists.
        f_io = nullptr;
        ResetProgramState();
    }
    void Select(int row)
    {
        // topLevelItem returns null for a row that is not there, so the list must be filled before
        // this is called.
        window.lv_container->topLevelItem(row)->setSelected(true);
    }

    Tf_io io;
    Tf_container window;
};

}  // namespace

TEST_F(ContainerWindow, ListsTheLastTenAutosavesOrAllOrTheUsersCopies)
{
    EXPECT_EQ(window.Subfolder, "auto/");
    window.FormShow();
    const QStringList last = Rows(window.lv_container);
    ASSERT_EQ(last.size(), 10);
    EXPECT_EQ(last.front(), "2025-07-03 10_00_00_Film.kvo") << "the two oldest are left out";
    EXPECT_EQ(last.back(), "2025-07-12 10_00_00_Film.kvo");

    // The click lifts the limit to the last ten. The choice outlasts the switch to the user's
    // copies and back, which is why 12 rows are expected again below.
    window.ds_last5->click();
    EXPECT_EQ(Rows(window.lv_container).size(), 12);

    window.dr_user->click();
    EXPECT_EQ(window.Subfolder, "user/");
    EXPECT_EQ(Rows(window.lv_container), QStringList{"take.kvo"});
    window.dr_auto->click();
    EXPECT_EQ(Rows(window.lv_container).size(), 12);

    // This project has no container folder, so showing the window again must clear the rows of the
    // previous project.
    testkit::CommitProject(testkit::TestFolder() + "no project/");
    window.FormShow();
    EXPECT_TRUE(Rows(window.lv_container).isEmpty());
}

TEST_F(ContainerWindow, SelectingAVersionPreviewsIt)
{
    window.FormShow();
    // The list starts at day 3, so row 9 is day 12, the newest.
    Select(9);
    EXPECT_EQ(window.m_all.value(1), "Praxinor=2025.07");
    EXPECT_EQ(window.m_contents->toPlainText(), "[SEQUENCES]\nday12|10|95|1|0|\n \n[BACKGROUNDS]\n");

    // A bad number ends the preview with an error; what came before stays.
    myDialogs::Responder().SetAnswer("'x' is not a valid integer value", myDialogs::mbOK);
    window.dr_user->click();
    Select(0);
    EXPECT_EQ(window.m_contents->toPlainText(), "[SEQUENCES]\na|10|95|1|0|");
    ASSERT_EQ(myDialogs::Responder().AskedBoxes().size(), 1);
}

TEST_F(ContainerWindow, OpenNeedsASelectedVersion)
{
    window.FormShow();
    // Gives the result a known value, so that a click without a selection can be seen to leave it
    // alone. Showing the window must not select a row by itself.
    window.setResult(0);
    window.b_okClick();
    EXPECT_EQ(window.result(), 0);
    Select(0);
    window.b_okClick();
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(ContainerWindow, OpenReadsTheVersionAsTheProjectAndKeepsNoCopyOfIt)
{
    myDialogs::Responder().Clear();
    window.FormShow();
    Select(9);  // the copy of day 12
    window.b_okClick();
    EXPECT_EQ(io.m_sequences, QStringList{"/p/a0001.jpg|1|day12|10|95|1|0|"});
    // Index 6 is the line after [SEQUENCES] and index=1, so the persistence window holds the full
    // text of the version and not just its sections.
    EXPECT_EQ(io.m_all.value(6), "/p/a0001.jpg|1|day12|10|95|1|0|");
    EXPECT_FALSE(model::session().OpenedFromContainer());
    const QDir autos(model::project().ProjectFolder() + "container/auto/");
    EXPECT_EQ(autos.entryList(QDir::Files).size(), 12) << "no copy of a copy";
    // The project keeps its own file name; were it the path in the container, the next save would
    // overwrite the stored version.
    EXPECT_EQ(model::project().ProjectFile(), model::project().ProjectFolder() + "Film.kvo");

    // The next save makes the version the project's own file.
    ASSERT_TRUE(io.SaveProject());
    EXPECT_TRUE(text_file::Read(model::project().ProjectFile()).lines.contains("/p/a0001.jpg|1|day12|10|95|1|0|"));
    EXPECT_TRUE(myDialogs::Responder().AskedBoxes().isEmpty());
}

TEST_F(ContainerWindow, AVersionThatIsGoneIsReportedAndOpensNothing)
{
    // A recognisable entry that must still be there after the failed opening.
    io.m_sequences = {"/p/kept0001.jpg|1|kept|10|95|1|0|"};
    myDialogs::Responder().SetAnswer("'x' is not a valid integer value", myDialogs::mbOK);
    window.dr_user->click();
    Select(0);
    // The file is removed only after its row was selected, so the window still offers a version
    // that can no longer be read.
    ASSERT_TRUE(QFile::remove(model::project().ProjectFolder() + "container/user/take.kvo"));
    // Drops the box raised by the preview, so that the count below covers the opening alone.
    myDialogs::Responder().Clear();
    myDialogs::Responder().SetAnswer("", myDialogs::mbOK);
    window.b_okClick();
    ASSERT_EQ(myDialogs::Responder().AskedBoxes().size(), 1);
    EXPECT_EQ(myDialogs::Responder().AskedBoxes()[0].kind, myDialogs::mtError);
    EXPECT_EQ(io.m_sequences, QStringList{"/p/kept0001.jpg|1|kept|10|95|1|0|"});
    EXPECT_FALSE(model::session().OpenedFromContainer());
}
