/*
 * Writes small AVI files with TAviWriter_2 and reads them back through aviprobe::Read to compare
 * frames, rate and sound with what went in. A complete export runs in a fixed order: the setters,
 * InitVideo, AddFrame for each picture, FinaliseVideo, then WriteFile. ConstantWav and Frame make
 * input with known values, so uncompressed output is compared exactly and coded output through
 * Near. The later tests check refusals, and what the writer leaves on disk at the final name and
 * at the ".part" name beside it.
 */
#include "export/avi_sink.h"

#include "tests/export/avi_probe.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

using namespace avisink;

namespace {

// A mono 16-bit WAV whose every sample is value.
QByteArray ConstantWav(int rate, int samples, qint16 value)
{
    QByteArray data(samples * 2, 0);
    for (int i = 0; i < samples; ++i)
        qToLittleEndian(value, data.data() + 2 * i);
    QByteArray fmt(16, 0);
    // The format block in order: PCM tag 1, one channel, samples per second, bytes per second,
    // bytes per sample frame and bits per sample. The rate is doubled for bytes per second because
    // a mono 16-bit sample takes two bytes.
    qToLittleEndian<quint16>(1, fmt.data());
    qToLittleEndian<quint16>(1, fmt.data() + 2);
    qToLittleEndian<quint32>(quint32(rate), fmt.data() + 4);
    qToLittleEndian<quint32>(quint32(rate * 2), fmt.data() + 8);
    qToLittleEndian<quint16>(2, fmt.data() + 12);
    qToLittleEndian<quint16>(16, fmt.data() + 14);
    QByteArray size(4, 0);
    // The RIFF size counts what follows it: "WAVE", the fmt header and its body, the data header
    // and the samples. For 8000 samples that is 36 + 16000 = 16036.
    qToLittleEndian<quint32>(quint32(4 + 8 + 16 + 8 + data.size()), size.data());
    QByteArray fmtSize(4, 0), dataSize(4, 0);
    qToLittleEndian<quint32>(16, fmtSize.data());
    qToLittleEndian<quint32>(quint32(data.size()), dataSize.data());
    return "RIFF" + size + "WAVE" + "fmt " + fmtSize + fmt + "data" + dataSize + data;
}

// A frame of one colour with a red top row, so an upside-down file shows.
QImage Frame(int w, int h, QRgb color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    // Painted after the fill, so row 0 is red whatever the colour. Checks of the frame's own
    // colour must therefore sample a lower row.
    for (int x = 0; x < w; ++x)
        image.setPixel(x, 0, qRgb(255, 0, 0));
    return image;
}

// Compares each channel on its own and ignores alpha. It is meant for lossy codecs, whose colours
// come back slightly changed.
bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// SetCodec takes an index into this list, and the other tests pass 0 and 1 as plain numbers, so
// these positions must not move.
TEST(AviSink, CodecListStartsUncompressedInAFixedOrder)
{
    const auto& list = CodecList();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0].name, "Uncompressed");
    EXPECT_EQ(list[1].name, "MJPEG");
    EXPECT_EQ(list[1].fourcc, "MJPG");
    // Higher quality means a smaller quantiser and a smaller rate factor. The checks pin the
    // values at 10000 and at 500.
    EXPECT_EQ(Quantiser(10000), 2);
    EXPECT_EQ(Quantiser(500), 31);
    EXPECT_EQ(RateFactor(10000), 18);
    EXPECT_EQ(RateFactor(500), 51);
}

