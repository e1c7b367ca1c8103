/*
 * Asks for confirmation and deletes the workspace chosen in cb_ws. b_delClick deletes through
 * storage_plan first and only then removes the menu item and the list entry and saves the program
 * settings. The list is filled from outside, and windows_ has to be set with SetWindows before a
 * deletion can take place.
 */
#include "project/delete_workspace_window.h"

#include "core/main_menu_state.h"
#include "core/my_dialogs.h"
#include "project/persistence_window.h"
#include "project/project_host.h"
#include "project/storage_plan.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

Tf_delWS::Tf_delWS(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setObjectName("f_delWS");
    setWindowTitle("Delete Workspace");
    setAttribute(Qt::WA_QuitOnClose, false);

    cb_ws = new QComboBox(this);
    cb_ws->setObjectName("cb_ws");
    b_del = new QPushButton("&Delete", this);
    b_del->setObjectName("b_del");
    Button1 = new QPushButton("&Cancel", this);
    Button1->setObjectName("Button1");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(b_del);
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cb_ws);
    layout->addLayout(buttons);

    connect(b_del, &QPushButton::clicked, this, &Tf_delWS::b_delClick);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

void Tf_delWS::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Starts each showing on the first name; -1 is Qt's index for no selection when the list is empty.
void Tf_delWS::FormShow()
{
    cb_ws->setCurrentIndex(cb_ws->count() > 0 ? 0 : -1);
}

void Tf_delWS::b_delClick()
{
    // Copied first, because removing the entry below changes the combo box's current text.
    const QString name = cb_ws->currentText();
    if (myDialogs::MessageDlg(storage_plan::DeleteWorkspacePrompt + name, myDialogs::mtConfirmation,
                              myDialogs::mbYesNo, 0) == myDialogs::mrYes &&
        windows_.io) {
        // A file that cannot be deleted keeps its menu item and its entry, so that nothing claims it is gone.
        if (const platform::FileResult deleted = storage_plan::DeleteWorkspace(windows_.io->m_workspace, name); !deleted) {
            myDialogs::MessageDlg(deleted.error, myDialogs::mtError, myDialogs::mbOKOnly, 0);
        } else {
            projectHost().RemoveWorkspaceItem(name);
            cb_ws->removeItem(cb_ws->currentIndex());
            // A failed save is only reported; the deletion and the removed menu item stand.
            if (const platform::FileResult saved = windows_.io->SaveProgramIni(); !saved)
                myDialogs::MessageDlg(saved.error, myDialogs::mtError, myDialogs::mbOKOnly, 0);
        }
    }
    // Checked on every path, also after "No", so the menu command is disabled whenever no
    // workspace is left.
    if (windows_.io && windows_.io->m_workspace.isEmpty())
        mainmenu::menu().SetEnabled(mainmenu::id::Delete1, false);
    // The dialog closes whatever the answer or outcome was, so each deletion needs a new showing.
    accept();
}
