// The export window driven as a user drives it, from the main menu's command to the files on disk, and
// the files read back through libavformat.
#include "app/forms.h"
#include "app/main_window.h"
#include "core/image_file_io.h"
#include "core/my_dialogs.h"
#include "core/ini_file.h"
#include "core/text_file.h"
#include "export/export_presets.h"
#include "export/export_window.h"
#include "export/picture_transforms.h"
#include "export/title_editor_window.h"
#include "export/title_slate.h"
#include "model/audio.h"
#include "model/busy.h"
#include "model/folders.h"
#include "model/frame_list.h"
#include "model/live.h"
#include "model/playback.h"
#include "model/program_state.h"
#include "model/startup.h"
#include "project/persistence_window.h"
#include "project/project_file.h"
#include "project/settings_window.h"
#include "tests/export/avi_probe.h"
#include "tests/support/fixtures.h"
#include "tests/support/open_project.h"
#include "tests/support/program_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "platform/delay.h"
#include "timeline/audio_track_window.h"
#include "timeline/xseq_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QDir>
#include <QMap>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <future>

namespace {

// One colour for each of the five source frames, in frame order, so the centre of an exported
// picture tells which frame it came from.
const QRgb kColours[] = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200), qRgb(200, 200, 0), qRgb(0, 200, 200)};

// The alpha byte is masked off: black is then plain 0, and a colour from kColours needs the same
// mask before an exact comparison.
QRgb Centre(const QImage& image) { return image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF; }

// One second of 8000 Hz mono 16-bit sound; sample i has the value i + 1, so where the sound starts shows.
QByteArray Wave()
{
    // The header is laid out with zeroed fields that are then filled in by offset. It takes 44
    // bytes, and 8000 samples of two bytes each add 16000.
    QByteArray wav = "RIFF" + QByteArray(4, 0) + "WAVEfmt " + QByteArray(4, 0) + QByteArray(16, 0) + "data" +
                     QByteArray(4, 0) + QByteArray(16000, 0);
    // The RIFF size leaves out its own tag and size field: 16044 - 8 = 16036.
    qToLittleEndian<quint32>(quint32(wav.size() - 8), wav.data() + 4);
    qToLittleEndian<quint32>(16, wav.data() + 16);
    qToLittleEndian<quint16>(1, wav.data() + 20);
    qToLittleEndian<quint16>(1, wav.data() + 22);
    qToLittleEndian<quint32>(8000, wav.data() + 24);
    // Bytes a second: 8000 samples of one channel at two bytes each.
    qToLittleEndian<quint32>(16000, wav.data() + 28);
    qToLittleEndian<quint16>(2, wav.data() + 32);
    qToLittleEndian<quint16>(16, wav.data() + 34);
    qToLittleEndian<quint32>(16000, wav.data() + 40);
    // The values run from 1 to 8000, which fits 16 bits. No sample is 0, so a 0 in the exported
    // sound is silence that the export put there.
    for (int i = 0; i < 8000; ++i)
        qToLittleEndian<qint16>(qint16(i + 1), wav.data() + 44 + 2 * i);
    return wav;
}

// Runs the program's forms inside the test process, with five coloured frames and an open sound
// track. A test enters the export window through WithWindow, fills it in with Transformed, starts
// the work with Export and then looks at the files in the target folder.
class ExportWindow : public testkit::ProgramFixture {
protected:
    // The source pictures' folder and the target folder. Both end in a slash, because file names
    // are appended to them directly.
    QString frames, out;

    void SetUp() override
    {
        ProgramFixture::SetUp();
        StartProgram();
        platform::SetDelayScale(0);
        frames = testkit::TestFolder() + "shot/";
        out = testkit::TestFolder() + "out/";
        QDir().mkpath(frames);
        QDir().mkpath(out);
        QStringList list;
        // Five frames of one colour each with a white top row, so a flipped picture shows.
        for (int i = 0; i < 5; ++i) {
            QImage frame(64, 48, QImage::Format_RGB32);
            frame.fill(kColours[i]);
            for (int x = 0; x < 64; ++x)
                frame.setPixel(x, 0, qRgb(255, 255, 255));
            const QString name = QString("shot%1.png").arg(i + 1, 4, 10, QChar('0'));
            ASSERT_TRUE(ImageFileIO::SaveImageFile(frame, frames + name).ok());
            list << name;
        }
        // The file list and the two counts are set one by one in the model; all three stand for
        // the same five frames.
        model::frames().SetFiles(list);
        model::frames().SetFrameListCount(5);
        model::frames().SetSequenceFrameCount(5);
        model::playback().SetFirstFrameNumber(1);
        // The track's side files (its sync offset) go to the project folder.
        testkit::CommitProject(testkit::MakeFolder(testkit::TestFolder() + "Demo/"));
        testkit::EditCurrentSequence([](TSequence& s) {
            s.name = "shot";
            s.file.Extension = ".png";
            s.file.Width = 64;
            s.file.Height = 48;
        });
        model::folders().SetCurrentSequenceFolder(frames);
        model::folders().SetVideoFolder(0, frames);
        testkit::WriteFile(testkit::TestFolder() + "track.wav", Wave());
        f_io->m_audioscopes = QStringList{testkit::TestFolder() + "track.wav"};
        // This is the project's playback rate. The export window takes it over as its first value,
        // which SettingsAreWrittenOnCloseAndReadOnShow checks.
        f_properties->cb_playbackFPS->setCurrentText("25");
        f_audioscope->OpenDialog->FileName = testkit::TestFolder() + "track.wav";
        // The track is opened through the audio window's own handler, with the dialog's file name
        // set beforehand. If the model does not report it open, the fatal failure in SetUp keeps
        // the test body from running.
        f_audioscope->FileOpenClick();
        ASSERT_TRUE(model::audio().AudioOpened());
    }

