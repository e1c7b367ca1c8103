// The reference clip and the histogram seen from outside, in the built program under a private X server: a
// clip made by ffmpeg is imported through "Import Rotoscope", the rotoscope window shows the clip's own frame
// for each frame of the sequence, and the project keeps the clip over a save and reopen; the histogram of a
// grey device has its one bar where the renderer draws it.
#include "core/text_file.h"
#include "playback/scopes.h"
#include "project/project_records.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QDir>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

const QString ChooserTitle = "^Welcome to Zoetrix!$";
const QString MainTitle = "^Zoetrix - Demo";
const QByteArray Answers = "Leave the application? => Yes\nPlease wait for grabbing finish. => OK\n";
// The rotoscope window's caption in rotoscope mode with the imported clip's sync and step.
const QString InRotoscopeMode = "^Rotoscope - Sync Offset: 0, Step: 1$";
const QMap<QString, QString> VideoSource = {
    {"source", "v"}, {"sourcemode", "1"}, {"refdevs_cnt", "1"}, {"refdev0", "Test Card"}};

QString DemoFile() { return QDir::homePath() + "/ZTXProjects/Demo/Demo.kvo"; }

void Start(QProcess& program, QProcessEnvironment env)
{
    testkit::AnswerBoxes(env, Answers);
    testkit::StartProgram(program, env);
}

// The item lines of one section of the project file.
QStringList SectionLines(const QString& section)
{
    QStringList lines;
    bool in = false;
    for (const QString& line : text_file::Read(DemoFile()).lines) {
        if (line.startsWith('['))
            in = line == section;
        else if (in && line.contains('|'))
            lines << line;
    }
    return lines;
}

// The mean difference of two equally sized pictures over their red, green and blue, 0..255.
double Difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 255;
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return double(sum) / (3.0 * a.height() * a.width());
}

bool Dark(QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}) < 40; }

