#pragma once

#include "foundation/Object.h"

// The haptic of a collision that the interface may arm before it happens, as
// a press held on an icon does before it completes: while active the engine
// is ready for it. Main thread only.
class TKImpactFeedbackBehavior final : public Object {
public:
    bool isActive() const { return _active; }
    void activate() { _active = true; }
    void deactivate() { _active = false; }

    // Plays the collision at a weight from 0 to 1 (clamped), as the pattern
    // "impact.behavior.<weight in percent>".
    void impactOccurredWithIntensity(double intensity);

private:
    bool _active = false;
};