    // Opens the window through the main menu's command and runs work inside it, then closes it.
    void WithWindow(const std::function<void(Tf_expFrames*)>& work)
    {
        // The menu command returns only after the window has closed, so the work is queued before
        // it is called. The timer then fires in the event loop that runs while the window is open.
        // A failed ASSERT inside work leaves only that function, so Cancel is still clicked and
        // the window does not stay open.
        bool ran = false;
        QTimer::singleShot(0, f_expFrames, [&] {
            work(f_expFrames);
            ran = true;
            f_expFrames->b_cancel->click();
        });
        Form1->ExportXSequenceasFramesSequence1Click();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(f_expFrames->isVisible());
    }

    // The export goes on frame by frame from the event loop; this waits for its end.
    void Export(Tf_expFrames* w)
    {
        // The flag has to be set by the time the click returns, or the wait would end at once. It
        // must also fall back after a failed export, since
        // AMissingFirstFileIsReportedAndGivesTheProgramBack waits here too.
        w->b_export->click();
        ASSERT_TRUE(Until([w] { return !w->Exporting; }));
    }

    // Transformed at 64 x 48 with one black frame before and after.
    static void Transformed(Tf_expFrames* w, const QString& format)
    {
        // The order counts: the mode and the preset are chosen and the aspect lock is taken off
        // before the size and aspect fields are written, so that the values written here are the
        // ones that stand. The format is given as its text in the list, such as AVI or PNG.
        w->rb_transform->click();
        w->cb_presets->setCurrentIndex(0);
        w->cb_lockAsp->setChecked(false);
        w->e_tw->setText("64");
        w->e_th->setText("48");
        w->e_faw->setText("4");
        w->e_fah->setText("3");
        w->cb_formats->setCurrentText(format);
        w->rse_blackBefore->setValue(1);
        w->rse_blackAfter->setValue(1);
    }
};

TEST_F(ExportWindow, UncompressedAviWithSoundLedAndFollowedByBlack)
{
    // The answer has to be ready before the export starts, because the click on Export asks for
    // the file name. The name has no extension here; the export adds .avi, as LastTarget shows.
    myDialogs::Responder().SetFileAnswer("Save As", out + "clip");
    WithWindow([&](Tf_expFrames* w) {
        Transformed(w, "AVI");
        // This entry stores the pictures without loss, so the colours further down can be compared
        // exactly.
        w->cb_aviCompressors->setCurrentIndex(0);
        w->cb_playbackFPS->setCurrentText("25");
        ASSERT_TRUE(w->cb_insertAudio->isEnabled()) << "the sound track is open";
        w->cb_insertAudio->setChecked(true);
        Export(w);
        EXPECT_EQ(w->LastTarget, out + "clip.avi");
        EXPECT_TRUE(w->b_playAVI->isEnabled());
        // Seven frames are the five of the sequence and one black frame on each side.
        EXPECT_EQ(w->l_exportEnd->text(), "Export finished: 7 frames in " + out + "clip.avi");
    });
    EXPECT_FALSE(model::busy().LongOperationRunning());
    const aviprobe::Probe probe = aviprobe::Read(out + "clip.avi");
    ASSERT_TRUE(probe.opened);
    EXPECT_EQ(probe.videoFrames, 7);
    EXPECT_EQ(probe.rateNum, 25);
    EXPECT_EQ(probe.rateDen, 1);
    ASSERT_EQ(probe.pictures.size(), 7u);
    EXPECT_EQ(Centre(probe.pictures[0]), 0u);
    EXPECT_EQ(Centre(probe.pictures[6]), 0u);
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(Centre(probe.pictures[size_t(i)]), kColours[i - 1] & 0xFFFFFF) << i;
        // Uncompressed AVI pictures are commonly stored with the bottom row first. Row 0 has to be
        // white and row 47 coloured, which holds only if the rows come back in the right order.
        EXPECT_EQ(probe.pictures[size_t(i)].pixel(10, 0) & 0xFFFFFF, 0xFFFFFFu) << "top row not flipped";
        EXPECT_EQ(probe.pictures[size_t(i)].pixel(10, 47) & 0xFFFFFF, kColours[i - 1] & 0xFFFFFF);
    }
    ASSERT_TRUE(probe.hasAudio);
    EXPECT_EQ(probe.audioCodec, "pcm_s16le");
    // The sound starts after the leading black frame: 40 ms at 25 fps.
    const size_t lead = size_t(probe.sampleRate) * 40 / 1000;
    // At 8000 Hz the lead is 8000 * 40 / 1000 = 320 samples: 0 to 319 are silent and sample 320
    // holds the track's first value, 1. The size is checked first so that both indexes are in
    // range.
    ASSERT_GT(probe.samples.size(), lead);
    EXPECT_EQ(probe.samples[lead - 1], 0);
    EXPECT_EQ(probe.samples[lead], 1);
}

// The audio window's sync offset moves the sound: a negative one delays it, a positive one skips into it.
TEST_F(ExportWindow, TheSaveDialogOffersTheFormatAndTheEndOfTheExportIsReadWhole)
{
    myDialogs::Responder().SetFileAnswer("Save As", out + "take.png");
    WithWindow([&](Tf_expFrames* w) {
        Transformed(w, "PNG");
        w->rb_original->click();  // the compact window, where the end is narrowest
        // Unlike click, setChecked does not emit clicked. The mode changes back to transformed,
        // while the window keeps the compact layout that the click on the original mode gave it.
        w->rb_transform->setChecked(true);
        w->cb_formatsChange();
        Export(w);
        EXPECT_EQ(w->sd->Filter, "PNG pictures|*.png|All files|*.*");
        // Lets waiting layout events run, so that the label has its final size when it is
        // measured.
        QCoreApplication::processEvents();
        const QLabel* end = w->l_exportEnd;
        ASSERT_TRUE(end->text().startsWith("Export finished: ")) << end->text().toStdString();
        ASSERT_TRUE(end->isVisible());
        // Measures the text wrapped at the label's own width, with a height that sets no practical
        // limit. A result wider than the label means that one long piece, such as the path, could
        // not be wrapped; a higher one means that lines are lost at the bottom.
        const QRect needed = end->fontMetrics().boundingRect(QRect(0, 0, end->contentsRect().width(), 100000),
                                                             Qt::TextWordWrap, end->text());
        EXPECT_LE(needed.width(), end->contentsRect().width());
        EXPECT_LE(needed.height(), end->contentsRect().height()) << "the end of the export is cut off";
    });
}

