#pragma once

#include "platform/paths.h"

#include <QString>

// Paths inside the program use "/"; paths read from files may carry "\" and are turned round on reading.
namespace path_codec {

// "\" read as "/".
QString FromStored(const QString& path);
// The folder with one trailing "/" (an empty folder stays empty); the platform's, which the drives use too.
using platform::WithSlash;
// folder + "/" + name, with exactly one "/" between them.
QString Join(const QString& folder, const QString& name);
// The part after the last "/" (the whole path when it has none).
QString FileName(const QString& path);
// The part up to and including the last "/" (empty when there is none).
QString FolderOf(const QString& path);
// The folder that holds a folder, with its trailing "/": "/a/b/c/" and "/a/b/c" give "/a/b/"; a root
// or a bare name gives empty text.
QString ParentFolder(const QString& folder);

// A stored path moved onto the current location: when the path holds a folder of the same name as the
// location's last folder, everything up to that folder is replaced by the location ("/media/old/Projects/A/f"
// with location "/home/u/Projects/" gives "/home/u/Projects/A/f"). Without such a folder the path stays.
QString RebaseOnLocation(const QString& path, const QString& location);

}  // namespace path_codec
