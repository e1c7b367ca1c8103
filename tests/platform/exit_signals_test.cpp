#include "platform/exit_signals.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_env.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

void (*HandlerOf(int signal))(int)
{
    struct sigaction now{};
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

// Pumps events until the list has this many signals, up to a limit only a hung run reaches.
bool Arrived(const std::vector<int>& got, size_t count)
{
    QDeadlineTimer deadline(120000);
    while (got.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return got.size() == count;
}

}  // namespace

// The signal comes through the event loop, never inside the handler; a second one would take the
// default action, and the handlers that were there come back with the object's end.
TEST(ExitSignals, EachSignalIsCalledOnTheLoopOnceAndTheOldHandlersComeBack)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        std::signal(SIGTERM, SIG_IGN);
        std::signal(SIGINT, SIG_IGN);
        std::vector<int> got;
        {
            platform::ExitSignals signals([&got](int s) { got.push_back(s); });
            ASSERT_TRUE(signals.installed());
            EXPECT_NE(HandlerOf(SIGTERM), SIG_IGN);
            EXPECT_NE(HandlerOf(SIGINT), SIG_IGN);
            std::raise(signal);
            EXPECT_TRUE(got.empty()) << "nothing runs inside the handler";
            ASSERT_TRUE(Arrived(got, 1));
            EXPECT_EQ(got, std::vector<int>{signal});
            EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL) << "a second signal ends the process";
            EXPECT_EQ(HandlerOf(SIGINT), SIG_DFL);

            platform::ExitSignals other([](int) {});
            EXPECT_FALSE(other.installed()) << "one object at a time";
        }
        EXPECT_EQ(HandlerOf(SIGTERM), SIG_IGN);
        EXPECT_EQ(HandlerOf(SIGINT), SIG_IGN);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
    }
}
