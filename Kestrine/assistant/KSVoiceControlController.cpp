#include "assistant/KSVoiceControlController.h"

#include "alerts/KSAlertManager.h"
#include "assistant/KSVoiceControlAlert.h"
#include "lock/KSLockScreenManager.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSVoiceControlController> KSVoiceControlController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSVoiceControlController>::get(
        [] { return std::make_shared<KSVoiceControlController>(); });
}

std::shared_ptr<KSVoiceControlController> KSVoiceControlController::sharedInstanceIfExists() {
    return SharedInstance<KSVoiceControlController>::ifExists();
}

bool KSVoiceControlController::isVoiceControlVisible() {
    return std::dynamic_pointer_cast<KSVoiceControlAlert>(KSWorkspaceActiveAlert()) != nullptr;
}

bool KSVoiceControlController::handleHomeButtonHeld() {
    KS_ASSERT_MAIN_THREAD();
    if (!_configured || isVoiceControlVisible()) {
        return false;
    }
    // Brought up over the lock screen the alert would take the lock screen's
    // place: voice control waits for the unlock.
    if (const auto lockScreen = KSLockScreenManager::sharedInstanceIfExists();
        lockScreen && lockScreen->isUILocked()) {
        return false;
    }
    if (!_pendingOrActiveAlert) {
        _pendingOrActiveAlert = std::make_shared<KSVoiceControlAlert>();
    }
    KSWorkspaceMainAlertManager()->activate(_pendingOrActiveAlert);
    return true;
}
