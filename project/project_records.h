#pragma once

#include "core/records.h"
#include "core/startup_rules.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>

// The lines of the [SEQUENCES], [BACKGROUNDS] and [ROTOSCOPES] sections and what the persistence window does
// with them. Every function here works on the section's memo lines; the window saves the project afterwards.
namespace project_records {

// The most a frame count or start frame of a line is taken as: frame numbers count on from there without
// overflowing.
inline constexpr qint32 MaxFrameNumber = 999999999;
// The most a rotoscope's sync offset is taken as, either way: its frame is step x frame + offset.
inline constexpr qint32 MaxSyncOffset = 9999999;
// A rotoscope's frame step, as its window sets it.
inline constexpr qint32 MaxRotoscopeStep = 99;

// The fields of a sequence line, in the order the main window's loader takes them.
struct SequenceLine {
    QString path;  // the first frame file
    QString name;
    qint32 number = 0;
    qint32 length = 0;
    qint32 quality = 95;
    qint32 start = 1;
    qint32 state = 3;  // the sequence table's image index; 3 locked
};
// Fields 1 or 3 not numbers (or fewer than four fields) give nothing. A line without start frame gives 1,
// without state 3; a stored state 2 gives 0. When one of fields 4 to 6 is not a number the quality becomes 95
// and the start frame 1, and a state that is not a number becomes 3. The length and the start frame are
// brought within 0 to MaxFrameNumber.
std::optional<SequenceLine> ParseSequenceLine(const QString& line);
// path|number|name|length|quality|start|state| (a state 2 is stored as 0).
QString FormatSequenceLine(const QString& path, qint32 number, const QString& name, qint32 length, qint32 quality,
                           qint32 start, qint32 state);

struct BackgroundLine {
    TBackground background;  // name, path, x, y, width, height
    qint32 number = 0;
};
// The long form path|number|name|width|height|x|y| or the short form path|number|name|width|height, whose
// picture is centred in the capture frame. A size no picture can have gives nothing; the position is
// brought within a picture side either way of the frame.
std::optional<BackgroundLine> ParseBackgroundLine(const QString& line, qint32 captureWidth, qint32 captureHeight);
QString FormatBackgroundLine(const TBackground& background, qint32 number);  // long form

struct RotoscopeLine {
    TRotoscope rotoscope;  // name, path, width, height, sequence name, number, folder, sync, step
    qint32 number = 0;
};
// path|number|name|width|height|sequence name|sequence number|sync|step|sequence folder (to the end). A size
// no picture can have gives nothing; the step is brought within 1 to MaxRotoscopeStep and the sync offset
// within MaxSyncOffset either way.
std::optional<RotoscopeLine> ParseRotoscopeLine(const QString& line);
QString FormatRotoscopeLine(const TRotoscope& rotoscope, qint32 number);

// Line readers. The loader is the main window's (a result of 1 or more accepts the item). The line is kept
// in the memo whatever the outcome, its paths in the program's form, so that a line the program cannot
// use now (unreadable, a sequence whose files are away, a picture type it cannot open) is written back by
// the next save instead of being lost. The result is the loader's acceptance.
bool ReadSequenceLine(const QString& line, QStringList& memo, const std::function<int(const SequenceLine&)>& load);
bool ReadBackgroundLine(const QString& line, QStringList& memo, qint32 captureWidth, qint32 captureHeight,
                        const std::function<int(const BackgroundLine&)>& load);
bool ReadRotoscopeLine(const QString& line, QStringList& memo, const std::function<int(const RotoscopeLine&)>& load);

// The item's line in its memo: a sequence's by its folder, a background's by its path, a rotoscope's by its
// sequence's folder; -1 when none. A line whose own field is exactly the key wins; otherwise the first line
// containing the key (letter case counts), so that a sequence in a sub-folder of another sequence's
// folder is never taken for it.
int FindSequenceLine(const QStringList& memo, const QString& folder);
int FindBackgroundLine(const QStringList& memo, const QString& path);
int FindRotoscopeLine(const QStringList& memo, const QString& sequenceFolder);

// Rewrite the item's line from its record; false when no line has the key (nothing changes).
// The sequence's field 0 is its folder + the first file name with the sequence's extension.
bool UpdateSequenceLine(QStringList& memo, const TSequence& sequence, const QString& firstFileName);
bool UpdateBackgroundLine(QStringList& memo, const TBackground& background);
bool UpdateRotoscopeLine(QStringList& memo, const TRotoscope& rotoscope);

struct SequenceRename {
    qint32 result = 0;     // 0 done, -1 refused
    bool lineChanged = false;
    QString historyLine;   // empty when the names are the same or nothing was renamed
    QString newFolder;     // a frameless sequence's new folder (the record holds it too)
};
// A sequence with frames gets its line rewritten with the new name, every other field kept. A frameless
// sequence takes the new name for its folder (parent + name + "/" or "_seq/"); refused when a table row
// (tableFolders: sub-item 1 of every row) already names that folder, when a folder of that path exists, or
// when the name cannot be a folder name. Nothing on disk changes.
SequenceRename RenameSequence(QStringList& memo, TSequence& sequence, const QString& newName,
                              const QStringList& tableFolders);
// Sets the record's name and rewrites its line; returns the history line (empty when the names are equal).
QString RenameBackground(QStringList& memo, TBackground& background, const QString& newName);

struct Removal {
    bool found = false;
    QString undoLine;     // "[SEQUENCE]=", "[BACKGROUND]=" or "[ROTOSCOPE]=" + the whole line
    QString historyLine;
};
// Removes the item's line from its memo into an undo-log line; nothing when no line has the key.
Removal RemoveSequence(QStringList& memo, const TSequence& sequence);
Removal RemoveBackground(QStringList& memo, const QString& key);
Removal RemoveRotoscope(QStringList& memo, const QString& key);

// Stores a sequence-table row's state (its image index; 2 stored as 0) in the line whose field 1 is the row's
// sequence number (sub-item 7). Only lines of more than six fields are matched. False when none is.
bool RescanSequence(QStringList& memo, const QString& rowNumber, qint32 rowState);

// Names of the files of a folder whose extension is one of the given ones (letter case ignored), in name
// order (letter case ignored, as the lister sorts).
QStringList ListFolderFiles(const QString& folder, const QStringList& extensions = startup::FrameFileExtensions());
// Fills a sequence record from the frame files beside firstFile; fileList is re-read from that folder and
// left holding the sequence's frame files. `listed`, when given, receives the folder's listing before that
// choice (ListFolderFiles of the folder), for a caller that needs it too.
void ScanSequenceFolder(const QString& firstFile, QStringList& fileList, TSequence& sequence,
                        QStringList* listed = nullptr);
// True when the file's lower-cased extension (with its dot) equals an item of the list, lower-cased.
bool IsExtensionInList(const QString& fileName, const QStringList& list);

// The watched folder of a project file's folder_path line: the text between the first "=" and the first
// "|", letter case kept, with a trailing "/"; empty for no folder.
QString FolderPathValue(const QString& line);

}  // namespace project_records
