/*
 * Checks how the item lines of a project (sequences, backgrounds, rotoscopes) are parsed, written,
 * found, changed and removed, and how the folder of a sequence is scanned for its frames. The
 * lines live in a memo, a QStringList that the functions change in place while a record such as
 * TSequence holds the item's current values. Reading adds a line to the memo, updating and
 * renaming rewrite it from the record, and removing turns it into an undo line that can be read
 * back. Scanning and frameless renaming look at real folders, which testkit makes below a test
 * folder.
 */
#include "project/project_records.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stay in the
// global namespace, where QString lives. Moved into a namespace of this file's own, they would no
// longer be picked up for failure messages.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join("}{").toStdString() << '}'; }

using namespace project_records;

TEST(SequenceLine, ParsesFieldsWithTheirDefaults)
{
    struct Case {
        const char* line;
        qint32 quality, start, state;
    };
    // Fields are counted from 0: path, number, name, length, then quality 4, start 5 and state 6.
    // A value that is missing takes its own default, but one that is present and not a number
    // resets quality to 95 and start to 1 together. So "q" as quality also loses the start 5,
    // while the readable state 1 stays.
    const Case cases[] = {
        {"/p/w/w0001.jpg|4|Walk|12|90|5|1|", 90, 5, 1},
        {"/p/w/w0001.jpg|4|Walk|12|90|5|", 90, 5, 3},    // six fields: locked
        {"/p/w/w0001.jpg|4|Walk|12|90|", 90, 1, 3},      // five fields: start 1, locked
        {"/p/w/w0001.jpg|4|Walk|12|90|5|2|", 90, 5, 0},  // "active" opens as armed
        {"/p/w/w0001.jpg|4|Walk|12|q|5|1|", 95, 1, 1},   // a bad field 4..6 resets quality and start
        {"/p/w/w0001.jpg|4|Walk|12|90|s|1|", 95, 1, 1},
        {"/p/w/w0001.jpg|4|Walk|12|90|5|x|", 95, 1, 3},  // ... and a bad state is locked
        {"/p/w/w0001.jpg|4|Walk|12", 95, 1, 3},
    };
    for (const Case& c : cases) {
        const auto s = ParseSequenceLine(c.line);
        ASSERT_TRUE(s) << c.line;
        EXPECT_EQ(s->path, "/p/w/w0001.jpg");
        EXPECT_EQ(s->number, 4);
        EXPECT_EQ(s->name, "Walk");
        EXPECT_EQ(s->length, 12);
        EXPECT_EQ(s->quality, c.quality) << c.line;
        EXPECT_EQ(s->start, c.start) << c.line;
        EXPECT_EQ(s->state, c.state) << c.line;
    }
    // Number and length have no default. If either is not a number, or the line ends before the
    // length, there is no record at all.
    for (const char* bad : {"/p/w/w0001.jpg|x|Walk|12|90|5|1|", "/p/w/w0001.jpg|4|Walk|?|90|5|1|", "/p/w|4|Walk", ""})
        EXPECT_FALSE(ParseSequenceLine(bad)) << bad;

    EXPECT_EQ(ParseSequenceLine("D:\\prj\\w_seq\\w0001.jpg|1|W|0|95|1|0|")->path, "D:/prj/w_seq/w0001.jpg");
}

TEST(SequenceLine, FormatsWithTrailingBarAndNeverStoresState2)
{
    // State 2 is written as 0, which matches the parser, where a stored 2 also opens as 0.
    EXPECT_EQ(FormatSequenceLine("/p/w/w0001.jpg", 4, "Walk", 12, 90, 5, 1), "/p/w/w0001.jpg|4|Walk|12|90|5|1|");
    EXPECT_EQ(FormatSequenceLine("/p/w/w0001.jpg", 4, "Walk", 12, 90, 5, 2), "/p/w/w0001.jpg|4|Walk|12|90|5|0|");
    // The quality 101 must come back unchanged, so neither direction may limit it to 100.
    const auto back = ParseSequenceLine(FormatSequenceLine("/p/a b/x0001.tif", 7, "A b", 0, 101, 1, 3));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->path, "/p/a b/x0001.tif");
    EXPECT_EQ(back->quality, 101);
}

