/*
 * Runs whole exports through RunExport on small generated sequences and looks at the files, movies
 * and results they leave. Sequence writes five one-colour frames, BaseJob turns them into a job,
 * and Answers supplies the host callback that replies to questions. A test changes the job, runs
 * it, then reads the output back through ImageFileIO or aviprobe. The colours tell which frame
 * landed where, and the white top row tells which way up it is. Some tests run several exports
 * into one folder, so files left by one run can decide what the next one asks.
 */
#include "export/export_run.h"

#include "core/image_file_io.h"
#include "tests/export/avi_probe.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace exportrun;

namespace {

// The order matters: frame n of a sequence, counted from 1, has colour n - 1. The level 200 leaves
// each of them darker than the white row, which the orientation checks need.
const QRgb kColours[] = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200), qRgb(200, 200, 0), qRgb(0, 200, 200)};

// Five frames of one colour each, with a white top row.
struct Sequence {
    QString folder = testkit::TestFolder() + "seq/";
    QStringList list;

    // Names run from shot0001 to shot0005. Failures are noted with EXPECT_TRUE because the ASSERT
    // macros return from the function and cannot be used in a constructor.
    explicit Sequence(const QString& ext = ".png", int w = 64, int h = 48)
    {
        QDir().mkpath(folder);
        for (int i = 0; i < 5; ++i) {
            QImage frame(w, h, QImage::Format_RGB32);
            frame.fill(kColours[i]);
            for (int x = 0; x < w; ++x)
                frame.setPixel(x, 0, qRgb(255, 255, 255));
            const QString name = QString("shot%1").arg(i + 1, 4, 10, QChar('0')) + ext;
            EXPECT_TRUE(ImageFileIO::SaveImageFile(frame, folder + name).ok());
            list << name;
        }
    }
};

// Makes a job for the whole sequence in its plainest state: frames 1 to 5, same size, and copy
// mode, which the options start with. The source size is set to 64 x 48 here and not taken from
// the sequence, so a Sequence of another size needs sourceWidth and sourceHeight changed as well.
ExportJob BaseJob(const Sequence& seq, const QString& outFolder)
{
    ExportJob job;
    job.frameList = seq.list;
    job.sourceFolder = seq.folder;
    job.sourceExt = QFileInfo(seq.list.first()).suffix().prepend('.');
    job.firstFrameNumber = 1;
    job.sourceWidth = 64;
    job.sourceHeight = 48;
    job.rseFrom = 1;
    job.rseTo = 5;
    job.chosenName = outFolder + "clip";
    job.width = 64;
    job.height = 48;
    job.aspect = 64.0 / 48.0;
    job.programFolder = testkit::ProgramHome();
    QDir().mkpath(outFolder);
    return job;
}

// Counts the questions an export asks and answers them all the same way. The callback holds a
// pointer to this object, so the object must outlive the host, and yes or asked can be changed
// between runs without making a new host.
struct Answers {
    int asked = 0;
    bool yes = true;
    ExportHost host()
    {
        ExportHost h;
        h.confirm = [this](const QString&) {
            ++asked;
            return yes;
        };
        return h;
    }
};

// The alpha byte is masked off, so expected colours, which qRgb makes opaque, need the same mask
// before an exact comparison.
QRgb Centre(const QImage& picture) { return picture.pixel(picture.width() / 2, picture.height() / 2) & 0xFFFFFF; }

// Compares channel by channel and ignores alpha, so one side may come masked and the other not.
bool Near(QRgb a, QRgb b, int tolerance = 6)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

