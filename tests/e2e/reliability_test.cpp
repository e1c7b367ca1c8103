// The built program under a private X server, each run in its own folders, as a rig, a crowd of clients or
// a damaged settings folder meet it: a linked workspace, idle connections past the descriptor limit, a
// workspace of huge windows under an address-space limit, and a serial port set in the config file.
#include "platform/single_instance.h"
#include "project/shortcut_file.h"
#include "project/users.h"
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
#include <QSerialPort>
#include <QStandardPaths>
#include <QThread>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <csignal>
#include <sys/resource.h>
#include <vector>

namespace {

const QString ChooserTitle = "^Welcome to Zoetrix!$";
const QString MainTitle = "^Zoetrix - Demo";

std::string S(const QString& text) { return text.toStdString(); }

void Start(QProcess& program, QProcessEnvironment env)
{
    testkit::AnswerBoxes(env, "Leave the application? => Yes\nPlease wait for grabbing finish. => OK\n");
    testkit::StartProgram(program, env);
}

// The program started with one resource limit of its own; the test keeps its own limits.
void StartLimited(QProcess& program, const QProcessEnvironment& env, int resource, rlim_t limit)
{
    program.setChildProcessModifier([resource, limit] {
        rlimit r{};
        getrlimit(resource, &r);
        r.rlim_cur = std::min(limit, r.rlim_max);
        setrlimit(resource, &r);
    });
    Start(program, env);
}

QString UserSettings() { return testkit::ProgramHome() + "settings/Default/"; }

// The project "Demo" made through the chooser in a run of its own, which ends.
void MakeDemo(const testkit::Xvfb& x)
{
    QProcess program;
    Start(program, x.environment());
    testkit::CreateProjectThroughTheChooser(x, program, ChooserTitle, "Demo");
    ASSERT_FALSE(x.waitForWindow(MainTitle).isEmpty()) << S(program.readAllStandardError());
    x.waitForStillWindows();
    testkit::ExitThroughTheSocket(program);
}

// Replaces whole lines of a text file: each line starting with a key of `lines` becomes its value.
bool SetLines(const QString& file, const QMap<QString, QString>& lines)
{
    QStringList text = QString::fromUtf8(testkit::ReadFile(file)).split("\r\n");
    int set = 0;
    for (QString& line : text)
        for (auto it = lines.begin(); it != lines.end(); ++it)
            if (line.startsWith(it.key())) {
                line = it.value();
                ++set;
            }
    testkit::WriteFile(file, text.join("\r\n").toUtf8());
    return set > 0;
}

TEST(Reliability, ALinkedWorkspaceLeavesTheFileItPointsToByteForByte)
{
    const QByteArray kept = "[MAIN]\r\nLeft=60\r\nTop=70\r\nWidth=640\r\nHeight=400\r\nmaximized=0\r\n";
    const QString target = testkit::TestFolder() + "someone-elses.aws";
    testkit::WriteFile(target, kept);
    testkit::MakeFolder(UserSettings());
    ASSERT_TRUE(QFile::link(target, UserSettings() + "Workspace.aws"));

    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    MakeDemo(x);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(testkit::ReadFile(target), kept);
    EXPECT_FALSE(QFileInfo(UserSettings() + "Workspace.aws").isSymLink()) << "the save replaces the link";
}

// 1,100 idle clients under the usual limit of 1,024 descriptors, then closed: the command server still
// answers, and the program still ends by a command.
TEST(Reliability, IdleConnectionsPastTheDescriptorLimitLeaveTheCommandServerAnswering)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    QProcess program;
    StartLimited(program, x.environment(), RLIMIT_NOFILE, 1024);
    ASSERT_FALSE(x.waitForWindow(ChooserTitle).isEmpty()) << S(program.readAllStandardError());

    std::vector<std::unique_ptr<QLocalSocket>> clients;
    for (int i = 0; i < 1100; ++i) {
        auto client = std::make_unique<QLocalSocket>();
        client->connectToServer(testkit::ProgramServer());
        client->waitForConnected(1000);
        clients.push_back(std::move(client));
    }
    for (auto& client : clients)
        client->abort();
    clients.clear();

