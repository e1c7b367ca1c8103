/*
 * Checks the rows of a timeline: their text form, their numbers and timecodes, and the edits that
 * mark, copy, paste, hold and bookmark them. Tests write rows as short words with R, run an edit,
 * and compare the words that T gives back. A row showing the same file as the row above is a held
 * frame, or X-frame, and FinalizeAction puts the star on its file name and renumbers. Many edits
 * leave stars and numbers stale, so their results go through Finalized before they are compared.
 */
#include "timeline/xseq_rows.h"

#include "core/talmo_str.h"

#include <gtest/gtest.h>

using namespace xseq;

namespace {

// Rows written as words: "#" in front for a bookmark, "%" for a variant join, "!" behind for a marked row;
// an X-frame's file ends in "*". "a a* #b! c" is a held "a", a bookmarked marked "b" and "c".
Rows R(const QString& text)
{
    Rows rows;
    for (QString word : text.split(u' ', Qt::SkipEmptyParts)) {
        Row row;
        if (word.startsWith(u'#'))
            row.caption = "*";
        else if (word.startsWith(u'%'))
            row.caption = "**";
        // Only a sign that was recognised is cut off. A file name that really begins with #
        // therefore cannot be written this way; such a row has to be built by hand.
        if (!row.caption.isEmpty())
            word.remove(0, 1);
        if (word.endsWith(u'!')) {
            row.marked = true;
            word.chop(1);
        }
        // The star of an X-frame stays in the name, because that is how a row stores it.
        row.file = word;
        rows.push_back(row);
    }
    return rows;
}

// The reverse of R, so that expected results can be written in the same words.
std::string T(const Rows& rows)
{
    QStringList words;
    for (const Row& row : rows)
        words.append((row.caption == u"*" ? "#" : row.caption == u"**" ? "%" : "") + row.file +
                     (row.marked ? "!" : ""));
    return words.join(u' ').toStdString();
}

// Works on a copy, so a test can go on using the rows it passed in. Numbers start at 1 and the
// rate is 24.
Rows Finalized(Rows rows)
{
    FinalizeAction(rows, 0, 1, 24);
    return rows;
}

}  // namespace

TEST(XSeqFile, LinesRoundTripAndAnEmptyTimelineIsOneBlankLine)
{
    EXPECT_EQ(FormatLines({}), QStringList{" "});
    EXPECT_TRUE(ParseLines({" "}, 1).rows.empty());

    Rows rows = Finalized(R("#a.jpg a.jpg %b.jpg! c,d.jpg"));
    const QStringList lines = FormatLines(rows);
    // The fields are caption, number, timecode, file and mark. The second a.jpg gets its star from
    // finalising. Since three fields are taken from the front and one from the end, the comma in
    // "c,d.jpg" stays within the name.
    EXPECT_EQ(lines, (QStringList{"*,1,00:00:00:00,a.jpg,0", ",2,00:00:00:01,a.jpg*,0", "**,3,00:00:00:02,b.jpg,1",
                                  ",4,00:00:00:03,c,d.jpg,0"}));
    const Parsed back = ParseLines(lines, 1);
    EXPECT_EQ(back.skipped, 0);
    EXPECT_EQ(T(back.rows), "#a.jpg a.jpg* %b.jpg! c,d.jpg") << "a name holding a comma reads back whole";
    EXPECT_EQ(FormatLines(back.rows), lines);
    // Two rows from index 1 on, with the same numbers as in the full text.
    EXPECT_EQ(FormatLines(rows, 1, 2), lines.mid(1, 2));
}

