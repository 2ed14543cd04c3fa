#pragma once

#include "toolkit/TKDynamicBehavior.h"

#include "graphics/Geometry.h"

// A push on its items along a direction. A magnitude of 1 gives an item of
// mass 1 (TKDynamicAnimator::massForItem) 100 points per second: at once and
// only once after each activation in instantaneous mode, every second in
// continuous mode. Inactive pushes do nothing.
class TKPushBehavior final : public TKDynamicBehavior {
public:
    static constexpr double kPointsPerSecondPerMagnitude = 100;

    enum class Mode { Continuous = 0, Instantaneous = 1 };

    TKPushBehavior(ItemList items, Mode mode) : _items(std::move(items)), _mode(mode) {}

    ItemList items() const override { return _items; }
    Mode mode() const { return _mode; }
    // A vector whose length is the magnitude.
    const Point& pushDirection() const { return _pushDirection; }
    void setPushDirection(const Point& direction) { _pushDirection = direction; }
    // Keeps the direction, or pushes straight down from nothing.
    void setMagnitude(double magnitude);
    double magnitude() const;
    bool active() const { return _active; }
    // Activating an instantaneous push pushes once more.
    void setActive(bool active);

    void _applyForInterval(TKDynamicAnimator& animator, double interval) override;

private:
    ItemList _items;
    Mode _mode;
    Point _pushDirection{0, 0};
    bool _active = false;
    bool _pushed = false;
};
