/*
 * Drives the audioscope window through its click handlers and controls, then checks what it shows,
 * which files it writes and what it hands to the sound output. FakeOut replaces the sound device
 * and keeps its live instances in a static list, so a test can inspect outputs the window made for
 * itself. One fixture gives each test a window with a fake keyboard, a scripted dialog responder
 * and a project folder; a second starts the whole program. Sound positions are byte offsets into
 * the samples: 48 kHz 16-bit stereo at 25 fps has 1920 * 4 = 7680 bytes per frame.
 */
#include "model/audio.h"
#include "timeline/audio_track_window.h"

#include "app/forms.h"
#include "core/dialog_responder.h"
#include "core/text_file.h"
#include "model/open_project.h"
#include "model/program_state.h"
#include "tests/support/fakes.h"
#include "project/persistence_window.h"
#include "platform/file_ops.h"
#include "project/settings_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace audiotrack;

namespace {

// Plays nothing; the test moves the position and ends the play.
class FakeOut final : public SoundOut {
public:
    // The arguments of one start call, kept in call order so that a test can count restarts and
    // look at the latest one.
    struct Start {
        QByteArray pcm;
        qint64 from;
        bool loop;
    };
    // Live outputs in order of construction. Stream() and Scrub() rely on that order, and the
    // destructor takes its entry out so that no dangling pointer reaches the next test.
    static inline QList<FakeOut*> made;
    QList<Start> starts;
    bool isPlaying = false;
    qint64 at = 0;

    FakeOut() { made << this; }
    ~FakeOut() override { made.removeAll(this); }
    void start(const QByteArray& pcm, const QAudioFormat&, qint64 from, bool loop) override
    {
        starts << Start{pcm, from, loop};
        // The position begins at the requested byte, not at zero, so a read before the test moves
        // it gives the place where play began.
        at = from;
        isPlaying = true;
    }
    // Leaves the position alone, so it can still be read after a pause.
    void stop() override { isPlaying = false; }
    bool playing() override { return isPlaying; }
    qint64 position() override { return at; }
    void setVolume(double) override {}
};

// n sample frames of one value per sample, in every channel.
QByteArray Frames(int n, const QByteArray& sample, int channels)
{
    // The cast comes before the multiplication so that the product is not computed in int.
    // Frames(8000, "\xff\x7f", 1) gives 16000 bytes, one second of 16-bit mono at 8 kHz.
    return sample.repeated(qsizetype(n) * channels);
}

class AudioTrackWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // The window member already exists when SetUp runs, so the tests count on the window
        // making its outputs later than this line.
        SoundOut::setMaker([] { return std::make_unique<FakeOut>(); });
        testkit::CommitProject(testkit::TestFolder() + "film/");
        // Caps Lock starts off, which keeps frame sounds silent until a test switches it on.
        keyboard.state = platform::CapsLockState{false, false};
        // The responder is reached through a global function, so answers and asked boxes from an
        // earlier test could otherwise still be there.
        myDialogs::Responder().Clear();
        window.resize(700, 400);
        // Showing the window matters beyond looks: the caption test asks for visible labels, and
        // other tests give the hint field the focus before typing.
        window.show();
        window.FormResize();
    }
    void TearDown() override
    {
        // The track is closed while the project and the fakes are still in place; only then are
        // the maker, the dialog answers and the program state reset.
        window.FileCloseClick();
        SoundOut::setMaker({});
        myDialogs::Responder().Clear();
        ResetProgramState();
    }
    QString Put(const QString& name, const QByteArray& bytes)
    {
        // The folder is that of the project current at the time of the call, so switching projects
        // changes where the next track lands.
        const QString path = model::project().ProjectFolder() + "Audio/" + name;
        testkit::WriteFile(path, bytes);
        return path;
    }
    void Open(const QString& path)
    {
        // Fills in the dialog's file name and calls the handler directly. The import tests use
        // sp_openClick instead, where the responder supplies the chosen file.
        window.OpenDialog->FileName = path;
        window.FileOpenClick();
    }
    // Index 0 is the output for playing the track and index 1 the one for single-frame sounds.
    // Both must have been made before these are called, because QList::at does not accept an index
    // past the end.
    FakeOut& Stream() { return *FakeOut::made.at(0); }
    FakeOut& Scrub() { return *FakeOut::made.at(1); }
    QStringList Boxes()
    {
        QStringList texts;
        for (const auto& box : myDialogs::Responder().AskedBoxes())
            texts << box.text;
        return texts;
    }

    testkit::FakeKeyboard keyboard;
    // Declaration order counts here. The guard installs the keyboard before the window is
    // constructed, and since members are destroyed in reverse, the window goes first, while the
    // fake is still installed.
    platform::ScopedFake<platform::Keyboard> keyboardGuard{keyboard};
    Tf_audioscope window;
};

