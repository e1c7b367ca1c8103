#include "app/forms.h"
#include "model/display.h"
#include "model/frame_list.h"
#include "model/program_state.h"
#include "playback/mix_window.h"
#include "playback/timeline_view.h"
#include "project/marker_editor.h"
#include "project/mix_view.h"
#include "project/sequencer.h"
#include "timeline/xseq_window.h"

#include <QCheckBox>
#include <QSlider>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

class WindowPorts : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override
    {
        f_windowMIX = nullptr;
        f_xseq = nullptr;
        ResetProgramState();
    }
};

// Without the windows asked, the ports do nothing and answer empty.
TEST_F(WindowPorts, WithoutTheirWindowsThePortsDoNothing)
{
    project::MixView& mix = project::mixView();
    EXPECT_FALSE(mix.Present());
    EXPECT_EQ(mix.OnionIndex(), -1);
    mix.StopPlaying();
    mix.SetMix(10);
    mix.ShowBackground("Sky");
    mix.RestartAutoGrab();
    EXPECT_EQ(project::sequencer().VariantFolderId(), QString());
    project::sequencer().OpenXSequence();
    EXPECT_FALSE(project::markerEditor().Edit(TMarker()).has_value());
    playback::TimelineView& timeline = playback::timelineView();
    timeline.SelectFrames(1, 3);
    EXPECT_TRUE(timeline.Clipboard().isEmpty());
    EXPECT_TRUE(timeline.ClipboardRows().isEmpty());
    EXPECT_EQ(timeline.SheetWindow(), nullptr);
}

// Both mix controls take a value; a background is named in the title and keeps the mix off its full value.
TEST_F(WindowPorts, TheMixTakesAValueAndShowsABackground)
{
    Tf_windowMIX window;
    f_windowMIX = &window;
    project::mixView().SetMix(200);
    EXPECT_EQ(window.tb->value(), 200);
    EXPECT_EQ(window.se->value(), 200);

    project::mixView().SetMix(255);
    window.cb_ahm->setChecked(false);
    project::mixView().ShowBackground("Sky");
    EXPECT_EQ(window.windowTitle(), "Mix window - Sky (Background)");
    EXPECT_FALSE(window.p_onion->isEnabled());
    EXPECT_TRUE(window.tb->isEnabled());
    EXPECT_EQ(window.se->value(), 254);
}

// The frames between two Shift-clicks, in either order, join the X-Sequencer's selection, and the range
// starts at the first of them.
TEST_F(WindowPorts, TheFramesBetweenTwoClicksJoinTheSelection)
{
    Tf_xseq xseq;
    f_xseq = &xseq;
    const struct {
        int from, to;
        std::vector<bool> marked;
        int range;
    } cases[] = {
        {2, 4, {false, true, true, true, false}, 1},
        {4, 2, {false, true, true, true, false}, 1},
        {0, 9, {true, true, true, true, true}, 0},
    };
    for (const auto& c : cases) {
        model::frames().SetRows(xseq::Rows(5));
        xseq.SelectedCount = 0;
        xseq.SetRangeStart(-1);
        playback::timelineView().SelectFrames(c.from, c.to);
        std::vector<bool> marked;
        for (const xseq::Row& row : model::frames().Rows())
            marked.push_back(row.marked);
        EXPECT_EQ(marked, c.marked) << c.from << "-" << c.to;
        EXPECT_EQ(xseq.SelectedCount, int(std::count(c.marked.begin(), c.marked.end(), true))) << c.from;
        EXPECT_EQ(xseq.RangeStart(), c.range) << c.from;
    }
}

}  // namespace
