// The histogram, scopes and rotoscope reference windows in the running program.
#include "app/forms.h"
#include "app/main_window.h"
#include "capture/evf_gain_window.h"
#include "capture/frame_average_window.h"
#include "core/dialog_responder.h"
#include "core/list_view.h"
#include "model/busy.h"
#include "model/display.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "model/sequences.h"
#include "model/time_lapse.h"
#include "playback/histogram_window.h"
#include "playback/mix_window.h"
#include "playback/rotoscope_window.h"
#include "playback/waveform_window.h"
#include "project/project_window.h"
#include "project/settings_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

class MonitorWindows : public testkit::ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        StartProgram();
    }
    TMenuItem* Item(const char* name) const { return Form1->MenuItem(mainmenu::FindMenuId(name).value()); }
    static QImage Grey(int w = 320, int h = 240)
    {
        QImage picture(w, h, QImage::Format_BGR888);
        picture.fill(QColor(128, 128, 128));
        return picture;
    }
    // The mask drops the alpha byte, so expected colours can be written as plain 0xRRGGBB whatever
    // alpha the picture carries.
    static QRgb At(const QImage& picture, int x, int y) { return picture.pixel(x, y) & 0xffffff; }
};

TEST_F(MonitorWindows, HiddenScopesReadNothing)
{
    // No menu item has been triggered, so both windows are still hidden. The refresh must then
    // leave the histogram picture as it was and the waveform window without a source.
    model::live().SetImage1(Grey());
    const QImage before = f_histogram->i_hist.copy();
    Form1->RefreshScopes();
    EXPECT_EQ(f_histogram->i_hist, before);
    EXPECT_TRUE(f_waveForm->Source().isNull());
}

TEST_F(MonitorWindows, TheLivePictureReachesTheVisibleScopes)
{
    Item("Histogram1")->trigger();
    Item("WaveForm1")->trigger();
    ASSERT_TRUE(f_histogram->isVisible());
    ASSERT_TRUE(f_waveForm->isVisible());
    model::live().SetImage1(Grey());
    Form1->RefreshScopes();
    // Each pixel of the grey picture is 128 in all three channels, so the counts gather at column
    // 128, where the curve is looked for. Level 100 does not occur in the picture, and its column
    // shows no curve.
    EXPECT_EQ(At(f_histogram->i_hist, 128, 60), 0x0000ffu);  // the blue curve over the bar
    EXPECT_EQ(At(f_histogram->i_hist, 100, 60), 0x808080u);
    // The picture fed in is 240 high, so the window keeps a converted source and not the picture
    // as it came. Level 128 is about half of full scale, which is why the trace is looked for near
    // half of 276, at row 137.
    EXPECT_EQ(f_waveForm->Source().height(), 276);
    EXPECT_EQ(At(f_waveForm->WaveForm1->Bitmap, 200, 137), 0x00ff00u);

    // Each choice shows its control and draws it from the same source.
    f_waveForm->rb_vs->click();
    EXPECT_TRUE(f_waveForm->Vectorscope1->isVisible());
    EXPECT_FALSE(f_waveForm->WaveForm1->isVisible());
    // A grey has no chroma, so its dot lies at the centre of the vectorscope: row 138 is half of
    // 276.
    EXPECT_EQ(At(f_waveForm->Vectorscope1->Bitmap, 225, 138), 0x00ff00u);
    f_waveForm->rb_rgb->click();
    EXPECT_TRUE(f_waveForm->WaveForm1->isVisible());
    EXPECT_EQ(f_waveForm->WaveForm1->WFType, scopes::TVtype::vtRGB);
    EXPECT_EQ(qRed(f_waveForm->WaveForm1->Bitmap.pixel(60, 137)), 255);

    // The colour boxes redraw the counts they have.
    EXPECT_NE(At(f_histogram->i_hist, 128, 1), 0xffffffu);  // under the curves
    // No refresh runs between these changes and the check below, so the redraw can only come from
    // what the window already holds.
    f_histogram->cb_r->setChecked(false);
    f_histogram->cb_g->setChecked(false);
    f_histogram->cb_b->setChecked(false);
    EXPECT_EQ(At(f_histogram->i_hist, 128, 1), 0xffffffu);

    // Closing a window unchecks its menu item; a closed window is fed no more.
    f_histogram->close();
    EXPECT_FALSE(Item("Histogram1")->isChecked());
    f_waveForm->close();
    EXPECT_FALSE(Item("WaveForm1")->isChecked());
    const QImage before = f_histogram->i_hist.copy();
    // The level differs from the 128 shown before, because feeding the same grey again could draw
    // an identical histogram and hide an unwanted update.
    QImage dark = Grey();
    dark.fill(QColor(40, 40, 40));
    model::live().SetImage1(dark);
    Form1->RefreshScopes();
    EXPECT_EQ(f_histogram->i_hist, before);
}

