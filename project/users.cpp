/*
 * Maps user names to folders and files below the settings folder, and keeps the list of users in
 * step with the folders on disk. The path functions go through SafeUserName, so callers can pass a
 * name as typed. ListUsers and AddUser share one ordering, which lets a new user be inserted
 * without sorting the list again.
 */
#include "project/users.h"

#include "core/path_codec.h"
#include "core/talmo_str.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace users {

namespace {

bool SortsBefore(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

}  // namespace

QString SafeUserName(const QString& name)
{
    const QString safe = talmo_str::SafeFileName(name, QStringLiteral("_"));
    return safe.isEmpty() ? QStringLiteral("Default") : safe;
}

QString UserFolder(const QString& settingsFolder, const QString& name)
{
    return path_codec::WithSlash(path_codec::Join(settingsFolder, SafeUserName(name)));
}

QString ShortcutsFileOf(const QString& settingsFolder, const QString& name)
{
    return UserFolder(settingsFolder, name) + "Shortcuts.ini";
}

QString WorkspaceFileOf(const QString& settingsFolder, const QString& name)
{
    return UserFolder(settingsFolder, name) + "Workspace.aws";
}

QStringList ListUsers(const QString& settingsFolder)
{
    QStringList names;
    const QStringList entries = QDir(settingsFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // "Default" is left out here because FillUserLists puts it at the front itself.
    for (const QString& entry : entries)
        if (entry.toLower() != u"default")
            names.append(entry);
    std::stable_sort(names.begin(), names.end(), SortsBefore);
    return names;
}

UserChoice FillUserLists(const QStringList& lbUsers, const QString& currentUser)
{
    UserChoice choice;
    choice.items = QStringList{QStringLiteral("Default")} + lbUsers;
    // The match is by exact letter case and counts the leading "Default": with users Ann and Bob,
    // "Bob" gives 2, while "bob" is not found and gives 0.
    const int at = int(choice.items.indexOf(currentUser));
    choice.selected = at >= 0 ? at : 0;
    return choice;
}

AddUserResult AddUser(const QString& settingsFolder, const QString& name, QStringList& lbUsers)
{
    const QString safe = SafeUserName(name);
    const QString folder = UserFolder(settingsFolder, safe);
    if (QFileInfo(folder).isDir())
        return {platform::FileResult::success(), false};
    // mkdir makes one level only, so the settings folder must already exist; EnsureUserFolder uses
    // mkpath, which also makes missing parents.
    if (!QDir().mkdir(folder))
        return {platform::FileResult::failure(QStringLiteral("Cannot create the folder \"%1\"").arg(folder)), false};
    // The binary search needs lbUsers sorted by SortsBefore, as ListUsers returns it; in another
    // order the name could land in the wrong place.
    const auto at = std::lower_bound(lbUsers.begin(), lbUsers.end(), safe, SortsBefore);
    lbUsers.insert(at, safe);
    return {platform::FileResult::success(), true};
}

platform::FileResult EnsureUserFolder(const QString& settingsFolder, const QString& name)
{
    const QString folder = UserFolder(settingsFolder, name);
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder))
        return platform::FileResult::success();
    return platform::FileResult::failure(QStringLiteral("Cannot create the folder \"%1\"").arg(folder));
}

}  // namespace users
