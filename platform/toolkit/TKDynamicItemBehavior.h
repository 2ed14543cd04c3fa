#pragma once

#include "toolkit/TKDynamicBehavior.h"

#include "graphics/Geometry.h"

#include <map>

// The material of its items: its density (what pushes and springs move),
// how much speed a collision gives back
// (elasticity, 0 to 1), how much each second of motion takes away
// (resistance: the velocity is divided by 1 + resistance × the step), and
// velocities added once, at the next step. Friction is kept for the
// collisions that slide along a boundary; the horizontal and vertical
// boundaries here only reflect.
class TKDynamicItemBehavior final : public TKDynamicBehavior {
public:
    explicit TKDynamicItemBehavior(ItemList items) : _items(std::move(items)) {}

    ItemList items() const override { return _items; }
    double elasticity() const { return _elasticity; }
    void setElasticity(double elasticity) { _elasticity = elasticity; }
    double friction() const { return _friction; }
    void setFriction(double friction) { _friction = friction; }
    // Mass per 10,000 square points of the item's bounds (1 by default).
    double density() const { return _density; }
    void setDensity(double density) { _density = density; }
    double resistance() const { return _resistance; }
    void setResistance(double resistance) { _resistance = resistance; }
    void addLinearVelocityForItem(const Point& velocity, const TKDynamicItem& item);

    void _applyForInterval(TKDynamicAnimator& animator, double interval) override;

private:
    ItemList _items;
    double _elasticity = 0;
    double _friction = 0;
    double _resistance = 0;
    double _density = 1;
    std::map<const TKDynamicItem*, Point> _pendingVelocities;
};