TEST_F(ExportWindow, TheSoundFollowsTheAudioWindowsSyncOffset)
{
    // The offset counts frames, and five frames at 25 fps last 200 ms. With -5 the sound waits 40
    // ms for the black frame and 200 ms more; with 5 it starts after the 40 ms, but 200 ms into
    // the track.
    const struct {
        int offset;
        int delayMs, skipMs;
    } cases[] = {{-5, 40 + 200, 0}, {5, 40, 200}};
    for (const auto& c : cases) {
        f_audioscope->rse_async->setValue(c.offset);
        // Makes sure that the control's value has reached the model, so that a failure further
        // down is not mistaken for a fault in the export.
        ASSERT_EQ(model::audio().AudioSyncOffset(), c.offset);
        // Removes the file of the round before, so that an export that writes nothing is not
        // judged by old contents.
        QFile::remove(out + "clip.avi");
        myDialogs::Responder().SetFileAnswer("Save As", out + "clip");
        WithWindow([&](Tf_expFrames* w) {
            Transformed(w, "AVI");
            w->cb_aviCompressors->setCurrentIndex(0);
            w->cb_playbackFPS->setCurrentText("25");
            w->cb_insertAudio->setChecked(true);
            Export(w);
        });
        const aviprobe::Probe probe = aviprobe::Read(out + "clip.avi");
        ASSERT_TRUE(probe.hasAudio) << c.offset;
        const size_t lead = size_t(probe.sampleRate) * size_t(c.delayMs) / 1000;
        ASSERT_GT(probe.samples.size(), lead) << c.offset;
        EXPECT_EQ(probe.samples[lead - 1], 0) << c.offset;
        // The track has 8 samples a millisecond and sample i holds i + 1. After a skip of 200 ms
        // the first value is 200 * 8 + 1 = 1601; without a skip it is 1.
        EXPECT_EQ(probe.samples[lead], c.skipMs * 8 + 1) << c.offset << ": the first sample played";
    }

    // A track the audio window has closed is not offered, although the project still lists it.
    f_audioscope->FileCloseClick();
    WithWindow([&](Tf_expFrames* w) {
        Transformed(w, "AVI");
        EXPECT_FALSE(w->cb_insertAudio->isEnabled());
    });
}

// The export command shows the folder source first when the settings' source type is folder and Force
// Folder Export is checked; otherwise the live source stays.
TEST_F(ExportWindow, ForceFolderExportSwitchesToTheFolderSourceFirst)
{
    const struct {
        bool folderType, forced;
        bool liveAfter;
    } cases[] = {{true, true, false}, {false, true, true}, {true, false, true}};
    for (const auto& c : cases) {
        (c.folderType ? f_properties->rb_folder : f_properties->rb_video)->setChecked(true);
        Form1->MenuItem(mainmenu::id::ForceFolderExport1)->setChecked(c.forced);
        // Turned on in each round, because the first case switches it off and the later ones would
        // otherwise start without a live source.
        model::live().SetLiveSourceOn(true);
        // The label is read while the window is open and the model after it has closed. The switch
        // must therefore come before the window is filled in, and closing must not undo it.
        WithWindow([&](Tf_expFrames* w) {
            EXPECT_EQ(w->l_source->text().startsWith("Video"), c.liveAfter) << w->l_source->text().toStdString();
        });
        EXPECT_EQ(model::live().LiveSourceOn(), c.liveAfter) << c.folderType << c.forced;
    }
}

TEST_F(ExportWindow, PngFilesAreNumberedFromZeroWithLeadingFramesAndFromTheFirstFrameWithout)
{
    // This one answer serves both exports of the test.
    myDialogs::Responder().SetFileAnswer("Save As", out + "take.png");
    WithWindow([&](Tf_expFrames* w) {
        Transformed(w, "PNG");
        // Five digits turn number 0 into take00000. That file is the leading black frame, so
        // take00001 is the first frame of the sequence.
        w->se_digits->setValue(5);
        Export(w);
        EXPECT_TRUE(w->LastTarget.isEmpty()) << "an image export has no AVI to show";
        EXPECT_EQ(w->l_exportEnd->text(), "Export finished: 7 frames in " + out);
    });
    EXPECT_EQ(testkit::FilesIn(out), (QStringList{"take00000.png", "take00001.png", "take00002.png", "take00003.png",
                                                  "take00004.png", "take00005.png", "take00006.png"}));
    QImage first;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(first, out + "take00001.png").ok());
    EXPECT_EQ(Centre(first), kColours[0] & 0xFFFFFF);

    // Without black frames the numbers are the frames' own; the range 2..4 by 2 takes frames 2 and 4.
    QDir(out).removeRecursively();
    // The folder was removed together with the first export's files, so it has to be made again
    // before the second export writes there.
    QDir().mkpath(out);
    WithWindow([&](Tf_expFrames* w) {
        Transformed(w, "PNG");
        w->se_digits->setValue(4);
        w->rse_blackBefore->setValue(0);
        w->rse_blackAfter->setValue(0);
        w->rse_from->setValue(2);
        w->rse_to->setValue(4);
        w->rse_step->setValue(2);
        // From 2 to 4 in steps of 2 gives (4 - 2) / 2 + 1 = 2 frames.
        EXPECT_EQ(w->l_frexp->text(), "2");
        Export(w);
    });
    // The files are counted on from 1 in the order of the export. Source frame 4 therefore becomes
    // take0002.png, and its colour is kColours[3].
    EXPECT_EQ(testkit::FilesIn(out), (QStringList{"take0001.png", "take0002.png"}));
    QImage second;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(second, out + "take0002.png").ok());
    EXPECT_EQ(Centre(second), kColours[3] & 0xFFFFFF);
}