TEST(ExportRun, TransformedToEveryImageFormat)
{
    const Sequence seq;
    for (const QString& format : QStringList{"BMP", "TGA", "TIF", "PNG", "JPG"}) {
        const QString out = testkit::TestFolder() + format + "/";
        ExportJob job = BaseJob(seq, out);
        job.pass.copyMode = false;
        job.pass.blackBefore = 1;
        job.pass.blackAfter = 1;
        job.format = format;
        job.width = 32;
        job.height = 24;
        Answers answers;
        const ExportResult r = RunExport(job, answers.host());
        ASSERT_EQ(r.outcome, Outcome::Done) << format.toStdString() << " " << r.error.toStdString();
        const QString ext = format.toLower();
        QStringList expected;
        // One leading black frame makes the numbers start at 0: clip0000 is black, clip0001 to
        // clip0005 are the pictures and clip0006 is black.
        for (int n = 0; n < 7; ++n)
            expected << QString("clip%1.%2").arg(n, 4, 10, QChar('0')).arg(ext);
        EXPECT_EQ(testkit::FilesIn(out), expected) << format.toStdString();
        for (int n = 0; n < 7; ++n) {
            QImage picture;
            ASSERT_TRUE(ImageFileIO::LoadImageFile(picture, out + expected[n]).ok());
            EXPECT_EQ(picture.size(), QSize(32, 24));
            const QRgb want = n == 0 || n == 6 ? qRgb(0, 0, 0) : kColours[n - 1];
            EXPECT_TRUE(Near(Centre(picture), want & 0xFFFFFF, format == "JPG" ? 12 : 2)) << format.toStdString() << n;
            if (n > 0 && n < 6) {
                // Halving blends the white row with the one below it. For the brightest frame, the
                // yellow one with gray 168, an even blend gives 211 against the 208 to be passed,
                // so a brighter colour in kColours could break this check.
                EXPECT_GT(qGray(picture.pixel(16, 0)), qGray(Centre(picture)) + 40) << "the top row stays on top";
            }
        }
        EXPECT_EQ(answers.asked, 0);
        EXPECT_TRUE(r.lastTarget.isEmpty());
    }
}

TEST(ExportRun, UncompressedAviWithSound)
{
    const Sequence seq;
    const QString out = testkit::TestFolder();
    // One second of 8000 Hz mono 16-bit at a constant level.
    QByteArray wav = "RIFF" + QByteArray(4, 0) + "WAVEfmt " + QByteArray(4, 0) + QByteArray(16, 0) + "data" +
                     QByteArray(4, 0) + QByteArray(16000, 0);
    // The header is 44 bytes: the RIFF size at 4 leaves out the first 8 bytes (16044 - 8 = 16036),
    // the format fields start at 20 and the samples at 44. The sizes have to agree with the 16000
    // bytes of data, and the little-endian writes keep the layout right whatever the byte order of
    // the machine.
    qToLittleEndian<quint32>(quint32(wav.size() - 8), wav.data() + 4);
    qToLittleEndian<quint32>(16, wav.data() + 16);
    const quint16 fmt[] = {1, 1};
    qToLittleEndian<quint16>(fmt[0], wav.data() + 20);
    qToLittleEndian<quint16>(fmt[1], wav.data() + 22);
    qToLittleEndian<quint32>(8000, wav.data() + 24);
    qToLittleEndian<quint32>(16000, wav.data() + 28);
    qToLittleEndian<quint16>(2, wav.data() + 32);
    qToLittleEndian<quint16>(16, wav.data() + 34);
    qToLittleEndian<quint32>(16000, wav.data() + 40);
    for (int i = 0; i < 8000; ++i)
        qToLittleEndian<qint16>(900, wav.data() + 44 + 2 * i);
    testkit::WriteFile(out + "track.wav", wav);

    ExportJob job = BaseJob(seq, out);
    job.pass.copyMode = false;
    job.pass.blackBefore = 1;
    job.pass.blackAfter = 1;
    job.format = "AVI";
    // Equal rates keep the question about a differing project rate away, which the count of 1
    // after the second run relies on.
    job.fpsText = job.projectFpsText = "25";
    job.waveFile = out + "track.wav";
    Answers answers;
    const ExportResult r = RunExport(job, answers.host());
    ASSERT_EQ(r.outcome, Outcome::Done) << r.error.toStdString();
    EXPECT_EQ(r.lastTarget, out + "clip.avi");
    const aviprobe::Probe probe = aviprobe::Read(out + "clip.avi");
    EXPECT_EQ(probe.videoFrames, 7);
    EXPECT_EQ(probe.width, 64);
    EXPECT_EQ(probe.height, 48);
    EXPECT_EQ(probe.rateNum, 25);
    EXPECT_EQ(probe.rateDen, 1);
    ASSERT_EQ(probe.pictures.size(), 7u);
    EXPECT_EQ(Centre(probe.pictures[0]), 0u);
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(Centre(probe.pictures[size_t(i)]), kColours[i - 1] & 0xFFFFFF) << i;
        EXPECT_EQ(probe.pictures[size_t(i)].pixel(10, 0) & 0xFFFFFF, 0xFFFFFFu) << "top row not flipped";
    }
    ASSERT_TRUE(probe.hasAudio);
    EXPECT_EQ(probe.audioCodec, "pcm_s16le");
    // One leading frame at 25 fps is 40 ms, or 8000 * 0.04 = 320 samples. The full second of sound
    // follows although the seven frames last just 0.28 s, so the track is not cut to the picture.
    ASSERT_EQ(probe.samples.size(), 320u + 8000u) << "40 ms of silence for the leading frame";
    EXPECT_EQ(probe.samples[319], 0);
    EXPECT_EQ(probe.samples[320], 900);

    // Again: the file exists; No keeps it and writes nothing.
    answers.yes = false;
    const qint64 size = QFileInfo(out + "clip.avi").size();
    EXPECT_EQ(RunExport(job, answers.host()).outcome, Outcome::OverwriteRefused);
    EXPECT_EQ(answers.asked, 1);
    EXPECT_EQ(QFileInfo(out + "clip.avi").size(), size);

    // A different project rate asks first; No writes no AVI.
    QFile::remove(out + "clip.avi");
    job.projectFpsText = "24";
    answers.asked = 0;
    EXPECT_EQ(RunExport(job, answers.host()).outcome, Outcome::FpsRefused);
    // With the old movie gone the overwrite question cannot come up, so the single question
    // counted must be the one about the rates.
    EXPECT_EQ(answers.asked, 1);
    EXPECT_FALSE(QFileInfo::exists(out + "clip.avi"));
}