TEST_F(MonitorWindows, GainCorrectionsKeepTheScopesUnfed)
{
    // The window is opened first, so that an unchanged histogram is due to the gain check box and
    // not to the window being hidden.
    Item("Histogram1")->trigger();
    f_evfgain->cb_gain->setChecked(true);
    const QImage before = f_histogram->i_hist.copy();
    model::live().SetImage1(Grey());
    Form1->RefreshScopes();
    EXPECT_EQ(f_histogram->i_hist, before);
}

TEST_F(MonitorWindows, WhileFramesAreAveragedTheyReachTheScopesOnlyWithTheAveragerShown)
{
    Item("Histogram1")->trigger();
    ASSERT_FALSE(f_properties->cb_showAver->isChecked());
    f_averager->Averaging = true;
    // Zero serves as a second witness besides the histogram: a frame that is held back leaves the
    // time at 0, and one that gets through sets it above 0.
    model::timeLapse().SetLastLiveFrameTime(0);
    const QImage before = f_histogram->i_hist.copy();
    model::live().SetImage1(Grey());
    Form1->RefreshScopes();
    EXPECT_EQ(f_histogram->i_hist, before);
    EXPECT_EQ(model::timeLapse().LastLiveFrameTime(), 0);

    f_properties->cb_showAver->setChecked(true);
    Form1->RefreshScopes();
    EXPECT_NE(f_histogram->i_hist, before);
    EXPECT_GT(model::timeLapse().LastLiveFrameTime(), 0);
    f_averager->Averaging = false;
}

// Gives each test a clip of 30 frames, 160 x 120 at 25 fps, whose luma is (37 * frame + x) mod
// 256. At x = 80 frame 0 has 80 and frame 1 has 117, so neighbouring frames are easy to tell
// apart. Tests that need rotoscope mode call Enter, and those that read a picture asked for later
// wait with Shown.
class RotoscopeWindow : public MonitorWindows {
protected:
    void SetUp() override
    {
        MonitorWindows::SetUp();
        // Each frame a different ramp, so a frame off by a few shows.
        clip = testkit::FfmpegClip(testkit::TestFolder() + "ref.avi",
                                   "nullsrc=size=160x120:rate=25,geq=lum=mod(N*37+X\\,256):cb=128:cr=128",
                                   {"-frames:v", "30", "-c:v", "mjpeg", "-q:v", "3"});
        roto = f_rotoWindow;
    }
    // Opens the clip as the active rotoscope of rotoscope mode, with `frames` animation frames.
    void Enter(qint32 sync, qint32 frames)
    {
        roto->VideoFile = clip;
        // A failed ASSERT leaves only this helper, not the test that called it, so a clip that
        // does not load shows up as further failures there.
        ASSERT_TRUE(roto->LoadVideo());
        model::project().SetMode(2);
        model::frames().SetFrameListCount(frames);
        // This is a copy of the record, so the changes count only once it is handed back below.
        // VideoFrameCount is read from the window, which is why the clip is loaded before this
        // point; InitPlayerControls comes last, when mode, list and record are all set.
        TRotoscope rotoscope = model::sequences().CurrentRotoscope();
        rotoscope.frameCount = roto->VideoFrameCount;
        rotoscope.sync = sync;
        rotoscope.step = 1;
        model::sequences().SetCurrentRotoscope(rotoscope);
        roto->InitPlayerControls();
    }
    // Waits until frame n, asked for, is shown.
    bool Shown(int n)
    {
        QSignalSpy spy(roto, &Tf_rotoWindow::FrameShown);
        // A signal for some earlier frame only ends one wait, and the loop goes on until nothing
        // is pending. The limit is 2400 waits of 50 ms, 120 seconds, after which the result is
        // false.
        for (int i = 0; i < 2400 && roto->FramePending(); ++i)
            spy.wait(50);
        return !roto->FramePending() && roto->PlayPosition() == n;
    }
    QString clip;
    Tf_rotoWindow* roto = nullptr;
};

TEST_F(RotoscopeWindow, OpensAClipAndShowsItsFirstFrameAtOnce)
{
    roto->VideoFile = clip;
    ASSERT_TRUE(roto->LoadVideo());
    EXPECT_EQ(roto->VideoFrameCount, 30);
    EXPECT_EQ(roto->VideoFps, 25.0);
    // The picture is emptied so that the size checked next can only come from ShowFrameAt. Nothing
    // waits in between: frame 0 has to be there when the call returns.
    roto->I_rotoImage = QImage();
    roto->ShowFrameAt(0);
    ASSERT_EQ(roto->I_rotoImage.size(), QSize(160, 120));
    const QImage reference = testkit::FfmpegFrame(clip, 0);
    // MJPEG is lossy, so the pixels need not be equal. The tolerance of 12 stays well under the
    // luma step of 37 between neighbouring frames.
    EXPECT_LT(std::abs(qGray(roto->I_rotoImage.pixel(80, 60)) - qGray(reference.pixel(80, 60))), 12);
}

