/*
 * Checks the program's shared frame list: its files, their count, the current position, the frame
 * numbers and the signals that tell the views. Files come in either directly through SetFiles, or
 * as exposure rows through SetRows followed by ApplyRows, which builds the files from the rows and
 * reports progress to a dialog. The tests drive both ways, and clear the list around each test
 * because it outlives them.
 */
#include "model/frame_list.h"
#include "model/program_state.h"
#include "tests/support/scripted_dialogs.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

class FrameListTest : public ::testing::Test {
protected:
    void SetUp() override { model::frames().Clear(); }
    void TearDown() override { model::frames().Clear(); }
    model::FrameList& list = model::frames();
};

// The top is the number of files less one, except that an empty list gives 1 instead of -1. A list
// of two files also gives 1, so the top alone does not tell whether there are frames; the count
// does.
TEST_F(FrameListTest, SliderTopIsTheLastFramesIndexAndOneWhenEmpty)
{
    const struct {
        QStringList files;
        int top;
    } cases[] = {
        {{}, 1},
        {{"a.jpg"}, 0},
        {{"a.jpg", "b.jpg"}, 1},
        {{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}, 3},
    };
    for (const auto& c : cases) {
        list.SetFiles(c.files);
        EXPECT_EQ(list.SliderTop(), c.top) << c.files.size();
    }
}

