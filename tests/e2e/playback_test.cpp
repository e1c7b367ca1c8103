// Playback from memory seen from outside, in the built program under a private X server: a sequence of
// frames of one colour each plays ping-pong in the mix window at the project's rate, the big timecode
// follows it, the transport panel stops and restarts the same player, and the local socket answers and
// runs commands meanwhile. The screen is sampled many times a second; the checks ask for order,
// coverage and a rate in the right range, never for exact times.
#include "core/text_file.h"
#include "platform/single_instance.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <future>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

const QString ChooserTitle = "^Welcome to Zoetrix!$";
const QString MainTitle = "^Zoetrix - Demo";
constexpr int kFrames = 5;
constexpr int kRate = 2;  // the project's frames per second: slow enough for the samples to keep up
// Far apart, and none of them the lime of the labels.
const QRgb kColours[kFrames] = {qRgb(220, 30, 30), qRgb(30, 40, 220), qRgb(230, 220, 20), qRgb(220, 30, 220),
                                qRgb(30, 210, 220)};

QString DemoFile() { return QDir::homePath() + "/ZTXProjects/Demo/Demo.kvo"; }

void Start(QProcess& program, QProcessEnvironment env)
{
    testkit::AnswerBoxes(env, "Leave the application? => Yes\nPlease wait for grabbing finish. => OK\n");
    testkit::StartProgram(program, env);
}

// The first frame's path of the project's one sequence line.
QString FirstFramePath()
{
    bool in = false;
    for (const QString& line : text_file::Read(DemoFile()).lines) {
        if (line.startsWith('['))
            in = line == "[SEQUENCES]";
        else if (in && line.contains('|'))
            return line.section('|', 0, 0);
    }
    return {};
}

// The project "Demo" with a test device as its source, playing at kRate, and a sequence of kFrames frames
// grabbed from the device, then each frame file replaced by a frame of one colour of kColours.
void MakeDemoWithColouredFrames(const testkit::Xvfb& x)
{
    {
        QProcess program;
        Start(program, x.environment());
        testkit::CreateProjectThroughTheChooser(x, program, ChooserTitle, "Demo");
        ASSERT_FALSE(x.waitForWindow(MainTitle).isEmpty()) << S(program.readAllStandardError());
        x.waitForStillWindows();
        testkit::ExitThroughTheSocket(program);
    }
    // dram_fps 0: instant playback at the project's rate.
    const QMap<QString, QString> keys = {{"source", "v"},      {"sourcemode", "1"}, {"refdevs_cnt", "1"},
                                         {"refdev0", "Test Card"}, {"cfps", QString::number(kRate)},
                                         {"dram_fps", "0"}};
    ASSERT_TRUE(testkit::SetProjectKeys(DemoFile(), keys)) << "keys missing from the project file";

    {
        QProcess program;
        Start(program, x.environment());
        testkit::OpenLastProject(x, program, ChooserTitle, MainTitle);
        if (testing::Test::HasFatalFailure())
            return;
        // Sequence, New, and OK in its dialog.
        auto created = std::async(std::launch::async, [] { return testkit::RemoteMenu("New1"); });
        const QString dialog = x.waitForWindow("^Create new sequence$");
        ASSERT_FALSE(dialog.isEmpty()) << S(program.readAllStandardError());
        testkit::Keys(x, dialog, {"alt+o"});
        ASSERT_EQ(S(created.get()), "DONE");
        for (int grab = 0; grab < kFrames; ++grab)
            ASSERT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");
        testkit::ExitThroughTheSocket(program);
    }
    const QRegularExpressionMatch m =
        QRegularExpression("^(.*/)([^/]*?)(\\d+)(\\.[^./]+)$").match(FirstFramePath());
    ASSERT_TRUE(m.hasMatch()) << S(FirstFramePath());
    for (int number = 1; number <= kFrames; ++number) {
        const QString file =
            m.captured(1) + m.captured(2) + QString::number(number).rightJustified(m.captured(3).size(), '0') +
            m.captured(4);
        ASSERT_TRUE(QFileInfo::exists(file)) << S(file);
        QImage frame(64, 48, QImage::Format_RGB32);
        frame.fill(kColours[number - 1]);
        QImageWriter writer(file);
        writer.setQuality(95);
        ASSERT_TRUE(writer.write(frame)) << S(file);
    }
}

bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 48 && std::abs(qGreen(a) - qGreen(b)) < 48 &&
           std::abs(qBlue(a) - qBlue(b)) < 48;
}

