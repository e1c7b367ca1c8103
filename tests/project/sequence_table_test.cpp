/*
 * Checks the functions behind a project's list of sequences: which row is active, which folders a
 * sequence uses on disk, how names, formats and info lines are built, and which new names are
 * refused. PlanSequencePaths gets its directory listing as a function, so the layout tests
 * describe a disk with a map and touch no files; the test of FolderEntries works on a real
 * temporary folder. Most tests are tables of inputs and expected results, with no state passed
 * from one test to the next.
 */
#include "project/sequence_table.h"

#include "tests/support/fixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace sequence_table;

// GoogleTest prints a std::string as readable text when a comparison fails.
std::string S(const QString& text) { return text.toStdString(); }

TEST(SequenceTable, ActiveRowIsTheLastArmedElseTheLastReviewed)
{
    // State 0 outranks state 2 wherever it stands: {1, 0, 2} gives row 1 although a 2 follows. {2,
    // 1, 2} has no 0, so the last 2 wins. States 1 and 3 make no row active; the row to select
    // then falls back to 0, or to -1 when the table is empty.
    const struct {
        QList<int> states;
        int active, select;
    } cases[] = {
        {{}, -1, -1},
        {{1, 3, 1}, -1, 0},
        {{2, 1, 2}, 2, 2},
        {{0, 2, 0, 2}, 2, 2},
        {{1, 0, 2}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.states.begin(), c.states.end())));
        EXPECT_EQ(ActiveRow(c.states), c.active);
        EXPECT_EQ(RowToSelect(c.states), c.select);
    }
}

// A folder listing as a map of folders to their entries.
std::function<QStringList(const QString&)> Listing(QMap<QString, QStringList> folders)
{
    // The map is captured by value, so the function stays valid after the caller's temporary map
    // is gone. A folder that is not in the map lists as empty.
    return [folders](const QString& folder) { return folders.value(folder); };
}

TEST(SequenceTable, CurrentLayoutKeepsTheCaseOnDiskAndPlansNothing)
{
    const QString f = "/p/Shot_seq/";
    const SequencePaths p = PlanSequencePaths(
        f, "v2", false, 0, 0,
        Listing({{f, {"@still_01", "x-files", "@Video_02"}}, {f + "x-files/", {"PREV_01", "x-seq", "splitv"}}}));
    EXPECT_FALSE(p.olderLayout);
    // The x-files folder is there, so nothing has to be created; absent stream folders such as
    // @Still_02 are not planned either.
    EXPECT_TRUE(p.create.isEmpty());
    EXPECT_EQ(S(p.still[0]), "/p/Shot_seq/@still_01/");
    // Array indexes count from 0 and folder numbers from 1. This folder is not in the listing, so
    // it gets the default spelling instead of one found on disk.
    EXPECT_EQ(S(p.still[1]), "/p/Shot_seq/@Still_02/");
    EXPECT_EQ(S(p.video[1]), "/p/Shot_seq/@Video_02/");
    EXPECT_EQ(S(p.preview[0]), "/p/Shot_seq/x-files/PREV_01/");
    EXPECT_EQ(S(p.preview[3]), "/p/Shot_seq/x-files/prev_04/");
    EXPECT_EQ(S(p.videoThumb[2]), "/p/Shot_seq/x-files/thumbv_03/");
    EXPECT_EQ(S(p.stillThumb[0]), "/p/Shot_seq/x-files/thumbs_01/");
    EXPECT_EQ(S(p.videoSplit), "/p/Shot_seq/x-files/splitv/");
    EXPECT_EQ(S(p.folderSplit), "/p/Shot_seq/x-files/SplitF/");
    // Unlike the other paths this one is relative to the sequence folder, and the "v2" passed in
    // becomes its last part.
    EXPECT_EQ(S(p.xseqSub), "x-files/x-seq/v2/");
}

TEST(SequenceTable, AFolderWithoutEitherLayoutGetsTheCurrentOneNeverTheOlder)
{
    const SequencePaths p = PlanSequencePaths("/p/S/", "", false, 0, 0, Listing({}));
    EXPECT_FALSE(p.olderLayout);
    // The parent folder alone is planned, not X-Seq or the stream folders below and beside it.
    EXPECT_EQ(p.create, QStringList{"/p/S/X-Files/"});
    EXPECT_EQ(S(p.xseqSub), "X-Files/X-Seq/");
    EXPECT_EQ(S(p.still[0]), "/p/S/@Still_01/");
}