TEST(AviSink, UncompressedWithSoundReadsBack)
{
    const QString folder = testkit::TestFolder();
    const QString wav = folder + "track.wav";
    testkit::WriteFile(wav, ConstantWav(8000, 8000, 1000));
    const QRgb colours[] = {qRgb(0, 0, 0),       qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0),
                            qRgb(0, 255, 255),   qRgb(255, 0, 255), qRgb(0, 0, 0)};
    // The markers are in milliseconds: at 25 fps a frame lasts 1000 / 25 = 40.
    exportplan::AudioMarkers markers;
    markers.startDelay = 40;  // one leading frame at 25 fps

    TAviWriter_2 writer;
    writer.SetFileName(folder + "clip.avi");
    writer.SetSize(63, 48);  // odd width: rows are padded to four bytes
    writer.SetFrameTime(1000, exportplan::ParseRate("25").num);
    writer.SetQuality(10000);
    writer.SetCodec(0);
    writer.SetWaveFile(wav, markers);
    writer.SetStretch(false);
    // The picture given here is not stored as a frame: seven AddFrame calls follow and exactly
    // seven frames are expected in the file.
    ASSERT_TRUE(writer.InitVideo(Frame(63, 48, colours[0]))) << writer.LastError().toStdString();
    for (QRgb c : colours)
        ASSERT_TRUE(writer.AddFrame(Frame(63, 48, c))) << writer.LastError().toStdString();
    ASSERT_TRUE(writer.FinaliseVideo());
    ASSERT_TRUE(writer.WriteFile()) << writer.LastError().toStdString();

    const aviprobe::Probe probe = aviprobe::Read(folder + "clip.avi");
    ASSERT_TRUE(probe.opened);
    EXPECT_EQ(probe.videoCodec, "rawvideo");
    EXPECT_EQ(probe.width, 63);
    EXPECT_EQ(probe.height, 48);
    EXPECT_EQ(probe.rateNum, 25);
    EXPECT_EQ(probe.rateDen, 1);
    EXPECT_EQ(probe.videoFrames, 7);
    // An assertion rather than an expectation, because the loop below indexes the pictures and
    // must not run on a shorter list.
    ASSERT_EQ(probe.pictures.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        // Column 62 is the last of the odd width, where a wrong row length would show. The mask
        // drops alpha, and the match is exact because nothing is compressed.
        EXPECT_EQ(probe.pictures[i].pixel(62, 0) & 0xFFFFFF, 0xFF0000u) << "frame " << i << ": top row on top";
        EXPECT_EQ(probe.pictures[i].pixel(62, 47) & 0xFFFFFF, colours[i] & 0xFFFFFF) << "frame " << i;
    }
    ASSERT_TRUE(probe.hasAudio);
    EXPECT_EQ(probe.audioCodec, "pcm_s16le");
    EXPECT_EQ(probe.sampleRate, 8000);
    EXPECT_EQ(probe.channels, 1);
    // A delay of 40 ms at 8000 Hz is 320 silent samples, followed by the whole one-second track.
    // The seven frames last only 280 ms, so the sound is not cut to the length of the video.
    ASSERT_EQ(probe.samples.size(), 320u + 8000u);
    EXPECT_EQ(probe.samples[319], 0) << "silence for the leading frame";
    EXPECT_EQ(probe.samples[320], 1000);
    EXPECT_EQ(probe.samples.back(), 1000);
}

TEST(AviSink, SkipAndEndCutTheSound)
{
    const QString folder = testkit::TestFolder();
    const QString wav = folder + "track.wav";
    // At 1000 Hz one sample lasts one millisecond, so marker values and sample counts can be
    // compared directly.
    testkit::WriteFile(wav, ConstantWav(1000, 1000, -7));
    exportplan::AudioMarkers markers;
    markers.skip = 200;
    markers.end = 700;
    TAviWriter_2 writer;
    writer.SetFileName(folder + "cut.avi");
    writer.SetSize(8, 8);
    writer.SetFrameTime(1000, 25000);
    writer.SetWaveFile(wav, markers);
    ASSERT_TRUE(writer.InitVideo(QImage()));
    ASSERT_TRUE(writer.AddFrame(Frame(8, 8, 0)));
    ASSERT_TRUE(writer.FinaliseVideo());
    ASSERT_TRUE(writer.WriteFile());
    const aviprobe::Probe probe = aviprobe::Read(folder + "cut.avi");
    // The end marker counts from the start of the track, not from the skip: 700 - 200 = 500
    // samples remain. They are all kept although the single frame lasts 40 ms.
    EXPECT_EQ(probe.samples.size(), 500u);
}

TEST(AviSink, EncodedCodecsReadBackAtTheirRate)
{
    const QString folder = testkit::TestFolder();
    // Starts after the uncompressed entry and runs to the end of the list, so a codec added to
    // CodecList is tested here without further change.
    for (int codec = 1; codec < int(CodecList().size()); ++codec) {
        const QString path = folder + QString("c%1.avi").arg(codec);
        TAviWriter_2 writer;
        writer.SetFileName(path);
        writer.SetSize(64, 48);
        writer.SetFrameTime(1000, exportplan::ParseRate("29.97").num);
        writer.SetQuality(10000);
        writer.SetCodec(codec);
        // The frames below are 32x24 and the video is 64x48, so each picture has to be scaled up
        // to fill it.
        writer.SetStretch(true);
        ASSERT_TRUE(writer.InitVideo(QImage())) << CodecList()[codec].name.toStdString();
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(writer.AddFrame(Frame(32, 24, qRgb(0, 40 * i, 200)))) << writer.LastError().toStdString();
        ASSERT_TRUE(writer.FinaliseVideo()) << writer.LastError().toStdString();
        ASSERT_TRUE(writer.WriteFile()) << writer.LastError().toStdString();
        const aviprobe::Probe probe = aviprobe::Read(path);
        const std::string name = CodecList()[codec].name.toStdString();
        EXPECT_EQ(probe.videoFrames, 5) << name;
        EXPECT_EQ(probe.width, 64) << name;
        // 29.97 must come back as exactly 2997/100, neither rounded to 30 nor turned into
        // 30000/1001.
        EXPECT_EQ(probe.rateNum, 2997) << name;
        EXPECT_EQ(probe.rateDen, 100) << name;
        ASSERT_EQ(probe.pictures.size(), 5u) << name;
        // The last frame has i = 4, so its green is 40 * 4 = 160. Row 30 is well below the red top
        // row, which scaling spreads over about two rows.
        EXPECT_TRUE(Near(probe.pictures[4].pixel(32, 30), qRgb(0, 160, 200), 12)) << name;
        // No wave file was set, so the file must not carry an audio stream at all.
        EXPECT_FALSE(probe.hasAudio);
    }
}

