#pragma once

#include "platform/file_ops.h"

#include <QString>
#include <QStringList>

// Users: one folder per user in the settings folder, holding that user's shortcuts and window layout.
namespace users {

// The name made file-safe (talmo_str::SafeFileName with "_"), so that it names one folder of the settings
// folder and nothing outside it; an empty name is "Default".
QString SafeUserName(const QString& name);
// settingsFolder + the safe name + "/".
QString UserFolder(const QString& settingsFolder, const QString& name);
QString ShortcutsFileOf(const QString& settingsFolder, const QString& name);  // ... + "Shortcuts.ini"
QString WorkspaceFileOf(const QString& settingsFolder, const QString& name);  // ... + "Workspace.aws"

// The user folders of the settings folder, without "default" in any letter case, sorted as the user list
// sorts (letter case ignored).
QStringList ListUsers(const QString& settingsFolder);

// The chooser's list: "Default", then the users; the selected index is that of the current user when the
// list holds it, else 0.
struct UserChoice {
    QStringList items;
    int selected = 0;
};
UserChoice FillUserLists(const QStringList& lbUsers, const QString& currentUser);

// Creates the user's folder when no folder of that name exists and then adds the name to the sorted list;
// an existing user changes nothing. False with the reason when the folder cannot be made.
struct AddUserResult {
    platform::FileResult result;
    bool added = false;
};
AddUserResult AddUser(const QString& settingsFolder, const QString& name, QStringList& lbUsers);

// The user's folder, created when missing.
platform::FileResult EnsureUserFolder(const QString& settingsFolder, const QString& name);

}  // namespace users
