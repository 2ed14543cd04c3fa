#include "notifications/KSBulletinLocalObserverGateway.h"

#include "backlight/KSBacklightController.h"
#include "car/KSCorvidScreenManager.h"
#include "lock/KSLockScreenManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSBulletinLocalObserverGateway> KSBulletinLocalObserverGateway::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSBulletinLocalObserverGateway>::get([] {
        auto gateway = std::make_shared<KSBulletinLocalObserverGateway>();
        gateway->_tdObserver = TDObserver::withQueueAsGatewayPriority(
            DispatchQueue::main(), std::string(TDLocalGatewayName), kGatewayPriority);
        gateway->_tdObserver->setDelegate(gateway);
        gateway->_tdObserver->setObserverFeed(kObserverFeed);
        return gateway;
    });
}

std::shared_ptr<KSBulletinLocalObserverGateway> KSBulletinLocalObserverGateway::sharedInstanceIfExists() {
    return SharedInstance<KSBulletinLocalObserverGateway>::ifExists();
}

void KSBulletinLocalObserverGateway::observerAddBulletinForFeedPlayLightsAndSirensWithReply(
    TDObserver&, const TDBulletinRef&, std::uint64_t, bool, const std::function<void(bool)>& reply) {
    const bool screenOnAndUnlocked = KSBacklightController::sharedInstance()->screenIsOn() &&
                                     !KSLockScreenManager::sharedInstance()->isUILocked();
    // Devices without a car screen have no car screen manager.
    const auto carScreens = KSCorvidScreenManager::sharedInstance();
    reply(screenOnAndUnlocked || (carScreens && carScreens->isCorvidActive()));
}
