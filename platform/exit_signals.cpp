#include "platform/exit_signals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::array<int, 2> Signals{SIGTERM, SIGINT};

// Written by the handler, read on the object's thread. -1 while no object is installed.
volatile sig_atomic_t g_writeEnd = -1;
int g_readEnd = -1;
struct sigaction g_previous[Signals.size()];

void Handler(int signal)
{
    const int saved = errno;
    // The next one takes the default action: a program that does not end is still ended by a second.
    struct sigaction fallback{};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (const int s : Signals)
        sigaction(s, &fallback, nullptr);
    if (const int fd = g_writeEnd; fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

ExitSignals::ExitSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal))
{
    if (g_writeEnd >= 0)
        return;  // another object has them
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0)
        return;
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    struct sigaction action{};
    action.sa_handler = Handler;
    sigemptyset(&action.sa_mask);
    for (const int s : Signals)
        sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < Signals.size(); ++i)
        sigaction(Signals[i], &action, &g_previous[i]);
    notifier_ = std::make_unique<QSocketNotifier>(g_readEnd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { read(); });
    installed_ = true;
}

ExitSignals::~ExitSignals()
{
    if (!installed_)
        return;
    for (size_t i = 0; i < Signals.size(); ++i)
        sigaction(Signals[i], &g_previous[i], nullptr);
    notifier_.reset();
    const int writeEnd = g_writeEnd;
    g_writeEnd = -1;
    ::close(writeEnd);
    ::close(g_readEnd);
    g_readEnd = -1;
}

void ExitSignals::read()
{
    unsigned char bytes[16];
    ssize_t got;
    while ((got = ::read(g_readEnd, bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < got; ++i)
            if (onSignal_)
                onSignal_(bytes[i]);
}

}  // namespace platform
