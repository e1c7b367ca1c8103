/*
 * Drives the main window's preview menu items by name and checks what each one leaves behind in
 * the model, in the menu's check marks and in the controls of the mix, keyer, averager and gain
 * windows. A fixture starts the program and opens a project before each test. The tests share the
 * model and the form objects, so they first set the sizes, modes and sources their result depends
 * on. The later tests go past the menu to the capture window's caption, the tiled split view and
 * the audioscope hint's text overlay.
 */
#include "app/forms.h"
#include "app/main_window.h"
#include "capture/capture_window.h"
#include "capture/evf_gain_window.h"
#include "capture/frame_average_window.h"
#include "core/dialog_responder.h"
#include "core/image_routines.h"
#include "model/busy.h"
#include "model/capture_setup.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/folders.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "platform/delay.h"
#include "playback/chroma_key_window.h"
#include "playback/mix_picture.h"
#include "playback/mix_window.h"
#include "project/settings_window.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class PreviewCommands : public testkit::ProgramFixture {
protected:
    // The order matters: waits are scaled to nothing before the program starts, and the dialog
    // responder is cleared after it, so a test begins without anything the start left there. The
    // project is opened last, since it needs the running program.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        platform::SetDelayScale(0);
        StartProgram();
        myDialogs::Responder().Clear();
        testkit::OpenProject();
    }
    // Both helpers look the name up as a menu id and then fetch the item from Form1, so the tables
    // below can hold plain item names.
    bool Checked(const char* item) { return Form1->MenuItem(mainmenu::FindMenuId(item).value())->isChecked(); }
    void Click(const char* item) { Form1->MenuItem(mainmenu::FindMenuId(item).value())->click(); }
};