    QString answer;
    testkit::Until([&] {
        answer = platform::SingleInstance::Request(testkit::ProgramServer(), "EXECMENU 0 0", 5000);
        return !answer.isEmpty();
    }, 120000);
    EXPECT_EQ(S(answer), "DROPPED") << "no project is open";
    EXPECT_EQ(program.state(), QProcess::Running);
    program.terminate();
    EXPECT_TRUE(testkit::WaitForExit(program, 120000));
}

// SIGTERM and SIGINT end the program as File > Exit does, with nobody there to answer: at the chooser, with
// the project open, and with a dialog open over it (cancelled, as Escape does). The exit's saves are made.
TEST(Reliability, TermAndInterruptEndTheProgramAsExitDoesAndLoseNothing)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    MakeDemo(x);
    if (HasFatalFailure())
        return;
    const QString project = QDir::homePath() + "/ZTXProjects/Demo/Demo.kvo";
    const QString layout = UserSettings() + "Workspace.aws";
    const QByteArray Marker = "; written by the test\r\n";
    enum Where { Chooser, Project, Dialog };
    const struct {
        int signal;
        Where where;
    } cases[] = {{SIGTERM, Chooser}, {SIGINT, Chooser}, {SIGTERM, Project}, {SIGINT, Dialog}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal << ", case " << int(c.where));
        QProcess program;
        testkit::StartProgram(program, x.environment());  // no answers: nobody is there
        std::future<QString> shown;
        if (c.where == Chooser) {
            ASSERT_FALSE(x.waitForWindow(ChooserTitle).isEmpty()) << S(program.readAllStandardError());
        } else {
            testkit::OpenLastProject(x, program, ChooserTitle, MainTitle);
            if (HasFatalFailure())
                return;
            // Only the program's save at its end takes this line away again.
            QFile file(project);
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write(Marker);
            file.close();
            ASSERT_TRUE(QFile::remove(layout));
            if (c.where == Dialog) {
                shown = std::async(std::launch::async, [] { return testkit::RemoteMenu("Settings1"); });
                ASSERT_FALSE(x.waitForWindow("^Settings$").isEmpty()) << S(program.readAllStandardError());
            }
        }
        ASSERT_EQ(::kill(pid_t(program.processId()), c.signal), 0);
        ASSERT_TRUE(testkit::WaitForExit(program, 120000)) << "the program did not end";
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << S(errors);
        EXPECT_EQ(program.exitCode(), 0) << S(errors);
        EXPECT_FALSE(errors.contains("Sanitizer")) << S(errors);
        if (c.where != Chooser) {
            EXPECT_FALSE(testkit::ReadFile(project).contains(Marker)) << "the project is saved";
            EXPECT_TRUE(QFileInfo::exists(layout)) << "the window layout is saved";
        }
        if (shown.valid()) {
            EXPECT_EQ(S(shown.get()), "DONE") << "the dialog's command ends when it is cancelled";
        }
    }
}

// Under AddressSanitizer the program needs far more address space than any limit this check sets; it runs
// on the release build, the one users start.
TEST(Reliability, AWorkspaceOfHugeWindowsStartsUnderATwoGigabyteAddressLimit)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "needs the release build";
#endif
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    MakeDemo(x);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(SetLines(UserSettings() + "Workspace.aws", {{"Width=", "Width=2147483647"},
                                                            {"Height=", "Height=2147483647"}}));
    QProcess program;
    StartLimited(program, x.environment(), RLIMIT_AS, rlim_t(2) << 30);
    testkit::OpenLastProject(x, program, ChooserTitle, MainTitle);
    if (HasFatalFailure())
        return;
    const QRect screen = x.geometry(x.waitForWindow(MainTitle));
    EXPECT_FALSE(screen.isEmpty());
    EXPECT_LE(screen.width(), 4096);
    testkit::ExitThroughTheSocket(program);
}

