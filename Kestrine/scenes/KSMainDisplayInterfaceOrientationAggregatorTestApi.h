/*
 * Lets tests call the aggregator's private static source search, which compiles only because the
 * aggregator declares this class a friend.
 */
#pragma once

#include "scenes/KSMainDisplayInterfaceOrientationAggregator.h"

// What tests reach inside KSMainDisplayInterfaceOrientationAggregator.
class KSMainDisplayInterfaceOrientationAggregatorTestApi {
public:
    // `sources` is passed on by reference, so the caller's own vector is sorted.
    static decltype(auto)
    highestSourceAtOrBelowAmongSources(double level,
                                       KSMainDisplayInterfaceOrientationAggregator::Sources& sources) {
        return KSMainDisplayInterfaceOrientationAggregator::_highestSourceAtOrBelowAmongSources(level,
                                                                                                sources);
    }
};