TEST(BackgroundLine, LongAndShortForms)
{
    // The last two arguments are the picture size to centre in, and they matter for the short form
    // alone. Centred, this picture would stand at 40, 48; the long form keeps its own 10, -20.
    const auto longForm = ParseBackgroundLine("/p/bg.png|3|Sky|640|480|10|-20|", 720, 576);
    ASSERT_TRUE(longForm);
    EXPECT_EQ(longForm->number, 3);
    EXPECT_EQ(longForm->background.path, "/p/bg.png");
    EXPECT_EQ(longForm->background.name, "Sky");
    EXPECT_EQ(longForm->background.width, 640);
    EXPECT_EQ(longForm->background.height, 480);
    EXPECT_EQ(longForm->background.x, 10);
    EXPECT_EQ(longForm->background.y, -20);
    EXPECT_EQ(FormatBackgroundLine(longForm->background, 3), "/p/bg.png|3|Sky|640|480|10|-20|");

    struct Centre {
        int w, h, x, y;
    };
    // Centred in 720 x 576, rounded toward zero on both sides of 0.
    for (const Centre& c : {Centre{320, 240, 200, 168}, Centre{321, 241, 199, 167}, Centre{801, 577, -40, 0}}) {
        // The position is half the difference of the sizes: (720 - 320) / 2 = 200 and (576 - 240)
        // / 2 = 168. For 801 x 577 the halves are -40.5 and -0.5, which become -40 and 0. Rounding
        // down would give -41 and -1.
        const auto b = ParseBackgroundLine(QString("/p/b.png|1|b|%1|%2").arg(c.w).arg(c.h), 720, 576);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->background.x, c.x) << c.w;
        EXPECT_EQ(b->background.y, c.y) << c.h;
    }
    // The long form needs both coordinates and the closing bar. With one of them missing the line
    // is refused, not read as a short form and centred.
    for (const char* bad : {"/p/b.png|x|b|320|240|0|0|", "/p/b.png|1|b|320|240|0|", "/p/b.png|1|b|320|240|0|0",
                            "/p/b.png|1|b|320"})
        EXPECT_FALSE(ParseBackgroundLine(bad, 720, 576)) << bad;
}

TEST(RotoscopeLine, FolderRunsToTheEndOfTheLine)
{
    TRotoscope r;
    r.path = "/p/ref.avi";
    r.name = "Ref";
    r.width = 720;
    r.height = 576;
    r.sequenceName = "Walk";
    r.sequenceNumber = 2;
    r.sync = -3;
    r.step = 2;
    // The bar inside the folder name is no separator, since everything after the ninth bar belongs
    // to the folder. This works because the folder is the last field; a field added behind it
    // would be swallowed.
    r.sequenceFolder = "/p/odd|name_seq/";
    const QString line = FormatRotoscopeLine(r, 5);
    EXPECT_EQ(line, "/p/ref.avi|5|Ref|720|576|Walk|2|-3|2|/p/odd|name_seq/");
    const auto back = ParseRotoscopeLine(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->number, 5);
    EXPECT_EQ(back->rotoscope.sequenceFolder, "/p/odd|name_seq/");
    EXPECT_EQ(back->rotoscope.sequenceName, "Walk");
    EXPECT_EQ(back->rotoscope.sync, -3);
    EXPECT_EQ(back->rotoscope.step, 2);
    EXPECT_EQ(back->rotoscope.width, 720);
    EXPECT_FALSE(ParseRotoscopeLine("/p/ref.avi|5|Ref|720|576|Walk|2|x|2|/p/w/"));
    EXPECT_FALSE(ParseRotoscopeLine("/p/ref.avi|5|Ref|720|576|Walk|2|0|2"));
}

// Lines that lie with their numbers: counts and frame numbers stay where counting on cannot overflow, and a
// picture no picture can be (a giant buffer to scale into) makes no item.
TEST(LineReaders, LyingNumbersAreBroughtToTheirMeaning)
{
    // Both are the ends of the 32-bit range, so they parse as numbers and reach the limits instead
    // of being refused as text.
    const QString huge = "2147483647", low = "-2147483648";
    const auto sequence = ParseSequenceLine("/p/w/w0001.jpg|4|Walk|" + huge + "|90|" + huge + "|1|");
    ASSERT_TRUE(sequence);
    EXPECT_EQ(sequence->length, MaxFrameNumber);
    EXPECT_EQ(sequence->start, MaxFrameNumber);
    // A start of -7 becomes 0 and not the default 1, because the default is for a start that is
    // missing or unreadable.
    const auto below = ParseSequenceLine("/p/w/w0001.jpg|4|Walk|" + low + "|90|-7|1|");
    ASSERT_TRUE(below);
    EXPECT_EQ(below->length, 0);
    EXPECT_EQ(below->start, 0);

    // 70000 x 10 is only 700,000 pixels, so one side that is too long is enough for a refusal.
    // 40000 x 40000 would be 1,600 million pixels. Zero and negative sides are refused too, in the
    // long and the short form alike.
    for (const QString& size : QStringList{huge + "|" + huge, "70000|10", "40000|40000", "0|480", "-640|480"}) {
        EXPECT_FALSE(ParseBackgroundLine("/p/bg.png|3|Sky|" + size + "|10|-20|", 720, 576)) << size.toStdString();
        EXPECT_FALSE(ParseBackgroundLine("/p/bg.png|3|Sky|" + size, 720, 576)) << size.toStdString();
        EXPECT_FALSE(ParseRotoscopeLine("/p/ref.avi|5|Ref|" + size + "|Walk|2|-3|2|/p/w/")) << size.toStdString();
    }
    const auto far = ParseBackgroundLine("/p/bg.png|3|Sky|640|480|" + huge + "|" + low + "|", 720, 576);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->background.x, 65535);
    EXPECT_EQ(far->background.y, -65535);
    // Here the size to centre in is the lie. -2147483648 - 640 does not fit in 32 bits, so the
    // centring must not overflow before the result is limited to -65535.
    const auto centred = ParseBackgroundLine("/p/bg.png|3|Sky|640|480", low.toInt(), huge.toInt());
    ASSERT_TRUE(centred);
    EXPECT_EQ(centred->background.x, -65535);
    EXPECT_EQ(centred->background.y, 65535);

    const auto roto = ParseRotoscopeLine("/p/ref.avi|5|Ref|720|576|Walk|2|" + low + "|" + huge + "|/p/w/");
    ASSERT_TRUE(roto);
    EXPECT_EQ(roto->rotoscope.sync, -MaxSyncOffset);
    EXPECT_EQ(roto->rotoscope.step, MaxRotoscopeStep);
    // The step has a lower limit of 1, so a stored 0 becomes 1, while the offset is limited alike
    // on both sides of zero.
    const auto still = ParseRotoscopeLine("/p/ref.avi|5|Ref|720|576|Walk|2|" + huge + "|0|/p/w/");
    ASSERT_TRUE(still);
    EXPECT_EQ(still->rotoscope.sync, MaxSyncOffset);
    EXPECT_EQ(still->rotoscope.step, 1);
}