// The frame (1..kFrames) whose colour covers most of the picture, 0 when none covers a fair part of it.
int ShownFrame(const QImage& picture)
{
    int counts[kFrames] = {};
    for (int y = 0; y < picture.height(); y += 2) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); x += 2)
            for (int f = 0; f < kFrames; ++f)
                if (Near(line[x], kColours[f]))
                    ++counts[f];
    }
    const int* best = std::max_element(counts, counts + kFrames);
    const int sampled = ((picture.width() + 1) / 2) * ((picture.height() + 1) / 2);
    return *best * 2 >= sampled ? int(best - counts) + 1 : 0;
}

bool Lime(QRgb c) { return qGreen(c) > 160 && qRed(c) < 110 && qBlue(c) < 110; }

// The lime pixels of the big timecode's upper label (the first band of rows holding lime), cut to their
// bounds; empty when the window shows no lime.
struct Glyph {
    int width = 0, height = 0;
    QByteArray bits;  // '1' for lime, row by row
    bool empty() const { return bits.isEmpty(); }
};

Glyph FrameLabelPixels(const QImage& window)
{
    int top = -1, bottom = -1, left = window.width(), right = -1;
    for (int y = 0; y < window.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(window.constScanLine(y));
        bool any = false;
        for (int x = 0; x < window.width(); ++x)
            if (Lime(line[x])) {
                any = true;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        if (!any && top >= 0)
            break;
        if (any) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    Glyph glyph;
    if (top < 0)
        return glyph;
    glyph.width = right - left + 1;
    glyph.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(window.constScanLine(y));
        for (int x = left; x <= right; ++x)
            glyph.bits += Lime(line[x]) ? '1' : '0';
    }
    return glyph;
}

// The same text: the centred label may be drawn a pixel apart, so its edges may differ a little.
bool SameText(const Glyph& a, const Glyph& b)
{
    if (a.empty() || b.empty())
        return a.empty() && b.empty();
    if (std::abs(a.width - b.width) > 2 || std::abs(a.height - b.height) > 2)
        return false;
    const int w = std::min(a.width, b.width), h = std::min(a.height, b.height);
    int differ = 0, lit = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool p = a.bits[y * a.width + x] == '1', q = b.bits[y * b.width + x] == '1';
            differ += p != q;
            lit += p || q;
        }
    return differ * 10 <= lit;
}

struct Sample {
    qint64 ms;
    int frame;          // in the mix window
    Glyph label;        // the big timecode's frame label
};

std::vector<Sample> Watch(const testkit::Xvfb& x, const QRect& mix, const QRect& bigTC, int forMs)
{
    std::vector<Sample> samples;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < forMs) {
        // The label read before and after the picture: when both agree, the picture is of the same moment.
        const Glyph before = FrameLabelPixels(x.screen(bigTC));
        const QImage picture = x.screen(mix);
        const Glyph after = FrameLabelPixels(x.screen(bigTC));
        if (picture.isNull())
            break;
        samples.push_back({clock.elapsed(), ShownFrame(picture), SameText(before, after) ? after : Glyph()});
        QThread::msleep(15);
    }
    return samples;
}

// Follows the frames seen along a ping-pong over kFrames frames (the end frames shown on two ticks). Each
// frame seen must come next in that order, at most maxSkip ticks on (frames a slow sample missed).
struct PingPongWalk {
    QString error;     // empty when the frames were seen in ping-pong order
    int turns = 0;     // ends turned at
    double rate = 0;   // ticks per second between the first and the last new frame seen
    QSet<int> seen;
};

PingPongWalk WalkPingPong(const std::vector<Sample>& samples, int maxSkip)
{
    PingPongWalk walk;
    std::vector<std::pair<qint64, int>> runs;  // (first seen, frame), one per change of the frame seen
    for (const Sample& s : samples)
        if (s.frame > 0 && (runs.empty() || runs.back().second != s.frame))
            runs.push_back({s.ms, s.frame});
    // The picture shown when the watch began may be the stored frame from before the playback started.
    if (!runs.empty())
        runs.erase(runs.begin());
    if (runs.size() < 3) {
        walk.error = QString("only %1 changes of frame seen").arg(runs.size());
        return walk;
    }
    int frame = runs[0].second;
    int step = runs[1].second > frame ? 1 : -1;
    qint64 ticks = 0;
    walk.seen << frame;
    for (size_t i = 1; i < runs.size(); ++i) {
        int walked = 0;
        while (frame != runs[i].second && walked <= maxSkip) {
            if (frame + step < 1 || frame + step > kFrames) {
                step = -step;
                ++walk.turns;
                ++walked;  // the end frame's second tick
            }
            frame += step;
            ++walked;
        }
        if (frame != runs[i].second) {
            walk.error = QString("frame %1 after frame %2 at %3 ms").arg(runs[i].second).arg(runs[i - 1].second)
                             .arg(runs[i].first);
            return walk;
        }
        ticks += walked;
        walk.seen << frame;
    }
    const double seconds = double(runs.back().first - runs.front().first) / 1000.0;
    walk.rate = seconds > 0 ? double(ticks) / seconds : 0;
    return walk;
}

