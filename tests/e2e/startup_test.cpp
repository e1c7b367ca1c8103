#include "tests/support/test_env.h"
#include "tests/support/xvfb.h"

#include <QProcess>
#include <gtest/gtest.h>

TEST(Startup, ProgramShowsItsMainWindowUnderX)
{
    testkit::Xvfb x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";

    QProcess program;
    program.setProcessEnvironment(x.environment());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(ZOETRIX_BINARY, {});
    ASSERT_TRUE(program.waitForStarted(10000));

    EXPECT_FALSE(x.waitForWindow("^Zoetrix").isEmpty()) << "no main window appeared";

    program.terminate();
    EXPECT_TRUE(testkit::WaitForExit(program, 20000));
}
