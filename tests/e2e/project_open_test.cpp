#include "core/text_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString ChooserTitle = "^Welcome to Zoetrix!$";

void Start(QProcess& program, QProcessEnvironment env)
{
    testkit::AnswerBoxes(env, "Leave the application? => Yes\nPlease wait for grabbing finish. => OK\n");
    testkit::StartProgram(program, env);
}

// Keys typed as a person types them, with the focus in the window with this id (an open menu takes them).
void Keys(const testkit::Xvfb& x, const QString& window, const QStringList& keys)
{
    x.run("xdotool", {"windowfocus", "--sync", window});
    x.run("xdotool", QStringList{"key", "--clearmodifiers"} + keys);
}

void Type(const testkit::Xvfb& x, const QString& window, const QString& text)
{
    x.run("xdotool", {"windowfocus", "--sync", window});
    x.run("xdotool", {"type", text});
}

// File, Exit, answered Yes: the program ends with status 0 after its saves. While the open still ends the menu
// may not answer yet and Exit asks to wait; a person tries again.
void ExitThroughTheMenu(const testkit::Xvfb& x, QProcess& program, const QString& mainTitle)
{
    const QString main = x.waitForWindow(mainTitle);
    ASSERT_FALSE(main.isEmpty()) << program.readAllStandardError().toStdString();
    // The open ends by hiding and showing its tool windows; a menu opened meanwhile loses its keys.
    x.waitForStillWindows();
    bool ended = false;
    for (int attempt = 0; attempt < 6 && !ended; ++attempt) {
        Keys(x, main, {"alt+f"});
        QDeadlineTimer deadline(10000);
        bool menuUp = false;
        while (!(menuUp = x.popupMenuShown()) && !deadline.hasExpired())
            QThread::msleep(50);
        if (!menuUp)
            continue;
        x.run("xdotool", {"key", "x"});  // "E&xit"
        ended = program.waitForFinished(10000);
    }
    ASSERT_TRUE(ended || testkit::WaitForExit(program, 1000)) << "the program did not end";
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains("Sanitizer")) << errors.toStdString();
}

QStringList KeysOf(const QStringList& lines)
{
    QStringList keys;
    for (const QString& line : lines) {
        if (line == "[SEQUENCES]")
            break;
        keys << line.section('=', 0, 0);
    }
    return keys;
}

QStringList Section(const QStringList& lines, const QString& header)
{
    const int start = int(lines.indexOf(header));
    QStringList section;
    for (int i = start + 1; start >= 0 && i < lines.size() && !lines[i].startsWith('['); ++i)
        section << lines[i];
    return section;
}

TEST(ProjectOpen, CreateThroughTheChooserThenOpenItAgain)
{
    const QString home = testkit::ProgramHome();
    const QString projects = QDir::homePath() + "/ZTXProjects/";
    const QString demo = projects + "Demo/";
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());

    {
        QProcess program;
        Start(program, x.environment());
        const QString chooser = x.waitForWindow(ChooserTitle);
        ASSERT_FALSE(chooser.isEmpty()) << program.readAllStandardError().toStdString();
        Keys(x, chooser, {"alt+p"});
        const QString name = x.waitForWindow("^New project name$");
        ASSERT_FALSE(name.isEmpty()) << program.readAllStandardError().toStdString();
        Type(x, name, "Demo");
        Keys(x, name, {"Return"});
        ExitThroughTheMenu(x, program, "^Zoetrix - Demo");
    }

    const auto project = text_file::Read(demo + "Demo.kvo");
    ASSERT_TRUE(project.ok) << project.error.toStdString();
    const auto golden = text_file::Read(QStringLiteral(ZOETRIX_TESTS_DIR "/project/project_file_golden.kvo"));
    ASSERT_TRUE(golden.ok);
    EXPECT_EQ(KeysOf(project.lines).join(' '), KeysOf(golden.lines).join(' '));
    EXPECT_TRUE(project.lines.contains("name=Demo"));
    EXPECT_TRUE(QFileInfo::exists(home + "settings/Default/Workspace.aws"));
    const auto ini = text_file::Read(home + "Zoetrix.ini");
    ASSERT_TRUE(ini.ok);
    // [LAST] names the project by its location and name, as the chooser reads it back.
    EXPECT_EQ(Section(ini.lines, "[LAST]").join('|'), projects + "Demo.kvo");

    {
        QProcess program;
        Start(program, x.environment());
        const QString chooser = x.waitForWindow(ChooserTitle);
        ASSERT_FALSE(chooser.isEmpty()) << program.readAllStandardError().toStdString();
        Keys(x, chooser, {"Return"});
        ExitThroughTheMenu(x, program, "^Zoetrix - Demo     \\(user: Default\\)$");
    }

    // Every open keeps a copy of the project file as it was read, and lists it as a recent project.
    const QStringList copies = QDir(demo + "container/auto/").entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1) << copies.join(", ").toStdString();
    EXPECT_TRUE(copies.first().endsWith("_Demo.kvo")) << copies.first().toStdString();
    const auto ini2 = text_file::Read(home + "Zoetrix.ini");
    ASSERT_TRUE(ini2.ok);
    EXPECT_EQ(Section(ini2.lines, "[LAST]").join('|'), projects + "Demo.kvo");
    EXPECT_EQ(Section(ini2.lines, "[LAST10]").join('|'), demo + "Demo.kvo");
}

}  // namespace