// One second of 48 kHz 16-bit stereo silence: 25 frames of 1920 samples, plus the frame the count adds.
QByteArray Second16()
{
    // Four bytes make one stereo sample frame, so the data is 192000 bytes, and 192000 / 7680 =
    // 25.
    return testkit::WavFile(2, 16, 48000, QByteArray(48000 * 4, '\0'));
}

TEST_F(AudioTrackWindow, EveryNumberFieldAndSliderHasItsCaption)
{
    const std::pair<QWidget*, const char*> captions[] = {
        {window.rse_afps, "FPS:"},      {window.rse_async, "Sync:"},        {window.rse_scrub, "Scrub:"},
        {window.rse_grab, "Grab:"},     {window.re_zoom, "Zoom:"},          {window.re_off, "First frame:"},
        {window.rse_yzoom, "Y zoom:"},  {window.rse_bpm, "Beats Per Minute:"}, {window.rs_zoomH, "Zoom"},
        {window.rs_yzoom, "Y zoom"},    {window.rs_volume, "Volume"},       {window.rs_freq, "Frequency"},
    };
    // Labels are found through their buddy, the widget a QLabel is tied to. Comparing the whole
    // list with a single text makes a missing caption fail as well as a second one.
    for (const auto& [field, text] : captions) {
        QStringList found;
        for (const QLabel* label : window.findChildren<QLabel*>())
            if (label->buddy() == field && label->isVisible())
                found << label->text();
        EXPECT_EQ(found, QStringList{text}) << field->objectName().toStdString();
    }
}

TEST_F(AudioTrackWindow, OpensTheTrackAndItsSideFiles)
{
    // Side files sit in the project folder and share the track's base name, while the track itself
    // lies in Audio/. The middle line holds one space, the form an empty hint has on disk, so "oh"
    // must come out at index 2.
    testkit::WriteFile(model::project().ProjectFolder() + "voice.kvs", "ah\r\n \r\noh\r\n");
    testkit::WriteFile(model::project().ProjectFolder() + "voice.kvi", "7\r\n");
    const QString path = Put("voice.wav", Second16());
    Open(path);
    ASSERT_TRUE(model::audio().AudioOpened());
    EXPECT_EQ(model::audio().AudioFile(), "voice.wav");
    EXPECT_EQ(model::audio().AudioFolder(), model::project().ProjectFolder() + "Audio/");
    EXPECT_EQ(model::audio().AudioFrameCount(), 26);
    EXPECT_EQ(model::audio().AudioSyncOffset(), 7) << "the .kvi offset, without a .kvt";
    EXPECT_EQ(window.rse_async->value(), 7);
    EXPECT_EQ(window.Hints().size(), 28) << "padded to the frame count + 2";
    EXPECT_EQ(window.Hints().at(2), "oh");
    EXPECT_EQ(window.l_channels->text(), "Stereo");
    EXPECT_EQ(window.l_hz->text(), "48000");
    // At 25 fps, 26 frames are one second and one frame, hence 01:01.
    EXPECT_EQ(window.l_frLen->text(), "Dur: 00:00:01:01 (00026)");
    EXPECT_TRUE(window.PlayButton->isEnabled());
    EXPECT_TRUE(keyboard.log.isEmpty()) << "Caps Lock is the user's: opening does not switch it";
    EXPECT_TRUE(Boxes().isEmpty());

    // A .kvt offset replaces the .kvi one; its [Audio] settings reach the controls.
    testkit::WriteFile(model::project().ProjectFolder() + "voice.kvt",
                       "[Audio]\r\nAsync=-2\r\nzoomx=2.5\r\ncbFollow=1\r\nbmp=90\r\n");
    // Opening the same path again must read the side files afresh. The .kvi with 7 is still there,
    // so -2 shows which of the two wins.
    Open(path);
    EXPECT_EQ(model::audio().AudioSyncOffset(), -2);
    EXPECT_EQ(window.re_zoom->value(), 2.5);
    EXPECT_TRUE(window.cb_follow->isChecked());
    EXPECT_EQ(window.rse_bpm->value(), 90);

    window.FileCloseClick();
    EXPECT_EQ(window.windowTitle(), "Audioscope");
    EXPECT_FALSE(window.PlayButton->isEnabled());
    EXPECT_EQ(window.AudioStream, nullptr);
}

