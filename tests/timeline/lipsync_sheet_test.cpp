/*
 * Tests the lip-sync data without a window: the word lists and their codes, the sheet of cells
 * kept in an .xsh file, the undo store, the clipboard store and the printed page. A test typically
 * writes a small file or fills cells with setCell, runs an operation and compares the outcome with
 * literal values. A Sheet is opened before its cells are set, because open decides how many rows
 * it has, and flush carries changed cells to disk. The undo and clipboard stores hold no sheet of
 * their own; they read cells from the Sheet passed to them.
 */
#include "timeline/lipsync_sheet.h"

#include "core/text_file.h"
#include "tests/support/test_env.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace lipsync;

namespace {

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The name is joined straight onto the test folder, so that path has to end in a separator. A
// failed save is reported, but the test goes on with the path.
QString Write(const QString& name, const QStringList& lines)
{
    const QString path = testkit::TestFolder() + name;
    EXPECT_TRUE(text_file::Save(path, lines));
    return path;
}

QByteArray Bytes(const QString& path)
{
    // Opened without the Text flag, so line ends are not translated and a comparison also notices
    // CR LF turning into LF.
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(LipsyncVocabulary, ListsAndCodes)
{
    ASSERT_EQ(MouthList().size(), 29);
    EXPECT_EQ(EyesList().size(), 17);
    EXPECT_EQ(EyebrowsList().size(), 9);
    EXPECT_EQ(ExpressionList().size(), 7);
    // The set drops repeats, so 29 entries leave 14 groups. A group can have a code without being
    // in the list, as "i" has code 6, while an unknown name gives -1.
    QSet<QString> groups;
    for (const MouthEntry& m : MouthList()) {
        EXPECT_GE(MouthGroupCode(m.group), 0) << m.phoneme.toStdString();
        groups.insert(m.group);
    }
    EXPECT_EQ(groups.size(), 14) << "no letter stands for group \"i\", though it has a code";
    EXPECT_EQ(MouthGroupCode("i"), 6);
    EXPECT_EQ(MouthGroupCode("mbp"), 8);
    EXPECT_EQ(MouthGroupCode("wooq"), 14);
    EXPECT_EQ(MouthGroupCode("xyz"), -1);
    EXPECT_EQ(EyesList().at(0).text, "Open");
    // Position and id differ in this list: entry 0 has id 5 and entry 16 has id 14. Code that
    // stores a choice has to take the id from the entry, not its index.
    EXPECT_EQ(EyesList().at(0).id, 5);
    EXPECT_EQ(EyesList().at(16).id, 14);
}

// Keys are padded to five digits and simply grow beyond that, so 10 becomes "00010" and 123456
// stays whole. Parsing takes digits only, padded or not; a sign, a blank, a letter or an empty key
// is refused.
TEST(LipsyncSheet, RowKeys)
{
    struct Case {
        QString key;
        bool ok;
        qint64 row;
    } cases[] = {{"00010", true, 10}, {"123456", true, 123456}, {"0", true, 0}, {"", false, 0},
                 {"00a10", false, 0}, {"-0001", false, 0},      {" 00001", false, 0}};
    for (const Case& c : cases) {
        // No valid key gives -7, so a parse that reports success without setting the row is
        // caught. After a refusal the row is not checked.
        qint64 row = -7;
        EXPECT_EQ(ParseRowKey(c.key, row), c.ok) << c.key.toStdString();
        if (c.ok)
            EXPECT_EQ(row, c.row);
    }
    EXPECT_EQ(RowKey(10), "00010");
    EXPECT_EQ(RowKey(123456), "123456");
}

TEST(LipsyncSheet, OpensCellsAndWritesOnlyAfterAChange)
{
    // A cell is spread over two sections under the same key: its text in one and its id in the
    // section with "ID" added. Comments have text only.
    const QString path = Write("voice.xsh", {"[Mouth]", "00010=B", "[MouthID]", "00010=8", "[EyeBrows]", "00002=Up",
                                             "[eyebrowsid]", "00002=2", "[Comments]", "00003=hello ~ there"});
    const QByteArray before = Bytes(path);
    Sheet sheet;
    // The second argument is the last row, not the number of rows: 100 gives rows 0 to 100, hence
    // 101.
    const OpenReport report = sheet.open(path, 100);
    EXPECT_TRUE(OpenMessage(path, report).isEmpty());
    ASSERT_EQ(sheet.rowCount(), 101);
    EXPECT_EQ(sheet.text(10, MouthPart), "B");
    EXPECT_EQ(sheet.id(10, MouthPart), 8);
    EXPECT_EQ(sheet.text(2, EyebrowsPart), "Up") << "section names are found without case";
    EXPECT_EQ(sheet.id(2, EyebrowsPart), 2);
    EXPECT_EQ(sheet.text(3, CommentPart), "hello ~ there");
    EXPECT_EQ(sheet.id(4, EyesPart), -1);
    EXPECT_TRUE(sheet.flush());
    EXPECT_EQ(Bytes(path), before) << "nothing is written before a cell changes";

    // This first change is what makes the next flush write the file.
    sheet.setCell(20, MouthPart, "O", 10);
    ASSERT_TRUE(sheet.flush());
    // A second Sheet reads the file afresh, so the checks prove what is on disk and not what the
    // first one holds in memory.
    Sheet again;
    again.open(path, 100);
    EXPECT_EQ(again.text(20, MouthPart), "O");
    EXPECT_EQ(again.id(20, MouthPart), 10);
    EXPECT_EQ(again.text(10, MouthPart), "B");
    EXPECT_EQ(again.text(3, CommentPart), "hello ~ there");
    const QStringList lines = text_file::Read(path).lines;
    EXPECT_TRUE(lines.contains("00010=B"));
    // The list matches whole lines, so this finds the id line of row 20, beside the text line
    // "00020=O".
    EXPECT_TRUE(lines.contains("00020=10"));
}

TEST(LipsyncSheet, BadFilesLoseNothingAndSayWhy)
{
    // Foreign text, a cut file and cells past the track's end.
    struct Case {
        // The sheet is opened with last row 50. In "cut" the line "0000" has no "=", which makes
        // one bad line. In "past" row 200 appears once as text and once as id, and rowsPast counts
        // both, giving 2. A foreign file is flagged as a whole and its lines are not counted as
        // bad.
        const char* name;
        QStringList lines;
        bool foreign;
        int badLines;
        qint64 rowsPast;
    } cases[] = {
        {"foreign", {"[Export]", "Digits=5", "some text"}, true, 0, 0},
        {"cut", {"[Mouth]", "00001=A", "[MouthID]", "00001=1", "0000"}, false, 1, 0},
        {"past", {"[Mouth]", "00001=A", "00200=B", "[MouthID]", "00200=8"}, false, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QString(c.name) + ".xsh", c.lines);
        Sheet sheet;
        const OpenReport report = sheet.open(path, 50);
        EXPECT_EQ(report.foreign, c.foreign);
        EXPECT_EQ(report.badLines, c.badLines);
        EXPECT_EQ(report.rowsPast, c.rowsPast);
        EXPECT_FALSE(OpenMessage(path, report).isEmpty());
        // A changed cell is needed here, because an unchanged sheet writes nothing and the check
        // for kept lines would prove nothing.
        sheet.setCell(5, EyesPart, "Wide", 12);
        ASSERT_TRUE(sheet.flush());
        // Lines the sheet could not use have to come through the rewrite too. Their order is not
        // checked.
        const QStringList after = text_file::Read(path).lines;
        for (const QString& line : c.lines)
            EXPECT_TRUE(after.contains(line)) << line.toStdString();
        EXPECT_TRUE(after.contains("00005=Wide"));
    }
}

TEST(LipsyncSheet, FaceComesFromTheNearestRowAbove)
{
    Sheet sheet;
    // The test writes no such file; open is called for the 31 rows it sets up.
    sheet.open(testkit::TestFolder() + "none.xsh", 30);
    sheet.setCell(10, MouthPart, "B", 8);
    sheet.setCell(12, EyesPart, "Wide", 12);
    sheet.setCell(4, CommentPart, "hi", -1);
    // Each part is looked up on its own: from row 15 the mouth is found at row 10, the eyes at row
    // 12 and the comment at row 4. A part with no cell at or above the row gives an empty text and
    // id -1.
    const Face at15 = sheet.faceAt(15);
    EXPECT_EQ(at15.text[0], "B");
    EXPECT_EQ(at15.id[0], 8);
    EXPECT_EQ(at15.text[1], "Wide");
    EXPECT_EQ(at15.id[1], 12);
    EXPECT_EQ(at15.text[2], "");
    EXPECT_EQ(at15.id[2], -1);
    EXPECT_EQ(at15.comment, "hi");
    EXPECT_EQ(at15.commentRow, 4);
    // Row 3 lies above the first filled cell, the comment in row 4, so there is nothing to hold.
    const Face at3 = sheet.faceAt(3);
    EXPECT_EQ(at3.text[0], "");
    EXPECT_EQ(at3.commentRow, -1);
    EXPECT_EQ(sheet.faceAt(999).text[0], "B") << "past the end counts as the last row";
}

TEST(LipsyncUndo, StepsRestoreTheOldCells)
{
    Sheet sheet;
    sheet.open(testkit::TestFolder() + "u.xsh", 20);
    UndoStore undo;
    // Set without a save, so this "A" is the old content that undo has to bring back.
    sheet.setCell(3, MouthPart, "A", 1);
    for (qint64 r = 3; r <= 4; ++r) {
        // The save must come before setCell, since it records the cell as it stands at that
        // moment.
        undo.save(sheet, r, MouthPart);
        sheet.setCell(r, MouthPart, "O", 10);
    }
    // Closes the step: both rows saved above belong to step 0 and come back together in one
    // takeBack, which also returns the counter from 1 to 0.
    undo.advance();
    EXPECT_TRUE(undo.toLines().contains("[Mouth000]"));
    EXPECT_TRUE(undo.toLines().contains("[MouthID000]"));
    EXPECT_EQ(UndoStore::SectionName(EyebrowsPart, true, 1), "EyeBrowsID001");
    const QVector<UndoStore::Restore> back = undo.takeBack();
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].row, 3);
    EXPECT_EQ(back[0].text, "A");
    EXPECT_EQ(back[0].id, 1);
    // Row 4 was empty when it was saved. It is still part of the step, so undo empties it again
    // instead of leaving the "O".
    EXPECT_EQ(back[1].text, "");
    EXPECT_EQ(back[1].id, -1);
    EXPECT_EQ(undo.step(), 0);
    EXPECT_TRUE(undo.takeBack().isEmpty()) << "nothing below step 0";
}

