#include "alerts/KSAlertItemsController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSAlertItemsController> KSAlertItemsController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSAlertItemsController>::get(
        [] { return std::make_shared<KSAlertItemsController>(); });
}

std::shared_ptr<KSAlertItemsController> KSAlertItemsController::sharedInstanceIfExists() {
    return SharedInstance<KSAlertItemsController>::ifExists();
}

KSAlertItemsController::KSAlertItemsController()
    : _forceAlertsToPendReasons{std::string(KSForceAlertItemsToPendForBootReason)} {}

void KSAlertItemsController::setForceAlertsToPendForReason(bool forcePending, const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    if (reason.empty()) {
        RaiseInternalInconsistency("a valid reason must be given for changing the pending state");
    }
    if (forcePending) {
        _forceAlertsToPendReasons.insert(reason);
    } else {
        _forceAlertsToPendReasons.erase(reason);
    }
}
