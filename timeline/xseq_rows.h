#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The exposure rows of the X-Sequencer: one row per played frame. A frame file held for several frames
// fills several rows; every row after the first of such a run is an X-frame, its file text ending in "*".
// An exposure is a frame row with the X-frames that follow it. Every routine here works on values and
// is linear in the number of rows, so timelines of many thousands of frames stay quick to edit.
namespace xseq {

struct Row {
    QString caption;  // "", "*" (bookmark) or "**" (join of another variant's rows)
    QString file;     // frame file name, no folder; "*" at its end on an X-frame
    bool marked = false;
    bool operator==(const Row&) const = default;
};

// The "Frame" and "Time Code" texts are formed from the row index whenever they are shown or written,
// never stored, so that opening and renumbering long timelines builds no strings for them. Row i shows
// firstNumber + i and the timecode of frame i at the rate of the run that holds it. Renumbering from a
// row starts a run there; the rows above it keep the texts they had.
class Numbering {
public:
    explicit Numbering(int firstNumber = 1, double fps = 24) : runs_{{0, firstNumber, fps}} {}
    void Renumber(int from, int firstNumber, double fps);
    QString Number(int row) const;
    QString Timecode(int row) const;
    bool operator==(const Numbering&) const = default;

    // The texts of rows row, row + 1, ... in turn. Within a second of a run only the last digits change,
    // so most rows step the texts of the row above instead of forming them anew.
    class Walk {
    public:
        Walk(const Numbering& numbering, int row) : numbering_(numbering) { Form(row); }
        QStringView number() const { return {number_, numberLength_}; }
        QStringView timecode() const { return {timecode_, timecodeLength_}; }
        void Next();

