#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

// Turns SIGTERM and SIGINT into a call on the thread that made the object (the GUI thread), through the
// event loop: the handler only writes the signal's number to a pipe. After the first signal both take
// their default action again, so a second one ends the process at once. One object at a time; its end
// gives back the handlers that were there before.
class ExitSignals {
public:
    explicit ExitSignals(std::function<void(int signal)> onSignal);
    ~ExitSignals();
    ExitSignals(const ExitSignals&) = delete;
    ExitSignals& operator=(const ExitSignals&) = delete;

    // False when the pipe or the handlers could not be set up: the signals then keep their old action.
    bool installed() const { return installed_; }

private:
    void read();

    std::function<void(int)> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool installed_ = false;
};

}  // namespace platform
