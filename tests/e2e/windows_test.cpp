// The program's windows on the screen, seen from outside under a private X server: their stacking and their
// places.
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <future>
#include <gtest/gtest.h>

namespace {

const QString ChooserTitle = "^Welcome to Zoetrix!$", MainTitle = "^Zoetrix - Demo";

const QMap<QString, QString> VideoSource = {
    {"source", "v"}, {"sourcemode", "1"}, {"refdevs_cnt", "1"}, {"refdev0", "Test Card"}};

// The project "Demo" on the test card, opened again with the layout of a first start (none saved) and a new
// sequence.
void StartDemo(const testkit::Xvfb& x, QProcess& program)
{
    qputenv("ZOETRIX_VIDEO_DEVICES", "Test Card=testsrc2=size=720x576:rate=25");
    QProcessEnvironment env = x.environment();
    testkit::AnswerBoxes(env, "Leave the application? => Yes\nPlease wait for grabbing finish. => OK\n");
    {
        QProcess first;
        testkit::StartProgram(first, env);
        testkit::MakeProjectWithKeys(x, first, ChooserTitle, "Demo", VideoSource);
    }
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(QFile::remove(testkit::ProgramHome() + "settings/Default/Workspace.aws"));
    testkit::StartProgram(program, env);
    testkit::OpenLastProject(x, program, ChooserTitle, MainTitle);
    testkit::NewSequenceThroughTheMenu(x, program);
    ASSERT_FALSE(x.waitForWindow("^Mix window - ").isEmpty());
    x.waitForStillWindows();
}

// The server's top-level windows from the topmost down, as "xwininfo -root -children" lists them.
QStringList TopDown(const testkit::Xvfb& x)
{
    QStringList ids;
    for (const QString& line : x.run("xwininfo", {"-root", "-children"}).split('\n')) {
        const QString first = line.trimmed().section(' ', 0, 0);
        if (first.startsWith("0x"))
            ids << QString::number(first.toULongLong(nullptr, 16));
    }
    return ids;
}

// The child of the root window that holds the window: itself, or the frame a window manager put around it.
QString TopLevel(const testkit::Xvfb& x, QString window)
{
    for (int depth = 0; depth < 8; ++depth) {
        const QString tree = x.run("xwininfo", {"-tree", "-id", window});
        const QRegularExpressionMatch root = QRegularExpression("Root window id: (0x[0-9a-f]+)").match(tree);
        const QRegularExpressionMatch parent = QRegularExpression("Parent window id: (0x[0-9a-f]+)").match(tree);
        if (!root.hasMatch() || !parent.hasMatch() || parent.captured(1) == root.captured(1))
            return window;
        window = QString::number(parent.captured(1).toULongLong(nullptr, 16));
    }
    return window;
}

// The shown popup menu's window id; empty when none is shown.
QString PopupMenu(const testkit::Xvfb& x)
{
    for (const QString& id : x.findWindows(".*"))
        if (x.run("xprop", {"-id", id, "_NET_WM_WINDOW_TYPE"}).contains("_NET_WM_WINDOW_TYPE_POPUP_MENU"))
            return id;
    return {};
}

// A menu dropped from the menu bar, then a window of the program shown and others raised as a command
// started elsewhere (here the remote socket) opens the X-Sequencer: the menu stays above every window of the
// program, with and without a window manager.
class MenuOnTop : public ::testing::TestWithParam<bool> {};

TEST_P(MenuOnTop, AMenuStaysAboveTheProgramsWindowsShownWhileItIsDropped)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    if (GetParam()) {
        ASSERT_TRUE(x.startWindowManager()) << "openbox could not be started";
    }
    QProcess program;
    StartDemo(x, program);
    if (HasFatalFailure())
        return;
    const QString main = x.waitForWindow(MainTitle);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(x.findWindows("X-Sequencer").isEmpty()) << "the X-Sequencer is already open";

