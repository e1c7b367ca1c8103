// Grabbing as a person grabs, in the built program under a private X server: from a test device, from a
// monitored folder, and onto a disk that takes no more.
#include "capture/live_source.h"
#include "core/image_file_io.h"
#include "core/text_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <dlfcn.h>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <signal.h>
#include <sys/resource.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

const QString ChooserTitle = "^Welcome to Zoetrix!$";
const QByteArray Answers = "Leave the application? => Yes\n"
                           "Please wait for grabbing finish. => OK\n"
                           "You are in 'Folder Monitor' mode. => OK\n"
                           "You are in 'Other still camera' mode => OK\n"
                           "The frame could not be stored. => OK\n"
                           "Different Capture and Sequence picture size! => OK\n";

QString DemoFile() { return QDir::homePath() + "/ZTXProjects/Demo/Demo.kvo"; }

void Start(QProcess& program, QProcessEnvironment env)
{
    testkit::AnswerBoxes(env, Answers);
    testkit::StartProgram(program, env);
}

// The project "Demo", made through the chooser, then its source set as the settings window would write it.
void MakeDemo(const testkit::Xvfb& x, const QMap<QString, QString>& keys)
{
    QProcess program;
    Start(program, x.environment());
    testkit::MakeProjectWithKeys(x, program, ChooserTitle, "Demo", keys);
}

// The sequence lines of the project file: the first frame's path, then the other fields.
QStringList SequenceLines()
{
    const auto project = text_file::Read(DemoFile());
    QStringList lines;
    bool in = false;
    for (const QString& line : project.lines) {
        if (line.startsWith('['))
            in = line == "[SEQUENCES]";
        else if (in && line.contains('|'))
            lines << line;
    }
    return lines;
}

struct FrameName {
    QString folder, prefix, extension;
    int digits = 0;
    QString of(int number) const
    {
        return folder + prefix + QString::number(number).rightJustified(digits, '0') + extension;
    }
};

// The frame naming of a sequence line: "<folder><prefix><number><extension>|...".
FrameName NamingOf(const QString& sequenceLine)
{
    const QString first = sequenceLine.section('|', 0, 0);
    const QRegularExpressionMatch m = QRegularExpression("^(.*/)([^/]*?)(\\d+)(\\.[^./]+)$").match(first);
    if (!m.hasMatch())
        return {};
    return {m.captured(1), m.captured(2), m.captured(4), int(m.captured(3).size())};
}

QString MixCaption(const testkit::Xvfb& x, int frames)
{
    return x.waitForWindow(QString("^Mix window - .* \\(Grabbed frames: %1\\b").arg(frames), 120000);
}

QString Titles(const testkit::Xvfb& x, const QString& regex)
{
    QStringList titles;
    for (const QString& id : x.findWindows(regex))
        titles << x.run("xdotool", {"getwindowname", id}).trimmed();
    return titles.join(" / ");
}

int Colours(const QImage& picture)
{
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            colours << (picture.pixel(x, y) & 0xF0F0F0);
    return int(colours.size());
}

const QMap<QString, QString> VideoSource = {
    {"source", "v"}, {"sourcemode", "1"}, {"refdevs_cnt", "1"}, {"refdev0", "Test Card"}};

// The project "Demo" with the test device of this graph as its video source (and the keys given), opened,
// with a new sequence.
void StartDeviceDemo(const testkit::Xvfb& x, QProcess& program, const QString& graph,
                     const QMap<QString, QString>& keys = {})
{
    qputenv("ZOETRIX_VIDEO_DEVICES", ("Test Card=" + graph).toUtf8());
    QMap<QString, QString> all = VideoSource;
    all.insert(keys);
    MakeDemo(x, all);
    if (::testing::Test::HasFatalFailure())
        return;
    Start(program, x.environment());
    testkit::OpenLastProject(x, program, ChooserTitle, "^Zoetrix - Demo");
    testkit::NewSequenceThroughTheMenu(x, program);
}

