/*
 * Turns the test-shot table into text lines and back. Write puts the two counts first; Read uses
 * them to build an empty table and then fills it from the other lines, so cells that Write leaves
 * out come back empty.
 */
#include "capture/test_shots.h"

#include <QFileInfo>

namespace testshots {

QStringList Captions()
{
    return {"  Camera", "  Sequence", "  Date / Time", "idxSeq", "ImgPath", "idxIQM", "idxIQS", "WB",
            "AV",       "TV",         "ISO",           "size",   "F",       "M",      "Sel"};
}

QList<int> Widths()
{
    // Matched to Captions by position: the first three columns show, the other twelve are hidden.
    return {120, 150, 130, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

namespace {

QString Escaped(QString text)
{
    // A line break inside a cell would split its line in the file, so both break characters are
    // swapped for ones that stay within a line.
    return text.replace('\r', '\t').replace('\n', QChar(8));
}

QString Unescaped(QString text)
{
    return text.replace('\t', '\r').replace(QChar(8), '\n');
}

}  // namespace

QStringList Write(const Table& table)
{
    const int columns = int(table.captions.size());
    QStringList lines;
    lines << QString("%1,%2").arg(columns).arg(table.rows.size());
    for (int c = 0; c < columns; ++c)
        lines << QString("cw %1,%2").arg(c).arg(c < table.widths.size() ? table.widths[c] : 0);
    for (int c = 0; c < columns; ++c)
        if (!table.captions[c].isEmpty())
            lines << QString("%1,0,").arg(c) + Escaped(table.captions[c]);
    for (int r = 0; r < table.rows.size(); ++r) {
        const QStringList& cells = table.rows[r];
        for (int c = 0; c < cells.size() && c < columns; ++c) {
            if (cells[c].isEmpty())
                continue;
            const int image = c == 0 && r < table.images.size() ? table.images[r] : -1;
            // Rows count from 1 because row 0 marks a caption. "Cam A" in column 0 of the second
            // row with image 4 becomes "0,2,4,Cam A"; other columns carry -1 as image.
            lines << QString("%1,%2,%3,").arg(c).arg(r + 1).arg(image) + Escaped(cells[c]);
        }
    }
    return lines;
}

std::optional<Table> Read(const QStringList& lines)
{
    if (lines.isEmpty())
        return std::nullopt;
    bool okColumns = false, okRows = false;
    const int columns = lines[0].section(',', 0, 0).toInt(&okColumns);
    const int rows = lines[0].section(',', 1, 1).toInt(&okRows);
    // The counts come from a file: a damaged one must not ask for a huge table (the list has 15 columns).
    if (!okColumns || !okRows || columns < 0 || rows < 0 || columns > 64 || rows > 100000 ||
        qint64(columns) * rows > 1000000)
        return std::nullopt;
    Table table;
    for (int c = 0; c < columns; ++c) {
        table.captions << QString();
        table.widths << 0;
    }
    for (int r = 0; r < rows; ++r) {
        table.rows << QStringList(columns, QString());
        table.images << -1;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        bool ok = false;
        if (line.startsWith("cw ")) {
            const int c = line.mid(3).section(',', 0, 0).toInt(&ok);
            if (ok && c >= 0 && c < columns)
                table.widths[c] = line.section(',', 1, 1).toInt();
            continue;
        }
        const int c = line.section(',', 0, 0).toInt(&ok);
        bool okRow = false;
        const int r = line.section(',', 1, 1).toInt(&okRow);
        // A line that does not fit the table is skipped and the rest still loads. A row equal to
        // rows is valid, being the last one.
        if (!ok || !okRow || c < 0 || c >= columns || r < 0 || r > rows)
            continue;
        if (r == 0) {
            table.captions[c] = Unescaped(line.section(',', 2));
            continue;
        }
        // Takes everything from the fourth field on, so commas within the text survive.
        table.rows[r - 1][c] = Unescaped(line.section(',', 3));
        if (c == 0)
            table.images[r - 1] = line.section(',', 2, 2).toInt();
    }
    return table;
}

QString KeptUnreadFile(const QString& listFile) { return listFile + ".bad"; }

QString UnreadText(const QString& listFile, bool kept)
{
    return "The test shot list " + listFile + " could not be read" +
           (kept ? ". It is kept as " + KeptUnreadFile(listFile) + "; the list starts empty."
                 : ", nor kept aside; the next test shot writes a new list in its place.");
}

int StripRow(int y, int header, int rowHeight)
{
    // With a header of 20 and rows of 50, y = 130 gives 103 / 50 = row 2.
    return rowHeight > 0 ? (y - header - 7) / rowHeight : -1;
}

QString ThumbnailName(const QString& pictureName)
{
    // Drops the folder and just the last extension: "a.b.jpg" becomes "T_a.b.bmp".
    return "T_" + QFileInfo(pictureName).completeBaseName() + ".bmp";
}

}  // namespace testshots
