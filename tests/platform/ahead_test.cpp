/*
 * Checks results prepared on another thread: taking one waits until it is made and uses it up, and
 * a new start makes another. The serial port listing is then checked to give the same ports when
 * begun ahead.
 */
#include "platform/ahead.h"
#include "platform/serial_port.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

TEST(AheadResult, NothingStartedGivesNothing)
{
    platform::AheadResult<std::string> ahead;
    EXPECT_FALSE(ahead.take().has_value());
}

TEST(AheadResult, TheFirstTakeWaitsForTheResultAndTakesItTheNextGetsNothing)
{
    platform::AheadResult<std::string> ahead;
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    std::thread::id madeOn;
    // The maker blocks until released is set, so the result cannot exist before the test allows
    // it. The thread is declared after the locals it captures, so it is joined before they are
    // destroyed.
    std::jthread making = ahead.start([&] {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return released; });
        madeOn = std::this_thread::get_id();
        return std::string("made");
    });
    std::atomic<bool> taken = false;
    std::optional<std::string> first;
    std::jthread taker([&] {
        first = ahead.take();
        taken = true;
    });
    EXPECT_FALSE(taken);  // the result is not made yet
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    // The join makes first safe to read here.
    taker.join();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, "made");
    EXPECT_NE(madeOn, std::this_thread::get_id());
    EXPECT_FALSE(ahead.take().has_value());
    // Started again, it is made again.
    std::jthread again = ahead.start([] { return std::string("again"); });
    EXPECT_EQ(ahead.take().value_or(""), "again");
}

TEST(SerialPorts, AListingAheadIsTheListingOfThePorts)
{
    const QStringList ports = platform::ListSerialPorts();
    std::jthread listing = platform::ListSerialPortsAhead();
    // Both comparisons need the set of ports to stay unchanged while the test runs.
    EXPECT_EQ(platform::ListSerialPorts(), ports);
    EXPECT_EQ(platform::ListSerialPorts(), ports);
}

}  // namespace
