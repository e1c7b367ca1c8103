#include "core/program_state.h"
#include "model/frame_list.h"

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

}  // namespace
