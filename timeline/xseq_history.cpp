/*
 * Stores states of the rows as numbered files and walks back and forth among them. The caller's
 * History carries all state between calls: LoadHistory fills it from the list file, PushUndo
 * appends to it, and HistoryBack and HistoryForward move its step and return a file for the caller
 * to load. The mark functions add or remove a leading "*" in an entry, which EntryFile strips
 * before it builds a path.
 */
#include "timeline/xseq_history.h"

#include "core/talmo_str.h"
#include "core/text_file.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace xseq {

namespace {

QString WithoutMark(const QString& entry)
{
    return entry.startsWith(u'*') ? entry.mid(1) : entry;
}

QString StepTo(History& history, int step)
{
    if (history.entries.isEmpty())
        return {};
    // Steps count from 1 and entries from 0: with 3 entries, a request for step 4 becomes 3 and
    // looks up entry 2.
    history.step = std::clamp(step, 1, int(history.entries.size()));
    const QString file = history.EntryFile(history.step - 1);
    return !file.isEmpty() && QFileInfo(file).isFile() ? file : QString();
}

bool SaveList(const History& history)
{
    return text_file::Save(history.ListFile(), history.entries).ok;
}

}  // namespace

QString History::EntryFile(int index) const
{
    if (index < 0 || index >= entries.size())
        return {};
    const QString name = WithoutMark(entries[index]);
    return IsFrameName(name) ? folder + name : QString();
}

QString UndoFileName(int step, const QString& prefix)
{
    return talmo_str::ZeroPad(step, 5) + "_undo_" + prefix + ".xsq";
}

bool PushUndo(History& history, const Rows& rows)
{
    QStringList lines = FormatLines(rows);
    if (!history.entries.isEmpty() && lines == history.newest) {
        history.step = int(history.entries.size());
        return true;
    }
    // Counted from the list, not from the current step, which an Undo may have lowered: with 3
    // entries the new step is 4.
    history.step = int(history.entries.size()) + 1;
    if (!QFileInfo(history.folder).isDir())
        QDir().mkdir(history.folder);
    const QString name = UndoFileName(history.step, history.prefix);
    history.entries.append(history.markNext ? "*" + name : name);
    history.markNext = false;
    const bool listed = SaveList(history);
    const bool saved = text_file::Save(history.folder + name, lines).ok;
    // After a failed write the remembered lines are dropped, so pushing the same rows again is not
    // taken for a state already stored.
    history.newest = saved ? std::move(lines) : QStringList();
    return saved && listed;
}

void LoadHistory(History& history)
{
    history.entries.clear();
    history.newest.clear();
    const text_file::ReadResult file = text_file::Read(history.ListFile());
    if (file.ok && text_file::IsText(file.lines.join(u'\n')))
        history.entries = file.lines;
    history.step = int(history.entries.size());
}

QString HistoryBack(History& history)
{
    if (history.step == 0)
        return {};
    return StepTo(history, history.step - 1);
}

QString HistoryForward(History& history)
{
    return StepTo(history, history.step + 1);
}

int ToggleHistoryMark(History& history, int highlighted)
{
    const int count = int(history.entries.size());
    if (count == 0)
        return -1;
    int index = std::clamp(highlighted, 0, count - 1);
    if (index == count - 1)
        index = std::max(index - 1, 0);
    QString& entry = history.entries[index];
    entry = entry.startsWith(u'*') ? entry.mid(1) : "*" + entry;
    // Written at once, so the mark outlives a change of sequence that no push follows.
    SaveList(history);
    return index;
}

int MarkCurrentState(History& history, int highlighted)
{
    history.markNext = false;
    if (highlighted >= 0 && highlighted < history.entries.size() && history.step < history.entries.size())
        return ToggleHistoryMark(history, highlighted);
    // The pending mark is used up by the next PushUndo, which puts the "*" into its entry.
    history.markNext = true;
    return -1;
}

}  // namespace xseq
