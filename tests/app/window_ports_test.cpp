#include "app/forms.h"
#include "capture/cam_remote_window.h"
#include "model/display.h"
#include "model/frame_list.h"
#include "model/program_state.h"
#include "playback/mix_window.h"
#include "playback/timeline_view.h"
#include "project/capture_view.h"
#include "project/marker_editor.h"
#include "project/mix_view.h"
#include "project/remote_camera.h"
#include "project/sequencer.h"
#include "project/sound_track.h"
#include "timeline/xseq_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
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
        f_camRemote = nullptr;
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

// The settings window's calls reach no window that is not there, and its questions are answered empty.
TEST_F(WindowPorts, WithoutTheirWindowsTheSettingsWindowsPortsAnswerEmpty)
{
    project::RemoteCamera& remote = project::remoteCamera();
    EXPECT_FALSE(remote.Present());
    EXPECT_EQ(remote.ListedCameras(), 0);
    EXPECT_TRUE(remote.Controls().iso.texts.isEmpty());
    remote.Choose(project::RemoteCamera::Property::Iso, 0);
    remote.Reconnect();
    remote.StopLiveView();
    EXPECT_FALSE(project::captureView().Device(0).has_value());
    project::captureView().NameSource("TWAIN - Scanner");
    project::mixView().AllowLiveMix(false);
    project::mixView().ShowNoSequence();
    EXPECT_FALSE(project::sequencer().Present());
    EXPECT_FALSE(project::sequencer().HasRows());
    EXPECT_FALSE(project::sequencer().FilmstripShown());
    EXPECT_FALSE(project::soundTrack().SheetHasRows());
    EXPECT_FALSE(project::soundTrack().Open("/nowhere/track.wav", 25.0));
}

// The remote's lists reach the settings window with their items, codes and selection, and a choice made
// there lands in the remote's own list of that property; an item the remote does not have changes nothing.
TEST_F(WindowPorts, TheRemoteCamerasListsAreCopiedAndChosenIn)
{
    Tf_camRemote window;
    f_camRemote = &window;
    using Property = project::RemoteCamera::Property;
    const struct {
        Property property;
        QComboBox* list;
        project::RemoteCameraControls::List project::RemoteCameraControls::*copy;
    } cases[] = {
        {Property::ImageQuality, window.IQComboBox, &project::RemoteCameraControls::imageQuality},
        {Property::Aperture, window.AvComboBox, &project::RemoteCameraControls::aperture},
        {Property::ShutterSpeed, window.TvComboBox, &project::RemoteCameraControls::shutterSpeed},
        {Property::Iso, window.ISOComboBox, &project::RemoteCameraControls::iso},
    };
    for (const auto& c : cases) {
        c.list->clear();
        c.list->addItem("first", 11u);
        c.list->addItem("second", 22u);
        c.list->setCurrentIndex(0);
    }
    window.lb_wb->setText("Daylight");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        project::remoteCamera().Choose(c.property, 1);
        project::remoteCamera().Choose(c.property, 5);
        const project::RemoteCameraControls controls = project::remoteCamera().Controls();
        const project::RemoteCameraControls::List& copy = controls.*c.copy;
        EXPECT_EQ(c.list->currentIndex(), 1) << int(c.property);
        EXPECT_EQ(copy.texts, QStringList({"first", "second"})) << int(c.property);
        EXPECT_EQ(copy.data.value(1).toUInt(), 22u) << int(c.property);
        EXPECT_EQ(copy.current, 1) << int(c.property);
        EXPECT_EQ(controls.whiteBalance, "Daylight");
        // Each choice reaches its own list only.
        for (size_t later = i + 1; later < std::size(cases); ++later)
            EXPECT_EQ(cases[later].list->currentIndex(), 0) << int(c.property) << " " << int(cases[later].property);
    }
}

// A source that cannot mix the live picture in clears the mix window's Live box and disables it; one that
// can enables it again and leaves it as it is.
TEST_F(WindowPorts, TheLiveBoxFollowsWhetherTheSourceCanMixLive)
{
    Tf_windowMIX window;
    f_windowMIX = &window;
    window.cb_live->setChecked(true);
    project::mixView().AllowLiveMix(false);
    EXPECT_FALSE(window.cb_live->isChecked());
    EXPECT_FALSE(window.cb_live->isEnabled());
    project::mixView().AllowLiveMix(true);
    EXPECT_FALSE(window.cb_live->isChecked());
    EXPECT_TRUE(window.cb_live->isEnabled());
    project::mixView().MixLive();
    EXPECT_TRUE(window.cb_live->isChecked());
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