// A line the program cannot use now must survive the next save: reading keeps it in the memo.
TEST(LineReaders, KeepEveryLineAndReportAcceptance)
{
    QStringList memo;
    QList<SequenceLine> handed;
    // Makes a loader that notes what it is handed and then returns the chosen result. The result
    // is captured by value, because the parameter of the outer lambda is gone by the time the
    // loader runs; the list is captured by reference, so the test sees the entries.
    auto load = [&](int result) {
        return [&, result](const SequenceLine& s) {
            handed.append(s);
            return result;
        };
    };
    // Three outcomes in turn: accepted by the loader, refused by it with -1, and not readable at
    // all. The memo gets the line each time, with backslashes turned into slashes.
    EXPECT_TRUE(ReadSequenceLine("C:\\p\\w\\w0001.jpg|1|Walk|3|95|1|0|", memo, load(1)));
    EXPECT_FALSE(ReadSequenceLine("/p/lost/l0001.jpg|2|Lost|0|95|1|1|", memo, load(-1)));
    EXPECT_FALSE(ReadSequenceLine("/p/bad/b0001.jpg|two|Bad|0|95|1|1|", memo, load(1)));
    EXPECT_EQ(memo, QStringList({"C:/p/w/w0001.jpg|1|Walk|3|95|1|0|", "/p/lost/l0001.jpg|2|Lost|0|95|1|1|",
                                 "/p/bad/b0001.jpg|two|Bad|0|95|1|1|"}));
    ASSERT_EQ(handed.size(), 2);  // the unreadable line never reaches the loader
    EXPECT_EQ(handed[0].path, "C:/p/w/w0001.jpg");
    EXPECT_EQ(handed[1].name, "Lost");

    QStringList backgrounds;
    int calls = 0;
    // "wide" is no number, so the loader must not run, yet the line is kept: one call and two
    // lines at the end. The second loader answers 2, which counts as accepted just like 1.
    EXPECT_FALSE(ReadBackgroundLine("/p/b.png|1|b|wide|240|0|0|", backgrounds, 720, 576, [&](const BackgroundLine&) {
        ++calls;
        return 1;
    }));
    EXPECT_TRUE(ReadBackgroundLine("/p/c.png|2|c|320|240", backgrounds, 720, 576, [&](const BackgroundLine& b) {
        ++calls;
        EXPECT_EQ(b.background.x, 200);
        return 2;
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(backgrounds.size(), 2);

    QStringList rotoscopes;
    EXPECT_TRUE(ReadRotoscopeLine("D:\\r.avi|1|R|720|576|W|1|0|1|D:\\p\\w_seq\\", rotoscopes,
                                  [](const RotoscopeLine& r) {
                                      EXPECT_EQ(r.rotoscope.sequenceFolder, "D:/p/w_seq/");
                                      return 1;
                                  }));
    EXPECT_EQ(rotoscopes, QStringList{"D:/r.avi|1|R|720|576|W|1|0|1|D:/p/w_seq/"});
}

TEST(FindLine, ExactKeyFieldWinsOverAContainsMatch)
{
    // The layer folder lies inside the walk folder, and comes first.
    const QStringList memo = {"/p/walk_seq/@Still_01/left/w0001.jpg|2|Left|0|95|1|1|",
                              "/p/walk_seq/@Still_01/w0001.jpg|1|Walk|0|95|1|1|"};
    EXPECT_EQ(FindSequenceLine(memo, "/p/walk_seq/@Still_01/"), 1);
    EXPECT_EQ(FindSequenceLine(memo, "/p/walk_seq/@Still_01/left/"), 0);
    EXPECT_EQ(FindSequenceLine(memo, "/p/walk_seq/"), 0);  // no exact line: the first that contains it
    EXPECT_EQ(FindSequenceLine(memo, "/P/WALK_SEQ/@Still_01/"), -1);  // letter case counts
    // Every line contains the empty text, so an empty key has to be refused before the fallback
    // search.
    EXPECT_EQ(FindSequenceLine(memo, ""), -1);

    const QStringList rotos = {"/p/a.avi|1|A|720|576|W|1|0|1|/p/walk_seq/@Still_01/left/",
                               "/p/b.avi|2|B|720|576|W|1|0|1|/p/walk_seq/@Still_01/"};
    EXPECT_EQ(FindRotoscopeLine(rotos, "/p/walk_seq/@Still_01/"), 1);
    EXPECT_EQ(FindBackgroundLine({"/p/bg2.png|1|x|1|1|0|0|", "/p/bg.png|2|y|1|1|0|0|"}, "/p/bg.png"), 1);
}

namespace {

// The record differs on purpose from the lines it is used with: extension .tif against .jpg,
// quality 80 against 95, start 2 against 1. The expected lines thus show which values come from
// the record. Length 5, not count 3, is what gets stored.
TSequence WalkSequence()
{
    TSequence s;
    s.name = "Walk";
    s.number = 1;
    s.count = 3;
    s.length = 5;
    s.file.Folder = "/p/walk_seq/@Still_01/";
    s.file.Extension = ".tif";
    s.file.Quality = 80;
    s.file.StartFrame = 2;
    s.file.ListState = 2;
    return s;
}

}  // namespace

TEST(UpdateLines, RewriteTheItemsLineFromItsRecord)
{
    QStringList memo = {"/p/run/r0001.jpg|2|Run|0|95|1|1|", "/p/walk_seq/@Still_01/w0001.jpg|1|Walk|0|95|1|1|"};
    // The folder selects the line, and the new path is that folder, the given name and the
    // record's extension: w0004.jpg is stored as w0004.tif. The other line must stay as it is.
    EXPECT_TRUE(UpdateSequenceLine(memo, WalkSequence(), "w0004.jpg"));
    EXPECT_EQ(memo[1], "/p/walk_seq/@Still_01/w0004.tif|1|Walk|5|80|2|0|");
    EXPECT_EQ(memo[0], "/p/run/r0001.jpg|2|Run|0|95|1|1|");

    TSequence other = WalkSequence();
    other.file.Folder = "/p/none/";
    const QStringList before = memo;
    EXPECT_FALSE(UpdateSequenceLine(memo, other, "x.jpg"));
    EXPECT_EQ(memo, before);

    QStringList backgrounds = {"/p/bg.png|2|Sky|320|240"};
    // In this record the position stands before the size, while the line has the size first: 15,
    // 25, 320, 240 is written as 320|240|15|25.
    TBackground bg{"Sky", "/p/bg.png", 15, 25, 320, 240, 2, 0};
    EXPECT_TRUE(UpdateBackgroundLine(backgrounds, bg));
    EXPECT_EQ(backgrounds[0], "/p/bg.png|2|Sky|320|240|15|25|");

    QStringList rotos = {"/p/a.avi|1|A|720|576|Walk|1|0|1|/p/walk_seq/"};
    TRotoscope r = ParseRotoscopeLine(rotos[0])->rotoscope;
    r.number = 1;
    r.sync = 12;
    r.step = 3;
    EXPECT_TRUE(UpdateRotoscopeLine(rotos, r));
    EXPECT_EQ(rotos[0], "/p/a.avi|1|A|720|576|Walk|1|12|3|/p/walk_seq/");
}

TEST(RenameSequence, WithFramesRewritesTheLineAndKeepsItsState)
{
    QStringList memo = {"/p/walk_seq/@Still_01/w0001.jpg|1|Walk|0|95|1|0|"};
    TSequence s = WalkSequence();
    // A sequence with frames keeps its folder, and the line takes the new name along with the
    // record's length, quality and start. The first file stays w0001.jpg although the record says
    // .tif, because its name is taken from the line, unlike in UpdateSequenceLine.
    const auto r = RenameSequence(memo, s, "Stroll", {});
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.lineChanged);
    EXPECT_EQ(memo[0], "/p/walk_seq/@Still_01/w0001.jpg|1|Stroll|5|80|2|0|");
    EXPECT_EQ(r.historyLine, "Rename sequence from \"Walk\" to \"Stroll\"");
    EXPECT_EQ(ParseSequenceLine(memo[0])->state, 0);  // still armed at the next open

    TSequence same = WalkSequence();
    same.name = "Stroll";
    EXPECT_TRUE(RenameSequence(memo, same, "Stroll", {}).historyLine.isEmpty());

    // A sequence without a line is no failure: the result is still 0, but lineChanged and the
    // empty history line say that nothing was rewritten.
    QStringList none = {"/p/run/r0001.jpg|2|Run|0|95|1|1|"};
    const auto missing = RenameSequence(none, s, "Other", {});
    EXPECT_EQ(missing.result, 0);
    EXPECT_FALSE(missing.lineChanged);
    EXPECT_TRUE(missing.historyLine.isEmpty());
    EXPECT_EQ(none[0], "/p/run/r0001.jpg|2|Run|0|95|1|1|");
}

TEST(RenameSequence, FramelessRenamesTheFolderInTheRecordOnly)
{
    const QString root = testkit::TestFolder();
    struct Case {
        QString folder, newName, expected;
    };
    // A _seq ending is recognised in any letter case and written back in lower case, so Walk_SEQ
    // becomes Stroll_seq. A folder without it gets none added: walk becomes Stroll.
    const Case cases[] = {
        {root + "walk_seq/", "Stroll", root + "Stroll_seq/"},
        {root + "Walk_SEQ/", "Stroll", root + "Stroll_seq/"},
        {root + "walk/", "Stroll", root + "Stroll/"},
    };
    for (const Case& c : cases) {
        QStringList memo;
        TSequence s;
        s.name = "Walk";
        s.count = 0;
        s.file.Folder = c.folder;
        const auto r = RenameSequence(memo, s, c.newName, {c.folder});
        EXPECT_EQ(r.result, 0) << c.folder.toStdString();
        EXPECT_EQ(r.newFolder, c.expected);
        EXPECT_EQ(s.file.Folder, c.expected);
        EXPECT_EQ(s.name, "Stroll");
        EXPECT_EQ(s.file.Prefix, "Stroll");
        EXPECT_EQ(r.historyLine, "Rename sequence from \"Walk\" to \"Stroll\"");
        EXPECT_TRUE(memo.isEmpty());
    }
    EXPECT_FALSE(QDir(root + "Stroll_seq").exists());  // nothing is created on disk
}

TEST(RenameSequence, FramelessRefusals)
{
    const QString root = testkit::TestFolder();
    QDir().mkpath(root + "Taken_seq");
    testkit::WriteFile(root + "AFile_seq", "x");
    // Taken is blocked by a folder on disk and AFile by a plain file of the same name. Row does
    // not exist on disk; it is refused because its folder is in the list passed as last argument.
    // The others cannot serve as one folder name.
    for (const QString& name : {QString("Taken"), QString("AFile"), QString("Row"), QString(".."), QString(""),
                                QString("a/b")}) {
        QStringList memo;
        TSequence s;
        s.name = "Walk";
        s.file.Folder = root + "walk_seq/";
        const auto r = RenameSequence(memo, s, name, {root + "walk_seq/", root + "Row_seq/"});
        // A refusal must leave the record as it was, since name and folder have to keep matching
        // each other.
        EXPECT_EQ(r.result, -1) << name.toStdString();
        EXPECT_EQ(s.name, "Walk");
        EXPECT_EQ(s.file.Folder, root + "walk_seq/");
        EXPECT_TRUE(r.historyLine.isEmpty());
    }
}

TEST(RenameBackground, SetsTheNameAndWritesTheLongForm)
{
    QStringList memo = {"/p/bg.png|2|Sky|320|240"};
    // The memo line is in the short form, without a position. Renaming writes the record's 200 and
    // 168 into it, so from then on the position is stored and no longer worked out by centring.
    TBackground bg{"Sky", "/p/bg.png", 200, 168, 320, 240, 2, 0};
    EXPECT_EQ(RenameBackground(memo, bg, "Clouds"), "Rename background from \"Sky\" to \"Clouds\"");
    EXPECT_EQ(bg.name, "Clouds");
    EXPECT_EQ(memo[0], "/p/bg.png|2|Clouds|320|240|200|168|");
    EXPECT_TRUE(RenameBackground(memo, bg, "Clouds").isEmpty());
}

TEST(Removal, MovesTheLineIntoAnUndoLine)
{
    QStringList sequences = {"/p/run/r0001.jpg|2|Run|0|95|1|1|", "/p/walk_seq/@Still_01/w0001.jpg|1|Walk|0|95|1|0|"};
    // The folder of the record finds the line, but the undo line carries the stored text, not one
    // rebuilt from the record: it has length 0 and quality 95 where the record holds 5 and 80.
    const auto s = RemoveSequence(sequences, WalkSequence());
    EXPECT_TRUE(s.found);
    EXPECT_EQ(s.undoLine, "[SEQUENCE]=/p/walk_seq/@Still_01/w0001.jpg|1|Walk|0|95|1|0|");
    EXPECT_EQ(s.historyLine, "Remove sequence: \"Walk\"");
    EXPECT_EQ(sequences, QStringList{"/p/run/r0001.jpg|2|Run|0|95|1|1|"});
    EXPECT_FALSE(RemoveSequence(sequences, WalkSequence()).found);

    QStringList backgrounds = {"/p/bg.png|1|Sky|720|576|0|0|"};
    const auto b = RemoveBackground(backgrounds, "/p/bg.png");
    EXPECT_EQ(b.undoLine, "[BACKGROUND]=/p/bg.png|1|Sky|720|576|0|0|");
    EXPECT_EQ(b.historyLine, "Remove background: \"/p/bg.png\"");
    EXPECT_TRUE(backgrounds.isEmpty());

    QStringList rotos = {"/p/a.avi|1|A|720|576|W|1|0|1|/p/w/"};
    const auto none = RemoveRotoscope(rotos, "/p/b.avi");
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.undoLine.isEmpty());
    EXPECT_TRUE(none.historyLine.isEmpty());
    EXPECT_FALSE(RemoveRotoscope(rotos, "").found);
    // Rotoscopes are removed by the path of the film, while FindRotoscopeLine searches by the
    // sequence folder at the end of the line. The empty path just before must not match, or the
    // first rotoscope would be lost.
    const auto r = RemoveRotoscope(rotos, "/p/a.avi");
    EXPECT_EQ(r.undoLine, "[ROTOSCOPE]=/p/a.avi|1|A|720|576|W|1|0|1|/p/w/");
    EXPECT_EQ(r.historyLine, "Remove rotoscope: \"/p/a.avi\"");
    // What undo gives back reads as the same line.
    QStringList again;
    EXPECT_TRUE(ReadRotoscopeLine(r.undoLine.mid(QString("[ROTOSCOPE]=").size()), again,
                                  [](const RotoscopeLine&) { return 1; }));
    EXPECT_EQ(again, QStringList{"/p/a.avi|1|A|720|576|W|1|0|1|/p/w/"});
}

TEST(RescanSequence, StoresTheRowStateInTheLineOfItsNumber)
{
    // All three lines have number 3. The first line that has the number and a state field is
    // changed and the search ends there, so the third keeps its state. Only the last field is
    // replaced; "03" stays as written.
    QStringList memo = {"/p/a/a0001.jpg|3|A|0|95|1|", "/p/b/b0001.jpg|03|B|0|95|1|1|", "/p/c/c0001.jpg|3|C|0|95|1|1|"};
    EXPECT_TRUE(RescanSequence(memo, "3", 2));  // the six-field line of number 3 is passed over
    EXPECT_EQ(memo[0], "/p/a/a0001.jpg|3|A|0|95|1|");
    EXPECT_EQ(memo[1], "/p/b/b0001.jpg|03|B|0|95|1|0|");  // "03" equals 3 as a number; 2 is stored as 0
    EXPECT_EQ(memo[2], "/p/c/c0001.jpg|3|C|0|95|1|1|");
    EXPECT_TRUE(RescanSequence(memo, "3", 3));
    EXPECT_EQ(memo[1], "/p/b/b0001.jpg|03|B|0|95|1|3|");
    EXPECT_FALSE(RescanSequence(memo, "9", 1));
    EXPECT_FALSE(RescanSequence(memo, "", 1));
}

TEST(ScanSequenceFolder, KeepsTheNumberedFilesOfTheFirstFilesType)
{
    const QString dir = testkit::MakeFolder(testkit::TestFolder() + "a_seq",
                                            {"a0001.jpg", "a0002.jpg", "a0003.tif", "b.jpg", "notes.txt"});
    TSequence s;
    s.file.Quality = 90;  // the line's fields survive the scan
    QStringList list;
    // The given file sets the type, .jpg, which drops a0003.tif and notes.txt. b.jpg has the right
    // type but no number, so it is dropped as well, leaving frames 1 to 2. The name is the prefix
    // with the extension.
    ScanSequenceFolder(dir + "a0001.jpg", list, s);
    EXPECT_EQ(list, QStringList({"a0001.jpg", "a0002.jpg"}));
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.first, 1);
    EXPECT_EQ(s.last, 2);
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(s.name, "a.jpg");
    EXPECT_EQ(s.file.FrameNumber, 2);  // the last file parsed
    EXPECT_EQ(s.file.Folder, dir);
    EXPECT_EQ(s.file.Quality, 90);
}