    private:
        void Form(int row);
        const Numbering& numbering_;
        int row_ = 0;
        int runEnd_ = 0;  // the first row of the next run
        qint64 value_ = 0;
        qint64 fps_ = 0;    // the whole rate of the timecode
        qint64 frame_ = 0;  // the frames field of the timecode
        char16_t number_[24];
        char16_t timecode_[96];
        qsizetype numberLength_ = 0, timecodeLength_ = 0;
    };

private:
    struct Run {
        int from;
        int firstNumber;
        double fps;
        bool operator==(const Run&) const = default;
    };
    // The run holding the row and the first row after it.
    std::pair<const Run*, int> RunOf(int row) const;
    std::vector<Run> runs_;  // by `from`, the first at row 0
};

// The rows with their numbering; a vector in every other respect.
struct Rows : std::vector<Row> {
    using std::vector<Row>::vector;
    Numbering numbering;
    bool operator==(const Rows&) const = default;
};

bool IsXFrame(const Row& row);
// The file text without one trailing "*".
QString FileOf(const QString& fileText);

// --- The .xsq file: one line per row, caption, number, timecode, file text and selected flag ("1" or
// "0") joined by ",". A timeline without rows is the single line " ".
// Rows first..last (-1: the first and the last row).
QStringList FormatLines(const Rows& rows, int first = -1, int last = -1);

// Whether the lines of a text are exactly what FormatLines writes for the rows, compared without building
// them. For rows whose texts hold no line end, as ParseText reads them.
bool SameText(const Rows& rows, QStringView text);

struct Parsed {
    Rows rows;
    int skipped = 0;  // lines that hold no usable row: too few fields, or a file text that is no frame name
};
// Reads lines up to the end or to a line " ". A row's number is firstNumber + its index (the file's own
// numbers and timecodes are not read; every caller renumbers); its file text is everything between the third comma and the last one, so a file
// name holding commas reads back whole. A caption other than "*" or "**" reads as none, a flag other than
// "1" as "0".
Parsed ParseLines(const QStringList& lines, int firstNumber);
// ParseLines of the lines of a text, without building them.
Parsed ParseText(QStringView text, int firstNumber);
// What the user is told when an .xsq file held lines that are no rows (`lines` of them; a file that is no
// text counts as one).
QString UnreadLinesText(const QString& file, int lines);
// A frame name that stays in its folder: not empty, no folder separator, not "." or "..", no control
// character.
bool IsFrameName(QStringView name);

// --- Renumbering and the frame list
// From row `from` on: numbers from firstNumber, timecodes at the playback rate, and a "*" on each row
// whose file is the file of the row above (names compared without case; row `from` is compared with the
// row above it too, so renumbering from the middle never splits an exposure).
void FinalizeAction(Rows& rows, int from, int firstNumber, double fps);
// One row per frame-list entry, unmarked, numbered and timed at the whole rate fpsBase.
Rows FromFrameList(const QStringList& files, int firstNumber, int fpsBase);
struct FrameList {
    QStringList files;  // one entry per row, the X-frames' "*" dropped
    int selected = 0;   // marked rows
};
FrameList ApplyToFrameList(const Rows& rows);

// True when a row's frame file is not among the names of the frame folder (compared with case, as
// the files are found).
bool NamesMissingFrame(const Rows& rows, const QStringList& folderNames);

// The files of the sequence folder that no frame-list entry uses: each with its extension changed to the
// sequence's, kept when no entry equals it without case; in folder order, in the case the folder has
// (the paste that puts them back names real files).
QStringList UnusedFiles(const QStringList& folderFiles, const QStringList& frameList, const QString& extension);

// --- Exposures
// The nearest row at or above `row` that is not an X-frame (row 0 at the latest).
int FrameRowOf(const Rows& rows, int row);

// --- Marks. Each returns the number of marked rows afterwards.
int SelectAll(Rows& rows);
int UnselectAll(Rows& rows);
int CountMarked(const Rows& rows);
// Marks the exposure of row `current`; returns how many rows became marked.
int SelectExposure(Rows& rows, int current);
// Gives the flag `value` to every row from `a` to `b` (either order, both included); returns the
// change of the marked count.
int PaintRange(Rows& rows, int a, int b, bool value);

// --- Clipboard
struct Clip {
    QStringList entries;     // the marked rows' file texts, top to bottom
    QStringList rowIndexes;  // the row index of each entry, as text
};
Clip CopySelection(const Rows& rows);
// The rows without the marked ones.
Rows DeleteSelection(Rows rows);

enum class PasteMode { Append = 0, Insert = 1, Replace = 2 };
// Append adds one unmarked row per entry at the end; Insert puts them before `position` in order; Replace
// puts the entries into the file texts of rows position, position + 1, ... and never adds rows (entries
// past the last row are dropped). Reversed takes the entries last to first.
Rows Paste(Rows rows, int position, const QStringList& clipboard, PasteMode mode, bool reversed);

// --- X-frames
// Inserts n rows holding row's file (without "*") and flag at row's position.
void AddXFrames(Rows& rows, int row, int n);
// Deletes up to n X-frames directly below the frame row of `row`.
void RemoveXFrames(Rows& rows, int row, int n);
// Each exposure that holds a marked row: n rows more (inserted at its frame row) or up to n X-frames
// fewer.
Rows AddXFramesToMarked(const Rows& rows, int n);
Rows RemoveXFramesFromMarked(const Rows& rows, int n);
// Every exposure one frame longer: unmarked rows, a bookmark kept as "*" on the row that had one.
Rows AddOneXFrameToAll(const Rows& rows, int firstNumber, double fps);
// Every exposure that has X-frames loses its first one.
Rows RemoveOneXFrameFromAll(const Rows& rows);

// --- Bookmarks
// From `current` (row 0 searching downward when it is -1) one row on, then on while the caption is empty,
// stopping at the last row (downward) or row 0 (upward); -1 without rows.
int FindBookmark(const Rows& rows, int current, bool downward);
void ToggleBookmark(Rows& rows, int row);

// --- Which commands are offered
struct MenuFacts {
    int rows = 0;
    bool activeSequence = false;
    int selected = 0;
    bool clipboardEmpty = true;
    bool current = false;  // the list has a current row
    int historyEntries = 0;
    int historyStep = 0;
    bool markPending = false;  // the next history step is already to be marked
};
struct MenuAvailability {
    bool popup = false;          // the list offers its popup menu
    bool rowCommands = false;    // select, X-frame, thumbnail and bookmark commands, quick duplicate
    bool cutCopyDelete = false;
    bool pasteAppend = false;    // the forward and the reversed form
    bool pasteInsertReplace = false;
    bool split = false;          // also the main window's picture paste (insert) and (replace)
    bool undo = false;
    bool redo = false;
    bool markState = false;
};
MenuAvailability Availability(const MenuFacts& facts);

}  // namespace xseq
