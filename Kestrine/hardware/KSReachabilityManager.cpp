#include "hardware/KSReachabilityManager.h"

#include "base/KSDefaults.h"
#include "base/KSLog.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "kestrinefoundation/KSAccessibilityDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"

#include <fmt/format.h>

bool KSReachabilityManager::reachabilitySupported() {
    if (!DeviceInfo::capabilityAnswer(kReachabilityCapability).asBool().value_or(false)) {
        return false;
    }
    return !KSDefaults::localDefaults()->accessibilityDefaults()->reallyDisableReachability();
}

std::shared_ptr<KSReachabilityManager> KSReachabilityManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSReachabilityManager>::get(
        [] { return std::make_shared<KSReachabilityManager>(); });
}

std::shared_ptr<KSReachabilityManager> KSReachabilityManager::sharedInstanceIfExists() {
    return SharedInstance<KSReachabilityManager>::ifExists();
}

KSReachabilityManager::KSReachabilityManager() {
    if (reachabilitySupported()) {
        _reachabilityModeEnabled = KSDefaults::localDefaults()->accessibilityDefaults()->allowReachability();
    }
}

void KSReachabilityManager::setReachabilityEnabled(bool enabled) {
    if (!reachabilitySupported()) {
        KSLogCommon().info("Can't %{public}@ reachability on an unsupported device!", enabled ? "enable" : "disable");
        return;
    }
    if (enabled == _reachabilityModeEnabled) {
        return;
    }
    if (!enabled) {
        deactivateReachabilityModeForObserver(nullptr);
    }
    _reachabilityModeEnabled = enabled;
    KSDefaults::localDefaults()->accessibilityDefaults()->setAllowReachability(enabled);
}

void KSReachabilityManager::deactivateReachabilityModeForObserver(const KSReachabilityObserver* observer) {
    _updateReachabilityModeActiveWithRequestingObserver(false, observer);
}

void KSReachabilityManager::_updateReachabilityModeActiveWithRequestingObserver(bool active,
                                                                                const KSReachabilityObserver* observer) {
    if (active == _active) {
        return;
    }
    _active = active;
    _observers.enumerate([observer, active](KSReachabilityObserver& each) {
        if (&each == observer) {
            return;
        }
        if (active) {
            each.handleReachabilityModeActivated();
        } else {
            each.handleReachabilityModeDeactivated();
        }
    });
}

std::string KSReachabilityShellActivationMetricKey(std::string_view className) {
    return fmt::format("com.orvane.kestrine.reachability.activated.ks.{}", className);
}
