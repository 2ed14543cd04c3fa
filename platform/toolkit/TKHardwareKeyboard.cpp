#include "toolkit/TKHardwareKeyboard.h"

#include "foundation/SystemNotificationCenter.h"

bool TKHardwareKeyboard::isAttached() {
    return SystemNotificationCenter::sharedInstance()->getState(kAvailabilityDidChangeNotification) != 0;
}

void TKHardwareKeyboard::setAttached(bool attached) {
    if (attached == isAttached()) {
        return;
    }
    const auto center = SystemNotificationCenter::sharedInstance();
    center->setState(kAvailabilityDidChangeNotification, attached ? 1 : 0);
    center->post(kAvailabilityDidChangeNotification);
}
