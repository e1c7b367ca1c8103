#pragma once

#include "platform/file_ops.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the project chooser decides: the rows of a listed folder, the remembered project, the sequences
// of a project file and their preview files, the folder tip files, and the version query and its reply.
namespace gate_listing {

// --- Rows of the project list
enum class RowKind { Parent, Folder, Project };
inline const QString ParentCaption = QStringLiteral(" ..");

struct GateRow {
    QString caption;
    int image = 1;         // 0 the parent entry, 1 a folder, 2 a project
    QStringList subItems;  // "0" for a project, else " "; the drive's base; "aparent", "dir" or "project"

    bool operator==(const GateRow&) const = default;
};
GateRow MakeRow(RowKind kind, const QString& caption, const QString& driveBase);
bool IsProjectRow(const GateRow& row);
bool IsParentRow(const GateRow& row);
bool IsFolderRow(const GateRow& row);

// The project file a project folder holds: folder + name + "/" + name + ".kvo".
QString ProjectFileIn(const QString& folder, const QString& name);

// Whether folder is the projects root of one of the drives (a base + projectsRoot, both with "/"). The
// listing compares with letter case, the remembered location without.
bool IsProjectsRootOf(const QStringList& driveBases, const QString& folder, const QString& projectsRoot,
                      Qt::CaseSensitivity cs);

// The rows of a folder: a project row for every sub-folder that holds its own project file, a folder row
// for every other sub-folder, and the parent row unless the folder is a projects root (or has no parent).
// An unreadable or missing folder gives no rows but the parent's. The folder ends in "/".
QList<GateRow> FolderRows(const QString& folder, const QString& driveBase, bool projectsRoot);

// By kind ("aparent", "dir", "project"), then by caption ignoring letter case; equal rows keep their order.
void SortRows(QList<GateRow>& rows);

// --- The remembered project: [LAST]'s first line.
struct Remembered {
    QString location;     // the folder part, with its trailing "/"
    QString projectName;  // the file name without its last four characters
};
Remembered RememberedProject(const QString& lastLine);

// A sequence path moved onto the selected project's folder: the part from the "/" before the sequence
// folder's name (the folder that holds the first "@" folder) on, put after the project folder. A path
// without "@" stays as it is.
QString ResolveProjectPath(const QString& path, const QString& selectedProjectFolder);

// --- The sequences of a project file
struct ProjectSequences {
    QStringList names;
    QStringList folders;  // each first frame file up to its first "@" (empty when it has none)
    int armed = -1;       // the last line whose state field is "0"; -1 when none is armed
};
// The [SEQUENCES] lines after the index= line, up to [BACKGROUNDS]; a first frame file that does not
// exist is re-based onto the selected project's folder.
ProjectSequences SequencesOfProject(const QStringList& projectLines, const QString& selectedProjectFolder);
// The sequence selected at first: the armed one, else the first; -1 without sequences.
int FirstSelection(const ProjectSequences& sequences);

// --- The X-Sequencer preview of a sequence folder
// folder + "X-Files/thumbs_01/", else folder + "X-Files/thumbv_01/", whichever exists first; empty when
// neither does. "X-Files" is found in any letter case.
QString ThumbnailFolder(const QString& sequenceFolder);
// The folder of a variant's X-Sequencer files: folder + "X-Files/x-seq/" + variant id + "/".
QString VariantFolder(const QString& sequenceFolder, const QString& variantId);
// The X-Sequencer file of a variant folder: the first "*_history.xsq" names it (its last twelve
// characters become ".xsq"), else the first "*.xsq"; empty when there is none.
QString XseqFileIn(const QString& variantFolder);
// For every line up to the first without ",", its fourth field with ".jpg" as extension, in the thumbnail
// folder.
QStringList ThumbnailFiles(const QStringList& xseqLines, const QString& thumbnailFolder);

// --- Desktop.ini of project and sequence folders
QStringList DesktopIniLines(bool project);
// Whether the folder lies in (or is) one of the project locations; "..", empty and relative paths never do.
bool InsideLocations(const QString& folder, const QStringList& locations);
enum class DesktopIniStep { Written, Kept, NoFolder, Failed };
// Writes folder + "Desktop.ini" when the folder exists and has none; an existing file is kept unchanged.
DesktopIniStep WriteDesktopIni(const QString& folder, bool project);

// --- The version query
struct UpdateFacts {
    QString type;  // eight hexadecimal digits
    QString c, f, o, s;
};
// The facts this program sends: the installation code (a checksum of the machine's id, as the menu's
// update command sends it), the system's name, its kernel type, the CPU architecture and the program's
// version. Nothing that names the user or the machine.
UpdateFacts LocalUpdateFacts();
// "?mode=simple&type=" + type + "&c=" ... + "&s=" ..., each text as upper-case hex pairs of its bytes.
QString UpdateQuery(const UpdateFacts& facts);
inline constexpr qint64 UpdateReplyLimit = 4096;  // bytes; a longer reply is dropped
inline constexpr int UpdateTimeoutMs = 10000;
inline const QString ProductCode = QStringLiteral("ZTX");
inline const QString ProgramBuild = QStringLiteral("250706");  // the last six characters of "Build: 250706"

struct UpdateReply {
    QString code, version, build;  // the first line's three "|" fields
    bool ours = false;             // the product code and this program's version
    bool otherBuild = false;       // ours, with a build other than this program's
};
UpdateReply ParseUpdateReply(const QString& text);

}  // namespace gate_listing