// JPEG frames that nothing changes go to an MJPEG file as their own planes; a turn or another size takes
// the transformed way. Either way each frame arrives in its place, the right way up.
TEST(ExportRun, MjpegAviOfJpegFramesKeepsTheirOrderWhetherTransformedOrNot)
{
    const Sequence seq(".jpg");
    const struct {
        const char* name;
        bool rotate;
        int width, height;
    } cases[] = {{"as they are", false, 64, 48}, {"turned", true, 64, 48}, {"halved", false, 32, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = testkit::TestFolder() + c.name + "/";
        ExportJob job = BaseJob(seq, out);
        job.pass.copyMode = false;
        job.format = "AVI";
        job.codec = 1;  // MJPEG
        job.fpsText = job.projectFpsText = "25";
        job.rotate180 = c.rotate;
        job.width = c.width;
        job.height = c.height;
        // Repeating the list gives ten entries over the same five files, which is why the expected
        // colour below is taken with i % 5.
        job.frameList = seq.list + seq.list;  // more frames than the writer has in hand at once
        job.rseTo = int(job.frameList.size());
        Answers answers;
        const ExportResult r = RunExport(job, answers.host());
        ASSERT_EQ(r.outcome, Outcome::Done) << r.error.toStdString();
        const aviprobe::Probe probe = aviprobe::Read(out + "clip.avi");
        EXPECT_EQ(r.lastTarget, out + "clip.avi");
        EXPECT_EQ(probe.videoCodec, "mjpeg");
        EXPECT_EQ(probe.width, c.width);
        ASSERT_EQ(probe.pictures.size(), 10u);
        for (size_t i = 0; i < 10; ++i) {
            const QImage& picture = probe.pictures[i];
            EXPECT_TRUE(Near(Centre(picture), kColours[i % 5], 12)) << i;
            // A half turn brings the white row to the bottom and leaves the centre colour as it
            // was.
            const int whiteRow = c.rotate ? picture.height() - 1 : 0;
            // The white row shares its chroma with the row beside it (and is blended when halved): only that
            // it is the brighter edge is sure.
            const int opposite = picture.height() - 1 - whiteRow;
            EXPECT_GT(qGray(picture.pixel(c.width / 2, whiteRow)), qGray(picture.pixel(c.width / 2, opposite)) + 15) << i;
        }
    }
}

TEST(ExportRun, CopyModeCopiesAndAsksBeforeReplacing)
{
    const Sequence seq(".jpg");
    const QString out = testkit::TestFolder();
    ExportJob job = BaseJob(seq, out);
    job.format = "AVI";  // the format plays no part in copy mode
    // Positions 2 and 5 are taken, yet the output is numbered from firstFrameNumber without gaps:
    // clip0001 is shot0002 and clip0002 is shot0005.
    job.rseFrom = 2;
    job.rseTo = 5;
    job.step = 3;
    Answers answers;
    ASSERT_EQ(RunExport(job, answers.host()).outcome, Outcome::Done);
    EXPECT_EQ(testkit::FilesIn(out), QStringList({"clip0001.jpg", "clip0002.jpg"}));
    EXPECT_EQ(ImageFileIO::FileCrc32(out + "clip0002.jpg"), ImageFileIO::FileCrc32(seq.folder + "shot0005.jpg"));

    answers.yes = false;
    testkit::WriteFile(out + "clip0001.jpg", "mine");
    // Refusing in copy mode keeps the existing file and still ends as Done, unlike the single
    // movie above, which returns OverwriteRefused. One question is asked although both targets
    // exist.
    EXPECT_EQ(RunExport(job, answers.host()).outcome, Outcome::Done);
    EXPECT_EQ(answers.asked, 1);
    EXPECT_EQ(testkit::ReadFile(out + "clip0001.jpg"), "mine");

    QFile::remove(seq.folder + "shot0002.jpg");
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    const ExportResult missing = RunExport(job, answers.host());
    EXPECT_EQ(missing.outcome, Outcome::Failed) << "a failed copy is reported";
}

TEST(ExportRun, SlateInCopyModeNumbersOverAllFrames)
{
    const Sequence seq(".png");
    const QString out = testkit::TestFolder();
    ExportJob job = BaseJob(seq, out);
    job.pass.slateInCopy = true;
    job.pass.leadingTitle = true;
    job.pass.titleDuration = 2;
    job.pass.blackBefore = 1;
    job.pass.blackAfter = 1;
    // A 10 x 10 title differs from the 64 x 48 frames, so the size check below proves that it was
    // fitted to them.
    job.titlePicture = QImage(10, 10, QImage::Format_RGB32);
    job.titlePicture.fill(qRgb(255, 255, 255));
    Answers answers;
    ASSERT_EQ(RunExport(job, answers.host()).outcome, Outcome::Done);
    // 2 title + 1 black + 5 pictures + 1 black = 9 files, numbered 0 to 8 because there are
    // leading frames; the first picture is therefore clip0003.
    const QStringList files = testkit::FilesIn(out);
    ASSERT_EQ(files.size(), 9);
    EXPECT_EQ(files.first(), "clip0000.png");
    EXPECT_EQ(files.last(), "clip0008.png");
    QImage picture;
    ASSERT_TRUE(ImageFileIO::LoadImageFile(picture, out + "clip0000.png").ok());
    EXPECT_EQ(picture.size(), QSize(64, 48)) << "slate at the source size";
    EXPECT_EQ(Centre(picture), 0xFFFFFFu);
    ASSERT_TRUE(ImageFileIO::LoadImageFile(picture, out + "clip0002.png").ok());
    EXPECT_EQ(Centre(picture), 0u);
    EXPECT_EQ(ImageFileIO::FileCrc32(out + "clip0003.png"), ImageFileIO::FileCrc32(seq.folder + "shot0001.png"));
}

// A slate asked for without a title picture is left out and said so, in both modes that make slates.
TEST(ExportRun, ASlateWithoutATitlePictureIsLeftOutAndReported)
{
    const Sequence seq(".png");
    for (const bool copy : {true, false}) {
        SCOPED_TRACE(copy ? "copy" : "transformed");
        const QString out = testkit::TestFolder() + (copy ? "copy/" : "transformed/");
        QDir().mkpath(out);
        ExportJob job = BaseJob(seq, out);
        job.pass.copyMode = copy;
        job.pass.slateInCopy = copy;
        job.pass.leadingTitle = true;
        job.pass.titleDuration = 3;
        job.pass.blackBefore = 1;
        job.format = "PNG";
        job.width = 64;
        job.height = 48;
        Answers answers;
        const ExportResult r = RunExport(job, answers.host());
        ASSERT_EQ(r.outcome, Outcome::Done) << r.error.toStdString();
        EXPECT_TRUE(r.slateLeftOut);
        const QStringList files = testkit::FilesIn(out);
        // With the slate the count would be 9. Its three frames have to leave the plan as a whole,
        // so that the black frame comes first and the pictures follow it directly.
        ASSERT_EQ(files.size(), 6) << "one black frame and the five pictures";
        QImage picture;
        ASSERT_TRUE(ImageFileIO::LoadImageFile(picture, out + files[0]).ok());
        EXPECT_EQ(Centre(picture), 0u);
        ASSERT_TRUE(ImageFileIO::LoadImageFile(picture, out + files[1]).ok());
        EXPECT_TRUE(Near(Centre(picture), kColours[0] & 0xFFFFFF, 2)) << "the first picture follows the black";
    }
    // Nothing is left out when no slate is asked for.
    ExportJob plain = BaseJob(seq, testkit::TestFolder() + "plain/");
    QDir().mkpath(testkit::TestFolder() + "plain/");
    Answers answers;
    EXPECT_FALSE(RunExport(plain, answers.host()).slateLeftOut);
}

// Each layer is a pass over the same range, so progress runs to 3 * 5 = 15 frames. The first layer
// is read from the sequence folder itself, A and B from subfolders of that name. Pictures go to
// one folder per layer; movies lie side by side, with the layer name added from the second pass
// on.
TEST(ExportRun, LayersExportOnePassEach)
{
    const Sequence seq(".png");
    for (const QString& layer : QStringList{"A", "B"})
        QDir().mkpath(seq.folder + layer);
    for (const QString& name : seq.list) {
        QFile::copy(seq.folder + name, seq.folder + "A/" + name);
        QFile::copy(seq.folder + name, seq.folder + "B/" + name);
    }
    const QString out = testkit::TestFolder();
    ExportJob job = BaseJob(seq, out);
    job.pass.copyMode = false;
    job.format = "PNG";
    job.layers = QStringList{"Correct (Left)", "A", "B"};
    job.projectName = "Film";
    job.sequenceName = "shot";
    Answers answers;
    int lastDone = 0, lastTotal = 0;
    ExportHost host = answers.host();
    host.progress = [&](int done, int total) {
        lastDone = done;
        lastTotal = total;
    };
    ASSERT_EQ(RunExport(job, host).outcome, Outcome::Done);
    EXPECT_EQ(lastDone, 15);
    EXPECT_EQ(lastTotal, 15);
    for (const QString& folder : QStringList{"Film_shot_[Correct (Left)]", "Film_shot_[A]", "Film_shot_[B]"})
        EXPECT_EQ(testkit::FilesIn(out + folder).size(), 5) << folder.toStdString();

    job.format = "AVI";
    job.fpsText = "25";
    ASSERT_EQ(RunExport(job, host).outcome, Outcome::Done);
    for (const QString& avi : QStringList{"clip.avi", "clip_A.avi", "clip_B.avi"})
        EXPECT_EQ(aviprobe::Read(out + avi).videoFrames, 5) << avi.toStdString();
}

// A full disk (0 bytes free) refuses the export before any file; only a free space that cannot be
// read skips the check.
TEST(ExportRun, AFullDiskRefusesAndAnUnknownFreeSpaceSkipsTheCheck)
{
    const Sequence seq(".png");
    const struct {
        qint64 free;
        Outcome outcome;
    } cases[] = {{0, Outcome::DiskRefused}, {-1, Outcome::Done}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.free);
        // Adding 1 makes the folder names 1 and 0 instead of 0 and -1, and a folder for each case
        // keeps the file check from seeing the other's output.
        const QString out = testkit::MakeFolder(testkit::TestFolder() + QString::number(c.free + 1));
        ExportJob job = BaseJob(seq, out);
        job.pass.copyMode = false;
        job.format = "PNG";
        Answers answers;
        ExportHost host = answers.host();
        host.freeBytes = [&c](const QString&) { return c.free; };
        const ExportResult r = RunExport(job, host);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(testkit::FilesIn(out).isEmpty(), c.outcome == Outcome::DiskRefused);
    }
}

