#include "statusbar/KSStatusBarStateAggregator.h"

#include "core/KSLog.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSLoggingSubsystem.h"

#include <array>
#include <string_view>

namespace {

constexpr int kItemCount = TKStatusBarData::kItemCount;

// The items the aggregator knows, by number; empty for the numbers it has no rule for.
constexpr std::array<std::string_view, kItemCount> kItemLogNames = {
    "time", "quietMode", "airplaneMode", "signalStrength", "service", "personName", "dataNetwork", "",
    "battery", "batteryPercent", "notCharging", "bluetoothBattery", "bluetooth", "tty", "alarm", "",
    "", "location", "rotationLock", "", "screenMirroring", "assistant", "roadlink", "",
    "vpn", "callForwarding", "activity", "thermalColor", "", "", "", "lock", "", ""};

bool isItem(int item) {
    return item >= 0 && item < kItemCount;
}

// Items whose number is known but which the aggregator never turns on.
bool isIgnoredItem(int item) {
    return item == 15 || item == 19 || item == 28;
}

// Items without a rule of their own: asking to update them is a caller's mistake.
bool isUnknownItem(int item) {
    return !isItem(item) || item == 7 || item == 16 || item == 23 || item == 29 || item == 30 || item == 31;
}

} // namespace

std::shared_ptr<KSStatusBarStateAggregator> KSStatusBarStateAggregator::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSStatusBarStateAggregator>::get(
        [] { return std::make_shared<KSStatusBarStateAggregator>(); });
}

std::shared_ptr<KSStatusBarStateAggregator> KSStatusBarStateAggregator::sharedInstanceIfExists() {
    return SharedInstance<KSStatusBarStateAggregator>::ifExists();
}

KSStatusBarStateAggregator::KSStatusBarStateAggregator() = default;

std::string KSStatusBarStateAggregator::itemLogName(int item) {
    if (isItem(item) && !kItemLogNames[static_cast<std::size_t>(item)].empty()) {
        return std::string(kItemLogNames[static_cast<std::size_t>(item)]);
    }
    return "(" + std::to_string(item) + ")";
}

void KSStatusBarStateAggregator::_assertNotNotifying(const char* function) const {
    KS_ASSERT(!_notifyingPostObservers,
              std::string("calls to ") + function + " are not allowed from within observer notifications");
}

void KSStatusBarStateAggregator::beginCoalescentBlock() {
    KS_ASSERT_MAIN_THREAD();
    _assertNotNotifying(__func__);
    if (_coalescentBlockDepth++ == 0) {
        _postObservers.enumerate(
            [this](KSStatusBarStateAggregatorPosting& observer) { observer.statusBarStateAggregatorDidStartPost(*this); });
    }
}

void KSStatusBarStateAggregator::endCoalescentBlock() {
    KS_ASSERT_MAIN_THREAD();
    _assertNotNotifying(__func__);
    if (_coalescentBlockDepth == 0) {
        KSLogCommon().error("Ending a status bar coalescing block that was never begun.");
        return;
    }
    if (--_coalescentBlockDepth > 0) {
        return;
    }
    _notifyingPostObservers = true;
    _postObservers.enumerate([this](KSStatusBarStateAggregatorPosting& observer) {
        for (int item = 0; item < kItemCount; ++item) {
            const std::uint64_t state = _itemPostState[static_cast<std::size_t>(item)];
            if (state != Untouched) {
                observer.statusBarStateAggregatorDidVisitItemWithUpdatesToData(*this, item, state == Updated, _data);
            }
        }
        if (_nonItemDataChanged) {
            observer.statusBarStateAggregatorDidUpdateNonItemData(*this, _data);
        }
        observer.statusBarStateAggregatorDidFinishPostWithDataActions(*this, _data, _actions);
    });
    _itemPostState.fill(Untouched);
    _nonItemDataChanged = false;
    _actions = 0;
    _notifyingPostObservers = false;
}

