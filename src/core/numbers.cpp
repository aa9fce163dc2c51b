/*
 * Rounding, clamping and number-text helpers. They work in long double and long long so that every
 * int result can be held inside the int range.
 */
#include "core/numbers.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace numbers {

int roundHalfAway(long double x)
{
    if (std::isnan(x) || x == 0)
        return 0;
    // Adding 0.5 to the magnitude and truncating rounds halves away from zero: 2.5 gives 3 and 2.4
    // gives 2. The sign is put back only after the saturation check.
    const long double t = std::trunc(std::fabs(x) + 0.5L);
    if (x > 0)
        return t >= static_cast<long double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                                : int(t);
    // The check compares in long double, so -int(t) never sees a t whose negation would overflow
    // int.
    return t >= -static_cast<long double>(std::numeric_limits<int>::min()) ? std::numeric_limits<int>::min()
                                                                            : -int(t);
}

int roundHalfAwayDecimal(long double x)
{
    // Values of magnitude 1e9 or more pass through unchanged. For example, 3.4999999999 becomes
    // 3.5 here and then rounds to 4.
    if (std::fabs(x) < 1e9L)
        x = std::round(x * 1e9L) / 1e9L;
    return roundHalfAway(x);
}

QString signedText(int v)
{
    return v >= 0 ? QLatin1Char('+') + QString::number(v) : QString::number(v);
}

QString factorText(float f)
{
    const double d = f;
    const double r = std::nearbyint(d); // halves to even
    // A value within 0.0001 of a whole number prints as that whole. The 9.2e18 bound keeps r
    // inside qint64.
    if (std::fabs(d - r) < 0.0001 && std::fabs(r) < 9.2e18)
        return QString::number(qint64(r));
    return QLocale().toString(d, 'f', 2);
}

QString textIf(bool cond, const QString &s)
{
    return cond ? s : QString();
}

int clamp(int x, int lo, int hi)
{
    return std::max(lo, std::min(x, hi));
}

int saturate(long long x)
{
    return int(std::clamp<long long>(x, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int satAdd(int a, long long b)
{
    return saturate(static_cast<long long>(a) + b);
}

} // namespace numbers
