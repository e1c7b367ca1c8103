#include "model/frame_list.h"
#include "model/program_state.h"
#include "tests/support/scripted_dialogs.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class FrameListTest : public ::testing::Test {
protected:
    void SetUp() override { model::frames().Clear(); }
    void TearDown() override { model::frames().Clear(); }
    model::FrameList& list = model::frames();
};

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
    EXPECT_EQ(FrameListCount, 2);
    EXPECT_EQ(changed.count(), 1);

    list.Append("c.jpg");
    EXPECT_EQ(list.lb_files, (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(FrameListCount, 3);
    EXPECT_EQ(changed.count(), 2);

    list.SetFiles({});
    EXPECT_EQ(FrameListCount, 0);
    EXPECT_EQ(changed.count(), 3);
}

// The program's variables are the list's own: writing one is seen by the other, and a reset clears both.
TEST_F(FrameListTest, TheProgramsCountsAreTheListsMembers)
{
    CurrentFrame = 4;
    SequenceFrameCount = 7;
    LastFrameNumber = 9;
    EXPECT_EQ(list.CurrentFrame, 4);
    EXPECT_EQ(list.SequenceFrameCount, 7);
    EXPECT_EQ(list.LastFrameNumber, 9);
    list.flb = {"x.jpg"};
    list.SetFiles({"x.jpg"});

    QSignalSpy changed(&list, &model::FrameList::listChanged);
    list.Clear();
    EXPECT_TRUE(list.lb_files.isEmpty());
    EXPECT_TRUE(list.flb.isEmpty());
    EXPECT_EQ(FrameListCount, 0);
    EXPECT_EQ(CurrentFrame, 0);
    EXPECT_EQ(SequenceFrameCount, 0);
    EXPECT_EQ(LastFrameNumber, 0);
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
    CurrentFrame = 9;
    testkit::ScriptedDialogs dialogs;
    QSignalSpy changed(&list, &model::FrameList::listChanged);

    EXPECT_EQ(list.ApplyRows(rows, dialogs, "walk"), 1);
    EXPECT_EQ(list.lb_files, (QStringList{"a.jpg", "b.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(FrameListCount, 4);
    EXPECT_EQ(CurrentFrame, 4);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(dialogs.said, (QStringList{"begin Update sequence: walk | Updating... | 3", "step 3", "end"}));

    CurrentFrame = 2;
    dialogs.said.clear();
    EXPECT_EQ(list.ApplyRows({}, dialogs, "walk"), 0);
    EXPECT_TRUE(list.lb_files.isEmpty());
    EXPECT_EQ(FrameListCount, 0);
    EXPECT_EQ(CurrentFrame, 0);
    EXPECT_TRUE(dialogs.said.isEmpty()) << "no rows, no progress";
}

}  // namespace
