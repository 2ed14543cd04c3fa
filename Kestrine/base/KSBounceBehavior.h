#pragma once

#include "toolkit/TKDynamicBehavior.h"

#include "graphics/Geometry.h"

#include <memory>

class TKAttachmentBehavior;
class TKCollisionBehavior;
class TKDynamicItem;
class TKDynamicItemBehavior;
class TKEdgeFeedbackBehavior;
class TKGravityBehavior;

// A panel falling onto its resting place: gravity along y, a floor and a
// ceiling ("BottomCollisionBoundary", "TopCollisionBoundary") made from the
// target frame grown by the boundary insets, and the panel's material. Each
// landing on the floor ends the feedback behaviour's interaction at its far
// end, which plays the landing haptic. One item; main thread only.
class KSBounceBehavior final : public TKDynamicBehavior {
public:
    static constexpr const char* kTopBoundaryIdentifier = "TopCollisionBoundary";
    static constexpr const char* kBottomBoundaryIdentifier = "BottomCollisionBoundary";
    // The strongest upward push when gravity is taken away past midway.
    static constexpr double kMaximumMidwayPush = -1600;

    KSBounceBehavior(std::shared_ptr<TKDynamicItem> item, const Rect& targetFrame,
                     std::weak_ptr<TKEdgeFeedbackBehavior> feedbackBehavior = {});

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

    // A kick upwards at `velocity()`, with gravity back on and no drag.
    void bounce();
    // A drag: the item hangs from an anchor that follows the finger's y.
    void initiateInteractionFromPoint(const Point& point);
    void updateInteractionWithPoint(const Point& point);
    // Ends a drag and sets the item going: with `removingGravityAtMidway` and
    // the item risen past half its height, gravity goes and the item is
    // pushed up at least as fast as kMaximumMidwayPush; otherwise it gets the
    // y velocity, assisted (see assistedVelocity).
    void finishInteractionWithVelocityRemovingGravityAtMidway(const Point& velocity,
                                                              bool removingGravityAtMidway);
    // An upward y velocity between the two assist velocities (both scaled by
    // the share of the way still to go) gains the scaled assistance; any
    // other is kept.
    double assistedVelocity(double velocity) const;
    // A drag runs and the item neither rests nor has risen out of its frame.
    bool isActive() const;
    bool isDragging() const { return _draggingBehavior != nullptr; }

private:
    void _rebuildBoundaries();
    void _beginInteraction();
    // The item's top relative to its resting top, and the share of its
    // height it still has to rise through to leave.
    double _originY() const;
    double _percentRemaining() const;

    std::shared_ptr<TKDynamicItem> _item;
    Rect _targetFrame;
    std::shared_ptr<TKGravityBehavior> _gravityBehavior;
    std::shared_ptr<TKCollisionBehavior> _collisionBehavior;
    std::shared_ptr<TKDynamicItemBehavior> _itemBehavior;
    std::shared_ptr<TKAttachmentBehavior> _draggingBehavior;
    std::weak_ptr<TKEdgeFeedbackBehavior> _feedbackBehavior;
    EdgeInsets _boundaryInsets{-10000, -1, 0, -1};
    double _gravity = 0;
    double _velocity = 600;
    double _minVelocityToAssist = 0;
    double _maxVelocityToAssist = 0;
    double _maxVelocityAssistance = 0;
};