void KSStatusBarStateAggregator::addPostingObserver(const std::shared_ptr<KSStatusBarStateAggregatorPosting>& observer) {
    KS_ASSERT_MAIN_THREAD();
    _assertNotNotifying(__func__);
    if (!observer || _postObservers.contains(observer)) {
        return;
    }
    _postObservers.add(observer);
    if (_hasPostedOnce) {
        // A late observer hears the whole record as one batch of its own.
        observer->statusBarStateAggregatorDidStartPost(*this);
        for (int item = 0; item < kItemCount; ++item) {
            observer->statusBarStateAggregatorDidVisitItemWithUpdatesToData(*this, item, true, _data);
        }
        observer->statusBarStateAggregatorDidUpdateNonItemData(*this, _data);
        if (!isCoalescing()) {
            observer->statusBarStateAggregatorDidFinishPostWithDataActions(*this, _data, _actions);
        }
        return;
    }
    // The first full post: every item is delivered as updated.
    if (isCoalescing()) {
        observer->statusBarStateAggregatorDidStartPost(*this);
    }
    beginCoalescentBlock();
    for (int item = 0; item < kItemCount; ++item) {
        updateStatusBarItem(item);
        _notifyItemChanged(item);
    }
    _hasPostedOnce = true;
    endCoalescentBlock();
}

void KSStatusBarStateAggregator::removePostingObserver(const KSStatusBarStateAggregatorPosting* observer) {
    KS_ASSERT_MAIN_THREAD();
    _assertNotNotifying(__func__);
    _postObservers.remove(observer);
}

void KSStatusBarStateAggregator::updateStatusBarItem(int item) {
    KS_ASSERT_MAIN_THREAD();
    if (isUnknownItem(item)) {
        KSLogCommon().debug("*** [KSStatusBarStateAggregator] cannot update unknown status bar item (%i)", item);
        return;
    }
    if (isIgnoredItem(item)) {
        return;
    }
    // Each item's rule runs here, inside one block; rules keep the record
    // current through the primitives below.
    beginCoalescentBlock();
    endCoalescentBlock();
}

void KSStatusBarStateAggregator::_tickRefCount(std::int64_t& count, bool up,
                                               const std::function<void(bool)>& transition) {
    if (up) {
        if (count++ == 0) {
            transition(true);
        }
    } else if (count > 0) {
        if (count-- == 1) {
            transition(false);
        }
    }
}

void KSStatusBarStateAggregator::setShowsActivityIndicatorEverywhere(bool shows) {
    _tickRefCount(_activityIndicatorEverywhereCount, shows, [this](bool) { updateStatusBarItem(26); });
}

void KSStatusBarStateAggregator::setShowsSyncActivityIndicator(bool shows) {
    _tickRefCount(_syncActivityIndicatorCount, shows, [this](bool) { updateStatusBarItem(26); });
}

void KSStatusBarStateAggregator::sendStatusBarActions(std::uint32_t actions) {
    _requestActions(actions);
}

bool KSStatusBarStateAggregator::_setItemEnabled(int item, bool enabled) {
    if (!isItem(item)) {
        return false;
    }
    std::uint8_t& flag = _data.itemIsEnabled[item];
    const bool changed = (flag != 0) != enabled;
    flag = enabled ? 1 : 0;
    _postItemWithState(item, changed ? Updated : Visited);
    if (changed) {
        KSLogCommon().log("%@abling %{public}@", enabled ? "en" : "dis", itemLogName(item));
    }
    return changed;
}

void KSStatusBarStateAggregator::_notifyItemChanged(int item) {
    _postItemWithState(item, Updated);
}

void KSStatusBarStateAggregator::_postItemWithState(int item, std::uint64_t state) {
    if (!isItem(item)) {
        return;
    }
    beginCoalescentBlock();
    _itemPostState[static_cast<std::size_t>(item)] |= state;
    endCoalescentBlock();
}

void KSStatusBarStateAggregator::_notifyNonItemDataChanged() {
    beginCoalescentBlock();
    _nonItemDataChanged = true;
    endCoalescentBlock();
}

void KSStatusBarStateAggregator::_requestActions(std::uint32_t actions) {
    if ((actions & ~_actions) == 0) {
        return;
    }
    beginCoalescentBlock();
    _actions |= actions;
    endCoalescentBlock();
}
