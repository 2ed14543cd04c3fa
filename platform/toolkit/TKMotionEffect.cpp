/*
 * Maps the viewer's offset along one axis to a value between two relative values, or to nothing if
 * either is unset.
 */
#include "toolkit/TKMotionEffect.h"

#include <algorithm>

TKMotionEffect::RelativeValues
TKInterpolatingMotionEffect::keyPathsAndRelativeValuesForViewerOffset(const Point& viewerOffset) const {
    if (_minimumRelativeValue.isNone() || _maximumRelativeValue.isNone()) {
        return {};
    }
    const double offset = _type == Type::TiltAlongHorizontalAxis ? viewerOffset.x : viewerOffset.y;
    // An offset of 0.5 gives 0.75.
    const double fraction = (std::clamp(offset, -1.0, 1.0) + 1) / 2;
    return {{_keyPath, TKAnimatableValue::interpolate(_minimumRelativeValue, _maximumRelativeValue, fraction)}};
}
