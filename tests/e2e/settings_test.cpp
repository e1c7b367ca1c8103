// The real program's settings under Xvfb: [EXIT] force decides whether Exit asks; options changed in the
// settings window are kept by OK, shown again after a restart, and left alone by Cancel.
#include "core/text_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QProcess>
#include <chrono>
#include <future>
#include <gtest/gtest.h>

namespace {

using testkit::ExitThroughTheMenu;

const QString ChooserTitle = "^Welcome to Zoetrix!$";
const QString MainTitle = "^Zoetrix - Demo";
const QString LeaveQuestion = "auto-answer: Leave the application?";
const QString SettingsTitle = "^Settings$";
const QString TestCard = "Test Card=testsrc2=size=160x120:rate=25";

std::string S(const QString& text) { return text.toStdString(); }

void Start(QProcess& program, QProcessEnvironment env)
{
    testkit::AnswerBoxes(env, "Leave the application? => Yes\nPlease wait for grabbing finish. => OK\n"
                              "Please release a camera picture => OK\nPlease 'Set' video source first. => OK\n");
    testkit::StartProgram(program, env);
}

QStringList Ini()
{
    const auto ini = text_file::Read(testkit::ProgramHome() + "Zoetrix.ini");
    EXPECT_TRUE(ini.ok) << ini.error.toStdString();
    return ini.lines;
}

TEST(Settings, ExitAsksUnlessTheUserChoseToExitWithoutPrompt)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    QString errors;
    {
        QProcess program;
        Start(program, x.environment());
        testkit::CreateProjectThroughTheChooser(x, program, ChooserTitle, "Demo");
        ExitThroughTheMenu(x, program, MainTitle, &errors);
    }
    EXPECT_TRUE(errors.contains(LeaveQuestion)) << errors.toStdString();
    QStringList ini = Ini();
    ASSERT_TRUE(ini.contains("force=0")) << ini.join('|').toStdString();

    ini[ini.indexOf("force=0")] = "force=1";
    testkit::WriteFile(testkit::ProgramHome() + "Zoetrix.ini", text_file::Encode(ini));
    {
        QProcess program;
        Start(program, x.environment());
        testkit::OpenLastProject(x, program, ChooserTitle, MainTitle);
        ExitThroughTheMenu(x, program, MainTitle, &errors);
    }
    EXPECT_FALSE(errors.contains(LeaveQuestion)) << errors.toStdString();
    EXPECT_TRUE(Ini().contains("force=1")) << "the choice stays";
}

// The settings window through its menu command, as shown first in a run: the Capture Settings page, the
// focus on the first setup mode. The command answers once the window has closed.
struct SettingsWindow {
    std::future<QString> closed;
    QString id;
};

SettingsWindow OpenSettings(const testkit::Xvfb& x)
{
    SettingsWindow settings;
    settings.closed = std::async(std::launch::async, [] { return testkit::RemoteMenu("Settings1"); });
    settings.id = x.waitForWindow(SettingsTitle);
    if (!settings.id.isEmpty())
        testkit::WaitForStillLook(x, settings.id);
    return settings;
}

// From the first setup mode over the two panel buttons to the page tabs, then two pages on.
const QStringList ToTheProgramPage = {"Tab", "Tab", "Tab", "Right", "Right"};
// On that page the focus runs through its fourteen check boxes, the mask opacity and the EVF minutes to the
// JPEG quality slider; after it come the two low-RAM buttons and the low-disk "up" button.
QStringList TabsTo(int stops) { return QStringList(stops, "Tab"); }
constexpr int JpegQualityStop = 17;
constexpr int LowDiskUpStopAfterJpeg = 3;

// Settings shows the Program page with the JPEG quality 10 lower and the low-disk warning 10 MB higher
// (two 5 MB steps) than they were; the window's look before and after the change.
std::pair<QImage, QImage> ChangeJpegQualityAndLowDisk(const testkit::Xvfb& x, const QString& settings)
{
    testkit::KeysOneByOne(x, settings, ToTheProgramPage);
    testkit::Keys(x, settings, TabsTo(JpegQualityStop + LowDiskUpStopAfterJpeg));
    const QImage before = testkit::WaitForStillLook(x, settings);
    testkit::Keys(x, settings, QStringList{"shift+Tab", "shift+Tab", "shift+Tab", "Next"} +
                                   TabsTo(LowDiskUpStopAfterJpeg) + QStringList{"space", "space"});
    return {before, testkit::WaitForStillLook(x, settings)};
}

QByteArray IniBytes() { return testkit::ReadFile(testkit::ProgramHome() + "Zoetrix.ini"); }

// The section's lines as the writer puts them: the header, then its keys in order.
bool HoldsSection(const QStringList& ini, const QStringList& section)
{
    const qsizetype at = ini.indexOf(section.first());
    return at >= 0 && ini.mid(at, section.size()) == section;
}