// An export first removes from its folder what exports killed in earlier runs left: the temporary files of
// its own naming, last written before this run. Anything else there stays, a link and what it points to
// included.
TEST(ExportRun, AnExportRemovesThePartsThatKilledExportsLeftInItsFolder)
{
    const Sequence seq(".png");
    const QString out = testkit::MakeFolder(testkit::TestFolder() + "out");
    const QDateTime earlier = QDateTime::currentDateTimeUtc().addSecs(-7200);
    // An ASSERT in here leaves just the lambda, not the test. The time is set after the content,
    // since writing would make the file new again, and ReadWrite opens it without emptying it.
    const auto make = [&](const QString& name, bool old) {
        testkit::WriteFile(out + name, "x");
        if (old) {
            QFile file(out + name);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(earlier, QFileDevice::FileModificationTime));
        }
    };
    // Removal goes by pattern, not by this job's name: a picture or movie extension before .part,
    // in upper or lower case. So Demo_Shot_V1_.avi.part goes though the job is called clip, while
    // notes.txt.part and download.part stay.
    const struct {
        const char* name;
        bool old;
        bool removed;
    } cases[] = {
        {"Demo_Shot_V1_.avi.part", true, true},
        {".hidden.avi.part", true, true},
        {"clip0003.png.part", true, true},
        {"CLIP0003.JPG.part", true, true},
        {"busy.avi.part", false, false},    // written in this run
        {"download.part", true, false},     // not a name of an export's
        {"notes.avi", true, false},
        {"notes.txt.part", true, false},
    };
    for (const auto& c : cases)
        make(c.name, c.old);
    // The target is aged too, so being recent cannot be what keeps the link to it.
    make("target.avi", true);
    ASSERT_TRUE(QFile::link(out + "target.avi", out + "linked.avi.part"));
    ASSERT_TRUE(QDir().mkpath(out + "folder.avi.part"));

    ExportJob job = BaseJob(seq, out);
    job.pass.copyMode = false;
    job.format = "PNG";
    Answers answers;
    const ExportResult r = RunExport(job, answers.host());
    ASSERT_EQ(r.outcome, Outcome::Done) << r.error.toStdString();
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(out + c.name), !c.removed) << c.name;
    EXPECT_TRUE(QFileInfo(out + "linked.avi.part").isSymLink());
    EXPECT_EQ(testkit::ReadFile(out + "target.avi"), "x");
    EXPECT_TRUE(QFileInfo(out + "folder.avi.part").isDir());
}

