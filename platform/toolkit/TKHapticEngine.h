#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>
#include <vector>

// The device's haptic engine. The simulated device has no motor: every
// pattern played is kept, in order, for tests and the control channel. A
// singleton of the registry; main thread only.
class TKHapticEngine final : public Object {
public:
    static std::shared_ptr<TKHapticEngine> sharedInstance();

    void playPattern(std::string pattern) { _played.push_back(std::move(pattern)); }
    const std::vector<std::string>& playedPatterns() const { return _played; }

private:
    std::vector<std::string> _played;
};

// A tap of the haptic engine for a collision in the interface, of a given
// weight (style; 0 light, 1 medium, 2 heavy). Plays "impact.<style>".
class TKImpactFeedbackGenerator final : public Object {
public:
    explicit TKImpactFeedbackGenerator(long style) : _style(style) {}

    long style() const { return _style; }
    void impactOccurred();

private:
    long _style;
};

// The haptics of something the finger pulls towards an edge, as of a sheet
// pulled down the screen: positions run from 0 to `distance`. Reaching
// either end from inside plays "edge"; so does a landing at the far end
// reported after the finger has let go.
class TKEdgeFeedbackBehavior final : public Object {
public:
    explicit TKEdgeFeedbackBehavior(double distance) : _distance(distance) {}

    double distance() const { return _distance; }
    void setDistance(double distance) { _distance = distance; }
    bool isInteracting() const { return _interacting; }

    void userInteractionStarted() { _interacting = true; }
    void userInteractionEnded() { _interacting = false; }
    void userInteractionCancelled() { _interacting = false; }
    void positionUpdated(double position);

private:
    double _distance;
    bool _interacting = false;
    bool _atEdge = true;
};