TEST_F(ExportWindow, TheSlateIsTheRenderedTitleWithTheProjectName)
{
    const QString back = testkit::TestFolder() + "back.png";
    testkit::WritePicture(back, testkit::SolidImage(64, 48, QColor(0, 0, 160)));
    // The title's contents come from Titler.ini in the program folder: a blue background picture,
    // a header made of the project-name macro, and no further lines.
    ini_file::IniFile titler;
    titler.writeString("Background", "Filename", back);
    titler.writeString("Last", "header", "%prj");
    titler.writeString("Last", "lines", "");
    ASSERT_TRUE(titler.save(model::startup().ProgramFolder() + "Titler.ini").ok);
    // Gives the project a name of eight wide letters, which puts plenty of bright pixels into the
    // header's band for the count below.
    testkit::CommitProject(testkit::MakeFolder(testkit::TestFolder() + "WWWWWWWW"));
    // Less than 24 apart in each channel counts as equal, which leaves room for the rounding of
    // drawing and scaling.
    const auto Near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
               std::abs(qBlue(a) - qBlue(b)) < 24;
    };

    myDialogs::Responder().SetFileAnswer("Save As", out + "take.png");
    WithWindow([&](Tf_expFrames* w) {
        Transformed(w, "PNG");
        w->e_tw->setText("768");
        w->e_th->setText("576");
        w->rse_blackBefore->setValue(0);
        w->rse_blackAfter->setValue(0);
        w->cb_leadingtitle->setChecked(true);
        w->re_titleDuration->setValue(2);
        Export(w);
    });
    // The title's duration counts frames: two slate frames and the five of the sequence make seven
    // files.
    ASSERT_EQ(testkit::FilesIn(out).size(), 7u) << testkit::FilesIn(out).join(",").toStdString();
    QImage slate;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(slate, out + testkit::FilesIn(out).first()).ok());
    ASSERT_EQ(slate.size(), QSize(768, 576));
    // This point lies well below the header, where nothing but the background is expected.
    const QRgb background = slate.pixel(400, 400) & 0xFFFFFF;
    EXPECT_TRUE(Near(background, qRgb(0, 0, 160))) << std::hex << background;
    // The editor's guides would show as this dark grey near the corner if its working view had
    // been exported in place of the finished title.
    EXPECT_FALSE(Near(slate.pixel(5, 5), qRgb(51, 51, 51))) << "no editing guides on the slate";
    // The header's band holds bright text over the blue background.
    int bright = 0;
    for (int y = 50; y < 90; ++y)
        for (int x = 76; x < 400; ++x)
            bright += qGray(slate.pixel(x, y)) > 180;
    // The blue background has a qGray of 160 * 5 / 32 = 25, far below the limit of 180, so it adds
    // nothing to the count.
    EXPECT_GT(bright, 200);
    const QImage rendered = f_titler->i_mixer;
    // The title is rendered one pixel narrower than the slate's 768, so the export still has to
    // resize it. The colours are therefore compared with a tolerance.
    ASSERT_EQ(rendered.size(), QSize(767, 576));
    EXPECT_TRUE(Near(rendered.pixel(400, 400), slate.pixel(400, 400)));
}

TEST_F(ExportWindow, ASlateThatCannotBeMadeIsReportedNotExportedBlack)
{
    myDialogs::Responder().SetAnswer("The slate title could not be made", myDialogs::mbOK);
    myDialogs::Responder().SetFileAnswer("Save As", out + "take.png");
    WithWindow([&](Tf_expFrames* w) {
        Transformed(w, "PNG");
        w->rse_blackBefore->setValue(0);
        w->rse_blackAfter->setValue(0);
        // No frame aspect for the title, and none in the editor: it has no picture to give.
        w->e_fah->clear();
        f_titler->FrameAspect = 0;
        w->cb_leadingtitle->setChecked(true);
        Export(w);
    });
    EXPECT_TRUE(testkit::AskedTexts().join("\n").contains("The slate title could not be made"))
        << testkit::AskedTexts().join("\n").toStdString();
    ASSERT_EQ(testkit::FilesIn(out).size(), 5u) << "only the frames, no black slate";
    QImage first;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(first, out + testkit::FilesIn(out).first()).ok());
    // The sequence's first frame is red and a blank slate would be 0, so this tells the two apart.
    EXPECT_NE(Centre(first), 0u);
}

TEST_F(ExportWindow, AMissingFirstFileIsReportedAndGivesTheProgramBack)
{
    // Only the list is changed: it now names a file that is not in the folder, while the frames on
    // disk stay as they are.
    QStringList files = model::frames().lb_files();
    files[0] = "gone0001.png";
    model::frames().SetFiles(files);
    myDialogs::Responder().SetFileAnswer("Save As", out + "clip");
    myDialogs::Responder().SetAnswer("Frames exporting error.", myDialogs::mbOK);
    // Copying the originals and transforming them must both fail in the same way: the error box is
    // shown, the controls can be used again, and the program is no longer busy.
    for (const bool copy : {true, false}) {
        WithWindow([&](Tf_expFrames* w) {
            if (copy)
                w->rb_original->click();
            else
                Transformed(w, "PNG");
            Export(w);
            EXPECT_FALSE(w->b_playAVI->isEnabled());
            EXPECT_TRUE(w->p_exportTrans->isEnabled());
            EXPECT_TRUE(w->l_exportEnd->text().isEmpty()) << "the error box tells this end";
        });
        EXPECT_FALSE(model::busy().LongOperationRunning()) << copy;
        EXPECT_TRUE(testkit::AskedTexts().last().startsWith("Frames exporting error.")) << copy;
    }
}

