#include "update/KSSyncController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSSyncController> KSSyncController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSSyncController>::get([] { return std::make_shared<KSSyncController>(); });
}

std::shared_ptr<KSSyncController> KSSyncController::sharedInstanceIfExists() {
    return SharedInstance<KSSyncController>::ifExists();
}

void KSSyncController::setRestoring(bool restoring) {
    _setStateAndPost(_restoring, restoring);
}

void KSSyncController::setResetting(bool resetting) {
    _setStateAndPost(_resetting, resetting);
}

void KSSyncController::_setStateAndPost(bool& state, bool value) {
    if (state == value) {
        return;
    }
    state = value;
    NotificationCenter::defaultCenter()->post(std::string(KSResetOrRestoreStateDidChangeNotification));
}
