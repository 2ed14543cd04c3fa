#pragma once

#include "toolkit/TKDynamicBehavior.h"

#include "graphics/Geometry.h"

// Accelerates its items along a direction: a magnitude of 1 is 1000 points
// per second squared. Down (0, 1) by default.
class TKGravityBehavior final : public TKDynamicBehavior {
public:
    static constexpr double kPointsPerSecondSquared = 1000;

    explicit TKGravityBehavior(ItemList items) : _items(std::move(items)) {}

    ItemList items() const override { return _items; }
    const Point& gravityDirection() const { return _gravityDirection; }
    void setGravityDirection(const Point& direction) { _gravityDirection = direction; }
    double magnitude() const;
    void setMagnitude(double magnitude);

    void _applyForInterval(TKDynamicAnimator& animator, double interval) override;

private:
    ItemList _items;
    Point _gravityDirection{0, 1};
};
