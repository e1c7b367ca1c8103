#pragma once

// Running the built program in end-to-end tests. Header-only: the program's path and the tests' folder are
// given to each test executable by its build.

#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QProcess>
#include <QProcessEnvironment>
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

}  // namespace testkit