TEST(SequenceTable, OlderLayoutRedirectsTheCurrentStreamToTheFolderItself)
{
    // Either an x-seq or a thumbnails entry directly in the sequence folder marks the older
    // layout, even with X-Files next to it as in the second case.
    const struct {
        const char* label;
        QStringList entries;
        bool live;
        QString xseqSub;
    } cases[] = {
        {"x-seq, folder source", {"X-SEQ"}, false, "X-SEQ/"},
        {"thumbnails, live source", {"Thumbnails", "X-Files"}, true, "X-Files/X-Seq/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString f = "/p/Old/";
        // The 1 and 2 are the current video and still streams, counted from 0. Just the current
        // stream of the source in use moves to the folder itself: live changes video[1], otherwise
        // still[2].
        const SequencePaths p = PlanSequencePaths(f, "", c.live, 1, 2, Listing({{f, c.entries}}));
        EXPECT_TRUE(p.olderLayout);
        EXPECT_EQ(S(p.xseqSub), S(c.xseqSub));
        const QString thumbs = c.entries.contains("Thumbnails") ? f + "Thumbnails/" : f + "thumbnails/";
        if (c.live) {
            EXPECT_EQ(S(p.video[1]), S(f));
            EXPECT_EQ(S(p.videoThumb[1]), S(thumbs));
            EXPECT_EQ(S(p.still[2]), "/p/Old/@Still_03/");
        } else {
            EXPECT_EQ(S(p.still[2]), S(f));
            EXPECT_EQ(S(p.stillThumb[2]), S(thumbs));
            EXPECT_EQ(S(p.video[1]), "/p/Old/@Video_02/");
        }
        EXPECT_FALSE(p.create.contains(f + "x-seq/"));
    }
}

TEST(SequenceTable, FolderEntriesListsOnlyFolders)
{
    QTemporaryDir dir;
    const QString f = dir.path() + "/";
    // Two levels are made, but the listing must name the upper one alone.
    QDir().mkpath(f + "X-files/prev_01");
    testkit::WriteFile(f + "frame_00001.jpg", "x");
    EXPECT_EQ(FolderEntries(f), QStringList{"X-files"});
    EXPECT_TRUE(FolderEntries(f + "missing/").isEmpty());
}

TEST(SequenceTable, ShortFolderCutsTheRootAndKeepsItsLastSeparator)
{
    EXPECT_EQ(S(ShortFolder("/mnt/d/ZTXProjects/Film/Shot_seq/@Still_01/", "ZTXProjects/")),
              "/mnt/d/.../Film/Shot_seq/@Still_01/");
    // The root's name gives way to "..." and the slash after it stays. A path without the root, or
    // an empty root, comes back unchanged.
    EXPECT_EQ(S(ShortFolder("C:/ZTXProjects/Film/", "ZTXProjects/")), "C:/.../Film/");
    EXPECT_EQ(S(ShortFolder("/home/u/Other/Film/", "ZTXProjects/")), "/home/u/Other/Film/");
    EXPECT_EQ(S(ShortFolder("/home/u/Film/", "")), "/home/u/Film/");
}

TEST(SequenceTable, InfoLinesShowQualityOnlyForJpegs)
{
    TSequence s;
    s.name = "Shot";
    s.count = 30;
    s.length = 0;
    s.file.Extension = ".jpg";
    s.file.Quality = 101;
    s.file.Width = 720;
    s.file.Height = 576;
    s.file.Folder = "/v/ZTXProjects/Film/Shot_seq/@Still_01/";
    QStringList lines = SequenceInfo(s, 25, "ZTXProjects/");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(S(lines[0]), " Shot - 0 (30, .jpg) original%");
    // With length 0 the time comes from the count: 30 frames at 25 a second are one second and 5
    // frames. Once length is 50 it is used instead, giving two seconds.
    EXPECT_EQ(S(lines[1]), " 720x576, 00:00:01:05 [25]");
    EXPECT_EQ(S(lines[2]), " /v/.../Film/Shot_seq/@Still_01/");

    s.file.Quality = 85;
    s.length = 50;
    EXPECT_EQ(S(SequenceInfo(s, 25, "ZTXProjects/")[0]), " Shot - 50 (30, .jpg) 85%");
    EXPECT_EQ(S(SequenceInfo(s, 25, "ZTXProjects/")[1]), " 720x576, 00:00:02:00 [25]");
    s.file.Extension = ".tif";
    EXPECT_EQ(S(SequenceInfo(s, 25, "ZTXProjects/")[0]), " Shot - 50 (30, .tif) ");
}

TEST(SequenceTable, DigitsValue)
{
    // The last text would fit a qint64 but is still refused with -1, the same result as for a text
    // without digits.
    const struct {
        const char* text;
        qint64 value;
    } cases[] = {{"12a", 12}, {"-12a", 12}, {"007", 7}, {"abc", -1}, {"", -1}, {"99999999999", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DigitsValue(c.text), c.value);
    }
}

TEST(SequenceTable, PreviewSizeIsTheProxyWidthAtMostWithTheAspectKept)
{
    // 1280 * 4000 / 6000 is 853.3, cut to 853. A picture narrower than the proxy is not enlarged,
    // and a zero width gives an invalid size instead of a division by zero.
    EXPECT_EQ(PreviewSize(1280, {6000, 4000}), QSize(1280, 853));
    EXPECT_EQ(PreviewSize(1280, {640, 480}), QSize(640, 480));
    EXPECT_EQ(PreviewSize(1280, {0, 480}), QSize());
}

TEST(SequenceTable, PreviewHeightKeepsThePicturesAspectAtAnyWidth)
{
    EXPECT_EQ(PreviewHeightAt(640, {1920, 1080}), 360);
    EXPECT_EQ(PreviewHeightAt(640, {4000, 6000}), 960);  // an upright picture
    EXPECT_EQ(PreviewHeightAt(1439, {4, 3}), 1079);      // truncated, never rounded up
    EXPECT_EQ(PreviewHeightAt(640, {0, 480}), std::nullopt);
    EXPECT_EQ(PreviewHeightAt(640, {640, 0}), std::nullopt);
}

TEST(SequenceTable, NamesStayInsideTheLocation)
{
    // A name ending in a digit gets an underscore in its prefix but not a second one in its
    // folder. Separators and control characters become underscores, and so do the dots of a bare
    // "..", which would otherwise lead to the parent folder.
    const struct {
        const char* name;
        const char* prefix;
        const char* folder;
    } cases[] = {
        {"Shot 1", "Shot 1_", "/p/Shot 1_seq/"},
        {"Shot", "Shot", "/p/Shot_seq/"},
        {"..", "__", "/p/___seq/"},
        {"a/../b", "a_.._b", "/p/a_.._b_seq/"},
        {"x\ty", "x_y", "/p/x_y_seq/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(S(PrefixOf(c.name)), c.prefix);
        EXPECT_EQ(S(SequenceLocation("/p/", c.name, "_seq")), c.folder);
    }
    EXPECT_EQ(S(SequenceLocation("/p/", "..", "")), "/p/__/");
}

TEST(SequenceTable, FormatsAndExtensions)
{
    EXPECT_EQ(FormatList(true).size(), 4);
    EXPECT_EQ(FormatList(false).size(), 10);
    EXPECT_EQ(S(FormatList(false)[9]), "NEF+JPG (*.nef+*.jpg)");
    EXPECT_EQ(S(FormatExtension(0, false, ".cr2")), ".bmp");
    EXPECT_EQ(S(FormatExtension(2, false, ".cr2")), ".tif");
    // Here the extension passed in is the answer; the two calls above ignore it.
    EXPECT_EQ(S(FormatExtension(3, true, ".cr2")), ".cr2");
}

TEST(SequenceTable, NewSequenceRefusals)
{
    // The last argument tells whether the folder exists on disk. An empty result means the name is
    // accepted.
    const QStringList table{"/p/A_seq/@Still_01/"};
    EXPECT_EQ(S(NewSequenceRefusal("", "/p/_seq/@Still_01/", table, false)), "Please specify a sequence name.");
    EXPECT_EQ(S(NewSequenceRefusal("A", "/p/A_seq/@Still_01/", table, true)), "Sequence name exists.");
    // An existing folder is refused even when no row names it, the table empty or not.
    EXPECT_EQ(S(NewSequenceRefusal("B", "/p/B_seq/@Still_01/", {}, true)), "Sequence name exists.");
    EXPECT_EQ(S(NewSequenceRefusal("B", "/p/B_seq/@Still_01/", table, false)), "");
}

}  // namespace
