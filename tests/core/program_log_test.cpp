/*
 * Checks the text of log stamps and entries, what appending does to a file on disk, and how a
 * caught exception is turned into a line. A fixed UTC time and an explicit locale are passed in,
 * so the expected strings do not depend on the machine's clock or settings. The exception tests
 * capture stderr and require the returned line there too, followed by a line feed.
 */
#include "core/program_log.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QFileInfo>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

const QDateTime Noon(QDate(2026, 3, 7), QTime(14, 5, 9), QTimeZone::utc());

TEST(ProgramLog, StampIsTheLocalesShortDateAndLongTime)
{
    EXPECT_EQ(program_log::Stamp(Noon, QLocale(QLocale::German, QLocale::Germany)), "07.03.26 14:05:09 UTC");
    EXPECT_EQ(program_log::Stamp(Noon, QLocale(QLocale::English, QLocale::UnitedStates)), "3/7/26 2:05:09 PM UTC");
}

TEST(ProgramLog, ANewFileStartsWithTheHeader)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    EXPECT_EQ(program_log::EntryLines(false, Noon, "Zoom on", de),
              (QStringList{"LOGFILE: 07.03.26 14:05:09 UTC", "07.03.26 14:05:09 UTC> Zoom on"}));
    // An empty message still gives a full entry, including the blank after the bracket.
    EXPECT_EQ(program_log::EntryLines(true, Noon, "", de), QStringList{"07.03.26 14:05:09 UTC> "});
}

TEST(ProgramLog, AppendsAndNeverRewrites)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    const struct {
        const char* before;  // nullptr: no file
        const char* after;
    } cases[] = {
        {nullptr, "LOGFILE: 07.03.26 14:05:09 UTC\r\n07.03.26 14:05:09 UTC> grab\r\n"},
        {"", "07.03.26 14:05:09 UTC> grab\r\n"},  // an empty file exists: no header
        {"old line\r\nno end", "old line\r\nno end07.03.26 14:05:09 UTC> grab\r\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = testkit::TestFolder() + QString("log%1.txt").arg(n++);
        // Only nullptr leaves the file uncreated; the empty string is a valid pointer, so that
        // case starts from an existing file of zero bytes.
        if (c.before)
            testkit::WriteFile(path, c.before);
        ASSERT_TRUE(program_log::Append(path, "grab", Noon, de));
        // n was already raised when the path was built, so a failure in the first case is reported
        // as 1.
        EXPECT_EQ(testkit::ReadFile(path), QByteArray(c.after)) << n;
    }
}

TEST(ProgramLog, AFolderThatIsMissingGivesAFailure)
{
    const QString path = testkit::TestFolder() + "none/logfile.txt";
    const platform::FileResult result = program_log::Append(path, "x", Noon, QLocale::c());
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

// A caught failure is logged with what failed and the exception's own message.
TEST(ProgramLog, ACaughtFailureIsLoggedWithWhatFailed)
{
    struct Case {
        std::function<void()> fail;
        QString line;
    };
    const Case cases[] = {
        {[] { throw std::runtime_error("disk full"); }, "Zoetrix: Saving the list failed: disk full"},
        {[] { throw std::bad_alloc(); }, "Zoetrix: Saving the list failed: std::bad_alloc"},
        {[] { throw 42; }, "Zoetrix: Saving the list failed: unknown failure"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        QString line;
        // LogCaught is not handed the exception, so it has to be called inside the handler, while
        // that exception is still the current one. An int carries no message, hence the fallback
        // text in the last case.
        try {
            c.fail();
        } catch (...) {
            line = program_log::LogCaught("Saving the list");
        }
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(written, c.line.toStdString() + "\n");
    }
}

// Called where no exception is handled, the log still writes its line and the program goes on.
TEST(ProgramLog, ACallOutsideACatchBlockIsLoggedAndReturns)
{
    // A bare throw with no exception being handled ends the program through std::terminate, so
    // reaching the checks below is itself part of the test.
    testing::internal::CaptureStderr();
    const QString line = program_log::LogCaught("Writing Variants.ini");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line.toStdString() + "\n");
    EXPECT_EQ(line, "Zoetrix: Writing Variants.ini failed: unknown failure");
    EXPECT_EQ(program_log::CaughtFailure(), "unknown failure");
}

}  // namespace
