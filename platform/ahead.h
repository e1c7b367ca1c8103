#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace platform {

// A result worked out on a thread of its own ahead of its first use, so that slow work (listing devices,
// loading their drivers) overlaps other work. The first take after a start waits for the result and takes
// it; a take with none started or taken already gets nothing, and the caller works the result out itself.
template <class T>
class AheadResult {
public:
    // Runs make() on a thread, joined when the returned thread object goes; that must be before this
    // object goes.
    template <class Make>
    std::jthread start(Make make)
    {
        {
            std::lock_guard lock(mutex_);
            running_ = true;
        }
        return std::jthread([this, make = std::move(make)]() mutable {
            T made = make();
            std::lock_guard lock(mutex_);
            value_ = std::move(made);
            running_ = false;
            done_.notify_all();
        });
    }

    std::optional<T> take()
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return !running_; });
        return std::exchange(value_, std::nullopt);
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool running_ = false;
    std::optional<T> value_;
};

}  // namespace platform