TEST_F(RotoscopeWindow, StepsMarkTheFramesAndStopAtTheEnd)
{
    Enter(0, 10);
    // The player counts the 30 frames of the clip, not the 10 of the animation. ReferencePosition
    // starts at 0 while the label starts at 1, so position 29 reads "30 of 30".
    EXPECT_EQ(ReferenceFrameCount, 30);
    EXPECT_EQ(roto->l_currSeqFrame->text(), "1 of 30");
    EXPECT_EQ(roto->windowTitle(), "Rotoscope - Sync Offset: 0, Step: 1");
    // Frame 0: sync and first-frame marks.
    EXPECT_EQ(roto->I_rotoImage.pixel(80, 5) & 0xffffff, 0xffffffu);
    EXPECT_EQ(roto->I_rotoImage.pixel(3, 112) & 0xffffff, 0xffffffu);

    roto->mi_lastClick();
    // The position moves with the click itself, but the picture may come later, so Shown has to
    // succeed before any pixel is read.
    EXPECT_EQ(ReferencePosition, 29);
    ASSERT_TRUE(Shown(29));
    EXPECT_EQ(roto->I_rotoImage.pixel(150, 100) & 0xffffff, 0xff0000u);  // the last-frame mark
    EXPECT_EQ(roto->l_currSeqFrame->text(), "30 of 30");
    roto->mi_nextClick();
    EXPECT_EQ(ReferencePosition, 29);

    // The frame shown is clip frame n as ffmpeg decodes it.
    roto->mi_firstClick();
    for (int i = 0; i < 12; ++i)
        roto->mi_nextClick();
    EXPECT_EQ(ReferencePosition, 12);
    ASSERT_TRUE(Shown(12));
    const QImage reference = testkit::FfmpegFrame(clip, 12);
    const QImage other = testkit::FfmpegFrame(clip, 20);
    // Sums the grey differences at 20 columns of row 60, away from the rows where the marks are
    // checked. Frame 12 starts its ramp at 188 and frame 20 at 228, so comparing the two sums
    // needs no fixed limit for coding loss.
    auto distance = [&](const QImage& r) {
        int sum = 0;
        for (int x = 10; x < 150; x += 7)
            sum += std::abs(qGray(roto->I_rotoImage.pixel(x, 60)) - qGray(r.pixel(x, 60)));
        return sum;
    };
    EXPECT_LT(distance(reference), distance(other));
}

TEST_F(RotoscopeWindow, GoSyncWithANegativeOffsetShowsClipFrameZeroAtTheMatchingFrame)
{
    Enter(-3, 10);
    model::frames().SetCurrentFrame(9);
    roto->GoToSync();
    // The clip frame is current - 1 + sync at step 1, so frame 4 gives 4 - 1 - 3 = 0.
    EXPECT_EQ(model::frames().CurrentFrame(), 4);
    EXPECT_EQ(ReferencePosition, 0);
    EXPECT_EQ(roto->I_rotoImage.pixel(80, 5) & 0xffffff, 0xffffffu);  // sync mark at the top centre

    // An offset far beyond the list holds the frame at the list's end.
    TRotoscope rotoscope = model::sequences().CurrentRotoscope();
    // Clip frame 0 would belong to animation frame 501, but the list ends at 10. There the clip
    // index is 9 - 500, below zero, and the reference stays at 0.
    rotoscope.sync = -500;
    model::sequences().SetCurrentRotoscope(rotoscope);
    roto->GoToSync();
    EXPECT_EQ(model::frames().CurrentFrame(), 10);
    EXPECT_EQ(ReferencePosition, 0);
}

TEST_F(RotoscopeWindow, ShowingAFrameNeverWaits)
{
    Enter(0, 10);
    // The spy exists before the request, so the signal for frame 25 cannot be missed.
    QSignalSpy spy(roto, &Tf_rotoWindow::FrameShown);
    const QImage before = roto->I_rotoImage;
    roto->ShowFrameAt(25);  // not decoded yet: asked of the worker
    EXPECT_EQ(roto->I_rotoImage, before);
    ASSERT_TRUE(spy.wait(120000));
    EXPECT_EQ(spy.last().at(0).toInt(), 25);
    EXPECT_NE(roto->I_rotoImage, before);
    roto->ShowFrameAt(-7);  // a negative clip index shows frame 0
    EXPECT_EQ(roto->PlayPosition(), 0);
}

