#include "sillwork/SWInterval.h"

#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWFloat.h"

#include <algorithm>
#include <cmath>

std::string SWInterval::description() const {
    return (startInclusive ? "[" : "(") + SWDescriptionBuilder::stringForDouble(start) + ", " +
           SWDescriptionBuilder::stringForDouble(end) + (endInclusive ? "]" : ")");
}

SWIntervalOrdering SWIntervalOrder(const SWInterval& interval) {
    if (SWFloatEqualToFloat(interval.start, interval.end)) {
        return SWIntervalOrdering::Same;
    }
    return interval.start < interval.end ? SWIntervalOrdering::Ascending : SWIntervalOrdering::Descending;
}

double SWIntervalFractionForValue(const SWInterval& interval, double value) {
    if (SWIntervalOrder(interval) == SWIntervalOrdering::Same) {
        return 1;
    }
    return (value - interval.start) / (interval.end - interval.start);
}

double SWIntervalValueForFraction(const SWInterval& interval, double fraction) {
    return interval.start + fraction * (interval.end - interval.start);
}

double SWIntervalClip(const SWInterval& interval, double value) {
    bool ascending = interval.start <= interval.end;
    double low = ascending ? interval.start : interval.end;
    double high = ascending ? interval.end : interval.start;
    double insideLow = (ascending ? interval.startInclusive : interval.endInclusive) ? low : std::nextafter(low, high);
    double insideHigh = (ascending ? interval.endInclusive : interval.startInclusive) ? high : std::nextafter(high, low);
    // An interval too short to have an inside keeps its ends.
    if (insideLow <= insideHigh) {
        low = insideLow;
        high = insideHigh;
    }
    if (std::isnan(value)) {
        value = interval.start;
    }
    return std::clamp(value, low, high);
}

double SWIntervalSubIntervalValueForValue(const SWInterval& interval, const SWInterval& subInterval,
                                          const SWInterval& outputInterval, double value) {
    double clipped = SWIntervalClip(subInterval, SWIntervalClip(interval, value));
    return SWIntervalValueForFraction(outputInterval, SWIntervalFractionForValue(subInterval, clipped));
}
