/*
 * Follows the external power state: the notification block and update() both read the UI
 * controller's answer and pass it to setIsConnectedToPower, the one place that compares it with
 * the known state and runs the block.
 */
#include "cover/KSFoyerPowerChangeObserver.h"

#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "foundation/NotificationCenter.h"
#include "homescreen/KSUIController.h"

std::shared_ptr<KSFoyerPowerChangeObserver> KSFoyerPowerChangeObserver::withBlock(Block block) {
    auto observer = std::make_shared<KSFoyerPowerChangeObserver>(std::move(block));
    // The notification centre keeps the block, so it holds the observer weakly: a strong reference
    // would keep the observer alive, and the destructor that removes the registration would not
    // run.
    std::weak_ptr<KSFoyerPowerChangeObserver> weakObserver = observer;
    observer->_notificationToken = NotificationCenter::defaultCenter()->addObserverForName(
        KSUIACStatusChangedNotification, nullptr, nullptr, [weakObserver](const Notification&) {
            if (const auto strongObserver = weakObserver.lock()) {
                strongObserver->update();
            }
        });
    return observer;
}

KSFoyerPowerChangeObserver::KSFoyerPowerChangeObserver(Block block)
    : _connectedToPower(_currentPowerState()), _block(std::move(block)) {}

KSFoyerPowerChangeObserver::~KSFoyerPowerChangeObserver() {
    if (_notificationToken) {
        NotificationCenter::defaultCenter()->removeObserver(_notificationToken);
    }
}

bool KSFoyerPowerChangeObserver::_currentPowerState() {
    const auto controller = KSShellServices::current().homeScreen().uiControllerIfExists();
    return controller && controller->isConnectedToExternalChargingSource();
}

void KSFoyerPowerChangeObserver::update() {
    setIsConnectedToPower(_currentPowerState());
}

void KSFoyerPowerChangeObserver::setIsConnectedToPower(bool connected) {
    if (connected == _connectedToPower) {
        return;
    }
    // Stored before the block runs, so a block that calls update() again meets an equal state and
    // returns.
    _connectedToPower = connected;
    if (_block) {
        _block(connected);
    }
}