// The sequence's frames 1..count are pictures of the test card of this size, the first one the line's, and
// its folder holds them alone.
void ExpectCardFrames(int count, QSize size)
{
    const QStringList lines = SequenceLines();
    ASSERT_EQ(lines.size(), 1);
    const FrameName naming = NamingOf(lines[0]);
    ASSERT_GT(naming.digits, 0) << S(lines[0]);
    EXPECT_EQ(S(QFileInfo(naming.of(1)).fileName()), S(QFileInfo(lines[0].section('|', 0, 0)).fileName()));
    QStringList expected;
    for (int number = 1; number <= count; ++number) {
        QImage picture;
        ASSERT_TRUE(ImageFileIO::LoadImageFile(picture, naming.of(number)).ok()) << S(naming.of(number));
        EXPECT_EQ(picture.size(), size);
        EXPECT_GT(Colours(picture), 8) << "a picture of the test card, not a plain frame";
        expected << QFileInfo(naming.of(number)).fileName();
    }
    EXPECT_EQ(testkit::FilesIn(naming.folder), expected);
}

TEST(Grab, ThreeGrabsFromATestDeviceStoreFramesOneToThree)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    QProcess program;
    StartDeviceDemo(x, program, "testsrc2=size=64x48:rate=25");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(SequenceLines().isEmpty()) << "no line before the first grab";

    for (int grab = 1; grab <= 3; ++grab) {
        EXPECT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");
        if (grab == 1) {
            ASSERT_EQ(SequenceLines().size(), 1) << "the line is written at the first grab";
        }
    }
    EXPECT_FALSE(MixCaption(x, 3).isEmpty()) << S(Titles(x, "^Mix window"));
    testkit::ExitThroughTheSocket(program);
    qunsetenv("ZOETRIX_VIDEO_DEVICES");
    ExpectCardFrames(3, QSize(64, 48));
}

// A test device of a common webcam size, 424 x 240: its live picture keeps moving in the mix window and ten
// grabs store ten frames of it.
TEST(Grab, AWebcamSizedDeviceRunsLiveAndTenGrabsAreStored)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    QProcess program;
    StartDeviceDemo(x, program, "testsrc2=size=424x240:rate=25");
    if (HasFatalFailure())
        return;

    const QString mix = x.waitForWindow("^Mix window");
    ASSERT_FALSE(mix.isEmpty()) << S(QString::fromUtf8(program.readAllStandardError()));
    QSet<size_t> looks;  // the mix window's looks seen, by their bytes
    ASSERT_TRUE(testkit::Until(
        [&] {
            const QImage shot = testkit::WindowShot(x, mix);
            if (!shot.isNull())
                looks << qHash(QByteArrayView(shot.constBits(), shot.sizeInBytes()));
            return looks.size() >= 30 || program.state() != QProcess::Running;
        },
        120000));
    ASSERT_EQ(program.state(), QProcess::Running) << S(QString::fromUtf8(program.readAllStandardError()));
    EXPECT_GE(looks.size(), 30) << "the live picture stands still";

    for (int grab = 1; grab <= 10; ++grab) {
        EXPECT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE") << "grab " << grab;
        ASSERT_FALSE(MixCaption(x, grab).isEmpty()) << "grab " << grab << ": " << S(Titles(x, "^Mix window"));
    }
    testkit::ExitThroughTheSocket(program);
    qunsetenv("ZOETRIX_VIDEO_DEVICES");
    ExpectCardFrames(10, QSize(424, 240));
}

// The colours of the test card's time box, the black box at its top left whose digits change every frame.
int TimeBoxColours(const QImage& picture)
{
    QSet<QRgb> colours;
    for (int y = 2; y < 34; ++y)
        for (int x = 2; x < 98; ++x)
            colours << (picture.pixel(x, y) & 0xF0F0F0);
    return int(colours.size());
}

