/*
 * Checks how the variants and bins of a sequence are named, stored and kept on disk. A
 * VariantStore loads its entries from Variants.ini in a root folder and writes changes back there,
 * so a second store loading the same root shows what was really saved. CreateVariant and
 * ReconcileVariants change store and folders together, and their tests look at both. The helpers
 * for ids, counters, splits and joined rows are tested on plain values.
 */
#include "timeline/xseq_bins.h"

#include "core/text_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// Gives NewId a clock that stands still and a scripted list of random numbers. The last number is
// never taken out, so {17, 123, 998} gives 998 from the third draw on, and a list of one repeats
// that number for ever. An empty list is not allowed, as first() needs an element.
xseq::IdSource Fixed(const QDateTime& when, QList<int> draws)
{
    // Shared, so that copies of the lambda draw from one list and no copy starts again at the
    // first number.
    auto left = std::make_shared<QList<int>>(std::move(draws));
    return {[when] { return when; }, [left] { return left->size() > 1 ? left->takeFirst() : left->first(); }};
}

// Its digits, 20260304120509, are the middle part of every id expected below.
const QDateTime Noon(QDate(2026, 3, 4), QTime(12, 5, 9));

// Caption and file are joined without a gap, so a joined row "c" reads "**c".
std::string Captions(const xseq::Rows& rows)
{
    QStringList words;
    for (const xseq::Row& row : rows)
        words << row.caption + row.file;
    return S(words.join(u' '));
}

xseq::Rows Named(const QStringList& files)
{
    xseq::Rows rows;
    for (const QString& f : files)
        rows.push_back({QString(), f, false});
    return rows;
}

}  // namespace

TEST(XSeqBins, IdsAreTheStampDigitsAndARandomNumberDrawnAgainWhileTaken)
{
    // The first two draws meet an existing section and an existing folder.
    const QSet<QString> taken{"var2026030412050917", "var20260304120509123"};
    // 17 gives the taken var2026030412050917 and 123 the taken var20260304120509123, so the third
    // draw decides. The number is not padded: a draw of 0 adds the single digit 0.
    const QString id = xseq::NewId("var", Fixed(Noon, {17, 123, 998}), [&](const QString& c) { return taken.contains(c); });
    EXPECT_EQ(S(id), "var20260304120509998");
    EXPECT_EQ(S(xseq::NewId("bin", Fixed(Noon, {0}), [](const QString&) { return false; })), "bin202603041205090");
    // A source repeating one taken number still ends with a free id.
    int draws = 0;
    // The source can only say 5, so drawing again can never help. NewId has to give up after some
    // draws and lengthen the taken id instead, which is why the result begins with that id but is
    // not equal to it.
    const QString last = xseq::NewId("bin", Fixed(Noon, {5}), [&](const QString& c) {
        ++draws;
        return c == "bin202603041205095";
    });
    EXPECT_NE(S(last), "bin202603041205095");
    EXPECT_TRUE(last.startsWith("bin202603041205095"));
    EXPECT_GT(draws, 1);
}