// The converter to the codec's planes reads blocks past the end of a row: a picture of exactly the video's
// size whose memory ends where the last row does is read whole and no further.
TEST(AviSink, PicturesOfAnySizeAreReadNoFurtherThanTheirLastRow)
{
    const QString folder = testkit::TestFolder();
    // Widths 7, 9, 15 and 17 lie one off 8 and 16, and 424 is a multiple of 8 but not of 16, so
    // rows end at different places within a block.
    const QSize sizes[] = {{2, 2}, {7, 5}, {9, 3}, {15, 7}, {17, 9}, {424, 240}};
    const int mpeg4 = 3;
    // The index is checked by name, so a reordered list stops the test instead of letting it pass
    // on another codec.
    ASSERT_EQ(CodecList()[mpeg4].name.toStdString(), "MPEG-4");
    for (const QSize size : sizes) {
        const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height());
        SCOPED_TRACE(name);
        const QString path = folder + QString::fromStdString(name) + ".avi";
        TAviWriter_2 writer;
        writer.SetFileName(path);
        writer.SetSize(size.width(), size.height());
        writer.SetCodec(mpeg4);
        writer.SetQuality(10000);
        ASSERT_TRUE(writer.InitVideo(QImage())) << writer.LastError().toStdString();
        QImage frame = testkit::PictureBeforeAGuardPage(size, QImage::Format_RGB32);
        // fill() writes in place only while the QImage is not shared. A second copy of frame made
        // before this line would make it detach into ordinary memory, and the picture would lose
        // its special placement.
        frame.fill(qRgb(0, 160, 200));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(writer.AddFrame(frame)) << writer.LastError().toStdString();
        ASSERT_TRUE(writer.FinaliseVideo()) << writer.LastError().toStdString();
        ASSERT_TRUE(writer.WriteFile()) << writer.LastError().toStdString();
        const aviprobe::Probe probe = aviprobe::Read(path);
        EXPECT_EQ(probe.videoFrames, 3);
        ASSERT_EQ(probe.pictures.size(), 3u);
        // The picture has one flat colour with no red row, so the middle pixel can be checked even
        // at 2x2, where it is (1, 1).
        EXPECT_TRUE(Near(probe.pictures[2].pixel(size.width() / 2, size.height() / 2), qRgb(0, 160, 200), 16));
    }
}

// MJPEG frames are coded several at once: many frames of distinct colours, from pictures and from planes,
// still come out in the order they were given.
TEST(AviSink, MjpegFramesFromPicturesAndPlanesKeepTheirOrder)
{
    const QString path = testkit::TestFolder() + "order.avi";
    TAviWriter_2 writer;
    writer.SetFileName(path);
    writer.SetSize(48, 32);
    writer.SetFrameTime(1000, 25000);
    writer.SetQuality(10000);
    writer.SetCodec(1);
    // Asked before InitVideo: the answer already follows from the codec that was set.
    ASSERT_TRUE(writer.TakesYuv420());
    ASSERT_TRUE(writer.InitVideo(QImage())) << writer.LastError().toStdString();
    // Green is 240 - 4 * i, which reaches 0 at i = 60, so count can be at most 61 before the
    // colour leaves its range.
    const int count = 60;
    for (int i = 0; i < count; ++i) {
        const QImage frame = Frame(48, 32, qRgb(4 * i, 240 - 4 * i, 128));
        // Odd frames go in as planes and even ones as pictures, so the two kinds of input
        // alternate within one file and must share one order.
        if (i % 2) {
            imagecodec::Yuv420 planes;
            ASSERT_TRUE(imagecodec::ToYuv420(frame, planes).ok());
            ASSERT_TRUE(writer.AddFrame(planes)) << writer.LastError().toStdString();
        } else {
            ASSERT_TRUE(writer.AddFrame(frame)) << writer.LastError().toStdString();
        }
    }
    ASSERT_TRUE(writer.FinaliseVideo()) << writer.LastError().toStdString();
    ASSERT_TRUE(writer.WriteFile()) << writer.LastError().toStdString();
    const aviprobe::Probe probe = aviprobe::Read(path);
    EXPECT_EQ(probe.videoCodec, "mjpeg");
    ASSERT_EQ(probe.pictures.size(), size_t(count));
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(Near(probe.pictures[size_t(i)].pixel(24, 20), qRgb(4 * i, 240 - 4 * i, 128), 6)) << i;
}

