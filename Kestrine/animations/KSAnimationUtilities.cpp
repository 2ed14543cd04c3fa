#include "animations/KSAnimationUtilities.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "base/KSShellServices.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "scenes/KSAppView.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutAnimationWrapperView.h"
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "settings/KSAnimationSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReducedMotionFadeSettings.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSRootSettings.h"

#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKMediaTimingFunction.h"
#include "workspace/KSWorkspaceApplication.h"

#include <algorithm>

std::shared_ptr<const TKMediaTimingFunction> KSAnimationUtilities::timingFunctionForPushAndPop() {
    // The control points are single-precision values.
    return TKMediaTimingFunction::functionWithControlPoints(0.22368f, 0.002045f, 0.55342f, 0.95297f);
}

std::shared_ptr<const SWAnimationSettings> KSAnimationUtilities::reducedMotionAnimationSettings() {
    return KSShellServices::current()
        .settings().prototypeController()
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
           KSApplicationLifecycle::shouldHaveContextsForActivationState(
               record->lifecycle().activationState()) &&
           application.objectForActivationSetting(kKSAppActivationSettingLaunchImageName).isNull() &&
           application.objectForActivationSetting(kKSAppActivationSettingURL).isNull();
}

std::shared_ptr<KSSceneLayoutAnimationWrapperView>
KSAnimationUtilities::mainDisplayAnimationWrapperView(const std::string& animationName, bool leavingState) {
    const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    const auto current = layout ? layout->layoutState() : nullptr;
    if (!current) {
        return nullptr;
    }
    if (!layout->_isCurrentlyTransitioning()) {
        KSLogCommon().error("[" + animationName + "] no layout transition to take the applications from");
        return nullptr;
    }
    return layout->animationWrapperViewForLayoutStateInterfaceOrientation(
        leavingState ? layout->_transitioningFromLayoutState() : current, current->interfaceOrientation());
}

void KSAnimationUtilities::showWrappedApplicationsLiveOrAsPictures(
    const KSSceneLayoutAnimationWrapperView& wrapper, const std::vector<std::string>& liveIdentifiers,
    const std::function<void(KSSceneLayoutElementAnimationWrapperView&)>& eachLive) {
    for (const auto& element : wrapper.elementWrapperViews()) {
        const auto& identifier = element->layoutElement() ? element->layoutElement()->identifier() : std::nullopt;
        const bool live = identifier && std::ranges::find(liveIdentifiers, *identifier) != liveIdentifiers.end();
        if (live && eachLive) {
            eachLive(*element);
        }
        if (const auto& appView = element->appView()) {
            appView->setDisplayModeOptionsWithAnimationFactoryCompletion(
                live ? KSAppViewDisplayMode::LiveContent : KSAppViewDisplayMode::StaticContent, 0, nullptr, nullptr);
        }
    }
}