TEST(Settings, OkKeepsTheChangedOptionsForTheNextRunAndCancelLeavesTheFileAlone)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    QProcessEnvironment env = x.environment();
    env.insert("ZOETRIX_VIDEO_DEVICES", TestCard);
    {
        QProcess program;
        Start(program, env);
        testkit::CreateProjectThroughTheChooser(x, program, ChooserTitle, "Demo");
        ASSERT_FALSE(x.waitForWindow(MainTitle).isEmpty()) << S(program.readAllStandardError());
        x.waitForStillWindows();
        testkit::ExitThroughTheSocket(program);
    }
    const QStringList defaults = Ini();
    ASSERT_TRUE(HoldsSection(defaults, {"[JPEGQPREV]", "jpegq=90"})) << S(defaults.join('|'));
    ASSERT_TRUE(HoldsSection(defaults, {"[LOWWARNS]", "lowram=40", "lowdisk=40"})) << S(defaults.join('|'));

    QImage defaultLook, changedLook;
    {
        QProcess program;
        Start(program, env);
        testkit::OpenLastProject(x, program, ChooserTitle, MainTitle);
        SettingsWindow settings = OpenSettings(x);
        ASSERT_FALSE(settings.id.isEmpty()) << S(program.readAllStandardError());
        // V1 takes the listed test card, so OK finds a video source set.
        testkit::KeysOneByOne(x, settings.id, {"alt+s"});
        std::tie(defaultLook, changedLook) = ChangeJpegQualityAndLowDisk(x, settings.id);
        ASSERT_NE(defaultLook, changedLook) << "the keys changed nothing the window shows";
        testkit::Keys(x, settings.id, {"alt+o"});
        EXPECT_EQ(S(settings.closed.get()), "DONE") << "OK closes the window";
        testkit::ExitThroughTheSocket(program);
    }
    const QStringList kept = Ini();
    EXPECT_TRUE(HoldsSection(kept, {"[JPEGQPREV]", "jpegq=80"})) << S(kept.join('|'));
    EXPECT_TRUE(HoldsSection(kept, {"[LOWWARNS]", "lowram=40", "lowdisk=50"})) << S(kept.join('|'));

    const QByteArray before = IniBytes();
    {
        QProcess program;
        Start(program, env);
        testkit::OpenLastProject(x, program, ChooserTitle, MainTitle);
        SettingsWindow settings = OpenSettings(x);
        ASSERT_FALSE(settings.id.isEmpty()) << S(program.readAllStandardError());
        const auto [shown, changedAgain] = ChangeJpegQualityAndLowDisk(x, settings.id);
        EXPECT_EQ(shown, changedLook) << "after the restart the window shows what OK kept";
        EXPECT_NE(changedAgain, shown);
        testkit::Keys(x, settings.id, {"alt+c"});  // "&Close" on this page
        EXPECT_EQ(S(settings.closed.get()), "DONE") << "Cancel closes the window";
        EXPECT_EQ(IniBytes(), before) << "Cancel saved what it discarded";
        testkit::ExitThroughTheSocket(program);
    }
    EXPECT_EQ(IniBytes(), before);
}

QStringList ProjectLines()
{
    const auto project = text_file::Read(QDir::homePath() + "/ZTXProjects/Demo/Demo.kvo");
    EXPECT_TRUE(project.ok) << S(project.error);
    return project.lines;
}

// A camera's picture, written beside the folder and moved in whole, as tethering software does.
void DropPicture(const QString& folder, const QString& name)
{
    const QString made = testkit::TestFolder() + name + ".part";
    QImageWriter writer(made, "jpeg");
    ASSERT_TRUE(writer.write(testkit::PatternImage(640, 480))) << S(writer.errorString());
    ASSERT_TRUE(QFile::rename(made, folder + name)) << S(folder + name);
}

// From the first setup mode down to "Other still camera (Folder Monitor)"; from there over the panel buttons,
// the page tabs, F1's choice, folder and camera to the stream count.
const QStringList ToTheFolderMonitorMode = {"Down", "Down", "Down", "Down"};
constexpr int FolderCountStop = 7;

