#pragma once

#include "core/project_place.h"
#include "platform/file_ops.h"
#include "project/program_settings.h"
#include "project/project_records.h"
#include "project/project_file.h"
#include "project/project_opening.h"
#include "project/project_windows.h"
#include "project/shortcut_file.h"
#include "project/side_files.h"
#include "project/users.h"
#include "project/workspace_file.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <vector>

// The persistence window: never shown; its lists hold the open project file and the program settings
// in memory, and it reads and writes the program's files.
class Tf_io : public QWidget {
    Q_OBJECT
public:
    explicit Tf_io(QWidget* parent = nullptr);
    // The project windows made so far, given by app/.
    void SetWindows(const ProjectWindows& windows) { windows_ = windows; }

    // --- Section memos of the open project file
    QStringList m_Program;      // the [PROGRAM] lines as last read; line 0 is the version line
    QStringList m_project;      // name, size, markers, 16_9 as last read
    QStringList m_projectKept;  // [PROJECT] lines of keys no save writes, written back as they were read
    QStringList m_sequences;
    QStringList m_backgrounds;
    QStringList m_rotoscopes;
    QStringList m_audioscopes;  // the project's audio file (at most one line)
    QStringList m_markers;
    QStringList m_all;          // the whole file as last loaded or written

    // The project file's values that no window or program-wide variable holds yet; the rest are taken
    // from their owners at every save and given back after every read.
    project_file::ProjectSettings Settings;

    // Writes the whole project file to ProjectFile from the memos and the current settings. A failed save
    // is reported in a box and leaves the previous file as it was.
    platform::FileResult SaveProject();
    // The same into another file (a copy in the project's container); ProjectFile stays the project's.
    platform::FileResult SaveProjectAs(const QString& file);
    // Reads [PROGRAM] and [PROJECT] of the file and applies them; preview only stops after the frame
    // rate. Fails, with the memos emptied and nothing applied, when the file cannot be read.
    platform::FileResult ReadProjectSettings(const QString& path, bool previewOnly);
    // The version of the file last read; 0 without a version, -1 when it is not a number.
    double FileVersion() const;
    // The file of a new project at the place: the version, the name, the current settings and empty list
    // sections. Only once it is written do the memos become the new file's; a failure changes nothing.
    platform::FileResult NewProject(const ProjectPlace& place);
    // Empties the project memos; full also resets the state of the previous project.
    void ResetForProject(bool full);
    // Opening a project in two steps, so that nothing changes unless it can open.
    struct ProjectReading {
        ProjectPlace place;
        QString file;        // the file found
        QByteArray bytes;
        QStringList lines;
        QString error;       // why it cannot open; empty when it can
        bool declined = false;  // the user chose not to open a file that could not be read whole
        explicit operator bool() const { return error.isEmpty() && !declined; }
    };
    // Finds, reads and checks the file of the place (its own file or a version of it in its container).
    // A file that is not there is looked for on the drive of the chooser's location; one that cannot be
    // read or is not a project file is refused; one whose settings cannot be read whole opens only when
    // the user says yes, since its saves would write it without them. Changes nothing.
    ProjectReading ReadProject(const ProjectPlace& place, const QString& file) const;
    // Loads a reading that succeeded into the program, the place being the open project already; the
    // progress window stays shown.
    void LoadProject(const ProjectReading& reading);
    // Both steps, the place becoming the open project between them. A refusal is returned, reported by the
    // caller (a file the user declined fails with no text), and the open project stays as it was.
    platform::FileResult OpenProject(const ProjectPlace& place, const QString& file);
    platform::FileResult OpenProject(const ProjectPlace& place) { return OpenProject(place, place.file); }
    // Puts the live view back to its idle state.
    void ResetGrabberView();
    // Reads the capture device of the stream CurrentVideoStream from the project's side file.
    void LoadCaptureDevice();

    // --- Line readers of the opening and of undo: the main window's loader takes the item; the line stays in
    // its memo whatever the loader says. True when the loader accepted it.
    bool ReadSequenceLine(const QString& line);
    bool ReadBackgroundLine(const QString& line);
    bool ReadRotoscopeLine(const QString& line);

    // --- Sequence, background and rotoscope lines; each writer saves the project file.
    void AddSequenceLine(const QString& path, const QString& name, qint32 number, qint32 length, qint32 quality,
                         qint32 start, qint32 state);
    void AddBackgroundLine(const TBackground& background, qint32 number);
    void AddRotoscopeLine(const TRotoscope& rotoscope, qint32 number);
    void UpdateSequenceLine(const TSequence& sequence, const QString& firstFileName);
    void UpdateBackgroundLine(const TBackground& background);
    void UpdateRotoscopeLine(const TRotoscope& rotoscope);
    // 0 done, -1 refused; tableFolders: the project window's rows' folders.
    qint32 RenameSequence(TSequence& sequence, const QString& newName, const QStringList& tableFolders);
    qint32 RenameBackground(TBackground& background, const QString& newName);
    // The removed line goes back to the caller as its undo-log line (empty when none was found).
    QString RemoveSequence(const TSequence& sequence);
    QString RemoveBackground(const QString& key);
    QString RemoveRotoscope(const QString& key);
    // Stores a sequence row's state in its line; the caller saves.
    bool RescanSequence(const QString& rowNumber, qint32 rowState);

