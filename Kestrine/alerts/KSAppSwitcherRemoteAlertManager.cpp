/*
 * Owns the one live KSAppSwitcherRemoteAlertSet and tells the rest of the shell when its alerts
 * change. Changes go to the live set first and are then announced through the default notification
 * center, while readers get a copy from currentRemoteAlerts and so must ask again after a
 * notification. The set is made on first need, by the first alert or any placeholder call.
 */
#include "alerts/KSAppSwitcherRemoteAlertManager.h"

#include "alerts/KSAppSwitcherRemoteAlertSet.h"
#include "alerts/KSRemoteAlertAdapter.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <cstdint>

namespace {

// The trace points around the manager's making.
constexpr std::uint32_t kTracePointManagerWillBeMade = 730083096;
constexpr std::uint32_t kTracePointManagerMade = 730083100;

} // namespace

std::shared_ptr<KSAppSwitcherRemoteAlertManager> KSAppSwitcherRemoteAlertManager::create() {
    KS_ASSERT_MAIN_THREAD();
    KSTracePoint(kTracePointManagerWillBeMade);
    auto manager = std::make_shared<KSAppSwitcherRemoteAlertManager>();
    KSTracePoint(kTracePointManagerMade);
    return manager;
}

std::shared_ptr<KSAppSwitcherRemoteAlertManager> KSAlertServices::appSwitcherRemoteAlertManager() {
    return _made(_appSwitcherRemoteAlertManager, &KSAppSwitcherRemoteAlertManager::create);
}

// Used by the calls that may create the set; removeRemoteAlert and currentRemoteAlerts test the
// pointer themselves and leave it null.
KSAppSwitcherRemoteAlertSet& KSAppSwitcherRemoteAlertManager::_set() {
    if (!_remoteAlerts)
        _remoteAlerts = std::make_shared<KSAppSwitcherRemoteAlertSet>();
    return *_remoteAlerts;
}

void KSAppSwitcherRemoteAlertManager::addRemoteAlert(const std::shared_ptr<KSRemoteAlertAdapter>& alert) {
    _set().addRemoteAlert(alert);
    // Posted after the set has changed, so an observer that calls currentRemoteAlerts from its
    // handler already finds the alert there.
    _post(KSAppSwitcherRemoteAlertManagerAddedRemoteAlertNotification, alert);
}

void KSAppSwitcherRemoteAlertManager::removeRemoteAlert(const std::shared_ptr<KSRemoteAlertAdapter>& alert) {
    if (_remoteAlerts)
        _remoteAlerts->removeRemoteAlert(alert);
    _post(KSAppSwitcherRemoteAlertManagerRemovedRemoteAlertNotification, alert);
}

void KSAppSwitcherRemoteAlertManager::addPlaceholderForIdentifier(const std::string& bundleIdentifier) {
    // Makes the set if needed, so after a lone placeholder currentRemoteAlerts is non-null while
    // its count() is 0.
    _set().addPlaceholderForIdentifier(bundleIdentifier);
}

void KSAppSwitcherRemoteAlertManager::removePlaceholderForIdentifier(const std::string& bundleIdentifier) {
    _set().removePlaceholderForIdentifier(bundleIdentifier);
}

std::shared_ptr<KSAppSwitcherRemoteAlertSet> KSAppSwitcherRemoteAlertManager::currentRemoteAlerts() const {
    // The copy keeps a reader's indexes and loops steady while alerts come and go in the live set.
    return _remoteAlerts ? _remoteAlerts->copy() : nullptr;
}

void KSAppSwitcherRemoteAlertManager::_post(std::string_view name,
                                            const std::shared_ptr<KSRemoteAlertAdapter>& alert) {
    Value userInfo;
    // The alert travels as its Object base, so an observer has to cast it back to
    // KSRemoteAlertAdapter.
    userInfo.set(std::string(KSAppSwitcherRemoteAlertManagerRemoteAlertKey), Value(std::static_pointer_cast<Object>(alert)));
    NotificationCenter::defaultCenter()->post(std::string(name), nullptr, std::move(userInfo));
}
