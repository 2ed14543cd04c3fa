/*
 * Empties the list before running it, so steps may queue more.
 */
#include "cover/KSDeferredWorkBuilder.h"

void KSDeferredWorkBuilder::perform() {
    const std::vector<Step> steps = std::move(_steps);
    _steps.clear();
    for (const auto& step : steps) {
        step();
    }
}