TEST(ScanSequenceFolder, KeepsTheFilesOfTheExtensionInAnySpellingAmongOthers)
{
    const QString dir = testkit::MakeFolder(testkit::TestFolder() + "spellings",
                                            {"a0001.jpg", "a0002.jpeg", "a0003.JPG", "a0004.tif", "a0005.jpg"});
    TSequence s;
    QStringList list;
    ScanSequenceFolder(dir + "a0001.jpg", list, s);
    // Spelling means letter case here: .JPG belongs to .jpg, .jpeg does not. Gaps in the numbers
    // are allowed, so three files run from 1 to 5.
    EXPECT_EQ(list, QStringList({"a0001.jpg", "a0003.JPG", "a0005.jpg"}));
    EXPECT_EQ(s.first, 1);
    EXPECT_EQ(s.last, 5);
}

TEST(ScanSequenceFolder, ListsInNameOrderWithoutCaseAndSkipsHiddenFiles)
{
    const QString dir = testkit::MakeFolder(testkit::TestFolder() + "shots",
                                            {"IMG_0010.JPG", "img_0002.jpg", "Img_0003.Jpg", ".img_0001.jpg"});
    QDir().mkpath(dir + "folder.jpg");                                   // a folder is no frame file
    ASSERT_TRUE(QFile::link(dir + "img_0002.jpg", dir + "link_0001.jpg"));  // a link to one is
    EXPECT_EQ(ListFolderFiles(dir), QStringList({"img_0002.jpg", "Img_0003.Jpg", "IMG_0010.JPG", "link_0001.jpg"}));
    // The link would count as frame 1 with another prefix and change first and count in the scan
    // below.
    QFile::remove(dir + "link_0001.jpg");
    TSequence s;
    QStringList list;
    ScanSequenceFolder(dir + "img_0002.jpg", list, s);
    EXPECT_EQ(s.first, 2);
    EXPECT_EQ(s.last, 10);
    EXPECT_EQ(s.count, 3);
    // The prefix is spelled as in the last file in list order, IMG_0010.JPG, while the extension
    // appears in lower case.
    EXPECT_EQ(s.name, "IMG_.jpg");
}

