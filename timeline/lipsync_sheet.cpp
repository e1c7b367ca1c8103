/*
 * Keeps the lip-sync cells of a track in memory, one row per frame, and moves them between file,
 * undo steps, copy store and printed page. Sheet::open sorts the file's lines into cells and lines
 * it can't use; setCell marks the sheet changed and flush writes cells and unused lines back
 * together. The tables kParts and kSections fix the order of parts and sections for all of these.
 * A cell is a text plus, except for comments, a picture code, where -1 means none. UndoStore and
 * FaceClipboard hold copies of cells and leave the Sheet itself unchanged.
 */
#include "timeline/lipsync_sheet.h"

#include "core/talmo_str.h"
#include "core/text_file.h"
#include "timeline/lipsync_face.h"

#include <QFileInfo>

namespace lipsync {

// The third string of an entry is its mouth group and must be one that MouthGroupCode lists, or
// the lookup gives -1. Letters with the same mouth shape share a group: B, M and P are all "mbp".
const QVector<MouthEntry>& MouthList()
{
    static const QVector<MouthEntry> list{
        {"Closed", "", "closed"},        {"A", "Apple blAde Ape", "a"},   {"B", "Big", "mbp"},
        {"C", "Carry", "ckg"},           {"CH", "CHerry", "chshj"},       {"D", "Dove", "ndtl"},
        {"E", "swEEt EAt fEEt", "e"},    {"F", "Fine", "fv"},             {"G", "Game", "ckg"},
        {"H", "Hello", "ndtl"},          {"I", "pIE gUY", "iu"},          {"J", "Jump Gentle", "chshj"},
        {"K", "Key, looK", "ckg"},       {"L", "Lamp, faLL", "ndtl"},     {"M", "Map", "mbp"},
        {"N", "Name", "ndtl"},           {"O", "Open Over", "o"},         {"OO", "fOOd wOOd", "wooq"},
        {"P", "Pen", "mbp"},             {"Q", "Quiet", "wooq"},          {"R", "Roll dooR", "r"},
        {"S", "Snow", "sz"},             {"SH", "SHip", "chshj"},         {"T", "Take", "ndtl"},
        {"TH", "THat teeTH", "th"},      {"U", "Under", "iu"},            {"V", "Very", "fv"},
        {"W", "White Why", "wooq"},      {"Z", "Zoo Zebra", "sz"},
    };
    return list;
}

// The position in the list is the mouth code, so the order must stay as it is: "closed" is 0,
// "mbp" is 8 and "wooq" is 14. MouthPicture(8) is then picture 29. An unknown group gives -1.
int MouthGroupCode(const QString& group)
{
    static const QStringList groups{"closed", "a",  "chshj", "ckg", "e",  "fv", "i",   "iu",
                                    "mbp",    "ndtl", "o",   "r",   "sz", "th", "wooq"};
    return int(groups.indexOf(group));
}

// The number beside each caption is the code EyesPictures takes, so entries may change places
// freely as long as each keeps its code.
const QVector<EyesEntry>& EyesList()
{
    static const QVector<EyesEntry> list{
        {"Open", 5},   {"Closed", 0}, {"Opn/Cls", 6}, {"Wide", 12},      {"Up", 11},      {"L-Up", 4},
        {"Left", 2},   {"L-Down", 3}, {"Down", 1},    {"R-Down", 8},     {"Right", 7},    {"R-Up", 9},
        {"Squint", 10}, {"Blinking L", 15}, {"Blink L", 16}, {"Blinking R", 13}, {"Blink R", 14},
    };
    return list;
}

// Here the position is the code, and it must agree with BrowsPictures. L and R are the sides of
// the face, not of the picture: index 3, "L Norm - R Up", has the raised brow of picture 21 in the
// left half of the image.
const QStringList& EyebrowsList()
{
    static const QStringList list{"Normal",        "Down",          "Up",
                                  "L Norm - R Up", "L Norm - R Down", "L Up - R Norm",
                                  "L Up - R Down", "L Down - R Norm", "L Down - R Up"};
    return list;
}

const QStringList& ExpressionList()
{
    static const QStringList list{"Normal", "Anger", "Fear", "Happy", "Nearly Cry", "Sad", "Worry"};
    return list;
}

// -1 passes for each part, since it stands for no picture. Comments have no codes, so for them -1
// is the only id that passes.
bool IsKnownId(Part part, int id)
{
    const int max = part == MouthPart      ? MaxMouthCode
                    : part == EyesPart     ? MaxEyesCode
                    : part == EyebrowsPart ? MaxBrowsIndex
                    : part == ExpressionPart ? MaxExpressionIndex
                                             : -1;
    return id >= -1 && id <= max;
}

QString PartCaption(Part part)
{
    static const char* captions[] = {"-- All --",        "-- Mouth --",      "-- Eyes --",
                                     "-- Eyebrows --",   "-- Expression --", "-- Comments --"};
    return QString::fromLatin1(captions[std::clamp(int(part), 0, 5)]);
}

QString TextSection(Part part)
{
    static const char* names[] = {"Mouth", "Eyes", "Eyebrows", "Expression", "Comments"};
    return QString::fromLatin1(names[Slot(part)]);
}

QString IdSection(Part part)
{
    return part == CommentPart ? QString() : TextSection(part) + "ID";
}

QString RowKey(qint64 row) { return talmo_str::ZeroPad(row, 5); }

// Takes plain digits only, so a sign or a blank fails. At most 12 digits are let through, which
// always fit a qint64, so toLongLong can't overflow. Padding is optional: "7" and "00007" are both
// row 7. The output stays untouched on failure.
bool ParseRowKey(const QString& key, qint64& row)
{
    if (key.isEmpty() || key.size() > 12)
        return false;
    for (QChar c : key)
        if (c < u'0' || c > u'9')
            return false;
    row = key.toLongLong();
    return true;
}

namespace {

constexpr std::array<Part, PartCount> kParts{MouthPart, EyesPart, EyebrowsPart, ExpressionPart, CommentPart};

// The nine sections in file order: the five text sections, then the four id sections.
struct SectionOf {
    Part part;
    bool id;
};
// Sheet::open and Sheet::fileLines both use the index into this table for kept_, so an unused line
// returns to the section it came from. Text sections come before id sections; a new entry needs a
// matching slot in kept_.
constexpr std::array<SectionOf, 9> kSections{{{MouthPart, false},
                                              {EyesPart, false},
                                              {EyebrowsPart, false},
                                              {ExpressionPart, false},
                                              {CommentPart, false},
                                              {MouthPart, true},
                                              {EyesPart, true},
                                              {EyebrowsPart, true},
                                              {ExpressionPart, true}}};

QString SectionName(const SectionOf& s) { return s.id ? IdSection(s.part) : TextSection(s.part); }

// A number that is no code of the part is no cell: it would name a picture that does not exist.
bool ParseId(const QString& value, Part part, int& id)
{
    bool ok = false;
    const int v = value.trimmed().toInt(&ok);
    ok = ok && IsKnownId(part, v);
    if (ok)
        id = v;
    return ok;
}

QVector<Part> PartsOf(Part part)
{
    if (part == AllParts)
        return {kParts.begin(), kParts.end()};
    return {part};
}

}  // namespace

// The cases exclude each other in this order: a read error hides the rest, and a foreign file is
// reported without counts. The result is empty when there is nothing to tell. With 2 bad lines and
// 3 cells past the end, both notes are joined by "and".
QString OpenMessage(const QString& path, const OpenReport& r)
{
    const QString name = QFileInfo(path).fileName();
    if (!r.readError.isEmpty())
        return "The lip-sync sheet " + name + " could not be read (" + r.readError +
               "). The sheet opens empty and the file is left as it is.";
    if (r.foreign)
        return "The file " + name +
               " holds no lip-sync cells. The sheet opens empty; the file is kept as it is until a cell is "
               "changed.";
    QStringList notes;
    if (r.badLines > 0)
        notes << QString::number(r.badLines) + " line(s) that are not cells";
    if (r.rowsPast > 0)
        notes << QString::number(r.rowsPast) + " cell(s) past the end of the audio track";
    if (notes.isEmpty())
        return {};
    return "The lip-sync sheet " + name + " holds " + notes.join(" and ") +
           ". They are not shown and are kept in the file.";
}

// --- Sheet

OpenReport Sheet::open(const QString& path, qint64 n)
{
    close();
    path_ = path;
    // Rows run from 0 to n inclusive, so n = 100 makes 101 rows, and a negative n still leaves row
    // 0.
    rows_.assign(size_t(std::max<qint64>(0, n) + 1), Row{});
    OpenReport report;
    // A file that does not exist yet is no error: the report stays blank, and path_ is already
    // set, so the first flush after a change creates the file.
    if (!QFileInfo::exists(path))
        return report;
    QString error;
    if (!rest_.load(path, &error)) {
        report.readError = error;
        return report;
    }
    int cells = 0;
    for (size_t s = 0; s < kSections.size(); ++s) {
        const SectionOf& of = kSections[s];
        const size_t slot = size_t(Slot(of.part));
        QStringList& kept = kept_[s];
        QStringList other;
        rest_.visit(
            SectionName(of),
            [&](const QString& key, const QString& value) {
                qint64 r = -1;
                int id = -1;
                // Three outcomes per line: not a cell, a cell past the last row, or a cell to
                // show. The first two go to kept_ word for word, so that a save does not lose
                // them. With rows 0 .. 100, "00101=x" is past the end and comes back into reach
                // when the sheet is opened with a longer track.
                if (!ParseRowKey(key, r) || (of.id && !ParseId(value, of.part, id))) {
                    ++report.badLines;
                    kept.append(key + u'=' + value);
                } else if (r >= rowCount()) {
                    ++report.rowsPast;
                    kept.append(key + u'=' + value);
                } else {
                    ++cells;
                    if (of.id)
                        rows_[size_t(r)].id[slot] = id;
                    else
                        rows_[size_t(r)].text[slot] = value;
                }
            },
            &other);
        report.badLines += int(other.size());
        kept.append(other);
    }
    // Foreign means that no line was a cell, not even one past the end, yet the file has content.
    // A file that is empty or holds only blank lines outside the sections is not foreign.
    if (cells == 0 && report.rowsPast == 0) {
        const QStringList rest = otherLines();
        report.foreign = report.badLines > 0 || std::any_of(rest.cbegin(), rest.cend(), [](const QString& l) {
                             return !l.trimmed().isEmpty();
                         });
    }
    return report;
}

// Changes that were not flushed are dropped here, and open calls this first, so flush must come
// before either of them.
void Sheet::close()
{
    path_.clear();
    rest_ = {};
    for (QStringList& k : kept_)
        k.clear();
    rows_.clear();
    dirty_ = false;
}

// The row is not checked: callers must pass 0 .. rowCount() - 1. The same holds for setCell.
int Sheet::id(qint64 r, Part part) const
{
    return part == CommentPart ? -1 : rows_[size_t(r)].id[size_t(Slot(part))];
}

void Sheet::setCell(qint64 r, Part part, const QString& text, int id)
{
    Row& row = rows_[size_t(r)];
    row.text[size_t(Slot(part))] = text;
    if (part != CommentPart)
        row.id[size_t(Slot(part))] = id;
    // Set even when the new values equal the old ones; only a successful flush or close clears it.
    dirty_ = true;
}

// Gives the face as it stands at row r: an empty cell carries on the nearest filled cell above it.
// If the mouth is set on row 3 and rows 4 .. 7 have none, row 7 shows the mouth of row 3. The row
// is clamped to the sheet, and a sheet without rows gives a default Face.
Face Sheet::faceAt(qint64 r) const
{
    Face face;
    if (rows_.empty())
        return face;
    r = std::clamp<qint64>(r, 0, rowCount() - 1);
    const Row& own = rows_[size_t(r)];
    face.id = own.id;
    int missing = 0;
    std::array<bool, PartCount> found{};
    // The text alone decides whether a cell is filled, and the id follows the text. Slots 0 .. 3
    // are the parts with ids; slot 4 is the comment, which also records the row it came from.
    for (int p = 0; p < PartCount; ++p)
        if (!own.text[size_t(p)].isEmpty()) {
            found[size_t(p)] = true;
            if (p < 4)
                face.text[size_t(p)] = own.text[size_t(p)];
        } else {
            ++missing;
        }
    if (found[4]) {
        face.comment = own.text[4];
        face.commentRow = r;
    }
    // Walks up until each part is found or row 0 is passed; missing counts the parts still open,
    // so the walk ends early once all are filled.
    for (qint64 k = r - 1; k >= 0 && missing > 0; --k) {
        const Row& above = rows_[size_t(k)];
        for (int p = 0; p < PartCount; ++p) {
            if (found[size_t(p)] || above.text[size_t(p)].isEmpty())
                continue;
            found[size_t(p)] = true;
            --missing;
            if (p < 4) {
                face.text[size_t(p)] = above.text[size_t(p)];
                face.id[size_t(p)] = above.id[size_t(p)];
            } else {
                face.comment = above.text[4];
                face.commentRow = k;
            }
        }
    }
    return face;
}

void Sheet::clearSelection()
{
    for (Row& row : rows_)
        row.selected = false;
}

// Gives the outer bounds only: with rows 3, 5 and 9 selected it gives 3 and 9, and the rows
// between need not be selected. Without a selection, first keeps its start value and last is -1,
// so the result must be looked at before either is used.
bool Sheet::selectionRange(qint64& first, qint64& last) const
{
    first = 16777215;
    last = -1;
    for (qint64 r = 0; r < rowCount(); ++r)
        if (rows_[size_t(r)].selected) {
            first = std::min(first, r);
            last = std::max(last, r);
        }
    return last >= 0;
}

QStringList Sheet::otherLines() const
{
    // Everything of the file outside the nine sections, which the rows stand for.
    QStringList lines;
    // Lines ahead of the first header count as outside. Each header decides anew, so a header that
    // is none of the nine ends the sheet's section and is kept along with its lines.
    bool inSheet = false;
    for (const QString& line : rest_.toLines()) {
        const QStringView t = QStringView(line).trimmed();
        if (t.size() >= 2 && t.front() == u'[' && t.back() == u']') {
            const QStringView name = t.mid(1, t.size() - 2).trimmed();
            inSheet = std::any_of(kSections.cbegin(), kSections.cend(), [&](const SectionOf& of) {
                return name.compare(SectionName(of), Qt::CaseInsensitive) == 0;
            });
            if (inSheet)
                continue;
        }
        if (!inSheet)
            lines.append(line);
    }
    return lines;
}

// The other content goes first and the nine sections follow, wherever they stood in the file
// before. A header is written even for a section without cells. Text and id are written
// independently, each only when it is set, and the kept lines close their section.
QStringList Sheet::fileLines() const
{
    QStringList lines = otherLines();
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    for (size_t s = 0; s < kSections.size(); ++s) {
        const SectionOf& of = kSections[s];
        lines.append(u'[' + SectionName(of) + u']');
        const size_t slot = size_t(Slot(of.part));
        for (qint64 r = 0; r < rowCount(); ++r) {
            const Row& row = rows_[size_t(r)];
            if (of.id) {
                if (row.id[slot] != -1)
                    lines.append(RowKey(r) + u'=' + QString::number(row.id[slot]));
            } else if (!row.text[slot].isEmpty()) {
                lines.append(RowKey(r) + u'=' + row.text[slot]);
            }
        }
        lines.append(kept_[s]);
    }
    return lines;
}

platform::FileResult Sheet::flush()
{
    // Nothing to write counts as success. If the save fails, dirty_ stays set, so the next flush
    // tries again.
    if (!dirty_ || path_.isEmpty())
        return platform::FileResult::success();
    const platform::FileResult saved = ini_file::IniFile::FromLines(fileLines()).save(path_);
    if (saved)
        dirty_ = false;
    return saved;
}

// --- Undo store

void UndoStore::reset()
{
    step_ = 0;
    steps_.clear();
}

// Call this before the cell is changed, as it reads the old values from the sheet. Once step_
// reaches MaxSteps nothing more is recorded, and rows outside the sheet are passed over.
void UndoStore::save(const Sheet& sheet, qint64 r, Part part)
{
    if (step_ >= MaxSteps || r < 0 || r >= sheet.rowCount())
        return;
    auto& step = steps_[step_];
    // try_emplace keeps the first value saved for a cell in a step. If a cell goes from A to B to
    // C within one step, taking the step back restores A.
    for (Part p : PartsOf(part))
        step[size_t(Slot(p))].try_emplace(r, Old{sheet.text(r, p), sheet.id(r, p)});
}

QVector<UndoStore::Restore> UndoStore::takeBack()
{
    QVector<Restore> restore;
    if (step_ <= 0)
        return restore;
    // The step before the current one is taken back, so step_ must have moved on after the saves.
    // A step in which nothing was saved still uses up one call and gives an empty list.
    --step_;
    const auto found = steps_.find(step_);
    if (found == steps_.end())
        return restore;
    for (Part p : kParts)
        for (const auto& [row, old] : found->second[size_t(Slot(p))])
            restore.append({row, p, old.text, old.id});
    // The step must go, since its number is used again: an old entry left behind would win over
    // the new value in save.
    steps_.erase(found);
    return restore;
}

// Spells "EyeBrows" with a capital B, unlike TextSection, so the names of the two can't be
// exchanged. The eyes ids of step 7 are in "EyesID007".
QString UndoStore::SectionName(Part part, bool idSection, int step)
{
    static const char* names[] = {"Mouth", "Eyes", "EyeBrows", "Expression", "Comments"};
    return QString::fromLatin1(names[Slot(part)]) + (idSection ? "ID" : "") + talmo_str::ZeroPad(step, 3);
}

// Each saved cell appears in the text section and, for parts with ids, again in the id section,
// where -1 is written out too. Parts without saved cells get no section.
QStringList UndoStore::toLines() const
{
    QStringList lines;
    for (const auto& [step, parts] : steps_)
        for (const SectionOf& of : kSections) {
            const auto& cells = parts[size_t(Slot(of.part))];
            if (cells.empty())
                continue;
            lines.append(u'[' + SectionName(of.part, of.id, step) + u']');
            for (const auto& [row, old] : cells)
                lines.append(RowKey(row) + u'=' + (of.id ? QString::number(old.id) : old.text));
        }
    return lines;
}

// --- Copy store

int FaceClipboard::load(const QString& path)
{
    clear();
    ini_file::IniFile file;
    if (!file.load(path))
        return 0;
    // Built as lines: one pass, however many cells the file holds.
    QStringList lines;
    qsizetype cells = 0;
    for (const SectionOf& of : kSections) {
        lines.append(u'[' + SectionName(of) + u']');
        for (const ini_file::IniFile::KeyValue& e : file.entries(SectionName(of))) {
            qint64 r = -1;
            int id = -1;
            if (ParseRowKey(e.key, r) && (!of.id || ParseId(Unwrap(e.value), of.part, id))) {
                lines.append(e.key + u'=' + e.value);
                ++cells;
            }
        }
    }
    ini_ = ini_file::IniFile::FromLines(lines);
    // Everything else of the file but the nine headers is no cell.
    qsizetype other = 0;
    for (const QString& line : file.toLines()) {
        const QString t = line.trimmed();
        const bool header = text_file::IsSectionHeader(t) &&
                            std::any_of(kSections.cbegin(), kSections.cend(), [&](const SectionOf& of) {
                                return t.mid(1, t.size() - 2).trimmed().compare(SectionName(of),
                                                                                Qt::CaseInsensitive) == 0;
                            });
        if (!t.isEmpty() && !header)
            ++other;
    }
    // other counts each line that is neither blank nor one of the nine headers, good cells
    // included. With 12 cells and 2 stray lines that is 14 - 12 = 2.
    return int(other - cells);
}

void FaceClipboard::clear() { ini_ = {}; }

// Replaces what was copied before. Each row given gets a line even where its cell is empty, so
// gaps in the copied range survive. When one part is copied, the store has no sections for the
// others, and cells gives an empty list for them.
void FaceClipboard::copy(const Sheet& sheet, const QVector<qint64>& rows, Part part)
{
    // Built as lines: one pass, however many rows are copied.
    QStringList lines;
    for (const SectionOf& of : kSections) {
        if (part != AllParts && of.part != part)
            continue;
        lines.append(u'[' + SectionName(of) + u']');
        for (qint64 r : rows)
            lines.append(RowKey(r) + u'=' +
                         Value(of.id ? QString::number(sheet.id(r, of.part)) : sheet.text(r, of.part)));
    }
    ini_ = ini_file::IniFile::FromLines(lines);
}

// Removes one "~" at most, so a text that ends in its own "~" keeps it: "a~~" becomes "a~". A
// value without the mark is returned as it is.
QString FaceClipboard::Unwrap(const QString& value)
{
    return value.endsWith(u'~') ? value.chopped(1) : value;
}

// Cells come in the order of the text section and without row numbers. The key only joins a text
// to its id and must be spelled alike in both sections; a text without an id line gets -1.
QVector<FaceClipboard::Cell> FaceClipboard::cells(Part part) const
{
    QVector<Cell> out;
    const QList<ini_file::IniFile::KeyValue> texts = ini_.entries(TextSection(part));
    QHash<QString, int> ids;
    if (part != CommentPart)
        for (const ini_file::IniFile::KeyValue& e : ini_.entries(IdSection(part)))
            ids.insert(e.key, Unwrap(e.value).toInt());
    for (const ini_file::IniFile::KeyValue& e : texts)
        out.append({Unwrap(e.value), ids.value(e.key, -1)});
    return out;
}

QStringList FaceClipboard::toLines() const { return ini_.toLines(); }

// --- Printing

QStringList DefaultHeaderTemplate()
{
    return {
        "<html><head><title>Zoetrix X-Sheet</title>",
        "<style type=\"text/css\">",
        "DIV.pageBreak { page-break-before: always; }",
        ".xfont { font-family: Verdana, Arial, Helvetica, sans-serif; font-size: [/FNT]px; }",
        "table { border-collapse: collapse; } td { border: thin solid black; }",
        "</style></head><body class=\"xfont\">",
        "<table width=\"100%\" class=\"xfont\">",
        "<tr><td>project:</td><td>[/PRJ]</td><td>user:</td><td>[/USR]</td><td>FPS:</td><td>[/FPS]</td></tr>",
        "<tr><td>length:</td><td>[/LEN]</td><td>sequence:</td><td>[/SEQ]</td><td>WAV:</td><td>[/WAV]</td></tr>",
        "</table>",
        "<table width=\"100%\" class=\"xfont\">",
        "<tr><td width=\"3%\" align=\"center\"><b>Frame</b></td><td width=\"10%\" align=\"center\"><b>Mouth</b></td>"
        "<td width=\"10%\" align=\"center\"><b>Eyes</b></td><td width=\"10%\" align=\"center\"><b>Eyebrows</b></td>"
        "<td width=\"10%\" align=\"center\"><b>Expression</b></td><td width=\"37%\" align=\"center\"><b>Comment</b>"
        "</td></tr>",
    };
}

// Two seconds to a page above 12 fps, so 24 gives 48 rows and 30 gives 60; 12 and below give 48.
int RowsPerPage(int fpsBase) { return fpsBase > 12 ? 2 * fpsBase : 48; }

// Only exactly 60 rows get the smallest size. 48 rows give "12", and 26 rows, from 13 fps, give
// "14".
QString PrintFontSize(int rowsPerPage)
{
    if (rowsPerPage == 60)
        return "10";
    return rowsPerPage > 30 ? "12" : "14";
}

QStringList PrintPage(const Sheet& sheet, const PrintInfo& info)
{
    const int perPage = RowsPerPage(info.pageFps);
    // At least 1, because a rate below 1 would become 0 and the remainder below would divide by
    // zero.
    const qint64 boldEvery = std::max<qint64>(1, qint64(info.fpsBase));
    const auto esc = [](const QString& s) { return s.toHtmlEscaped(); };
    QStringList header;
    // Each line is a copy, so the template in info keeps its marks. Names are escaped so that a
    // "<" in them can't break the table.
    for (QString line : info.headerTemplate) {
        line.replace("[/PRJ]", esc(info.projectName + " (" + info.projectFolder + ")"));
        line.replace("[/USR]", esc(info.user));
        line.replace("[/FPS]", QString::number(qint64(info.fpsBase)));
        line.replace("[/SEQ]", esc(info.sequence));
        line.replace("[/WAV]", esc(info.wav));
        line.replace("[/LEN]", QString::number(sheet.rowCount()) + " frames");
        line.replace("[/FNT]", PrintFontSize(perPage));
        header.append(line);
    }
    QStringList page = header;
    const QString cellOpen = "<td nowrap align=\"center\">";
    for (qint64 r = 0; r < sheet.rowCount(); ++r) {
        // With a first frame number of 1 and a sync offset of 3, row 10 is printed as 8; rows
        // before the offset can get zero or negative numbers. Bold goes by the row, not by the
        // printed number: at 24 fps, rows 0, 24 and 48.
        QString number = QString::number(info.firstFrameNumber + r - info.syncOffset);
        if (r % boldEvery == 0)
            number = "<b>" + number + "</b>";
        page << "<tr>" << cellOpen << number;
        for (Part p : kParts)
            page << "</td>" << cellOpen << "&nbsp;" + esc(sheet.text(r, p));
        page << "</td>" << "</tr>";
        // A full page closes its table and repeats the whole header, which opens the next one, so
        // the closing tag after the loop always has a table to end.
        if ((r + 1) % perPage == 0) {
            page << "</table>" << " <DIV CLASS=\"pageBreak\"/>";
            page.append(header);
        }
    }
    page << "</table>";
    return page;
}

}  // namespace lipsync
