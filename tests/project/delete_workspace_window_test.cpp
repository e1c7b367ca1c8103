/*
 * Tests deleting a user workspace through its dialog, with the question answered by the dialog
 * responder. A workspace lives in four places: its .aws file, the m_workspace list, the dialog's
 * combo box and the Workspace menu. Confirming must remove it from all of them, and refusing must
 * leave them alone. The main window, persistence window and dialog find each other through global
 * pointers, which the fixture sets and clears.
 */
#include "project/delete_workspace_window.h"

#include "app/forms.h"
#include "app/main_window.h"
#include "core/my_dialogs.h"
#include "model/program_state.h"
#include "model/startup.h"
#include "project/persistence_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QComboBox>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The order in SetUp matters: the settings and workspaces folders are derived from the program
// folder, so that one is set first, and the global pointers are set before the loop adds menu
// items.
class DeleteWorkspace : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgramState();
        model::startup().SetProgramFolder(testkit::ProgramHome());
        model::startup().SetSettingsFolder(model::startup().ProgramFolder() + "settings/");
        model::startup().SetWorkspacesFolder(
            testkit::MakeFolder(model::startup().ProgramFolder() + "workspaces", {"Mine.aws", "Notebook.aws"}));
        Form1 = &form;
        f_io = &io;
        f_delWS = &dialog;
        for (const char* name : {"Mine", "Notebook"}) {
            io.m_workspace.append(model::startup().WorkspacesFolder() + name + ".aws");
            io.AddWorkspaceMenuItem(model::startup().WorkspacesFolder() + name + ".aws");
            // The check keeps a name from being listed twice, which would upset the counts the
            // tests compare.
            if (dialog.cb_ws->findText(name) < 0)
                dialog.cb_ws->addItem(name);  // until the menu routine fills the list itself
        }
    }
    void TearDown() override
    {
        // The pointers are cleared here because the form and both windows are destroyed right
        // after TearDown.
        f_delWS = nullptr;
        f_io = nullptr;
        Form1 = nullptr;
        ResetProgramState();
    }
    // Counts the visible items of the Workspace menu with this caption, ignoring & and case. A
    // count, unlike a yes or no, also shows when a user workspace and a built-in layout share a
    // name.
    int VisibleItems(const QString& caption) const
    {
        int n = 0;
        for (TMenuItem* item : form.MenuItem(mainmenu::id::Workspace1)->items())
            n += item->isVisible() && item->text().remove('&').compare(caption, Qt::CaseInsensitive) == 0;
        return n;
    }

    TForm1 form;
    Tf_io io;
    Tf_delWS dialog;
};

}  // namespace

TEST_F(DeleteWorkspace, YesDeletesTheFileTheEntryAndTheMenuItem)
{
    dialog.FormShow();
    EXPECT_EQ(dialog.cb_ws->currentText(), "Mine");
    // The answer has to be set before the click, since the question is asked inside b_delClick.
    myDialogs::Responder().SetAnswer("Are you sure to delete Workspace Mine", myDialogs::mbYes);
    dialog.b_delClick();

    EXPECT_FALSE(QFileInfo::exists(model::startup().WorkspacesFolder() + "Mine.aws"));
    EXPECT_EQ(io.m_workspace, QStringList{model::startup().WorkspacesFolder() + "Notebook.aws"});
    EXPECT_EQ(dialog.cb_ws->count(), 1);
    EXPECT_EQ(VisibleItems("Mine"), 0);
    // Notebook is still left, so Delete stays available.
    EXPECT_TRUE(form.MenuItem(mainmenu::id::Delete1)->isEnabled());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // The last one: the built-in layout of the same name keeps its item, and Delete is disabled.
    dialog.FormShow();
    // The dialog is shown again first, so the selection has moved on to the remaining entry, which
    // the question names.
    myDialogs::Responder().SetAnswer("Are you sure to delete Workspace Notebook", myDialogs::mbYes);
    dialog.b_delClick();
    EXPECT_TRUE(io.m_workspace.isEmpty());
    EXPECT_EQ(VisibleItems("Notebook"), 1);
    EXPECT_TRUE(form.MenuItem(mainmenu::id::Notebook1)->isVisible());
    EXPECT_FALSE(form.MenuItem(mainmenu::id::Delete1)->isEnabled());
    // Removing the last workspace must not touch the program's own ini file.
    EXPECT_TRUE(QFileInfo::exists(model::startup().ProgramFolder() + "Zoetrix.ini"));
}

TEST_F(DeleteWorkspace, NoKeepsEverything)
{
    dialog.FormShow();
    myDialogs::Responder().SetAnswer("Are you sure to delete Workspace", myDialogs::mbNo);
    dialog.b_delClick();
    // The file, the list, the combo box and the menu are checked one by one, because a deletion
    // that starts before the answer could leave them disagreeing.
    EXPECT_TRUE(QFileInfo::exists(model::startup().WorkspacesFolder() + "Mine.aws"));
    EXPECT_EQ(io.m_workspace.size(), 2);
    EXPECT_EQ(dialog.cb_ws->count(), 2);
    EXPECT_EQ(VisibleItems("Mine"), 1);
    EXPECT_TRUE(form.MenuItem(mainmenu::id::Delete1)->isEnabled());
}
