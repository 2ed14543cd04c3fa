#include "hardware/KSCombinationHardwareButtonActions.h"

#include "core/KSLog.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"

#include "graphics/TKPixelSurface.h"
#include "simulator/SimulatedPhotoLibrary.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"

#include "dispatch/DispatchQueue.h"

void KSCombinationHardwareButtonActions::performTakeScreenshotAction() {
    KS_ASSERT_MAIN_THREAD();
    const auto lockScreenManager = KSLockScreenManager::sharedInstanceIfExists();
    const auto controller = lockScreenManager ? lockScreenManager->lockScreenViewController() : nullptr;
    if (controller && controller->isInScreenOffMode()) {
        return;
    }
    const std::shared_ptr<TKScreen> screen = TKScreen::mainScreen();
    const std::shared_ptr<TKPixelSurface> surface =
        screen ? TKRenderer::surfaceWithScreenScale(screen, screen->scale()) : nullptr;
    if (!surface) {
        KSLogCommon().error("Cannot capture the main screen for a screenshot");
        return;
    }
    SimulatedPhotoLibrary::sharedInstance()->saveImage(surface->pixelBuffer());
}
