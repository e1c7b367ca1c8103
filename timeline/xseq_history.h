#pragma once

#include "timeline/xseq_rows.h"

#include <QString>
#include <QStringList>

// The undo and redo store of the X-Sequencer: numbered files that each hold all rows of one state, and
// a list of them. The list only grows: a step after an Undo is appended after the last entry, so step
// numbers never repeat and no undo file is deleted.
namespace xseq {

struct History {
    QString folder;       // the variant's folder, with "/"
    QString prefix;       // the sequence's base name
    QStringList entries;  // undo file names, oldest first; "*" in front of a marked one
    int step = 0;         // 1-based entry of the current state; 0 with no history loaded
    bool markNext = false;  // the next pushed entry is marked
    QStringList newest;     // the lines of the newest entry pushed since the history was loaded

    QString ListFile() const { return folder + prefix + "_history.xsq"; }
    // The file of entry `index` (0-based) without its mark, in the folder; empty when the entry names
    // no file of that folder.
    QString EntryFile(int index) const;
};

// "NNNNN_undo_<prefix>.xsq".
QString UndoFileName(int step, const QString& prefix);

// Adds a step holding the rows: the folder is created when missing (one level), the entry appended, the
// list file and the undo file written. Rows the newest entry already holds add no step (each grab would
// otherwise copy the whole timeline three times); the newest entry is then the current one. False when a
// file cannot be written; the entry stays listed.
bool PushUndo(History& history, const Rows& rows);
// The list file's entries (none when it is missing or is not text); step := their number.
void LoadHistory(History& history);

// One entry back (at least entry 1) or forward (at most the last); the file to load, empty when the step
// did not move to an existing file (the step still moves).
QString HistoryBack(History& history);
QString HistoryForward(History& history);

// Toggles the mark of the highlighted entry, or of the one before it when the highlighted is the last
// (entry 0 when that leaves none); returns the entry toggled, -1 without entries.
int ToggleHistoryMark(History& history, int highlighted);
// "Mark Current State": marks the next step, or the highlighted entry when it lies before the current
// state. Returns the entry toggled, -1 when none was.
int MarkCurrentState(History& history, int highlighted);

}  // namespace xseq
