#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The DSLR test-shot list and its file "testshots.inf": the list's columns and rows as text lines.
namespace testshots {

// The list's columns, as the window shows them (hidden ones 0 wide).
QStringList Captions();
QList<int> Widths();

struct Table {
    QStringList captions;     // one per column
    QList<int> widths;        // one per column
    QList<QStringList> rows;  // cells, column 0 first; shorter rows have empty cells at the end
    QList<int> images;        // image index of each row (column 0)
};

// "<columns>,<rows>", "cw <c>,<width>" for every column, "<c>,0,<caption>" for every captioned column, then
// "<c>,<row + 1>,<image>,<text>" for every non-empty cell; carriage returns in a text become tabs and line
// feeds backspaces.
QStringList Write(const Table& table);
// The table back from those lines; nothing when the first line is not a count.
std::optional<Table> Read(const QStringList& lines);

// A list file that does not read is kept beside itself under this name, so the next save loses nothing.
QString KeptUnreadFile(const QString& listFile);  // listFile + ".bad"
// What the user is told about it: where it was kept, or that it could not be kept aside.
QString UnreadText(const QString& listFile, bool kept);
// The strip draws one thumbnail per list row from 7 pixels below the list's header down. The row under y,
// counted from the list's top visible row: (y - header - 7) div rowHeight, negative above the first.
int StripRow(int y, int header, int rowHeight);

// The thumbnail beside a picture: "T_" + the picture's name with the extension ".bmp".
QString ThumbnailName(const QString& pictureName);

}  // namespace testshots