TEST_F(ExportWindow, ButtonsAndClosingAreRefusedWhileAnExportRuns)
{
    myDialogs::Responder().SetFileAnswer("Save As", out + "clip");
    WithWindow([&](Tf_expFrames* w) {
        Transformed(w, "PNG");
        // Shows afterwards that the timer fired. If the export ended first, the checks inside the
        // timer would not run and the test would prove nothing.
        bool tried = false;
        // Runs from the event loop between the export's frames, after its first one.
        QTimer::singleShot(0, w, [&] {
            tried = true;
            EXPECT_TRUE(model::busy().LongOperationRunning());
            EXPECT_FALSE(w->b_export->isEnabled());
            w->b_cancel->click();
            w->close();
            EXPECT_TRUE(w->isVisible()) << "closing is refused";
        });
        Export(w);
        EXPECT_TRUE(tried);
        // The attempts to cancel and close must not cut the export short: the five frames and the
        // two black ones are all written.
        EXPECT_EQ(testkit::FilesIn(out).size(), 7);
    });
}

TEST_F(ExportWindow, SettingsAreWrittenOnCloseAndReadOnShow)
{
    WithWindow([&](Tf_expFrames* w) {
        // No export.ini: the form's defaults.
        EXPECT_TRUE(w->rb_original->isChecked());
        EXPECT_EQ(w->cb_formats->currentText(), "BMP");
        EXPECT_EQ(w->rse_jpgQ->value(), 90);
        EXPECT_EQ(w->rse_AVIQ->value(), 100);
        EXPECT_EQ(w->cb_presets->currentText(), "Custom") << "the project's own size and rate";
        EXPECT_EQ(w->e_tw->text(), "64");
        EXPECT_EQ(w->e_th->text(), "48");
        EXPECT_EQ(w->cb_playbackFPS->currentText(), "25");
        EXPECT_EQ(w->l_frexp->text(), "5");
        Transformed(w, "JPG");
        // A value other than the default of 90, so that the second opening shows whether it was
        // kept.
        w->rse_jpgQ->setValue(70);
    });
    // Splitting at the line feed leaves the carriage return at the end of each line. The lines
    // looked for therefore end in \r, which also checks the file's line ends.
    const QStringList ini =
        QString::fromUtf8(testkit::ReadFile(model::startup().ProgramFolder() + "export.ini")).split(u'\n');
    // In the file, mode 0 stands for the transformed export and 1 for the original one; formatIdx
    // is the position in the format list, 4 for JPG.
    EXPECT_TRUE(ini.contains("mode=0\r"));
    EXPECT_TRUE(ini.contains("formatIdx=4\r"));
    EXPECT_TRUE(ini.contains("jpgQ=70\r"));
    EXPECT_TRUE(ini.contains("tw=64\r"));
    WithWindow([&](Tf_expFrames* w) {
        EXPECT_TRUE(w->rb_transform->isChecked());
        EXPECT_EQ(w->cb_formats->currentText(), "JPG");
        EXPECT_EQ(w->rse_jpgQ->value(), 70);
        EXPECT_EQ(w->e_tw->text(), "64");
        EXPECT_EQ(w->e_th->text(), "48");
        EXPECT_TRUE(w->rse_jpgQ->isEnabled());
    });
}

}  // namespace