TEST(LipsyncUndo, NothingIsSavedFromStep999)
{
    Sheet sheet;
    sheet.open(testkit::TestFolder() + "u.xsh", 2);
    UndoStore undo;
    for (int i = 0; i < UndoStore::MaxSteps; ++i)
        undo.advance();
    // After MaxSteps advances a save is dropped without an error. The counter still moves on to
    // 1000, but there are no lines and nothing to take back until reset returns it to 0.
    undo.save(sheet, 1, AllParts);
    undo.advance();
    EXPECT_EQ(undo.step(), 1000);
    EXPECT_TRUE(undo.takeBack().isEmpty());
    EXPECT_TRUE(undo.toLines().isEmpty());
    undo.reset();
    EXPECT_EQ(undo.step(), 0);
}

TEST(LipsyncClipboard, CopyKeepsTildesInsideCellsAndLongKeys)
{
    Sheet sheet;
    // The sheet is this long so that row numbers need six digits, one more than the padded width
    // of a key.
    sheet.open(testkit::TestFolder() + "c.xsh", 100005);
    sheet.setCell(100001, CommentPart, "a~b~", -1);
    sheet.setCell(100001, MouthPart, "B", 8);
    sheet.setCell(100002, MouthPart, "O", 10);
    FaceClipboard clip;
    clip.copy(sheet, {100001, 100002}, AllParts);
    // The store ends each value with a tilde of its own, so "a~b~" is kept as "a~b~~". Reading
    // must remove just the last one; cutting at the first would leave "a".
    EXPECT_TRUE(clip.toLines().contains("100001=a~b~~"));
    const QVector<FaceClipboard::Cell> comments = clip.cells(CommentPart);
    // Row 100002 has no comment but still gets a cell, so a copied empty cell differs from one
    // that was not copied.
    ASSERT_EQ(comments.size(), 2);
    EXPECT_EQ(comments[0].text, "a~b~");
    const QVector<FaceClipboard::Cell> mouths = clip.cells(MouthPart);
    ASSERT_EQ(mouths.size(), 2);
    EXPECT_EQ(mouths[1].text, "O");
    EXPECT_EQ(mouths[1].id, 10);
    clip.copy(sheet, {100002}, EyesPart);
    EXPECT_TRUE(clip.cells(MouthPart).isEmpty()) << "a copy replaces the whole store";
    EXPECT_EQ(clip.cells(EyesPart).size(), 1);
}

