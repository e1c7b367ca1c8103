#pragma once

#include <QString>

namespace platform {

// The folder that holds the program's settings, users, workspaces and logs, with a trailing "/":
// $ZOETRIX_HOME when set, else $XDG_DATA_HOME/Zoetrix/. Never the executable's folder, so a rebuild or a
// clean of the build folder leaves a user's settings alone.
QString ProgramFolder();

// The rule itself, on given values (empty envHome = not set).
QString ChooseProgramFolder(const QString& envHome, const QString& xdgDataHome);

// Where an installed program's shipped files are: the data folder of the prefix the executable is in.
QString InstalledDataFolder(const QString& exeFolder);

// A read-only file the program ships (placeholder pictures, the manual): the program folder's copy when
// the user put one there, else the one beside the executable, else the installed one; the program
// folder's name when none is.
QString ResourceFile(const QString& programFolder, const QString& exeFolder, const QString& name);
QString ResourceFile(const QString& programFolder, const QString& name);

}  // namespace platform
