#include "project/progress_estimate.h"

#include "core/numbers.h"

#include <cmath>

namespace {

constexpr qint64 MSecsPerDay = 86400000;

QString TimeOfDayText(double days)
{
    // Rounded to the millisecond, then the time of day, as date-time values are read.
    const qint64 ms = Round(std::fabs(days) * MSecsPerDay) % MSecsPerDay;
    const qint64 seconds = ms / 1000;
    return QString("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar('0'))
        .arg(seconds / 60 % 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

}  // namespace

void ProgressEstimate::Start(double now)
{
    LastStepTime = now;
}

ProgressEstimate::LabelChange ProgressEstimate::Step(int p, int barMin, int barMax, double now)
{
    LabelChange change;
    if (p == 0)
        change.cleared = true;
    const double stepTime = now - LastStepTime;
    Estimate = stepTime * (double(barMax) - barMin) - stepTime * (double(p) - barMin);
    if (Estimate < 0)
        Estimate = 0;
    // A negative position must not pick a slot outside the three.
    const int slot = (p % 3 + 3) % 3;
    Slots[slot] = Estimate;
    if (slot == 0) {
        change.shown = true;
        change.text = EstimateLabelText((Slots[0] + Slots[1] + Slots[2]) / 3);
    }
    LastStepTime = now;
    return change;
}

QString EstimateLabelText(double days)
{
    return "Est.: " + (days == 0 ? QString("-") : TimeOfDayText(days));
}
