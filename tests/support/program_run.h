#pragma once

// Running the built program in end-to-end tests. Header-only: the program's path and the tests' folder are
// given to each test executable by its build.

#include "core/main_menu_table.h"
#include "platform/single_instance.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

namespace testkit {

// Writes an answer file for the program's message boxes and names it in the environment.
inline void AnswerBoxes(QProcessEnvironment& env, const QByteArray& lines)
{
    const QString file = TestFolder() + "answers.txt";
    WriteFile(file, lines);
    env.insert("ZOETRIX_AUTOANSWER", file);
}

// Starts the program; its standard error is kept for the test to read. Its sanitizers leave alone the
// memory the desktop libraries keep for the process's life, so a leak shows in the exit status.
inline void StartProgram(QProcess& program, QProcessEnvironment env)
{
    env.insert("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0");
    env.insert("LSAN_OPTIONS",
               QStringLiteral("suppressions=%1/support/lsan.supp:print_suppressions=0").arg(ZOETRIX_TESTS_DIR));
    env.insert("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(ZOETRIX_BINARY, {});
    ASSERT_TRUE(program.waitForStarted(10000));
}

// Keys typed as a person types them, with the focus in the window with this id (an open menu takes them).
inline void Keys(const Xvfb& x, const QString& window, const QStringList& keys)
{
    x.run("xdotool", {"windowfocus", "--sync", window});
    x.run("xdotool", QStringList{"key", "--clearmodifiers"} + keys);
}

inline void Type(const Xvfb& x, const QString& window, const QString& text)
{
    x.run("xdotool", {"windowfocus", "--sync", window});
    x.run("xdotool", {"type", text});
}

// New Project in the chooser, the name, Enter; then Cancel in the settings window a new project opens with.
inline void CreateProjectThroughTheChooser(const Xvfb& x, QProcess& program, const QString& chooserTitle,
                                           const QString& name)
{
    const QString chooser = x.waitForWindow(chooserTitle);
    ASSERT_FALSE(chooser.isEmpty()) << program.readAllStandardError().toStdString();
    Keys(x, chooser, {"alt+p"});
    const QString dialog = x.waitForWindow("^New project name$");
    ASSERT_FALSE(dialog.isEmpty()) << program.readAllStandardError().toStdString();
    Type(x, dialog, name);
    Keys(x, dialog, {"Return"});
    const QString settings = x.waitForWindow("^Settings$");
    ASSERT_FALSE(settings.isEmpty()) << program.readAllStandardError().toStdString();
    Keys(x, settings, {"alt+c"});
}

// Opens a top menu of the main window with its Alt key and picks an item by its accelerator; false when the
// menu did not come up (while the open still ends it may not answer yet).
inline bool PickMenuItem(const Xvfb& x, const QString& main, const QString& menuKey, const QString& itemKey)
{
    Keys(x, main, {"alt+" + menuKey});
    QDeadlineTimer deadline(10000);
    bool menuUp = false;
    while (!(menuUp = x.popupMenuShown()) && !deadline.hasExpired())
        QThread::msleep(50);
    if (menuUp)
        x.run("xdotool", {"key", itemKey});
    return menuUp;
}

// File, Exit, answered Yes: the program ends with status 0 after its saves, its standard error (kept in
// errors when given) without a sanitizer report. While the open still ends the menu may not answer yet and
// Exit asks to wait; a person tries again.
inline void ExitThroughTheMenu(const Xvfb& x, QProcess& program, const QString& mainTitle,
                               QString* errors = nullptr)
{
    const QString main = x.waitForWindow(mainTitle);
    ASSERT_FALSE(main.isEmpty()) << program.readAllStandardError().toStdString();
    // The open ends by hiding and showing its tool windows; a menu opened meanwhile loses its keys.
    x.waitForStillWindows();
    bool ended = false;
    for (int attempt = 0; attempt < 6 && !ended; ++attempt)
        ended = PickMenuItem(x, main, "f", "x") && program.waitForFinished(10000);  // "E&xit"
    ASSERT_TRUE(ended || WaitForExit(program, 1000)) << "the program did not end";
    const QString text = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitCode(), 0) << text.toStdString();
    EXPECT_FALSE(text.contains("Sanitizer")) << text.toStdString();
    if (errors)
        *errors = text;
}

// Runs the main-menu item with this component name through the program's local socket ("EXECMENU <top>
// <item>", hidden items and separators counted) and returns the answer; a command dropped while the
// program is busy is tried again. A modal window the command shows is answered after it closes.
inline QString RemoteMenu(const QString& name)
{
    int top = -1, item = -1;
    QString line;
    for (const mainmenu::MenuEntry& entry : mainmenu::MainMenuEntries()) {
        if (entry.depth == 0) {
            ++top;
            item = -1;
        } else if (entry.depth == 1) {
            ++item;
        }
        if (name == entry.name && line.isEmpty())
            line = QString("EXECMENU %1 %2").arg(top).arg(item);
    }
    const QString server = QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR")) + "/Zoetrix";
    QString answer;
    for (QDeadlineTimer deadline(120000); !deadline.hasExpired(); QThread::msleep(200)) {
        answer = platform::SingleInstance::Request(server, line, 120000);
        if (answer != "DROPPED")
            break;
    }
    return answer;
}

}  // namespace testkit
