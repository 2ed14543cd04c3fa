#include "animations/KSAnimationUtilities.h"

#include "settings/KSAnimationSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReducedMotionFadeSettings.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSRootSettings.h"

#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKMediaTimingFunction.h"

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