TEST_F(AudioTrackWindow, RefusesMissingAndDamagedFiles)
{
    // The answer keys are only the beginning of the box texts, because the full texts carry the
    // path.
    myDialogs::Responder().SetAnswer("Lost Audio File", myDialogs::mbOK);
    myDialogs::Responder().SetAnswer("Audio file reading error.", myDialogs::mbOK);
    Open(model::project().ProjectFolder() + "Audio/none.wav");
    // The first 100 bytes cannot hold the 192000 bytes of samples, so the file breaks off inside
    // its data.
    const QString cut = Put("cut.wav", Second16().left(100));
    Open(cut);
    EXPECT_EQ(Boxes(), (QStringList{"Lost Audio File: " + model::project().ProjectFolder() + "Audio/none.wav",
                                    "Audio file reading error.\n\r" + cut + "\n\rPlease try load again."}));
    EXPECT_FALSE(model::audio().AudioOpened());
    EXPECT_EQ(window.AudioStream, nullptr);
    // A black pixel shows that no waveform was drawn for the refused files.
    EXPECT_EQ(window.WaveImage().pixel(5, 5), qRgb(0, 0, 0));
}

TEST_F(AudioTrackWindow, SeeksLandOnTheFramesTheyReadBack)
{
    // 1920000 bytes are ten seconds, or 250 frames at 25 fps, so frame 100 starts at 100 * 7680 =
    // 768000.
    Open(Put("ten.wav", testkit::WavFile(2, 16, 48000, QByteArray(1920000, '\0'))));
    window.SeekToFrame(100);
    EXPECT_EQ(window.Position(), 768000);
    EXPECT_EQ(model::audio().CurrentAudioFrame(), 100);

    // At 29.97 fps a frame has about 1601.6 samples, so its start must be rounded to a whole
    // sample. Rounding the wrong way would make the position read back as the frame before. Ten
    // seconds hold 299.7 frames, which keeps 299 inside the track.
    window.rse_afps->setValue(29.97);
    for (qint64 n : {1, 33, 299}) {
        window.SeekToFrame(n);
        EXPECT_EQ(model::audio().CurrentAudioFrame(), n) << n;
        // Four bytes are one stereo sample frame; an offset off that grid would split samples and
        // mix up the channels.
        EXPECT_EQ(window.Position() % 4, 0);
    }
    window.rse_afps->setValue(50);
    window.SeekToFrame(10);
    EXPECT_EQ(window.Position(), 10 * 960 * 4) << "rates above 30 are kept";

    // Scrub frames with a negative offset never seek before the start.
    window.rse_async->setValue(-5);
    window.rse_scrub->setValue(2);
    // Scrub 2 with offset -5 would fall before the track and is held at byte 0. Scrub 9 lands on
    // frame 3, one less than 9 - 5, so the offset is not the only shift between the two numbers.
    EXPECT_EQ(window.Position(), 0);
    window.rse_scrub->setValue(9);
    EXPECT_EQ(model::audio().CurrentAudioFrame(), 3);
    window.rse_scrub->setValue(100000);
    // The field itself is limited, not just the seek: the value typed is cut to the bound that
    // ScrubLimit gives for this length and offset.
    EXPECT_EQ(window.rse_scrub->value(), ScrubLimit(model::audio().AudioFrameCount(), -5));
}

