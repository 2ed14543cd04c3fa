#pragma once

#include "graphics/Geometry.h"

#include <cstddef>
#include <functional>
#include <string>

// The named timing curves of animations, and the custom cubic Bézier curve.
enum class SWTimingFunctionName { Default, Linear, EaseIn, EaseOut, EaseInEaseOut, Custom };

// The timing curve of an animation: a cubic Bézier curve from (0, 0) to
// (1, 1) through two control points, under a name. The named curves carry
// their standard control points; evaluating a curve is the animation
// system's business, this is only the record that travels with the settings.
struct SWTimingFunction {
    SWTimingFunctionName name = SWTimingFunctionName::Linear;
    Point controlPoint1;
    Point controlPoint2;

    // The curve of that name; Custom gives the linear curve's points under the name Custom.
    static SWTimingFunction functionWithName(SWTimingFunctionName name);
    static SWTimingFunction functionWithControlPoints(Point controlPoint1, Point controlPoint2);

    // "easeInEaseOut", or for a custom curve "custom({0.1, 0}, {0.2, 1})".
    std::string description() const;
    friend bool operator==(const SWTimingFunction&, const SWTimingFunction&) = default;
};

template <>
struct std::hash<SWTimingFunction> {
    std::size_t operator()(const SWTimingFunction& function) const noexcept;
};