QString Frames(const std::vector<Sample>& samples)
{
    QStringList seen;
    for (const Sample& s : samples)
        if (seen.isEmpty() || seen.last() != QString::number(s.frame))
            seen << QString::number(s.frame);
    return seen.join(' ');
}

// Checks the samples show a ping-pong over every frame, turning at both ends, at about the project's rate.
void ExpectPingPong(const std::vector<Sample>& samples)
{
    const PingPongWalk walk = WalkPingPong(samples, 3);
    EXPECT_TRUE(walk.error.isEmpty()) << S(walk.error) << "\nseen: " << S(Frames(samples));
    EXPECT_EQ(walk.seen.size(), kFrames) << S(Frames(samples));
    EXPECT_GE(walk.turns, 2) << S(Frames(samples));
    EXPECT_GT(walk.rate, kRate / 2.0) << S(Frames(samples));
    EXPECT_LT(walk.rate, kRate * 2.0) << S(Frames(samples));
}

// Waits until neither the mix window's frame nor the big timecode changes for 1.5 s; returns the last
// sample then, or a sample of frame -1 when that never happens.
Sample WaitForStill(const testkit::Xvfb& x, const QRect& mix, const QRect& bigTC)
{
    QElapsedTimer clock;
    clock.start();
    std::vector<Sample> samples;
    while (clock.elapsed() < 120000) {
        for (const Sample& s : Watch(x, mix, bigTC, 300))
            samples.push_back({clock.elapsed(), s.frame, s.label});
        const Sample& last = samples.back();
        bool still = true;
        for (auto it = samples.rbegin(); it != samples.rend() && last.ms - it->ms < 1500; ++it)
            still = still && it->frame == last.frame && SameText(it->label, last.label);
        if (still && last.ms - samples.front().ms >= 1500)
            return last;
    }
    return {0, -1, {}};
}

// Points of the screen a little inside the top edges of the first row of exactly count light buttons in
// the window.
QList<QPoint> ButtonRow(const testkit::Xvfb& x, const QRect& window, int count)
{
    const QImage shot = x.screen(window);
    auto light = [](QRgb c) { return qRed(c) > 150 && qGreen(c) > 150 && qBlue(c) > 150; };
    for (int y = 0; y < shot.height(); ++y) {
        QList<QPoint> centres;
        int start = -1;
        for (int i = 0; i <= shot.width(); ++i) {
            const bool on = i < shot.width() && light(shot.pixel(i, y));
            if (on && start < 0)
                start = i;
            if (!on && start >= 0) {
                if (i - start >= 8)
                    centres << window.topLeft() + QPoint((start + i - 1) / 2, y + 4);
                start = -1;
            }
        }
        if (centres.size() == count)
            return centres;
    }
    return {};
}

// Moves a window to a place of the screen clear of the given rectangles.
void MoveClear(const testkit::Xvfb& x, const QString& window, const QList<QRect>& clearOf)
{
    const QRect at = x.geometry(window);
    for (int top = 1024 - at.height(); top >= 0; top -= 32)
        for (int left = 0; left + at.width() <= 1280; left += 32) {
            const QRect place(left, top, at.width(), at.height());
            if (std::none_of(clearOf.begin(), clearOf.end(), [&](const QRect& r) { return r.intersects(place); })) {
                x.run("xdotool", {"windowmove", "--sync", window, QString::number(left), QString::number(top)});
                x.run("xdotool", {"windowraise", window});
                return;
            }
        }
}