TEST(ScanSequenceFolder, SortsOtherLettersByTheirFoldedCodesAndTiesByTheName)
{
    const QString dir = testkit::MakeFolder(
        testkit::TestFolder() + "letters",
        {"shot12_00010.jpg", "shot12_00002.jpg", "Shot12_00002.jpg", QString::fromUtf8("\xC3\x89mile.jpg"),
         QString::fromUtf8("\xC3\xA4rger.JPG"), "b.jpg", QString::fromUtf8("x.JP\xC3\x89"),
         QString::fromUtf8("y.jp\xC3\xA9"), "z.txt"});
    // The optional second argument is a list of extensions, and z.txt is left out by it. Names
    // that are equal without letter case fall back to their plain codes, where capitals come
    // first: Shot12_00002 before shot12_00002.
    EXPECT_EQ(ListFolderFiles(dir, {".jpg", QString::fromUtf8(".jp\xC3\x89")}),
              QStringList({"b.jpg", "Shot12_00002.jpg", "shot12_00002.jpg", "shot12_00010.jpg",
                           QString::fromUtf8("x.JP\xC3\x89"), QString::fromUtf8("y.jp\xC3\xA9"),
                           QString::fromUtf8("\xC3\xA4rger.JPG"), QString::fromUtf8("\xC3\x89mile.jpg")}));
}

