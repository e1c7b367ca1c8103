#include "timeline/xseq_rows.h"

#include "core/talmo_str.h"

#include <QSet>
#include <algorithm>
#include <charconv>

namespace xseq {

namespace {

const QString Star = QStringLiteral("*");

bool SameFile(const QString& a, const QString& b)
{
    return QStringView(a).chopped(a.endsWith(u'*') ? 1 : 0)
               .compare(QStringView(b).chopped(b.endsWith(u'*') ? 1 : 0), Qt::CaseInsensitive) == 0;
}

Row NewRow(const QString& file, bool marked)
{
    Row row;
    row.file = file;
    row.marked = marked;
    return row;
}

// [first, end) of the exposure that starts at `first`.
int ExposureEnd(const Rows& rows, int first)
{
    int end = first + 1;
    while (end < int(rows.size()) && IsXFrame(rows[size_t(end)]))
        ++end;
    return end;
}

bool AnyMarked(const Rows& rows, int first, int end)
{
    for (int i = first; i < end; ++i)
        if (rows[size_t(i)].marked)
            return true;
    return false;
}

}  // namespace

bool IsXFrame(const Row& row)
{
    return row.file.endsWith(u'*');
}

QString FileOf(const QString& fileText)
{
    return fileText.endsWith(u'*') ? fileText.chopped(1) : fileText;
}

QString FormatLine(const Row& row)
{
    QString line;
    line.reserve(row.caption.size() + row.number.size() + row.timecode.size() + row.file.size() + 6);
    line += row.caption;
    line += u',';
    line += row.number;
    line += u',';
    line += row.timecode;
    line += u',';
    line += row.file;
    line += u',';
    line += row.marked ? u'1' : u'0';
    return line;
}

QStringList FormatLines(const Rows& rows, int first, int last)
{
    if (rows.empty())
        return {QStringLiteral(" ")};
    if (first < 0)
        first = 0;
    if (last < 0 || last >= int(rows.size()))
        last = int(rows.size()) - 1;
    QStringList lines;
    if (last >= first) {
        lines.reserve(last - first + 1);
        for (int i = first; i <= last; ++i)
            lines.append(FormatLine(rows[size_t(i)]));
    }
    return lines;
}

bool IsFrameName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    return true;
}

Parsed ParseLines(const QStringList& lines, int firstNumber)
{
    Parsed parsed;
    parsed.rows.reserve(size_t(lines.size()));
    for (const QString& line : lines) {
        if (line == u" ")
            break;
        const qsizetype c1 = line.indexOf(u',');
        const qsizetype c2 = c1 < 0 ? -1 : line.indexOf(u',', c1 + 1);
        const qsizetype c3 = c2 < 0 ? -1 : line.indexOf(u',', c2 + 1);
        const qsizetype c4 = line.lastIndexOf(u',');
        if (c3 < 0 || c4 <= c3) {
            ++parsed.skipped;
            continue;
        }
        Row row;
        row.file = line.mid(c3 + 1, c4 - c3 - 1);
        if (!IsFrameName(FileOf(row.file))) {
            ++parsed.skipped;
            continue;
        }
        const QStringView caption = QStringView(line).left(c1);
        if (caption == u"*" || caption == u"**")
            row.caption = caption.toString();
        row.number = QString::number(firstNumber + qint64(parsed.rows.size()));
        row.timecode = line.mid(c2 + 1, c3 - c2 - 1);
        row.marked = QStringView(line).mid(c4 + 1) == u"1";
        parsed.rows.push_back(std::move(row));
    }
    return parsed;
}

void FinalizeAction(Rows& rows, int from, int firstNumber, double fps)
{
    const int count = int(rows.size());
    from = std::max(from, 0);
    // Texts are formed in buffers and stored only where they change: reopening a timeline renumbers every
    // row and finds nearly all of them as they were.
    char16_t text[talmo_str::TimecodeCapacity];
    auto store = [&text](QString& field, int length) {
        const QStringView formed(text, length);
        if (field != formed)
            field = formed.toString();
    };
    for (int i = from; i < count; ++i) {
        Row& row = rows[size_t(i)];
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, qint64(firstNumber) + i).ptr;
        for (char* c = digits; c != end; ++c)
            text[c - digits] = char16_t(*c);
        store(row.number, int(end - digits));
        store(row.timecode, talmo_str::FramesToTimecodeFChars(text, i, fps));
        const bool held = i >= std::max(from, 1) && SameFile(row.file, rows[size_t(i - 1)].file);
        if (held != row.file.endsWith(u'*')) {
            if (held)
                row.file += Star;
            else
                row.file.chop(1);
        }
    }
}

