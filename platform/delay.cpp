#include "platform/delay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <cmath>

namespace platform {

namespace {
std::atomic<double> g_scale{1.0};
}

void SetDelayScale(double scale) { g_scale = scale < 0 ? 0 : scale; }
double DelayScale() { return g_scale; }

void ProcessPendingEvents()
{
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Delay(int ms)
{
    const qint64 scaled = ms <= 0 ? 0 : std::llround(ms * DelayScale());
    QDeadlineTimer deadline(scaled, Qt::PreciseTimer);
    do {
        ProcessPendingEvents();
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            break;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 10)));
    } while (true);
}

}  // namespace platform