TEST(XSeqBins, NamesAndCounters)
{
    // Numbers are padded to two digits. The counter runs from 1 to 99 and starts over: 99 is
    // followed by 1, and so is 100, which is already past the end.
    const struct {
        int counter;
        const char* name;
        int next;
    } cases[] = {{1, "Bin 01", 2}, {9, "Bin 09", 10}, {99, "Bin 99", 1}, {100, "Bin 100", 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(S(xseq::CountedName("Bin", c.counter)), c.name);
        EXPECT_EQ(xseq::NextCounter(c.counter), c.next) << c.counter;
    }
    EXPECT_EQ(S(xseq::ShortStamp(Noon)), "26-03-04 12:05:09");
}

TEST(XSeqBins, AMissingOrForeignFileReadsAsTheDefaultsAndIsNotWritten)
{
    const QString root = testkit::MakeFolder(testkit::TestFolder() + "seq");
    // Three rounds: no file at all, since the empty text is not written; bytes that are no
    // settings; and a file with a value that is no number, an empty value and a key cut off in the
    // middle. Each must give the same defaults.
    for (const QByteArray& text : {QByteArray(), QByteArray("\x89PNG\r\n\x1a\n\0\0garbage", 16),
                                   QByteArray("[View]\r\nSplitV=abc\r\nPan=\r\n[Counter]\r\nBi")}) {
        if (!text.isEmpty())
            testkit::WriteFile(root + "Variants.ini", text);
        xseq::VariantStore store;
        store.Load(root);
        const xseq::ViewSettings v = store.View();
        EXPECT_EQ(v.splitV, 150);
        EXPECT_EQ(v.splitH, 160);
        EXPECT_TRUE(v.collapsed);
        EXPECT_EQ(S(v.variantId), "main");
        EXPECT_EQ(S(v.binName), "Initial");
        EXPECT_EQ(store.BinCounter(), 1);
        EXPECT_TRUE(store.Bins().isEmpty());
        // The one row is the built-in variant, which needs no entry in the file.
        EXPECT_EQ(store.RowsOf("main").size(), 1);
    }
    // The text of the last round is still there byte for byte, so loading damaged settings did not
    // overwrite them with defaults.
    EXPECT_EQ(text_file::ReadBytes(root + "Variants.ini").bytes, QByteArray("[View]\r\nSplitV=abc\r\nPan=\r\n[Counter]\r\nBi"));
}

// Follows two variants into the trash and back, one from a bin of its own and one from the
// built-in "main". The bin is deleted after its variant was trashed, so a restore has to bring
// both back.
TEST(XSeqBins, TrashAndRestoreKeepEveryVariantAndItsBin)
{
    const QString root = testkit::MakeFolder(testkit::TestFolder() + "seq");
    xseq::VariantStore store;
    store.Load(root);
    ASSERT_TRUE(store.AddBin("bin1", "Bin 01"));
    ASSERT_TRUE(store.AddBin("bin2", "Walks"));
    ASSERT_TRUE(store.AddVariant("var1", "Take A", "bin1"));
    ASSERT_TRUE(store.AddVariant("var2", "Take B", "main"));
    ASSERT_TRUE(store.TrashVariant("var1", "bin1"));
    ASSERT_TRUE(store.TrashVariant("var2", "main"));
    ASSERT_TRUE(store.SetBinDeleted("bin1", true));

    // Read back from the file, as the next start reads it.
    xseq::VariantStore again;
    again.Load(root);
    QStringList trash;
    for (const xseq::VariantRow& row : again.RowsOf("trash"))
        trash << row.caption + (row.isBin ? "[bin]" : "");
    // Each trashed variant shows the bin it came from in brackets, which tells the user where a
    // restore will put it. The deleted bin is listed after the variants, with isBin set; bin2 was
    // not deleted and does not appear.
    EXPECT_EQ(S(trash.join(" | ")), "Take A (Bin 01) | Take B (Initial) | Bin 01[bin]");
    EXPECT_EQ(again.RowsOf("bin1").size(), 0);
    EXPECT_EQ(again.RowsOf("main").size(), 1) << "only the built-in variant";

    // The variant keeps bin1 as its parent while in the trash, so restoring it must also undelete
    // that bin, or it would return to a place nobody can open.
    ASSERT_TRUE(again.RestoreVariant("var1"));
    EXPECT_FALSE(again.Bin("bin1")->deleted) << "its bin comes back with it";
    EXPECT_EQ(S(again.Variant("var1")->parent), "bin1");
    ASSERT_TRUE(again.RestoreVariant("var2"));
    // The built-in variant and var2.
    EXPECT_EQ(again.RowsOf("main").size(), 2);
    EXPECT_EQ(again.RowsOf("trash").size(), 0);
    // An id without an entry is refused.
    EXPECT_FALSE(again.RestoreVariant("var9"));
}

TEST(XSeqBins, VariantFilesAreFoundWithoutCase)
{
    // The folders are made in lower case here, while the program's own spelling is X-Files/X-Seq,
    // so a lookup that compares case would miss them.
    const QString root = testkit::TestFolder() + "seq/";
    testkit::MakeFolder(root + "x-files/x-seq/var1", {"shot.xsq", "shot_history.xsq", "a.xsq"});
    testkit::MakeFolder(root + "x-files/x-seq", {"b.xsq", "a.xsq"});
    testkit::MakeFolder(root + "x-files/x-seq/VAR2");
    // The answer is shot.xsq although a.xsq sorts before it and a history file lies beside it. For
    // "main" the file is looked up in the sequence folder itself, where a.xsq is chosen over
    // b.xsq.
    EXPECT_EQ(S(xseq::VariantFileOf(root, "var1")), S(root + "x-files/x-seq/var1/shot.xsq"));
    EXPECT_EQ(S(xseq::VariantFileOf(root, "main")), S(root + "x-files/x-seq/a.xsq"));
    // VAR2 holds no .xsq file, so only the folder comes back, spelled as on disk and ending in a
    // slash.
    EXPECT_EQ(S(xseq::VariantFileOf(root, "var2")), S(root + "x-files/x-seq/VAR2/"));
    EXPECT_EQ(S(xseq::VariantFolderOf(root, "var3")), S(root + "x-files/x-seq/var3/")) << "a missing folder";
    // Nothing exists below this root, so the path is built with the program's own spelling. An
    // empty id means the sequence folder itself.
    EXPECT_EQ(S(xseq::VariantFolderOf(testkit::TestFolder() + "none/", "")),
              S(testkit::TestFolder() + "none/X-Files/X-Seq/"));
}

TEST(XSeqBins, SplitNeedsARowAbove)
{
    // A split at row n leaves n rows above it, so n must lie between 1 and rows - 1. With five
    // rows, 1 and 4 are allowed, while 0 would leave nothing above and 5 is past the last row.
    const struct {
        int rows, at;
        bool ok;
    } cases[] = {{5, 3, true}, {5, 1, true}, {5, 0, false}, {5, 4, true}, {5, 5, false}, {1, 0, false}, {2, -1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(xseq::CanSplit(c.rows, c.at), c.ok) << c.rows << " " << c.at;
}

TEST(XSeqBins, JoinedRowsAreMarkedOnlyWhereRowsCame)
{
    // The "**" goes on the first row of each joined block only: c gets it and d does not.
    xseq::Rows rows = Named({"a", "b"});
    xseq::AppendJoined(rows, Named({"c", "d"}));
    xseq::AppendJoined(rows, Named({"e"}));
    EXPECT_EQ(Captions(rows), "a b **c d **e");
    // Joining nothing must not mark a row, as no join took place.
    xseq::AppendJoined(rows, {});
    EXPECT_EQ(Captions(rows), "a b **c d **e");

    xseq::Rows inserted = Named({"a", "b"});
    // An insertion in the middle makes two seams, so x is marked as the first new row and b as the
    // first row after the block.
    xseq::InsertJoined(inserted, 1, Named({"x", "y"}));
    EXPECT_EQ(Captions(inserted), "a **x y **b");
    // Index 4 equals the row count and means the end.
    xseq::InsertJoined(inserted, 4, Named({"z"}));
    EXPECT_EQ(Captions(inserted), "a **x y **b **z") << "at the end there is no row after";
    xseq::InsertJoined(inserted, 0, {});
    EXPECT_EQ(Captions(inserted), "a **x y **b **z");

    xseq::Rows empty;
    xseq::AppendJoined(empty, {});
    EXPECT_TRUE(empty.empty());
}

// A section whose name would take a variant's folder out of the sequence is no variant: listed nowhere,
// never opened, and logged.
TEST(XSeqBins, SectionsThatWouldLeaveTheFolderAreNoVariants)
{
    // "var*" passes because an id is used literally; the last checks of this test prove that the
    // star finds no other folder.
    for (const char* id : {"var1", "var2026030412050977", "var*"})
        EXPECT_TRUE(xseq::IsSafeId(id)) << id;
    // Refused are empty names, dots alone, absolute paths, both kinds of slash and control
    // characters. The prefix does not help: "var/.." begins well and still climbs out.
    for (const char* id : {"", ".", "..", "../../outside/evilvar", "/tmp/evilvar", "var/..", "var\\..\\x",
                           "var\ttab", "bin/x"})
        EXPECT_FALSE(xseq::IsSafeId(id)) << id;

    const QString root = testkit::MakeFolder(testkit::TestFolder() + "seq");
    testkit::WriteFile(root + "Variants.ini",
                       "[View]\r\nsCurrVar=../../../../outside/evilvar\r\n"
                       "[../../../../outside/evilvar]\r\nname=Evil\r\nparent=main\r\n"
                       "[/tmp/evilvar]\r\nname=Rooted\r\nparent=main\r\n"
                       "[bin/../x]\r\nname=Bin X\r\n"
                       "[var1]\r\nname=Take\r\nparent=main\r\n");
    xseq::VariantStore store;
    // The capture spans just the load, so the log searched below holds that call's messages.
    testing::internal::CaptureStderr();
    store.Load(root);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[../../../../outside/evilvar] of " + S(root) + "Variants.ini failed"), std::string::npos) << log;
    EXPECT_NE(log.find("[/tmp/evilvar]"), std::string::npos) << log;
    EXPECT_NE(log.find("[bin/../x]"), std::string::npos) << log;
    EXPECT_EQ(S(store.View().variantId), "main") << "the open variant named no folder of the sequence";
    QStringList listed;
    for (const xseq::VariantRow& row : store.RowsOf("main"))
        listed << row.id;
    // The built-in variant comes first, then the one section with a usable name.
    EXPECT_EQ(listed, (QStringList{"main", "var1"}));
    EXPECT_TRUE(store.Bins().isEmpty());
    EXPECT_FALSE(store.Variant("../../../../outside/evilvar"));
    EXPECT_FALSE(store.Variant("/tmp/evilvar"));
    // The built-in variant is not counted here, although RowsOf("main") lists it.
    EXPECT_EQ(store.Variants().size(), 1);
    // With var1 on disk, a lookup that took "var*" as a pattern would find this folder. It must
    // give the literal path instead, while VAR1 does find var1, because letter case is ignored.
    testkit::MakeFolder(root + "X-Files/X-Seq/var1");
    EXPECT_EQ(S(xseq::VariantFolderOf(root, "var*")), S(root + "X-Files/X-Seq/var*/")) << "an id is no pattern";
    EXPECT_EQ(S(xseq::VariantFolderOf(root, "VAR1")), S(root + "X-Files/X-Seq/var1/"));
}

// Lying numbers of the view and the counters read as their defaults; sound ones as they stand.
TEST(XSeqBins, NumbersOutsideTheirMeaningReadAsTheDefaults)
{
    // Each case writes one key, so the other five columns must show the defaults 150, 160, 0, 0, 1
    // and 1. 4294967298 is 2^32 + 2: cut to 32 bits it would pass as a valid index 2, so the
    // expected 0 proves the range is checked on the whole number. For the counters 99 is accepted,
    // while 0 and 100 fall back to 1.
    const struct {
        const char* key;
        const char* value;
        int splitV, splitH, binIndex, variantBinIndex, bins, variants;
    } cases[] = {
        {"SplitH", "-2147483648", 150, 160, 0, 0, 1, 1},
        {"SplitH", "9223372036854775807", 150, 160, 0, 0, 1, 1},
        {"SplitH", "240", 150, 240, 0, 0, 1, 1},
        {"SplitV", "2147483647", 150, 160, 0, 0, 1, 1},
        {"SplitV", "-20", 150, 160, 0, 0, 1, 1},
        {"SplitV", "300", 300, 160, 0, 0, 1, 1},
        {"curridx", "-1", 150, 160, 0, 0, 1, 1},
        {"curridx", "4294967298", 150, 160, 0, 0, 1, 1},
        {"curridx", "3", 150, 160, 3, 0, 1, 1},
        {"currvaridx", "-2147483648", 150, 160, 0, 0, 1, 1},
        {"currvaridx", "2", 150, 160, 0, 2, 1, 1},
        {"Bins", "2147483647", 150, 160, 0, 0, 1, 1},
        {"Bins", "0", 150, 160, 0, 0, 1, 1},
        {"Bins", "99", 150, 160, 0, 0, 99, 1},
        {"Variants", "-2147483648", 150, 160, 0, 0, 1, 1},
        {"Variants", "100", 150, 160, 0, 0, 1, 1},
        {"Variants", "42", 150, 160, 0, 0, 1, 42},
    };
    const QString root = testkit::MakeFolder(testkit::TestFolder() + "seq");
    for (const auto& c : cases) {
        const QString key = c.key;
        // The two counters live in their own section; under [View] they would not be read and the
        // cases would test nothing.
        const QString section = key == "Bins" || key == "Variants" ? "Counter" : "View";
        testkit::WriteFile(root + "Variants.ini", ("[" + section + "]\r\n" + key + "=" + c.value + "\r\n").toUtf8());
        xseq::VariantStore store;
        store.Load(root);
        const xseq::ViewSettings v = store.View();
        const std::string where = std::string(c.key) + "=" + c.value;
        EXPECT_EQ(v.splitV, c.splitV) << where;
        EXPECT_EQ(v.splitH, c.splitH) << where;
        EXPECT_EQ(v.currentBinIndex, c.binIndex) << where;
        EXPECT_EQ(v.variantBinIndex, c.variantBinIndex) << where;
        EXPECT_EQ(store.BinCounter(), c.bins) << where;
        EXPECT_EQ(store.VariantCounter(), c.variants) << where;
        // No case loads a variant counter of 99, so the next value is plainly one more, such as 43
        // after 42.
        EXPECT_EQ(xseq::NextCounter(store.VariantCounter()), c.variants + 1) << where;
    }
}

// A new variant is there whole, folder, rows and entry, or not at all.
TEST(XSeqBins, ANewVariantIsMadeWholeOrNotAtAll)
{
    const QString root = testkit::MakeFolder(testkit::TestFolder() + "seq");
    xseq::VariantStore store;
    store.Load(root);
    ASSERT_TRUE(xseq::CreateVariant(store, root, {"var1", "Take", "main", "seq.xsq", "a\r\n"}));
    EXPECT_EQ(testkit::ReadFile(root + "X-Files/X-Seq/var1/seq.xsq"), "a\r\n");
    // Without rows the file still gets one blank line, the form in which an empty timeline is
    // saved.
    ASSERT_TRUE(xseq::CreateVariant(store, root, {"var2", "Empty", "main", "seq.xsq", {}}));
    EXPECT_EQ(testkit::ReadFile(root + "X-Files/X-Seq/var2/seq.xsq"), " \r\n") << "the empty timeline";
    xseq::VariantStore again;
    again.Load(root);
    EXPECT_EQ(S(again.Variant("var1")->name), "Take");
    EXPECT_EQ(S(again.Variant("var2")->parent), "main");
    EXPECT_EQ(testkit::FilesIn(root + "X-Files/X-Seq"), QStringList()) << "no temporary files left";
    EXPECT_EQ(QDir(root + "X-Files/X-Seq").entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"var1", "var2"}));

    // An entry that cannot be written leaves no folder and no entry behind.
    ASSERT_TRUE(QFile::remove(root + "Variants.ini"));
    // A folder in the place of Variants.ini makes writing the entry fail while the variant's own
    // folder can still be made. That reaches the late failure, where work already done has to be
    // taken back.
    QDir().mkpath(root + "Variants.ini");
    EXPECT_FALSE(xseq::CreateVariant(store, root, {"var3", "Lost", "main", "seq.xsq", "b\r\n"}));
    EXPECT_FALSE(store.Variant("var3"));
    EXPECT_FALSE(QFileInfo::exists(root + "X-Files/X-Seq/var3"));
    // Both places are checked, the final folder and the temporary one the variant is prepared in.
    EXPECT_FALSE(QFileInfo::exists(xseq::TemporaryVariantFolder(root, "var3")));
    // Nor do names that would leave the folder.
    EXPECT_FALSE(xseq::CreateVariant(store, root, {"../var4", "Out", "main", "seq.xsq", "c\r\n"}));
    // The file name is held to the same rule as the id, since it too becomes part of a path.
    EXPECT_FALSE(xseq::CreateVariant(store, root, {"var5", "Out", "main", "../seq.xsq", "c\r\n"}));
    // These are the places the two names would have reached: ../var4 lies beside X-Seq, and
    // ../seq.xsq seen from var5 lies in X-Seq itself.
    EXPECT_FALSE(QFileInfo::exists(root + "X-Files/var4"));
    EXPECT_FALSE(QFileInfo::exists(root + "X-Files/X-Seq/seq.xsq"));
}

// What a kill during a variant save leaves is put right at the next open, and nothing else is touched.
TEST(XSeqBins, AnOpenFinishesOrUndoesWhatAKilledSaveLeft)
{
    const QString root = testkit::MakeFolder(testkit::TestFolder() + "seq");
    // The variable has the name of the namespace. xseq:: still means the namespace, because a
    // lookup before :: passes over variables.
    const QString xseq = root + "X-Files/X-Seq/";
    testkit::WriteFile(root + "Variants.ini",
                       "[varDone]\r\nname=Done\r\nparent=main\r\n"
                       "[varHalf]\r\nname=Half\r\nparent=main\r\n"
                       "[varNoRows]\r\nname=No rows\r\nparent=main\r\n"
                       "[varGone]\r\nname=Gone\r\nparent=main\r\n");
    testkit::WriteFile(root + "Variants.ini.zsave", "");
    testkit::MakeFolder(xseq + "varDone", {"seq.xsq", "seq.xsq.zsave", "00001_undo_seq.xsq.zsave"});
    testkit::MakeFolder(xseq + "varHalf.zsave", {"seq.xsq"});       // entry written, folder not in place
    testkit::MakeFolder(xseq + "varLost.zsave", {"seq.xsq"});       // killed before its entry
    testkit::MakeFolder(xseq + "varNoRows");                        // entry and folder, rows never written
    testkit::MakeFolder(xseq + "var2026");                          // folder without an entry, empty
    testkit::MakeFolder(xseq + "var2027", {"seq.xsq"});             // folder without an entry, with rows
    testkit::MakeFolder(xseq + "Other");                            // not the program's
    testkit::MakeFolder(xseq, {"seq.xsq", "seq.xsq.zsave", "seq_history.xsq.zsave", "notes.txt"});
    const QString outside = testkit::MakeFolder(testkit::TestFolder() + "outside", {"keep.xsq"});
    // The link has the ending of a leftover folder but leads out of the sequence. Clearing it must
    // remove the link and not the files behind it.
    ASSERT_TRUE(QFile::link(outside, xseq + "varLink.zsave"));

    xseq::VariantStore store;
    store.Load(root);
    testing::internal::CaptureStderr();
    // Needs a loaded store, because the entries decide what a leftover means: with an entry
    // varHalf.zsave is moved into place, without one varLost.zsave is removed.
    const int steps = xseq::ReconcileVariants(store, root);
    const std::string log = testing::internal::GetCapturedStderr();
    // Ten leftovers are set up: five .zsave files (one beside Variants.ini, two in varDone, two in
    // the sequence folder), and varHalf, varLost, varNoRows, var2026 and the link.
    EXPECT_EQ(steps, 10) << log;
    EXPECT_NE(log.find("Saving the variant varHalf failed: it was cut short after its entry"), std::string::npos) << log;

    EXPECT_EQ(testkit::FilesIn(xseq + "varHalf"), QStringList{"seq.xsq"}) << "finished";
    EXPECT_EQ(testkit::FilesIn(xseq + "varDone"), QStringList{"seq.xsq"});
    EXPECT_EQ(testkit::FilesIn(xseq), (QStringList{"notes.txt", "seq.xsq"}));
    // var2027 stays because it holds rows, even without an entry, so no work is thrown away; the
    // empty var2026 is gone.
    EXPECT_EQ(QDir(xseq).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{"Other", "var2027", "varDone", "varHalf"}));
    EXPECT_EQ(testkit::FilesIn(outside), QStringList{"keep.xsq"}) << "a link is never followed";
    EXPECT_FALSE(QFileInfo::exists(root + "Variants.ini.zsave"));
    EXPECT_TRUE(store.Variant("varHalf"));
    EXPECT_FALSE(store.Variant("varNoRows")) << "no rows were ever written for it";
    EXPECT_TRUE(store.Variant("varGone")) << "a folder gone some other way is not a cut-short save";
    // A fresh load shows that dropping varNoRows reached the file and not just the store in
    // memory.
    xseq::VariantStore again;
    again.Load(root);
    EXPECT_FALSE(again.Variant("varNoRows"));
    EXPECT_TRUE(again.Variant("varDone"));

    testing::internal::CaptureStderr();
    // Repairing must settle in one pass; a step reported here would mean that every open changes
    // the sequence again.
    EXPECT_EQ(xseq::ReconcileVariants(again, root), 0) << "a second open finds nothing";
    // Ends the capture; the text itself is not needed.
    testing::internal::GetCapturedStderr();
}