TEST(ScanSequenceFolder, SortsNamesThatShareMoreThanSixteenLettersByTheRestThenByLetterCase)
{
    const QString dir = testkit::MakeFolder(
        testkit::TestFolder() + "long",
        {"take_two_shot_0001_b.jpg", "Take_two_shot_0001_A.jpg", "take_two_shot_0001_a.jpg", "take_two_shot_0001.jpg",
         QString::fromUtf8("take_two_shot_0001_\xC3\xA9.jpg"), "TAKE_TWO_SHOT_0001_B.jpg",
         "take_two_shot_0001_a.jpg.jpg"});
    // The names agree for 18 letters and are decided after them. The dot sorts before the
    // underscore, so the shortest name leads, and _a.jpg comes before _a.jpg.jpg, which merely
    // goes on longer.
    EXPECT_EQ(ListFolderFiles(dir),
              QStringList({"take_two_shot_0001.jpg", "Take_two_shot_0001_A.jpg", "take_two_shot_0001_a.jpg",
                           "take_two_shot_0001_a.jpg.jpg", "TAKE_TWO_SHOT_0001_B.jpg", "take_two_shot_0001_b.jpg",
                           QString::fromUtf8("take_two_shot_0001_\xC3\xA9.jpg")}));
}

// The order is decided mostly on the letters after the prefix every name of the folder shares: the cases put
// names of other lengths and digit counts, letters beyond the first few after that prefix, letters outside
// ASCII in it and after it, and names equal but for letter case against that.
TEST(ScanSequenceFolder, SortsByTheFoldedNamesAfterTheirSharedPrefix)
{
    const auto u = [](const char* utf8) { return QString::fromUtf8(utf8); };
    struct Case {
        QStringList names;  // in the order expected
    };
    // The order goes by characters and not by the value of a number: a10 comes before a2, and
    // f_000001 before f_1. The dot sorts before digits, which puts a.jpg ahead of A1.jpg and
    // f_1.jpg ahead of f_10.jpg.
    const Case cases[] = {
        {{"a.jpg", "A1.jpg", "a1.jpg", "a10.jpg", "a2.jpg"}},
        {{"f_000001.jpg", "f_1.jpg", "f_10.jpg", "f_100000.jpg", "f_9.jpg"}},
        {{"a_001.jpg", "a_01.jpg", "a_1.jpg"}},
        {{"ab.jpg", "ab.jpg.jpg"}},
        {{"A.jpg", "B.jpg", "b.jpg"}},
        {{"s.jpg", "SHOT_0001_take_a.jpg", "shot_0001_take_a.jpg", "shot_0001_take_b.jpg", "shot_0001_take_b1.jpg"}},
        {{"x_E.jpg", "x_e.jpg", "x_z.jpg", u("x_\xC3\x89.jpg"), u("x_\xC3\xA9.jpg")}},
        {{u("\xC3\xA9t\xC3\xA9_1.jpg"), u("\xC3\x89t\xC3\xA9_10.jpg"), u("\xC3\xA9t\xC3\xA9_2.jpg")}},
        {{"k_z.jpg", u("k_\xC5\x81.jpg"), u("k_\xC5\x82.jpg"), u("k_\xC5\xBA.jpg")}},
        {{"only_0001.jpg"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        QStringList shuffled = c.names;
        std::reverse(shuffled.begin(), shuffled.end());
        const QString dir = testkit::MakeFolder(testkit::TestFolder() + QString("order%1").arg(n++), shuffled);
        EXPECT_EQ(ListFolderFiles(dir), c.names);
    }
}

TEST(ScanSequenceFolder, SortsAManyNamedFolderAsNamesComparedOneByOne)
{
    // Prefixes of other lengths and letter cases, numbers of other digit counts, a few names outside ASCII.
    const QStringList stems = {"take_", "Take_", "take_b_", "t", "TAKE_long_name_of_a_shot_",
                               QString::fromUtf8("take_\xC3\xA9_"), QString::fromUtf8("\xC5\x81\xC3\xB3d\xC5\xBA_")};
    QStringList names;
    for (int i = 0; i < 3000; ++i) {
        // 7919 and 100003 have no common factor, so 3000 values of i give 3000 different numbers
        // in jumping order. Padding goes to a width of 1 to 6 and never cuts: for i = 5 the number
        // 39595 becomes 039595, for i = 1 the number 7919 stays whole.
        const int number = (i * 7919) % 100003;
        names << stems[i % stems.size()] + QString::number(number).rightJustified(1 + i % 6, u'0') + ".jpg";
    }
    names.removeDuplicates();
    const QString dir = testkit::MakeFolder(testkit::TestFolder() + "many", names);
    // The plain rule that the listing has to match: folded names first, then the names as written
    // for those that are equal. A faster sort may replace the one in use only if it gives this
    // same order.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.toCaseFolded().compare(b.toCaseFolded());
        return c != 0 ? c < 0 : a < b;
    });
    EXPECT_EQ(ListFolderFiles(dir), names);
}

