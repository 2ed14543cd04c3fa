/*
 * Reduces three conditions to one cached answer and recomputes it when the preference or the
 * effective profile settings change. Both observers lead to _update, which does nothing while the
 * answer stays the same. The device condition has no observer and is read again only on those
 * occasions.
 */
#include "workspace/KSTrellisEnablement.h"

#include "base/KSShellServices.h"
#include "workspace/KSMainWorkspace.h"

#include "applications/KSPlatformController.h"
#include "base/KSDefaults.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "kestrinefoundation/KSWorkspaceDefaults.h"
#include "praxwarden/PWProfileConnection.h"

KSTrellisEnablement::KSTrellisEnablement(std::function<void()> turnedOff) : _turnedOff(std::move(turnedOff)) {
    _preferenceObservation =
        KSShellServices::current().base().localDefaults()->workspaceDefaults()->observeDefaultOnQueueWithBlock(
            "trellisEnabled", DispatchQueue::main(), [this] { _update(true); });
    _settingsObserver = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(PWEffectiveSettingsChangedNotification), nullptr, nullptr,
        [this](const Notification&) { _update(true); });
    // The first answer is stored without a notification. It cannot run _turnedOff either: _enabled
    // starts false, so a false result returns early.
    _update(false);
}

// Both callbacks hold a bare this, so they must be unregistered before the object goes.
KSTrellisEnablement::~KSTrellisEnablement() {
    if (_preferenceObservation) {
        _preferenceObservation->invalidate();
    }
    if (_settingsObserver) {
        NotificationCenter::defaultCenter()->removeObserver(_settingsObserver.get());
    }
}

void KSTrellisEnablement::_update(bool notify) {
    const bool enabled =
        KSShellServices::current().base().localDefaults()->workspaceDefaults()->isTrellisEnabled() &&
        PWProfileConnection::sharedConnection()->isMultitaskingAllowed() &&
        KSShellServices::current().applications().platformController()->isTrellisDevice();
    if (enabled == _enabled) {
        return;
    }
    // Stored before the callback and the notification, so both find the new answer in isEnabled.
    _enabled = enabled;
    if (!enabled && _turnedOff) {
        _turnedOff();
    }
    if (notify) {
        NotificationCenter::defaultCenter()->post(std::string(KSTrellisEnabledStateChangedNotification), nullptr);
    }
}