TEST(XSeqFile, SameTextIsWhatFormatLinesWrites)
{
    const Rows rows = Finalized(R("#a.jpg a.jpg %b.jpg! c,d.jpg"));
    const QStringList lines = FormatLines(rows);
    // Either line end will do, and a final one may be there or not.
    EXPECT_TRUE(SameText(rows, lines.join("\r\n") + "\r\n"));
    EXPECT_TRUE(SameText(rows, lines.join(u'\n')));
    EXPECT_TRUE(SameText({}, u" \r\n"));
    // An empty timeline is written as one blank line, so a text without any line differs from it,
    // and so does one with two blank lines.
    EXPECT_FALSE(SameText({}, u""));
    EXPECT_FALSE(SameText({}, u" \r\n \r\n"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Each entry spoils a line in one way: a character too many at the end, one too few, one
        // in front, another timecode separator, another letter case, other field separators. All
        // must be noticed, as a wrong "same" would hide a real change.
        const QString changed[] = {line + "0", line.chopped(1), "x" + line, QString(line).replace(u':', u';'),
                                   QString(line).replace(".jpg", ".JPG"), QString(line).replace(u',', u';')};
        for (const QString& other : changed) {
            QStringList altered = lines;
            altered[i] = other;
            EXPECT_FALSE(SameText(rows, altered.join(u'\n'))) << other.toStdString();
        }
    }
    EXPECT_FALSE(SameText(rows, lines.mid(1).join(u'\n')));
    // An extra blank line at the end is a difference too, although reading the text would give the
    // same rows.
    EXPECT_FALSE(SameText(rows, (lines + QStringList{" "}).join(u'\n')));
}

TEST(XSeqFile, TextReadsAsItsLines)
{
    const QStringList lines{"*,1,00:00:00:00,a.jpg,0", "[VIEW]", ",2,00:00:00:01,a.jpg*,1", " ", ",3,x,b.jpg,0"};
    for (const char* end : {"\r\n", "\n", "\r"}) {
        const Parsed fromText = ParseText(lines.join(end), 1);
        const Parsed fromLines = ParseLines(lines, 1);
        EXPECT_EQ(T(fromText.rows), T(fromLines.rows)) << end;
        EXPECT_EQ(T(fromText.rows), "#a.jpg a.jpg*!");
        // Only [VIEW] counts as skipped. The " " line ends the rows, so b.jpg after it is neither
        // read nor counted.
        EXPECT_EQ(fromText.skipped, 1);
    }
}

TEST(XSeqFile, LongLinesAndCommasInNamesReadAsTheirLines)
{
    // Fields far into a line, a file name that holds commas, and LF CR ends (a blank line between rows).
    const QStringList lines{"**,12345678,00:00:00:00," + QString(40, u'x') + ".jpg,1", ",2,t,a,b,c.jpg,0",
                            ",3,t," + QString::fromUtf8("\xc3\xa9t\xc3\xa9") + ".jpg,0"};
    const Parsed fromLines = ParseLines(lines, 1);
    EXPECT_EQ(T(fromLines.rows),
              ("%" + QString(40, u'x') + ".jpg! a,b,c.jpg " + QString::fromUtf8("\xc3\xa9t\xc3\xa9") + ".jpg").toStdString());
    for (const char* end : {"\r\n", "\n"}) {
        const Parsed fromText = ParseText(lines.join(end), 1);
        EXPECT_EQ(T(fromText.rows), T(fromLines.rows)) << end;
        EXPECT_EQ(fromText.skipped, 0) << end;
    }
    // The \r left after each \n makes an empty line between the rows. With three rows that is two
    // skipped lines, and reading goes on past them, unlike after the " " line that ends a
    // timeline.
    const Parsed spaced = ParseText(lines.join("\n\r"), 1);
    EXPECT_EQ(T(spaced.rows), T(fromLines.rows));
    EXPECT_EQ(spaced.skipped, 2);
}

TEST(XSeqFile, NumbersComeFromTheRowsNotFromTheFile)
{
    // The 5 is the number of the first row. The file's own 77 and 3 and its timecodes are thrown
    // away, so damaged or outdated numbers cannot come back.
    const Parsed parsed = ParseLines({",77,00:00:09:00,a.jpg,0", ",3,x,b.jpg,0"}, 5);
    ASSERT_EQ(parsed.rows.size(), 2u);
    EXPECT_EQ(FormatLines(parsed.rows), (QStringList{",5,00:00:00:00,a.jpg,0", ",6,00:00:00:01,b.jpg,0"}));
}

// A Walk steps from row to row and updates its texts, so it is compared at every row with number
// and timecode worked out afresh.
TEST(XSeqRows, WalkedTextsAreTheTextsOfEachRow)
{
    struct Case {
        int firstNumber;
        double fps;
        int rows;
    } cases[] = {
        {1, 25, 260},     // digits carried into new places, seconds and minutes wrapping
        {-12, 24, 40},    // numbers through zero
        {0, 29.97, 70},   // a fractional rate
        {1, 120, 250},    // frames fields of three digits
        {5, 1, 70},       // a second per row
        {1, 0, 3},        // no rate: no timecode
    };
    for (const Case& c : cases) {
        Numbering numbering(c.firstNumber, c.fps);
        // From the middle row on another first number and rate hold, and the walk has to switch
        // when it crosses that row.
        numbering.Renumber(c.rows / 2, c.firstNumber + 7, c.fps + 1);  // a run boundary on the way
        Numbering::Walk walk(numbering, 0);
        for (int i = 0; i < c.rows; ++i, walk.Next()) {
            const bool second = i >= c.rows / 2;
            // The number is the run's first number plus the row's index in the whole list, not in
            // the run. For {-12, 24, 40} row 19 gives 7, and row 20 gives -5 + 20 = 15.
            const QString number = QString::number(qint64(second ? c.firstNumber + 7 : c.firstNumber) + i);
            // A rate of 0 gives an empty timecode. The second run of that case has a rate of 1, so
            // its rows do get one.
            const QString timecode = c.fps == 0 && !second ? QString() : talmo_str::FramesToTimecodeF(i, second ? c.fps + 1 : c.fps);
            ASSERT_EQ(walk.number().toString(), number) << c.fps << " row " << i;
            ASSERT_EQ(walk.timecode().toString(), timecode) << c.fps << " row " << i;
        }
    }
}

TEST(XSeqRows, RenumberingFromARowKeepsTheTextsAboveIt)
{
    const QStringList files{"a", "b", "c", "d", "e", "f"};
    Rows rows = FromFrameList(files, 1, 25);
    // Row 4 becomes 10 + 4 = 14, and the fractional rate writes the timecode with semicolons. Rows
    // 0 to 3 lie above the start and keep their texts.
    FinalizeAction(rows, 4, 10, 2.5);
    EXPECT_EQ(FormatLines(rows), (QStringList{",1,00:00:00:00,a,0", ",2,00:00:00:01,b,0", ",3,00:00:00:02,c,0",
                                              ",4,00:00:00:03,d,0", ",14,00;00;02;00,e,0", ",15,00;00;02;01,f,0"}));
    // Starts above the earlier run, which therefore vanishes: rows 4 and 5 go from 14 and 15 back
    // to 5 and 6. At 3 frames per second row 3 is the first frame of second 1.
    FinalizeAction(rows, 2, 1, 3);
    EXPECT_EQ(FormatLines(rows), (QStringList{",1,00:00:00:00,a,0", ",2,00:00:00:01,b,0", ",3,00:00:00:02,c,0",
                                              ",4,00:00:01:00,d,0", ",5,00:00:01:01,e,0", ",6,00:00:01:02,f,0"}))
        << "a renumbering above an earlier one replaces it";
    // From row 0 no earlier run is left, and the texts are those of a newly built list.
    FinalizeAction(rows, 0, 1, 25);
    EXPECT_EQ(FormatLines(rows), FormatLines(FromFrameList(files, 1, 25)));
    EXPECT_EQ(rows.numbering.Number(5), "6");
    EXPECT_EQ(rows.numbering.Timecode(5), "00:00:00:05");
}

TEST(XSeqFile, DamagedLinesAreSkippedAndTheReadableRowsKept)
{
    struct Case {
        const char* line;
        bool kept;
        const char* why;
    } cases[] = {
        {",1,00:00:00:00,a.jpg,0", true, "a row"},
        {"[VIEW]", false, "another program's line"},
        {"a,b,c", false, "too few fields"},
        {",1,00:00:00:00,a.jp", false, "truncated inside the file name"},
        {",1,00:00:00:00,,0", false, "no file"},
        {",1,00:00:00:00,../../etc/passwd,0", false, "a path out of the folder"},
        {",1,00:00:00:00,sub\\a.jpg,0", false, "a folder separator"},
        {",1,00:00:00:00,..*,0", false, "the parent folder"},
        {",1,00:00:00:00,a\x01.jpg,0", false, "a control character"},
        {",1,00:00:00:00,a\x7f.jpg,0", false, "the delete character"},
        {",1,00:00:00:00,\xC3\xA9t\xC3\xA9.jpg,0", true, "letters outside ASCII"},
        {"x,1,00:00:00:00,b.JPG,", true, "unknown caption and a cut flag: no bookmark, not marked"},
    };
    // Each line is read alone, so it gives either one row or one skipped line. The comma before
    // the mark has to be there: "a.jp" without it is dropped as cut short, while "b.JPG," with an
    // empty mark is kept.
    for (const Case& c : cases) {
        const Parsed parsed = ParseLines({c.line}, 1);
        EXPECT_EQ(parsed.rows.size(), c.kept ? 1u : 0u) << c.why;
        EXPECT_EQ(parsed.skipped, c.kept ? 0 : 1) << c.why;
    }
    const Parsed parsed = ParseLines({"x,1,2,B.JPG,7"}, 1);
    ASSERT_EQ(parsed.rows.size(), 1u);
    EXPECT_EQ(parsed.rows[0].file, "B.JPG") << "names keep their case";
    // A mark of 7 leaves the row unmarked and does not cost the row itself.
    EXPECT_FALSE(parsed.rows[0].marked);
    EXPECT_EQ(ParseLines({",1,t,a.jpg,1", " ", ",2,t,b.jpg,0"}, 1).rows.size(), 1u) << "a blank line ends the rows";
}

TEST(XSeqRows, FinalizeNumbersTimesAndMarksTheHeldFrames)
{
    // The star on the first b is stale, as the row above shows another file, and it must go. The
    // next b and the B repeat that file and gain one.
    Rows rows = R("a a b* b B c");
    FinalizeAction(rows, 0, 1, 25);
    EXPECT_EQ(T(rows), "a a* b b* B* c") << "same file without case: one exposure";
    EXPECT_EQ(rows.numbering.Number(0), "1");
    EXPECT_EQ(rows.numbering.Timecode(0), "00:00:00:00");
    EXPECT_EQ(rows.numbering.Number(5), "6");
    EXPECT_EQ(rows.numbering.Timecode(5), "00:00:00:05");

    Rows fractional = R("a b");
    FinalizeAction(fractional, 0, 0, 29.97);
    EXPECT_EQ(fractional.numbering.Timecode(1), "00;00;00;01");
    EXPECT_EQ(fractional.numbering.Number(0), "0");
}

TEST(XSeqRows, FinalizeFromTheMiddleKeepsTheExposureOfTheRowAbove)
{
    Rows rows = Finalized(R("a a b b"));
    rows.push_back(R("b")[0]);  // a grab after an X-frame
    // Row 3 is "b*", so the file has to be compared without its star; otherwise the new b in row 4
    // would count as a new exposure.
    FinalizeAction(rows, 4, 1, 24);
    EXPECT_EQ(T(rows), "a a* b b* b*");
    EXPECT_EQ(ApplyToFrameList(rows).files, (QStringList{"a", "a", "b", "b", "b"}));
}

TEST(XSeqRows, FileNamesAreMatchedWholeNotWithin)
{
    // The first name is contained in the second, and the third differs from the first by a single
    // digit. A comparison of parts of names would put stars on rows that are not held.
    EXPECT_EQ(T(Finalized(R("shot_0010.jpg shot_0010.jpg.jpg shot_001.jpg"))),
              "shot_0010.jpg shot_0010.jpg.jpg shot_001.jpg");
}

TEST(XSeqRows, FrameListRepeatsHeldFramesAndCountsMarks)
{
    // The list has one entry per row with the star taken off, and selected counts the marked rows,
    // here the first a and b.
    const FrameList list = ApplyToFrameList(Finalized(R("a! a a b! c")));
    EXPECT_EQ(list.files, (QStringList{"a", "a", "a", "b", "c"}));
    EXPECT_EQ(list.selected, 2);

    const Rows built = FromFrameList({"x.jpg", "y.jpg"}, 3, 25);
    EXPECT_EQ(T(built), "x.jpg y.jpg");
    EXPECT_EQ(built.numbering.Number(1), "4");
    EXPECT_EQ(built.numbering.Timecode(1), "00:00:00:01");
}

TEST(XSeqRows, Marks)
{
    Rows rows = Finalized(R("a a a b c"));
    // Row 2 is a held frame, yet the whole exposure is marked, the rows above it included. The
    // result is the number of rows newly marked, here 3.
    EXPECT_EQ(SelectExposure(rows, 2), 3);
    EXPECT_EQ(T(rows), "a! a*! a*! b c");
    EXPECT_EQ(SelectExposure(rows, 1), 0) << "only newly marked rows count";
    EXPECT_EQ(SelectExposure(rows, -1), 0);
    // The range may be given backwards: 4 to 2 covers rows 2 to 4. Just row 2 was marked, so the
    // change in the count is -1.
    EXPECT_EQ(PaintRange(rows, 4, 2, false), -1);
    EXPECT_EQ(T(rows), "a! a*! a* b c");
    EXPECT_EQ(PaintRange(rows, 3, 9, true), 2) << "a range past the end stays in the list";
    // Two rows are left of the a exposure, and the last call added b and c.
    EXPECT_EQ(CountMarked(rows), 4);
    // These two return the count after the call, not the change.
    EXPECT_EQ(UnselectAll(rows), 0);
    EXPECT_EQ(SelectAll(rows), 5);
}

TEST(XSeqRows, CopyAndDeleteTheMarkedRows)
{
    const Rows rows = Finalized(R("a a! b c! d"));
    const Clip clip = CopySelection(rows);
    // A held row is copied with its star, and the indexes are kept as text beside the entries.
    EXPECT_EQ(clip.entries, (QStringList{"a*", "c"}));
    EXPECT_EQ(clip.rowIndexes, (QStringList{"1", "3"}));
    EXPECT_EQ(T(DeleteSelection(rows)), "a b d");
}

// Append pays no heed to the position. Insert puts the clip in front of the row at the position,
// so 7 with seven rows means the end. Replace writes over the rows from there on and never
// lengthens the list: at 5 only A and B fit, and C is lost.
TEST(XSeqRows, PasteForms)
{
    const Rows rows = R("r0 r1 r2 r3 r4 r5 r6");
    const QStringList clip{"A", "B", "C"};
    struct Case {
        PasteMode mode;
        bool reversed;
        int position;
        const char* result;
    } cases[] = {
        {PasteMode::Append, false, 2, "r0 r1 r2 r3 r4 r5 r6 A B C"},
        {PasteMode::Append, true, 2, "r0 r1 r2 r3 r4 r5 r6 C B A"},
        {PasteMode::Insert, false, 5, "r0 r1 r2 r3 r4 A B C r5 r6"},
        {PasteMode::Insert, true, 0, "C B A r0 r1 r2 r3 r4 r5 r6"},
        {PasteMode::Insert, false, 7, "r0 r1 r2 r3 r4 r5 r6 A B C"},
        {PasteMode::Replace, false, 1, "r0 A B C r4 r5 r6"},
        {PasteMode::Replace, true, 1, "r0 C B A r4 r5 r6"},
        {PasteMode::Replace, false, 5, "r0 r1 r2 r3 r4 A B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(T(Paste(rows, c.position, clip, c.mode, c.reversed)), c.result)
            << int(c.mode) << " reversed " << c.reversed << " at " << c.position;

    Rows marked = R("#r0! r1");
    const Rows replaced = Paste(marked, 0, {"X"}, PasteMode::Replace, false);
    EXPECT_EQ(T(replaced), "#X! r1") << "replace keeps caption and flag";
    // Pasting into an empty timeline works at position 0.
    EXPECT_EQ(T(Paste({}, 0, {"A"}, PasteMode::Insert, false)), "A");
}

TEST(XSeqRows, AddAndRemoveXFramesOfOneRow)
{
    Rows rows = Finalized(R("#a a b"));
    // The three new rows go in before the bookmarked row, so the bookmark moves down with its own
    // row from index 0 to 3.
    AddXFrames(rows, 0, 3);
    EXPECT_EQ(T(Finalized(rows)), "a a* a* #a* a* b") << "inserted at the row's position";
    EXPECT_EQ(rows.size(), 6u);

    // Rows are taken from the exposure that the given row belongs to, and one always remains.
    // Asking for 5 of three a's leaves one a. Row 3 is a single b, so asking for 2 there changes
    // nothing.
    struct Case {
        const char* rows;
        int row;
        int n;
        const char* result;
    } cases[] = {
        {"a a a b", 2, 1, "a a* b"},
        {"a a a b", 0, 5, "a b"},
        {"a a a b", 3, 2, "a a* a* b"},
        {"a", 0, 3, "a"},
        {"a a a b b", 1, 1, "a a* b b*"},
    };
    for (const Case& c : cases) {
        Rows r = Finalized(R(c.rows));
        RemoveXFrames(r, c.row, c.n);
        EXPECT_EQ(T(Finalized(r)), c.result) << c.rows << " row " << c.row << " n " << c.n;
    }
}

TEST(XSeqRows, XFramesForTheMarkedExposures)
{
    // The number counts per exposure, not per marked row: "a! a! b" with 3 gains three rows and
    // not six. Exposures without a mark stay as they are, so "a a a b" is unchanged. Removing
    // stops at one row each, so 5 turns three a's and two b's into "a b!".
    struct Case {
        const char* rows;
        bool add;
        int n;
        const char* result;
    } cases[] = {
        {"a a! b", true, 3, "a a* a* a* a*! b"},
        {"a! a! b", true, 3, "a! a*! a*! a*! a*! b"},
        {"a! b c! c", true, 1, "a! a*! b c! c*! c*"},
        {"a a a b", true, 2, "a a* a* b"},
        {"a a a a! b", false, 2, "a a*! b"},
        {"a a a! b! b", false, 5, "a b!"},
        {"a a! b b", false, 1, "a b b*"},
    };
    for (const Case& c : cases) {
        const Rows r = Finalized(R(c.rows));
        EXPECT_EQ(T(Finalized(c.add ? AddXFramesToMarked(r, c.n) : RemoveXFramesFromMarked(r, c.n))), c.result)
            << c.rows << (c.add ? " add " : " remove ") << c.n;
    }
}

TEST(XSeqRows, OneXFrameForAll)
{
    // Three exposures gain one row each, so six rows become nine. Bookmarks stay on the first row
    // of their exposure, and the marks are cleared.
    const Rows rows = Finalized(R("#a! a b #c c c"));
    const Rows added = AddOneXFrameToAll(rows, 1, 24);
    EXPECT_EQ(T(Finalized(added)), "#a a* a* b b* #c c* c* c*");
    EXPECT_EQ(FormatLines(added)[3], ",4,00:00:00:03,b,0") << "numbered before any renumbering";

    // Built by hand because R would read the # as a bookmark. The name must come through whole,
    // and the added row must not turn it into a caption.
    Row hash;
    hash.file = "#x.jpg";
    const Rows named = Finalized(AddOneXFrameToAll({hash}, 1, 24));
    ASSERT_EQ(named.size(), 2u);
    EXPECT_TRUE(named[0].caption.isEmpty()) << "a name beginning with # is a name, not a bookmark";
    EXPECT_EQ(named[0].file, "#x.jpg");

    // Exposures are runs of neighbouring rows, so the two pairs of A around B lose one row each
    // and are not taken as one exposure of four. Single rows stay, since an exposure never
    // disappears.
    struct Case {
        const char* rows;
        const char* result;
    } cases[] = {
        {"A A B A A", "A B A"},
        {"a b c", "a b c"},
        {"a a a a", "a a* a*"},
        {"#a %a a b", "#a a* b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(T(Finalized(RemoveOneXFrameFromAll(Finalized(R(c.rows))))), c.result) << c.rows;
}

TEST(XSeqRows, FindBookmarkStaysInTheList)
{
    // The bookmarks are rows 1 and 4. Going down from 4 finds none and stops at the last row, 5;
    // going up from 1 stops at row 0. With no current row, going up gives 1.
    const Rows rows = R("a #b c d #e f");
    struct Case {
        int current;
        bool down;
        int found;
    } cases[] = {{0, true, 1}, {1, true, 4}, {4, true, 5}, {5, true, 5}, {5, false, 4},
                 {3, false, 1}, {1, false, 0}, {0, false, 0}, {-1, false, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(FindBookmark(rows, c.current, c.down), c.found) << c.current << (c.down ? " down" : " up");
    EXPECT_EQ(FindBookmark(R("a b c"), 0, true), 2) << "no bookmark below: the last row";
    EXPECT_EQ(FindBookmark({}, 0, true), -1);

    Rows toggled = R("a b");
    ToggleBookmark(toggled, 1);
    // Row 5 does not exist, so this call must change nothing.
    ToggleBookmark(toggled, 5);
    EXPECT_EQ(T(toggled), "a #b");
    ToggleBookmark(toggled, 1);
    EXPECT_EQ(T(toggled), "a b");
}

TEST(XSeqRows, MenuAvailability)
{
    // The default facts describe an empty window, in which marking a state is the one command
    // allowed.
    MenuFacts none;
    MenuAvailability a = Availability(none);
    EXPECT_FALSE(a.popup || a.rowCommands || a.cutCopyDelete || a.pasteAppend || a.pasteInsertReplace || a.split ||
                 a.undo || a.redo);
    EXPECT_TRUE(a.markState);

    // Everything a command may need is present, so one fact at a time can be taken away below.
    MenuFacts facts;
    facts.rows = 3;
    facts.activeSequence = true;
    facts.selected = 1;
    facts.clipboardEmpty = false;
    facts.current = true;
    // Step 4 of 4 leaves nothing to redo, and a mark already pending switches markState off.
    facts.historyEntries = 4;
    facts.historyStep = 4;
    facts.markPending = true;
    a = Availability(facts);
    EXPECT_TRUE(a.popup && a.rowCommands && a.cutCopyDelete && a.pasteAppend && a.pasteInsertReplace && a.split &&
                a.undo);
    EXPECT_FALSE(a.redo) << "at the newest entry";
    EXPECT_FALSE(a.markState);

    facts.rows = 0;
    a = Availability(facts);
    EXPECT_FALSE(a.popup);
    EXPECT_TRUE(a.pasteAppend) << "a clipboard can fill an empty timeline";
    EXPECT_FALSE(a.pasteInsertReplace);
    facts.rows = 3;
    facts.activeSequence = false;
    // Redo needs only a step before the last entry, here 2 of 4. It stays available without an
    // active sequence, while the popup and the row commands do not.
    facts.historyStep = 2;
    a = Availability(facts);
    EXPECT_FALSE(a.popup || a.rowCommands);
    EXPECT_TRUE(a.redo);
}

TEST(XSeqRows, NamesMissingFrameFindsARowWhoseFileTheFolderLacks)
{
    const QStringList folder{"a.jpg", "b.jpg"};
    const struct {
        const char* rows;
        bool missing;
    } cases[] = {
        {"a a* a* b b*", false},
        {"a.jpg a.jpg* a.jpg* b.jpg", false},
        {"a.jpg a.jpg* c.jpg", true},                // after a held run
        {"a.jpg a.jpg* a.jpg* b.jpg* c.jpg*", true},  // an X-frame of a missing file
        {"c.jpg c.jpg*", true},
        {"", false},
        {"A.jpg", true},  // the folder's names are compared with case
    };
    for (const auto& c : cases) {
        // The short names get their extension after the first letter, so "a*" becomes "a.jpg*"
        // with the star still last. Names that already have one are left alone.
        Rows rows = R(c.rows);
        for (Row& row : rows)
            if (!row.file.endsWith(".jpg") && !row.file.endsWith(".jpg*"))
                row.file.insert(1, ".jpg");
        // The star has to be ignored in the comparison, as the folder lists "a.jpg" and never
        // "a.jpg*".
        EXPECT_EQ(NamesMissingFrame(rows, folder), c.missing) << c.rows;
    }
}

TEST(XSeqRows, UnusedFilesAreTheFolderFilesNoEntryNamesWithoutCase)
{
    // Files are compared by name with the sequence's extension, so a1.bmp counts as used by
    // a1.jpg, and the unused a2.bmp is reported as a2.jpg. Names come back in the folder's order.
    const struct {
        const char* what;
        QStringList folder, frames;
        QString extension;
        QStringList unused;
    } cases[] = {
        {"all used", {"a1.jpg", "a2.jpg"}, {"a1.jpg", "a2.jpg", "a2.jpg"}, ".jpg", {}},
        {"one left out", {"a1.jpg", "a2.jpg", "a3.jpg"}, {"a1.jpg", "a3.jpg"}, ".jpg", {"a2.jpg"}},
        {"letter case", {"A1.JPG", "a2.jpg"}, {"a1.jpg"}, ".jpg", {"a2.jpg"}},
        {"the sequence's extension", {"a1.bmp", "a2.bmp"}, {"a1.jpg"}, ".jpg", {"a2.jpg"}},
        {"an empty timeline", {"a1.jpg"}, {}, ".jpg", {"a1.jpg"}},
        // Letters beyond ASCII lower-case as QString lowers them: the Kelvin sign to k, but no O with macron to o.
        {"letters beyond ASCII",
         {QString::fromUtf8("\xc3\x84rger.jpg"), "k1.jpg", QString::fromUtf8("\xc5\x8cx.jpg")},
         {QString::fromUtf8("\xc3\xa4rger.JPG"), QString::fromUtf8("\xe2\x84\xaa" "1.jpg"), "ox.jpg"},
         ".jpg",
         {QString::fromUtf8("\xc5\x8cx.jpg")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnusedFiles(c.folder, c.frames, c.extension), c.unused) << c.what;

    // A big folder, every third file unused, in folder order.
    QStringList folder, frames, unused;
    for (int i = 0; i < 3000; ++i) {
        folder << QString("shot_%1.jpg").arg(i, 5, 10, QChar('0'));
        // Numbers 1, 4, 7 and so on up to 2998 are left out, which makes 1000 unused files. The
        // other 2000 are named twice, first in capitals, so repeats and letter case are tried on a
        // large list as well.
        if (i % 3 == 1)
            unused << folder.back();
        else
            frames << folder.back().toUpper() << folder.back();
    }
    EXPECT_EQ(UnusedFiles(folder, frames, ".jpg"), unused);
}