TEST(ExportRun, RefusalsAndStops)
{
    const Sequence seq(".png");
    const QString out = testkit::TestFolder();
    ExportJob job = BaseJob(seq, out);
    job.pass.copyMode = false;
    job.format = "PNG";
    Answers answers;
    ExportHost host = answers.host();

    host.freeBytes = [](const QString&) { return qint64(100); };
    ExportResult r = RunExport(job, host);
    EXPECT_EQ(r.outcome, Outcome::DiskRefused);
    EXPECT_GT(r.neededBytes, 0);
    EXPECT_TRUE(testkit::FilesIn(out).isEmpty());
    host.freeBytes = nullptr;

    int frames = 0;
    // Both callbacks share the counter: progress adds one per call, and once it reaches 2 running
    // says stop, so two files are left behind.
    host.running = [&frames] { return frames < 2; };
    host.progress = [&frames](int, int) { ++frames; };
    EXPECT_EQ(RunExport(job, host).outcome, Outcome::Stopped);
    EXPECT_EQ(testkit::FilesIn(out).size(), 2);
    // The counter is not reset, so running has to be cleared or the exports below would be told to
    // stop from the start.
    host.running = nullptr;

    // A RAW sequence cannot be transformed in HQ; the question comes before any file.
    ExportJob raw = job;
    // The files are still .png; the extension in the job alone makes the sequence RAW. The refusal
    // comes back although the host says yes.
    raw.sourceExt = ".cr2";
    raw.chosenName = out + "raw";
    EXPECT_EQ(RunExport(raw, host).outcome, Outcome::RawRefused);

    ExportJob damaged = job;
    damaged.chosenName = out + "bad";
    // This damages the shared sequence, so it has to stay the last run of the test. Frames 1 and 2
    // are written before the third fails to load, hence framesWritten 2.
    testkit::WriteFile(seq.folder + "shot0003.png", "not a png");
    const ExportResult failed = RunExport(damaged, host);
    EXPECT_EQ(failed.outcome, Outcome::Failed);
    EXPECT_EQ(failed.framesWritten, 2);
}

