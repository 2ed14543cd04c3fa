#pragma once

#include "statusbar/KSStatusBarStateAggregatorPosting.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "toolkit/TKStatusBarData.h"

#include <array>
#include <cstdint>
#include <memory>

class KSStatusBarStateProvider;

// Hears the records a status-bar state provider posts.
class KSStatusBarStateObserver {
public:
    virtual ~KSStatusBarStateObserver() = default;
    virtual void statusBarStateProviderDidPostStatusBarDataWithActions(KSStatusBarStateProvider& provider,
                                                                       const TKStatusBarData& data,
                                                                       std::uint32_t actions) = 0;
    virtual void statusBarStateProviderDidChangeDoubleHeightStatusStringForStyle(KSStatusBarStateProvider&, long) {}
};

// Turns the aggregator's batches into complete records for one status bar and
// posts a record to its observers only when something that bar shows changed.
// Subclasses decide which visits count and compose the record. Main thread only.
class KSStatusBarStateProvider : public Object, public KSStatusBarStateAggregatorPosting {
public:
    KSStatusBarStateProvider() = default;
    ~KSStatusBarStateProvider() override;
    // Joins the aggregator, which replays its record to the provider.
    void startObservingAggregator();

    void addStatusBarStateObserver(const std::shared_ptr<KSStatusBarStateObserver>& observer);
    void removeStatusBarStateObserver(const KSStatusBarStateObserver* observer);

    // What the provider would post now.
    TKStatusBarData statusBarData() const;
    // The provider's own batch; neither may be called from within a post.
    void beginCoalescentBlock();
    void endCoalescentBlock();
    // Asks whether the item's state now differs for this bar.
    void updateStatusBarItem(int item);

    void statusBarStateAggregatorDidStartPost(KSStatusBarStateAggregator& aggregator) override;
    void statusBarStateAggregatorDidVisitItemWithUpdatesToData(KSStatusBarStateAggregator& aggregator, int item,
                                                               bool updates, const TKStatusBarData& data) override;
    void statusBarStateAggregatorDidUpdateNonItemData(KSStatusBarStateAggregator& aggregator,
                                                      const TKStatusBarData& data) override;
    void statusBarStateAggregatorDidFinishPostWithDataActions(KSStatusBarStateAggregator& aggregator,
                                                              const TKStatusBarData& data,
                                                              std::uint32_t actions) override;

protected:
    virtual bool _shouldPostForVisitedItemWithUpdatesToAggregatorData(int, bool updates, const TKStatusBarData&) {
        return updates;
    }
    virtual bool _shouldPostForUpdatesToNonItemData(const TKStatusBarData&) { return true; }
    virtual void _composePostDataFromAggregatorData(TKStatusBarData&) const {}
    virtual void _composePostActionsFromAggregatorActions(std::uint32_t&) const {}

private:
    void _assertNotPosting(const char* function) const;
    void _markItemNeedsPost(int item);

    ObserverList<KSStatusBarStateObserver> _stateObservers;
    TKStatusBarData _aggregatorData{};
    std::uint32_t _aggregatorActions = 0;
    TKStatusBarData _lastPost{};
    int _coalescentBlockDepth = 0;
    bool _posting = false;
    bool _observingAggregator = false;
    std::array<bool, TKStatusBarData::kItemCount> _itemNeedsPost{};
    bool _anyItemNeedsPost = false;
    bool _nonItemDataNeedsPost = false;
    std::vector<long> _stylesWithDetailUpdates;

protected:
    void _didChangeDoubleHeightStatusStringForStyle(long style);
};
