/*
 * The first tests pass plain numbers to the functions that decide presets, faces, strips and
 * captions. The rest drive the mix window in the running program, by clicks, direct handler calls
 * or changes to the model, and check the effect in widgets, model values and pixels. A picture is
 * made either by a full render through t_Grabber2Timer or by BuildOnionPicture, which prepares the
 * stored side alone. Windows and model are reached through globals, so a test sets up the state it
 * depends on first, and a dialog's answer has to be prepared before the call that opens it.
 */
#include "model/frame_list.h"
#include "model/holds.h"
#include "playback/mix_window.h"

#include "app/forms.h"
#include "app/main_window.h"
#include "capture/capture_window.h"
#include "capture/frame_average_window.h"
#include "core/dialog_responder.h"
#include "core/image_file_io.h"
#include "core/image_routines.h"
#include "model/capture_streams.h"
#include "model/display.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/options.h"
#include "model/program_state.h"
#include "playback/chroma_key_window.h"
#include "playback/mix_controls.h"
#include "playback/mix_picture.h"
#include "playback/onion_settings_window.h"
#include "playback/transport_panel_window.h"
#include "project/settings_window.h"
#include "tests/support/open_project.h"
#include "timeline/audio_track_window.h"
#include "tests/playback/mix_window_fixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

using myDialogs::Responder;
using namespace mixcontrols;

// --- What the controls decide