// "Average" over ten frames: the stored frames are blends of the frames the box showed, so their box holds
// more colours than any single frame of the card. Live pictures keep arriving all along.
TEST(Grab, AnAveragedGrabStoresTheAverageOfTheFrames)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    const QString graph = "testsrc2=size=320x240:rate=25";
    QProcess program;
    StartDeviceDemo(x, program, graph, {{"average", "1"}, {"averlevel", "10"}});
    if (HasFatalFailure())
        return;
    for (int grab = 1; grab <= 3; ++grab)
        EXPECT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");
    EXPECT_FALSE(MixCaption(x, 3).isEmpty()) << S(Titles(x, "^Mix window"));
    testkit::ExitThroughTheSocket(program);
    qunsetenv("ZOETRIX_VIDEO_DEVICES");

    // Single frames of the same card as the program receives them, stored as it stores its frames.
    QString error;
    const auto stream = capture::OpenDevice({"Test Card", "lavfi", graph}, {}, error);
    ASSERT_TRUE(stream) << S(error);
    stream->Start([] {}, [] {});
    ImageFileIO::JpegQuality = 90;  // a new sequence's
    int single = 0;
    for (int n = 0; n < 50; ++n) {
        ASSERT_TRUE(testkit::Until([&] { return stream->NewestFrame() != nullptr; }, 60000));
        const QString file = testkit::TestFolder() + "single.jpg";
        ASSERT_TRUE(ImageFileIO::SaveImageFile(*stream->NewestFrame(), file).ok());
        stream->FrameDone();
        QImage stored;
        ASSERT_TRUE(ImageFileIO::LoadImageFile(stored, file).ok());
        single = std::max(single, TimeBoxColours(stored));
    }
    stream->Stop();
    const QStringList lines = SequenceLines();
    ASSERT_EQ(lines.size(), 1);
    const FrameName naming = NamingOf(lines[0]);
    for (int number = 1; number <= 3; ++number) {
        QImage picture;
        ASSERT_TRUE(ImageFileIO::LoadImageFile(picture, naming.of(number)).ok()) << S(naming.of(number));
        EXPECT_GT(TimeBoxColours(picture), single) << "frame " << number << " is a single frame";
    }
}

// The centre of the first wide push button of the mix window's controls ("Grab frame", after the narrow
// hold buttons): a face, mostly light around its caption, between two grey edges, on the rows below the
// picture.
std::optional<QPoint> GrabButton(const testkit::Xvfb& x, const QRect& mix, int pictureHeight)
{
    const QImage shot = x.screen(mix);
    const auto edge = [](QRgb c) {
        return std::abs(qRed(c) - 171) <= 10 && std::abs(qGreen(c) - 171) <= 10 && std::abs(qBlue(c) - 171) <= 10;
    };
    const auto light = [](QRgb c) { return qRed(c) > 215 && qGreen(c) > 215 && qBlue(c) > 215; };
    QList<int> rows;
    int left = -1, right = -1;
    for (int y = pictureHeight; y < shot.height(); ++y) {
        // The faces of this row: [first, last] pixel between two edges, three quarters of it light.
        QList<std::pair<int, int>> faces;
        int lastEdge = -1;
        for (int i = 0; i < shot.width(); ++i) {
            if (!edge(shot.pixel(i, y)))
                continue;
            if (lastEdge >= 0 && i - lastEdge > 1) {
                int lit = 0;
                for (int j = lastEdge + 1; j < i; ++j)
                    lit += light(shot.pixel(j, y));
                if (lit * 4 >= (i - lastEdge - 1) * 3)
                    faces << std::pair{lastEdge + 1, i - 1};
            }
            lastEdge = i;
        }
        int narrow = 0;
        bool found = false;
        for (const auto& [from, to] : faces) {
            const int width = to - from + 1;
            if (width >= 12 && width < 45) {
                ++narrow;
            } else if (width >= 60 && width < 140 && narrow >= 6) {
                if (rows.isEmpty() || (from == left && to == right)) {
                    left = from;
                    right = to;
                    rows << y;
                    found = true;
                }
                break;
            }
        }
        // The caption's rows are too dark to count; the button ends a little below them.
        if (!rows.isEmpty() && !found && y > rows.last() + 12)
            break;
    }
    if (rows.size() < 6)
        return std::nullopt;
    return mix.topLeft() + QPoint((left + right) / 2, (rows.first() + rows.last()) / 2);
}

// Two clicks on the mix window's Grab button, 0.7 s apart as a person makes them, in the layout a first
// start gives: neither click is lost under a window raised by the first grab, with and without a window
// manager, and no window of that layout covers another.
class GrabClicks : public ::testing::TestWithParam<bool> {};

