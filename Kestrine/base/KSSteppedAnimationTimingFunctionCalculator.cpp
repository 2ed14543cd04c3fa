#include "base/KSSteppedAnimationTimingFunctionCalculator.h"

#include "base/KSSteppedAnimationTimingFunction.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKBasicAnimation.h"
#include "toolkit/TKMediaTimingFunction.h"

#include <algorithm>

void KSSteppedAnimationTimingFunctionCalculator::addTimingFunctionWithName(
    const std::shared_ptr<const TKMediaTimingFunction>& timingFunction, const std::string& name) {
    addTimingFunctionWithNameConstrainedToIntervalBetweenAnd(timingFunction, name, 0, 1);
}

void KSSteppedAnimationTimingFunctionCalculator::addTimingFunctionWithNameConstrainedToIntervalBetweenAnd(
    const std::shared_ptr<const TKMediaTimingFunction>& timingFunction, const std::string& name, double start,
    double end) {
    _functionsByName[name] = std::make_shared<KSSteppedAnimationTimingFunction>(timingFunction, start, end);
}

void KSSteppedAnimationTimingFunctionCalculator::addTimingFunctionWithNameFromNormalizedAnimationSettings(
    const std::string& name, const SWAnimationSettings& settings) {
    // The curve an animation made from these settings would run with; a
    // spring has none and runs linearly here.
    std::shared_ptr<const TKMediaTimingFunction> function =
        SWUIAnimationFactory::animationForSettings(settings)->timingFunction();
    if (!function) {
        function = TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameLinear);
    }
    addTimingFunctionWithNameConstrainedToIntervalBetweenAnd(function, name, settings.delay(), settings.duration());
}

std::vector<std::string> KSSteppedAnimationTimingFunctionCalculator::timingFunctionNames() const {
    std::vector<std::string> names;
    for (const auto& [name, function] : _functionsByName) {
        names.push_back(name);
    }
    return names;
}

void KSSteppedAnimationTimingFunctionCalculator::setPercentComplete(double percentComplete) {
    _percentComplete = std::clamp(percentComplete, 0.0, 1.0);
}

double KSSteppedAnimationTimingFunctionCalculator::valueForFunctionWithName(const std::string& name) const {
    const auto found = _functionsByName.find(name);
    if (found == _functionsByName.end()) {
        KSLogCommon().error("No stepped timing function named \"%@\"", name);
        return 0;
    }
    return found->second->valueAtPercentage(_percentComplete);
}