// The clip's picture in a shot of the rotoscope window: on the black panel at the top, the first band of rows
// that are not all dark, cut to the columns that are not; scaled to the clip's size. Null when none.
QImage ShownPicture(const QImage& window, QSize clipSize)
{
    int top = -1, bottom = -1, left = window.width(), right = -1;
    for (int y = 0; y < window.height(); ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < window.width(); ++x)
            if (!Dark(window.pixel(x, y))) {
                first = first < 0 ? x : first;
                last = x;
            }
        if (first < 0 && top >= 0)
            break;
        if (first >= 0) {
            top = top < 0 ? y : top;
            bottom = y;
            left = std::min(left, first);
            right = std::max(right, last);
        }
    }
    if (top < 0 || bottom - top < 8 || right - left < 8)
        return {};
    return window.copy(left, top, right - left + 1, bottom - top + 1)
        .scaled(clipSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// Every frame of a clip as ffmpeg decodes it, in one pass.
std::vector<QImage> AllFrames(const QString& clip)
{
    const QString folder = testkit::MakeFolder(clip + ".frames");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-i", clip, "-fps_mode", "passthrough", folder + "%03d.png"});
    EXPECT_TRUE(ffmpeg.waitForFinished(120000));
    std::vector<QImage> frames;
    for (const QString& name : testkit::FilesIn(folder))
        frames.push_back(QImage(folder + name).convertToFormat(QImage::Format_RGB32));
    return frames;
}

// The clip frame (0-based) the picture is most like, and how much less like it the next best one is.
struct Match {
    int frame = -1;
    double best = 255, second = 255;
};

Match Closest(const QImage& picture, const std::vector<QImage>& frames)
{
    Match m;
    for (size_t k = 0; k < frames.size(); ++k) {
        const double d = Difference(picture, frames[k]);
        if (d < m.best) {
            m.second = m.best;
            m.best = d;
            m.frame = int(k);
        } else if (d < m.second) {
            m.second = d;
        }
    }
    return m;
}

// Waits until the rotoscope window shows clip frame k, clearly closer to it than to any other frame.
bool ShowsClipFrame(const testkit::Xvfb& x, const QString& window, const std::vector<QImage>& frames, int k,
                    Match& seen)
{
    return testkit::Until([&] {
        seen = Closest(ShownPicture(testkit::WindowShot(x, window), frames[0].size()), frames);
        return seen.frame == k && seen.best * 1.2 < seen.second;
    });
}

TEST(RotoscopeE2E, AnImportedClipFollowsTheSequenceFrameByFrameAndIsKeptInTheProject)
{
    constexpr int kGrabs = 5, kClipFrames = 50;
    const QSize size(320, 240);
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    // The device gives the capture size; the clip has it too, so the import asks for none.
    qputenv("ZOETRIX_VIDEO_DEVICES", "Test Card=testsrc2=size=320x240:rate=25");
    {
        QProcess maker;
        Start(maker, x.environment());
        testkit::MakeProjectWithKeys(x, maker, ChooserTitle, "Demo", VideoSource);
    }
    if (HasFatalFailure())
        return;
    const QString clip = testkit::FfmpegClip(testkit::TestFolder() + "reference.avi", "testsrc=size=320x240:rate=25",
                                             {"-frames:v", QString::number(kClipFrames), "-c:v", "mjpeg", "-q:v", "3"});
    const std::vector<QImage> frames = AllFrames(clip);
    ASSERT_EQ(frames.size(), size_t(kClipFrames));
    for (const QImage& frame : frames)
        ASSERT_EQ(frame.size(), size);

    QProcess program;
    Start(program, x.environment());
    testkit::OpenLastProject(x, program, ChooserTitle, MainTitle);
    testkit::NewSequenceThroughTheMenu(x, program);
    if (HasFatalFailure())
        return;
    for (int grab = 0; grab < kGrabs; ++grab)
        ASSERT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");
    const QStringList sequence = SectionLines("[SEQUENCES]");
    ASSERT_EQ(sequence.size(), 1);

    // "Import Rotoscope": the path typed into the file dialog, Enter.
    auto imported = std::async(std::launch::async, [] { return testkit::RemoteMenu("ImportRotoscope1"); });
    const QString dialog = x.waitForWindow("^Import Rotoscope");
    ASSERT_FALSE(dialog.isEmpty()) << S(program.readAllStandardError());
    testkit::Keys(x, dialog, {"ctrl+a"});
    testkit::Type(x, dialog, clip);
    testkit::Keys(x, dialog, {"Return"});
    EXPECT_EQ(S(imported.get()), "DONE");
    ASSERT_TRUE(testkit::Until([] { return SectionLines("[ROTOSCOPES]").size() == 1; }))
        << S(program.readAllStandardError());
    const QStringList kept = SectionLines("[ROTOSCOPES]");
    const auto line = project_records::ParseRotoscopeLine(kept[0]);
    ASSERT_TRUE(line) << S(kept[0]);
    EXPECT_EQ(S(line->rotoscope.path), S(clip));
    EXPECT_EQ(QSize(line->rotoscope.width, line->rotoscope.height), size);
    EXPECT_EQ(line->rotoscope.sync, 0);
    EXPECT_EQ(line->rotoscope.step, 1);
    EXPECT_TRUE(sequence[0].startsWith(line->rotoscope.sequenceFolder)) << S(kept[0]) << "\n" << S(sequence[0]);

    // Rotoscope mode with its window: sequence frame n shows clip frame n (0-based n - 1) at sync 0, step 1.
    ASSERT_EQ(S(testkit::RemoteMenu("RotoscopeMode1")), "DONE");
    ASSERT_EQ(S(testkit::RemoteMenu("Rotoscope2")), "DONE");
    const QString window = x.waitForWindow(InRotoscopeMode);
    ASSERT_FALSE(window.isEmpty()) << "the rotoscope window is shown";
    x.run("xdotool", {"windowraise", window});
    // The server draws the pointer into the screen's pixels: kept off the picture, it is not taken for part of it.
    x.run("xdotool", {"mousemove", "0", "0"});
    struct Step {
        const char* command;
        int clipFrame;  // 0-based
    };
    // At the list's last frame the reference runs one ahead, to the frame the next grab adds.
    const Step steps[] = {{"FirstFrame1", 0}, {"NextFrame1", 1},     {"NextFrame1", 2},
                          {"LastFrame1", kGrabs}, {"PreviousFrame1", kGrabs - 2}, {"FirstFrame1", 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        ASSERT_EQ(S(testkit::RemoteMenu(step.command)), "DONE");
        Match seen;
        EXPECT_TRUE(ShowsClipFrame(x, window, frames, step.clipFrame, seen))
            << "clip frame " << seen.frame << " shown instead of " << step.clipFrame << " (difference " << seen.best
            << ", next best " << seen.second << ")";
    }
    testkit::ExitThroughTheSocket(program);
    EXPECT_EQ(SectionLines("[ROTOSCOPES]"), kept) << "the exit's save keeps the line";

    // Reopened, the clip is the sequence's reference again.
    QProcess reopened;
    Start(reopened, x.environment());
    testkit::OpenLastProject(x, reopened, ChooserTitle, MainTitle);
    EXPECT_EQ(SectionLines("[ROTOSCOPES]"), kept);
    // The sequence is armed again as it was left, and the window stays open as it was left.
    ASSERT_FALSE(x.waitForWindow("^Mix window - " + QRegularExpression::escape(line->rotoscope.sequenceName) + " ")
                     .isEmpty());
    ASSERT_EQ(S(testkit::RemoteMenu("RotoscopeMode1")), "DONE");
    const QString again = x.waitForWindow(InRotoscopeMode);
    ASSERT_FALSE(again.isEmpty());
    x.run("xdotool", {"windowraise", again});
    x.run("xdotool", {"mousemove", "0", "0"});
    ASSERT_EQ(S(testkit::RemoteMenu("FirstFrame1")), "DONE");
    Match seen;
    EXPECT_TRUE(ShowsClipFrame(x, again, frames, 0, seen)) << "clip frame " << seen.frame << " shown after the reopen";
    testkit::ExitThroughTheSocket(reopened);
    EXPECT_EQ(SectionLines("[ROTOSCOPES]"), kept);
    qunsetenv("ZOETRIX_VIDEO_DEVICES");
}

// Where the picture stands inside the shot, pixel for pixel; {-1, -1} when nowhere.
QPoint Find(const QImage& shot, const QImage& picture)
{
    for (int top = 0; top + picture.height() <= shot.height(); ++top)
        for (int left = 0; left + picture.width() <= shot.width(); ++left) {
            bool same = true;
            for (int y = 0; y < picture.height() && same; ++y)
                for (int x = 0; x < picture.width() && same; ++x)
                    same = (shot.pixel(left + x, top + y) & 0xffffff) == (picture.pixel(x, y) & 0xffffff);
            if (same)
                return {left, top};
        }
    return {-1, -1};
}

TEST(ScopesE2E, TheHistogramOfAGreyDeviceShowsItsOneBarWhereTheRendererDrawsIt)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    qputenv("ZOETRIX_VIDEO_DEVICES", "Test Card=color=c=0x808080:size=64x48:rate=25,format=bgr24");
    {
        QProcess maker;
        Start(maker, x.environment());
        testkit::MakeProjectWithKeys(x, maker, ChooserTitle, "Demo", VideoSource);
    }
    if (HasFatalFailure())
        return;
    // The golden picture: the renderer's histogram of grey 128 with the three colour curves, as much of it
    // as the window shows.
    QImage grey(64, 48, QImage::Format_BGR888);
    grey.fill(qRgb(128, 128, 128));
    scopes::Histograms counts;
    ASSERT_TRUE(scopes::GetHistograms(grey, counts));
    QImage golden;
    scopes::DrawHistogram(golden, counts, true, true, true);
    golden = golden.copy(0, 0, 258, scopes::kHistogramHeight).convertToFormat(QImage::Format_RGB32);

    QProcess program;
    Start(program, x.environment());
    testkit::OpenLastProject(x, program, ChooserTitle, MainTitle);
    testkit::NewSequenceThroughTheMenu(x, program);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(S(testkit::RemoteMenu("Histogram1")), "DONE");
    const QString window = x.waitForWindow("^Zoetrix - Histogram$");
    ASSERT_FALSE(window.isEmpty());
    x.run("xdotool", {"windowraise", window});
    QImage shot;
    EXPECT_TRUE(testkit::Until([&] {
        shot = testkit::WindowShot(x, window);
        return Find(shot, golden).x() >= 0;
    })) << "the live grey's histogram differs from the golden picture";
    if (HasFailure())
        shot.save(testkit::TestFolder() + "histogram.png");
    testkit::ExitThroughTheSocket(program);
    qunsetenv("ZOETRIX_VIDEO_DEVICES");
}

}  // namespace
