#pragma once

#include "toolkit/TKStatusBarData.h"

#include <cstdint>

class KSStatusBarStateAggregator;

// A posting observer of the status-bar state aggregator (a status-bar state
// provider): it hears every batch of changes, item by item, in this order.
class KSStatusBarStateAggregatorPosting {
public:
    virtual ~KSStatusBarStateAggregatorPosting() = default;
    // A batch starts.
    virtual void statusBarStateAggregatorDidStartPost(KSStatusBarStateAggregator& aggregator) = 0;
    // An item's rule ran; `updates` says whether its data changed.
    virtual void statusBarStateAggregatorDidVisitItemWithUpdatesToData(KSStatusBarStateAggregator& aggregator,
                                                                       int item, bool updates,
                                                                       const TKStatusBarData& data) = 0;
    // Data outside the items changed (the tethering count).
    virtual void statusBarStateAggregatorDidUpdateNonItemData(KSStatusBarStateAggregator& aggregator,
                                                              const TKStatusBarData& data) = 0;
    // The batch is complete; `data` is the aggregator's current record.
    virtual void statusBarStateAggregatorDidFinishPostWithDataActions(KSStatusBarStateAggregator& aggregator,
                                                                      const TKStatusBarData& data,
                                                                      std::uint32_t actions) = 0;
};