TEST_P(GrabClicks, TwoClicksOnTheMixWindowsGrabButtonStoreTwoFrames)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    if (GetParam()) {
        ASSERT_TRUE(x.startWindowManager()) << "openbox could not be started";
    }
    qputenv("ZOETRIX_VIDEO_DEVICES", "Test Card=testsrc2=size=720x576:rate=25");
    MakeDemo(x, VideoSource);
    if (HasFatalFailure())
        return;
    // The layout of a first start: no layout saved yet.
    ASSERT_TRUE(QFile::remove(testkit::ProgramHome() + "settings/Default/Workspace.aws"));
    QProcess program;
    Start(program, x.environment());
    testkit::OpenLastProject(x, program, ChooserTitle, "^Zoetrix - Demo");
    testkit::NewSequenceThroughTheMenu(x, program);
    ASSERT_FALSE(MixCaption(x, 0).isEmpty()) << S(Titles(x, ".*"));
    x.waitForStillWindows();

    QMap<QString, QRect> areas;
    for (const char* title : {"^Mix window", "^Source: ", "^Demo - ", "^Grabber Info$"}) {
        const QString id = x.waitForWindow(title);
        ASSERT_FALSE(id.isEmpty()) << title << ": " << S(Titles(x, ".*"));
        areas[title] = x.geometry(id);
        EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(areas[title])) << title << " is not wholly on the screen";
    }
    for (auto a = areas.begin(); a != areas.end(); ++a)
        for (auto b = std::next(a); b != areas.end(); ++b)
            EXPECT_FALSE(a.value().intersects(b.value())) << S(a.key()) << " and " << S(b.key()) << " overlap";

    const QRect mix = areas["^Mix window"];
    const std::optional<QPoint> grab = GrabButton(x, mix, 576);
    ASSERT_TRUE(grab.has_value()) << "the Grab button was not found in the mix window";
    testkit::ClickAt(x, *grab);
    // A click while the grab still runs is refused: the second one follows the stored frame.
    ASSERT_FALSE(MixCaption(x, 1).isEmpty()) << S(Titles(x, "^Mix window"));
    x.waitForStillWindows();
    x.run("xdotool", {"click", "1"});

    EXPECT_FALSE(MixCaption(x, 2).isEmpty()) << S(Titles(x, "^Mix window"));
    testkit::ExitThroughTheSocket(program);
    qunsetenv("ZOETRIX_VIDEO_DEVICES");
    const QStringList lines = SequenceLines();
    ASSERT_EQ(lines.size(), 1);
    const FrameName naming = NamingOf(lines[0]);
    EXPECT_EQ(testkit::FilesIn(naming.folder),
              (QStringList{QFileInfo(naming.of(1)).fileName(), QFileInfo(naming.of(2)).fileName()}));
}