// --- The built program under a private X server: a project made through the chooser, five frames grabbed
// from a test device and then painted, the sound track in the project, the export driven by keys.
namespace {

const QString kChooser = "^Welcome to Zoetrix!$";
// The part before the arrow is the text of a message box, the part after it the button to press.
// Leaving the program brings up this question.
const QByteArray kAnswers = "Leave the application? => Yes\n";

std::string S(const QString& text) { return text.toStdString(); }
QString DemoFolder() { return QDir::homePath() + "/ZTXProjects/Demo/"; }

void StartUnderX(QProcess& program, const testkit::Xvfb& x)
{
    QProcessEnvironment env = x.environment();
    // The answers go into the environment before the start, because a process receives its
    // environment when it is started.
    testkit::AnswerBoxes(env, kAnswers);
    testkit::StartProgram(program, env);
}

void OpenDemo(const testkit::Xvfb& x, QProcess& program)
{
    const QString chooser = x.waitForWindow(kChooser);
    ASSERT_FALSE(chooser.isEmpty()) << S(program.readAllStandardError());
    // Return accepts the project that the chooser has selected, which is Demo, the one these tests
    // create.
    testkit::Keys(x, chooser, {"Return"});
    ASSERT_FALSE(x.waitForWindow("^Zoetrix - Demo").isEmpty()) << S(program.readAllStandardError());
    // Keys sent while windows are still opening or moving could reach the wrong one.
    x.waitForStillWindows();
}

// Sets one key of the project file.
void Edit(text_file::ReadResult& file, const QString& key, const QString& value)
{
    // The key is the text before the first equals sign, and it has to match in full. The first
    // such line is replaced whole, and the search ends there.
    for (QString& line : file.lines)
        if (line.section('=', 0, 0) == key) {
            line = key + "=" + value;
            return;
        }
    // A missing key is reported and not added, since the right section for it is not known here.
    // The failure is not fatal, so the caller goes on.
    ADD_FAILURE() << "no key " << S(key) << " in the project file";
}

// The export window's settings file with the transformed 64 x 48 export, one black frame each side;
// change alters it before it is written.
void WriteExportIni(int formatIdx, const std::function<void(exportpresets::ExportSettings&)>& change = {})
{
    ini_file::IniFile ini;
    // Reading from an empty file gives the default settings, so a field that is not set below
    // keeps its usual first value.
    exportpresets::ExportSettings s = exportpresets::ReadExportSettings(ini);
    s.mode = false;
    s.presetIdx = 0;
    s.tw = "64";
    s.th = "48";
    s.atw = "4";
    s.ath = "3";
    s.lockAspect = false;
    s.playRateIdx = 11;  // "25"
    // The position in the format list: the callers use 3 for PNG and 5 for AVI.
    s.formatIdx = formatIdx;
    s.AviCodecIdx = 0;
    s.insertAudio = true;
    s.blackBefore = 1;
    s.blackAfter = 1;
    // Runs last, so that a caller can override the values above. An empty function counts as false
    // and is not called.
    if (change)
        change(s);
    exportpresets::WriteExportSettings(ini, s);
    ASSERT_TRUE(ini.save(qEnvironmentVariable("ZOETRIX_HOME") + "/export.ini"));
}

// The export command, Export (the last button but Cancel), the file name typed into the save dialog;
// then Cancel once the file is there.
void ExportAs(const testkit::Xvfb& x, QProcess& program, const QString& name, const QString& lastFile)
{
    // The remote command is answered only once the export window has closed, so it is sent from a
    // second thread while this one works the window. An early return waits for it as well, because
    // a future from std::async blocks in its destructor.
    auto answer = std::async(std::launch::async, [] { return testkit::RemoteMenu("ExportXSequenceasFramesSequence1"); });
    const QString window = x.waitForWindow("^X-Sequence Exporter$");
    ASSERT_FALSE(window.isEmpty()) << S(program.readAllStandardError());
    // Two steps back from the control that has the focus at first lead past Cancel to Export, and
    // the space bar presses it.
    testkit::Keys(x, window, {"shift+Tab", "shift+Tab", "space"});
    const QString save = x.waitForWindow("^Save As");
    ASSERT_FALSE(save.isEmpty()) << S(program.readAllStandardError());
    ASSERT_TRUE(testkit::SaveAsThroughTheDialog(x, save, name)) << "the save dialog stayed open";
    // The last file is the sign that the others were written before it. That it exists does not
    // mean it is finished, so the windows have to come to rest before Escape is sent; closing is
    // refused while an export runs.
    EXPECT_TRUE(testkit::Until([&] { return QFileInfo::exists(lastFile); }, 120000)) << S(lastFile);
    x.waitForStillWindows();
    testkit::Keys(x, window, {"Escape"});
    EXPECT_EQ(S(answer.get()), "DONE");
}

// The project "Demo", made through the chooser, then set to show the device "Test Card", with the other keys
// given.
void MakeTestCardDemo(const testkit::Xvfb& x, const QMap<QString, QString>& keys = {})
{
    {
        // The program runs in a block of its own and has exited before the project file is edited,
        // so nothing it saves on leaving can overwrite the changes.
        QProcess program;
        StartUnderX(program, x);
        testkit::CreateProjectThroughTheChooser(x, program, kChooser, "Demo");
        ASSERT_FALSE(x.waitForWindow("^Zoetrix - Demo").isEmpty()) << S(program.readAllStandardError());
        testkit::ExitThroughTheMenu(x, program, "^Zoetrix - Demo");
    }
    auto project = text_file::Read(DemoFolder() + "Demo.kvo");
    ASSERT_TRUE(project.ok) << S(project.error);
    Edit(project, "source", "v");
    Edit(project, "sourcemode", "1");
    Edit(project, "refdevs_cnt", "1");
    // The name has to match the one in ZOETRIX_VIDEO_DEVICES, which the tests set before they call
    // this.
    Edit(project, "refdev0", "Test Card");
    // Applied after the fixed keys, so a caller's value wins when both name the same key.
    for (auto key = keys.begin(); key != keys.end(); ++key)
        Edit(project, key.key(), key.value());
    ASSERT_TRUE(text_file::Save(DemoFolder() + "Demo.kvo", project.lines));
}

bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
           std::abs(qBlue(a) - qBlue(b)) < 24;
}

}  // namespace

