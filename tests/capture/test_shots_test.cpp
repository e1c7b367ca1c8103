/*
 * Checks the text form of the test-shot list, the names of its thumbnails and the row lookup in
 * the thumbnail strip. Write turns a Table into lines and Read must rebuild the same Table from
 * them, while damaged input is refused or skipped.
 */
#include "capture/test_shots.h"

#include <gtest/gtest.h>

namespace {

using namespace testshots;

std::string S(const QStringList& lines) { return lines.join(" | ").toStdString(); }

Table TwoColumns()
{
    Table table;
    table.captions = {"  Camera", ""};
    table.widths = {120, 0};
    table.rows = {{"EOS", "a\rb\nc"}, {"", "x"}};
    table.images = {3, -1};
    return table;
}

TEST(TestShots, TheListIsWrittenCellByCellAndReadBack)
{
    const QStringList lines = Write(TwoColumns());
    // A cell line is column, row, image and text; caption lines use row 0 and have no image. The
    // row's image goes with column 0 and other columns carry -1. A carriage return becomes a tab,
    // a line feed character 8.
    const QStringList expected = {"2,2", "cw 0,120", "cw 1,0", "0,0,  Camera", "0,1,3,EOS",
                                  QString("1,1,-1,a\tb") + QChar(8) + "c", "1,2,-1,x"};
    EXPECT_EQ(S(lines), S(expected)) << "no caption line for a column without one, no line for an empty cell";

    const std::optional<Table> back = Read(lines);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->captions, TwoColumns().captions);
    EXPECT_EQ(back->widths, TwoColumns().widths);
    EXPECT_EQ(back->rows, TwoColumns().rows);
    EXPECT_EQ(back->images, TwoColumns().images);
}

TEST(TestShots, ADamagedListIsRefusedOrSkippedLineByLine)
{
    EXPECT_FALSE(Read({}));
    EXPECT_FALSE(Read({"two,1"}));
    EXPECT_FALSE(Read({"999999,999999"})) << "a size no list has";
    EXPECT_FALSE(Read({"1000,100000"})) << "10^8 cells";
    EXPECT_FALSE(Read({"65,10"})) << "more columns than a list can show";
    EXPECT_FALSE(Read({"15,70000"})) << "over a million cells";
    EXPECT_TRUE(Read({"15,60000"})) << "a long list";
    // Only the cell at column 0, row 1 fits a 1,1 list, so the lines for columns 7 and 5 and for
    // row 9 fall away.
    const std::optional<Table> table = Read({"1,1", "cw 7,50", "5,1,0,far", "0,9,0,low", "0,1,2,kept", "junk"});
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows, (QList<QStringList>{{"kept"}}));
    EXPECT_EQ(table->images, (QList<int>{2}));
}

TEST(TestShots, FifteenColumnsAndThumbnailNames)
{
    EXPECT_EQ(Captions().size(), 15);
    EXPECT_EQ(Widths().size(), 15);
    EXPECT_EQ(ThumbnailName("IMG_0042.JPG").toStdString(), "T_IMG_0042.bmp");
    EXPECT_EQ(ThumbnailName("a.b.cr2").toStdString(), "T_a.b.bmp");
}

// The figures fit (y - header - 7) / rowHeight: 43 gives 16 / 16 = 1, 12 gives -15 / 16 = 0 and 11
// gives -1. A row height of 0 answers -1 instead of dividing.
TEST(TestShots, AStripPositionFindsTheRowDrawnThere)
{
    struct Case {
        int y, header, rowHeight, row;
    };
    // Division truncates: the part row above the first thumbnail counts to it.
    const Case cases[] = {{27, 20, 16, 0}, {42, 20, 16, 0},  {43, 20, 16, 1},   {90, 20, 16, 3},
                          {12, 20, 16, 0}, {11, 20, 16, -1}, {-30, 20, 16, -3}, {7, 0, 30, 0},
                          {50, 20, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(StripRow(c.y, c.header, c.rowHeight), c.row) << c.y << " " << c.header << " " << c.rowHeight;
}

}  // namespace
