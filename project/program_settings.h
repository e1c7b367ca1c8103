#pragma once

#include "platform/file_ops.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// The program settings file Zoetrix.ini, the recent-projects list and the serial port's stored settings.
namespace program_settings {

// What Zoetrix.ini stores, under the names of the controls, menu items and variables that hold it in the
// running program. Each starts at the design-time value of its control.
struct ProgramSettings {
    // Lists of the persistence window
    QString ProjectsRoot;
    QStringList m_projects;   // one line: the projects root as read
    QStringList m_last;       // the last project file
    QStringList m_lastTen;    // recent project files, oldest first
    QStringList m_workspace;  // named workspace files
    // Settings window, Program page
    bool ShowTitleBar = true;
    bool cb_kvoTitle = true;
    bool cb_fmanag = true;
    bool cb_progBut = false;
    bool cb_VCRCam = false;
    bool cb_blank = false;
    bool cb_pDir = false;
    qint32 rs_prevJPEGQ = 90;
    qint32 LowRamWarning = 40;   // MB
    qint32 LowDiskWarning = 40;  // MB
    bool cb_forceexit = false;
    bool cb_checkUpdate = true;
    // Sound page: switches and the wave files of the four cue slots
    bool cb_pc = false;
    bool cb_file = true;
    bool cb_tl = false;
    bool cb_rcSound = false;
    QString e_grab;
    QString e_grabbed;
    QString e_aver;
    QString e_remote;
    // Mix window, main menu and magnifier
    bool cb_live = true;
    bool cb_ahm = true;
    bool AutoHalfmix1 = false;
    bool Zoom1 = false;
    double rse_zoomf = 2;
    bool AudioScope1 = false;
    // Switch box and serial remote
    qint32 cb_rc1 = 0;
    qint32 cb_rc2 = 1;
    qint32 cb_rc3 = 2;
    qint32 cb_rc4 = 3;
    bool cb_rc = false;
    bool cb_RS = false;
    // Users
    QString CurrentUser = QStringLiteral("Default");

    bool operator==(const ProgramSettings&) const = default;
};

// The file's lines, section by section in the program's fixed order. Booleans are "1" or "0".
QStringList FormatProgramIni(const ProgramSettings& settings);

// What reading did besides setting values.
struct ReadOutcome {
    // The [USERS] step was reached: the user lists are to be refilled and ShortcutsFile set.
    bool usersRead = false;
    // The zoom and audio-track menu checks were read as checked: those windows are to be shown.
    bool showZoom = false;
    bool showAudioScope = false;
    // Cue sounds to assign, (slot, file), for every wave file key read with a file.
    QList<QPair<int, QString>> sounds;
    // A number that is not a whole number ended the reading there; the values before it are set.
    QString error;
};

// Reads the lines the way the program always has: from a current position, by "contains" tests. A section
// is found by a prefix of its header from the position (a miss leaves the position), a key by its text
// with "=" from the position (the position stays). A key that is not found leaves its value as it is. A
// switch is on when its line holds a "1" anywhere, except the update check, which is off when its line
// holds a "0". A text is the line after the key's length. Paths come back with "/".
ReadOutcome ParseProgramIni(const QStringList& lines, ProgramSettings& settings);

// "ZTXProjects/": the projects root on every drive unless the settings file names another.
QString DefaultProjectsRoot();
// The projects root a stored line names: a plain relative folder with one trailing "/", "\" read as "/".
// A line that is not one (empty, absolute, a drive letter, a ".." step, a control or undecodable character)
// gives the default, so that no project is made where the user cannot find it.
QString ProjectsRootOf(const QString& line);
// Where an unreadable settings file is kept before a new one replaces it: the file + ".bad".
QString KeptBadFile(const QString& settingsFile);
// Whether the lines can be the program's settings file: at least one section header. A file cut to a
// byte or two holds none, and reading it would forget every setting without a word.
bool HoldsSettings(const QStringList& lines);

// A whole number as the program's text files hold it: blanks before it, a sign, decimal digits, nothing
// after; nothing when the text is not one (or does not fit 32 bits).
std::optional<qint32> WholeNumber(const QString& text);

// The error text shown when the file does not exist.
QString MissingFileMessage(const QString& projectsRoot);

// Records an opened project in the recent list (paths compared exactly, "\" read as "/", "." and ".."
// resolved). A listed project stays where it is; a new one is appended, the oldest entries dropped so that
// at most 11 remain. True when the list changed (and so is to be saved).
bool AddToLastTen(QStringList& lastTen, const QString& file);

// The serial remote's port settings, kept with the program's registry settings under "SerialPortRS".
struct SerialPortSettings {
    QString Port = QStringLiteral("ttyS1");
    qint32 BaudRate = 57600;
    qint32 DataBits = 8;
    qint32 StopBits = 0;     // 0 one bit, 1 one and a half, 2 two
    qint32 Parity = 0;       // 0 none, 1 odd, 2 even, 3 mark, 4 space
    qint32 FlowControl = 0;  // 0 none, 896 XOn-XOff, 8196 RTS-CTS, 40 DSR-DTR

    bool operator==(const SerialPortSettings&) const = default;
};

// The file that stands in for the registry: $XDG_CONFIG_HOME/Zoetrix/Zoetrix.ini.
QString RegistryFile();
// Written atomically; a key that is missing or not a number reads as the given settings' value.
platform::FileResult SaveSerialSettings(const SerialPortSettings& settings, const QString& file = RegistryFile());
SerialPortSettings LoadSerialSettings(const SerialPortSettings& current, const QString& file = RegistryFile());

}  // namespace program_settings