TEST_F(RotoscopeWindow, WithALiveCameraTheStoredSideShowsTheReferenceOfTheCurrentFrame)
{
    Enter(0, 10);
    TRotoscope rotoscope = model::sequences().CurrentRotoscope();
    rotoscope.width = 160;
    rotoscope.height = 120;
    model::sequences().SetCurrentRotoscope(rotoscope);
    model::display().SetCaptureSize(160, 120);
    model::frames().SetSequenceFrameCount(10);
    model::busy().SetGrabberReady(true);
    f_windowMIX->se->setValue(128);
    // Only the model's flags say that a live stream is running; the test sets them itself and
    // clears the stream flag at its end.
    model::live().SetLiveStreamRunning(true);
    model::live().SetLiveSourceOn(true);
    const auto distance = [](const QImage& picture, const QImage& reference) {
        int sum = 0;
        for (int x = 10; x < 150; x += 7)
            sum += std::abs(qGray(picture.pixel(x, 60)) - qGray(reference.pixel(x, 60)));
        return sum;
    };
    const QImage frame0 = testkit::FfmpegFrame(clip, 0);
    for (const int current : {6, 7}) {
        SCOPED_TRACE(current);
        model::frames().SetCurrentFrame(current);  // clip frame current - 1 at step 1 and sync 0
        Form1->BuildOnionPicture(Form1->fi_shot, model::frames().lb_files(), 1, model::frames().CurrentFrame());
        // The onion picture is built before the clip frame may have arrived. It is compared only
        // after Shown and without a second build, so a late frame has to reach fi_shot by itself.
        ASSERT_TRUE(Shown(current - 1));
        const QImage reference = testkit::FfmpegFrame(clip, current - 1);
        EXPECT_LT(distance(Form1->fi_shot, reference), distance(Form1->fi_shot, frame0));
        // The preceding frame is the strict comparison, as it catches an index off by one: for
        // frame 6 the ramps start at 185 and 148.
        EXPECT_LT(distance(Form1->fi_shot, reference), distance(Form1->fi_shot, testkit::FfmpegFrame(clip, current - 2)));
    }
    model::live().SetLiveStreamRunning(false);
}

TEST_F(RotoscopeWindow, OutsideRotoscopeModeTheButtonsDoNothing)
{
    roto->VideoFile = clip;
    ASSERT_TRUE(roto->LoadVideo());
    model::project().SetMode(0);
    // Position 3 of 30 is neither end, so a step, a jump to the first or a jump to the last frame
    // would each change it. The clip is loaded, which leaves the mode as the reason that nothing
    // moves.
    ReferencePosition = 3;
    ReferenceFrameCount = 30;
    for (QPushButton* b : {roto->mi_next, roto->mi_prev, roto->mi_first, roto->mi_last, roto->mi_gosync, roto->mi_set_sync})
        b->click();
    EXPECT_EQ(ReferencePosition, 3);
    roto->ClearReference();
    EXPECT_EQ(roto->l_currSeqFrame->text(), "0 of 0");
    EXPECT_EQ(roto->windowTitle(), "Rotoscope - Sync Offset: 0, Step: 0");
    EXPECT_TRUE(roto->l_currSeqTC->text().startsWith("00:00:00:00"));
}

TEST_F(RotoscopeWindow, ClipsThatCannotBeOpenedAreReportedAndNotAdded)
{
    // A file that opens as media but holds sound only, while /dev/zero yields zero bytes without
    // end and no media format at all.
    const QString tone = testkit::FfmpegClip(testkit::TestFolder() + "tone.wav", "sine=duration=0.2", {});
    const int rows = f_project->lv_rotoscope->rowCount();
    myDialogs::Responder().Clear();
    struct Case {
        QString path;
        QString text;
    };
    const Case cases[] = {
        {tone, "The file holds no video."},
        {"/dev/zero", "Rotoscope lost: \r\nname: r\r\nfile: /dev/zero"},
    };
    for (const Case& c : cases) {
        myDialogs::Responder().SetAnswer(c.text, myDialogs::mbOK);
        TRotoscope record;
        record.path = c.path;
        record.name = "r";
        EXPECT_EQ(Form1->LoadRotoscope(record, -1), -1);
        // Neither file supplies a frame rate, yet VideoFps still reads 25 after the failure.
        EXPECT_EQ(roto->VideoFps, 25.0);
        // The list must not be empty, because back() on an empty container is undefined.
        ASSERT_FALSE(myDialogs::Responder().AskedBoxes().empty());
        EXPECT_EQ(myDialogs::Responder().AskedBoxes().back().text, c.text);
    }
    EXPECT_EQ(f_project->lv_rotoscope->rowCount(), rows);
    EXPECT_EQ(Tf_rotoWindow::LoadErrorText(clip::OpenError::NoCodec, "AVI codec not supported."),
              "AVI codec not supported.");
}

}  // namespace
