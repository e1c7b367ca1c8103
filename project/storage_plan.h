#pragma once

#include "platform/drives.h"
#include "platform/file_ops.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What the name dialog, the data storage form and the workspace deletion decide: texts, names, the
// folders and files a name leads to, and the steps that create them.
namespace storage_plan {

// --- Drive list of the data storage form
struct DriveRow {
    QString caption;  // "/home/u/ [HOME]", then "  REMOVABLE  " or "  NETWORK  "
    QString capacity;
    QString freeSpace;
    platform::Drive drive;
};
QList<DriveRow> DriveRows(const QList<platform::Drive>& drives);
qint64 TotalFree(const QList<DriveRow>& rows);
// An entry of the name dialog's drive list: the caption + " (free:" + free space + ")".
QString StorageEntry(const DriveRow& row);
// The row with the most free bytes, the first of equal ones; -1 without rows.
int MostFreeRow(const QList<DriveRow>& rows);

// --- Name dialog
enum NameMode { ProjectMode = 0, FolderMode = 1, ContainerMode = 3, WorkspaceMode = 4 };

struct NameDialogLook {
    QString caption;
    QString prompt;
    QString label;
    QString defaultName;
    bool drivesEnabled = true;  // modes 0 and 1 leave this to whether all drives are listed
    QString driveText;          // what the disabled drive list shows in modes 3 and 4
};
// now and projectName make the default name of a container copy.
NameDialogLook LookOf(int mode, const QDateTime& now, const QString& projectName);

// The typed name, file-safe: every character a file name cannot hold, and every control character (a line
// break would split the settings file's lines), becomes "_", so that the name stays inside the folder it
// is put in.
QString SafeName(const QString& typed);

inline const QString NoNameMessage = QStringLiteral("No new name entered.");
inline const QString WorkspaceExistsMessage = QStringLiteral("Workspace already exists.  Overwrite?");
inline const QString LocationErrorMessage = QStringLiteral("Error creating directory. (01)");
inline const QString FolderErrorMessage = QStringLiteral("Error creating directory. (02)");
inline const QString ProjectErrorMessage = QStringLiteral("Error creating new project.");
QString ContainerFileExistsMessage(const QString& name);
QString ProjectExistsMessage(const QString& name);

QString WorkspaceFile(const QString& workspacesFolder, const QString& name);  // + ".aws"
// The user's copies of the project file: <project folder>container/user/.
QString UserContainerFolder(const QString& projectFolder);
// The copy's file: the name with its extension replaced by ".kvo".
QString ContainerCopyFile(const QString& projectFolder, const QString& name);

// The folder a new project or folder goes into: the chosen drive's projects root when all drives are
// listed, else the listed location.
QString NewItemLocation(bool allDrivesListed, const QString& driveBase, const QString& projectsRoot,
                        const QString& projectsLocation);

// Creating a new project's or folder's folder: nothing is created when location + name exists;
// else the location (an absolute path) is created when missing, then onLocationReady runs, then the
// folder is created.
enum class FolderStep { Created, Exists, LocationFailed, FolderFailed };
struct FolderPlan {
    FolderStep step = FolderStep::Exists;
    QString folder;  // location + name + "/"
};
FolderPlan CreateNewItemFolder(const QString& location, const QString& name,
                               const std::function<void()>& onLocationReady);
// The message of a step that is not Created.
QString FolderStepMessage(FolderStep step, const QString& name);

// --- History lines
QString NewProjectHistory(const QString& name, const QString& projectFile, const QString& user);
QString ContainerCopyHistory(const QString& file);

// --- Data storage accept: the [PROJECTS] and [LAST] lists.
struct StorageLists {
    QStringList projects;
    QStringList last;
};
StorageLists AcceptedLists(const QString& projectsRoot, const QString& projectsLocation,
                           const QString& projectName);

// --- Workspace deletion
inline const QString DeleteWorkspacePrompt = QStringLiteral("Are you sure to delete Workspace ");
// Deletes the workspace file whose name without extension is the name (letter case ignored) and drops every
// entry of it from the list. Success when there was none to delete.
platform::FileResult DeleteWorkspace(QStringList& workspaces, const QString& name);
// A menu caption without "&" that names the workspace (letter case ignored).
bool CaptionNamesWorkspace(const QString& caption, const QString& name);

}  // namespace storage_plan