TEST(ExportProgram, FivePaintedFramesToAnAviWithSoundAndToPngFiles)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    // Set before the program starts, because it is taken over at the start, and removed after the
    // last use so that later tests do not see the device.
    qputenv("ZOETRIX_VIDEO_DEVICES", "Test Card=color=c=gray:size=64x48:rate=25");
    // The project file keeps the rate as a position in the list of rates, so the position of 25 is
    // looked up instead of being written as a number.
    MakeTestCardDemo(x, {{"playfps", QString::number(project_file::PlaybackRates().indexOf("25"))}});
    if (HasFatalFailure())
        return;
    {
        QProcess program;
        StartUnderX(program, x);
        OpenDemo(x, program);
        // The command is answered after the dialog has closed, so it too waits in a second thread
        // while the dialog is confirmed here.
        auto answer = std::async(std::launch::async, [] { return testkit::RemoteMenu("New1"); });
        const QString dialog = x.waitForWindow("^Create new sequence$");
        ASSERT_FALSE(dialog.isEmpty()) << S(program.readAllStandardError());
        testkit::Keys(x, dialog, {"alt+o"});
        ASSERT_EQ(S(answer.get()), "DONE");
        for (int grab = 0; grab < 5; ++grab)
            ASSERT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");
        testkit::ExitThroughTheMenu(x, program, "^Zoetrix - Demo");
    }
    qunsetenv("ZOETRIX_VIDEO_DEVICES");

    // The grabbed frames painted one colour each with a white top row; the sound track in the project.
    auto project = text_file::Read(DemoFolder() + "Demo.kvo");
    ASSERT_TRUE(project.ok);
    const qsizetype sequences = project.lines.indexOf("[SEQUENCES]");
    ASSERT_GE(sequences, 0);
    // The first sequence's row stands two lines below the section's heading, and its first field,
    // up to the bar, is the path of the first frame.
    const QString first = project.lines.value(sequences + 2).section('|', 0, 0);
    // Splits the path into folder, name, number and extension. The name is matched as short as
    // possible, so the number keeps its leading zeros: /a/shot0001.png gives /a/, shot, 0001 and
    // .png.
    const QRegularExpressionMatch m = QRegularExpression("^(.*/)([^/]*?)(\\d+)(\\.[^./]+)$").match(first);
    ASSERT_TRUE(m.hasMatch()) << S(first);
    // If the frames are stored as JPEG, the highest quality keeps the painted colours within the
    // tolerance of Near.
    ImageFileIO::JpegQuality = 100;
    for (int i = 0; i < 5; ++i) {
        // The frames are numbered from 1, and each number is padded to the width of the first
        // file's, so 2 becomes 0002 beside 0001.
        const QString frame = m.captured(1) + m.captured(2) +
                              QString::number(i + 1).rightJustified(m.captured(3).size(), '0') + m.captured(4);
        ASSERT_TRUE(QFileInfo::exists(frame)) << S(frame);
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(kColours[i]);
        // The white band is eight rows deep, the height of a JPEG block, so row 1, which is
        // checked in the exported pictures, lies well inside it.
        for (int y = 0; y < 8; ++y)
            for (int col = 0; col < 64; ++col)
                picture.setPixel(col, y, qRgb(255, 255, 255));
        ASSERT_TRUE(ImageFileIO::SaveImageFile(picture, frame).ok());
    }
    testkit::WriteFile(DemoFolder() + "Audio/track.wav", Wave());
    const qsizetype audio = project.lines.indexOf("[AUDIOSCOPES]");
    ASSERT_GE(audio, 0);
    // The track's path goes in two lines below the heading, the same place at which the first
    // sequence's row was found in its section.
    project.lines.insert(audio + 2, DemoFolder() + "Audio/track.wav");
    ASSERT_TRUE(text_file::Save(DemoFolder() + "Demo.kvo", project.lines));

    const QString out = testkit::TestFolder() + "out/";
    QDir().mkpath(out);
    {
        QProcess program;
        StartUnderX(program, x);
        OpenDemo(x, program);
        // The settings may be written while the program runs, because the export window reads them
        // each time it is shown.
        WriteExportIni(5);  // AVI
        ExportAs(x, program, out + "clip", out + "clip.avi");
        // Closing the window wrote its settings back, so the file for the second export is written
        // only after ExportAs has returned.
        WriteExportIni(3);  // PNG
        // Numbering starts at 0 with the leading black frame, so the seventh and last file is
        // number 6.
        ExportAs(x, program, out + "take.png", out + "take0006.png");
        testkit::ExitThroughTheMenu(x, program, "^Zoetrix - Demo");
    }

    const aviprobe::Probe probe = aviprobe::Read(out + "clip.avi");
    ASSERT_TRUE(probe.opened);
    EXPECT_EQ(probe.videoFrames, 7);
    EXPECT_EQ(probe.rateNum, 25);
    EXPECT_EQ(probe.rateDen, 1);
    ASSERT_EQ(probe.pictures.size(), 7u);
    EXPECT_EQ(Centre(probe.pictures[0]), 0u);
    EXPECT_EQ(Centre(probe.pictures[6]), 0u);
    for (int i = 1; i < 6; ++i) {
        // The frames were stored in the project's own picture format before the export, so the
        // colours are compared with a tolerance and not exactly as in the fixture's test.
        EXPECT_TRUE(Near(Centre(probe.pictures[size_t(i)]), kColours[i - 1])) << i;
        EXPECT_TRUE(Near(probe.pictures[size_t(i)].pixel(32, 1), qRgb(255, 255, 255))) << i << ": top row not flipped";
    }
    ASSERT_TRUE(probe.hasAudio);
    EXPECT_EQ(probe.audioCodec, "pcm_s16le");
    const size_t lead = size_t(probe.sampleRate) * 40 / 1000;
    ASSERT_GT(probe.samples.size(), lead);
    EXPECT_EQ(probe.samples[lead - 1], 0) << "silence under the leading black frame";
    EXPECT_EQ(probe.samples[lead], 1) << "the sound starts after it";

    QStringList pngs;
    for (int n = 0; n < 7; ++n)
        pngs << QString("take%1.png").arg(n, 4, 10, QChar('0'));
    QStringList written = testkit::FilesIn(out);
    written.removeAll("clip.avi");
    EXPECT_EQ(written, pngs);
    QImage third;
    // File 0 is the black frame, so file 3 is the third frame of the sequence, with kColours[2].
    ASSERT_TRUE(ImageFileIO::LoadImageFile(third, out + "take0003.png").ok());
    EXPECT_TRUE(Near(Centre(third), kColours[2]));
}

