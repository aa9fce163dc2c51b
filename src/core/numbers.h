#pragma once

// The number routines the calculators and the fight tracker share: rounding
// as the game's tables round, signed modifier texts, factor texts and sums
// that stay inside the int range.

#include <QString>

namespace numbers {

// Rounds half away from zero (2.5 -> 3, -2.5 -> -3); saturates at the int range.
int roundHalfAway(long double x);

// roundHalfAway for a value that decimal factors made (1.2, 0.7, ...). In
// binary such a product can fall a hair below a true half (5 x 0.7 gives
// 3.4999...), so it is first taken to nine decimal places.
int roundHalfAwayDecimal(long double x);

// The number with its sign; zero reads "+0".
QString signedText(int v);

// A whole factor as a whole number ("2"), any other with two decimals in the
// user's number format ("0,67").
QString factorText(float f);

// s when cond, else "".
QString textIf(bool cond, const QString &s);

// max(lo, min(x, hi)); lo when lo > hi.
int clamp(int x, int lo, int hi);

// x held inside the int range.
int saturate(long long x);

// a + b held inside the int range.
int satAdd(int a, long long b);

} // namespace numbers