TEST(AviSink, PlanesAreRefusedByOtherCodecsAndAtAnotherSize)
{
    const QString folder = testkit::TestFolder();
    imagecodec::Yuv420 planes;
    ASSERT_TRUE(imagecodec::ToYuv420(Frame(16, 16, 0), planes).ok());
    TAviWriter_2 raw;
    raw.SetFileName(folder + "raw.avi");
    raw.SetSize(16, 16);
    // No codec is set on this writer. The planes match its 16x16 size, so the refusal below comes
    // from the codec and not from the size.
    EXPECT_FALSE(raw.TakesYuv420());
    ASSERT_TRUE(raw.InitVideo(QImage()));
    EXPECT_FALSE(raw.AddFrame(planes));
    EXPECT_FALSE(raw.LastError().isEmpty());

    TAviWriter_2 other;
    other.SetFileName(folder + "other.avi");
    other.SetSize(32, 16);
    // Codec 1 does take planes, so here it is the size, 16x16 against 32x16, that causes the
    // refusal.
    other.SetCodec(1);
    ASSERT_TRUE(other.InitVideo(QImage()));
    EXPECT_FALSE(other.AddFrame(planes));
    // This picture has the right size and would be accepted by a fresh writer. It is refused
    // because the earlier error is kept.
    EXPECT_FALSE(other.AddFrame(Frame(32, 16, 0))) << "a failure stays";
}

TEST(AviSink, FailuresAreReported)
{
    const QString folder = testkit::TestFolder();
    TAviWriter_2 noFolder;
    // The folder "missing" is not created, so the file cannot be made. The calls after the failed
    // InitVideo must return false as well.
    noFolder.SetFileName(folder + "missing/x.avi");
    noFolder.SetSize(8, 8);
    EXPECT_FALSE(noFolder.InitVideo(QImage()));
    EXPECT_FALSE(noFolder.LastError().isEmpty());
    EXPECT_FALSE(noFolder.AddFrame(Frame(8, 8, 0)));
    EXPECT_FALSE(noFolder.WriteFile());

    TAviWriter_2 badWave;
    badWave.SetFileName(folder + "y.avi");
    badWave.SetSize(8, 8);
    // Twelve bytes with the right signatures but no fmt or data block, so a check of the
    // signatures alone would let it through.
    testkit::WriteFile(folder + "bad.wav", "RIFF....WAVE");
    badWave.SetWaveFile(folder + "bad.wav", {});
    EXPECT_FALSE(badWave.InitVideo(QImage()));

    TAviWriter_2 noRate;
    noRate.SetFileName(folder + "z.avi");
    noRate.SetSize(8, 8);
    // A rate of zero gives no usable frame length, so InitVideo has to refuse it.
    noRate.SetFrameTime(1000, 0);
    EXPECT_FALSE(noRate.InitVideo(QImage()));

    // Without InitVideo, adding a frame and finalising must both fail cleanly.
    TAviWriter_2 notStarted;
    EXPECT_FALSE(notStarted.AddFrame(Frame(8, 8, 0)));
    EXPECT_FALSE(notStarted.FinaliseVideo());
}

