#include "notifications/KSNotificationLegacyCarDestination.h"

#include "base/KSShellServices.h"
#include "notifications/KSQuietModeStateAggregator.h"

#include "car/KSCorvidBulletinBannerSource.h"
#include "car/KSCorvidNotificationViewController.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"

#include "dispatch/DispatchQueue.h"

std::shared_ptr<KSNotificationLegacyCarDestination> KSNotificationLegacyCarDestination::make() {
    auto destination = std::make_shared<KSNotificationLegacyCarDestination>();
    destination->_setObserverDelegateForCorvidScreenManager(
        KSShellServices::current().car().corvidScreenManagerIfExists());
    return destination;
}

void KSNotificationLegacyCarDestination::_setObserverDelegateForCorvidScreenManager(
    const std::shared_ptr<KSCorvidScreenManager>& manager) const {
    // The car screen manager exists once a car screen has been seen; from then on it reports every change.
    if (manager && !_observingScreenManager) {
        _observingScreenManager = true;
        manager->addObserver(std::const_pointer_cast<KSNotificationLegacyCarDestination>(
            sharedFromThis<KSNotificationLegacyCarDestination>()));
    }
    const auto controller = manager ? manager->activeScreenController() : nullptr;
    const auto presenter = controller ? std::dynamic_pointer_cast<KSCorvidNotificationViewController>(
                                            controller->notificationController())
                                      : nullptr;
    _tdObserverDelegate = presenter ? presenter->_bulletinBannerSource() : nullptr;
}

void KSNotificationLegacyCarDestination::corvidScreenManagerDidChangeCurrentController(
    const std::shared_ptr<KSCorvidScreenManager>& manager) {
    _setObserverDelegateForCorvidScreenManager(manager);
}

bool KSNotificationLegacyCarDestination::canReceiveNotificationRequest(
    const NCNotificationRequestRef&) const {
    if (!_tdObserverDelegate) {
        _setObserverDelegateForCorvidScreenManager(KSShellServices::current().car().corvidScreenManagerIfExists());
    }
    return true;
}

bool KSNotificationLegacyCarDestination::_isQuietModeEnabledAndActive() const {
    return _quietModeStateAggregator && _quietModeStateAggregator->isQuietModeEnabledAndActive();
}

void KSNotificationLegacyCarDestination::postNotificationRequest(const NCNotificationRequestRef& request) {
    if (!request) {
        return;
    }
    const bool overrides = request->options().overridesQuietMode;
    if (_tdObserverDelegate && (!_isQuietModeEnabledAndActive() || overrides)) {
        _tdObserverDelegate->addBulletinForFeed(request->bulletin(), kFeed, overrides);
    }
    // Ready again whether the bulletin went on or quiet mode kept it back.
    const std::weak_ptr<KSNotificationLegacyCarDestination> weakSelf =
        sharedFromThis<KSNotificationLegacyCarDestination>();
    DispatchQueue::main()->after(kReadyDelay, [weakSelf] {
        const auto self = weakSelf.lock();
        if (const auto delegate = self ? self->delegate().lock() : nullptr) {
            delegate->destinationDidBecomeReadyToReceiveNotifications(*self);
        }
    });
}

void KSNotificationLegacyCarDestination::modifyNotificationRequest(const NCNotificationRequestRef& request) {
    if (request && _tdObserverDelegate) {
        _tdObserverDelegate->modifyBulletin(request->bulletin());
    }
}

void KSNotificationLegacyCarDestination::withdrawNotificationRequest(
    const NCNotificationRequestRef& request) {
    if (request && _tdObserverDelegate) {
        _tdObserverDelegate->removeBulletin(request->bulletin());
    }
}