TEST(LipsyncClipboard, RandomBytesGiveAnEmptyStoreAndACount)
{
    const QString path = testkit::TestFolder() + "FaceClipboard.ini";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray junk(4096, '\0');
    // The fixed seed gives the same bytes in each run. Replacing "=" and "[" afterwards keeps a
    // chance section or key line from forming.
    QRandomGenerator gen(7);
    for (char& c : junk)
        c = char(gen.bounded(256));
    junk.replace('=', 'x');
    junk.replace('[', 'y');
    f.write(junk);
    f.close();
    FaceClipboard clip;
    // The result of load is the number of lines it could not use, so 0 is the good outcome.
    EXPECT_GT(clip.load(path), 0);
    for (Part p : {MouthPart, EyesPart, EyebrowsPart, ExpressionPart, CommentPart})
        EXPECT_TRUE(clip.cells(p).isEmpty());

    const QString sound = Write("clip.ini", {"[Mouth]", "00007=B~", "[MouthID]", "00007=8~", "x=1"});
    EXPECT_EQ(clip.load(sound), 1) << "the line that is not a cell";
    ASSERT_EQ(clip.cells(MouthPart).size(), 1);
    EXPECT_EQ(clip.cells(MouthPart)[0].id, 8);
}

TEST(LipsyncPrint, PagesEscapeAndBreakByTheRate)
{
    Sheet sheet;
    // Last row 119 means 120 rows, which fill two pages of 60 and give two page breaks, one of
    // them after the final page.
    sheet.open(testkit::TestFolder() + "p.xsh", 119);
    sheet.setCell(1, CommentPart, "<b>loud</b> & \"clear\"", -1);
    sheet.setCell(2, MouthPart, "A", 1);
    PrintInfo info;
    info.headerTemplate = DefaultHeaderTemplate();
    info.projectName = "Film <1>";
    info.projectFolder = "/p/Film";
    info.fpsBase = 30;
    info.pageFps = 30;
    info.firstFrameNumber = 1;
    const QStringList page = PrintPage(sheet, info);
    const QString html = page.join('\n');
    EXPECT_TRUE(html.contains("&nbsp;&lt;b&gt;loud&lt;/b&gt; &amp; &quot;clear&quot;"));
    // The search includes "loud" because the page has bold tags of its own around some frame
    // numbers.
    EXPECT_FALSE(html.contains("<b>loud"));
    EXPECT_TRUE(html.contains("Film &lt;1&gt; (/p/Film)"));
    EXPECT_TRUE(html.contains("120 frames"));
    EXPECT_TRUE(html.contains("font-size: 10px"));
    EXPECT_EQ(page.count(" <DIV CLASS=\"pageBreak\"/>"), 2) << "120 rows, 60 a page";
    EXPECT_TRUE(page.contains("<b>1</b>"));
    // Numbering starts at 1, so row 30, one second in at 30 fps, is frame 31. Whole seconds are
    // bold, frame 2 is plain.
    EXPECT_TRUE(page.contains("<b>31</b>"));
    EXPECT_TRUE(page.contains("2"));

    struct Case {
        int fps, rows;
        const char* font;
    } cases[] = {{30, 60, "10"}, {25, 50, "12"}, {12, 48, "12"}, {15, 30, "14"}};
    // In these cases a page holds whole seconds: 60 is 2 x 30, 50 is 2 x 25, 48 is 4 x 12 and 30
    // is 2 x 15. The font grows as the rows get fewer.
    for (const Case& c : cases) {
        EXPECT_EQ(RowsPerPage(c.fps), c.rows);
        EXPECT_EQ(PrintFontSize(c.rows), c.font);
    }
}

}  // namespace