TEST(Settings, TwoFolderStreamsSetUpInTheWindowAreKeptInTheProjectAndShownAfterARestart)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    const QString project = QDir::homePath() + "/ZTXProjects/Demo/";
    const QStringList folders = {project + "FolderMonitor1/", project + "FolderMonitor2/"};
    {
        QProcess program;
        Start(program, x.environment());
        testkit::CreateProjectThroughTheChooser(x, program, ChooserTitle, "Demo");
        ASSERT_FALSE(x.waitForWindow(MainTitle).isEmpty()) << S(program.readAllStandardError());
        x.waitForStillWindows();
        SettingsWindow settings = OpenSettings(x);
        ASSERT_FALSE(settings.id.isEmpty()) << S(program.readAllStandardError());
        testkit::KeysOneByOne(x, settings.id, ToTheFolderMonitorMode);
        testkit::Keys(x, settings.id, TabsTo(FolderCountStop));
        testkit::KeysOneByOne(x, settings.id, {"Up"});
        // Before any picture OK refuses; the streams got their folders in the project meanwhile.
        testkit::Keys(x, settings.id, {"alt+o"});
        ASSERT_NE(settings.closed.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        // A loaded machine may still be working through the keys: wait for the folders, up to a limit.
        for (const QString& folder : folders)
            ASSERT_TRUE(testkit::Until([&] { return QFileInfo(folder).isDir(); }, 120000)) << S(folder);
        // Each stream measures the first picture that arrives and the project keeps its size; OK before
        // that would take the pictures still on their way as known ones. (The focused count box blinks, so
        // the window's look never settles.)
        for (int n = 0; n < 2; ++n) {
            DropPicture(folders[n], QString("IMG_000%1.JPG").arg(n + 1));
            const QString measured = QString("gflwidth%1=640").arg(n);
            ASSERT_TRUE(testkit::Until([&] { return ProjectLines().contains(measured); }, 120000))
                << "F" << n + 1 << " measured nothing";
        }
        testkit::Keys(x, settings.id, {"alt+o"});
        EXPECT_EQ(S(settings.closed.get()), "DONE") << "OK takes the measured streams";
        const QString errors = testkit::ExitThroughTheSocket(program);
        EXPECT_TRUE(errors.contains("auto-answer: Please release a camera picture")) << S(errors);
    }
    const QStringList setup = {"source=f",         "sourcemode=5",   "folder_cnt=2",
                               "folder_path0=" + folders[0] + "|", "folder_path1=" + folders[1] + "|",
                               "gflwidth0=640",    "gflheight0=480", "gflwidth1=640", "gflheight1=480"};
    const auto holdsTheSetup = [&setup] {
        const QStringList lines = ProjectLines();
        for (const QString& line : setup)
            EXPECT_TRUE(lines.contains(line)) << S(line) << " in " << S(lines.join('|'));
    };
    holdsTheSetup();
    EXPECT_TRUE(QFileInfo(project + "Demo.cam").isFile()) << "the camera bindings";

    // Reopened, the window shows the same setup: OK takes it at once, with no question, and keeps it.
    {
        QProcess program;
        Start(program, x.environment());
        testkit::OpenLastProject(x, program, ChooserTitle, MainTitle);
        SettingsWindow settings = OpenSettings(x);
        ASSERT_FALSE(settings.id.isEmpty()) << S(program.readAllStandardError());
        testkit::Keys(x, settings.id, {"alt+o"});
        ASSERT_EQ(settings.closed.wait_for(std::chrono::seconds(120)), std::future_status::ready)
            << "OK refused the reopened setup";
        const QString errors = testkit::ExitThroughTheSocket(program);
        EXPECT_FALSE(errors.contains("auto-answer: Please")) << S(errors);
    }
    holdsTheSetup();
}

// A new project on a machine without a camera: OK in the settings window says that no camera was found and
// how a test picture is listed as a device.
TEST(Settings, OkWithoutACameraSaysSoAndHowToListATestDevice)
{
    if (!QDir("/dev").entryList({"video*"}, QDir::System).isEmpty())
        GTEST_SKIP() << "this machine has a video device";
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());
    QProcess program;
    QProcessEnvironment env = x.environment();
    env.remove("ZOETRIX_VIDEO_DEVICES");
    testkit::AnswerBoxes(env, "Leave the application? => Yes\nNo camera was found => OK\n");
    testkit::StartProgram(program, env);
    const QString chooser = x.waitForWindow(ChooserTitle);
    ASSERT_FALSE(chooser.isEmpty()) << S(program.readAllStandardError());
    testkit::Keys(x, chooser, {"alt+p"});
    const QString dialog = x.waitForWindow("^New project name$");
    ASSERT_FALSE(dialog.isEmpty()) << S(program.readAllStandardError());
    testkit::Type(x, dialog, "Demo");
    testkit::Keys(x, dialog, {"Return"});
    const QString settings = x.waitForWindow(SettingsTitle);
    ASSERT_FALSE(settings.isEmpty()) << S(program.readAllStandardError());
    x.waitForStillWindows();
    testkit::Keys(x, settings, {"alt+o"});
    // The box is answered at once; the window stays for the user to choose a source.
    QString errors;
    ASSERT_TRUE(testkit::Until([&] {
        program.waitForReadyRead(100);
        errors += QString::fromUtf8(program.readAllStandardError());
        return errors.contains("auto-answer: No camera was found");
    }, 60000)) << S(errors);
    EXPECT_TRUE(errors.contains("ZOETRIX_VIDEO_DEVICES=\"Test Card=testsrc2=size=1280x720:rate=25\" zoetrix => OK"))
        << S(errors);
    EXPECT_FALSE(x.findWindows(SettingsTitle).isEmpty()) << "the settings window stays open";
    testkit::Keys(x, x.waitForWindow(SettingsTitle), {"alt+c"});
    ExitThroughTheMenu(x, program, MainTitle);
}

}  // namespace
