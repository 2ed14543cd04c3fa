#include "hardware/KSControlCenterController.h"

#include "backlight/KSOrientationLockManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <string>

std::shared_ptr<KSControlCenterController> KSControlCenterController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSControlCenterController>::get([] { return std::make_shared<KSControlCenterController>(); });
}

std::shared_ptr<KSControlCenterController> KSControlCenterController::sharedInstanceIfExists() {
    return SharedInstance<KSControlCenterController>::ifExists();
}

void KSControlCenterController::addObserver(const std::shared_ptr<KSControlCenterObserver>& observer) {
    if (observer)
        _observers.add(observer);
}

void KSControlCenterController::setPresented(bool presented) {
    if (presented == _presented)
        return;
    _presented = presented;
    _observers.notify(presented ? &KSControlCenterObserver::controlCenterWillPresent
                                : &KSControlCenterObserver::controlCenterDidDismiss);
    KSOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(presented,
                                                                                std::string(kOrientationLockReason));
    NotificationCenter::defaultCenter()->post(std::string(presented ? KSControlCenterControllerWillPresentNotification
                                                                    : KSControlCenterControllerDidDismissNotification),
                                              sharedFromThis<KSControlCenterController>());
}
