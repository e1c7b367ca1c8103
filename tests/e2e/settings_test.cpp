// The real program's settings under Xvfb: [EXIT] force decides whether Exit asks.
#include "core/text_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

using testkit::ExitThroughTheMenu;

const QString ChooserTitle = "^Welcome to Zoetrix!$";
const QString MainTitle = "^Zoetrix - Demo";
const QString LeaveQuestion = "auto-answer: Leave the application?";

void Start(QProcess& program, QProcessEnvironment env)
{
    testkit::AnswerBoxes(env, "Leave the application? => Yes\nPlease wait for grabbing finish. => OK\n");
    testkit::StartProgram(program, env);
}

// The chooser opens the last project with Enter.
void OpenLast(const testkit::Xvfb& x, QProcess& program)
{
    const QString chooser = x.waitForWindow(ChooserTitle);
    ASSERT_FALSE(chooser.isEmpty()) << program.readAllStandardError().toStdString();
    testkit::Keys(x, chooser, {"Return"});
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
        OpenLast(x, program);
        ExitThroughTheMenu(x, program, MainTitle, &errors);
    }
    EXPECT_FALSE(errors.contains(LeaveQuestion)) << errors.toStdString();
    EXPECT_TRUE(Ini().contains("force=1")) << "the choice stays";
}

}  // namespace