TEST(MixControls, PresetsFollowTheGuardTheSliderAndTheDifferenceKey)
{
    struct Case {
        Preset preset;
        bool guard, slider, difference, applies;
    };
    // Guard and slider must both be on for a preset to apply. The difference key then blocks the
    // others tried here but lets HalfMix through, as the fifth row shows against the fourth, sixth
    // and seventh.
    const Case cases[] = {
        {FullStored, true, true, false, true},  {FullStored, false, true, false, false},
        {FullStored, true, false, false, false}, {FullStored, true, true, true, false},
        {HalfMix, true, true, true, true},      {MoreLive, true, true, true, false},
        {FullLive, true, true, true, false},    {HalfMix, false, true, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PresetApplies(c.preset, c.guard, c.slider, c.difference), c.applies) << c.preset;
    // The values are quarters of 256, from 0 for stored to the live end, where 256 is cut to 255
    // because that is the slider's maximum.
    EXPECT_EQ(PresetMixValue(FullStored), 0);
    EXPECT_EQ(PresetMixValue(MoreStored), 64);
    EXPECT_EQ(PresetMixValue(HalfMix), 128);
    EXPECT_EQ(PresetMixValue(MoreLive), 192);
    EXPECT_EQ(PresetMixValue(FullLive), 255);
}

TEST(MixControls, CustomValuesStopAtSixAndNinetyNine)
{
    // A step past either end returns the end itself, so 6 - 1 stays 6 and 99 + 1 stays 99.
    EXPECT_EQ(StepCustom(6, -1), 6);
    EXPECT_EQ(StepCustom(99, +1), 99);
    EXPECT_EQ(StepCustom(10, +1), 11);
    EXPECT_EQ(CustomFaceUp(10), 9);
    EXPECT_EQ(CustomFaceDown(10), 108);
}

TEST(MixControls, DisplayFitsThePanelKeepingProportions)
{
    // 720x576 has the ratio 1.25, so the height of 600 allows a width of 750, and the 50 pixels
    // left over are split into 25 on each side. In the square panel the width limits instead: 800
    // / 1.25 = 640, with 80 above and below.
    EXPECT_EQ(FitPicture({800, 600}, {720, 576, 0}), QRect(25, 0, 750, 600));
    EXPECT_EQ(FitPicture({800, 800}, {720, 576, 0}), QRect(0, 80, 800, 640));
    // The margin comes off the width first: 800 - 4 = 796, then 796 * 1080 / 1920 = 447.75, cut to
    // 447. The offsets are halves of the remainder, (800 - 796) / 2 = 2 and (600 - 447) / 2 = 76,
    // also cut.
    EXPECT_EQ(FitPicture({800, 600}, {1920, 1080, 4}), QRect(2, 76, 796, 447));
    // The two heights passed in belong to width 720: 405 is 9/16 of it and 540 is 3/4. The first
    // two flags pick one of them, while the third halves the real height, 576 to 288. The first
    // one also brings a margin of 4.
    const DisplaySize squeezed = DisplayPictureSize(true, false, false, 720, 576, 405, 540);
    EXPECT_EQ(squeezed.height, 405);
    EXPECT_EQ(squeezed.margin, 4);
    EXPECT_EQ(DisplayPictureSize(false, true, false, 720, 576, 405, 540).height, 540);
    EXPECT_EQ(DisplayPictureSize(false, false, true, 720, 576, 405, 540).height, 288);
}

TEST(MixControls, DirectionMarkKeepsItsLastValueForTheSameFrame)
{
    EXPECT_EQ(DirectionMark(3, 4, ""), "< ");
    EXPECT_EQ(DirectionMark(5, 4, "< "), "> ");
    // Equal numbers give no direction, so the third argument comes back unchanged, even when it is
    // empty.
    EXPECT_EQ(DirectionMark(4, 4, "< "), "< ");
    EXPECT_EQ(DirectionMark(4, 4, ""), "");
}

TEST(MixControls, RangeStripSplitsTheTrackAtTheRange)
{
    using S = std::vector<Segment>;
    // One pixel is kept free at each end, so 102 leaves 100, or 10 for each of 10 frames. Frames 1
    // and 2 lie before the range and take 1 to 21; frames 3 to 10 take 21 to 101.
    EXPECT_EQ(RangeStrip(102, 10, 3, 10, false, 0x123456),
              S({{1, 21, 1, 0x123456}, {21, 101, 1, kRangeGreen}}));
    // A range from the first frame still yields a leading segment, of zero width, so the range is
    // the second entry here too. It ends at 1 + 4 * 10 = 41, and nothing is drawn for the frames
    // after it.
    EXPECT_EQ(RangeStrip(102, 10, 1, 4, true, 0x123456),
              S({{1, 1, 1, 0x123456}, {1, 41, 1, kRangeLowMemory}}));
    // With no frames there is no width per frame to work out, so the strip has to be empty.
    EXPECT_TRUE(RangeStrip(102, 0, 1, 1, false, 0).empty());
}

TEST(MixControls, BookmarkStripShowsSelectedRows)
{
    using S = std::vector<Segment>;
    // The strip also leaves a pixel free at each end. Width 12 gives 10 pixels, two for each of 5
    // frames. Width 6 gives 4 pixels for 8 frames, so they show rows 0, 2, 4 and 6, and the
    // selected first and seventh rows light the outer two.
    const quint32 on = kBookmarkSelected, off = kBookmarkPlain;
    // Fewer frames than pixels: one segment per frame.
    EXPECT_EQ(BookmarkStrip(12, 5, {false, true, false, false, true}),
              S({{1, 3, 17, off}, {3, 5, 17, on}, {5, 7, 17, off}, {7, 9, 17, off}, {9, 11, 17, on}}));
    // More frames than pixels: one pixel each, showing the row of its share.
    EXPECT_EQ(BookmarkStrip(6, 8, {true, false, false, false, false, false, true, false}),
              S({{1, 2, 17, on}, {2, 3, 17, off}, {3, 4, 17, off}, {4, 5, 17, on}}));
    // Frames past the rows take the last row; without rows nothing is selected.
    EXPECT_EQ(BookmarkStrip(5, 3, {true}), S({{1, 2, 17, on}, {2, 3, 17, on}, {3, 4, 17, on}}));
    EXPECT_EQ(BookmarkStrip(5, 1, {}), S({{1, 4, 17, off}}));
    // Width 2 has no pixels left between the two ends, so nothing is drawn although there are
    // frames.
    EXPECT_TRUE(BookmarkStrip(2, 3, {true}).empty());
}

TEST(MixControls, CaptionAndSourceFaces)
{
    // The proxy and display parts appear only when their sizes are given; empty ones leave no
    // label behind.
    EXPECT_EQ(MixCaption("walk", "3", "V1", {720, 576}, {}, {}),
              "Mix window - walk (Grabbed frames: 3) - V1: 720x576");
    EXPECT_EQ(MixCaption("walk", "3", "F2", {720, 480}, {360, 240}, {500, 333}),
              "Mix window - walk (Grabbed frames: 3) - F2: 720x480    Proxy: 360x240    Display: 500x333");
    EXPECT_EQ(LiveSourceFaces(1, 3).up, 62);
    EXPECT_EQ(LiveSourceFaces(1, 2).down, 70);
    // State 0 gives -1 here where the other states give a face number.
    EXPECT_EQ(LiveSourceFaces(0, 0).up, -1);
    EXPECT_EQ(FolderButtonResetFaces(3).up, 22);
    EXPECT_EQ(FolderButtonResetFaces(3).down, 50);
    EXPECT_EQ(MonitorUnderCursor(100, 0, 1920), 0);
    EXPECT_EQ(MonitorUnderCursor(2000, 0, 1920), 1);
}

// --- The window in the running program

class MixWindow : public testkit::MixWindowFixture {
protected:
    static int Asked(const QString& prefix)
    {
        int count = 0;
        // The comparison adds 1 or 0. Matching by prefix lets a test count a message without
        // repeating all of its text, and the record covers the whole test because it is cleared
        // only in TearDown.
        for (const auto& box : Responder().AskedBoxes())
            count += box.text.startsWith(prefix);
        return count;
    }
};

TEST_F(MixWindow, LayoutHasTheControlsWithTheirCaptionsAndDefaults)
{
    EXPECT_EQ(mix->b_0->text(), "Full Stored");
    EXPECT_EQ(mix->b_25->text(), "More Stored");
    EXPECT_EQ(mix->b_50->text(), "Half Mix");
    EXPECT_EQ(mix->b_75->text(), "More Live");
    EXPECT_EQ(mix->b_100->text(), "Full Live");
    EXPECT_EQ(mix->cb_difference->text(), "Diff.");
    // A disabled button ignores click(), though setChecked still works on it, which matters to
    // tests that switch this box or b_autograb.
    EXPECT_FALSE(mix->cb_difference->isEnabled());
    EXPECT_TRUE(mix->cb_safe->isChecked());
    EXPECT_TRUE(mix->cb_ahm->isChecked());
    EXPECT_TRUE(mix->cb_live->isChecked());
    EXPECT_EQ(mix->se->value(), 255);
    EXPECT_EQ(mix->tb->maximum(), 255);
    EXPECT_EQ(mix->rs_onionOpacity->value(), 50);
    EXPECT_EQ(mix->l_opacity->text(), "50 %");
    EXPECT_EQ(mix->lsb_HoldC->text(), "10");
    EXPECT_EQ(mix->l_currSeqFrame->text(), "-");
    EXPECT_EQ(mix->l_currSeqTC->text(), "00:00:00:00 [25]");
    EXPECT_FALSE(mix->b_autograb->isEnabled());
    EXPECT_EQ(mix->rg_onion->buttons().size(), 6);
    EXPECT_EQ(mix->OnionIndex(), 0);
    EXPECT_FALSE(mix->Mask1->isEnabled());
    EXPECT_EQ(mix->rsb_cHold->toolTip(), "Sets custom Hold value");
    EXPECT_EQ(mix->rsb_osl->toolTip(), "Sets custom Onion Skin Level");
}

TEST_F(MixWindow, OnlyTheTransportModeInEffectLooksPressed)
{
    QToolButton* const modes[] = {mix->mi_pause, mix->mi_playRev, mix->mi_play, mix->mi_playLoop, mix->mi_playPP};
    // Collecting every pressed button, not just the expected one, makes the comparison fail as
    // well when an earlier mode stays pressed.
    const auto pressed = [&] {
        QStringList names;
        for (QToolButton* b : modes)
            if (b->isChecked())
                names << b->objectName();
        return names;
    };
    mix->mi_playPPClick();
    EXPECT_EQ(pressed(), QStringList{"mi_playPP"});
    mix->mi_playLoopClick();
    EXPECT_EQ(pressed(), QStringList{"mi_playLoop"});
    mix->mi_pauseClick();
    EXPECT_EQ(pressed(), QStringList{"mi_pause"}) << "a stop leaves only Pause pressed";
    // Going to the end after reverse play must release the reverse button and leave mi_play as the
    // one pressed.
    mix->mi_playRevClick();
    mix->mi_playEndClick();
    EXPECT_EQ(pressed(), QStringList{"mi_play"});
}

TEST_F(MixWindow, PresetsDoNothingWithoutFrames)
{
    // The count alone decides here. Both controls keep 255, their value at full live, so neither
    // click got through.
    model::frames().SetSequenceFrameCount(0);
    mix->b_0->click();
    mix->b_50->click();
    EXPECT_EQ(mix->se->value(), 255);
    EXPECT_EQ(mix->tb->value(), 255);
}

TEST_F(MixWindow, FullStoredShowsTheStoredFrameAndFullLiveTheLiveOne)
{
    WriteFrame("a.bmp", QColor(0, 0, 200));
    Frames({"a.bmp"});
    model::live().SetLiveSourceOn(false);
    mix->cb_safe->setChecked(false);
    mix->b_0->click();
    EXPECT_EQ(mix->tb->value(), 0);
    // 0x0000C8 is blue 200. At mix 0 the stored picture must reach both the stored buffer and the
    // shown picture without any change of colour.
    EXPECT_EQ(Form1->fi_shot.pixel(20, 15) & 0xFFFFFF, 0x0000C8u);
    EXPECT_EQ(Form1->RenderFailures, 0);
    EXPECT_EQ(Shown(), 0x0000C8u);
    mix->b_100->click();
    EXPECT_EQ(mix->tb->value(), 255);
    // The expected pixel is made with the same blend at 255 instead of being written as red 200,
    // so rounding inside the blend cannot make the comparison fail.
    QImage expected(40, 30, QImage::Format_BGR888);
    ASSERT_TRUE(BlendNormal(expected, Form1->fi_main, Form1->fi_shot, 255));
    EXPECT_EQ(Shown(), expected.pixel(20, 15) & 0xFFFFFF);
}

TEST_F(MixWindow, AWavImportedIntoTheProjectShowsTheMixAtFullLive)
{
    WriteFrame("a.bmp", QColor(0, 0, 200));
    Frames({"a.bmp"});
    model::live().SetLiveSourceOn(false);
    // Starting from 0 gives the final check its meaning: the slider can only stand at 255 because
    // the import moved it.
    mix->b_0->click();
    ASSERT_EQ(mix->tb->value(), 0);
    testkit::OpenProject(testkit::MakeFolder(testkit::TestFolder() + "film"));
    // The file lies outside the project folder, so finding it under Audio/ proves that it was
    // copied. In 8-bit WAV data 0x80 is silence, and 8000 samples at 8000 Hz last one second.
    const QString wav = testkit::TestFolder() + "elsewhere/take.wav";
    testkit::WriteFile(wav, testkit::WavFile(1, 8, 8000, QByteArray(8000, '\x80')));
    Responder().SetFileAnswer("Open File", wav);
    f_audioscope->sp_openClick();
    EXPECT_TRUE(QFileInfo::exists(model::project().ProjectFolder() + "Audio/take.wav"));
    EXPECT_EQ(mix->tb->value(), 255);
}

TEST_F(MixWindow, WithTheDifferenceKeyOnlyHalfMixChangesTheMix)
{
    // The frame is listed but never written, which is enough because only the slider values are
    // checked.
    Frames({"a.bmp"});
    mix->cb_difference->setChecked(true);
    mix->b_0->click();
    EXPECT_EQ(mix->se->value(), 255);
    mix->b_50->click();
    EXPECT_EQ(mix->se->value(), 128);
}

TEST_F(MixWindow, CustomOnionLevelAndHoldStopAtTheirLimits)
{
    // From 98 the first click reaches 99 and the other two must change nothing. The button's text
    // and the onion settings window have to follow the model.
    model::display().SetOnionCustomLevel(98);
    for (int i = 0; i < 3; ++i)
        mix->rsb_osl->up->click();
    EXPECT_EQ(model::display().OnionCustomLevel(), 99);
    EXPECT_EQ(mix->lsb_olC->text(), "99");
    EXPECT_EQ(f_onionSets->rse_onionCL->value(), 99);
    model::holds().SetHoldCustomFrames(7);
    // Choosing the custom hold first makes the hold in effect follow the custom value, so stepping
    // from 7 down to 6 shows in both. Choosing Hold 3 afterwards replaces the one in effect.
    mix->lsb_HoldC->click();
    for (int i = 0; i < 3; ++i)
        mix->rsb_cHold->down->click();
    EXPECT_EQ(model::holds().HoldCustomFrames(), 6);
    EXPECT_EQ(model::holds().HoldFrames(), 6);
    mix->lsb_Hold3->click();
    EXPECT_EQ(model::holds().HoldFrames(), 3);
}

TEST_F(MixWindow, HeldFramesMakeOneLayerAndDeepLevelsAreLabelled)
{
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        WriteFrame(name, QColor(10, 20, 30));
    // The three held copies of a.bmp count as one layer. Three layers back from frame 5 are
    // therefore c, b and a; counting list entries instead would give c, b and a without needing to
    // skip, but a fourth layer would repeat a.
    Frames({"a.bmp", "a.bmp", "a.bmp", "b.bmp", "c.bmp"});
    mix->se->setValue(128);
    // Setting the label to "-" beforehand gives the last check a known text to find again once the
    // build has used the label.
    mix->UpdateFrameDisplay(0, 0);  // the label shows no frame
    ASSERT_TRUE(Form1->BuildOnionPicture(Form1->fi_shot, model::frames().lb_files(), 3, 5));
    EXPECT_EQ(Form1->lb_oskin, (QStringList{"c.bmp", "b.bmp", "a.bmp"}));
    EXPECT_EQ(mix->l_currSeqFrame->text(), "-") << "the label gets its text back";
}

TEST_F(MixWindow, TheStoredSideIsNotRebuiltWhenOnlyLiveIsShown)
{
    WriteFrame("a.bmp", QColor(10, 20, 30));
    Frames({"a.bmp"});
    // The odd colour marks the buffer: 0x010203 still being there after a successful build means
    // that nothing was drawn into it. With the keyer on, the same call has to overwrite it even
    // though the slider is still at 255.
    Form1->fi_shot.fill(QColor(1, 2, 3));
    mix->se->setValue(255);
    ASSERT_TRUE(Form1->BuildOnionPicture(Form1->fi_shot, model::frames().lb_files(), 1, 1));
    EXPECT_EQ(Form1->fi_shot.pixel(0, 0) & 0xFFFFFF, 0x010203u);
    f_keyer->cb_keyer->setChecked(true);  // the keyer shows the stored side
    ASSERT_TRUE(Form1->BuildOnionPicture(Form1->fi_shot, model::frames().lb_files(), 1, 1));
    EXPECT_NE(Form1->fi_shot.pixel(20, 15) & 0xFFFFFF, 0x010203u);
}

TEST_F(MixWindow, TheSizeWarningOpensOncePerSequence)
{
    WriteFrame("a.bmp", QColor(10, 20, 30), {64, 48});
    Frames({"a.bmp"});
    // The stored side must be part of the mix, or the 64x48 frame might not be loaded and compared
    // with the 40x30 capture size.
    mix->se->setValue(128);
    model::display().SetWidthLimit(4000);
    // The flag is what limits the warning to one. It is cleared here so that the first build asks,
    // and the second build finds it set.
    model::display().SetSizeCheckDone(false);
    Responder().SetAnswer("Different Capture and Sequence picture size!", myDialogs::mbOK);
    ASSERT_TRUE(Form1->BuildOnionPicture(Form1->fi_shot, model::frames().lb_files(), 1, 1));
    ASSERT_TRUE(Form1->BuildOnionPicture(Form1->fi_shot, model::frames().lb_files(), 1, 1));
    EXPECT_EQ(Asked("Different Capture and Sequence picture size!  (cap: 40x30, seq: 64x48)"), 1);
    EXPECT_TRUE(model::display().SizeCheckDone());
}

TEST_F(MixWindow, AMissingFrameIsReportedToTheCaller)
{
    Frames({"gone.bmp"});
    // Below 255 the stored side is needed, so the build really has to look for the file.
    mix->se->setValue(128);
    EXPECT_FALSE(Form1->BuildOnionPicture(Form1->fi_shot, model::frames().lb_files(), 1, 1));
}

TEST_F(MixWindow, TheRenderForcesTheFirstOnionItemWithoutRunningItsHandler)
{
    mix->cb_difference->setChecked(true);
    mix->SetOnionIndex(3);
    // Item 3 stands for level 4, since the items count from 0. The render moves the selection to
    // item 0; had the handler run, the level would have dropped to 1.
    model::display().SetOnionLevel(4);
    Form1->t_Grabber2Timer();
    EXPECT_EQ(mix->OnionIndex(), 0);
    EXPECT_EQ(model::display().OnionLevel(), 4) << "the onion handler did not run inside the render";
}

// The play slider's face shows the mode as it changes, whoever changes it; modes without a picture keep
// the face, and with the option off the plain face stays.
TEST_F(MixWindow, ThePlaySlidersFaceFollowsTheMode)
{
    const auto face = [this] { return mix->sl_play->property("faceNormal").toInt(); };
    f_properties->cb_progBut->setChecked(true);
    const struct {
        int mode;
        int face;
    } steps[] = {{1, 2}, {2, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 6}, {0, 1}};
    // Mode 7 has no picture of its own, so it keeps face 6 from the mode before it. This makes the
    // order of the steps matter.
    for (const auto& s : steps) {
        model::project().SetMode(quint8(s.mode));
        EXPECT_EQ(face(), s.face) << s.mode;
    }

    // Markers mode through its command; its end saves the drawing into the project.
    model::project().Commit({testkit::TestFolder(), testkit::TestFolder(), "p", testkit::TestFolder() + "p.kvo"});
    Form1->NewMarker1Click();
    EXPECT_EQ(face(), 5);
    mix->b_markerEnd->click();
    EXPECT_EQ(face(), 1);

    // Face 0 is the plain one. Mode 1 would give face 2 with the option on.
    f_properties->cb_progBut->setChecked(false);
    model::project().SetMode(1);
    EXPECT_EQ(face(), 0);
}

TEST_F(MixWindow, AGridStepOfZeroStillRenders)
{
    // A step of 0 could divide by zero or never advance along the picture, so the render has to
    // cope with it and still count no failure.
    model::display().SetGrid(0, -4, model::display().GridColor());
    Form1->MenuItem(mainmenu::id::ShowGrid1)->setChecked(true);
    Form1->t_Grabber2Timer();
    EXPECT_EQ(Form1->RenderFailures, 0);
}

TEST_F(MixWindow, ARenderThatKeepsFailingStopsRebuildingAfterAFewTries)
{
    for (int i = 0; i < 6; ++i) {
        // The empty image is set again on each pass because a failed render may have rebuilt the
        // bitmaps, which would let the next one succeed and break the run of failures.
        model::live().SetImage1(QImage());  // nothing to render from
        Form1->t_Grabber2Timer();
    }
    EXPECT_EQ(Form1->RenderFailures, 6);
    // Once the bitmaps exist again, one good render brings the failure count back to 0.
    Form1->CreateBitmaps();
    Form1->t_Grabber2Timer();
    EXPECT_EQ(Form1->RenderFailures, 0);
}

TEST_F(MixWindow, SwitchingToAFolderSourceTurnsTheSqueezeOff)
{
    model::display().SetSqueezeMode169(true);
    model::display().SetSqueezeMode43(true);
    // Preview sizes are kept per folder stream, and index 1 belongs to the second folder button.
    // Its 64x48 must replace the fixture's 40x30 as the capture size.
    model::display().SetPreviewSize(1, 64, 48);
    mix->b_folder2->click();
    EXPECT_FALSE(model::display().SqueezeMode169());
    EXPECT_FALSE(model::display().SqueezeMode43());
    EXPECT_FALSE(model::live().LiveSourceOn());
    EXPECT_FALSE(mix->cb_live->isChecked());
    EXPECT_EQ(model::streams().CurrentFolderStream(), 1);
    EXPECT_EQ(model::display().CaptureWidth(), 64);
    EXPECT_EQ(model::display().SafeMarginX(), 3);
}

// Nobody refreshes the caption: it follows the source and the stream shown as they change.
TEST_F(MixWindow, TheCaptionNamesTheSourceShownAsItChanges)
{
    const auto tag = [this] {
        const QString title = mix->windowTitle();
        // The last " - " is searched for because the project part of the title has separators and
        // a colon before it. From "... - V1: 720x576" the three separator characters are skipped
        // and the text up to the next colon, "V1", is returned.
        const qsizetype at = title.lastIndexOf(" - ");
        return at < 0 ? QString() : title.mid(at + 3, title.indexOf(':', at) - at - 3);
    };
    const struct {
        bool live;
        int video;
        int folder;
        const char* tag;
    } cases[] = {{true, 2, 0, "V3"}, {true, 0, 0, "V1"}, {false, 0, 0, "F1"}, {false, 0, 3, "F4"}, {true, 0, 3, "V1"}};
    // Streams count from 0 but the caption counts from 1, so video stream 2 reads V3. Both streams
    // are set in every row, and only the one belonging to the shown source may appear: the last
    // row has folder 3 and still reads V1.
    for (const auto& c : cases) {
        model::live().SetLiveSourceOn(c.live);
        model::streams().SetCurrentVideoStream(c.video);
        model::streams().SetCurrentFolderStream(c.folder);
        EXPECT_EQ(tag().toStdString(), c.tag) << mix->windowTitle().toStdString();
    }
    mix->b_folder2->click();
    EXPECT_EQ(tag().toStdString(), "F2") << mix->windowTitle().toStdString();
}

TEST_F(MixWindow, ALiveSourceWithoutADeviceIsRefused)
{
    // With the device list empty and the DSLR source off there is nothing the button could switch
    // to, so it has to ask and leave the live source off.
    Form1->m_captureDevs.clear();
    model::live().SetDslrSource(false);
    model::live().SetLiveSourceOn(false);
    Responder().SetAnswer("Please connect capture device first", myDialogs::mbOK);
    mix->b_live2->click();
    EXPECT_EQ(Asked("Please connect capture device first"), 1);
    EXPECT_FALSE(model::live().LiveSourceOn());
}

// The live buttons show the devices' states as they change, with nobody refreshing them; with a still
// source and no video reference the video streams have no devices, so a state set is taken back.
TEST_F(MixWindow, LiveButtonFacesFollowTheDeviceStates)
{
    model::OptionValues values = model::options().Values();
    values.source = model::Options::SourceKind::Video;
    values.cb_vRef = false;
    model::options().Set(values);
    // Two streams are needed for stream 1, shown on b_live2, to have a state at all.
    model::streams().SetVideoStreamCount(2);
    const struct {
        int stream;
        quint8 state;
    } cases[] = {{1, 3}, {1, 2}, {0, 1}, {0, 2}, {1, 1}};
    for (const auto& c : cases) {
        model::live().SetSourceDeviceState(c.stream, c.state);
        const QToolButton* button = c.stream == 0 ? mix->b_live : mix->b_live2;
        const Faces faces = LiveSourceFaces(c.stream, c.state);
        EXPECT_EQ(button->property("faceNormal").toInt(), faces.up) << c.stream << " " << int(c.state);
        EXPECT_EQ(button->property("faceDown").toInt(), faces.down) << c.stream << " " << int(c.state);
    }

    values.source = model::Options::SourceKind::Folder;
    model::options().Set(values);
    // The face is read after the source type changes, so that only the effect of the rejected
    // state is compared.
    const QVariant shown = mix->b_live2->property("faceNormal");
    model::live().SetSourceDeviceState(1, 2);
    EXPECT_EQ(model::live().SourceDeviceState(1), 0);
    EXPECT_EQ(mix->b_live2->property("faceNormal"), shown);
}

TEST_F(MixWindow, SafeButtonAndOverlayMenuSetTheChecks)
{
    mix->b_st_safe->click();
    // Button and check box are compared with each other instead of with a fixed value, so the test
    // holds whatever state they start in.
    EXPECT_EQ(mix->cb_safe->isChecked(), mix->b_st_safe->isChecked());
    mix->TitleSafe1->trigger();
    EXPECT_EQ(f_properties->cb_titlesafe->isChecked(), mix->TitleSafe1->isChecked());
}

TEST_F(MixWindow, AverageAndAutoGrabButtonsSetTheirWindowsChecks)
{
    mix->b_st_average->click();
    EXPECT_TRUE(f_averager->cb_averager->isChecked());
    mix->b_st_average->click();
    EXPECT_FALSE(f_averager->cb_averager->isChecked());

    // The button starts disabled, and a click on it would then do nothing.
    mix->b_autograb->setEnabled(true);
    mix->b_autograb->click();
    EXPECT_TRUE(f_camera->cb_autoPGrab->isChecked());
    EXPECT_TRUE(f_simplePanel->b_autograb->isChecked());

    // Stopping the folder auto-grab turns it off, whatever the button showed.
    f_properties->rb_folder->setChecked(true);
    // The stop has to clear the camera window's check and both buttons together, or one of them
    // would go on showing auto-grab as running.
    mix->StopFolderAutograb();
    EXPECT_FALSE(f_camera->cb_autoPGrab->isChecked());
    EXPECT_FALSE(mix->b_autograb->isChecked());
    EXPECT_FALSE(f_simplePanel->b_autograb->isChecked());
}

TEST_F(MixWindow, OnionButtonsSetTheLevel)
{
    Frames({"a.bmp"});
    WriteFrame("a.bmp", QColor(10, 20, 30));
    mix->lsb_ol3->click();
    // The third button is item 2 but level 3: items count from 0 and levels from 1.
    EXPECT_EQ(mix->OnionIndex(), 2);
    EXPECT_EQ(model::display().OnionLevel(), 3);
    model::project().SetMode(1);  // backgrounds mode leaves the level
    mix->lsb_ol5->click();
    EXPECT_EQ(model::display().OnionLevel(), 3);
}

}  // namespace

