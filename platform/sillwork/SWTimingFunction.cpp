/*
 * Builds, prints and hashes the records that describe animation timing curves. The name takes part
 * in equality and in the hash, so a named curve and a custom one with the same control points stay
 * different records.
 */
#include "sillwork/SWTimingFunction.h"

#include "sillwork/SWHashBuilder.h"

SWTimingFunction SWTimingFunction::functionWithName(SWTimingFunctionName name) {
    switch (name) {
    case SWTimingFunctionName::Default:
        return {name, {0.25, 0.1}, {0.25, 1}};
    case SWTimingFunctionName::EaseIn:
        return {name, {0.42, 0}, {1, 1}};
    case SWTimingFunctionName::EaseOut:
        return {name, {0, 0}, {0.58, 1}};
    case SWTimingFunctionName::EaseInEaseOut:
        return {name, {0.42, 0}, {0.58, 1}};
    // Both share the straight line returned below. With control points at the two ends, x and y
    // are equal all along the curve: at t = 0.25 both are 0.15625.
    case SWTimingFunctionName::Linear:
    case SWTimingFunctionName::Custom:
        break;
    }
    return {name, {0, 0}, {1, 1}};
}

SWTimingFunction SWTimingFunction::functionWithControlPoints(Point controlPoint1, Point controlPoint2) {
    return {SWTimingFunctionName::Custom, controlPoint1, controlPoint2};
}

std::string SWTimingFunction::description() const {
    switch (name) {
    case SWTimingFunctionName::Default:
        return "default";
    case SWTimingFunctionName::Linear:
        return "linear";
    case SWTimingFunctionName::EaseIn:
        return "easeIn";
    case SWTimingFunctionName::EaseOut:
        return "easeOut";
    case SWTimingFunctionName::EaseInEaseOut:
        return "easeInEaseOut";
    case SWTimingFunctionName::Custom:
        break;
    }
    // Only the custom form prints its points; under another name the points are left out, even if
    // they were changed by hand.
    return "custom(" + controlPoint1.description() + ", " + controlPoint2.description() + ")";
}

// Uses the same three fields as the defaulted ==, so equal records hash alike.
std::size_t std::hash<SWTimingFunction>::operator()(const SWTimingFunction& function) const noexcept {
    return SWHashBuilder()
        .appendInteger(static_cast<std::int64_t>(function.name))
        .appendPoint(function.controlPoint1)
        .appendPoint(function.controlPoint2)
        .hash();
}
