#pragma once

#include "statusbar/KSStatusBarStateAggregatorPosting.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Records the batches an aggregator posts: the items each carried as updated,
// the action bits and the non-item notices.
class KSStatusBarBatchObserver final : public KSStatusBarStateAggregatorPosting {
public:
    void statusBarStateAggregatorDidStartPost(KSStatusBarStateAggregator&) override {}
    void statusBarStateAggregatorDidVisitItemWithUpdatesToData(KSStatusBarStateAggregator&, int item, bool updates,
                                                               const TKStatusBarData&) override {
        if (updates) {
            pending.push_back(item);
        }
    }
    void statusBarStateAggregatorDidUpdateNonItemData(KSStatusBarStateAggregator&, const TKStatusBarData&) override {
        ++nonItemPosts;
    }
    void statusBarStateAggregatorDidFinishPostWithDataActions(KSStatusBarStateAggregator&, const TKStatusBarData&,
                                                              std::uint32_t postedActions) override {
        batches.push_back(pending);
        pending.clear();
        actions |= postedActions;
    }
    // Whether any batch since the last clear updated `item`.
    bool updated(int item) const {
        return std::any_of(batches.begin(), batches.end(), [&](const std::vector<int>& batch) {
            return std::find(batch.begin(), batch.end(), item) != batch.end();
        });
    }
    void clear() {
        batches.clear();
        actions = 0;
        nonItemPosts = 0;
    }

    std::vector<int> pending;
    std::vector<std::vector<int>> batches;
    std::uint32_t actions = 0;
    int nonItemPosts = 0;
};