bool SameLines(const Rows& rows, const QStringList& lines)
{
    if (rows.empty())
        return lines == QStringList{QStringLiteral(" ")};
    if (lines.size() != qsizetype(rows.size()))
        return false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        QStringView line(lines[qsizetype(i)]);
        for (const QString* field : {&row.caption, &row.number, &row.timecode, &row.file}) {
            if (!line.startsWith(*field) || line.size() <= field->size() || line[field->size()] != u',')
                return false;
            line = line.mid(field->size() + 1);
        }
        if (line != (row.marked ? u"1" : u"0"))
            return false;
    }
    return true;
}

Rows FromFrameList(const QStringList& files, int firstNumber, int fpsBase)
{
    Rows rows;
    rows.reserve(size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        Row row = NewRow(files[i], false);
        row.number = QString::number(firstNumber + i);
        row.timecode = talmo_str::FramesToTimecode(i, fpsBase);
        rows.push_back(std::move(row));
    }
    return rows;
}

FrameList ApplyToFrameList(const Rows& rows)
{
    FrameList list;
    list.files.reserve(qsizetype(rows.size()));
    for (const Row& row : rows) {
        // An X-frame shares the text of the entry above when it names the same file, sparing a copy.
        const QStringView file = QStringView(row.file).chopped(IsXFrame(row) ? 1 : 0);
        if (IsXFrame(row) && !list.files.isEmpty() && list.files.constLast() == file)
            list.files.append(list.files.constLast());
        else
            list.files.append(FileOf(row.file));
        if (row.marked)
            ++list.selected;
    }
    return list;
}

bool NamesMissingFrame(const Rows& rows, const QStringList& folderNames)
{
    const QSet<QString> present(folderNames.begin(), folderNames.end());
    return std::any_of(rows.begin(), rows.end(), [&](const Row& row) { return !present.contains(FileOf(row.file)); });
}

int FrameRowOf(const Rows& rows, int row)
{
    row = std::clamp(row, 0, std::max(int(rows.size()) - 1, 0));
    while (row > 0 && IsXFrame(rows[size_t(row)]))
        --row;
    return row;
}

int SelectAll(Rows& rows)
{
    for (Row& row : rows)
        row.marked = true;
    return int(rows.size());
}

int UnselectAll(Rows& rows)
{
    for (Row& row : rows)
        row.marked = false;
    return 0;
}

int CountMarked(const Rows& rows)
{
    return int(std::count_if(rows.begin(), rows.end(), [](const Row& row) { return row.marked; }));
}

int SelectExposure(Rows& rows, int current)
{
    if (current < 0 || current >= int(rows.size()))
        return 0;
    const int first = FrameRowOf(rows, current);
    const int end = ExposureEnd(rows, first);
    int added = 0;
    for (int i = first; i < end; ++i) {
        if (!rows[size_t(i)].marked)
            ++added;
        rows[size_t(i)].marked = true;
    }
    return added;
}

int PaintRange(Rows& rows, int a, int b, bool value)
{
    if (rows.empty())
        return 0;
    const int last = int(rows.size()) - 1;
    const int from = std::clamp(std::min(a, b), 0, last);
    const int to = std::clamp(std::max(a, b), 0, last);
    int change = 0;
    for (int i = from; i <= to; ++i) {
        Row& row = rows[size_t(i)];
        if (row.marked != value)
            change += value ? 1 : -1;
        row.marked = value;
    }
    return change;
}

Clip CopySelection(const Rows& rows)
{
    Clip clip;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].marked)
            continue;
        clip.entries.append(rows[i].file);
        clip.rowIndexes.append(QString::number(i));
    }
    return clip;
}

Rows DeleteSelection(Rows rows)
{
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const Row& row) { return row.marked; }), rows.end());
    return rows;
}

Rows Paste(Rows rows, int position, const QStringList& clipboard, PasteMode mode, bool reversed)
{
    QStringList entries = clipboard;
    if (reversed)
        std::reverse(entries.begin(), entries.end());
    const int count = int(rows.size());
    position = std::clamp(position, 0, count);
    switch (mode) {
    case PasteMode::Append:
        rows.reserve(rows.size() + size_t(entries.size()));
        for (const QString& entry : entries)
            rows.push_back(NewRow(entry, false));
        break;
    case PasteMode::Insert: {
        Rows block;
        block.reserve(size_t(entries.size()));
        for (const QString& entry : entries)
            block.push_back(NewRow(entry, false));
        rows.insert(rows.begin() + position, std::make_move_iterator(block.begin()),
                    std::make_move_iterator(block.end()));
        break;
    }
    case PasteMode::Replace:
        for (qsizetype i = 0; i < entries.size() && position + i < count; ++i)
            rows[size_t(position + i)].file = entries[i];
        break;
    }
    return rows;
}

