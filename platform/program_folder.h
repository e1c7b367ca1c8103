#pragma once

#include <QString>

namespace platform {

// The folder that holds the program's settings, users, workspaces and logs, with a trailing "/":
// $ZOETRIX_HOME when set, else the executable's folder when writable, else $XDG_DATA_HOME/Zoetrix/.
QString ProgramFolder();

// The rule itself, on given values (empty envHome = not set).
QString ChooseProgramFolder(const QString& envHome, const QString& exeFolder, bool exeFolderWritable,
                            const QString& xdgDataHome);

}  // namespace platform