TEST_F(AudioTrackWindow, TransportPlaysFromThePositionAndRewindsAtTheEnd)
{
    Open(Put("s.wav", Second16()));
    window.SeekToFrame(5);
    window.PlayButtonClick();
    ASSERT_EQ(Stream().starts.size(), 1);
    EXPECT_EQ(Stream().starts[0].from, 5 * 1920 * 4);
    EXPECT_TRUE(window.Timer->isActive());
    // Eight bytes are two sample frames into frame 7. The frame number is rounded down to 7, while
    // the pause must keep the exact byte.
    Stream().at = 7 * 1920 * 4 + 8;
    window.TimerTimer();
    EXPECT_EQ(model::audio().CurrentAudioFrame(), 7);
    window.PauseButtonClick();
    EXPECT_FALSE(Stream().isPlaying);
    EXPECT_EQ(window.Position(), 7 * 1920 * 4 + 8);
    EXPECT_FALSE(window.Timer->isActive());

    window.PlayButtonClick();
    Stream().isPlaying = false;  // ran to the end
    // The timer handler is what notices that the output has stopped by itself. It is called
    // directly, so the test does not wait for real time; this end rewinds, unlike the pause above.
    window.TimerTimer();
    EXPECT_EQ(window.Position(), 0);
    EXPECT_FALSE(window.Timer->isActive());
}

TEST_F(AudioTrackWindow, FrameSoundNeedsCapsLockAndPlaysOneFrame)
{
    Open(Put("s.wav", Second16()));
    window.PlayFrame(1);
    EXPECT_TRUE(Scrub().starts.isEmpty()) << "Caps Lock off";
    keyboard.state = platform::CapsLockState{true, false};
    window.rse_async->setValue(10);
    window.PlayFrame(1);
    ASSERT_EQ(Scrub().starts.size(), 1);
    // 40 ms * 48 samples * 4 bytes = 7680 bytes, exactly one frame at 25 fps.
    EXPECT_EQ(Scrub().starts[0].pcm.size(), 40 * 48 * 4) << "40 ms of 48 kHz stereo";
    EXPECT_TRUE(keyboard.log.isEmpty());
    // The end of a frame's sound leaves the position where the scrub put it.
    window.SeekToFrame(3);
    window.PlayFrame(4);
    // Here the frame sound ends, not the track. The same timer call must not treat it as the end
    // of play and rewind to 0.
    Scrub().isPlaying = false;
    window.TimerTimer();
    EXPECT_EQ(window.Position(), 3 * 1920 * 4);
    window.PlayButtonClick();
    window.PlayFrame(2);
    // The two starts are those of PlayFrame(1) with Caps Lock on and of PlayFrame(4); the call
    // during play adds none.
    EXPECT_EQ(Scrub().starts.size(), 2) << "not while the track plays";
}

TEST_F(AudioTrackWindow, SyncAndHintsAreSavedBesideTheProject)
{
    Open(Put("v.wav", Second16()));
    window.rse_async->setValue(-3);
    EXPECT_EQ(model::audio().AudioSyncOffset(), -3);
    // The offset is written as soon as the field changes, with no separate save step.
    EXPECT_EQ(testkit::ReadFile(model::project().ProjectFolder() + "v.kvi"), "-3\r\n");

    window.SeekToFrame(4);
    window.e_comm->setText("");
    window.e_comm->setFocus();
    // Real key presses make QLineEdit emit textEdited, which setText does not, so this follows the
    // path of a user typing. The hint goes to the current frame, 4.
    QTest::keyClicks(window.e_comm, "mm");
    EXPECT_EQ(window.Hints().at(4), "mm");
    const QStringList saved = text_file::Read(model::project().ProjectFolder() + "v.kvs").lines;
    ASSERT_EQ(saved.size(), window.Hints().size());
    EXPECT_EQ(saved.at(4), "mm");
    // A frame without a hint is saved as one space, so line numbers in the file keep matching
    // frame numbers.
    EXPECT_EQ(saved.at(3), " ");
}

