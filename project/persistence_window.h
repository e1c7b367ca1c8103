#pragma once

#include "platform/file_ops.h"
#include "project/project_file.h"

#include <QString>
#include <QStringList>
#include <QWidget>

// The persistence window: never shown; its lists hold the open project file and the program settings
// in memory, and it reads and writes the program's files.
class Tf_io : public QWidget {
    Q_OBJECT
public:
    explicit Tf_io(QWidget* parent = nullptr);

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
    // Reads [PROGRAM] and [PROJECT] of the file and applies them; preview only stops after the frame
    // rate. Fails, with the memos emptied and nothing applied, when the file cannot be read.
    platform::FileResult ReadProjectSettings(const QString& path, bool previewOnly);
    // The version of the file last read; 0 without a version, -1 when it is not a number.
    double FileVersion() const;
    // The file of a new project at ProjectFile: the version, ProjectName and empty list sections.
    platform::FileResult NewProject();
    // Empties the project memos. (The full reset of an opening is added with the opening.)
    void ResetForProject(bool full);

private:
    class ReaderSteps;

    project_file::ProjectSections Sections() const;
    // Settings from and to the program-wide variables and the main menu.
    void GatherSettings();
    void ApplySettings();
};
