/*
 * Checks that TXSeqTable mirrors the shared frame list as a Qt table model. Rows go into
 * model::frames(), the table built over it reports them cell by cell and through its roles, and
 * signal spies count how often the list and the table announce a change. A TXSeqList placed on the
 * table must keep its row count and current row in step from those signals alone.
 */
#include "timeline/xseq_table.h"

#include "model/frame_list.h"
#include "timeline/xseq_list.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Turns a cell's value into a std::string, which gtest prints legibly when a comparison fails. An
// invalid QVariant becomes "", so a test that must tell the two apart asks isValid() instead.
std::string S(const QVariant& value) { return value.toString().toStdString(); }

class XSeqTable : public ::testing::Test {
protected:
    // The frame list is shared by the whole program, so it is emptied on both sides of each test.
    void SetUp() override { model::frames().Clear(); }
    void TearDown() override { model::frames().Clear(); }

    static xseq::Rows Walk()
    {
        xseq::Rows rows;
        rows.push_back({"*", "a.jpg", false});
        rows.push_back({"", "a.jpg*", true});
        rows.push_back({"**", "b.jpg", false});
        // The rows above give only caption, file text and mark. Numbers and timecodes are left to
        // this call.
        xseq::FinalizeAction(rows, 0, 1, 24);
        return rows;
    }
    TXSeqTable table{model::frames()};
};

// The table shows each row's number, timecode and file text, with its bookmark and its flag.
TEST_F(XSeqTable, ShowsTheFrameListsRows)
{
    model::frames().SetRows(Walk());
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.columnCount(), 3);
    EXPECT_EQ(S(table.headerData(TXSeqTable::FrameColumn, Qt::Horizontal)), "Frame");
    EXPECT_EQ(S(table.headerData(TXSeqTable::TimeCodeColumn, Qt::Horizontal)), "Time Code");
    EXPECT_EQ(S(table.headerData(TXSeqTable::FileColumn, Qt::Horizontal)), "File Name");
    const struct {
        int row;
        const char *number, *timecode, *file, *caption;
        bool marked;
    } cases[] = {
        {0, "1", "00:00:00:00", "a.jpg", "*", false},
        {1, "2", "00:00:00:01", "a.jpg*", "", true},
        {2, "3", "00:00:00:02", "b.jpg", "**", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(S(table.index(c.row, TXSeqTable::FrameColumn).data()), c.number) << c.row;
        EXPECT_EQ(S(table.index(c.row, TXSeqTable::TimeCodeColumn).data()), c.timecode) << c.row;
        EXPECT_EQ(S(table.index(c.row, TXSeqTable::FileColumn).data()), c.file) << c.row;
        EXPECT_EQ(S(table.index(c.row, 0).data(TXSeqTable::CaptionRole)), c.caption) << c.row;
        EXPECT_EQ(table.index(c.row, 0).data(TXSeqTable::MarkedRole).toBool(), c.marked) << c.row;
    }
    // The last row is 2, so row 3 gives an invalid index, and its data is an invalid value, not an
    // empty text.
    EXPECT_FALSE(table.index(3, 0).data().isValid());
}

// Every change of the rows starts the table over once; rows set to what they are change nothing; the
// list that shows the table follows without being told.
TEST_F(XSeqTable, FollowsEachChangeOfTheRowsAndItsListWithIt)
{
    TXSeqList list;
    list.setModel(&table);
    QSignalSpy reset(&table, &QAbstractItemModel::modelReset);
    QSignalSpy rowsChanged(&model::frames(), &model::FrameList::rowsChanged);

    model::frames().SetRows(Walk());
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(list.rowCount(), 3);
    list.setCurrentRow(2);

    model::frames().SetRows(Walk());
    EXPECT_EQ(reset.count(), 1) << "the same rows";
    EXPECT_EQ(rowsChanged.count(), 1);

    model::frames().EditRows([](xseq::Rows& rows) { rows[0].marked = true; });
    EXPECT_EQ(reset.count(), 2);
    EXPECT_TRUE(table.index(0, 0).data(TXSeqTable::MarkedRole).toBool());
    EXPECT_EQ(list.currentRow(), 2) << "a row still there stays current";

    // EditRows hands back what the edit returns, here the 2 rows left after the last is taken off.
    EXPECT_EQ(model::frames().EditRows([](xseq::Rows& rows) {
        rows.pop_back();
        return int(rows.size());
    }),
              2);
    EXPECT_EQ(reset.count(), 3);
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.currentRow(), -1) << "the current row went";

    model::frames().Clear();
    EXPECT_EQ(list.rowCount(), 0);
    // Four changes: the first SetRows, the mark, the removed row and the Clear. The second, equal
    // SetRows adds none.
    EXPECT_EQ(rowsChanged.count(), 4);
}

// A reset of the program state leaves no rows behind, and tells no view.
TEST_F(XSeqTable, AResetOfTheProgramLeavesNoRows)
{
    model::frames().SetRows(Walk());
    // The spy is made after the rows are set, so it counts nothing but what Reset sends.
    QSignalSpy rowsChanged(&model::frames(), &model::FrameList::rowsChanged);
    model::frames().Reset();
    EXPECT_EQ(model::frames().RowCount(), 0);
    EXPECT_EQ(rowsChanged.count(), 0);
}

}  // namespace