// A track's side files stay with the project it was opened in: neither another project opened later
// nor a closed track gets them.
TEST_F(AudioTrackWindow, SideFilesNeverFollowTheProjectFolder)
{
    // Kept as a copy, since ProjectFolder() gives the other folder once the second project is
    // committed.
    const QString first = model::project().ProjectFolder();
    Open(Put("v.wav", Second16()));
    window.SeekToFrame(2);
    window.e_comm->setFocus();
    QTest::keyClicks(window.e_comm, "k");
    ASSERT_TRUE(QFileInfo::exists(first + "v.kvs"));

    testkit::CommitProject(testkit::TestFolder() + "other/");
    // The folder must exist; otherwise the checks for absent files would pass merely because
    // nothing could be written there.
    QDir().mkpath(model::project().ProjectFolder());
    window.rse_async->setValue(2);
    window.close();
    EXPECT_FALSE(QFileInfo::exists(model::project().ProjectFolder() + "v.kvs"));
    EXPECT_FALSE(QFileInfo::exists(model::project().ProjectFolder() + "v.kvi"));
    EXPECT_EQ(testkit::ReadFile(first + "v.kvi"), "2\r\n");

    // Closed, the track leaves nothing to write when the window closes in the next project.
    window.show();
    window.FileCloseClick();
    window.close();
    EXPECT_TRUE(QDir(model::project().ProjectFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(AudioTrackWindow, EightAndTwentyFourBitTracksDrawOnTheirSide)
{
    // Mono: the first half at full scale up, the second half silent. Each column's trace must reach the top
    // margin in the first half only.
    struct Case {
        // Full scale and silence differ by format: 8-bit WAV samples are unsigned with 0x80 as the
        // middle, wider ones are signed and little-endian, so "\xff\x7f" is 32767. Zero bytes need
        // the sized QByteArray constructor, because conversion from a literal stops at the first
        // null.
        const char* name;
        int bits;
        QByteArray loud, silent;
    } cases[] = {
        {"8-bit", 8, "\xff", "\x80"},
        {"16-bit", 16, "\xff\x7f", QByteArray(2, '\0')},
        {"24-bit", 24, "\xff\xff\x7f", QByteArray(3, '\0')},
    };
    for (const auto& c : cases) {
        Open(Put(QString("%1.wav").arg(c.bits), testkit::WavFile(1, c.bits, 8000, Frames(8000, c.loud, 1) + Frames(8000, c.silent, 1))));
        ASSERT_TRUE(model::audio().AudioOpened()) << c.name;
        const QImage& image = window.WaveImage();
        // The column where the loud part ends: 8000 loud samples divided by the samples in each
        // pixel column. At 20 samples per pixel, for example, it would be column 400.
        const qint64 middle =
            8000 / Geometry(window.Wav(), 25, image.width(), image.height(), 1, model::audio().AudioFrameCount()).samplesPerPixel;
        int loudHalf = 0, silentHalf = 0;
        for (int x = 1; x < image.width() - 1; ++x) {
            // The outermost columns and the three around the boundary are left out, as a column
            // there may cover both halves. Row 10 lies near the top, where only a full-scale trace
            // reaches.
            if (x < middle - 1)
                loudHalf += image.pixel(x, 10) == qRgb(0, 0, 127);
            else if (x > middle + 1)
                silentHalf += image.pixel(x, 10) == qRgb(0, 0, 127);
        }
        // More than half of the loud columns is enough, but a single silent column reaching row 10
        // fails the test.
        EXPECT_GT(loudHalf, middle / 2) << c.name << ": the loud half reaches the top";
        EXPECT_EQ(silentHalf, 0) << c.name << ": the silent half stays in the middle";
        window.FileCloseClick();
    }
}

TEST_F(AudioTrackWindow, ImportingAProjectWavOverItselfKeepsIt)
{
    testkit::OpenProject();
    const QByteArray bytes = Second16();
    const QString inside = Put("take.wav", bytes);
    myDialogs::Responder().SetFileAnswer("Open File", inside);
    myDialogs::Responder().SetAnswer("Audio file already exists in the project", myDialogs::mbYes);
    window.sp_openClick();
    // Source and target are the same file here, so removing the target before copying would
    // destroy the only copy.
    EXPECT_EQ(testkit::ReadFile(inside), bytes);
    EXPECT_TRUE(Boxes().contains("Audio file already exists in the project. Reopen file?"));

    const QString outside = testkit::TestFolder() + "elsewhere/other.wav";
    // The second import comes from outside the project: it must be copied into Audio/ and leave
    // its source in place.
    testkit::WriteFile(outside, bytes);
    myDialogs::Responder().SetFileAnswer("Open File", outside);
    window.sp_openClick();
    EXPECT_EQ(testkit::ReadFile(model::project().ProjectFolder() + "Audio/other.wav"), bytes);
    EXPECT_EQ(testkit::ReadFile(outside), bytes);
}

// A disk that fills during the copy: the copy leaves a piece behind and fails.
class FullDiskOps final : public platform::FileOps {
public:
    platform::FileResult moveNoReplace(const QString& from, const QString& to) override
    {
        return platform::FileOps::real().moveNoReplace(from, to);
    }
    platform::FileResult copyNoReplace(const QString&, const QString& to) override
    {
        // Overwrites whatever is at the target. If the import copied straight onto take.wav, the
        // project's file would shrink to these four bytes and the test would see it.
        testkit::WriteFile(to, "RIFF");
        return platform::FileResult::failure("No space left on device");
    }
};

TEST_F(AudioTrackWindow, AFailedImportCopyIsReportedAndChangesNothing)
{
    testkit::OpenProject();
    const QByteArray bytes = Second16();
    const QString inside = Put("take.wav", bytes);
    Open(inside);
    ASSERT_TRUE(model::audio().AudioOpened());
    const QString outside = testkit::TestFolder() + "elsewhere/take.wav";
    // Same name but mono 8-bit, so the channel count checked at the end tells which of the two
    // tracks is open.
    testkit::WriteFile(outside, testkit::WavFile(1, 8, 8000, QByteArray(8000, '\x80')));
    FullDiskOps full;
    // Installed after the files are set up, and declared after the fake it refers to, so it is
    // removed before that fake is destroyed.
    platform::ScopedFake<platform::FileOps> guard{full};
    myDialogs::Responder().SetFileAnswer("Open File", outside);
    myDialogs::Responder().SetAnswer("Audio file already exists in the project", myDialogs::mbYes);
    myDialogs::Responder().SetAnswer("Audio file copy error.", myDialogs::mbOK);
    window.sp_openClick();

    EXPECT_TRUE(Boxes().contains("Audio file copy error.\n\rNo space left on device")) << Boxes().join(" | ").toStdString();
    EXPECT_EQ(testkit::ReadFile(inside), bytes) << "the project's copy is kept";
    EXPECT_EQ(testkit::FilesIn(model::project().ProjectFolder() + "Audio/"), QStringList{"take.wav"})
        << "no piece is left";
    EXPECT_TRUE(model::audio().AudioOpened()) << "the open track stays open";
    EXPECT_EQ(window.Wav().channels, 2);
    EXPECT_EQ(model::audio().AudioFile(), "take.wav");
}

TEST_F(AudioTrackWindow, LoopAllAndTheDefaultFrequencyRestartThePlay)
{
    Open(Put("s.wav", testkit::WavFile(1, 16, 22050, QByteArray(22050 * 2, '\0'))));
    window.PlayButtonClick();
    window.LoopCheckBox->setChecked(true);
    // Ticking the box during play starts the output again, this time with the loop flag; the first
    // start came from the play button.
    ASSERT_EQ(Stream().starts.size(), 2);
    EXPECT_TRUE(Stream().starts.last().loop);
    window.rs_freq->setValue(30000);
    EXPECT_EQ(Stream().starts.size(), 3) << "a new frequency plays on at once";
    EXPECT_EQ(window.FrequencyLabel->text(), "Frequency: 30000Hz");
    window.b_defFreqClick();
    // The default is the track's own sample rate, 22050, not a fixed number.
    EXPECT_EQ(window.rs_freq->value(), 22050);
}

class AudioTrackInProgram : public testkit::ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The maker is in place before the program starts, so an output made during startup is
        // already a fake. The boxes asked at startup are cleared afterwards.
        SoundOut::setMaker([] { return std::make_unique<FakeOut>(); });
        StartProgram();
        myDialogs::Responder().Clear();
    }
    void TearDown() override
    {
        // The program is torn down first, while the fake maker is still installed.
        ProgramFixture::TearDown();
        SoundOut::setMaker({});
    }
};

TEST_F(AudioTrackInProgram, TheProjectsAudioLineOpensTheTrackAtThePlaybackRate)
{
    testkit::CommitProject(testkit::TestFolder() + "film/");
    const QString path = model::project().ProjectFolder() + "Audio/s.wav";
    testkit::WriteFile(path, testkit::WavFile(2, 16, 48000, QByteArray(48000 * 4, '\0')));
    // The rate comes from the properties window, not from the audioscope. At 50 fps a frame has
    // 960 samples, so 48000 samples give 50 frames, plus the one the count adds.
    f_properties->cb_playbackFPS->setCurrentText("50");
    ASSERT_TRUE(f_io->OpenAudioscope(path));
    EXPECT_TRUE(model::audio().AudioOpened());
    EXPECT_EQ(f_audioscope->rse_afps->value(), 50);
    EXPECT_EQ(model::audio().AudioFrameCount(), 51);
    EXPECT_EQ(f_audioscope->windowTitle(), "Audioscope - s.wav (rate: 50)");
    EXPECT_EQ(f_io->m_audioscopes, QStringList{path});

    EXPECT_FALSE(f_io->OpenAudioscope(model::project().ProjectFolder() + "Audio/gone.wav"));
    // A failed open also closes the track that was open before it.
    EXPECT_FALSE(model::audio().AudioOpened());
}

// A save of a side file cut short leaves its temporary file; the next open of the track removes it and
// keeps the files themselves.
TEST_F(AudioTrackInProgram, AnOpenRemovesTheTemporaryFilesOfCutShortSaves)
{
    testkit::CommitProject(testkit::TestFolder() + "film/");
    const QString path = model::project().ProjectFolder() + "Audio/s.wav";
    // At 44.1 kHz and 25 fps a frame is 1764 samples, one byte each here, so the track is ten
    // frames of 8-bit silence.
    testkit::WriteFile(path, testkit::WavFile(1, 8, 44100, QByteArray(10 * 1764, char(0x80))));
    testkit::WriteFile(model::project().ProjectFolder() + "s.kvi", "4\r\n");
    for (const char* name : {"s.kvs.zsave", "s.kvi.zsave", "s.kvt.zsave", "s.xsh.zsave"})
        testkit::WriteFile(model::project().ProjectFolder() + name, "");
    ASSERT_TRUE(f_io->OpenAudioscope(path));
    // The list covers the project folder itself, so the track in Audio/ is not in it. The real
    // .kvi survives and its offset 4 is still read.
    EXPECT_EQ(testkit::FilesIn(model::project().ProjectFolder()), QStringList{"s.kvi"});
    EXPECT_EQ(model::audio().AudioSyncOffset(), 4);
}

}  // namespace
