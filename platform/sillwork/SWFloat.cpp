#include "sillwork/SWFloat.h"

#include "graphics/Geometry.h"

#include <cmath>

bool SWFloatEqualToFloat(double a, double b) {
    return std::fabs(a - b) < SWFloatEpsilon;
}

bool SWFloatGreaterThanFloat(double a, double b) {
    return a - b >= SWFloatEpsilon;
}

bool SWFloatGreaterThanOrEqualToFloat(double a, double b) {
    return a - b > -SWFloatEpsilon;
}

bool SWFloatLessThanFloat(double a, double b) {
    return SWFloatGreaterThanFloat(b, a);
}

bool SWFloatLessThanOrEqualToFloat(double a, double b) {
    return SWFloatGreaterThanOrEqualToFloat(b, a);
}

bool SWFloatIsZero(double value) {
    return SWFloatEqualToFloat(value, 0);
}

bool SWFloatIsOne(double value) {
    return SWFloatEqualToFloat(value, 1);
}

double SWFloatRoundForScale(double value, double scale) {
    return RoundToScale(value, scale);
}

double SWFloatFloorForScale(double value, double scale) {
    return FloorToScale(value, scale);
}

double SWFloatCeilForScale(double value, double scale) {
    return CeilToScale(value, scale);
}