namespace {

// An id that is no code of its part is no cell: it is counted, kept in the file and shows nothing.
TEST(LipsyncSheet, IdsOutsideTheirPartsCodesAreNoCells)
{
    // The pairs sit on both sides of each limit: mouth 14 and 15, eyes 16 and 17, eyebrows 8 and
    // 9, expression 6 and 7. The value -1 means "none" and is not counted as bad, whereas -2 is.
    // 99999999999 does not fit a 32-bit int and has to be refused, not wrapped into range.
    struct Case {
        const char* section;
        const char* value;
        Part part;
        int id;  // -1 where the line is no cell
        int badLines;
    } cases[] = {
        {"MouthID", "2147483647", MouthPart, -1, 1},   {"MouthID", "-2147483648", MouthPart, -1, 1},
        {"MouthID", "15", MouthPart, -1, 1},           {"MouthID", "-2", MouthPart, -1, 1},
        {"MouthID", "99999999999", MouthPart, -1, 1},  {"MouthID", "14", MouthPart, 14, 0},
        {"MouthID", "-1", MouthPart, -1, 0},           {"EyesID", "17", EyesPart, -1, 1},
        {"EyesID", "16", EyesPart, 16, 0},             {"EyebrowsID", "9", EyebrowsPart, -1, 1},
        {"EyeBrowsID", "2147483647", EyebrowsPart, -1, 1}, {"EyebrowsID", "8", EyebrowsPart, 8, 0},
        {"ExpressionID", "7", ExpressionPart, -1, 1},  {"ExpressionID", "6", ExpressionPart, 6, 0},
    };
    for (const Case& c : cases) {
        const std::string where = std::string(c.section) + "=" + c.value;
        const QString line = QString("00003=") + c.value;
        const QString path = Write("ids.xsh", {QString("[") + c.section + "]", line});
        Sheet sheet;
        const OpenReport report = sheet.open(path, 10);
        EXPECT_EQ(report.badLines, c.badLines) << where;
        EXPECT_EQ(sheet.id(3, c.part), c.id) << where;
        // Row 1 is changed only to force a rewrite; row 3, the one under test, stays untouched.
        sheet.setCell(1, CommentPart, "x", -1);
        ASSERT_TRUE(sheet.flush());
        // A cell of "none" is not written back; every other line is.
        EXPECT_EQ(text_file::Read(path).lines.contains(line), c.badLines > 0 || c.id >= 0) << where;
    }
}

}  // namespace
