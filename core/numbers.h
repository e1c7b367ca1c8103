#pragma once

#include <QtGlobal>

// Real-to-integer conversions used wherever a real value becomes a whole number.
// Values beyond the 64-bit range saturate and NaN gives 0, so no conversion is undefined.

// x truncated toward zero.
qint64 Trunc(double x);
// x rounded to the nearest whole number, a half going to the even neighbour (2.5 gives 2, 3.5 gives 4).
qint64 Round(double x);
// Trunc(a * b) with the product formed in long double, as the picture-fit maths expects:
// TruncMul(4.0 / 3.0, 1080) is 1439, not the 1440 that a double product gives.
qint64 TruncMul(double a, double b);
