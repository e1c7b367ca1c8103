/*
 * Deletes, replaces, inserts, duplicates and restores frame files and keeps the frame list in step
 * with the folder. Each operation checks its input, builds a list of FileSteps and hands it to
 * Run, which undoes the finished steps when one fails. From the number of steps that stayed done,
 * the operation then derives the new list, the payload for undo and the history text. Results come
 * back in an EditResult and the caller's list is not changed. CloseGap and RestoreDeleted are the
 * counterparts of OpenGapAndFill and DeleteFrames.
 */
#include "project/frame_ops.h"

#include "core/file_stamp.h"
#include "core/path_codec.h"
#include "core/talmo_str.h"
#include "platform/file_ops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

#include <dirent.h>

namespace frame_ops {

namespace {

enum class StepKind { Move, Copy, Save };

// Both paths are full paths. Undo needs only this record to reverse a step, so a step must hold
// everything it touched.
struct FileStep {
    StepKind kind;
    QString from;  // empty for a save
    QString to;
};

// An undo that fails at index j gives done = j + 1, which is at least 1 and below the number of
// steps. So done equal to the number of steps means success, 0 means nothing changed, and anything
// between means a partly changed folder.
struct RunResult {
    int done = 0;  // steps that stayed done: all of them on success, 0 when a failure was undone
    QString error;
};

// A move is reversed by moving back; a copy or a save made a new file, so removing it is enough.
bool Undo(const FileStep& step, QString* why)
{
    if (step.kind == StepKind::Move) {
        const platform::FileResult back = platform::FileOps::current().moveNoReplace(step.to, step.from);
        *why = back.error;
        return back.ok;
    }
    if (QFile::remove(step.to))
        return true;
    *why = QStringLiteral("Cannot remove \"%1\"").arg(step.to);
    return false;
}

// Runs the steps in order. The first failure undoes the steps before it, last first; an undo that fails
// too leaves every step up to it done.
RunResult Run(const std::vector<FileStep>& steps, const SaveFn& save, const std::function<void(int)>& after)
{
    platform::FileOps& ops = platform::FileOps::current();
    for (int i = 0; i < int(steps.size()); ++i) {
        const FileStep& step = steps[size_t(i)];
        QString why;
        bool ok = false;
        switch (step.kind) {
        case StepKind::Move: {
            const platform::FileResult r = ops.moveNoReplace(step.from, step.to);
            ok = r.ok;
            why = r.error;
            break;
        }
        case StepKind::Copy: {
            const platform::FileResult r = ops.copyNoReplace(step.from, step.to);
            ok = r.ok;
            why = r.error;
            break;
        }
        case StepKind::Save:
            // An empty save function counts as a failed save, and the message below is filled in
            // when the function gave no reason.
            ok = save && save(step.to, &why);
            if (!ok && why.isEmpty())
                why = QStringLiteral("Cannot write \"%1\"").arg(step.to);
            break;
        }
        if (ok) {
            if (after)
                after(i);
            continue;
        }
        // If step 3 fails, steps 2, 1 and 0 are undone in that order, because a later step may
        // occupy a name that an earlier one freed. If undoing step 1 fails, the result is 2: steps
        // 0 and 1 are still done.
        for (int j = i - 1; j >= 0; --j) {
            QString undoWhy;
            if (!Undo(steps[size_t(j)], &undoWhy))
                return {j + 1, why + QStringLiteral("; not undone: ") + undoWhy};
        }
        return {0, why};
    }
    return {int(steps.size()), {}};
}

// QFileInfo::exists follows links and is false for a link whose target is gone. Such a link still
// occupies the name, hence the second test.
bool Exists(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

// The names in a folder, read once: a sequence of thousands of frames is checked without a test per file.
QSet<QString> NamesIn(const QString& folder)
{
    QSet<QString> names;
    // A folder that cannot be opened gives an empty set, so the callers report their first frame
    // file as missing and change nothing.
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    // The set holds every entry, subfolders and links included, since any of them can block a
    // name. Comparison with it is case-sensitive.
    while (const dirent* entry = ::readdir(dir))
        names.insert(QFile::decodeName(entry->d_name));
    ::closedir(dir);
    return names;
}

using talmo_str::Quoted;

QString InSequence(const QString& sequenceName) { return QStringLiteral(", in sequence: ") + Quoted(sequenceName); }

// Calling an empty std::function throws, so Phase and Step let a caller leave out either callback.
void Phase(const ProgressSink& progress, const QString& info, int min, int max)
{
    if (progress.phase)
        progress.phase(info, min, max);
}

void Step(const ProgressSink& progress, int position)
{
    if (progress.step)
        progress.step(position);
}

// The folder is not removed again if the operation fails later.
bool MakeFolder(const QString& folder, EditResult& result)
{
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder))
        return true;
    result.error = QStringLiteral("Cannot create the folder \"%1\"").arg(folder);
    return false;
}

enum class Fill { Save, Copy };

// Makes room for n frames at a position and fills it with saved or copied files. With frames 1, 2,
// 3, position 1 and n = 2, frame 3 becomes 5, frame 2 becomes 4, and the new files are 2 and 3.
// All checks come before the first step, so an early return leaves the folder untouched.
EditResult OpenGapAndFill(Fill fill, const SaveFn& save, int position, int n, const QStringList& frameList,
                          const FrameNaming& naming, const QString& sequenceFolder, const QString& sequenceName,
                          const ProgressSink& progress)
{
    EditResult result;
    result.frameList = frameList;
    // The position must name an existing frame, because its number is where the new names start; a
    // position just past the end is refused.
    if (position < 0 || position >= frameList.size() || n < 1) {
        result.error = QStringLiteral("No frame at position %1").arg(position + 1);
        return result;
    }
    const std::optional<qint64> base = FrameNumberOf(naming, frameList[position]);
    if (!base) {
        result.error = QStringLiteral("\"%1\" is not a frame file of the sequence").arg(frameList[position]);
        return result;
    }
    const QString folder = path_codec::WithSlash(sequenceFolder);
    const QSet<QString> present = NamesIn(folder);

    // Every file named from the position on moves up by n, once, highest number first, so that each
    // target is free when its turn comes.
    struct Rename {
        QString from;
        qint64 number;
        QString to;
    };
    std::vector<Rename> renames;
    QSet<QString> sources;
    for (int i = position; i < frameList.size(); ++i) {
        const QString& name = frameList[i];
        // The list may name one file several times; it must be renamed only once.
        if (sources.contains(name))
            continue;
        const std::optional<qint64> number = FrameNumberOf(naming, name);
        if (!number) {
            result.error = QStringLiteral("\"%1\" is not a frame file of the sequence").arg(name);
            return result;
        }
        if (!present.contains(name)) {
            result.error = QStringLiteral("The frame file \"%1\" does not exist").arg(folder + name);
            return result;
        }
        sources.insert(name);
        renames.push_back({name, *number, FrameFileName(naming, *number + n)});
    }
    // Frame 2 can become 4 only after the old 4 has moved on, so the highest number goes first.
    std::stable_sort(renames.begin(), renames.end(),
                     [](const Rename& a, const Rename& b) { return a.number > b.number; });
    QSet<QString> targets;
    for (const Rename& r : renames) {
        // A name held by a file that moves itself is no obstacle. Two sources with the same
        // number, such as "1" and "01" after the prefix, lead to the same target and are refused
        // here.
        if (targets.contains(r.to) || (!sources.contains(r.to) && present.contains(r.to))) {
            result.error = QStringLiteral("The frame file \"%1\" is in the way").arg(folder + r.to);
            return result;
        }
        targets.insert(r.to);
    }
    QStringList newNames;
    for (int j = 0; j < n; ++j) {
        const QString name = FrameFileName(naming, *base + j);
        // Catches lists that are not in number order: with 5 followed by 3 and n = 2, frame 3
        // would move to 5, which is also the first new name.
        if (targets.contains(name) || (!sources.contains(name) && present.contains(name))) {
            result.error = QStringLiteral("The frame file \"%1\" is in the way").arg(folder + name);
            return result;
        }
        newNames.append(name);
    }

    std::vector<FileStep> steps;
    for (const Rename& r : renames)
        steps.push_back({StepKind::Move, folder + r.from, folder + r.to});
    // By the time the copies run, the frame from the position has already moved up by n, so it is
    // read under its new name.
    const QString copySource = folder + FrameFileName(naming, *base + n);
    for (const QString& name : newNames)
        steps.push_back(fill == Fill::Save ? FileStep{StepKind::Save, {}, folder + name}
                                           : FileStep{StepKind::Copy, copySource, folder + name});

    const int renameCount = int(renames.size());
    Phase(progress, QStringLiteral("Preparing space ..."), position, int(frameList.size()) - 1);
    const RunResult run = Run(steps, save, [&](int i) {
        if (i < renameCount) {
            Step(progress, i);
            return;
        }
        if (i == renameCount)
            Phase(progress, fill == Fill::Save ? QStringLiteral("Inserting ...") : QStringLiteral("Duplicating ..."),
                  0, n - 1);
        Step(progress, i - renameCount);
    });

    // The list follows the files that stayed moved and the new files that stayed written.
    QHash<QString, QString> moved;
    // Steps below renameCount are the renames, in the same order as the vector, so the step count
    // also tells which of them stayed done.
    for (int i = 0; i < qMin(run.done, renameCount); ++i)
        moved.insert(renames[size_t(i)].from, renames[size_t(i)].to);
    // Goes over the whole list, since an entry before the position can name a moved file too. It
    // has to come before the inserts: the new files reuse old names and would otherwise be renamed
    // here.
    for (QString& entry : result.frameList)
        entry = moved.value(entry, entry);
    // When only some of the renames stayed done the difference is negative and nothing is
    // inserted.
    for (int j = 0; j < run.done - renameCount; ++j)
        result.frameList.insert(position + j, newNames[j]);

    result.error = run.error;
    // After a failure the list matches the files, but there is no payload and no history entry.
    if (run.done != int(steps.size()))
        return result;
    // Insert 2 at position 1 gives "2|1|". The payload counts positions from 0, the history text
    // from 1.
    result.payload = QString::number(n) + u'|' + QString::number(position) + u'|';
    result.history = (fill == Fill::Save ? QStringLiteral("Insert %1 new frame(s) from %2")
                                         : QStringLiteral("Duplicate %1 frame(s) from %2"))
                         .arg(n)
                         .arg(position + 1) +
                     InSequence(sequenceName);
    return result;
}

}  // namespace