// The listed names share one allocation; each must still act as a string of its own.
TEST(ScanSequenceFolder, ListedNamesChangeAndOutliveTheListOnTheirOwn)
{
    const QString dir = testkit::MakeFolder(testkit::TestFolder() + "own", {"a_0001.jpg", "a_0002.jpg", "a_0003.jpg"});
    QStringList names = ListFolderFiles(dir);
    ASSERT_EQ(names.size(), 3);
    // QString::utf16() promises a terminated string, so a zero must follow each name even inside
    // the shared block.
    for (const QString& name : names)
        EXPECT_EQ(name.utf16()[name.size()], 0) << name.toStdString();
    // Growing the first name and changing a letter of the second must not write into their
    // neighbours, so each has to move to memory of its own first.
    names[0] += "_and_more_than_before";
    names[1][0] = u'b';
    EXPECT_EQ(names, QStringList({"a_0001.jpg_and_more_than_before", "b_0002.jpg", "a_0003.jpg"}));
    // The temporary list is destroyed at the end of this statement, so the copied name alone has
    // to keep the shared memory alive.
    QString last = ListFolderFiles(dir).last();  // the rest of the list is gone
    last.prepend(u'x');
    last.append(u'y');
    EXPECT_EQ(last, "xa_0003.jpgy");
}

