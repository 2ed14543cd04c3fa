#include "kestrineservices/KSSAutolockTimer.h"

#include "foundation/SystemNotificationCenter.h"

void _KSSAutolockTimerPostExternalChangeNotification(bool fromLockScreen) {
    const auto center = SystemNotificationCenter::sharedInstance();
    center->setState(KSSAutolockTimerExternalChangeNotification, fromLockScreen ? 1 : 0);
    center->post(KSSAutolockTimerExternalChangeNotification);
}