    // --- Markers and the audio file
    // The marker goes into the marker list and into the project window's marker table.
    void AddMarker(TMarker marker);
    // m_markers from the marker list (hidden markers included, deleted ones not); then the project is saved.
    void StoreMarkers();
    // Opens the project's audio file in the audio track; true when the track opened it.
    bool OpenAudioscope(const QString& path);
    // Imports a marker file, replacing the project's markers or adding to them. A file that is not a
    // marker file is refused with a box and changes nothing; a file cut short imports the markers before
    // the bad line and says where it stopped; markers beyond the list's capacity are counted out loud.
    platform::FileResult LoadMarkers(const QString& file, bool replace);
    // Exports every marker, or only the visible ones; a failure is reported in a box.
    platform::FileResult SaveMarkers(const QString& file, bool all);
    // The main window's draw board into the file of the active sequence, or of the project without one.
    platform::FileResult SaveDrawBoard();
    // The draw board from its file; a missing file leaves the board as it is, and so does a picture of
    // another size, which is reported.
    void LoadDrawBoard();

    // --- Side files of the project
    // The project's multi-exposure file into the settings window; a delay that is not a whole number is
    // reported in a box after the rest was read.
    void LoadProjectExposures();
    // The settings window's multi-exposure page into the project's file.
    platform::FileResult SaveProjectExposures();
    // The settings window's multi-exposure page into the current sequence's file.
    platform::FileResult SaveSequenceExposures();
    // The current sequence's multi-exposure file into the settings window, as LoadProjectExposures.
    void LoadSequenceExposures();
    // The current stream's device into capdev<n>.inf of the program and the project folder.
    platform::FileResult SaveCaptureDevice();
    // The item indexes of the settings window's four camera-function lists, -1 for none.
    std::array<qint32, 4> cb_camF{-1, -1, -1, -1};
    platform::FileResult SaveCameraFunctions();
    // A line that is not a whole number is reported in a box; the lists before it keep what was read.
    void LoadCameraFunctions();
    // The current sequence's layer choices.
    void ListHdriLayers(QStringList& list);

    // --- Program settings file, users, workspaces and the shortcut file
    QStringList m_iniAll;     // Zoetrix.ini as last read or written
    QStringList m_projects;   // one line: the projects root
    QStringList m_last;       // one line: the last project file
    QStringList m_lastTen;    // recent project files, oldest first
    QStringList m_workspace;  // the named workspace files of the Workspace menu

    // The program settings are the options store's; their other owners (variables, menu items) are read
    // into it at every save and given the values after every read.
    program_settings::SerialPortSettings SerialSettings;
    // False until SerialSettings were read from the config file or set by the user, so a save never
    // writes defaults over a port the user configured.
    bool SerialSettingsKnown = false;
    void ReadSerialSettings();
    // The settings window's user list and the chooser's list with its selection.
    QStringList lb_Users;
    users::UserChoice cb_users;
    // The settings window's command table.
    std::vector<shortcut_file::ShortcutRow> lv_hotkeys;
    // The workspace keys whose panels do not exist yet (panel height, filmstrip, big display option).
    workspace_file::WorkspaceKeys WorkspaceKeys;

    // Writes ProgramFolder + "Zoetrix.ini" and the serial settings; a failure is returned, not shown.
    platform::FileResult SaveProgramIni();
    // Reads ProgramFolder + "Zoetrix.ini" and applies it; a missing file is reported in a box.
    platform::FileResult ReadProgramIni();
    void AddToLastTen(const QString& file);
    void BuildRecentMenu(const QString& file);

    void ListUsers();
    void FillUserLists();
    platform::FileResult AddUser(const QString& name);
    void SwitchUser(const QString& name);

    // Both end silently on a failure, which they return.
    platform::FileResult SaveWorkspace(const QString& file, const QString& restoreFile);
    platform::FileResult LoadWorkspace(const QString& file);
    void ListWorkspaces();
    void AddWorkspaceFile(const QString& path);
    void AddWorkspaceMenuItem(const QString& path);
    void WorkspaceMenuClick(const QString& caption);

    platform::FileResult SaveListView(const std::vector<shortcut_file::ShortcutRow>& rows, const QString& file);
    platform::FileResult LoadListView(std::vector<shortcut_file::ShortcutRow>& rows, const QString& file);

private:
    class ReaderSteps;

    void LoadExposures(const QString& path);
    // The draw-board file of the current state: named after the active sequence, or the project's.
    QString DrawBoardName() const;

    // One list section of m_all under the progress window.
    void LoadSection(project_opening::Section section);

    QString Removed(const project_records::Removal& removal);
    void GatherProgramIni();
    void ApplyProgramIni(const program_settings::ProgramSettings& read);
    void UpdateWorkspaceDelete();

    project_file::ProjectSections Sections() const;
    // Writes project-file lines, reporting a failure in a box.
    platform::FileResult SaveLines(const QString& file, const QStringList& lines);
    // Settings from and to the program-wide variables and the main menu.
    void GatherSettings();
    // Reads [PROGRAM] and [PROJECT] of a project file's lines into the memos and applies them.
    void ApplyProjectSettings(const QStringList& lines, bool previewOnly);
    void ApplyProjectSettings(text_file::LazyLines& lines, bool previewOnly);
    void ApplySettings();
    ProjectWindows windows_;
};
