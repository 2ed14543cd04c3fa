#include "car/KSUICorvidZoomDownAppToHomeAnimation.h"

#include "alerts/KSAlert.h"
#include "animations/KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "applications/KSApplication.h"
#include "car/KSCorvidIconController.h"
#include "car/KSCorvidScreenController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSDeactivationSettings.h"
#include "workspace/KSWorkspaceApplication.h"

#include "welkin/WKSceneHostView.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"

namespace {

constexpr double kSeparatorDuration = 0.25;
constexpr double kSeparatorDelay = 0.235;

std::shared_ptr<KSUIAnimationControllerTransitionContextProvider>
deactivatingProvider(std::shared_ptr<KSWorkspaceApplication> app) {
    if (!app || !app->application()) {
        RaiseInternalInconsistency(LogFormat::format("the 'app' parameter must be valid -> app=%@",
                                                     {app ? app->description() : std::string("(null)")}));
    }
    return std::make_shared<KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider>(
        nullptr, std::move(app));
}

} // namespace

KSUICorvidZoomDownAppToHomeAnimation::KSUICorvidZoomDownAppToHomeAnimation(
    std::shared_ptr<KSWorkspaceApplication> app, std::shared_ptr<KSAlert> alert,
    std::shared_ptr<KSCorvidScreenController> corvidScreenController)
    : KSUICorvidLauncherZoomAnimation(deactivatingProvider(app), std::move(corvidScreenController),
                                      std::move(alert),
                                      app->boolForActivationSetting(kKSAppActivationSettingFromAssistant)) {}

std::string KSUICorvidZoomDownAppToHomeAnimation::_iconIdentifier() const {
    const auto app = deactivatingApp();
    if (const auto leaf =
            app->objectForDeactivationSetting(kKSDeactivationSettingAppToIconWithLeafIdentifier).asString()) {
        return *leaf;
    }
    return app->application()->bundleIdentifier();
}

void KSUICorvidZoomDownAppToHomeAnimation::_prepareAnimation() {
    if (const auto& launcher = corvidScreenController()->iconController()) {
        launcher->setHiddenWithAnimationFactory(false, nullptr);
    }
    KSUICorvidLauncherZoomAnimation::_prepareAnimation();
}

void KSUICorvidZoomDownAppToHomeAnimation::_animateZoomWithCompletion(KSIconAnimator::Completion completion) {
    iconAnimator()->animateToFraction(0, 0, std::move(completion));
    _setSeparatorHiddenWithDurationDelay(false, kSeparatorDuration, kSeparatorDelay);
}

std::shared_ptr<TKView> KSUICorvidZoomDownNowPlayingToHomeAnimation::_newViewToAnimate() {
    return hostViewFromManager(corvidScreenController()->nowPlayingSceneHostManager());
}

void KSUICorvidZoomDownNowPlayingToHomeAnimation::_cleanupHosting() {
    _disableHostingOnManager(corvidScreenController()->nowPlayingSceneHostManager());
    KSUICorvidZoomDownAppToHomeAnimation::_cleanupHosting();
}
