#pragma once

#include "core/ini_file.h"
#include "platform/file_ops.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <array>
#include <map>
#include <vector>

// The lip-sync exposure sheet without its window: the rows, the sheet file, the undo and copy stores,
// the vocabulary and the printable page.
namespace lipsync {

// The parts of a row, as the popup menu and the undo store number them; AllParts stands for the five.
enum Part { AllParts = 0, MouthPart = 1, EyesPart = 2, EyebrowsPart = 3, ExpressionPart = 4, CommentPart = 5 };
constexpr int PartCount = 5;

// --- Vocabulary
struct MouthEntry {
    QString phoneme, sample, group;
};
const QVector<MouthEntry>& MouthList();
// The code of a mouth group ("closed" 0 .. "wooq" 14); -1 for an unknown group.
int MouthGroupCode(const QString& group);
struct EyesEntry {
    QString text;
    int id;
};
const QVector<EyesEntry>& EyesList();
// Eyebrows and expressions: the id is the row index.
const QStringList& EyebrowsList();
const QStringList& ExpressionList();
// An id the part can hold: -1 (none) or one of its codes.
bool IsKnownId(Part part, int id);
// "-- All --", "-- Mouth --" .. "-- Comments --".
QString PartCaption(Part part);

// --- Rows
struct Row {
    std::array<QString, PartCount> text;  // mouth, eyes, eyebrows, expression, comment
    std::array<int, 4> id{-1, -1, -1, -1};
    bool selected = false;
};
inline int Slot(Part part) { return int(part) - 1; }

// The sheet file's sections of a part; comments have no id section.
QString TextSection(Part part);
QString IdSection(Part part);
// The row as a key: five digits with leading zeros (more digits past 99999).
QString RowKey(qint64 row);
// A key of decimal digits only; false for anything else.
bool ParseRowKey(const QString& key, qint64& row);

// What an open found wrong in the sheet file; nothing of it is lost.
struct OpenReport {
    bool foreign = false;    // text without a single sheet cell
    int badLines = 0;        // lines of the sheet's sections that are not cells
    qint64 rowsPast = 0;     // cells of rows past the track's end
    QString readError;       // the file exists but could not be read
};
// The message an open shows for its report; empty when the file was sound.
QString OpenMessage(const QString& path, const OpenReport& report);

// The face a row shows: each part's text and id from the row, else from the nearest row above that has
// that part; the comment likewise, with the row it came from (-1 for none).
struct Face {
    std::array<QString, 4> text;
    std::array<int, 4> id{-1, -1, -1, -1};
    QString comment;
    qint64 commentRow = -1;
};

class Sheet {
public:
    // Reads the file's cells into rows 0 .. n; a missing file gives empty rows. Nothing is written
    // until a cell changes.
    OpenReport open(const QString& path, qint64 n);
    void close();
    const QString& path() const { return path_; }

    qint64 rowCount() const { return qint64(rows_.size()); }
    const Row& row(qint64 r) const { return rows_[size_t(r)]; }
    QString text(qint64 r, Part part) const { return rows_[size_t(r)].text[size_t(Slot(part))]; }
    // -1 for comments, which have no id.
    int id(qint64 r, Part part) const;
    // Sets a part of a row (the id is ignored for comments).
    void setCell(qint64 r, Part part, const QString& text, int id);
    Face faceAt(qint64 r) const;

    void setSelected(qint64 r, bool on) { rows_[size_t(r)].selected = on; }
    bool isSelected(qint64 r) const { return r >= 0 && r < rowCount() && rows_[size_t(r)].selected; }
    void clearSelection();
    // The lowest and highest selected row; false without a selection.
    bool selectionRange(qint64& first, qint64& last) const;

    bool dirty() const { return dirty_; }
    // The file's lines as a flush writes them: what the file held besides the sheet, then the nine
    // sections with every cell that is not empty.
    QStringList fileLines() const;
    // Writes the file when a cell changed since the open or the last flush.
    platform::FileResult flush();

private:
    QStringList otherLines() const;

    QString path_;
    ini_file::IniFile rest_;  // the file as read
    std::array<QStringList, 9> kept_;  // per section, what is not a cell of these rows
    std::vector<Row> rows_;
    bool dirty_ = false;
};

// The undo store: per step the old cells of the rows an edit changes, in sections named after the
// part and the step ("Mouth001", "MouthID001" ...). It lives in memory only.
class UndoStore {
public:
    static constexpr int MaxSteps = 999;
    int step() const { return step_; }
    void reset();
    // Saves part (AllParts: all five) of row r for the current step; nothing from step 999 on.
    void save(const Sheet& sheet, qint64 r, Part part);
    void advance() { ++step_; }
    struct Restore {
        qint64 row;
        Part part;
        QString text;
        int id;
    };
    // Goes one step back and hands over that step's old cells; empty at step 0 or for a step that
    // saved nothing.
    QVector<Restore> takeBack();
    static QString SectionName(Part part, bool idSection, int step);
    QStringList toLines() const;

private:
    struct Old {
        QString text;
        int id;
    };
    int step_ = 0;
    std::map<int, std::array<std::map<qint64, Old>, PartCount>> steps_;
};

// The copy store: the nine sections, keys the source rows, values the cell followed by "~".
class FaceClipboard {
public:
    // Reads a copy store file; lines that are not cells are left out and counted. A missing file gives
    // an empty store.
    int load(const QString& path);
    void clear();
    // Replaces the store with part (AllParts: all five) of the given rows.
    void copy(const Sheet& sheet, const QVector<qint64>& rows, Part part);
    struct Cell {
        QString text;
        int id;
    };
    // The cells of a part in their order.
    QVector<Cell> cells(Part part) const;
    QStringList toLines() const;
    static QString Value(const QString& cell) { return cell + u'~'; }
    // The stored value without its closing "~"; a "~" inside a comment stays.
    static QString Unwrap(const QString& value);

private:
    ini_file::IniFile ini_;
};

// --- Printing
struct PrintInfo {
    QStringList headerTemplate;  // m_xHead
    QString projectName, projectFolder, user, sequence, wav;
    double fpsBase = 25;  // the settings' FPS base value: [/FPS] and the bold rows
    int pageFps = 25;     // FpsBase: the rows of a page
    qint32 firstFrameNumber = 0;
    int syncOffset = 0;
};
// The header the window's memo holds.
QStringList DefaultHeaderTemplate();
int RowsPerPage(int fpsBase);
QString PrintFontSize(int rowsPerPage);
// The page's lines; every text from the project and the sheet is escaped.
QStringList PrintPage(const Sheet& sheet, const PrintInfo& info);

}  // namespace lipsync
