/*
 * Turns interface collisions and arrivals at an edge into patterns for the shared haptic engine.
 */
#include "toolkit/TKHapticEngine.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<TKHapticEngine> TKHapticEngine::sharedInstance() {
    return SharedInstance<TKHapticEngine>::get([] { return std::make_shared<TKHapticEngine>(); });
}

void TKImpactFeedbackGenerator::impactOccurred() {
    TKHapticEngine::sharedInstance()->playPattern("impact." + std::to_string(_style));
}

// Plays only on arrival: with a distance of 100, positions 0, 50, 100, 120 play once, at 100. The
// starting 0 is silent because _atEdge begins true.
void TKEdgeFeedbackBehavior::positionUpdated(double position) {
    const bool atEdge = position <= 0 || position >= _distance;
    if (atEdge && !_atEdge) {
        TKHapticEngine::sharedInstance()->playPattern("edge");
    }
    _atEdge = atEdge;
}
