#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// The decisions of the program's start-up and shutdown, on plain values.
namespace startup {

// Shown when start-up fails before the windows are made, and while they are made.
inline const QString StartingErrorText1 = QStringLiteral("Zoetrix starting error (1).");
QString StartingErrorText2(qint32 step);  // "Zoetrx starting error (2." + step + ")."

// Why a copy started without the per-user check ends: another copy holds the program folder's lock.
QString SecondCopyText(const QString& programFolder, const QString& checkError);
// Why the program does not start when a symbolic link stands where its lock file goes.
QString LinkedLockText(const QString& lockPath);

inline constexpr qint32 SplashStep = 201;      // StartupStep while the splash is first shown
inline constexpr int HintHidePause = 10000;    // ms a hint stays up
inline const QString ProgramTitle = QStringLiteral("Zoetrix");

// The program folder's sub-folders, in the order they are made: workspaces/, settings/, EVFGain/.
QStringList ProgramSubFolders(const QString& programFolder);
QString ProgramIniFile(const QString& programFolder);  // programFolder + "Zoetrix.ini"

// What start-up reads of Zoetrix.ini before any window exists; nullopt when the file is missing.
struct StartupSettings {
    bool showTitleBar = false;
    QString currentUser;
};
std::optional<StartupSettings> ReadStartupSettings(const QString& iniPath);
// The shortcut file of a run without Zoetrix.ini: directly in the settings folder.
QString DefaultShortcutsFile(const QString& settingsFolder);  // settingsFolder + "Default_Shortcuts.ini"

// The main window on a screen of this width.
inline const QString ResolutionWarningText = QStringLiteral("Minimum resolution should be set to 1024x768, 24bit.");
constexpr bool ResolutionWarningNeeded(int screenWidth) { return screenWidth < 1024; }
constexpr bool BorderlessMainWindow(int screenWidth, bool showTitleBar) { return screenWidth <= 1024 && !showTitleBar; }
constexpr bool MaximiseMainOnShow(int screenWidth) { return screenWidth == 1024; }

// The frame-file extensions the program recognises, in the order of lb_extensions; the sequence scan lists
// the files of these extensions.
QStringList FrameFileExtensions();

// The project history's line at exit: "Exit. ", 60 "=" and ">".
QString ExitHistoryLine();

// Where a tool window goes to stay on the screen; nullopt when it stays where it is. frame is the
// window's outer rectangle; desktop the size of the whole desktop; firstMonitorLeft the left edge of
// the first monitor.
struct ScreenLayout {
    int monitorCount = 1;
    int firstMonitorLeft = 0;
    int desktopWidth = 0;
    int desktopHeight = 0;
};
std::optional<QPoint> KeepOnScreenPosition(const QRect& frame, const ScreenLayout& screens, bool force);
// The layout file the forced placement drops: workspacesFolder + "Default_Workspace.aws".
QString DefaultWorkspaceFile(const QString& workspacesFolder);

// A save at exit that failed, such as "The program settings could not be saved." and the reason.
QString ExitSaveFailedText(const QString& what, const QString& error);

// Whether exeName names the program at exePath: its file name or its whole path, letter case ignored.
bool NamesProgram(const QString& exeName, const QString& exePath);

// The step a test asks start-up to fail at ("0" fails before the window steps); nullopt for none.
std::optional<qint32> FailStepFromText(const QString& text);

}  // namespace startup
