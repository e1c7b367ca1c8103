#include "platform/single_instance.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QString MainTitle = "^Zoetrix$";
const QString ChooserTitle = "^Welcome to Zoetrix!$";

using testkit::AnswerBoxes;
using testkit::StartProgram;

void Stop(QProcess& program)
{
    if (program.state() == QProcess::NotRunning)
        return;
    program.terminate();
    testkit::WaitForExit(program, 120000);
}

// Ends normally within the deadline, with this status.
void ExpectExit(QProcess& program, int status, int timeoutMs = 120000)
{
    ASSERT_TRUE(testkit::WaitForExit(program, timeoutMs)) << "the program did not end by itself";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), status) << program.readAllStandardError().toStdString();
}

QSet<QString> VisibleWindows(const testkit::Xvfb& x)
{
    const QStringList ids = x.findWindows(".*");
    return QSet<QString>(ids.begin(), ids.end());
}

// The program started on the server, as a user starts it.
void StartOn(const testkit::Xvfb& x, QProcess& program)
{
    program.setProcessEnvironment(x.environment());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(ZOETRIX_BINARY, {});
}

TEST(Startup, ProgramShowsItsMainWindowAndTheChooserUnderX)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";

    QProcess program;
    StartOn(x, program);
    ASSERT_TRUE(program.waitForStarted(120000));

    EXPECT_FALSE(x.waitForWindow("^Zoetrix").isEmpty()) << "no main window appeared";
    EXPECT_FALSE(x.waitForWindow(ChooserTitle).isEmpty()) << "the project chooser did not open";

    program.terminate();
    EXPECT_TRUE(testkit::WaitForExit(program, 120000));
}

// FFmpeg and the libraries it pulls in are loaded when a clip, a stream or an export first needs them; the
// metafile library at the first metafile, FireWire at the first tape transport, XTest at the first key sent.
// (libtiff is not checked: camera drivers, which the start loads on a thread of its own, pull it in.)
TEST(Startup, TheChooserComesUpWithoutLoadingLibrariesOfLaterWork)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";

    QProcess program;
    StartOn(x, program);
    ASSERT_TRUE(program.waitForStarted(120000));
    ASSERT_FALSE(x.waitForWindow(ChooserTitle).isEmpty()) << "the project chooser did not open";

    QFile maps(QString("/proc/%1/maps").arg(program.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const char* library : {"/libavformat.so", "/libavcodec.so", "/libswscale.so", "/libavutil.so", "/libwmf",
                                "/libavc1394.so", "/libraw1394.so", "/libXtst.so"})
        EXPECT_FALSE(mapped.contains(library)) << library << " is loaded at start";

    Stop(program);
}

TEST(Startup, FirstStartMakesTheFoldersAndTakesTheDefaultUsersLayout)
{
    // No Zoetrix.ini: the user is Default, whose layout places the main window.
    const QString home = testkit::ProgramHome();
    testkit::WriteFile(home + "settings/Default/Workspace.aws",
                       "[MAIN]\r\nLeft=60\r\nTop=70\r\nWidth=640\r\nHeight=400\r\nmaximized=0\r\n");
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    QProcess program;
    StartProgram(program, x.environment());

    const QString chooser = x.waitForWindow(ChooserTitle);
    ASSERT_FALSE(chooser.isEmpty()) << program.readAllStandardError().toStdString();
    for (const char* folder : {"workspaces", "settings", "EVFGain"})
        EXPECT_TRUE(QFileInfo(home + folder).isDir()) << folder;
    EXPECT_TRUE(QFileInfo::exists(home + "Zoetrix.ini")) << "the chooser's first run writes the settings file";

    const QStringList main = x.findWindows(MainTitle);
    ASSERT_EQ(main.size(), 1);
    EXPECT_EQ(x.geometry(main.first()), QRect(60, 70, 640, 400));
    Stop(program);
}

