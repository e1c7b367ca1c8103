/*
 * Brings a folder path into one form, so that a file name can be appended to it directly.
 */
#include "platform/paths.h"

#include <QDir>

namespace platform {

QString WithSlash(const QString& folder)
{
    // This test has to come before the slash is added, or an empty path would become "/".
    if (folder.isEmpty())
        return folder;
    QString clean = QDir::cleanPath(folder);
    // cleanPath drops a trailing slash except on the root, so "/a//b/../c/" becomes "/a/c" and
    // gets its slash back, while "/" is not doubled.
    if (!clean.endsWith(u'/'))
        clean += u'/';
    return clean;
}

}  // namespace platform
