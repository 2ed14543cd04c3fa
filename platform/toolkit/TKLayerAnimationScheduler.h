#pragma once

#include "foundation/Date.h"

#include <memory>
#include <vector>

class RunLoopTimer;
class TKLayer;

// Starts and ends the committed animations of layers on the clock: one
// one-shot timer of the main run loop (in the common modes, so animations end
// while the user drags) waits for the earliest start or end among all of
// them, at its media time exactly. When it fires, every layer tells its
// delegates of what is due then, and the timer is set for the next.
//
// What moves that time (a commit, a change of a layer's begin time, speed or
// time offset, a layer moving in the tree, an animation removed) calls
// setNeedsUpdate(). An animation that is already due when that happens (a
// frozen layer stepped to its end) is told in the next turn, never from inside
// the change. A singleton of the registry; main-thread only.
class TKLayerAnimationScheduler {
public:
    static std::shared_ptr<TKLayerAnimationScheduler> sharedInstance();
    static std::shared_ptr<TKLayerAnimationScheduler> sharedInstanceIfExists();

    TKLayerAnimationScheduler() = default;
    ~TKLayerAnimationScheduler();
    TKLayerAnimationScheduler(const TKLayerAnimationScheduler&) = delete;
    TKLayerAnimationScheduler& operator=(const TKLayerAnimationScheduler&) = delete;

    // Watches the animations of `layer` (held weakly) until it has none.
    void addLayer(const std::shared_ptr<TKLayer>& layer);
    // Sets the timer for the earliest start or end to come.
    void setNeedsUpdate();
    // Whether a watched layer shows an animation that moves with the clock, so
    // that a picture of the screen taken now differs from one taken later.
    bool hasAnimationsInFlight() const;

private:
    void _fire();

    std::vector<std::weak_ptr<TKLayer>> _layers;
    std::shared_ptr<RunLoopTimer> _timer;
    TimeInterval _fireTime = 0;
};
