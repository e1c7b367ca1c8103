#pragma once

#include "platform/file_ops.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The shortcut file Shortcuts.ini: the command table, one row per line.
namespace shortcut_file {

// One row of the command table: its caption (Function) and five sub-items: 0 Shortcut, 1 RS In, 2 RS Out,
// 3 the command mark "C", 4 the group.
struct ShortcutRow {
    QString caption;
    std::array<QString, 5> subItems;

    bool operator==(const ShortcutRow&) const = default;
};

// caption|Shortcut|RS In|RS Out|group| per row; sub-item 3 is not written. A row with nothing to write
// (caption, shortcut, RS In, RS Out and group all empty) is the line "|".
QStringList FormatRows(const std::vector<ShortcutRow>& rows);
// "|" gives an empty row; five fields give caption and sub-items 0..2, "C", group; four fields (the older
// form without RS Out) give caption, sub-items 0 and 1, an empty RS Out, "C" and the fourth field as the
// group; any other line gives an empty row. A missing final "|" is supplied.
std::vector<ShortcutRow> ParseRows(const QStringList& lines);

// Whole-file read and atomic write.
struct LoadResult {
    bool ok = false;
    std::vector<ShortcutRow> rows;
    QString error;
};
LoadResult Load(const QString& path);
platform::FileResult Save(const QString& path, const std::vector<ShortcutRow>& rows);

}  // namespace shortcut_file