INSTANTIATE_TEST_SUITE_P(WindowManager, GrabClicks, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithOne" : "WithoutOne"; });

// A project monitoring the folder watched for pictures of the size given, the original images kept, opened
// from its file, with a new sequence.
void OpenFolderProject(const testkit::Xvfb& x, QProcess& program, const QString& watched, bool move,
                       QSize pictures = {640, 480})
{
    MakeDemo(x, {{"source", "f"},
                 {"sourcemode", "5"},
                 {"folder_cnt", "1"},
                 {"folder_path0", watched + "|"},
                 {"folder_mode", move ? "m" : "c"},
                 {"folder_original", "1"},
                 {"origext", ".jpg"},
                 {"folder_ignthb", "0"},
                 {"gflwidth0", QString::number(pictures.width())},
                 {"gflheight0", QString::number(pictures.height())}});
    if (::testing::Test::HasFatalFailure())
        return;
    Start(program, x.environment());
    testkit::OpenLastProject(x, program, ChooserTitle, "^Zoetrix - Demo");
    testkit::NewSequenceThroughTheMenu(x, program);
}

// The same, with auto-grab on.
void StartFolderProject(const testkit::Xvfb& x, QProcess& program, const QString& watched, bool move,
                        QSize pictures = {640, 480})
{
    OpenFolderProject(x, program, watched, move, pictures);
    if (::testing::Test::HasFatalFailure())
        return;
    // Grab Frame in a folder monitor turns auto-grab on; the empty folder is only pointed out.
    EXPECT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");
}

// Arrives whole, as a camera's file manager moves it in.
void DropIntoFolder(const QString& file, const QString& watched, const QString& name)
{
    ASSERT_TRUE(QFile::copy(file, testkit::TestFolder() + "shot.tmp"));
    ASSERT_TRUE(QFile::rename(testkit::TestFolder() + "shot.tmp", watched + name));
}

class FolderGrab : public ::testing::TestWithParam<bool> {};

TEST_P(FolderGrab, AJpegCopiedIntoTheFolderIsStoredByteForByte)
{
    const bool move = GetParam();
    const QString watched = testkit::MakeFolder(testkit::TestFolder() + "watched");
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    QProcess program;
    StartFolderProject(x, program, watched, move);
    if (HasFatalFailure())
        return;

    const QString outside = testkit::TestFolder() + "shot.jpg";
    QImageWriter writer(outside, "jpeg");
    writer.setQuality(88);
    ASSERT_TRUE(writer.write(testkit::PatternImage(640, 480)));
    const QByteArray bytes = testkit::ReadFile(outside);
    ASSERT_NO_FATAL_FAILURE(DropIntoFolder(outside, watched, "IMG_0001.jpg"));

    ASSERT_FALSE(MixCaption(x, 1).isEmpty())
        << S(Titles(x, ".*")) << "\n" << S(QString::fromUtf8(program.readAllStandardError()));
    const QStringList lines = SequenceLines();
    ASSERT_EQ(lines.size(), 1);
    const FrameName naming = NamingOf(lines[0]);
    EXPECT_EQ(testkit::ReadFile(naming.of(1)), bytes) << S(naming.of(1));
    const QString sequenceFolder = QDir::cleanPath(naming.folder + "..") + "/";
    const QString preview = sequenceFolder + "X-Files/prev_01/" + QFileInfo(naming.of(1)).completeBaseName() + ".jpg";
    QImage picture;
    EXPECT_TRUE(ImageFileIO::LoadImageFile(picture, preview).ok()) << S(preview);
    EXPECT_FALSE(picture.isNull());
    // Move takes the original away once it is stored; Copy leaves it.
    QDeadlineTimer deadline(move ? 120000 : 0);
    while (move && QFile::exists(watched + "IMG_0001.jpg") && !deadline.hasExpired())
        QThread::msleep(100);
    EXPECT_EQ(QFile::exists(watched + "IMG_0001.jpg"), !move);
    testkit::ExitThroughTheSocket(program);
}

INSTANTIATE_TEST_SUITE_P(CopyOrMove, FolderGrab, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Move" : "Copy"; });

// The mix window shows a frame grabbed from the folder in its own colours, not mixed with black.
TEST(Grab, AFolderGrabIsShownAtFullBrightness)
{
    const QString watched = testkit::MakeFolder(testkit::TestFolder() + "watched");
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    QProcess program;
    // Of the new project's preview size, so the frame is shown as it is.
    const QSize size(1280, 960);
    StartFolderProject(x, program, watched, false, size);
    if (HasFatalFailure())
        return;
    const QRgb magenta = qRgb(230, 25, 230);
    QImage flat(size, QImage::Format_RGB32);
    flat.fill(magenta);
    const QString outside = testkit::TestFolder() + "flat.jpg";
    ASSERT_TRUE(flat.save(outside, "jpeg", 95));
    ASSERT_NO_FATAL_FAILURE(DropIntoFolder(outside, watched, "IMG_0001.jpg"));
    ASSERT_FALSE(MixCaption(x, 1).isEmpty()) << S(Titles(x, ".*"));
    x.waitForStillWindows();

    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 12 && std::abs(qGreen(a) - qGreen(b)) <= 12 &&
               std::abs(qBlue(a) - qBlue(b)) <= 12;
    };
    const QRgb half = qRgb(115, 12, 115);
    int full = 0, dim = 0;
    const QImage mix = x.screen(x.geometry(x.findWindows("^Mix window").value(0)));
    for (int y = 0; y < mix.height(); y += 2)
        for (int x0 = 0; x0 < mix.width(); x0 += 2) {
            full += near(mix.pixel(x0, y), magenta);
            dim += near(mix.pixel(x0, y), half);
        }
    // The safe-area lines mixed over the picture are the only darker pixels.
    EXPECT_GT(full, 1000) << "the frame in its colours";
    EXPECT_LT(dim, full / 20) << "the frame mixed with black";
    testkit::ExitThroughTheSocket(program);
}

// Four pictures copied into the watched folder before the first Grab are shown one after the other; that
// Grab stores all four, in the order they came.
TEST(Grab, FourPicturesCopiedInBeforeTheFirstGrabAreAllStored)
{
    const QString watched = testkit::MakeFolder(testkit::TestFolder() + "watched");
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    QProcess program;
    OpenFolderProject(x, program, watched, false);
    if (HasFatalFailure())
        return;
    const QString capture = x.waitForWindow("^Source: " + QRegularExpression::escape(watched) + "$");
    ASSERT_FALSE(capture.isEmpty()) << S(Titles(x, ".*"));

    const QRgb colours[] = {qRgb(220, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 220), qRgb(230, 220, 20)};
    std::vector<QByteArray> originals;
    for (int i = 0; i < 4; ++i) {
        QImage flat(640, 480, QImage::Format_RGB32);
        flat.fill(colours[i]);
        const QString outside = testkit::TestFolder() + QString("flat%1.jpg").arg(i + 1);
        ASSERT_TRUE(flat.save(outside, "jpeg", 95));
        originals.push_back(testkit::ReadFile(outside));
        ASSERT_NO_FATAL_FAILURE(DropIntoFolder(outside, watched, QString("IMG_%1.jpg").arg(i + 1, 4, 10, QChar('0'))));
    }
    // The last one is on show: every one of them has been shown.
    const auto shows = [&x, &capture](QRgb colour) {
        const QImage shown = x.screen(x.geometry(capture));
        int near = 0;
        for (int y = 0; y < shown.height(); y += 4)
            for (int x0 = 0; x0 < shown.width(); x0 += 4) {
                const QRgb p = shown.pixel(x0, y);
                near += std::abs(qRed(p) - qRed(colour)) <= 16 && std::abs(qGreen(p) - qGreen(colour)) <= 16 &&
                        std::abs(qBlue(p) - qBlue(colour)) <= 16;
            }
        return near > 500;
    };
    ASSERT_TRUE(testkit::Until([&] { return shows(colours[3]); }, 60000)) << "the fourth picture was not shown";
    EXPECT_FALSE(x.findWindows("^Mix window - .* \\(Grabbed frames: 0\\b").isEmpty()) << S(Titles(x, "^Mix window"));

    EXPECT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");
    ASSERT_FALSE(x.waitForWindow("^Mix window - .* \\(Grabbed frames: 4\\b", 90000).isEmpty())
        << S(Titles(x, "^Mix window")) << "\n" << S(QString::fromUtf8(program.readAllStandardError()));
    testkit::ExitThroughTheSocket(program);

    const QStringList lines = SequenceLines();
    ASSERT_EQ(lines.size(), 1);
    const FrameName naming = NamingOf(lines[0]);
    QStringList expected;
    for (int number = 1; number <= 4; ++number) {
        EXPECT_EQ(testkit::ReadFile(naming.of(number)), originals[size_t(number - 1)]) << S(naming.of(number));
        expected << QFileInfo(naming.of(number)).fileName();
    }
    EXPECT_EQ(testkit::FilesIn(naming.folder), expected);
}

TEST(Grab, AFullDiskMakesTheGrabReportItsErrorAndCountNoFrame)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    // Big pictures of a detailed card; the program may write no file beyond 32 KiB, as on a full disk.
    qputenv("ZOETRIX_VIDEO_DEVICES", "Test Card=testsrc2=size=1280x720:rate=5");
    MakeDemo(x, VideoSource);
    if (HasFatalFailure())
        return;
    QProcess program;
    program.setChildProcessModifier([] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{32 * 1024, 32 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    Start(program, x.environment());
    testkit::OpenLastProject(x, program, ChooserTitle, "^Zoetrix - Demo");
    testkit::NewSequenceThroughTheMenu(x, program);

    EXPECT_EQ(S(testkit::RemoteMenu("GrabFrame1")), "DONE");
    EXPECT_FALSE(MixCaption(x, 0).isEmpty()) << "no frame counted: " << S(Titles(x, "^Mix window"));
    const QString errors = testkit::ExitThroughTheSocket(program);
    qunsetenv("ZOETRIX_VIDEO_DEVICES");
    EXPECT_TRUE(errors.contains("auto-answer: The frame could not be stored.")) << S(errors);
    for (const QString& line : SequenceLines()) {
        const QString first = line.section('|', 0, 0);
        EXPECT_FALSE(QFileInfo::exists(first)) << S(first);
    }
}

// SANE's test backend, preloaded into the program so that it stays mapped after each scan's sane_exit:
// what it keeps for later scans is then still in reach when the program ends, not a leak. A program built
// with the shared sanitizer runtime needs that first.
QString PreloadForTheTestScanner()
{
    QStringList preload;
    Dl_info asan{};
    if (void* init = dlsym(RTLD_DEFAULT, "__asan_init"); init && dladdr(init, &asan) && asan.dli_fname &&
        QString::fromLocal8Bit(asan.dli_fname).contains("libasan"))
        preload << QString::fromLocal8Bit(asan.dli_fname);
    Dl_info sane{};
    void* library = dlopen(ZOETRIX_SANE_SONAME, RTLD_NOW);
    if (!library || !dladdr(dlsym(library, "sane_init"), &sane) || !sane.dli_fname)
        return {};
    const QString backend = QFileInfo(QString::fromLocal8Bit(sane.dli_fname)).dir().filePath("sane/libsane-test.so.1");
    if (!QFileInfo::exists(backend))
        return {};
    return (preload << backend).join(' ');
}

// A project set to the scanner (SANE's own test backend): a Test Acquire in the settings, OK, then three
// times Get Preview and Grab; each grab stores the picture scanned for it.
TEST(Grab, AProjectSetToTheScannerGrabsThreeScannedFrames)
{
    QTemporaryDir sane;
    ASSERT_TRUE(sane.isValid());
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(sane.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("dll.conf", "test\n");
    write("test.conf", "number_of_devices 1\nmode Color\ndepth 8\nresolution 25\ntest-picture \"Color pattern\"\n");
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    QProcessEnvironment env = x.environment();
    env.insert("SANE_CONFIG_DIR", sane.path());
    const QString preload = PreloadForTheTestScanner();
    ASSERT_FALSE(preload.isEmpty()) << "SANE's test backend was not found";
    env.insert("LD_PRELOAD", preload);
    {
        QProcess program;
        Start(program, env);
        testkit::MakeProjectWithKeys(x, program, ChooserTitle, "Demo", {{"source", "t"}, {"sourcemode", "7"}});
    }
    if (HasFatalFailure())
        return;
    QProcess program;
    QProcessEnvironment scanning = env;
    testkit::AnswerBoxes(scanning, Answers + "Please Test Acquire first. => OK\n"
                                            "Image from monitored folder already grabbed. => No\n");
    testkit::StartProgram(program, scanning);
    testkit::OpenLastProject(x, program, ChooserTitle, "^Zoetrix - Demo");

    // Settings: Test Acquire, then OK, which a scan still running would refuse; a person tries again.
    auto settingsClosed = std::async(std::launch::async, [] { return testkit::RemoteMenu("Settings1"); });
    const QString settings = x.waitForWindow("^Settings$");
    ASSERT_FALSE(settings.isEmpty());
    x.waitForStillWindows();
    testkit::ClickAt(x, x.geometry(settings).topLeft() + QPoint(359, 211));  // "Test Acquire"
    const bool closed = testkit::Until([&] {
        if (x.findWindows("^Settings$").isEmpty())
            return true;
        testkit::Keys(x, settings, {"alt+o"});
        return testkit::Until([&] { return x.findWindows("^Settings$").isEmpty(); }, 3000);
    }, 60000);
    ASSERT_TRUE(closed) << "the settings did not take the scanner";
    EXPECT_EQ(settingsClosed.get().toStdString(), "DONE");
    testkit::NewSequenceThroughTheMenu(x, program);

    const QString capture = x.waitForWindow("^Source: TWAIN");
    ASSERT_FALSE(capture.isEmpty()) << S(Titles(x, ".*"));
    x.waitForStillWindows();
    for (int frame = 1; frame <= 3; ++frame) {
        const QRect area = x.geometry(capture);
        testkit::ClickAt(x, area.topLeft() + QPoint(area.width() / 2, area.height() - 21));  // "Get Preview"
        // A grab before the scan has ended finds no new picture and stores nothing.
        EXPECT_TRUE(testkit::Until([&] {
            testkit::RemoteMenu("GrabFrame1");
            return !x.findWindows(QString("^Mix window - .* \\(Grabbed frames: %1\\b").arg(frame)).isEmpty();
        }, 60000)) << frame << ": " << S(Titles(x, "^Mix window"));
    }
    testkit::ExitThroughTheSocket(program);

    const QStringList lines = SequenceLines();
    ASSERT_EQ(lines.size(), 1);
    const FrameName naming = NamingOf(lines[0]);
    QStringList expected;
    for (int number = 1; number <= 3; ++number) {
        QImage picture;
        ASSERT_TRUE(ImageFileIO::LoadImageFile(picture, naming.of(number)).ok()) << S(naming.of(number));
        EXPECT_EQ(picture.size(), QSize(78, 98)) << "the scan at 25 dpi";
        EXPECT_GT(Colours(picture), 3) << "the test pattern, not a plain frame";
        expected << QFileInfo(naming.of(number)).fileName();
    }
    EXPECT_EQ(testkit::FilesIn(naming.folder), expected);
}

}  // namespace
