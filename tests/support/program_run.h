#pragma once

// Running the built program in end-to-end tests. Header-only: the program's path and the tests' folder are
// given to each test executable by its build.

#include "core/main_menu_table.h"
#include "core/text_file.h"
#include "platform/single_instance.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <utility>

namespace testkit {

// Writes an answer file for the program's message boxes and names it in the environment.
inline void AnswerBoxes(QProcessEnvironment& env, const QByteArray& lines)
{
    const QString file = TestFolder() + "answers.txt";
    WriteFile(file, lines);
    env.insert("ZOETRIX_AUTOANSWER", file);
}

// Starts the program (the built one unless another is given); its standard error is kept for the test to
// read. Its sanitizers leave alone the memory the desktop libraries keep for the process's life, so a leak
// shows in the exit status.
inline void StartProgram(QProcess& program, QProcessEnvironment env, const QString& binary = ZOETRIX_BINARY)
{
    env.insert("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0");
    env.insert("LSAN_OPTIONS",
               QStringLiteral("suppressions=%1/support/lsan.supp:print_suppressions=0").arg(ZOETRIX_TESTS_DIR));
    env.insert("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(binary, {});
    ASSERT_TRUE(program.waitForStarted(120000));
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
    // Tried again until a limit that only a hung run reaches; a loaded machine may take long to end.
    bool ended = false;
    for (QDeadlineTimer deadline(120000); !ended && !deadline.hasExpired();)
        ended = PickMenuItem(x, main, "f", "x") && program.waitForFinished(10000);  // "E&xit"
    ASSERT_TRUE(ended || WaitForExit(program, 60000)) << "the program did not end";
    const QString text = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitCode(), 0) << text.toStdString();
    EXPECT_FALSE(text.contains("Sanitizer")) << text.toStdString();
    if (errors)
        *errors = text;
}

// The program's local command server, in the test's runtime folder.
inline QString ProgramServer() { return QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR")) + "/Zoetrix"; }

// The main-menu item's position as the remote names it: its menu among the top-level menus and the item
// within that menu, hidden items and separators counted; {-1, -1} for no such item.
inline std::pair<int, int> MenuPosition(const QString& name)
{
    int top = -1, item = -1;
    for (const mainmenu::MenuEntry& entry : mainmenu::MainMenuEntries()) {
        if (entry.depth == 0) {
            ++top;
            item = -1;
        } else if (entry.depth == 1) {
            ++item;
        }
        if (entry.depth == 1 && name == entry.name)
            return {top, item};
    }
    return {-1, -1};
}

// "EXECMENU <top> <item>" of the main-menu item with this name; empty for no such item.
inline QString ExecMenuLine(const QString& name)
{
    const auto [top, item] = MenuPosition(name);
    return top < 0 ? QString() : QString("EXECMENU %1 %2").arg(top).arg(item);
}

// Runs a main-menu command through the local socket and returns the answer; while the program is still
// busy with an open, the command is dropped and tried again. A modal window the command shows is answered
// after it closes.
inline QString RemoteMenu(const QString& name)
{
    const QString line = ExecMenuLine(name);
    QString answer;
    for (QDeadlineTimer deadline(120000); !deadline.hasExpired(); QThread::msleep(200)) {
        answer = platform::SingleInstance::Request(ProgramServer(), line, 120000);
        if (answer != "DROPPED")
            break;
    }
    return answer;
}

// A left click at a point of the screen.
inline void ClickAt(const Xvfb& x, QPoint at)
{
    x.run("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    x.run("xdotool", {"click", "1"});
}

// Sets keys of a project file as the settings window writes them (the first line of each key); false when
// a key is missing or the file cannot be written.
inline bool SetProjectKeys(const QString& projectFile, const QMap<QString, QString>& keys)
{
    auto project = text_file::Read(projectFile);
    QSet<QString> set;
    for (QString& line : project.lines) {
        const QString key = line.section('=', 0, 0);
        if (keys.contains(key) && !set.contains(key)) {
            line = key + "=" + keys[key];
            set << key;
        }
    }
    return project.ok && set.size() == keys.size() && text_file::Save(projectFile, project.lines).ok;
}

// The last project opened from the chooser with Enter; waits until its main window has settled.
inline void OpenLastProject(const Xvfb& x, QProcess& program, const QString& chooserTitle, const QString& mainTitle)
{
    const QString chooser = x.waitForWindow(chooserTitle);
    ASSERT_FALSE(chooser.isEmpty()) << program.readAllStandardError().toStdString();
    Keys(x, chooser, {"Return"});
    ASSERT_FALSE(x.waitForWindow(mainTitle).isEmpty()) << program.readAllStandardError().toStdString();
    x.waitForStillWindows();
}

// Sequence, New, and OK in its dialog.
inline void NewSequenceThroughTheMenu(const Xvfb& x, QProcess& program)
{
    auto answer = std::async(std::launch::async, [] { return RemoteMenu("New1"); });
    const QString dialog = x.waitForWindow("^Create new sequence$");
    ASSERT_FALSE(dialog.isEmpty()) << program.readAllStandardError().toStdString();
    Keys(x, dialog, {"alt+o"});
    EXPECT_EQ(answer.get().toStdString(), "DONE");
}

// Types a full file name into the open "Save As" dialog and presses Return until the dialog closes: its name
// box's completer may still be listing the folder when Return comes, and takes it. False when it stayed open.
inline bool SaveAsThroughTheDialog(const Xvfb& x, const QString& save, const QString& name)
{
    Keys(x, save, {"ctrl+a"});
    Type(x, save, name);
    const auto closed = [&] { return x.findWindows("^Save As").isEmpty(); };
    for (int press = 0; press < 3 && !closed(); ++press) {
        Keys(x, save, {"Return"});
        for (QDeadlineTimer deadline(5000); !closed() && !deadline.hasExpired();)
            QThread::msleep(100);
    }
    // A loaded machine may close it late: waited for up to a limit only a hung run reaches.
    for (QDeadlineTimer deadline(120000); !closed() && !deadline.hasExpired();)
        QThread::msleep(100);
    return closed();
}

// Polls a condition of the program seen from outside (its files, its windows) until it holds, up to ms.
inline bool Until(const std::function<bool()>& done, int ms = 120000)
{
    for (QDeadlineTimer deadline(ms); !deadline.hasExpired(); QThread::msleep(100))
        if (done())
            return true;
    return done();
}

// The screen's pixels inside a window; null when no screenshot could be taken.
inline QImage WindowShot(const Xvfb& x, const QString& id)
{
    const QRect area = x.geometry(id);
    return area.isEmpty() ? QImage() : x.screen(area).convertToFormat(QImage::Format_RGB32);
}

// Waits until the window's look has stayed the same for a second (a handler that waits with the events
// pumped takes the next key in the middle of its work), up to timeoutMs; its last look.
inline QImage WaitForStillLook(const Xvfb& x, const QString& id, int timeoutMs = 30000)
{
    QImage last = WindowShot(x, id);
    int still = 0;
    for (QDeadlineTimer deadline(timeoutMs); still < 4 && !deadline.hasExpired();) {
        QThread::msleep(250);
        const QImage now = WindowShot(x, id);
        still = now == last ? still + 1 : 0;
        last = now;
    }
    return last;
}

// Keys pressed one by one, each after the window has taken the one before.
inline void KeysOneByOne(const Xvfb& x, const QString& window, const QStringList& keys)
{
    for (const QString& key : keys) {
        Keys(x, window, {key});
        WaitForStillLook(x, window);
    }
}

// File, Exit through the socket, the leave question answered Yes: the program ends with status 0 and its
// standard error (returned) holds no sanitizer report.
inline QString ExitThroughTheSocket(QProcess& program)
{
    const QString answer = RemoteMenu("xit1");
    const bool ended = WaitForExit(program, 120000);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(ended) << "the program did not end; the command's answer: " << answer.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains("Sanitizer")) << errors.toStdString();
    return errors;
}

// A project made through the chooser in a run of its own, which then ends; then keys of its file set to
// values, as the settings window would write them. The caller starts the program with its answers.
inline void MakeProjectWithKeys(const Xvfb& x, QProcess& program, const QString& chooserTitle, const QString& name,
                                const QMap<QString, QString>& keys)
{
    CreateProjectThroughTheChooser(x, program, chooserTitle, name);
    ASSERT_FALSE(x.waitForWindow("^Zoetrix - " + QRegularExpression::escape(name)).isEmpty())
        << program.readAllStandardError().toStdString();
    x.waitForStillWindows();
    ExitThroughTheSocket(program);
    ASSERT_TRUE(SetProjectKeys(QDir::homePath() + "/ZTXProjects/" + name + "/" + name + ".kvo", keys))
        << "keys missing from the project file";
}

}  // namespace testkit
