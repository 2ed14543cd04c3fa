/*
 * Registers an observer with the bulletin service under the local gateway's name and answers, for
 * each bulletin offered, whether this device takes it. After create() has wired up the observer,
 * the work happens in the delegate callback, which ignores the bulletin and its feed and decides
 * from the screen, lock and car state at that moment.
 */
#include "notifications/KSBulletinLocalObserverGateway.h"

#include "backlight/KSBacklightController.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidScreenManager.h"
#include "lock/KSLockScreenManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSBulletinLocalObserverGateway> KSBulletinLocalObserverGateway::create() {
    KS_ASSERT_MAIN_THREAD();
    auto gateway = std::make_shared<KSBulletinLocalObserverGateway>();
    gateway->_tdObserver = TDObserver::withQueueAsGatewayPriority(
        DispatchQueue::main(), std::string(TDLocalGatewayName), kGatewayPriority);
    // The delegate is in place before the feed is chosen, so a bulletin that the feed brings finds
    // someone to reply.
    gateway->_tdObserver->setDelegate(gateway);
    gateway->_tdObserver->setObserverFeed(kObserverFeed);
    return gateway;
}

std::shared_ptr<KSBulletinLocalObserverGateway> KSNotificationServices::bulletinLocalObserverGateway() {
    return _made(_bulletinLocalObserverGateway, &KSBulletinLocalObserverGateway::create);
}

void KSBulletinLocalObserverGateway::observerAddBulletinForFeedPlayLightsAndSirensWithReply(
    TDObserver&, const TDBulletinRef&, std::uint64_t, bool, const std::function<void(bool)>& reply) {
    const bool screenOnAndUnlocked = KSShellServices::current().backlight().backlightController()->screenIsOn() &&
                                     !KSShellServices::current().lock().lockScreenManager()->isUILocked();
    // Devices without a car screen have no car screen manager.
    const auto carScreens = KSShellServices::current().car().corvidScreenManager();
    // A lit but locked screen gives false on the left, and then only an active car screen makes
    // the reply true.
    reply(screenOnAndUnlocked || (carScreens && carScreens->isCorvidActive()));
}