TEST(ExportProgram, TheSlateShowsTheTitleWithTheProjectName)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    qputenv("ZOETRIX_VIDEO_DEVICES", "Test Card=color=c=gray:size=64x48:rate=25");
    MakeTestCardDemo(x);
    if (HasFatalFailure())
        return;

    // The title: the project-name macro as header over the black background.
    const QString home = qEnvironmentVariable("ZOETRIX_HOME") + "/";
    ini_file::IniFile titler;
    // Without a background picture the title stands on black, which the check at (320, 400) relies
    // on.
    titler.writeString("Background", "Filename", "");
    titler.writeString("Last", "header", "%prj");
    titler.writeString("Last", "lines", "");
    ASSERT_TRUE(titler.save(home + "Titler.ini").ok);
    WriteExportIni(3, [](exportpresets::ExportSettings& s) {  // PNG
        s.tw = "640";
        s.th = "480";
        s.blackBefore = 0;
        s.blackAfter = 0;
        s.leadingTitle = true;
        s.ltitleDuration = 1;
    });

    const QString out = testkit::TestFolder() + "out/";
    QDir().mkpath(out);
    {
        QProcess program;
        StartUnderX(program, x);
        OpenDemo(x, program);
        auto answer = std::async(std::launch::async, [] { return testkit::RemoteMenu("New1"); });
        const QString dialog = x.waitForWindow("^Create new sequence$");
        ASSERT_FALSE(dialog.isEmpty()) << S(program.readAllStandardError());
        testkit::Keys(x, dialog, {"alt+o"});
        ASSERT_EQ(S(answer.get()), "DONE");
        for (int grab = 0; grab < 2; ++grab)
            ASSERT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");
        // One slate frame and two grabbed frames make three files, numbered 0 to 2, so
        // take0002.png is the last to appear.
        ExportAs(x, program, out + "take.png", out + "take0002.png");
        testkit::ExitThroughTheMenu(x, program, "^Zoetrix - Demo");
    }
    qunsetenv("ZOETRIX_VIDEO_DEVICES");

    ASSERT_EQ(testkit::FilesIn(out), (QStringList{"take0000.png", "take0001.png", "take0002.png"}));
    QImage slate;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(slate, out + "take0000.png").ok());
    ASSERT_EQ(slate.size(), QSize(640, 480));
    slate = slate.convertToFormat(QImage::Format_RGB32);

    // The same title rendered by the title code alone, fitted as the export fits it.
    titleslate::RenderInput in;
    // The title is rendered 576 rows high, with a width worked out from the 4:3 frame, and is only
    // then brought to the export's 640 x 480.
    in.size = {titleslate::FrameWidth(640.0 / 480.0), 576};
    in.header = "%prj";
    in.macros = titlermacros::DefaultRows();
    TTitler values;
    values.prj = "Demo";
    // The macro rows get their values before the rendering, so that %prj in the header is drawn as
    // Demo.
    titlermacros::SetValues(in.macros, values);
    const QImage expected = exporttransforms::CropAndResize(titleslate::Render(in), 640, 480, 640.0 / 480.0, {});

    // Not a black frame: the header's band holds the text, the rest is the background.
    const QRect header(QPoint(int(0.1 * 640) - 2, 40), QPoint(320, 80));
    int text = 0;
    for (int y = header.top(); y <= header.bottom(); ++y)
        for (int col = header.left(); col <= header.right(); ++col)
            text += qGray(slate.pixel(col, y)) > 128;
    EXPECT_GT(text, 100) << "the slate shows no header";
    EXPECT_EQ(slate.pixel(320, 400) & 0xFFFFFF, 0u) << "the background stays black below the title";
    qint64 difference = 0;
    for (int y = 0; y < 480; ++y)
        for (int col = 0; col < 640; ++col)
            difference += std::abs(qGray(slate.pixel(col, y)) - qGray(expected.pixel(col, y)));
    // The mean grey difference over 307200 pixels. Most of the picture is black, so a mean can
    // hide a small local fault; that is why the header and the background are also checked on
    // their own.
    EXPECT_LT(double(difference) / (640 * 480), 2.0) << "the slate differs from the title's own picture";
}

TEST(ExportProgram, AnExportWithTheFirstValuesKeepsTheProjectsSizeAndRate)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    // The device's size sets the size of the project, and 1280 x 720 has to come through to the
    // finished file without being entered in the exporter.
    qputenv("ZOETRIX_VIDEO_DEVICES", "Test Card=testsrc2=size=1280x720:rate=25");
    MakeTestCardDemo(x, {{"playfps", QString::number(project_file::PlaybackRates().indexOf("25"))}});
    if (HasFatalFailure())
        return;
    const QString ini = qEnvironmentVariable("ZOETRIX_HOME") + "/export.ini";
    const QString out = testkit::TestFolder() + "out/";
    QDir().mkpath(out);
    {
        QProcess program;
        StartUnderX(program, x);
        OpenDemo(x, program);
        testkit::NewSequenceThroughTheMenu(x, program);
        for (int grab = 0; grab < 2; ++grab)
            ASSERT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");

        // The exporter seen and closed as it opens: what it keeps leaves the size to the project.
        auto answer = std::async(std::launch::async,
                                 [] { return testkit::RemoteMenu("ExportXSequenceasFramesSequence1"); });
        const QString window = x.waitForWindow("^X-Sequence Exporter$");
        ASSERT_FALSE(window.isEmpty()) << S(program.readAllStandardError());
        x.waitForStillWindows();
        testkit::Keys(x, window, {"Escape"});
        ASSERT_EQ(S(answer.get()), "DONE");
        ASSERT_TRUE(testkit::Until([&] { return QFileInfo::exists(ini); }));

        // The user then chooses a transformed AVI and nothing else.
        ini_file::IniFile settings;
        ASSERT_TRUE(settings.load(ini));
        // An empty width means that no size has been chosen, so the exporter goes on taking it
        // from the project. A stored number would fix the size for later exports.
        EXPECT_EQ(S(settings.readString("Exporter", "tw")), "");
        // False selects the transformed export. Only this key and the format are changed; the
        // others stay as the program wrote them when its window closed.
        settings.writeBool("Exporter", "mode", false);
        settings.writeInteger("Exporter", "formatIdx", 5);  // AVI
        ASSERT_TRUE(settings.save(ini));
        ExportAs(x, program, out + "clip", out + "clip.avi");
        testkit::ExitThroughTheMenu(x, program, "^Zoetrix - Demo");
    }
    qunsetenv("ZOETRIX_VIDEO_DEVICES");

    QProcess probe;
    // ffprobe reads the file independently of the program. Without wrappers it prints plain
    // key=value lines, and it gives the rate as a fraction, 25/1.
    probe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                            "stream=width,height,r_frame_rate", "-of", "default=noprint_wrappers=1", out + "clip.avi"});
    ASSERT_TRUE(probe.waitForFinished(120000));
    const QStringList stream = QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(stream, (QStringList{"width=1280", "height=720", "r_frame_rate=25/1"}))
        << S(QString::fromUtf8(probe.readAllStandardError()));
}
