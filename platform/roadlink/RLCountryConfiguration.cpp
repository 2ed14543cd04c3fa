/*
 * Keeps one shared answer and the blocks waiting on it; blocks stay registered and run again at
 * every set, even when the answer is the same.
 */
#include "roadlink/RLCountryConfiguration.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<RLCountryConfiguration> RLCountryConfiguration::sharedInstance() {
    return SharedInstance<RLCountryConfiguration>::get(
        [] { return std::make_shared<RLCountryConfiguration>(); });
}

void RLCountryConfiguration::requestUpdateWithCompletion(std::function<void()> block) {
    if (block) {
        _updateBlocks.push_back(std::move(block));
    }
}

void RLCountryConfiguration::setCarIntegrationSupported(bool supported) {
    _supported = supported;
    // Runs over a copy, because a block may register another and so reallocate the vector during
    // the loop. The newcomer first runs at the next set.
    const auto blocks = _updateBlocks;
    for (const auto& block : blocks) {
        block();
    }
}
