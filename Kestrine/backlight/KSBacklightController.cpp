#include "backlight/KSBacklightController.h"

#include "core/KSLog.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSBacklightController> KSBacklightController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSBacklightController>::get(
        [] { return std::make_shared<KSBacklightController>(); });
}

std::shared_ptr<KSBacklightController> KSBacklightController::sharedInstanceIfExists() {
    return SharedInstance<KSBacklightController>::ifExists();
}

void KSBacklightController::setIdleTimerDisabledForReason(bool disabled, const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    if (reason.empty()) {
        return;
    }
    if (disabled) {
        if (_idleTimerDisabledReasons.insert(reason).second) {
            KSLogBacklight().log("Adding idle timer disabled reason: %@", reason);
        }
    } else if (_idleTimerDisabledReasons.erase(reason) > 0) {
        KSLogBacklight().log("Removing idle timer disabled reason: %@ (remaining count=%lu)", reason,
                             _idleTimerDisabledReasons.size());
    }
}
