/*
 * Holds the texts, file paths and small decisions used while the program starts and ends. Apart
 * from ReadStartupSettings, which reads the settings file, the functions work only on their
 * arguments. Folder arguments must already end in a slash, because names are simply appended.
 */
#include "core/startup_rules.h"

#include "core/ini_file.h"

#include <QFileInfo>
#include <cstdlib>

namespace startup {

QString StartingErrorText2(qint32 step)
{
    return QStringLiteral("Zoetrx starting error (2.") + QString::number(step) + QStringLiteral(").");
}

QString SecondCopyText(const QString& programFolder, const QString& checkError)
{
    return "Zoetrix is already running with the program folder " + programFolder +
           ". A second copy would change the same settings and projects, so this one ends. (The usual "
           "single-instance check is not available: " + checkError + ".)";
}

QString LinkedLockText(const QString& lockPath)
{
    return "Zoetrix cannot start: its lock file " + lockPath +
           " is a symbolic link, which Zoetrix does not follow. Remove the link and start Zoetrix again.";
}

QStringList ProgramSubFolders(const QString& programFolder)
{
    return {programFolder + "workspaces/", programFolder + "settings/", programFolder + "EVFGain/"};
}

QString ProgramIniFile(const QString& programFolder)
{
    return programFolder + "Zoetrix.ini";
}

std::optional<StartupSettings> ReadStartupSettings(const QString& iniPath)
{
    // A missing file, or a folder of that name, gives nullopt, which callers can tell apart from a
    // file that exists but yields only defaults.
    if (!QFileInfo(iniPath).isFile())
        return std::nullopt;
    ini_file::IniFile ini;
    ini.load(iniPath);  // an unreadable file reads as empty: every value takes its default
    StartupSettings settings;
    // Only the value 1 shows the title bar; an absent entry reads as 1.
    settings.showTitleBar = ini.readInteger("TITLE BAR", "visible", 1) == 1;
    settings.currentUser = ini.readString("USERS", "current", "Default");
    return settings;
}

QString DefaultShortcutsFile(const QString& settingsFolder)
{
    return settingsFolder + "Default" + "_Shortcuts.ini";
}

QStringList FrameFileExtensions()
{
    return {".bmp", ".crw", ".cr2", ".nef", ".tga", ".jpg", ".jpeg", ".tif", ".tiff"};
}

QString ExitHistoryLine()
{
    return "Exit. " + QString(60, '=') + ">";
}

std::optional<QPoint> KeepOnScreenPosition(const QRect& frame, const ScreenLayout& screens, bool force)
{
    // The forced position comes before the monitor count is looked at, so it applies with several
    // monitors too. A first monitor starting at 1920 gives (1940, 80).
    if (force)
        return QPoint(screens.firstMonitorLeft + 20, 80);
    if (screens.monitorCount > 1)
        return std::nullopt;
    const int left = frame.left();
    const int top = frame.top();
    const int width = frame.width();
    const int height = frame.height();
    // A window counts as off the screen when its top is above 0 or more than half of it lies past
    // another edge. On a 1920x1080 desktop with the monitor at 0, a 400x300 window is moved when
    // left is above 1720 or below -200, or top is above 930.
    const int monitorLeft = std::abs(screens.firstMonitorLeft);
    const bool off = top < 0 || screens.desktopWidth - monitorLeft - width / 2 < left ||
                     monitorLeft + left + width / 2 < 0 || screens.desktopHeight < height / 2 + top;
    if (!off)
        return std::nullopt;
    return QPoint(20, 80);
}

QString DefaultWorkspaceFile(const QString& workspacesFolder)
{
    return workspacesFolder + "Default_Workspace.aws";
}

QString ExitSaveFailedText(const QString& what, const QString& error)
{
    return what + " could not be saved.\r" + error;
}

bool NamesProgram(const QString& exeName, const QString& exePath)
{
    // Without this test an empty name would match an empty path.
    if (exeName.isEmpty())
        return false;
    return exeName.compare(QFileInfo(exePath).fileName(), Qt::CaseInsensitive) == 0 ||
           exeName.compare(exePath, Qt::CaseInsensitive) == 0;
}

std::optional<qint32> FailStepFromText(const QString& text)
{
    bool ok = false;
    // Text that is not a whole number, or does not fit in an int, clears ok and reads as no step,
    // as does a negative number; " 7 " gives 7.
    const qint32 step = text.trimmed().toInt(&ok);
    if (!ok || step < 0)
        return std::nullopt;
    return step;
}

}  // namespace startup
