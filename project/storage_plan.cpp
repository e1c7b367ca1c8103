/*
 * Turns drive data, typed names and folder locations into captions, paths and messages, and makes
 * two kinds of change on disk: creating a new item's folder and deleting a workspace file.
 * DriveRows builds the rows once; the total, the dialog entries and the choice of the emptiest
 * drive then work from those rows without asking the platform again. Paths are mostly plain joins,
 * so a location has to end in a slash before a name is added to it. Nothing is remembered between
 * calls, and DeleteWorkspace alone changes a list of the caller's.
 */
#include "project/storage_plan.h"

#include "core/file_stamp.h"
#include "core/path_codec.h"
#include "core/talmo_str.h"
#include "project/container_plan.h"
#include "project/sequence_table.h"
#include "project/workspace_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace storage_plan {

QList<DriveRow> DriveRows(const QList<platform::Drive>& drives)
{
    QList<DriveRow> rows;
    for (const platform::Drive& d : drives) {
        DriveRow row;
        row.caption = d.base + " [" + d.label.toUpper() + "]";
        // Removable is tested first, so a drive that is both removable and on the network is
        // marked only REMOVABLE.
        if (d.removable)
            row.caption += QStringLiteral("  REMOVABLE  ");
        else if (d.network)
            row.caption += QStringLiteral("  NETWORK  ");
        row.capacity = talmo_str::SizeToText(d.totalBytes);
        row.freeSpace = talmo_str::SizeToText(d.freeBytes);
        // The byte counts stay with the row because TotalFree and MostFreeRow calculate with them;
        // the two size texts are for display.
        row.drive = d;
        rows.append(row);
    }
    return rows;
}

qint64 TotalFree(const QList<DriveRow>& rows)
{
    qint64 total = 0;
    for (const DriveRow& row : rows)
        total += row.drive.freeBytes;
    return total;
}

QString StorageEntry(const DriveRow& row)
{
    return row.caption + " (free:" + row.freeSpace + ")";
}

int MostFreeRow(const QList<DriveRow>& rows)
{
    int best = -1;
    // The test for best < 0 takes the first row even with 0 bytes free and keeps rows[-1] from
    // being read. Free bytes of 5, 9, 9 give index 1, since an equal value does not replace the
    // earlier one.
    for (int i = 0; i < rows.size(); ++i)
        if (best < 0 || rows[i].drive.freeBytes > rows[best].drive.freeBytes)
            best = i;
    return best;
}

NameDialogLook LookOf(int mode, const QDateTime& now, const QString& projectName)
{
    switch (mode) {
    case FolderMode:
        return {"New folder name", "Please enter name for new folder.", "Folder name:", "New Folder", true, {}};
    case ContainerMode:
        return {"Save a Copy to Container", "Please enter name for new file.", "File name:",
                SafeName(file_stamp::DateTimeText(now) + "_" + projectName), false, "Current project drive"};
    case WorkspaceMode:
        return {"Save Workspace", "Please enter name for new workspace.", "Workspace name:", "Workspace", false,
                "Application"};
    // Takes ProjectMode and also any number without a case of its own, such as 2.
    default:
        return {"New project name", "Please enter name for new project.", "Project name:", "Untitled_Project", true,
                {}};
    }
}

QString SafeName(const QString& typed) { return sequence_table::SafeName(typed); }

QString ContainerFileExistsMessage(const QString& name)
{
    return "File " + name + " already exists. Please enter other name.";
}

QString ProjectExistsMessage(const QString& name)
{
    return "Project " + name + " already exists. Please enter other name.";
}

QString WorkspaceFile(const QString& workspacesFolder, const QString& name)
{
    // A typed name never leaves the workspaces folder.
    QString safe = name;
    safe.replace(u'/', u'_').replace(u'\\', u'_');
    // These two names hold no slash and so pass the replacement above unchanged; fill keeps the
    // length, so ".." gives "__.aws".
    if (safe == u"." || safe == u"..")
        safe.fill(u'_');
    return path_codec::WithSlash(workspacesFolder) + safe + ".aws";
}