    testkit::ClickAt(x, x.geometry(main).topLeft() + QPoint(15, 9));  // "File"
    ASSERT_TRUE(testkit::Until([&] { return !PopupMenu(x).isEmpty(); })) << "no menu dropped";
    auto opened = std::async(std::launch::async, [] { return testkit::RemoteMenu("SequencerXSheet1"); });
    EXPECT_FALSE(x.waitForWindow("^Zoetrix X-Sequencer$").isEmpty());
    EXPECT_EQ(opened.get().toStdString(), "DONE");
    x.waitForStillWindows();

    const QString menu = PopupMenu(x);
    ASSERT_FALSE(menu.isEmpty()) << "the menu closed";
    const QStringList order = TopDown(x);
    const qsizetype menuAt = order.indexOf(menu);
    ASSERT_GE(menuAt, 0);
    for (const char* title :
         {"^Zoetrix X-Sequencer$", "^Mix window - ", "^Source: ", "^Demo - ", "^Grabber Info$", "^Zoetrix - Demo"}) {
        const QString window = x.waitForWindow(title);
        ASSERT_FALSE(window.isEmpty()) << title;
        // Under a window manager the stacked window is the frame around it.
        const QString stacked = TopLevel(x, window);
        ASSERT_TRUE(order.contains(stacked)) << title;
        EXPECT_LT(menuAt, order.indexOf(stacked)) << title << " is above the menu";
    }

    x.run("xdotool", {"key", "Escape"});
    testkit::ExitThroughTheSocket(program);
    qunsetenv("ZOETRIX_VIDEO_DEVICES");
}

INSTANTIATE_TEST_SUITE_P(WindowManager, MenuOnTop, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithOne" : "WithoutOne"; });

// Windows the program makes larger stay on the screen, and a mode gives back the size it took: the
// exporter switched to its wide layout, and the mix window after markers mode.
TEST(WindowSizes, TheWideExporterStaysOnTheScreenAndMarkersModeGivesTheMixWindowBackItsSize)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    QProcess program;
    StartDemo(x, program);
    if (HasFatalFailure())
        return;
    const QRect screen(0, 0, 1280, 1024);
    const QString mix = x.waitForWindow("^Mix window - ");
    ASSERT_FALSE(mix.isEmpty());
    const QRect before = x.geometry(mix);
    ASSERT_TRUE(screen.contains(before));

    ASSERT_EQ(testkit::RemoteMenu("NewMarker1").toStdString(), "DONE");
    ASSERT_EQ(testkit::RemoteMenu("GrabberMode1").toStdString(), "DONE");  // leaves markers mode
    x.waitForStillWindows();
    EXPECT_EQ(x.geometry(mix), before);

    // The exporter needs a frame; it opens in its narrow layout, and its second radio ("Export
    // transformed") widens it.
    ASSERT_EQ(testkit::RemoteMenu("GrabFrame1").toStdString(), "DONE");
    auto exported =
        std::async(std::launch::async, [] { return testkit::RemoteMenu("ExportXSequenceasFramesSequence1"); });
    const QString exporter = x.waitForWindow("^X-Sequence Exporter$");
    ASSERT_FALSE(exporter.isEmpty());
    x.waitForStillWindows();
    const QRect narrow = x.geometry(exporter);
    EXPECT_TRUE(screen.contains(narrow)) << narrow.x() << "," << narrow.y() << " " << narrow.width();
    testkit::ClickAt(x, narrow.topLeft() + QPoint(18, 46));
    EXPECT_TRUE(testkit::Until([&] { return x.geometry(exporter).width() > narrow.width(); })) << "not widened";
    x.waitForStillWindows();
    const QRect wide = x.geometry(exporter);
    EXPECT_TRUE(screen.contains(wide)) << wide.x() << "," << wide.y() << " " << wide.width();
    testkit::Keys(x, exporter, {"Escape"});
    EXPECT_EQ(exported.get().toStdString(), "DONE");
    testkit::ExitThroughTheSocket(program);
    qunsetenv("ZOETRIX_VIDEO_DEVICES");
}

}  // namespace
