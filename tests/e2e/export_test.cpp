// The export window driven as a user drives it, from the main menu's command to the files on disk, and
// the files read back through libavformat.
#include "app/forms.h"
#include "app/main_window.h"
#include "core/image_file_io.h"
#include "core/my_dialogs.h"
#include "core/ini_file.h"
#include "core/program_state.h"
#include "core/text_file.h"
#include "export/export_presets.h"
#include "export/export_window.h"
#include "project/persistence_window.h"
#include "project/settings_window.h"
#include "tests/export/avi_probe.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "platform/delay.h"
#include "timeline/audio_track_window.h"
#include "timeline/xseq_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <future>

namespace {

const QRgb kColours[] = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200), qRgb(200, 200, 0), qRgb(0, 200, 200)};

QRgb Centre(const QImage& image) { return image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF; }

// One second of 8000 Hz mono 16-bit sound; sample i has the value i + 1, so where the sound starts shows.
QByteArray Wave()
{
    QByteArray wav = "RIFF" + QByteArray(4, 0) + "WAVEfmt " + QByteArray(4, 0) + QByteArray(16, 0) + "data" +
                     QByteArray(4, 0) + QByteArray(16000, 0);
    qToLittleEndian<quint32>(quint32(wav.size() - 8), wav.data() + 4);
    qToLittleEndian<quint32>(16, wav.data() + 16);
    qToLittleEndian<quint16>(1, wav.data() + 20);
    qToLittleEndian<quint16>(1, wav.data() + 22);
    qToLittleEndian<quint32>(8000, wav.data() + 24);
    qToLittleEndian<quint32>(16000, wav.data() + 28);
    qToLittleEndian<quint16>(2, wav.data() + 32);
    qToLittleEndian<quint16>(16, wav.data() + 34);
    qToLittleEndian<quint32>(16000, wav.data() + 40);
    for (int i = 0; i < 8000; ++i)
        qToLittleEndian<qint16>(qint16(i + 1), wav.data() + 44 + 2 * i);
    return wav;
}

class ExportWindow : public testkit::ProgramFixture {
protected:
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
        Form1->lb_files = list;
        FrameListCount = SequenceFrameCount = 5;
        FirstFrameNumber = 1;
        ProjectName = "Demo";
        CurrentSequence.name = "shot";
        CurrentSequence.file.Extension = ".png";
        CurrentSequence.file.Width = 64;
        CurrentSequence.file.Height = 48;
        CurrentSequenceFolder = frames;
        VideoFolders[0] = frames;
        testkit::WriteFile(testkit::TestFolder() + "track.wav", Wave());
        f_io->m_audioscopes = QStringList{testkit::TestFolder() + "track.wav"};
        f_properties->cb_playbackFPS->setCurrentText("25");
        f_audioscope->OpenDialog->FileName = testkit::TestFolder() + "track.wav";
        f_audioscope->FileOpenClick();
        ASSERT_TRUE(AudioOpened);
    }

    // Opens the window through the main menu's command and runs work inside it, then closes it.
    void WithWindow(const std::function<void(Tf_expFrames*)>& work)
    {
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

    // Transformed at 64 x 48 with one black frame before and after.
    static void Transformed(Tf_expFrames* w, const QString& format)
    {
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
    myDialogs::Responder().SetFileAnswer("Save As", out + "clip");
    WithWindow([&](Tf_expFrames* w) {
        Transformed(w, "AVI");
        w->cb_aviCompressors->setCurrentIndex(0);
        w->cb_playbackFPS->setCurrentText("25");
        ASSERT_TRUE(w->cb_insertAudio->isEnabled()) << "the sound track is open";
        w->cb_insertAudio->setChecked(true);
        w->b_export->click();
        EXPECT_EQ(w->LastTarget, out + "clip.avi");
        EXPECT_TRUE(w->b_playAVI->isEnabled());
    });
    EXPECT_FALSE(LongOperationRunning);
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
        EXPECT_EQ(probe.pictures[size_t(i)].pixel(10, 0) & 0xFFFFFF, 0xFFFFFFu) << "top row not flipped";
        EXPECT_EQ(probe.pictures[size_t(i)].pixel(10, 47) & 0xFFFFFF, kColours[i - 1] & 0xFFFFFF);
    }
    ASSERT_TRUE(probe.hasAudio);
    EXPECT_EQ(probe.audioCodec, "pcm_s16le");
    // The sound starts after the leading black frame: 40 ms at 25 fps.
    const size_t lead = size_t(probe.sampleRate) * 40 / 1000;
    ASSERT_GT(probe.samples.size(), lead);
    EXPECT_EQ(probe.samples[lead - 1], 0);
    EXPECT_EQ(probe.samples[lead], 1);
}

