#pragma once

#include "toolkit/TKAnimatableValue.h"

#include "foundation/Object.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TKView;

// What a view does as the device tilts: for the viewer's offset (each axis
// from -1 to 1, 0 at rest) the values relative to its own that its key paths
// take. A view holds its effects through TKMotionEffects.
class TKMotionEffect : public Object {
public:
    using RelativeValues = std::vector<std::pair<std::string, TKAnimatableValue>>;

    virtual RelativeValues keyPathsAndRelativeValuesForViewerOffset(const Point& viewerOffset) const = 0;
};

// One key path moved along one tilt axis: from the minimum relative value
// with the device tilted fully one way to the maximum the other way.
class TKInterpolatingMotionEffect final : public TKMotionEffect {
public:
    enum class Type { TiltAlongHorizontalAxis, TiltAlongVerticalAxis };

    TKInterpolatingMotionEffect(std::string keyPath, Type type) : _keyPath(std::move(keyPath)), _type(type) {}

    const std::string& keyPath() const { return _keyPath; }
    Type type() const { return _type; }
    const TKAnimatableValue& minimumRelativeValue() const { return _minimumRelativeValue; }
    void setMinimumRelativeValue(TKAnimatableValue value) { _minimumRelativeValue = std::move(value); }
    const TKAnimatableValue& maximumRelativeValue() const { return _maximumRelativeValue; }
    void setMaximumRelativeValue(TKAnimatableValue value) { _maximumRelativeValue = std::move(value); }

    // Nothing until both ends are set.
    RelativeValues keyPathsAndRelativeValuesForViewerOffset(const Point& viewerOffset) const override;

private:
    std::string _keyPath;
    Type _type;
    TKAnimatableValue _minimumRelativeValue;
    TKAnimatableValue _maximumRelativeValue;
};