void AddXFrames(Rows& rows, int row, int n)
{
    if (row < 0 || row >= int(rows.size()) || n <= 0)
        return;
    const Row copy = NewRow(FileOf(rows[size_t(row)].file), rows[size_t(row)].marked);
    rows.insert(rows.begin() + row, size_t(n), copy);
}

void RemoveXFrames(Rows& rows, int row, int n)
{
    if (row < 0 || row >= int(rows.size()) || n <= 0)
        return;
    const int first = FrameRowOf(rows, row) + 1;
    int end = first;
    while (end < int(rows.size()) && end - first < n && IsXFrame(rows[size_t(end)]))
        ++end;
    rows.erase(rows.begin() + first, rows.begin() + end);
}

Rows AddXFramesToMarked(const Rows& rows, int n)
{
    Rows out;
    out.reserve(rows.size());
    for (int first = 0; first < int(rows.size());) {
        const int end = ExposureEnd(rows, first);
        if (n > 0 && AnyMarked(rows, first, end))
            out.insert(out.end(), size_t(n), NewRow(FileOf(rows[size_t(first)].file), rows[size_t(first)].marked));
        out.insert(out.end(), rows.begin() + first, rows.begin() + end);
        first = end;
    }
    return out;
}

Rows RemoveXFramesFromMarked(const Rows& rows, int n)
{
    Rows out;
    out.reserve(rows.size());
    for (int first = 0; first < int(rows.size());) {
        const int end = ExposureEnd(rows, first);
        const int removed = AnyMarked(rows, first, end) ? std::clamp(n, 0, end - first - 1) : 0;
        out.push_back(rows[size_t(first)]);
        out.insert(out.end(), rows.begin() + first + 1 + removed, rows.begin() + end);
        first = end;
    }
    return out;
}

Rows AddOneXFrameToAll(const Rows& rows, int firstNumber, double fps)
{
    Rows out;
    out.reserve(rows.size() * 2);
    auto add = [&](const QString& file, bool bookmark) {
        Row row = NewRow(file, false);
        if (bookmark)
            row.caption = Star;
        row.number = QString::number(qint64(firstNumber) + qint64(out.size()));
        row.timecode = talmo_str::FramesToTimecodeF(qint64(out.size()), fps);
        out.push_back(std::move(row));
    };
    for (const Row& row : rows) {
        add(row.file, !row.caption.isEmpty());
        if (!IsXFrame(row))
            add(row.file + Star, false);
    }
    return out;
}

Rows RemoveOneXFrameFromAll(const Rows& rows)
{
    Rows out;
    out.reserve(rows.size());
    for (int first = 0; first < int(rows.size());) {
        const int end = ExposureEnd(rows, first);
        out.push_back(rows[size_t(first)]);
        out.insert(out.end(), rows.begin() + std::min(first + 2, end), rows.begin() + end);
        first = end;
    }
    return out;
}

int FindBookmark(const Rows& rows, int current, bool downward)
{
    const int last = int(rows.size()) - 1;
    if (last < 0)
        return -1;
    if (current < 0 || current > last) {
        current = 0;
        downward = true;
    }
    int row = current;
    do {
        row += downward ? 1 : -1;
    } while (row > 0 && row < last && rows[size_t(row)].caption.isEmpty());
    return std::clamp(row, 0, last);
}

void ToggleBookmark(Rows& rows, int row)
{
    if (row < 0 || row >= int(rows.size()))
        return;
    QString& caption = rows[size_t(row)].caption;
    caption = caption.isEmpty() ? Star : QString();
}

MenuAvailability Availability(const MenuFacts& facts)
{
    MenuAvailability a;
    a.popup = a.rowCommands = facts.rows > 0 && facts.activeSequence;
    a.cutCopyDelete = facts.selected > 0;
    a.pasteAppend = !facts.clipboardEmpty;
    a.pasteInsertReplace = !facts.clipboardEmpty && facts.rows > 0;
    a.split = facts.current;
    a.undo = facts.historyEntries > 0;
    a.redo = facts.historyStep < facts.historyEntries;
    a.markState = !facts.markPending;
    return a;
}

}  // namespace xseq
