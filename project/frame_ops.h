#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

// Deleting, replacing, inserting and duplicating frame files. Each operation first plans every file step
// and checks it against the disk (sources present, targets free), so a plan that cannot work does nothing.
// The steps then run through the no-replace move and copy; when one fails, those done are undone in
// reverse. Only when undoing fails too do the results say what stayed done: the frame list then names the
// files as they are, and a deletion's undo payload lists exactly the frames that were moved.
namespace frame_ops {

// How a sequence names its frame files: prefix + number zero-padded to the digit count + extension.
struct FrameNaming {
    QString prefix;
    qint32 digits = 0;
    QString extension;  // with its dot
};
QString FrameFileName(const FrameNaming& naming, qint64 number);
// The number in the digits after the prefix; nothing when the name does not start with the prefix and
// digits followed by the extension (letter case of the extension ignored).
std::optional<qint64> FrameNumberOf(const FrameNaming& naming, const QString& fileName);

// The first text of the form stamp + "_" (or stamp + "-2_", "-3_" ... when taken) under which none of the
// names exists in the folder: the prefix of kept copies, unique even within one second.
QString KeptPrefix(const QDateTime& now, const QString& folder, const QStringList& names);

// Progress of an operation: a phase with its info text and bar range, then the bar's position per step.
struct ProgressSink {
    std::function<void(const QString& info, int min, int max)> phase;
    std::function<void(int position)> step;
};
// Writes the new picture to a path; false with the reason when it cannot.
using SaveFn = std::function<bool(const QString& path, QString* error)>;

struct EditResult {
    QString payload;        // the undo payload; empty when nothing stayed done
    QStringList frameList;  // the frame list as the files now are
    QString history;        // the project history line; empty unless the operation completed
    QString error;          // why it stopped; empty on success
};

// Moves the frame files at list positions position .. position + n - 1 (limited to the list) into
// frameFolder + "delete/" under a kept prefix, each file once however often the list repeats it, and
// removes those entries from the list. Payload: count|delete folder|prefix|frame folder|names from the last
// to the first|, the count being the number of names listed.
EditResult DeleteFrames(int position, const QString& frameFolder, int n, const QStringList& frameList,
                        const QString& sequenceName, const QDateTime& now, const ProgressSink& progress = {});

// Moves the frame file at the position into frameFolder + "replace/" under a kept prefix and writes the
// new picture under the frame's name. Payload: kept copy's path|frame file's path.
EditResult ReplaceFrame(const SaveFn& save, int position, const QStringList& frameList, const QString& frameFolder,
                        const QString& sequenceName, const QDateTime& now);

// Opens a gap of n numbers at the frame at the position: every file named from the position on is renamed
// to its number + n (each file once, highest number first; every list entry of it follows). Then insert
// writes the new picture under the n freed numbers, duplicate copies the moved frame to them; the new
// names stand at positions position .. position + n - 1. Payload: n|position|.
EditResult InsertFrames(const SaveFn& save, int position, int n, const QStringList& frameList,
                        const FrameNaming& naming, const QString& folder, const QString& sequenceName,
                        const ProgressSink& progress = {});
EditResult DuplicateFrames(int position, int n, const QStringList& frameList, const FrameNaming& naming,
                           const QString& folder, const QString& sequenceName, const ProgressSink& progress = {});

// Takes back an insert or a duplicate of n frames at the position: the files at list positions
// position .. position + n - 1 move into folder + "delete/" under a kept prefix, then every file named
// after them is renamed to its number - n (each file once, lowest number first; every list entry of it
// follows). Payload: as DeleteFrames gives for the moved files.
EditResult CloseGap(int position, int n, const QStringList& frameList, const FrameNaming& naming,
                    const QString& folder, const QDateTime& now, const ProgressSink& progress = {});

// Moves deleted frames (deletedFolder + prefix + name) back to frameFolder + name, and puts each name into
// the list at its place by frame number: before the first entry numbered higher (at the end when the
// names carry no number). Either every file comes back or none.
EditResult RestoreDeleted(const QString& deletedFolder, const QString& prefix, const QString& frameFolder,
                          const QStringList& names, const QStringList& frameList, const FrameNaming& naming);

}  // namespace frame_ops