// Adds no separator of its own, so the extension has to bring its dot.
QString FrameFileName(const FrameNaming& naming, qint64 number)
{
    return naming.prefix + talmo_str::ZeroPad(number, naming.digits) + naming.extension;
}

// With prefix "f" and extension ".png", "f0012.PNG" gives 12, while "f.png" and "f12a.png" give
// nothing. The prefix must match in letter case, the extension need not. The count of digits is
// not compared with naming.digits.
std::optional<qint64> FrameNumberOf(const FrameNaming& naming, const QString& fileName)
{
    if (!fileName.startsWith(naming.prefix))
        return std::nullopt;
    qsizetype end = naming.prefix.size();
    qint64 number = 0;
    while (end < fileName.size() && fileName[end] >= u'0' && fileName[end] <= u'9') {
        // At most 18 digits are accepted, which keeps the value below 10^18 and well within
        // qint64, even after a frame count is added.
        if (end - naming.prefix.size() >= 18)
            return std::nullopt;
        number = number * 10 + (fileName[end].unicode() - u'0');
        ++end;
    }
    if (end == naming.prefix.size() || fileName.mid(end).compare(naming.extension, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return number;
}

// Finds one prefix that is free for all the names, because the payload stores a single prefix for
// the whole group. The tries are the stamp followed by "_", then by "-2_", "-3_" and so on, so two
// deletions with the same stamp do not collide.
QString KeptPrefix(const QDateTime& now, const QString& folder, const QStringList& names)
{
    const QString stamp = file_stamp::Stamp(now);
    const QString dir = path_codec::WithSlash(folder);
    for (int k = 1;; ++k) {
        const QString prefix = k == 1 ? stamp + u'_' : stamp + u'-' + QString::number(k) + u'_';
        if (std::none_of(names.begin(), names.end(),
                         [&](const QString& name) { return Exists(dir + prefix + name); }))
            return prefix;
    }
}

EditResult DeleteFrames(int position, const QString& frameFolder, int n, const QStringList& frameList,
                        const QString& sequenceName, const QDateTime& now, const ProgressSink& progress)
{
    EditResult result;
    result.frameList = frameList;
    if (position < 0 || position >= frameList.size() || n < 1) {
        result.error = QStringLiteral("No frame at position %1").arg(position + 1);
        return result;
    }
    // A count that runs past the end is cut: with 10 frames, position 8 and n = 5, the last index
    // is 9.
    const int last = qMin(position + n - 1, int(frameList.size()) - 1);
    const QString folder = path_codec::WithSlash(frameFolder);
    const QString deleted = folder + "delete/";
    if (!MakeFolder(deleted, result))
        return result;

    // Each file once, from the last entry to the first.
    QStringList names;
    // This order goes into the payload, and RestoreDeleted relies on it when it reverses the
    // names.
    for (int i = last; i >= position; --i)
        if (!names.contains(frameList[i]))
            names.append(frameList[i]);
    for (const QString& name : names)
        if (!Exists(folder + name)) {
            result.error = QStringLiteral("The frame file \"%1\" does not exist").arg(folder + name);
            return result;
        }
    const QString prefix = KeptPrefix(now, deleted, names);
    std::vector<FileStep> steps;
    for (const QString& name : names)
        steps.push_back({StepKind::Move, folder + name, deleted + prefix + name});

    Phase(progress, QStringLiteral("Deleting ..."), position, last);
    const RunResult run = Run(steps, {}, [&](int i) { Step(progress, i); });
    result.error = run.error;
    // Nothing moved or everything was moved back, so the list stays as it was and the payload
    // stays empty.
    if (run.done == 0)
        return result;

    const QStringList moved = names.mid(0, run.done);
    // Runs downwards so that removing an entry does not shift those still to be visited.
    for (int i = last; i >= position; --i)
        if (moved.contains(result.frameList[i]))
            result.frameList.removeAt(i);
    // The payload is the count, the delete folder, the prefix and the frame folder, then the
    // names, each followed by "|". It lists only files that really moved, so a partly failed
    // deletion can still be undone.
    result.payload = QString::number(moved.size()) + u'|' + deleted + u'|' + prefix + u'|' + folder + u'|';
    for (const QString& name : moved)
        result.payload += name + u'|';
    if (run.done != int(steps.size()))
        return result;
    result.history = (position == last ? QStringLiteral("Delete frame: %1").arg(position + 1)
                                       : QStringLiteral("Delete frame(s): %1-%2").arg(position + 1).arg(last + 1)) +
                     QStringLiteral(" from folder: ") + Quoted(folder) + InSequence(sequenceName);
    return result;
}

// Moves the old frame into "replace/" and saves the new image under the freed name. The frame list
// stays the same because the file name does.
EditResult ReplaceFrame(const SaveFn& save, int position, const QStringList& frameList, const QString& frameFolder,
                        const QString& sequenceName, const QDateTime& now)
{
    EditResult result;
    result.frameList = frameList;
    if (position < 0 || position >= frameList.size()) {
        result.error = QStringLiteral("No frame at position %1").arg(position + 1);
        return result;
    }
    const QString folder = path_codec::WithSlash(frameFolder);
    const QString replaced = folder + "replace/";
    if (!MakeFolder(replaced, result))
        return result;
    const QString name = frameList[position];
    const QString frame = folder + name;
    if (!Exists(frame)) {
        result.error = QStringLiteral("The frame file \"%1\" does not exist").arg(frame);
        return result;
    }
    const QString kept = replaced + KeptPrefix(now, replaced, {name}) + name;
    // The move has to come first, as the save writes to the same path. If the save fails, Run
    // moves the old frame back.
    const RunResult run = Run({{StepKind::Move, frame, kept}, {StepKind::Save, {}, frame}}, save, {});
    result.error = run.error;
    // Also when only the move stayed done: undoing the replacement then puts the frame back.
    if (run.done == 0)
        return result;
    result.payload = kept + u'|' + frame;
    // Two steps done means the new image is in place; one means that the save failed and the old
    // frame could not be moved back.
    if (run.done == 2)
        result.history = QStringLiteral("Replace frame: %1 - undo file: ").arg(position + 1) + Quoted(kept) +
                         InSequence(sequenceName);
    return result;
}

// Takes n entries out and moves the later numbers down by n. With frames 1 to 5, position 1 and n
// = 2, files 2 and 3 go to "delete/", 4 becomes 2 and 5 becomes 3.
EditResult CloseGap(int position, int n, const QStringList& frameList, const FrameNaming& naming,
                    const QString& sequenceFolder, const QDateTime& now, const ProgressSink& progress)
{
    EditResult result;
    result.frameList = frameList;
    // The whole range must lie within the list; unlike in DeleteFrames it is not cut to fit.
    if (position < 0 || n < 1 || position + n > frameList.size()) {
        result.error = QStringLiteral("No frames at positions %1-%2").arg(position + 1).arg(position + n);
        return result;
    }
    const QString folder = path_codec::WithSlash(sequenceFolder);
    const QString deleted = folder + "delete/";
    const QSet<QString> present = NamesIn(folder);

    QStringList gap;
    QSet<QString> inGap;
    for (int i = position; i < position + n; ++i)
        if (!inGap.contains(frameList[i])) {
            inGap.insert(frameList[i]);
            gap.append(frameList[i]);
        }
    struct Rename {
        QString from;
        qint64 number;
        QString to;
    };
    std::vector<Rename> renames;
    QSet<QString> sources;
    for (int i = position + n; i < frameList.size(); ++i) {
        const QString& name = frameList[i];
        // A later entry can name a file of the gap again. That file goes to "delete/" and must not
        // also be renamed.
        if (sources.contains(name) || inGap.contains(name))
            continue;
        const std::optional<qint64> number = FrameNumberOf(naming, name);
        // A number below n would become negative after the subtraction.
        if (!number || *number < n) {
            result.error = QStringLiteral("\"%1\" is not a frame file of the sequence").arg(name);
            return result;
        }
        sources.insert(name);
        renames.push_back({name, *number, FrameFileName(naming, *number - n)});
    }
    for (const QString& name : gap)
        if (!present.contains(name)) {
            result.error = QStringLiteral("The frame file \"%1\" does not exist").arg(folder + name);
            return result;
        }
    for (const Rename& r : renames)
        if (!present.contains(r.from)) {
            result.error = QStringLiteral("The frame file \"%1\" does not exist").arg(folder + r.from);
            return result;
        }
    // Lowest number first, the reverse of opening a gap, so that each target has been vacated by
    // the gap or by an earlier rename.
    std::stable_sort(renames.begin(), renames.end(),
                     [](const Rename& a, const Rename& b) { return a.number < b.number; });
    QSet<QString> targets;
    for (const Rename& r : renames) {
        // Names of gap files and of files that are renamed themselves will be free in time; any
        // other file found under a target name stops the operation.
        const bool freed = sources.contains(r.to) || inGap.contains(r.to);
        if (targets.contains(r.to) || (!freed && present.contains(r.to))) {
            result.error = QStringLiteral("The frame file \"%1\" is in the way").arg(folder + r.to);
            return result;
        }
        targets.insert(r.to);
    }
    // Created only after all checks have passed, so a refused call leaves no new folder behind.
    if (!MakeFolder(deleted, result))
        return result;
    const QString prefix = KeptPrefix(now, deleted, gap);

    // The gap files must go first, since the renames take over their names.
    std::vector<FileStep> steps;
    for (const QString& name : gap)
        steps.push_back({StepKind::Move, folder + name, deleted + prefix + name});
    for (const Rename& r : renames)
        steps.push_back({StepKind::Move, folder + r.from, folder + r.to});
    Phase(progress, QStringLiteral("Undoing ..."), 0, int(steps.size()) - 1);
    const RunResult run = Run(steps, {}, [&](int i) { Step(progress, i); });
    result.error = run.error;
    if (run.done == 0)
        return result;
    // Only a failed undo of a failure leaves part of the steps done; the list then names the files as they are.
    const int gapDone = qMin(run.done, int(gap.size()));
    QHash<QString, QString> moved;
    // The renames follow the gap files in the step list, so their index is shifted by the size of
    // the gap.
    for (int i = int(gap.size()); i < run.done; ++i)
        moved.insert(renames[size_t(i - gap.size())].from, renames[size_t(i - gap.size())].to);
    QStringList list;
    list.reserve(frameList.size());
    for (int i = 0; i < frameList.size(); ++i) {
        const QString& entry = frameList[i];
        // Drops only the entries whose file did move; one whose move was undone has an index of at
        // least gapDone and stays listed.
        if (i >= position && i < position + n && gap.indexOf(entry) < gapDone)
            continue;
        list.append(moved.value(entry, entry));
    }
    result.frameList = list;
    // Same layout as the payload of DeleteFrames, again with the names from last to first. No
    // history text is set here.
    result.payload = QString::number(gapDone) + u'|' + deleted + u'|' + prefix + u'|' + folder + u'|';
    for (int i = gapDone - 1; i >= 0; --i)
        result.payload += gap[i] + u'|';
    return result;
}

// Moves deleted files back under their plain names and puts them into the list by number. Every
// name is checked before the first move.
EditResult RestoreDeleted(const QString& deletedFolder, const QString& prefix, const QString& frameFolder,
                          const QStringList& names, const QStringList& frameList, const FrameNaming& naming)
{
    EditResult result;
    result.frameList = frameList;
    if (names.isEmpty()) {
        result.error = QStringLiteral("No frame to restore");
        return result;
    }
    const QString from = path_codec::WithSlash(deletedFolder);
    const QString to = path_codec::WithSlash(frameFolder);
    std::vector<FileStep> steps;
    for (const QString& name : names) {
        if (!Exists(from + prefix + name)) {
            result.error = QStringLiteral("The deleted frame \"%1\" does not exist").arg(from + prefix + name);
            return result;
        }
        if (Exists(to + name)) {
            result.error = QStringLiteral("The frame file \"%1\" is in the way").arg(to + name);
            return result;
        }
        steps.push_back({StepKind::Move, from + prefix + name, to + name});
    }
    const RunResult run = Run(steps, {}, {});
    result.error = run.error;
    // Only files that stayed moved are listed again; after a complete undo this is empty and the
    // list does not change.
    QStringList restored = names.mid(0, run.done);
    // The names were listed from the last frame to the first.
    std::reverse(restored.begin(), restored.end());
    for (const QString& name : restored) {
        const std::optional<qint64> number = FrameNumberOf(naming, name);
        qsizetype at = result.frameList.size();
        if (number) {
            // The name goes before the first entry with a higher number, or to the end if there is
            // none or the name has no number. For a list 1, 2, 5 and the restored 3 and 4, both
            // land before 5, in order.
            const auto later = std::find_if(result.frameList.cbegin(), result.frameList.cend(), [&](const QString& e) {
                const std::optional<qint64> other = FrameNumberOf(naming, e);
                return other && *other > *number;
            });
            at = later - result.frameList.cbegin();
        }
        result.frameList.insert(at, name);
    }
    // The payload is only the count, as in "2|", and stays empty unless every file came back.
    if (run.done == int(steps.size()))
        result.payload = QString::number(names.size()) + u'|';
    return result;
}

EditResult InsertFrames(const SaveFn& save, int position, int n, const QStringList& frameList,
                        const FrameNaming& naming, const QString& folder, const QString& sequenceName,
                        const ProgressSink& progress)
{
    // The save function is called once for each of the n new files, each time with another path.
    return OpenGapAndFill(Fill::Save, save, position, n, frameList, naming, folder, sequenceName, progress);
}

EditResult DuplicateFrames(int position, int n, const QStringList& frameList, const FrameNaming& naming,
                           const QString& folder, const QString& sequenceName, const ProgressSink& progress)
{
    // The empty save function is never called, because filling by copy creates no Save step.
    return OpenGapAndFill(Fill::Copy, {}, position, n, frameList, naming, folder, sequenceName, progress);
}

}  // namespace frame_ops
