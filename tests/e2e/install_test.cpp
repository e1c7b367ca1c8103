// The program installed under a prefix, as a packager or a user installs it, and started from there.
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// cmake --install of the build tree this check belongs to; the prefix, or empty when the install failed.
QString Install()
{
    const QString prefix = testkit::TestFolder() + "prefix";
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start("cmake", {"--install", QFileInfo(ZOETRIX_BINARY).absolutePath(), "--prefix", prefix});
    if (!install.waitForFinished(120000) || install.exitCode() != 0) {
        ADD_FAILURE() << S(QString::fromUtf8(install.readAll()));
        return {};
    }
    return prefix;
}

}  // namespace

TEST(Install, PutsTheProgramItsManualADesktopEntryAndAnIconUnderThePrefix)
{
    const QString prefix = Install();
    ASSERT_FALSE(prefix.isEmpty());
    EXPECT_TRUE(QFileInfo(prefix + "/bin/zoetrix").isExecutable());
    EXPECT_EQ(testkit::ReadFile(prefix + "/share/zoetrix/Zoetrix_manual.html"),
              testkit::ReadFile(ZOETRIX_TESTS_DIR "/../resources/Zoetrix_manual.html"));

    // The desktop entry starts the installed program by its name and shows the installed icon.
    const QString entry = prefix + "/share/applications/zoetrix.desktop";
    const QStringList lines = QString::fromUtf8(testkit::ReadFile(entry)).split('\n');
    ASSERT_EQ(lines.value(0), "[Desktop Entry]");
    for (const char* line : {"Type=Application", "Name=Zoetrix", "Exec=zoetrix", "Icon=zoetrix", "Terminal=false"})
        EXPECT_TRUE(lines.contains(line)) << line;
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (!validator.isEmpty()) {
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {entry});
        ASSERT_TRUE(validate.waitForFinished(120000));
        EXPECT_EQ(validate.exitCode(), 0);
        EXPECT_EQ(S(QString::fromUtf8(validate.readAll())), "");
    }
    const QByteArray icon = testkit::ReadFile(prefix + "/share/icons/hicolor/scalable/apps/zoetrix.svg");
    EXPECT_TRUE(icon.contains("<svg")) << "no scalable icon where the desktop's icon theme looks";
}

TEST(Install, TheInstalledProgramOpensItsManualAndSaysWhenNoneIsInstalled)
{
    const QString prefix = Install();
    ASSERT_FALSE(prefix.isEmpty());
    testkit::Xvfb x;
    ASSERT_TRUE(x.running());

    // The desktop's opener, standing in for the user's browser: it writes down what it is asked to open.
    const QString bin = testkit::TestFolder() + "desktop/";
    const QString opened = testkit::TestFolder() + "opened.txt";
    testkit::WriteFile(bin + "xdg-open", QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(opened).toUtf8());
    QFile(bin + "xdg-open").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = x.environment();
    env.insert("PATH", bin + ":" + env.value("PATH"));
    testkit::AnswerBoxes(env, "Leave the application? => Yes\nNo manual is installed => OK\n");

    QProcess program;
    testkit::StartProgram(program, env, prefix + "/bin/zoetrix");
    testkit::CreateProjectThroughTheChooser(x, program, "^Welcome to Zoetrix!$", "Demo");
    const QString main = x.waitForWindow("^Zoetrix - Demo");
    ASSERT_FALSE(main.isEmpty()) << S(program.readAllStandardError());
    x.waitForStillWindows();
    testkit::Keys(x, main, {"F1"});
    const QString manual = QUrl::fromLocalFile(prefix + "/share/zoetrix/Zoetrix_manual.html").toString();
    EXPECT_TRUE(testkit::Until([&] { return testkit::ReadFile(opened).trimmed() == manual.toUtf8(); }, 120000))
        << S(QString::fromUtf8(testkit::ReadFile(opened)));

    // Without the manual the program says that none is installed and opens nothing.
    ASSERT_TRUE(QFile::remove(prefix + "/share/zoetrix/Zoetrix_manual.html"));
    EXPECT_EQ(S(testkit::RemoteMenu("PraxinorHelp1")), "DONE");
    const QString errors = testkit::ExitThroughTheSocket(program);
    EXPECT_TRUE(errors.contains("auto-answer: No manual is installed: Zoetrix_manual.html is neither in the program "
                                "folder"))
        << S(errors);
    EXPECT_EQ(testkit::ReadFile(opened).trimmed(), manual.toUtf8()) << "opened once only";
}