TEST(Startup, FailingStepShowsItsErrorAndEndsWithAFailureStatus)
{
    struct Case {
        const char* step;
        const char* text;
    };
    const Case cases[] = {
        {"0", "Zoetrix starting error (1)."},
        {"29", "Zoetrx starting error (2.29)."},
        {"201", "Zoetrx starting error (2.201)."},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ZOETRIX_FAIL_STEP", c.step);
        AnswerBoxes(env, "Minimum resolution => OK\nZoetrix starting error => OK\nZoetrx starting error => OK\n");
        QProcess program;
        StartProgram(program, env);
        ASSERT_TRUE(testkit::WaitForExit(program, 120000)) << c.step;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.step;
        EXPECT_EQ(program.exitCode(), 1) << c.step;
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        EXPECT_TRUE(errors.contains(QStringLiteral("auto-answer: %1 => OK").arg(c.text))) << errors.toStdString();
        EXPECT_FALSE(errors.contains("Sanitizer")) << errors.toStdString();
    }
}

TEST(Startup, SecondCopyEndsByItselfWithoutAWindow)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    QProcess first;
    StartProgram(first, x.environment());
    ASSERT_FALSE(x.waitForWindow(ChooserTitle).isEmpty());
    const QSet<QString> before = VisibleWindows(x);

    QProcess second;
    StartProgram(second, x.environment());
    ExpectExit(second, 0);
    EXPECT_EQ(VisibleWindows(x), before) << "the second copy showed a window";
    EXPECT_EQ(first.state(), QProcess::Running);
    Stop(first);
}

TEST(Startup, LocalServerAnswersMenuRequests)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    QProcess program;
    StartProgram(program, x.environment());
    ASSERT_FALSE(x.waitForWindow(ChooserTitle).isEmpty());

    const QString server = QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR")) + "/Zoetrix";
    EXPECT_EQ(platform::SingleInstance::Request(server, "EXECMENU 0 0", 120000), "DROPPED") << "no project is open";
    EXPECT_EQ(platform::SingleInstance::Request(server, "EXECMENU 0", 120000), "ERROR");
    Stop(program);
}

TEST(Startup, ExitAnsweredYesEndsTheProgramWithStatusZero)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    QProcessEnvironment env = x.environment();
    AnswerBoxes(env, "Leave the application? => Yes\n");
    QProcess program;
    StartProgram(program, env);
    const QString chooser = x.waitForWindow(ChooserTitle);
    ASSERT_FALSE(chooser.isEmpty());

    // The project list has the focus; Exit is the button before it in the focus chain.
    x.run("xdotool", {"windowfocus", "--sync", chooser});
    x.run("xdotool", {"key", "shift+Tab", "Return"});
    ExpectExit(program, 0);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(errors.contains("auto-answer: Leave the application? => Yes")) << errors.toStdString();
}

// A client that asks for File > Exit and hangs up before "Leave the application?" is answered crashes
// nothing: the exit goes on when the question is answered.
TEST(Startup, AnExitAskedByAClientThatHangsUpStillEndsCleanly)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    QProcess program;
    StartProgram(program, x.environment());
    testkit::CreateProjectThroughTheChooser(x, program, ChooserTitle, "Leave");
    ASSERT_FALSE(x.waitForWindow("^Zoetrix - Leave").isEmpty()) << program.readAllStandardError().toStdString();
    x.waitForStillWindows();

    const QString line = testkit::ExecMenuLine("xit1");
    ASSERT_FALSE(line.isEmpty());
    QString question;
    for (QDeadlineTimer deadline(120000); question.isEmpty() && !deadline.hasExpired();) {
        QLocalSocket client;
        client.connectToServer(testkit::ProgramServer());
        ASSERT_TRUE(client.waitForConnected(120000));
        client.write((line + "\n").toUtf8());
        ASSERT_TRUE(client.waitForBytesWritten(120000));
        // An open that is still ending drops the command at once; then it is asked again.
        if (client.waitForReadyRead(10000) && client.readLine().trimmed() == "DROPPED")
            continue;
        question = x.waitForWindow("^Confirm$", 60000);
        client.abort();  // gone before the answer
    }
    ASSERT_FALSE(question.isEmpty()) << program.readAllStandardError().toStdString();
    testkit::Keys(x, question, {"alt+y"});
    ExpectExit(program, 0, 120000);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    EXPECT_FALSE(errors.contains("Sanitizer")) << errors.toStdString();
}