TEST(Playback, PingPongInTheMixWindowFollowedByTheBigTimecodeAndDrivenFromTheTransportPanel)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    ASSERT_FALSE(x.screen().isNull()) << "the frame buffer of the server cannot be read";
    // A grey device: its live picture, shown when the playback stops, matches no frame's colour.
    qputenv("ZOETRIX_VIDEO_DEVICES", "Test Card=color=c=0x808080:size=64x48:rate=25");
    MakeDemoWithColouredFrames(x);
    if (HasFatalFailure())
        return;

    QProcess program;
    Start(program, x.environment());
    testkit::OpenLastProject(x, program, ChooserTitle, MainTitle);
    if (HasFatalFailure())
        return;
    const QString mixId = x.waitForWindow("^Mix window");
    ASSERT_FALSE(mixId.isEmpty());
    x.run("xdotool", {"windowraise", mixId});
    const QRect mixWindow = x.geometry(mixId);
    ASSERT_FALSE(mixWindow.isEmpty());
    // A patch of the picture, which fills the top of the window, centred.
    const QRect mix(mixWindow.center().x() - 80, mixWindow.top() + mixWindow.height() / 8, 160,
                    mixWindow.height() / 6);
    ASSERT_EQ(S(testkit::RemoteMenu("SimplePanel1")), "DONE");
    const QString panelId = x.waitForWindow("^Zoetrix Transport Panel$");
    ASSERT_FALSE(panelId.isEmpty());
    // The panel and the big timecode at sizes that fit beside a mix window of the notebook layout on the
    // 1280x1024 screen.
    x.run("xdotool", {"windowsize", "--sync", panelId, "560", "200"});
    MoveClear(x, panelId, {mixWindow});
    const QRect panel = x.geometry(panelId);
    ASSERT_FALSE(panel.intersects(mixWindow)) << "no room for the transport panel beside the mix window";

    // Ping-pong from the menu command, the mix window's button; the program answers at once.
    ASSERT_EQ(S(testkit::RemoteMenu("PlayPingPong1")), "DONE");
    // A command sent while it plays is run: the big timecode opens and follows the player.
    QElapsedTimer answered;
    answered.start();
    EXPECT_EQ(S(platform::SingleInstance::Request(testkit::ProgramServer(), testkit::ExecMenuLine("bigTCDisp"),
                                                  20000)),
              "DONE");
    EXPECT_LT(answered.elapsed(), 10000);
    const QString bigId = x.waitForWindow("^Big TC Display$");
    ASSERT_FALSE(bigId.isEmpty());
    x.run("xdotool", {"windowsize", "--sync", bigId, "480", "240"});
    MoveClear(x, bigId, {mixWindow, panel});
    const QRect bigWindow = x.geometry(bigId);
    ASSERT_FALSE(bigWindow.intersects(mixWindow) || bigWindow.intersects(panel)) << "no room for the big timecode";
    // The upper half, where the frame number stands.
    const QRect bigTC(bigWindow.topLeft(), QSize(bigWindow.width(), bigWindow.height() / 2));

    // Two and a half turns at the ends.
    const std::vector<Sample> playing = Watch(x, mix, bigTC, 12000);
    ASSERT_GT(playing.size(), 24u) << "the screen was sampled too seldom";
    ExpectPingPong(playing);
    // Each frame has one label of its own in the big timecode: the labels seen sorted into texts, and
    // the text each frame was shown with most.
    std::vector<Glyph> texts;
    auto textOf = [&](const Glyph& glyph) {
        for (size_t i = 0; i < texts.size(); ++i)
            if (SameText(texts[i], glyph))
                return int(i);
        texts.push_back(glyph);
        return int(texts.size()) - 1;
    };
    QMap<int, QMap<int, int>> counts;  // frame -> text -> samples
    for (const Sample& s : playing)
        if (s.frame > 0 && !s.label.empty())
            ++counts[s.frame][textOf(s.label)];
    QMap<int, int> textOfFrame;
    int agreeing = 0, all = 0;
    for (auto frame = counts.begin(); frame != counts.end(); ++frame) {
        int most = 0;
        for (auto text = frame->begin(); text != frame->end(); ++text) {
            all += text.value();
            if (text.value() > most) {
                most = text.value();
                textOfFrame[frame.key()] = text.key();
            }
        }
        agreeing += most;
    }
    EXPECT_EQ(textOfFrame.size(), kFrames) << "the big timecode showed nothing for some frames";
    EXPECT_EQ(QSet<int>(textOfFrame.begin(), textOfFrame.end()).size(), textOfFrame.size())
        << "two frames shared one label";
    EXPECT_GE(agreeing * 10, all * 8) << agreeing << " of " << all << " samples showed the frame's own label";

    // The panel's Pause stops the mix window's player on a frame the big timecode names.
    const QList<QPoint> buttons = ButtonRow(x, panel, 9);
    ASSERT_EQ(buttons.size(), 9) << "the transport buttons of the panel were not found";
    testkit::ClickAt(x, buttons[2]);  // "||"
    const Sample paused = WaitForStill(x, mix, bigTC);
    ASSERT_NE(paused.frame, -1) << "the playback did not stop";
    EXPECT_TRUE(std::any_of(textOfFrame.begin(), textOfFrame.end(),
                            [&](int text) { return SameText(texts[size_t(text)], paused.label); }))
        << "the big timecode does not show the frame stopped at";

    // The panel's Ping-Pong plays the same frames again, in the same order and at the same rate.
    testkit::ClickAt(x, buttons[6]);  // "<>"
    ExpectPingPong(Watch(x, mix, bigTC, 11000));
    testkit::ClickAt(x, buttons[2]);
    EXPECT_NE(WaitForStill(x, mix, bigTC).frame, -1) << "the playback did not stop again";

    testkit::ExitThroughTheSocket(program);
    qunsetenv("ZOETRIX_VIDEO_DEVICES");
}

}  // namespace
