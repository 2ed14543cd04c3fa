#pragma once

#include "hardware/KSSystemGestureManager.h"

// The system gestures of a car display: only the tap that dismisses a car
// banner is one. Requires a car display.
class KSCorvidSystemGestureManager final : public KSSystemGestureManager {
public:
    explicit KSCorvidSystemGestureManager(std::shared_ptr<WKSDisplay> display);

protected:
    bool _shouldEnableSystemGestureWithType(KSSystemGestureType type) const override;
};
