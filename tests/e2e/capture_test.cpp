// Live sources of the real program under Xvfb, as a person without a camera meets them: test devices named
// in ZOETRIX_VIDEO_DEVICES chosen in the settings, a device whose graph ends, an exit that leaves no thread
// behind, a monitored folder whose new picture becomes the still source.
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QRegularExpression>
#include <future>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

const QString ChooserTitle = "^Welcome to Zoetrix!$";
const QString MainTitle = "^Zoetrix - Demo";
const QString MixTitle = "^Mix window";

void Start(QProcess& program, QProcessEnvironment env)
{
    testkit::AnswerBoxes(env, "Leave the application? => Yes\nPlease wait for grabbing finish. => OK\n");
    testkit::StartProgram(program, env);
}

// Pixels whose colour is near the given one, every second pixel of every second row.
int PixelsNear(const QImage& picture, QColor colour)
{
    int count = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2) {
            const QColor p = picture.pixelColor(x, y);
            count += qAbs(p.red() - colour.red()) < 40 && qAbs(p.green() - colour.green()) < 40 &&
                     qAbs(p.blue() - colour.blue()) < 40;
        }
    return count;
}

// The project "Demo" made through the chooser; the settings it opens with are cancelled.
void MakeDemo(const testkit::Xvfb& x, QProcess& program)
{
    testkit::CreateProjectThroughTheChooser(x, program, ChooserTitle, "Demo");
    ASSERT_FALSE(x.waitForWindow(MainTitle).isEmpty()) << S(program.readAllStandardError());
    x.waitForStillWindows();
}

// Settings through its menu command, the device list's entry chosen with these keys, Set, OK. The window
// shows with the focus where it was left, on the first setup mode; over the panel buttons and the page tabs
// the next stop is the device list, and the focus goes back before OK.
void ChooseDevice(const testkit::Xvfb& x, QProcess& program, const QStringList& listKeys)
{
    auto closed = std::async(std::launch::async, [] { return testkit::RemoteMenu("Settings1"); });
    const QString settings = x.waitForWindow("^Settings$");
    ASSERT_FALSE(settings.isEmpty()) << S(program.readAllStandardError());
    testkit::WaitForStillLook(x, settings);
    testkit::Keys(x, settings, {"Tab", "Tab", "Tab", "Tab"});
    testkit::KeysOneByOne(x, settings, listKeys + QStringList{"alt+s"});
    testkit::Keys(x, settings, {"shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "alt+o"});
    EXPECT_EQ(S(closed.get()), "DONE") << "OK closes the window";
}

// The second device's graph ends after its duration, as an unplugged camera stops; its picture has no
// colour, so red shows only the lost-device state.
const QString Devices = "Test Card=testsrc2=size=320x240:rate=25;"
                        "Other=testsrc2=size=480x270:rate=25:duration=%1,hue=s=0";

TEST(Capture, TheListedTestDevicesAreChosenByNameTheirPictureMovesAndAnEndedGraphShowsTheDeviceLost)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    QProcessEnvironment env = x.environment();
    env.insert("ZOETRIX_VIDEO_DEVICES", Devices.arg(25));
    QProcess program;
    Start(program, env);
    MakeDemo(x, program);
    if (HasFatalFailure())
        return;

    // The list holds both devices by name, in the order given, and one entry after them.
    ChooseDevice(x, program, {"End", "Up"});
    ASSERT_FALSE(x.waitForWindow("^Source: Other$", 120000).isEmpty())
        << "the entry before the last is the second device";
    ChooseDevice(x, program, {"Home"});
    ASSERT_FALSE(x.waitForWindow("^Source: Test Card$", 120000).isEmpty()) << "the first entry is the first device";
    ChooseDevice(x, program, {"Home", "Down"});
    ASSERT_FALSE(x.waitForWindow("^Source: Other$", 120000).isEmpty());
    const QString mix = x.waitForWindow(MixTitle + ".*480x270", 120000);
    ASSERT_FALSE(mix.isEmpty()) << "the mix window shows the chosen device's size";

    // Its picture moves in the main monitor.
    const QImage first = testkit::WindowShot(x, mix);
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(testkit::Until([&] { return testkit::WindowShot(x, mix) != first; }, 120000)) << "the picture stands still";

    // The graph ends: the mix window shows the device lost, on red.
    EXPECT_TRUE(testkit::Until([&] { return PixelsNear(testkit::WindowShot(x, mix), Qt::red) > 500; }, 120000))
        << "no lost-device state";

    QElapsedTimer exiting;
    exiting.start();
    testkit::ExitThroughTheSocket(program);
    EXPECT_LT(exiting.elapsed(), 30000) << "the exit waited long for its threads";
}

// A project watching one folder, without auto-grab: a picture copied in shows in the main monitor and the
// capture window, and is not grabbed.
TEST(Capture, AJpegCopiedIntoTheMonitoredFolderShowsAsTheStillSource)
{
    const QString watched = testkit::MakeFolder(testkit::TestFolder() + "watched");
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    {
        QProcess maker;
        Start(maker, x.environment());
        testkit::MakeProjectWithKeys(x, maker, ChooserTitle, "Demo",
                                     {{"source", "f"},
                                      {"sourcemode", "5"},
                                      {"folder_cnt", "1"},
                                      {"folder_path0", watched + "|"},
                                      {"folder_mode", "c"},
                                      {"folder_ignthb", "0"},
                                      {"gflwidth0", "640"},
                                      {"gflheight0", "480"}});
        if (HasFatalFailure())
            return;
    }
    QProcess program;
    Start(program, x.environment());
    testkit::OpenLastProject(x, program, ChooserTitle, MainTitle);
    ASSERT_FALSE(x.waitForWindow("^Source: " + QRegularExpression::escape(watched) + "$", 120000).isEmpty())
        << "the capture window names the watched folder";
    const QString mix = x.waitForWindow(MixTitle, 120000);
    ASSERT_FALSE(mix.isEmpty());
    x.waitForStillWindows();
    const QColor green(40, 200, 60);
    EXPECT_LT(PixelsNear(testkit::WindowShot(x, mix), green), 100) << "green before the picture came";

    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(green);
    const QString outside = testkit::TestFolder() + "shot.jpg";
    ASSERT_TRUE(QImageWriter(outside, "jpeg").write(picture));
    ASSERT_TRUE(QFile::rename(outside, watched + "IMG_0001.jpg"));
    EXPECT_TRUE(testkit::Until([&] { return PixelsNear(testkit::WindowShot(x, mix), green) > 5000; }, 120000))
        << "the arrived picture is not in the main monitor\n"
        << S(QString::fromUtf8(program.readAllStandardError()));
    EXPECT_TRUE(QFile::exists(watched + "IMG_0001.jpg")) << "without auto-grab the original stays";
    testkit::ExitThroughTheSocket(program);
}

}  // namespace
