#pragma once

#include <functional>
#include <memory>

class KSApplication;
class KSHomeHardwareButton;
class KSLockHardwareButton;
class KSScreenshotManager;

// What the floors below the root ask of the hardware buttons the application
// object makes at launch (none before): the home and lock buttons, the
// screenshot manager, the power-down screen the lock button brings up, and
// the application in front that asked for the lock button's presses first.
// The shell registers it when it starts. Main thread only.
class KSHardwareButtonsHost {
public:
    virtual ~KSHardwareButtonsHost() = default;

    virtual std::shared_ptr<KSHomeHardwareButton> homeHardwareButton() = 0;
    virtual std::shared_ptr<KSLockHardwareButton> lockHardwareButton() = 0;
    virtual std::shared_ptr<KSScreenshotManager> screenshotManager() = 0;

    // The power-down screen: brought up, on top, and taken away; `completion`
    // (may be empty) runs once it is gone.
    virtual void showPowerDownAlert() = 0;
    virtual bool isPowerDownAlertFrontmost() = 0;
    virtual void dismissPowerDownAlertWithCompletionHandler(const std::function<void()>& completion) = 0;

    // The first of the applications registered for the lock button's events;
    // none when there is none.
    virtual std::shared_ptr<KSApplication> firstAppRegisteredForLockButtonEvents() = 0;
};
