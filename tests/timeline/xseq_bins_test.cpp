#include "timeline/xseq_bins.h"

#include "core/text_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

xseq::IdSource Fixed(const QDateTime& when, QList<int> draws)
{
    auto left = std::make_shared<QList<int>>(std::move(draws));
    return {[when] { return when; }, [left] { return left->size() > 1 ? left->takeFirst() : left->first(); }};
}

const QDateTime Noon(QDate(2026, 3, 4), QTime(12, 5, 9));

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
    const QString id = xseq::NewId("var", Fixed(Noon, {17, 123, 998}), [&](const QString& c) { return taken.contains(c); });
    EXPECT_EQ(S(id), "var20260304120509998");
    EXPECT_EQ(S(xseq::NewId("bin", Fixed(Noon, {0}), [](const QString&) { return false; })), "bin202603041205090");
    // A source repeating one taken number still ends with a free id.
    int draws = 0;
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
        EXPECT_EQ(store.RowsOf("main").size(), 1);
    }
    EXPECT_EQ(text_file::ReadBytes(root + "Variants.ini").bytes, QByteArray("[View]\r\nSplitV=abc\r\nPan=\r\n[Counter]\r\nBi"));
}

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
    EXPECT_EQ(S(trash.join(" | ")), "Take A (Bin 01) | Take B (Initial) | Bin 01[bin]");
    EXPECT_EQ(again.RowsOf("bin1").size(), 0);
    EXPECT_EQ(again.RowsOf("main").size(), 1) << "only the built-in variant";

    ASSERT_TRUE(again.RestoreVariant("var1"));
    EXPECT_FALSE(again.Bin("bin1")->deleted) << "its bin comes back with it";
    EXPECT_EQ(S(again.Variant("var1")->parent), "bin1");
    ASSERT_TRUE(again.RestoreVariant("var2"));
    EXPECT_EQ(again.RowsOf("main").size(), 2);
    EXPECT_EQ(again.RowsOf("trash").size(), 0);
    EXPECT_FALSE(again.RestoreVariant("var9"));
}

TEST(XSeqBins, VariantFilesAreFoundWithoutCase)
{
    const QString root = testkit::TestFolder() + "seq/";
    testkit::MakeFolder(root + "x-files/x-seq/var1", {"shot.xsq", "shot_history.xsq", "a.xsq"});
    testkit::MakeFolder(root + "x-files/x-seq", {"b.xsq", "a.xsq"});
    testkit::MakeFolder(root + "x-files/x-seq/VAR2");
    EXPECT_EQ(S(xseq::VariantFileOf(root, "var1")), S(root + "x-files/x-seq/var1/shot.xsq"));
    EXPECT_EQ(S(xseq::VariantFileOf(root, "main")), S(root + "x-files/x-seq/a.xsq"));
    EXPECT_EQ(S(xseq::VariantFileOf(root, "var2")), S(root + "x-files/x-seq/VAR2/"));
    EXPECT_EQ(S(xseq::VariantFolderOf(root, "var3")), S(root + "x-files/x-seq/var3/")) << "a missing folder";
    EXPECT_EQ(S(xseq::VariantFolderOf(testkit::TestFolder() + "none/", "")),
              S(testkit::TestFolder() + "none/X-Files/X-Seq/"));
}

TEST(XSeqBins, SplitNeedsARowAbove)
{
    const struct {
        int rows, at;
        bool ok;
    } cases[] = {{5, 3, true}, {5, 1, true}, {5, 0, false}, {5, 4, true}, {5, 5, false}, {1, 0, false}, {2, -1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(xseq::CanSplit(c.rows, c.at), c.ok) << c.rows << " " << c.at;
}

TEST(XSeqBins, JoinedRowsAreMarkedOnlyWhereRowsCame)
{
    xseq::Rows rows = Named({"a", "b"});
    xseq::AppendJoined(rows, Named({"c", "d"}));
    xseq::AppendJoined(rows, Named({"e"}));
    EXPECT_EQ(Captions(rows), "a b **c d **e");
    xseq::AppendJoined(rows, {});
    EXPECT_EQ(Captions(rows), "a b **c d **e");

    xseq::Rows inserted = Named({"a", "b"});
    xseq::InsertJoined(inserted, 1, Named({"x", "y"}));
    EXPECT_EQ(Captions(inserted), "a **x y **b");
    xseq::InsertJoined(inserted, 4, Named({"z"}));
    EXPECT_EQ(Captions(inserted), "a **x y **b **z") << "at the end there is no row after";
    xseq::InsertJoined(inserted, 0, {});
    EXPECT_EQ(Captions(inserted), "a **x y **b **z");

    xseq::Rows empty;
    xseq::AppendJoined(empty, {});
    EXPECT_TRUE(empty.empty());
}
