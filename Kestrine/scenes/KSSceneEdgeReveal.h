#pragma once

#include "welkin/WKSSceneClientSettings.h"

// Whether a pull from the top edge over this application must first bring
// out the notification centre's grabber: the application may choose (mode 1
// never, mode 2 always); otherwise one that hides its status bar asks for it.
inline bool KSSceneRequiresGrabberBeforeNotificationCenter(const WKSSceneClientSettings& settings) {
    switch (settings.notificationCenterRevealMode()) {
    case 1:
        return false;
    case 2:
        return true;
    default:
        return settings.statusBarHidden();
    }
}
