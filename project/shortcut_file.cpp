/*
 * Converts the command table to and from bar-separated text lines; Load and Save wrap that
 * conversion around one whole-file read or write.
 */
#include "project/shortcut_file.h"

#include "core/talmo_str.h"
#include "core/text_file.h"

namespace shortcut_file {

QStringList FormatRows(const std::vector<ShortcutRow>& rows)
{
    QStringList lines;
    for (const ShortcutRow& row : rows) {
        const QStringList fields = {row.caption, row.subItems[0], row.subItems[1], row.subItems[2], row.subItems[4]};
        QString line;
        for (const QString& field : fields)
            line += field + u'|';
        // A row whose only content is sub-item 3 also collapses to the lone bar, and ParseRows
        // then returns it with that sub-item empty instead of "C".
        lines.append(line == u"|||||" ? QStringLiteral("|") : line);
    }
    return lines;
}

std::vector<ShortcutRow> ParseRows(const QStringList& lines)
{
    std::vector<ShortcutRow> rows;
    for (const QString& line : lines) {
        ShortcutRow row;
        if (line != u"|") {
            QStringList f;
            talmo_str::SplitText(u'|', line, f);
            if (f.size() == 4)
                row = {f[0], {f[1], f[2], QString(), QStringLiteral("C"), f[3]}};
            else if (f.size() == 5)
                row = {f[0], {f[1], f[2], f[3], QStringLiteral("C"), f[4]}};
        }
        // The push sits outside the checks, so a line with an unexpected field count still yields
        // its empty row and row n keeps matching line n.
        rows.push_back(row);
    }
    return rows;
}

LoadResult Load(const QString& path)
{
    const text_file::ReadResult read = text_file::Read(path);
    if (!read.ok)
        return {false, {}, read.error};
    return {true, ParseRows(read.lines), {}};
}

platform::FileResult Save(const QString& path, const std::vector<ShortcutRow>& rows)
{
    return text_file::Save(path, FormatRows(rows));
}

}  // namespace shortcut_file