// Until the file is closed whole it exists only beside its name: an export stopped half-way (a kill, a
// writer given up) leaves the previous export's file byte for byte, and nothing else behind.
TEST(AviSink, TheFileTakesItsNameOnlyWhenComplete)
{
    const QString folder = testkit::TestFolder();
    const QString name = folder + "take.avi";
    const QByteArray previous = "the complete previous export";
    const struct {
        // A label for the trace only. The path of the export is the outer variable of the same
        // name.
        const char* name;
        int frames;
        bool finish;
    } cases[] = {{"given up after frames", 3, false}, {"given up before a frame", 0, false}, {"finished", 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since a finished export replaces it.
        testkit::WriteFile(name, previous);
        {
            // The inner block ends the writer's life before the files are checked. For the cases
            // that give up, its destruction is what abandons the export.
            TAviWriter_2 writer;
            writer.SetFileName(name);
            writer.SetSize(16, 16);
            ASSERT_TRUE(writer.InitVideo(QImage()));
            for (int i = 0; i < c.frames; ++i)
                ASSERT_TRUE(writer.AddFrame(Frame(16, 16, qRgb(0, 0, 255))));
            // Checked while the writer is still open and before FinaliseVideo, so it holds for the
            // finished case too.
            EXPECT_EQ(testkit::ReadFile(name), previous) << "the old file is untouched while writing";
            if (c.finish) {
                ASSERT_TRUE(writer.FinaliseVideo());
                ASSERT_TRUE(writer.WriteFile()) << writer.LastError().toStdString();
            }
        }
        // Expected after success and after giving up alike: the temporary file is either renamed
        // or removed.
        EXPECT_FALSE(QFileInfo::exists(name + ".part"));
        if (c.finish) {
            EXPECT_TRUE(testkit::ReadFile(name).startsWith("RIFF"));
            EXPECT_EQ(aviprobe::Read(name).videoFrames, 3);
        } else {
            EXPECT_EQ(testkit::ReadFile(name), previous);
        }
    }
}

// What stands at the temporary name before an export is never written through: a link planted there (to
// another file, or to a name not yet made) loses only itself, and the part a killed export left is
// replaced. The export is written whole under its own name each time.
TEST(AviSink, TheTemporaryFileIsMadeAnewAndNoLinkAtItsNameIsFollowed)
{
    const QString folder = testkit::TestFolder();
    const QString name = folder + "take.avi";
    const QString victim = folder + "victim.txt";
    const QString notYet = folder + "not-yet.txt";
    const QByteArray kept = "someone else's file";
    const struct {
        // The steps capture by reference and run at c.plant(), after the victim file has been
        // written for that case.
        const char* name;
        std::function<void()> plant;
    } cases[] = {
        {"a link to a file", [&] { ASSERT_TRUE(QFile::link(victim, name + ".part")); }},
        {"a link to no file", [&] { ASSERT_TRUE(QFile::link(notYet, name + ".part")); }},
        {"a killed export's part", [&] { testkit::WriteFile(name + ".part", QByteArray(5000, 'x')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::WriteFile(victim, kept);
        // Removes the result of the previous case, so a good file found afterwards must come from
        // this export.
        QFile::remove(name);
        c.plant();
        {
            TAviWriter_2 writer;
            writer.SetFileName(name);
            writer.SetSize(16, 16);
            ASSERT_TRUE(writer.InitVideo(QImage())) << writer.LastError().toStdString();
            for (int i = 0; i < 3; ++i)
                ASSERT_TRUE(writer.AddFrame(Frame(16, 16, qRgb(0, 0, 255))));
            ASSERT_TRUE(writer.FinaliseVideo());
            ASSERT_TRUE(writer.WriteFile()) << writer.LastError().toStdString();
        }
        EXPECT_EQ(testkit::ReadFile(victim), kept);
        EXPECT_FALSE(QFileInfo::exists(notYet));
        // If the planted link itself were renamed into place, the export's name would now be a
        // link.
        EXPECT_FALSE(QFileInfo(name).isSymLink());
        EXPECT_EQ(aviprobe::Read(name).videoFrames, 3);
        // exists() follows links and is false for one whose target is missing, so isSymLink() is
        // needed to notice a link left behind.
        EXPECT_FALSE(QFileInfo(name + ".part").exists() || QFileInfo(name + ".part").isSymLink());
    }
}

// A folder at the temporary name is not the program's to remove: the export fails and says why.
TEST(AviSink, AFolderAtTheTemporaryNameFailsTheExport)
{
    const QString name = testkit::TestFolder() + "take.avi";
    ASSERT_TRUE(QDir().mkpath(name + ".part"));
    TAviWriter_2 writer;
    writer.SetFileName(name);
    writer.SetSize(16, 16);
    // The failure must come already here, before a frame is accepted, because the temporary name
    // cannot be taken.
    EXPECT_FALSE(writer.InitVideo(QImage()));
    // Only the start of the message is compared, so the text after it may vary.
    EXPECT_TRUE(writer.LastError().startsWith("The AVI file cannot be created")) << writer.LastError().toStdString();
    // The folder must survive the failed attempt, and no file may appear under the final name.
    EXPECT_TRUE(QFileInfo(name + ".part").isDir());
    EXPECT_FALSE(QFileInfo::exists(name));
}

}  // namespace
