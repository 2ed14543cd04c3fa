#include "animations/KSAnimationUtilities.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "settings/KSAnimationSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReducedMotionFadeSettings.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSRootSettings.h"

#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKMediaTimingFunction.h"
#include "workspace/KSWorkspaceApplication.h"

std::shared_ptr<const TKMediaTimingFunction> KSAnimationUtilities::timingFunctionForPushAndPop() {
    // The control points are single-precision values.
    return TKMediaTimingFunction::functionWithControlPoints(0.22368f, 0.002045f, 0.55342f, 0.95297f);
}

std::shared_ptr<const SWAnimationSettings> KSAnimationUtilities::reducedMotionAnimationSettings() {
    return KSPrototypeController::sharedInstance()
        ->rootSettings()
        ->rootAnimationSettings()
        ->reducedMotionSettings()
        ->centralAnimationSettings()
        ->SWAnimationSettings();
}

bool KSAnimationUtilities::requiresLiveHostView(const KSWorkspaceApplication& application) {
    if (application.boolForActivationSetting(kKSAppActivationSettingAnimateWithoutPNG)) {
        return true;
    }
    const auto& record = application.application();
    return record && record->isRunning() &&
           KSApplication::shouldHaveContextsForActivationState(record->activationState()) &&
           application.objectForActivationSetting(kKSAppActivationSettingLaunchImageName).isNull() &&
           application.objectForActivationSetting(kKSAppActivationSettingURL).isNull();
}