QString UserContainerFolder(const QString& projectFolder)
{
    return container_plan::ContainerFolder(projectFolder, container_plan::UserFolder);
}

QString ContainerCopyFile(const QString& projectFolder, const QString& name)
{
    return UserContainerFolder(projectFolder) + talmo_str::ChangeExt(name, QStringLiteral(".kvo"));
}

QString NewItemLocation(bool allDrivesListed, const QString& driveBase, const QString& projectsRoot,
                        const QString& projectsLocation)
{
    // Only the drive base is given a slash; the root must bring its own at the end, as
    // CreateNewItemFolder appends the name directly. "/mnt/d" and "Projects/" give
    // "/mnt/d/Projects/".
    return allDrivesListed ? path_codec::WithSlash(driveBase) + projectsRoot : projectsLocation;
}

FolderPlan CreateNewItemFolder(const QString& location, const QString& name,
                               const std::function<void()>& onLocationReady)
{
    FolderPlan plan;
    // Set before the checks, so the caller gets the intended path with a failed step too.
    plan.folder = location + name + "/";
    // Only a folder of its own: an empty or relative location would put the new folder wherever the
    // program happens to run.
    if (!QDir::isAbsolutePath(location)) {
        plan.step = FolderStep::LocationFailed;
        return plan;
    }
    // Only a folder counts as existing. A plain file of that name passes here and makes mkdir fail
    // below, which reports FolderFailed.
    if (QFileInfo(location + name).isDir()) {
        plan.step = FolderStep::Exists;
        return plan;
    }
    if (!QFileInfo(location).isDir() && !QDir().mkpath(location)) {
        plan.step = FolderStep::LocationFailed;
        return plan;
    }
    // Runs also when the location was already there, and its effects remain if the mkdir after it
    // fails.
    if (onLocationReady)
        onLocationReady();
    plan.step = QDir().mkdir(location + name) ? FolderStep::Created : FolderStep::FolderFailed;
    return plan;
}

QString FolderStepMessage(FolderStep step, const QString& name)
{
    switch (step) {
    case FolderStep::Exists:
        return ProjectExistsMessage(name);
    case FolderStep::LocationFailed:
        return LocationErrorMessage;
    case FolderStep::FolderFailed:
        return FolderErrorMessage;
    case FolderStep::Created:
        break;
    }
    return {};
}

QString NewProjectHistory(const QString& name, const QString& projectFile, const QString& user)
{
    return "Creating new project - \"" + name + "\" (" + projectFile + ", user:" + user + ")";
}

QString ContainerCopyHistory(const QString& file)
{
    return "Create user container project file - \"" + file + "\"";
}

StorageLists AcceptedLists(const QString& projectsRoot, const QString& projectsLocation,
                           const QString& projectName)
{
    return {{projectsRoot}, {projectsLocation + projectName + ".kvo"}};
}

platform::FileResult DeleteWorkspace(QStringList& workspaces, const QString& name)
{
    QString file;
    for (const QString& path : workspaces)
        if (workspace_file::WorkspaceCaption(path).compare(name, Qt::CaseInsensitive) == 0) {
            file = path;
            break;
        }
    if (file.isEmpty())
        return platform::FileResult::success();
    // A file already gone from disk is no failure, so its stale entry is still dropped. When the
    // removal fails, the list is left as it was and keeps naming the file.
    if (QFileInfo::exists(file) && !QFile::remove(file))
        return platform::FileResult::failure("Cannot delete \"" + file + "\".");
    workspaces.removeAll(file);
    return platform::FileResult::success();
}

bool CaptionNamesWorkspace(const QString& caption, const QString& name)
{
    // Works on a copy because remove changes the string in place; "&My Work" matches "my work".
    return QString(caption).remove(u'&').compare(name, Qt::CaseInsensitive) == 0;
}

}  // namespace storage_plan
