#include "statusbar/KSMainStatusBarStateProvider.h"

#include "base/KSDeviceClass.h"
#include "base/KSLoginSessionState.h"
#include "base/KSShellServices.h"
#include "icons/KSModelsHost.h"
#include "statusbar/KSStatusBarHost.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarServer.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kTimeItem = 0;
constexpr int kBatteryItem = 8;
constexpr int kBatteryPercentItem = 9;
constexpr int kNotChargingItem = 10;
constexpr int kActivityItem = 26;
constexpr int kTelephonyAndBluetoothItems[] = {3, 4, 6, 11, 12, 24, 26};

// What the status bar asks of the shell above it (none before the shell starts).
const std::shared_ptr<KSStatusBarHost>& statusBarHost() {
    return KSShellServices::current().statusBar().statusBarHost();
}

bool isUILocked() {
    const auto& host = KSShellServices::current().icons().modelsHost();
    return host && host->isUILocked();
}

bool isLoginSession() {
    const auto& session = KSShellServices::current().base().loginSessionState();
    return session && session->isLoginSession();
}

void checkItem(int item) {
    KS_ASSERT(item >= 0 && item < TKStatusBarData::kItemCount, "Invalid status bar item " + std::to_string(item));
}

} // namespace

std::shared_ptr<KSMainStatusBarStateProvider> KSMainStatusBarStateProvider::create() {
    KS_ASSERT_MAIN_THREAD();
    auto provider = std::make_shared<KSMainStatusBarStateProvider>();
    provider->addStatusBarStateObserver(provider);
    provider->startObservingAggregator();
    return provider;
}

std::shared_ptr<KSMainStatusBarStateProvider> KSStatusBarServices::mainStatusBarStateProvider() {
    return _made(_mainStatusBarStateProvider, &KSMainStatusBarStateProvider::create);
}

void KSMainStatusBarStateProvider::disableStatusBarItemRequestor(int item, const std::shared_ptr<Object>& requestor) {
    checkItem(item);
    KS_PARAMETER_ASSERT(requestor != nullptr && "requestor");
    ++_itemDisabledRequests[static_cast<std::size_t>(item)][requestor];
    _updateDisabledItems();
}

void KSMainStatusBarStateProvider::enableStatusBarItemRequestor(int item, const std::shared_ptr<Object>& requestor) {
    checkItem(item);
    KS_PARAMETER_ASSERT(requestor != nullptr && "requestor");
    auto& requests = _itemDisabledRequests[static_cast<std::size_t>(item)];
    const auto found = requests.find(requestor);
    if (found == requests.end()) {
        return;
    }
    if (--found->second == 0) {
        requests.erase(found);
    }
    _updateDisabledItems();
}

void KSMainStatusBarStateProvider::setTimeCloaked(bool cloaked) {
    _timeCloaked = cloaked;
    _updateDisabledItems();
}

void KSMainStatusBarStateProvider::setAllItemsExceptBatteryCloaked(bool cloaked) {
    _allButBatteryCloaked = cloaked;
    _updateDisabledItems();
}

void KSMainStatusBarStateProvider::setTelephonyAndBluetoothItemsCloaked(bool cloaked) {
    _telephonyAndBluetoothCloaked = cloaked;
    _updateDisabledItems();
}

void KSMainStatusBarStateProvider::_updateDisabledItems() {
    beginCoalescentBlock();
    for (int item = 0; item < kItemCount; ++item) {
        const bool telephonyOrBluetooth =
            std::ranges::find(kTelephonyAndBluetoothItems, item) != std::end(kTelephonyAndBluetoothItems);
        const bool disabled = (item == kTimeItem && _timeCloaked) ||
                              (_allButBatteryCloaked && item != kBatteryItem && item != kNotChargingItem) ||
                              (_telephonyAndBluetoothCloaked && telephonyOrBluetooth) ||
                              !_itemDisabledRequests[static_cast<std::size_t>(item)].empty();
        if (disabled != _itemIsDisabled[static_cast<std::size_t>(item)]) {
            _itemIsDisabled[static_cast<std::size_t>(item)] = disabled;
            updateStatusBarItem(item);
        }
    }
    endCoalescentBlock();
}

void KSMainStatusBarStateProvider::enableTimeCrossfadeCrossfadeDuration(bool enabled, bool, double duration) {
    if (enabled == _timeEnabled) {
        return;
    }
    _timeEnabled = enabled;
    _statusBarTimeRequiresUpdate = true;
    updateStatusBarItem(kTimeItem);
    TKStatusBar::applicationStatusBar().crossfadeTime(enabled, duration);
}

void KSMainStatusBarStateProvider::updateTimeEnabled() {
    const auto& host = statusBarHost();
    enableTime(host ? host->lockScreenShowsStatusBarTime().value_or(true) : true);
}

bool KSMainStatusBarStateProvider::_shouldPostForVisitedItemWithUpdatesToAggregatorData(int item, bool updates,
                                                                                       const TKStatusBarData& data) {
    if (item == kTimeItem && _statusBarTimeRequiresUpdate) {
        _statusBarTimeRequiresUpdate = false;
        updates = true;
    }
    if (item == kBatteryPercentItem) {
        const auto& host = statusBarHost();
        const bool overridePercent = KSDeviceIsTablet() && !data.itemIsEnabled[kBatteryPercentItem] &&
                                     !data.itemIsEnabled[kNotChargingItem] && isUILocked() && host &&
                                     host->isOnAC();
        updates = updates || overridePercent != _overridePercent;
        _overridePercent = overridePercent;
    }
    if (item == kActivityItem) {
        const bool killActivity = (data.activityFlags & TKStatusBarData::kSyncActivity) == 0 && isUILocked() &&
                                  !isLoginSession();
        updates = updates || killActivity != _killActivity;
        _killActivity = killActivity;
    }
    if (item >= 0 && item < kItemCount &&
        _itemIsDisabled[static_cast<std::size_t>(item)] != _itemWasDisabled[static_cast<std::size_t>(item)]) {
        _itemWasDisabled[static_cast<std::size_t>(item)] = _itemIsDisabled[static_cast<std::size_t>(item)];
        return true;
    }
    return updates;
}

void KSMainStatusBarStateProvider::_composePostDataFromAggregatorData(TKStatusBarData& data) const {
    if (_overridePercent) {
        data.itemIsEnabled[kBatteryPercentItem] = 1;
    }
    if (_killActivity) {
        data.itemIsEnabled[kActivityItem] = 0;
    }
    data.itemIsEnabled[kTimeItem] = _timeEnabled ? 1 : 0;
    for (int item = 0; item < kItemCount; ++item) {
        if (_itemIsDisabled[static_cast<std::size_t>(item)]) {
            data.itemIsEnabled[item] = 0;
        }
    }
}

void KSMainStatusBarStateProvider::forceUpdateLocalStatusBarData() {
    TKStatusBar::applicationStatusBar().setStatusBarData(statusBarData(), false);
}

void KSMainStatusBarStateProvider::statusBarStateProviderDidPostStatusBarDataWithActions(KSStatusBarStateProvider&,
                                                                                       const TKStatusBarData& data,
                                                                                       std::uint32_t actions) {
    TKStatusBarServer::postStatusBarData(data, actions);
}