// The audio window's sync offset moves the sound: a negative one delays it, a positive one skips into it.
TEST_F(ExportWindow, TheSoundFollowsTheAudioWindowsSyncOffset)
{
    const struct {
        int offset;
        int delayMs, skipMs;
    } cases[] = {{-5, 40 + 200, 0}, {5, 40, 200}};
    for (const auto& c : cases) {
        f_audioscope->rse_async->setValue(c.offset);
        ASSERT_EQ(AudioSyncOffset, c.offset);
        QFile::remove(out + "clip.avi");
        myDialogs::Responder().SetFileAnswer("Save As", out + "clip");
        WithWindow([&](Tf_expFrames* w) {
            Transformed(w, "AVI");
            w->cb_aviCompressors->setCurrentIndex(0);
            w->cb_playbackFPS->setCurrentText("25");
            w->cb_insertAudio->setChecked(true);
            w->b_export->click();
        });
        const aviprobe::Probe probe = aviprobe::Read(out + "clip.avi");
        ASSERT_TRUE(probe.hasAudio) << c.offset;
        const size_t lead = size_t(probe.sampleRate) * size_t(c.delayMs) / 1000;
        ASSERT_GT(probe.samples.size(), lead) << c.offset;
        EXPECT_EQ(probe.samples[lead - 1], 0) << c.offset;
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
        Form1->MenuItem("ForceFolderExport1")->setChecked(c.forced);
        LiveSourceOn = true;
        WithWindow([&](Tf_expFrames* w) {
            EXPECT_EQ(w->l_source->text().startsWith("Video"), c.liveAfter) << w->l_source->text().toStdString();
        });
        EXPECT_EQ(LiveSourceOn, c.liveAfter) << c.folderType << c.forced;
    }
}

TEST_F(ExportWindow, PngFilesAreNumberedFromZeroWithLeadingFramesAndFromTheFirstFrameWithout)
{
    myDialogs::Responder().SetFileAnswer("Save As", out + "take.png");
    WithWindow([&](Tf_expFrames* w) {
        Transformed(w, "PNG");
        w->se_digits->setValue(5);
        w->b_export->click();
        EXPECT_TRUE(w->LastTarget.isEmpty()) << "an image export has no AVI to show";
    });
    EXPECT_EQ(testkit::FilesIn(out), (QStringList{"take00000.png", "take00001.png", "take00002.png", "take00003.png",
                                                  "take00004.png", "take00005.png", "take00006.png"}));
    QImage first;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(first, out + "take00001.png").ok());
    EXPECT_EQ(Centre(first), kColours[0] & 0xFFFFFF);

    // Without black frames the numbers are the frames' own; the range 2..4 by 2 takes frames 2 and 4.
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    WithWindow([&](Tf_expFrames* w) {
        Transformed(w, "PNG");
        w->se_digits->setValue(4);
        w->rse_blackBefore->setValue(0);
        w->rse_blackAfter->setValue(0);
        w->rse_from->setValue(2);
        w->rse_to->setValue(4);
        w->rse_step->setValue(2);
        EXPECT_EQ(w->l_frexp->text(), "2");
        w->b_export->click();
    });
    EXPECT_EQ(testkit::FilesIn(out), (QStringList{"take0001.png", "take0002.png"}));
    QImage second;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(second, out + "take0002.png").ok());
    EXPECT_EQ(Centre(second), kColours[3] & 0xFFFFFF);
}

TEST_F(ExportWindow, AMissingFirstFileIsReportedAndGivesTheProgramBack)
{
    Form1->lb_files[0] = "gone0001.png";
    myDialogs::Responder().SetFileAnswer("Save As", out + "clip");
    myDialogs::Responder().SetAnswer("Frames exporting error.", myDialogs::mbOK);
    for (const bool copy : {true, false}) {
        WithWindow([&](Tf_expFrames* w) {
            if (copy)
                w->rb_original->click();
            else
                Transformed(w, "PNG");
            w->b_export->click();
            EXPECT_FALSE(w->b_playAVI->isEnabled());
            EXPECT_TRUE(w->p_exportTrans->isEnabled());
        });
        EXPECT_FALSE(LongOperationRunning) << copy;
        EXPECT_TRUE(testkit::AskedTexts().last().startsWith("Frames exporting error.")) << copy;
    }
}

TEST_F(ExportWindow, ButtonsAndClosingAreRefusedWhileAnExportRuns)
{
    myDialogs::Responder().SetFileAnswer("Save As", out + "clip");
    WithWindow([&](Tf_expFrames* w) {
        Transformed(w, "PNG");
        bool tried = false;
        // Runs from the export's message pumping, after its first frame.
        QTimer::singleShot(0, w, [&] {
            tried = true;
            EXPECT_TRUE(LongOperationRunning);
            EXPECT_FALSE(w->b_export->isEnabled());
            w->b_cancel->click();
            w->close();
            EXPECT_TRUE(w->isVisible()) << "closing is refused";
        });
        w->b_export->click();
        EXPECT_TRUE(tried);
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
        EXPECT_EQ(w->cb_presets->currentText(), "HDTV 24");
        EXPECT_EQ(w->l_frexp->text(), "5");
        Transformed(w, "JPG");
        w->rse_jpgQ->setValue(70);
    });
    const QStringList ini = QString::fromUtf8(testkit::ReadFile(ProgramFolder + "export.ini")).split(u'\n');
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