// The end of an export is told with the frame count and where they went; refusals keep their own box.
TEST(ExportRun, TheEndTextSaysHowManyFramesAndWhere)
{
    const Sequence seq(".png");
    const QString out = testkit::TestFolder() + "images/";
    ExportJob job = BaseJob(seq, out);
    job.pass.copyMode = false;
    job.format = "PNG";
    Answers answers;
    ExportHost host = answers.host();
    ExportResult r = RunExport(job, host);
    ASSERT_EQ(r.outcome, Outcome::Done);
    // Pictures are reported by their folder, a movie by its full path, and a single frame without
    // the plural.
    EXPECT_EQ(EndText(r, job.chosenName), "Export finished: 5 frames in " + out);

    ExportJob avi = BaseJob(seq, testkit::TestFolder() + "movie/");
    avi.pass.copyMode = false;
    avi.format = "AVI";
    avi.rseTo = 1;
    avi.fpsText = avi.projectFpsText = "25";
    r = RunExport(avi, host);
    ASSERT_EQ(r.outcome, Outcome::Done) << r.error.toStdString();
    EXPECT_EQ(EndText(r, avi.chosenName), "Export finished: 1 frame in " + testkit::TestFolder() + "movie/clip.avi");

    int frames = 0;
    host.running = [&frames] { return frames < 2; };
    host.progress = [&frames](int, int) { ++frames; };
    // A new name keeps the files of the first run from raising the overwrite question.
    job.chosenName = out + "again";
    r = RunExport(job, host);
    ASSERT_EQ(r.outcome, Outcome::Stopped);
    EXPECT_EQ(EndText(r, job.chosenName), "Export stopped: 2 frames in " + out);

    for (const Outcome refused : {Outcome::DiskRefused, Outcome::OverwriteRefused, Outcome::FpsRefused,
                                  Outcome::RawRefused, Outcome::Failed}) {
        ExportResult other;
        other.outcome = refused;
        // A count above zero shows that the outcome alone empties the text.
        other.framesWritten = 3;
        EXPECT_TRUE(EndText(other, job.chosenName).isEmpty()) << int(refused);
    }
}

TEST(ExportRun, AFileThatCannotBeWrittenFailsTheExport)
{
    const Sequence seq(".png");
    const QString out = testkit::TestFolder() + "out/";
    ExportJob job = BaseJob(seq, out);
    job.pass.copyMode = false;
    job.format = "PNG";
    job.chosenName = out + "w";
    // A folder where the third file goes.
    QDir().mkpath(out + "w0003.png");
    Answers answers;
    const ExportResult r = RunExport(job, answers.host());
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_TRUE(r.error.contains("w0003.png")) << r.error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out + "w0001.png"));
    EXPECT_TRUE(QFileInfo::exists(out + "w0002.png"));
}

}  // namespace
