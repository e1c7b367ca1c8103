#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {
QString withSlash(QString folder)
{
    folder = QDir::cleanPath(folder);
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}
}  // namespace

QString ChooseProgramFolder(const QString& envHome, const QString& exeFolder, bool exeFolderWritable,
                            const QString& xdgDataHome)
{
    if (!envHome.isEmpty())
        return withSlash(envHome);
    if (!exeFolder.isEmpty() && exeFolderWritable)
        return withSlash(exeFolder);
    return withSlash(xdgDataHome) + "Zoetrix/";
}

QString ProgramFolder()
{
    const QString envHome = qEnvironmentVariable("ZOETRIX_HOME");
    QString exeFolder;
    bool writable = false;
    if (envHome.isEmpty() && QCoreApplication::instance()) {
        exeFolder = QCoreApplication::applicationDirPath();
        writable = QFileInfo(exeFolder).isWritable();
    }
    QString xdgData = qEnvironmentVariable("XDG_DATA_HOME");
    if (xdgData.isEmpty())
        xdgData = QDir::homePath() + "/.local/share";
    return ChooseProgramFolder(envHome, exeFolder, writable, xdgData);
}

}  // namespace platform