// The rig on the far end of a pseudo-terminal pair; the config file names the program's end.
TEST(Reliability, ASerialPortSetInTheConfigFileIsOpenedAsGivenAndAnswersACommand)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    const QString a = testkit::TestFolder() + "rigA", b = testkit::TestFolder() + "rigB";
    QProcess socat;
    socat.start("socat", {"pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b});
    ASSERT_TRUE(socat.waitForStarted(120000));
    ASSERT_TRUE(testkit::Until([&] { return QFileInfo::exists(a) && QFileInfo::exists(b); }, 120000));

    // The command table is written by OK in the settings window of an open project with a set source.
    QProcessEnvironment env = x.environment();
    env.insert("ZOETRIX_VIDEO_DEVICES", "Card=color=c=red:size=64x48:rate=25");
    {
        QProcess program;
        Start(program, env);
        testkit::MakeProjectWithKeys(x, program, ChooserTitle, "Demo",
                                     {{"source", "v"}, {"sourcemode", "1"}, {"refdevs_cnt", "1"}, {"refdev0", "Card"}});
        if (HasFatalFailure())
            return;
    }
    {
        QProcess program;
        Start(program, env);
        testkit::OpenLastProject(x, program, ChooserTitle, MainTitle);
        auto shown = std::async(std::launch::async, [] { return testkit::RemoteMenu("Settings1"); });
        const QString settings = x.waitForWindow("^Settings$");
        ASSERT_FALSE(settings.isEmpty()) << S(program.readAllStandardError());
        testkit::Keys(x, settings, {"alt+o"});
        ASSERT_EQ(S(shown.get()), "DONE");
        testkit::ExitThroughTheSocket(program);
    }
    const QString config = x.environment().value("XDG_CONFIG_HOME") + "/Zoetrix/Zoetrix.ini";
    testkit::WriteFile(config, ("[SerialPortRS]\nCommPort=" + a +
                                "\nBaudRate=9600\nDataBits=7\nStopBits=1\nParityType=2\nFlowControl=0\n").toUtf8());
    ASSERT_TRUE(SetLines(testkit::ProgramHome() + "Zoetrix.ini", {{"usemidi=", "usemidi=1"}}));
    // Switch 1 answers "S1!" to "S1?".
    const QString shortcuts = users::ShortcutsFileOf(testkit::ProgramHome() + "settings/", "Default");
    shortcut_file::LoadResult table = shortcut_file::Load(shortcuts);
    ASSERT_TRUE(table.ok) << S(table.error);
    bool found = false;
    for (shortcut_file::ShortcutRow& row : table.rows)
        if (row.caption.trimmed() == "Switch1") {
            row.subItems[1] = "S1?";
            row.subItems[2] = "S1!";
            found = true;
        }
    ASSERT_TRUE(found);
    ASSERT_TRUE(shortcut_file::Save(shortcuts, table.rows).ok);

    QProcess program;
    Start(program, env);
    testkit::OpenLastProject(x, program, ChooserTitle, MainTitle);
    if (HasFatalFailure())
        return;
    QSerialPort rig;
    rig.setPortName(b);
    ASSERT_TRUE(rig.open(QIODevice::ReadWrite)) << S(rig.errorString());
    rig.write("S1?\r\n");
    rig.flush();
    QByteArray received;
    testkit::Until([&] {
        rig.waitForReadyRead(100);
        received += rig.readAll();
        return received.contains("S1!\r\n");
    }, 30000);
    EXPECT_EQ(received, QByteArray("S1!\r\n")) << S(program.readAllStandardError());
    rig.close();
    testkit::ExitThroughTheSocket(program);
    const QString text = QString::fromUtf8(testkit::ReadFile(config));
    EXPECT_TRUE(text.contains("CommPort=" + a)) << S(text);
    EXPECT_TRUE(text.contains("BaudRate=9600")) << S(text);
    socat.terminate();
    socat.waitForFinished(5000);
}

}  // namespace
