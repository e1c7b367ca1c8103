/*
 * Waits and deferred calls whose lengths are all multiplied by one factor, g_scale. Delay
 * alternates ProcessPendingEvents with short sleeps, while Sleep and SleepUnless block their
 * thread without pumping. Pumping happens only on the application's thread, so the depth count
 * that Waiting reads and the hook state are plain variables; the scale is atomic because waits on
 * other threads read it too.
 */
#include "platform/delay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <utility>

namespace platform {

namespace {
std::atomic<double> g_scale{1.0};
// GUI thread only, as the pumps.
int g_depth = 0;
std::function<void()> g_hook;
bool g_inHook = false;
}

void SetDelayScale(double scale) { g_scale = scale < 0 ? 0 : scale; }
double DelayScale() { return g_scale; }

namespace {
// Rounds to the nearest millisecond, so a short wait can vanish: 4 ms at a scale of 0.1 gives 0.
qint64 Scaled(int ms) { return ms <= 0 ? 0 : std::llround(ms * DelayScale()); }
}

void ProcessPendingEvents(int maxMs)
{
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    // A count, not a flag, because a handled event may pump again: when that inner pump returns,
    // Waiting must stay true for the outer one.
    struct Depth {
        Depth() { ++g_depth; }
        ~Depth() { --g_depth; }
    } depth;
    // A pump the hook itself causes does not run it again.
    if (g_hook && !g_inHook) {
        g_inHook = true;
        struct Out {
            ~Out() { g_inHook = false; }
        } out;
        g_hook();
    }
    if (maxMs > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, maxMs);
    else
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool Waiting() { return g_depth > 0; }

void SetWaitHook(std::function<void()> hook) { g_hook = std::move(hook); }


void AfterQueued(int ms, const QObject* context, std::function<void()> then)
{
    QTimer::singleShot(std::chrono::milliseconds(Scaled(ms)), Qt::PreciseTimer, context, std::move(then));
}

void After(int ms, const QObject* context, std::function<void()> then)
{
    // Here then runs before After returns, and context is not consulted.
    if (Scaled(ms) <= 0) {
        then();
        return;
    }
    AfterQueued(ms, context, std::move(then));
}

void Sleep(int ms)
{
    if (const qint64 scaled = Scaled(ms); scaled > 0)
        QThread::msleep(static_cast<unsigned long>(scaled));
}

void SleepUnless(int ms, const std::function<bool()>& stop)
{
    QDeadlineTimer deadline(Scaled(ms), Qt::PreciseTimer);
    while (!stop()) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            break;
        // A 25 ms wait sleeps about 10, 10 and 5 ms, so stop() is asked again after each slice.
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 10)));
    }
}

void Delay(int ms)
{
    const qint64 scaled = Scaled(ms);
    QDeadlineTimer deadline(scaled, Qt::PreciseTimer);
    // The deadline is tested after the pump, so a wait scaled to 0 still pumps once.
    do {
        ProcessPendingEvents();
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            break;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 10)));
    } while (true);
}

}  // namespace platform
