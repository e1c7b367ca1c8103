#include "core/numbers.h"

#include <cmath>
#include <limits>

namespace {

// x is already whole (or out of range); converts it without undefined behaviour.
qint64 Saturate(long double x)
{
    if (std::isnan(x))
        return 0;
    // 2^63 is exactly representable; anything at or above it does not fit.
    constexpr long double limit = 9223372036854775808.0L;
    if (x >= limit)
        return std::numeric_limits<qint64>::max();
    if (x < -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(x);
}

}  // namespace

qint64 Trunc(double x) { return Saturate(std::trunc(static_cast<long double>(x))); }

qint64 Round(double x)
{
    const double whole = std::floor(x);
    const double fraction = x - whole;  // exact for doubles, in [0, 1)
    double result = whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        result = whole + 1.0;
    return Saturate(result);
}

qint64 TruncMul(double a, double b)
{
    return Saturate(std::trunc(static_cast<long double>(a) * static_cast<long double>(b)));
}