// Without a private runtime folder there is no per-user check, and the program folder's lock keeps a
// second copy from opening the same settings and projects; it says why and ends.
TEST(Startup, WithoutARuntimeFolderASecondCopyOnTheSameProgramFolderIsRefused)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    QProcessEnvironment env = x.environment();
    const QString temp = testkit::MakeFolder(testkit::TestFolder() + "tmp");
    const QString elsewhere = testkit::MakeFolder(testkit::TestFolder() + "elsewhere");
    ASSERT_TRUE(QFile::link(elsewhere, temp + "zoetrix-" + QString::number(getuid())));
    // A runtime folder that cannot be made: its parent is a file.
    testkit::WriteFile(testkit::TestFolder() + "blocked", "");
    env.insert("XDG_RUNTIME_DIR", testkit::TestFolder() + "blocked/runtime");
    env.insert("TMPDIR", temp);
    AnswerBoxes(env, "Zoetrix is already running => OK\n");
    QProcess first;
    StartProgram(first, env);
    ASSERT_FALSE(x.waitForWindow(ChooserTitle).isEmpty()) << first.readAllStandardError().toStdString();
    const QSet<QString> before = VisibleWindows(x);

    QProcess second;
    StartProgram(second, env);
    ExpectExit(second, 1);
    const QString errors = QString::fromUtf8(second.readAllStandardError());
    EXPECT_TRUE(errors.contains("Zoetrix is already running with the program folder")) << errors.toStdString();
    EXPECT_EQ(VisibleWindows(x), before) << "the second copy showed a window";
    EXPECT_EQ(first.state(), QProcess::Running);
    Stop(first);
}

// A symbolic link where the lock file goes is never followed: the program says so and does not start,
// rather than run without its command server.
TEST(Startup, ALinkAtTheLockPathIsRefusedAndSaid)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    QProcessEnvironment env = x.environment();
    const QString runtime = env.value("XDG_RUNTIME_DIR");
    const QString target = testkit::TestFolder() + "elsewhere.lock";
    ASSERT_TRUE(QFile::link(target, runtime + "/Zoetrix.lock"));
    AnswerBoxes(env, "Zoetrix cannot start => OK\n");
    QProcess program;
    StartProgram(program, env);
    ExpectExit(program, 1);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(errors.contains("auto-answer: Zoetrix cannot start: its lock file " + runtime +
                                "/Zoetrix.lock is a symbolic link"))
        << errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target)) << "the link's target is never made";
    EXPECT_FALSE(QFileInfo::exists(runtime + "/Zoetrix")) << "no command server";
}

}  // namespace

namespace {

// The commands a make target would run, without running them.
QStringList MakeCommands(const QString& target)
{
    QProcess make;
    make.setWorkingDirectory(QFileInfo(ZOETRIX_TESTS_DIR).absolutePath());
    make.start("make", {"-n", target});
    EXPECT_TRUE(make.waitForFinished(120000));
    return QString::fromUtf8(make.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace

// `make run` builds the program alone before starting it; `make test` builds everything.
TEST(Startup, MakeRunBuildsTheProgramAloneAndMakeTestTheSuite)
{
    QStringList runBuilds, testBuilds;
    for (const QString& line : MakeCommands("run"))
        if (line.startsWith("cmake --build"))
            runBuilds << line;
    for (const QString& line : MakeCommands("test"))
        if (line.startsWith("cmake --build"))
            testBuilds << line;
    ASSERT_EQ(runBuilds.size(), 1) << runBuilds.join('\n').toStdString();
    EXPECT_TRUE(runBuilds[0].endsWith("--target zoetrix")) << runBuilds[0].toStdString();
    ASSERT_EQ(testBuilds.size(), 1);
    EXPECT_FALSE(testBuilds[0].contains("--target")) << testBuilds[0].toStdString();
}
