/*
 * Works out where the program keeps its own files and where it finds the files shipped with it.
 * ProgramFolder reads the environment and leaves the decision to ChooseProgramFolder, which
 * depends on its arguments alone. ResourceFile tries the folders in order of preference and
 * returns a full name even when the file exists nowhere. The folders pass through withSlash, so
 * names are appended without a separator.
 */
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {
// An empty folder comes out as "/", so callers have to deal with an empty value before they come
// here.
QString withSlash(QString folder)
{
    folder = QDir::cleanPath(folder);
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}
}  // namespace

// The envHome folder is taken as it is, without a subfolder: "/srv/z" gives "/srv/z/". With
// envHome empty, "/home/u/.local/share" gives "/home/u/.local/share/Zoetrix/".
QString ChooseProgramFolder(const QString& envHome, const QString& xdgDataHome)
{
    if (!envHome.isEmpty())
        return withSlash(envHome);
    return withSlash(xdgDataHome) + "Zoetrix/";
}

QString ProgramFolder()
{
    QString xdgData = qEnvironmentVariable("XDG_DATA_HOME");
    // A variable that is unset and one that is set to nothing both read as empty, and both get the
    // default.
    if (xdgData.isEmpty())
        xdgData = QDir::homePath() + "/.local/share";
    return ChooseProgramFolder(qEnvironmentVariable("ZOETRIX_HOME"), xdgData);
}

QString InstalledDataFolder(const QString& exeFolder)
{
    // The macro holds a path relative to the executable's folder. The outer withSlash resolves any
    // ".." steps in it as text, without looking at the disk.
    return withSlash(withSlash(exeFolder) + QStringLiteral(ZOETRIX_INSTALLED_DATA));
}

QString ResourceFile(const QString& programFolder, const QString& exeFolder, const QString& name)
{
    const QString own = withSlash(programFolder) + name;
    // isFile is false for a folder of the same name, so the search goes on past one. Without an
    // executable folder the search ends here, since an empty one would turn into the root.
    if (QFileInfo(own).isFile() || exeFolder.isEmpty())
        return own;
    for (const QString& shipped : {withSlash(exeFolder) + name, InstalledDataFolder(exeFolder) + name})
        if (QFileInfo(shipped).isFile())
            return shipped;
    // A file found nowhere is named in the program folder, where the user would put it.
    return own;
}

QString ResourceFile(const QString& programFolder, const QString& name)
{
    // applicationDirPath needs an application object. Before one exists the folder is left empty,
    // which limits the search to the program folder.
    const QString exeFolder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return ResourceFile(programFolder, exeFolder, name);
}

}  // namespace platform
