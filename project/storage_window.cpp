/*
 * Shows the free space of the listed drives as one sum and, on its button, settles the program
 * settings and saves them through f_io. Existing settings are read first; without a settings file
 * the user and lists start afresh.
 */
#include "project/storage_window.h"

#include "core/talmo_str.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/session.h"
#include "model/startup.h"
#include "platform/drives.h"
#include "project/persistence_window.h"

#include <QFileInfo>
#include <QLabel>
#include <QTimer>

bool AllDrivesListed = false;

Tf_Storage::Tf_Storage(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("f_Storage");
    setAttribute(Qt::WA_QuitOnClose, false);

    l_prjFree = new QLabel(this);
    l_prjFree->setObjectName("l_prjFree");
    t_storage = new QTimer(this);
    t_storage->setObjectName("t_storage");
    t_storage->start(1000);

    model::project().SetLocation({});
    FormShow();
}

void Tf_Storage::FormShow()
{
    lv_drives = storage_plan::DriveRows(platform::Drives::current().list());
    l_prjFree->setText(talmo_str::SizeToText(storage_plan::TotalFree(lv_drives)));
}

void Tf_Storage::Button1Click()
{
    if (!f_io)
        return;
    if (QFileInfo::exists(model::startup().ProgramFolder() + "Zoetrix.ini")) {
        // Leaving here keeps a settings file that could not be read from being overwritten by the
        // save below.
        if (!f_io->ReadProgramIni())
            return;
    } else {
        model::startup().SetCurrentUser(QStringLiteral("Default"));
        f_io->FillUserLists();
        f_io->m_lastTen.clear();
        f_io->m_workspace.clear();
    }
    const storage_plan::StorageLists lists = storage_plan::AcceptedLists(
        model::session().ProjectsRoot(), model::project().ProjectsLocation(), model::project().ProjectName());
    // Assigned after the read, so these values are the ones saved.
    f_io->m_projects = lists.projects;
    f_io->m_last = lists.last;
    // After a failed save the timer runs on and CloseAllowed is not set.
    if (!f_io->SaveProgramIni())
        return;
    t_storage->stop();
    CloseAllowed = true;
}
