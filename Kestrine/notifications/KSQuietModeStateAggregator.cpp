/*
 * Turns two separate server reports into quiet mode flags: one says whether it is enabled, the
 * other whether it is in force. Only a change of the second is announced in process. On connection
 * just the first is requested; the state waits for the server to report it.
 */
#include "notifications/KSQuietModeStateAggregator.h"

#include "foundation/NotificationCenter.h"

namespace {
// The server's override values that mean quiet mode.
constexpr std::uint64_t kOverridesQuietMode = 1;
constexpr std::uint64_t kOverrideStateInForce = 2;
} // namespace

std::shared_ptr<KSQuietModeStateAggregator> KSQuietModeStateAggregator::make() {
    auto aggregator = std::make_shared<KSQuietModeStateAggregator>();
    aggregator->_observer = std::make_shared<TDObserver>();
    aggregator->_observer->setDelegate(aggregator);
    aggregator->_observer->setObserverFeed(TDObserverFeedSettings);
    return aggregator;
}

KSQuietModeStateAggregator::~KSQuietModeStateAggregator() {
    if (_observer) {
        _observer->invalidate();
    }
}

void KSQuietModeStateAggregator::observerNoteAlertBehaviorOverridesChanged(TDObserver&, std::uint64_t overrides) {
    // Compared whole, not as a bit mask: a value of 3 reads as not enabled.
    _quietModeEnabled = overrides == kOverridesQuietMode;
}

void KSQuietModeStateAggregator::observerNoteAlertBehaviorOverrideStateChanged(TDObserver&, std::uint64_t state) {
    auto previous = _quietModeState;
    _quietModeState = state;
    _quietModeEnabledAndActive = state == kOverrideStateInForce;
    // Both fields are already updated here, so listeners read the new state. A repeated value
    // posts nothing, and neither does a first report of 0, which equals the initial value.
    if (state != previous) {
        NotificationCenter::defaultCenter()->post(std::string(KSQuietModeStateChangedNotification),
                                                  sharedFromThis<KSQuietModeStateAggregator>());
    }
}

void KSQuietModeStateAggregator::observerNoteServerConnectionStateChanged(TDObserver& observer, bool connected) {
    if (!connected) {
        return;
    }
    observer.getAlertBehaviorOverridesWithCompletion(
        [this, &observer](std::uint64_t overrides) { observerNoteAlertBehaviorOverridesChanged(observer, overrides); });
}