TEST_F(FrameListTest, EachChangeCountsTheListAndTellsTheViewsOnce)
{
    QSignalSpy changed(&list, &model::FrameList::listChanged);
    list.SetFiles({"a.jpg", "b.jpg"});
    EXPECT_EQ(model::frames().FrameListCount(), 2);
    EXPECT_EQ(changed.count(), 1);

    // The longer list is put together first and handed over whole, which is why adding a file
    // costs one signal, however many files are passed.
    list.SetFiles(list.lb_files() + QStringList{"c.jpg"});
    EXPECT_EQ(list.lb_files(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(model::frames().FrameListCount(), 3);
    EXPECT_EQ(changed.count(), 2);

    list.SetFiles({});
    EXPECT_EQ(model::frames().FrameListCount(), 0);
    EXPECT_EQ(changed.count(), 3);
}

// Each setter tells its views once when the value changes and not at all when it stays.
TEST_F(FrameListTest, EachSetterTellsItsViewsOnlyOfARealChange)
{
    list.SetFiles({"a.jpg"});
    QSignalSpy listed(&list, &model::FrameList::listChanged);
    QSignalSpy moved(&list, &model::FrameList::currentFrameChanged);
    QSignalSpy counted(&list, &model::FrameList::countsChanged);
    // The rows run in order on one list and build on each other: the count of 2 is no change only
    // because the row before stored two files. The last frame number sends none of the three
    // signals, so views are not told of it.
    const struct {
        const char* what;
        std::function<void()> set;
        int listed, moved, counted;
    } cases[] = {
        {"the same files", [this] { list.SetFiles({"a.jpg"}); }, 0, 0, 0},
        {"other files", [this] { list.SetFiles({"a.jpg", "b.jpg"}); }, 1, 0, 0},
        {"the same count", [this] { list.SetFrameListCount(2); }, 0, 0, 0},
        {"a count of none", [this] { list.SetFrameListCount(0); }, 1, 0, 0},
        {"a position", [this] { list.SetCurrentFrame(2); }, 0, 1, 0},
        {"the same position", [this] { list.SetCurrentFrame(2); }, 0, 0, 0},
        {"a grabbed count", [this] { list.SetSequenceFrameCount(3); }, 0, 0, 1},
        {"the same grabbed count", [this] { list.SetSequenceFrameCount(3); }, 0, 0, 0},
        {"a last number", [this] { list.SetLastFrameNumber(5); }, 0, 0, 0},
    };
    for (const auto& c : cases) {
        listed.clear();
        moved.clear();
        counted.clear();
        c.set();
        EXPECT_EQ(listed.count(), c.listed) << c.what;
        EXPECT_EQ(moved.count(), c.moved) << c.what;
        EXPECT_EQ(counted.count(), c.counted) << c.what;
    }
    EXPECT_EQ(list.FrameListCount(), 0);
    EXPECT_EQ(list.lb_files().size(), 2) << "the count alone was set";
    // Position 2 is kept although the count is 0: SetCurrentFrame does not limit its value to the
    // list. ApplyRows is what brings it back into range.
    EXPECT_EQ(list.CurrentFrame(), 2);
    EXPECT_EQ(list.SequenceFrameCount(), 3);
    EXPECT_EQ(list.LastFrameNumber(), 5);
}

// The program's variables are the list's own: writing one is seen by the other, and a reset clears both.
TEST_F(FrameListTest, TheProgramsCountsAreTheListsMembers)
{
    model::frames().SetCurrentFrame(4);
    model::frames().SetSequenceFrameCount(7);
    model::frames().SetLastFrameNumber(9);
    EXPECT_EQ(list.CurrentFrame(), 4);
    EXPECT_EQ(list.SequenceFrameCount(), 7);
    EXPECT_EQ(list.LastFrameNumber(), 9);
    model::frames().SetFlb({"x.jpg"});
    list.SetFiles({"x.jpg"});

    QSignalSpy changed(&list, &model::FrameList::listChanged);
    // Clear empties both file lists and four numbers but sends listChanged once, so a view that
    // listens is not made to redraw for each of them.
    list.Clear();
    EXPECT_TRUE(list.lb_files().isEmpty());
    EXPECT_TRUE(list.flb().isEmpty());
    EXPECT_EQ(model::frames().FrameListCount(), 0);
    EXPECT_EQ(model::frames().CurrentFrame(), 0);
    EXPECT_EQ(model::frames().SequenceFrameCount(), 0);
    EXPECT_EQ(model::frames().LastFrameNumber(), 0);
    EXPECT_EQ(changed.count(), 1);
}

// The rows' frames become the list (an X-frame's row repeats its file), the progress runs from the first
// row to the last, and the current frame is kept inside the new list.
TEST_F(FrameListTest, RowsBecomeTheListWithTheirProgress)
{
    xseq::Rows rows;
    for (const char* file : {"a.jpg", "b.jpg", "b.jpg*", "c.jpg"})
        rows.push_back(xseq::Row{"", file});
    rows[1].marked = true;
    // Position 9 lies beyond the four rows, so applying them has to lower it to 4, the last frame
    // counted from 1.
    model::frames().SetCurrentFrame(9);
    testkit::ScriptedDialogs dialogs;
    QSignalSpy changed(&list, &model::FrameList::listChanged);

    list.SetRows(rows);
    EXPECT_EQ(list.ApplyRows(dialogs, "walk"), 1);
    EXPECT_EQ(list.lb_files(), (QStringList{"a.jpg", "b.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(model::frames().FrameListCount(), 4);
    EXPECT_EQ(model::frames().CurrentFrame(), 4);
    EXPECT_EQ(changed.count(), 1);
    // Four rows give a range of 3, the index of the last row, and one step to that end instead of
    // a step per row. The begin and the end have to come as a pair.
    EXPECT_EQ(dialogs.said, (QStringList{"begin Update sequence: walk | Updating... | 3", "step 3", "end"}));

    // Position 2 would be inside the old list, but with no rows there is no frame to stand on and
    // it has to become 0.
    model::frames().SetCurrentFrame(2);
    dialogs.said.clear();
    list.SetRows({});
    EXPECT_EQ(list.ApplyRows(dialogs, "walk"), 0);
    EXPECT_TRUE(list.lb_files().isEmpty());
    EXPECT_EQ(model::frames().FrameListCount(), 0);
    EXPECT_EQ(model::frames().CurrentFrame(), 0);
    EXPECT_TRUE(dialogs.said.isEmpty()) << "no rows, no progress";
}

}  // namespace
