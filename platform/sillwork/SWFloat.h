#pragma once

#include <cfloat>

// Comparisons of floating-point values that tolerate the error arithmetic
// leaves behind. Two values are equal when they differ by less than
// SWFloatEpsilon (absolute: the gap between 1 and the next single-precision
// float, about 1.19e-7); otherwise one is greater. Exactly one of less,
// equal and greater holds for any two finite values.
constexpr double SWFloatEpsilon = FLT_EPSILON;

bool SWFloatEqualToFloat(double a, double b);
bool SWFloatGreaterThanFloat(double a, double b);
bool SWFloatGreaterThanOrEqualToFloat(double a, double b);
bool SWFloatLessThanFloat(double a, double b);
bool SWFloatLessThanOrEqualToFloat(double a, double b);
bool SWFloatIsZero(double value);
bool SWFloatIsOne(double value);

// Rounding to the pixel grid of a screen of `scale` pixels per point (see
// RoundToScale in graphics): at scale 2, 0.3 rounds to 0.5. A scale that is
// not a positive finite number (0 included) rounds to whole points.
double SWFloatRoundForScale(double value, double scale);
double SWFloatFloorForScale(double value, double scale);
double SWFloatCeilForScale(double value, double scale);
