#pragma once

#include "toolkit/TKDynamicBehavior.h"

#include "graphics/Geometry.h"

#include <memory>

class TKCollisionBehavior;
class TKDynamicItem;
class TKDynamicItemBehavior;
class TKGravityBehavior;

// A panel falling onto its resting place: gravity along y, a floor and a
// ceiling ("BottomCollisionBoundary", "TopCollisionBoundary") made from the
// target frame grown by the boundary insets, and the panel's material. One
// item; main thread only.
class KSBounceBehavior final : public TKDynamicBehavior {
public:
    static constexpr const char* kTopBoundaryIdentifier = "TopCollisionBoundary";
    static constexpr const char* kBottomBoundaryIdentifier = "BottomCollisionBoundary";
    // The strongest upward push when gravity is taken away past midway.
    static constexpr double kMaximumMidwayPush = -1600;

    KSBounceBehavior(std::shared_ptr<TKDynamicItem> item, const Rect& targetFrame);

    double gravity() const { return _gravity; }
    // A change of direction rebuilds the boundaries.
    void setGravity(double gravity);
    double friction() const;
    void setFriction(double friction);
    double elasticity() const;
    void setElasticity(double elasticity);
    double resistance() const;
    void setResistance(double resistance);
    double velocity() const { return _velocity; }
    void setVelocity(double velocity) { _velocity = velocity; }
    double minVelocityToAssist() const { return _minVelocityToAssist; }
    void setMinVelocityToAssist(double velocity) { _minVelocityToAssist = velocity; }
    double maxVelocityToAssist() const { return _maxVelocityToAssist; }
    void setMaxVelocityToAssist(double velocity) { _maxVelocityToAssist = velocity; }
    double maxVelocityAssistance() const { return _maxVelocityAssistance; }
    void setMaxVelocityAssistance(double assistance) { _maxVelocityAssistance = assistance; }
    const EdgeInsets& boundaryInsets() const { return _boundaryInsets; }
    void setBoundaryInsets(const EdgeInsets& insets);
    Rect collisionRect() const { return _boundaryInsets.insetRect(_targetFrame); }

    // Sets the item going: with `removingGravityAtMidway` and the item past
    // the middle of the collision rectangle, gravity goes and the item is
    // pushed up (at most kMaximumMidwayPush); otherwise it gets the y velocity,
    // assisted between the two assist velocities.
    void finishInteractionWithVelocityRemovingGravityAtMidway(const Point& velocity,
                                                              bool removingGravityAtMidway);
    // The y velocity with the assistance added.
    double assistedVelocity(double velocity) const;

private:
    void _rebuildBoundaries();

    std::shared_ptr<TKDynamicItem> _item;
    Rect _targetFrame;
    std::shared_ptr<TKGravityBehavior> _gravityBehavior;
    std::shared_ptr<TKCollisionBehavior> _collisionBehavior;
    std::shared_ptr<TKDynamicItemBehavior> _itemBehavior;
    EdgeInsets _boundaryInsets{-10000, -1, 0, -1};
    double _gravity = 0;
    double _velocity = 0;
    double _minVelocityToAssist = 0;
    double _maxVelocityToAssist = 0;
    double _maxVelocityAssistance = 0;
};