TEST_F(PreviewCommands, MaskGeometryOfEveryChoice)
{
    // The expected figures fit one pattern: cut 720/aspect and 576*aspect to whole numbers, then
    // halve what is left of the other side, dropping fractions. For N35mm2351Anamorphic1, 720/2.35
    // gives 306 and (576-306)/2 = 135, while 576*2.35 gives 1353 and (720-1353)/2 = -316. Top and
    // left are 5% of the same two numbers: 15 from 306 and 67 from 1353.
    model::display().SetCaptureSize(720, 576);
    const struct {
        const char* item;
        int choice;
        double aspect;
        int height, width, top, left;
    } cases[] = {
        {"film2k4k", 9, 2048.0 / 1556.0, 14, -19, 27, 37},
        {"N1691", 1, 1.7777777777778, 86, -152, 20, 51},
        {"N431", 8, 1.33333333333, 18, -23, 27, 38},
        {"N35mm2351Anamorphic1", 7, 2.35, 135, -316, 15, 67},
        {"CineonHalfFull1", 10, 1828.0 / 1332.0, 26, -35, 26, 39},
        {"Off2", 0, 1.0, -72, 72, 36, 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        Click(c.item);
        EXPECT_EQ(model::display().MaskChoice(), c.choice);
        EXPECT_DOUBLE_EQ(model::display().MaskAspect(), c.aspect);
        EXPECT_TRUE(Checked(c.item));
        EXPECT_EQ(model::display().MaskHeight(), c.height);
        EXPECT_EQ(model::display().MaskWidth(), c.width);
        EXPECT_EQ(model::display().MaskTop(), c.top);
        EXPECT_EQ(model::display().MaskLeft(), c.left);
        // The safe margins depend on the capture size alone, 5% of 720 and of 576 (28.8 cut to
        // 28), so they stay the same for every mask choice.
        EXPECT_EQ(model::display().SafeMarginX(), 36);
        EXPECT_EQ(model::display().SafeMarginY(), 28);
        // The mix window's mask box follows the menu: choice 0 both unchecks and disables it, and
        // any other choice in the table checks and enables it.
        EXPECT_EQ(f_windowMIX->Mask1->isChecked(), c.choice != 0);
        EXPECT_EQ(f_windowMIX->Mask1->isEnabled(), c.choice != 0);
    }
}

TEST_F(PreviewCommands, MaskGeometryOfAZeroCaptureOrABadChoiceDividesByNothing)
{
    // With both sides zero the usable aspect of N1691 still has to yield zeros, not a negative or
    // leftover size.
    model::display().SetCaptureSize(0, 0);
    Click("N1691");
    EXPECT_EQ(model::display().MaskHeight(), 0);
    EXPECT_EQ(model::display().MaskWidth(), 0);
    model::display().SetMaskAspect(0);  // as a damaged project could leave it
    model::display().SetCaptureSize(720, 576);
    Form1->UpdateMaskGeometry();
    // An aspect of 0 gives the same height as an aspect of 1: (576 - 720) / 2 = -72.
    EXPECT_EQ(model::display().MaskHeight(), -72);
    // 11 is one past the highest choice in the table above. SetMaskMode must leave the check marks
    // alone, so N1691 from the first click stays checked.
    model::display().SetMaskChoice(11);
    Form1->SetMaskMode();
    EXPECT_TRUE(Checked("N1691")) << "a choice outside the table changes no item";
}

TEST_F(PreviewCommands, SqueezeWaitsForALiveSourceAndItsRadioShowsWhatApplies)
{
    // The mode chosen and the squeeze applied are separate states. Without a live source the 4:3
    // choice is stored as mode 1 and checked in the menu, yet SqueezeMode43 stays false.
    model::live().SetLiveSourceOn(false);
    Click("N43Mode1");
    EXPECT_EQ(model::display().SqueezeMode(), 1);
    EXPECT_FALSE(model::display().SqueezeMode43());
    EXPECT_TRUE(Checked("N43Mode1")) << "the radio shows the choice, not the one before";
    Click("Anamorphic211");
    EXPECT_TRUE(model::display().SqueezeModeAnamorphic()) << "the anamorphic squeeze applies to every source";

    // The same item is clicked again after the source changes, because the squeeze is expected to
    // apply on that click. It also has to displace the anamorphic squeeze left on by the step
    // before.
    model::live().SetLiveSourceOn(true);
    Click("N43Mode1");
    EXPECT_TRUE(model::display().SqueezeMode43());
    EXPECT_FALSE(model::display().SqueezeModeAnamorphic());
    EXPECT_TRUE(Checked("N43Mode1"));
    Click("Off1");
    EXPECT_FALSE(model::display().SqueezeMode43());
    EXPECT_TRUE(Checked("Off1"));
}

TEST_F(PreviewCommands, SafeColorWarningChecksItsModeItem)
{
    // The off item comes last so that it has a mode to clear; placed first, it could pass without
    // doing anything.
    const struct {
        const char* item;
        quint8 mode;
    } cases[] = {{"Broadcast1", 1}, {"StillCameras1", 2}, {"off3", 0}};
    for (const auto& c : cases) {
        Click(c.item);
        EXPECT_EQ(SafeColorWarningMode, c.mode);
        EXPECT_TRUE(Checked(c.item));
    }
}

TEST_F(PreviewCommands, OnionLevelKeysNeedFramesInGrabberModeOrARotoscope)
{
    // With no frames the command is ignored, so the index stays at the 0 set here instead of
    // moving to 2.
    model::frames().SetSequenceFrameCount(0);
    f_windowMIX->SetOnionIndex(0);
    Click("OnionSkinLevel31");
    EXPECT_EQ(f_windowMIX->OnionIndex(), 0);

    model::frames().SetSequenceFrameCount(2);
    const struct {
        const char* item;
        int index;
        // A pointer to member lets the table name the button, which is then looked up in
        // f_windowMIX on each round.
        QToolButton* Tf_windowMIX::*button;
    } cases[] = {{"OnionSkinLevel11", 0, &Tf_windowMIX::lsb_ol1}, {"OnionSkinLevel31", 2, &Tf_windowMIX::lsb_ol3},
                 {"OnionSkinLevelCustom1", 5, &Tf_windowMIX::lsb_olC}};
    for (const auto& c : cases) {
        Click(c.item);
        EXPECT_EQ(f_windowMIX->OnionIndex(), c.index) << c.item;
        EXPECT_TRUE((f_windowMIX->*c.button)->isChecked()) << c.item;
        // The index counts from 0 and the level from 1, so OnionSkinLevel31 gives index 2 and
        // level 3.
        EXPECT_EQ(model::display().OnionLevel(), c.index + 1);
    }
    // The two frames are still there, so only the mode can block this key. The index keeps the 5
    // left by OnionSkinLevelCustom1, where a working key would have made it 1.
    model::project().SetMode(1);
    Click("OnionSkinLevel21");
    EXPECT_EQ(f_windowMIX->OnionIndex(), 5);
}

TEST_F(PreviewCommands, SwitchesFlipTheirControlAndItsStateButtonTogether)
{
    // The averaging command works only while its state button is enabled, so it has to be enabled
    // before the loop; the end of the test checks the disabled case.
    f_windowMIX->b_st_average->setEnabled(true);
    const struct {
        const char* item;
        QAbstractButton* control;
        QAbstractButton* state;
    } cases[] = {
        {"AutoHalfmix1", f_windowMIX->cb_ahm, f_windowMIX->b_st_auto},
        {"LiveMix1", f_windowMIX->cb_live, f_windowMIX->b_st_live},
        {"ToggleChromaKey1", f_keyer->cb_keyer, f_windowMIX->b_st_chr},
        {"ToggleAverage1", f_averager->cb_averager, f_windowMIX->b_st_average},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // The starting state is read rather than assumed, and the second click restores it, so
        // each row leaves the switches as it found them.
        const bool before = c.control->isChecked();
        Click(c.item);
        EXPECT_EQ(c.control->isChecked(), !before);
        EXPECT_EQ(c.state->isChecked(), !before);
        Click(c.item);
        EXPECT_EQ(c.control->isChecked(), before);
        EXPECT_EQ(c.state->isChecked(), before);
    }
    // One click each leaves these two switches changed, so the model and the menu mark are
    // compared with the control's new state.
    Click("LiveMix1");
    EXPECT_EQ(model::captureSetup().LiveMixOn(), f_windowMIX->cb_live->isChecked());
    Click("AutoHalfmix1");
    EXPECT_EQ(Checked("AutoHalfmix1"), f_windowMIX->cb_ahm->isChecked());

    f_windowMIX->b_st_average->setEnabled(false);
    const bool averaging = f_averager->cb_averager->isChecked();
    Click("ToggleAverage1");
    EXPECT_EQ(f_averager->cb_averager->isChecked(), averaging);
}

TEST_F(PreviewCommands, ChecksFlipOnceAndTheAnaglyphKeepsOneState)
{
    // One click must change the mark exactly once. If an item toggled itself and its handler
    // toggled it again, the two would cancel out and this would fail.
    for (const char* item : {"Rotate1801", "FlipHorizontal1", "BlackWhitePreview1", "ShowAudioscopeHint1",
                             "ShowLipsyncInfo1"}) {
        const bool before = Checked(item);
        Click(item);
        EXPECT_NE(Checked(item), before) << item;
    }
    // The gain window's own check switched there: the menu item follows it, and the command flips both.
    f_evfgain->cb_3dAna->setChecked(true);
    EXPECT_TRUE(Checked("N3DAnaglyphPreviewToggle1"));
    Click("N3DAnaglyphPreviewToggle1");
    EXPECT_FALSE(f_evfgain->cb_3dAna->isChecked());
    EXPECT_FALSE(Checked("N3DAnaglyphPreviewToggle1"));
    Click("N3DAnaglyphPreviewToggle1");
    EXPECT_TRUE(f_evfgain->cb_3dAna->isChecked());
    EXPECT_TRUE(Checked("N3DAnaglyphPreviewToggle1"));
}

TEST_F(PreviewCommands, SourceCommandsOfDisabledButtonsDoNothing)
{
    // A source command acts through its button in the mix window, so disabling the button blocks
    // the menu command too. Both the live flag and the current stream have to survive the two
    // clicks.
    for (QToolButton* b : {f_windowMIX->b_live3, f_windowMIX->b_folder4})
        b->setEnabled(false);
    const bool live = model::live().LiveSourceOn();
    const int stream = model::streams().CurrentVideoStream();
    Click("ShowV3Source1");
    Click("ShowF4Source1");
    EXPECT_EQ(model::live().LiveSourceOn(), live);
    EXPECT_EQ(model::streams().CurrentVideoStream(), stream);
}

// Choosing a live stream names its device in the capture window's caption, a stream of device "0" none.
TEST_F(PreviewCommands, TheLiveSourceShownIsNamedInTheCaptureWindowsCaption)
{
    const struct {
        int stream;
        QString device, caption;
    } cases[] = {
        {0, "HD Webcam", "Source: HD Webcam"},
        {1, "Capture 2", "Source: Capture 2"},
        {0, "0", "Source: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.toStdString());
        // The caption is reset to a folder's on each round, so a caption left from the round
        // before cannot pass for a new one.
        f_camera->setWindowTitle("Source: folder");
        model::streams().SetCurrentVideoStream(c.stream);
        model::streams().SetVideoDeviceName(c.stream, c.device);
        f_windowMIX->SelectLiveSource();
        EXPECT_EQ(f_camera->windowTitle().toStdString(), c.caption.toStdString());
        EXPECT_TRUE(model::live().LiveSourceOn());
    }
}

TEST_F(PreviewCommands, SplitViewSwitchesTheFrameFolderAndTheRefreshItem)
{
    // The live source decides which folder the split view uses: off, it is the folder split
    // view's; on, as in the next test, it is the video one's.
    model::live().SetLiveSourceOn(false);
    model::folders().SetFolderSplitViewFolder(testkit::TestFolder() + "SplitF/");
    Click("SplitView1");
    EXPECT_TRUE(Checked("SplitView1"));
    EXPECT_EQ(model::folders().FrameFolder(), model::folders().FolderSplitViewFolder());
    EXPECT_FALSE(model::live().LiveStreamRunning());
    EXPECT_FALSE(Form1->MenuItem(mainmenu::id::RefreshVideoSplit1)->isEnabled());
    Click("SplitView1");
    EXPECT_FALSE(Checked("SplitView1"));
}

TEST_F(PreviewCommands, SplitViewOffFindsTheLiveStreamStillRunning)
{
    // The device list is set before the capture device is opened. The part after "Card=" has the
    // form of FFmpeg's color source, a red 64x48 picture at 25 frames a second, so no hardware is
    // needed.
    qputenv("ZOETRIX_VIDEO_DEVICES", "Card=color=c=red:size=64x48:rate=25");
    f_properties->rb_video->setChecked(true);
    model::captureSetup().SetCurrentDeviceName("Card");
    f_camera->OpenCaptureDevice();
    // The running stream is what split view must hold back and then find again, so the test stops
    // here if the device did not open.
    ASSERT_TRUE(model::live().LiveStreamRunning());
    model::live().SetLiveSourceOn(true);
    model::folders().SetVideoSplitViewFolder(testkit::TestFolder() + "SplitV/");
    Click("SplitView1");
    ASSERT_TRUE(Checked("SplitView1"));
    EXPECT_EQ(model::folders().FrameFolder(), model::folders().VideoSplitViewFolder());
    EXPECT_FALSE(model::live().LiveStreamRunning()) << "the live pictures are held back";
    Click("SplitView1");
    ASSERT_FALSE(Checked("SplitView1"));
    EXPECT_TRUE(model::live().LiveStreamRunning()) << "the device never stopped";

    // Without a device split view leaves no stream running.
    f_camera->StopVideoGraph();
    model::live().SetLiveSourceOn(false);
    Click("SplitView1");
    Click("SplitView1");
    EXPECT_FALSE(model::live().LiveStreamRunning());
}

// The split view takes each stream's own picture once the stream is shown and has had its time, never
// the picture that was there before: the averaged frames of a video device, a live-view camera's picture
// after a wait that goes on from the event loop with the step held.
TEST_F(PreviewCommands, TheVideoSplitViewTilesThePictureOfEachStream)
{
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 4 && std::abs(a.green() - b.green()) < 4 &&
               std::abs(a.blue() - b.blue()) < 4;
    };
    const QColor colours[] = {Qt::red, Qt::blue};
    int frames = 0;
    // Each query reports one more frame than the last, so code that waits for newly averaged
    // frames always sees progress.
    f_averager->FrameCount = [&frames] { return ++frames; };
    f_averager->CurrentFrame = [&colours] {
        QImage picture(64, 48, QImage::Format_BGR888);
        // The picture depends on the stream current at the moment of the call, red for 0 and blue
        // for 1. A tile taken before its stream was switched to would therefore show the wrong
        // colour.
        picture.fill(colours[std::clamp(model::streams().CurrentVideoStream(), 0, 1)]);
        return picture;
    };
    f_camera->EVFBitmap = QImage(64, 48, QImage::Format_RGB32);
    f_camera->EVFBitmap.fill(Qt::yellow);
    f_properties->rb_video->setChecked(true);
    for (const bool camera : {false, true}) {
        // The camera round needs a wait longer than zero, so that composing is still unfinished
        // when the call returns and the held step can be seen.
        platform::SetDelayScale(camera ? 0.01 : 0);
        model::live().SetDslrSource(camera);
        model::streams().SetVideoStreamCount(2);
        model::streams().SetCurrentVideoStream(1);
        model::display().SetCaptureSize(64, 48);
        model::live().SetLiveSourceOn(true);
        QImage before(64, 48, QImage::Format_BGR888);
        before.fill(Qt::green);
        // Green stands for the picture from before composing; if it turned up in a tile, the
        // stream's own picture had not been waited for.
        model::live().SetImage1(before);
        bool composed = false;
        Form1->ComposeVideoSplitView([&composed] { composed = true; });
        if (camera) {
            EXPECT_FALSE(composed) << "the camera's wait goes on from the event loop";
            EXPECT_TRUE(model::busy().StepRunning());
        }
        ASSERT_TRUE(Until([&composed] { return composed; })) << camera;
        platform::SetDelayScale(0);
        EXPECT_FALSE(model::busy().StepRunning()) << camera;
        EXPECT_EQ(model::streams().CurrentVideoStream(), 1) << "the stream shown before";
        EXPECT_FALSE(model::display().SplitViewComposing());
        const QImage& tiled = model::live().Image1();
        ASSERT_EQ(tiled.size(), QSize(64, 48)) << camera;
        // The two tiles lie side by side, so x 16 and x 48 are the middles of the left and right
        // halves of the 64 wide picture. Both are yellow in the camera round, since EVFBitmap is
        // the same for either stream.
        EXPECT_TRUE(near(tiled.pixelColor(16, 24), camera ? QColor(Qt::yellow) : colours[0])) << camera;
        EXPECT_TRUE(near(tiled.pixelColor(48, 24), camera ? QColor(Qt::yellow) : colours[1])) << camera;
        // A 64x48 picture narrowed to 32 keeps its shape at 24 rows, which leaves 12 above and
        // below when centred; row 4 lies in that upper band.
        EXPECT_EQ(tiled.pixelColor(16, 4), QColor(Qt::black)) << "above the tiles";
    }
}

TEST(AudioscopeHint, TheNoteOfTheFrameHeardNow)
{
    const QStringList notes{"", "ah", " "};
    const mixpicture::TextOverlay hint = mixpicture::AudioscopeHint(notes, 1, 720, 576, false);
    EXPECT_TRUE(hint.shown);
    // The note is padded with a space on each side. Its place, 39 and 31, lies 3 pixels inside the
    // 36 and 28 safe margins that the mask test expects for the same 720x576 size.
    EXPECT_EQ(hint.text, " ah ");
    EXPECT_EQ(hint.x, 39);
    EXPECT_EQ(hint.y, 31);
    EXPECT_EQ(hint.pixelSize, mixpicture::PointsToPixels(20));
    EXPECT_TRUE(hint.solid);
    EXPECT_EQ(mixpicture::AudioscopeHint(notes, 1, 720, 576, true).color, 0xFF0000u);
    // Frames -1 and 3 lie outside the three notes and must be refused without reading past the
    // list, and the note of frame 2 is only a space, which counts as no note.
    for (const qint64 frame : {qint64(-1), qint64(0), qint64(2), qint64(3)})
        EXPECT_FALSE(mixpicture::AudioscopeHint(notes, frame, 720, 576, false).shown) << frame;
}

}  // namespace