// Playback and export leave the live picture for the folder source only with the folder source type, their
// own Force Folder option checked and the live source shown.
TEST_F(MixWindow, PlaybackAndExportForceTheFolderSourceOnlyWhenAsked)
{
    struct Case {
        bool folderType;
        bool option;
        bool live;
        bool switched;
    };
    // The first row is the only one that switches; each of the others turns off exactly one of the
    // three conditions.
    const Case cases[] = {
        {true, true, true, true}, {false, true, true, false}, {true, false, true, false}, {true, true, false, false}};
    struct Force {
        const char* option;
        std::function<void()> force;
    };
    Tf_windowMIX* window = mix;
    // Each option is paired with its own call. The playback option is left checked by the last
    // playback row, so the export row with its option off also shows that export does not go by
    // the playback option.
    const Force forces[] = {{"ForceFolderPlayback1", [window] { window->ForceFolderForPlayback(); }},
                            {"ForceFolderExport1", [window] { window->ForceFolderForExport(); }}};
    for (const Force& f : forces)
        for (const Case& c : cases) {
            // A failure names the option and the three flags as digits, for example
            // "ForceFolderExport1 101" for the third row.
            SCOPED_TRACE(std::string(f.option) + " " + std::to_string(c.folderType) + std::to_string(c.option)
                         + std::to_string(c.live));
            (c.folderType ? f_properties->rb_folder : f_properties->rb_video)->setChecked(true);
            Form1->MenuItem(mainmenu::FindMenuId(f.option).value())->setChecked(c.option);
            // The live state is set after the source type and the option, so the row starts from
            // it even if their handlers changed it. Model and check box are set alike because both
            // are checked afterwards.
            model::live().SetLiveSourceOn(c.live);
            window->cb_live->setChecked(c.live);
            f.force();
            EXPECT_EQ(model::live().LiveSourceOn(), c.live && !c.switched);
            EXPECT_EQ(window->cb_live->isChecked(), c.live && !c.switched);
        }
}
