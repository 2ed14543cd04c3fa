#include "toolkit/TKImpactFeedbackBehavior.h"

#include "toolkit/TKHapticEngine.h"

#include <algorithm>
#include <cmath>
#include <string>

void TKImpactFeedbackBehavior::impactOccurredWithIntensity(double intensity) {
    const double weight = std::isnan(intensity) ? 0 : std::clamp(intensity, 0.0, 1.0);
    TKHapticEngine::sharedInstance()->playPattern("impact.behavior." + std::to_string(std::lround(weight * 100)));
}
