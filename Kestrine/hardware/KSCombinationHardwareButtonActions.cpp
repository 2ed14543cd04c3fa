#include "hardware/KSCombinationHardwareButtonActions.h"

#include "backlight/KSScreenshotManager.h"
#include "base/KSShellServices.h"
#include "hardware/KSHardwareButtonsHost.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"

#include "dispatch/DispatchQueue.h"

void KSCombinationHardwareButtonActions::performTakeScreenshotAction() {
    KS_ASSERT_MAIN_THREAD();
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto controller = lockScreenManager ? lockScreenManager->lockScreenViewController() : nullptr;
    if (controller && controller->isInScreenOffMode()) {
        return;
    }
    const auto& host = KSShellServices::current().hardware().hardwareButtonsHost();
    if (const auto manager = host ? host->screenshotManager() : nullptr) {
        manager->saveScreenshots();
    }
}
