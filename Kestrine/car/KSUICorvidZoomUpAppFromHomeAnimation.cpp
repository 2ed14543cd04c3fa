/*
 * Zooms the car launcher into an application, an alert or now playing by telling the launcher zoom
 * it builds on which icon to start from, when to start and what to do with the separator. The
 * activating application is put in a transition context provider at construction, and the later
 * methods read its activation settings from there. For now playing, an outer controller holds a
 * wait with the zoom chained behind it; that zoom takes its view from the now-playing scene's host
 * manager and gives up the hosting there at clean-up.
 */
#include "car/KSUICorvidZoomUpAppFromHomeAnimation.h"

#include "alerts/KSAlert.h"
#include "animations/KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "applications/KSApplication.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSWaitForCarNowPlayingActiveTransaction.h"
#include "applications/KSActivationSettings.h"
#include "workspace/KSWorkspaceApplication.h"

#include "welkin/WKSceneHostView.h"

#include "sillwork/SWTransaction.h"

namespace {

constexpr double kSeparatorDuration = 0.1;

std::shared_ptr<KSUIAnimationControllerTransitionContextProvider>
activatingProvider(std::shared_ptr<KSWorkspaceApplication> app) {
    return std::make_shared<KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider>(
        std::move(app), nullptr);
}

bool fromAssistant(const std::shared_ptr<KSWorkspaceApplication>& app,
                   const std::shared_ptr<KSAlert>& alert) {
    // With an application its flag alone decides; the alert's is read only when there is none.
    if (app) {
        return app->boolForActivationSetting(kKSAppActivationSettingFromAssistant);
    }
    return alert && alert->boolForActivationSetting(kKSAppActivationSettingFromAssistant);
}

} // namespace

// app and alert are copied, not moved, because fromAssistant reads them in the same argument list,
// where the order of evaluation is unspecified.
KSUICorvidZoomUpAppFromHomeAnimation::KSUICorvidZoomUpAppFromHomeAnimation(
    std::shared_ptr<KSWorkspaceApplication> app, std::shared_ptr<KSAlert> alert,
    std::shared_ptr<KSCorvidScreenController> corvidScreenController)
    : KSUICorvidLauncherZoomAnimation(activatingProvider(app), std::move(corvidScreenController), alert,
                                      fromAssistant(app, alert)) {}

std::string KSUICorvidZoomUpAppFromHomeAnimation::_iconIdentifier() const {
    const auto app = activatingApp();
    if (!app) {
        return {};
    }
    // The icon the launch came from wins; the bundle identifier serves when the setting holds no
    // string. An entity without an application gives an empty identifier.
    if (const auto leaf =
            app->objectForActivationSetting(kKSAppActivationSettingFromIconWithLeafIdentifier).asString()) {
        return *leaf;
    }
    return app->application() ? app->application()->bundleIdentifier() : std::string();
}

double KSUICorvidZoomUpAppFromHomeAnimation::_animationDelay() const {
    const auto app = activatingApp();
    return app ? app->objectForActivationSetting(kKSAppActivationSettingAnimationDelay).doubleValue() : 0;
}

void KSUICorvidZoomUpAppFromHomeAnimation::_applicationDependencyStateChanged() {
    const auto app = activatingApp();
    const auto application = app ? app->application() : nullptr;
    // Only an application that is not running invalidates the zoom; its other states, and an
    // entity without an application, are passed over.
    if (application &&
        application->lifecycle().activationState() == KSApplicationActivationState::NotRunning) {
        _noteDependencyDidInvalidate();
    }
}

void KSUICorvidZoomUpAppFromHomeAnimation::_animateZoomWithCompletion(KSIconAnimator::Completion completion) {
    iconAnimator()->animateToFraction(1, _animationDelay(), std::move(completion));
    // Hides the separator without an alert and shows it with one. Its delay is 0 whatever
    // _animationDelay() gives, so a delayed zoom does not hold it back.
    _setSeparatorHiddenWithDurationDelay(alertImpersonator() == nullptr, kSeparatorDuration, 0);
}

std::shared_ptr<TKView> KSUICorvidZoomUpNowPlayingFromHomeMotion::_newViewToAnimate() {
    return hostViewFromManager(corvidScreenController()->nowPlayingSceneHostManager());
}

void KSUICorvidZoomUpNowPlayingFromHomeMotion::_cleanupHosting() {
    _disableHostingOnManager(corvidScreenController()->nowPlayingSceneHostManager());
    KSUICorvidZoomUpAppFromHomeAnimation::_cleanupHosting();
}

KSUICorvidZoomUpNowPlayingFromHomeAnimation::KSUICorvidZoomUpNowPlayingFromHomeAnimation(
    std::shared_ptr<KSWorkspaceApplication> app)
    : KSUIAnimationController(activatingProvider(std::move(app))) {}

std::shared_ptr<KSUICorvidZoomUpNowPlayingFromHomeAnimation>
KSUICorvidZoomUpNowPlayingFromHomeAnimation::withActivatingAppAlertImpersonatorCorvidScreenController(
    std::shared_ptr<KSWorkspaceApplication> app, std::shared_ptr<KSAlert> alert,
    std::shared_ptr<KSCorvidScreenController> corvidScreenController) {
    auto outer = std::make_shared<KSUICorvidZoomUpNowPlayingFromHomeAnimation>(app);
    outer->_animation = std::make_shared<KSUICorvidZoomUpNowPlayingFromHomeMotion>(
        std::move(app), std::move(alert), corvidScreenController);
    outer->_wait =
        std::make_shared<KSWaitForCarNowPlayingActiveTransaction>(corvidScreenController, kNowPlayingTimeout);
    // Serial makes the zoom follow the wait; beside it, the zoom could ask for a now-playing view
    // too early.
    outer->_wait->addChildTransactionWithSchedulingPolicy(outer->_animation,
                                                          SWTransactionSchedulingPolicy::Serial);
    // _wait is set before it is added, because _shouldFailForChildTransaction recognises the child
    // by that field.
    outer->addCoordinatingChildTransactionWithSchedulingPolicy(outer->_wait, 0);
    return outer;
}