TEST(ScanSequenceFolder, UnnumberedFirstFileAndEmptyFolder)
{
    const QString dir = testkit::MakeFolder(testkit::TestFolder() + "Title Cards", {"title.bmp", "t0001.bmp"});
    TSequence s;
    QStringList list;
    ScanSequenceFolder(dir + "title.bmp", list, s);
    // An unnumbered first file turns the scan into a plain list, marked by status 2. The name is
    // then that of the folder, there is no first or last frame, and t0001.bmp is counted along
    // with title.bmp.
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.name, "Title Cards");
    EXPECT_EQ(s.first, -1);
    EXPECT_EQ(s.last, -1);
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(s.file.Prefix, "title");

    const QString empty = testkit::MakeFolder(testkit::TestFolder() + "empty");
    TSequence e;
    e.name = "kept";
    // The list still holds the two files of the scan above, so it must be emptied when nothing is
    // found. The record's folder stays empty too, although the path passed in names one.
    ScanSequenceFolder(empty + "x0001.jpg", list, e);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(e.count, 0);
    EXPECT_EQ(e.first, -1);
    EXPECT_EQ(e.last, -1);
    EXPECT_EQ(e.status, 0);
    EXPECT_TRUE(e.file.Folder.isEmpty());
}

TEST(IsExtensionInList, ComparesLowerCasedExtensions)
{
    // Both sides are lower-cased, so the .TIF in the list matches a.tif. The extension is compared
    // as a whole, which keeps .jpeg apart from .jpg, and a dot in a folder name is not taken for
    // one: /p/x.jpg/noext has no extension.
    const QStringList list = {".jpg", ".TIF", ".cr2"};
    struct Case {
        const char* name;
        bool in;
    };
    for (const Case& c : {Case{"/p/a.JPG", true}, Case{"a.tif", true}, Case{"/p/x.y/IMG.Cr2", true},
                          Case{"a.png", false}, Case{"/p/x.jpg/noext", false}, Case{"a.jpeg", false}})
        EXPECT_EQ(IsExtensionInList(c.name, list), c.in) << c.name;
}

TEST(FolderPathValue, KeepsLetterCaseAndEndsInASlash)
{
    struct Case {
        const char *line, *folder;
    };
    // The value runs from the equals sign to the closing bar, or to the end of the line if there
    // is none. A slash is added only where it is missing. An empty value, a lone slash and a line
    // without an equals sign all give an empty folder.
    const Case cases[] = {
        {"folder_path0=/home/Ann/Shots|", "/home/Ann/Shots/"},
        {"folder_path1=/home/Ann/Shots/|", "/home/Ann/Shots/"},
        {"folder_path2=D:\\Camera\\In|", "D:/Camera/In/"},
        {"folder_path3=|", ""},
        {"folder_path0=/|", ""},
        {"folder_path0=/no/bar", "/no/bar/"},
        {"folder_path0", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderPathValue(c.line), c.folder) << c.line;
}
