/*
 * Runs a swap between two sides whose views are fetched late. The static factories each make an
 * object and hand commonInitFromViewToViewAlertToDisplay two view sources, which are functions and
 * borrow nothing yet. _willSetupStartDependencies runs them, builds the animator and puts the
 * views in its container, and startAnimation then hands both views to the animator, after the
 * assistant's dismissal if there is one. An activating application that stops running turns the
 * swap into a failure. _cleanupAnimation gives the borrowed hosting back and drops the animator,
 * which also stops a swap callback that arrives late.
 */
#include "car/KSUICorvidDosidoAnimation.h"

#include "alerts/KSAlert.h"
#include "animations/KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "assistant/KSAssistantController.h"
#include "base/KSShellServices.h"
#include "car/KSCarDosidoAnimator.h"
#include "settings/KSAnimationSettings.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReducedMotionFadeSettings.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSRootSettings.h"
#include "workspace/KSWorkspaceApplication.h"

#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKView.h"
#include "welkin/WKSceneHostView.h"

namespace {

using Provider = KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider;

// Null for a side with no application entity, so callers can pass either side on without a check.
std::shared_ptr<KSApplication> applicationOf(const std::shared_ptr<KSWorkspaceApplication>& entity) {
    return entity ? entity->application() : nullptr;
}

} // namespace

KSUICorvidDosidoAnimation::KSUICorvidDosidoAnimation(
    std::shared_ptr<KSUIAnimationControllerTransitionContextProvider> provider,
    std::shared_ptr<KSCorvidScreenController> corvidScreenController)
    : KSUICorvidScreenAnimationController(std::move(provider), std::move(corvidScreenController)) {}

// Whether the assistant must go first is read from the arriving application, not from the leaving
// one.
std::shared_ptr<KSUICorvidDosidoAnimation> KSUICorvidDosidoAnimation::fromAppToAppCorvidScreenController(
    const std::shared_ptr<KSWorkspaceApplication>& fromApp,
    const std::shared_ptr<KSWorkspaceApplication>& toApp,
    const std::shared_ptr<KSCorvidScreenController>& corvidScreenController) {
    // The provider takes the arriving application first and the leaving one second, the reverse of
    // this method's own parameters.
    auto animation = std::make_shared<KSUICorvidDosidoAnimation>(std::make_shared<Provider>(toApp, fromApp),
                                                                 corvidScreenController);
    animation->commonInitFromViewToViewAlertToDisplay(
        appSceneView(fromApp), appSceneView(toApp), nullptr,
        toApp && toApp->boolForActivationSetting(kKSAppActivationSettingFromAssistant));
    return animation;
}

std::shared_ptr<KSUICorvidDosidoAnimation>
KSUICorvidDosidoAnimation::fromAppToAlertImpersonatorCorvidScreenController(
    const std::shared_ptr<KSWorkspaceApplication>& fromApp, const std::shared_ptr<KSAlert>& alert,
    const std::shared_ptr<KSCorvidScreenController>& corvidScreenController) {
    // The alert is no application entity, so the activating slot stays null. The alert is handed
    // to the common init instead, and its own setting decides about the assistant.
    auto animation = std::make_shared<KSUICorvidDosidoAnimation>(std::make_shared<Provider>(nullptr, fromApp),
                                                                 corvidScreenController);
    animation->commonInitFromViewToViewAlertToDisplay(
        appSceneView(fromApp), alertView(), alert,
        alert && alert->boolForActivationSetting(kKSAppActivationSettingFromAssistant));
    return animation;
}

std::shared_ptr<KSUICorvidDosidoAnimation>
KSUICorvidDosidoAnimation::fromAlertImpersonatorToAppCorvidScreenController(
    const std::shared_ptr<KSAlert>& alert, const std::shared_ptr<KSWorkspaceApplication>& toApp,
    const std::shared_ptr<KSCorvidScreenController>& corvidScreenController) {
    // Here the alert is the side that leaves, so the deactivating slot is null and the delay and
    // the running check follow toApp.
    auto animation = std::make_shared<KSUICorvidDosidoAnimation>(std::make_shared<Provider>(toApp, nullptr),
                                                                 corvidScreenController);
    animation->commonInitFromViewToViewAlertToDisplay(
        alertView(), appSceneView(toApp), alert,
        toApp && toApp->boolForActivationSetting(kKSAppActivationSettingFromAssistant));
    return animation;
}

KSUICorvidDosidoAnimation::ViewSource
KSUICorvidDosidoAnimation::appSceneView(std::shared_ptr<KSWorkspaceApplication> app) {
    // The entity is captured by value, since the source runs long after the factory has returned.
    // The host manager is looked up at that time too, through the animation passed in.
    return [app = std::move(app)](KSUICorvidDosidoAnimation& animation) -> std::shared_ptr<TKView> {
        return animation.hostViewFromManager(animation.carSceneHostManagerForApplication(applicationOf(app)));
    };
}

KSUICorvidDosidoAnimation::ViewSource KSUICorvidDosidoAnimation::alertView() {
    return [](KSUICorvidDosidoAnimation& animation) -> std::shared_ptr<TKView> {
        // Set when the source runs, not when it is made, so _cleanupHosting touches the alert's
        // hosting only if the alert's view was really asked for.
        animation._borrowedAlertView = true;
        return animation.hostViewFromManager(animation.alertHostManager());
    };
}

// Stores the sources without calling them and works out whether a third application has to be
// hidden. Must run before _willSetupStartDependencies, which finds both sides empty otherwise.
void KSUICorvidDosidoAnimation::commonInitFromViewToViewAlertToDisplay(ViewSource fromView, ViewSource toView,
                                                                       std::shared_ptr<KSAlert> alert,
                                                                       bool toDisplayFromAssistant) {
    _fromViewSource = std::move(fromView);
    _toViewSource = std::move(toView);
    _alertImpersonator = std::move(alert);
    _fromAssistant = toDisplayFromAssistant;
    // Stays empty without an alert, or when the alert names no application; the controller is then
    // not fetched and nothing is looked up.
    const auto bundleIdentifier =
        _alertImpersonator ? _alertImpersonator->_impersonatesApplicationWithBundleID() : std::nullopt;
    const auto controller = bundleIdentifier ? KSShellServices::current().applications().applicationController() : nullptr;
    const auto impersonated =
        controller ? controller->applicationWithBundleIdentifier(*bundleIdentifier) : nullptr;
    // Example: going from application A to an alert that stands in for B, B is neither side and is
    // kept to be hidden. If the alert stands in for A, A's view is already the leaving side, and
    // hiding it would blank the swap.
    if (impersonated && impersonated != applicationOf(activatingApp()) &&
        impersonated != applicationOf(deactivatingApp())) {
        _impersonatedApplication = impersonated;
    }
}

void KSUICorvidDosidoAnimation::_willSetupStartDependencies() {
    // Views are borrowed under the animation's own class name, known once it is made.
    _fromView = _fromViewSource ? _fromViewSource(*this) : nullptr;
    _toView = _toViewSource ? _toViewSource(*this) : nullptr;
    // Borrowed like the two sides, under the same animation, and given back in _cleanupHosting.
    if (_impersonatedApplication) {
        _viewToHide = hostViewFromManager(carSceneHostManagerForApplication(_impersonatedApplication));
    }
    _dosidoAnimator = std::make_shared<KSCarDosidoAnimator>(containerView(), TKInterfaceOrientation::Portrait,
                                                            corvidScreenController());
    _dosidoAnimator->setSpacingBetweenViews(kSpacingBetweenViews);
    const auto& container = _dosidoAnimator->animationContainerView();
    // Goes into the container ahead of both sides and stays hidden there; it is never handed to
    // the animator.
    if (_viewToHide) {
        container->addSubview(_viewToHide);
        _viewToHide->setHidden(true);
    }
    if (_fromView) {
        container->addSubview(_fromView);
    }
    // The arriving view is in place but hidden, so it does not show before the swap moves it. A
    // missing view on either side is skipped, not treated as an error.
    if (_toView) {
        container->addSubview(_toView);
        _toView->setHidden(true);
    }
}

// Other activation states are ignored. When an alert arrives there is no activating application
// and this does nothing.
void KSUICorvidDosidoAnimation::_applicationDependencyStateChanged() {
    const auto application = applicationOf(activatingApp());
    if (application &&
        application->lifecycle().activationState() == KSApplicationActivationState::NotRunning) {
        noteDependencyDidInvalidate();
    }
}

void KSUICorvidDosidoAnimation::noteDependencyDidInvalidate() {
    // The exchange returns the old value: false the first time, which reports the failure, and
    // true on a repeat, which does nothing.
    if (!std::exchange(_animationFinished, true)) {
        _noteAnimationDidFail();
    }
}

// The delay belongs to the arriving application, so a swap towards an alert has none.
double KSUICorvidDosidoAnimation::_animationDelay() const {
    const auto app = activatingApp();
    return app ? app->objectForActivationSetting(kKSAppActivationSettingAnimationDelay).doubleValue() : 0;
}

// The duration is the animator's default, not read from the settings that _animationFactory picks.
std::shared_ptr<const SWAnimationSettings> KSUICorvidDosidoAnimation::animationSettings() const {
    return SWAnimationSettings::settingsWithDurationDelay(KSCarDosidoAnimator::defaultDuration(),
                                                          _animationDelay());
}

// Picked when the swap begins, so the reduced-motion choice current at that moment counts.
std::shared_ptr<SWUIAnimationFactory> KSUICorvidDosidoAnimation::_animationFactory() const {
    const auto root = KSShellServices::current().settings().prototypeController()->rootSettings();
    if (reduceMotionEnabled()) {
        return SWUIAnimationFactory::factoryWithSettings(root->rootAnimationSettings()
                                                             ->reducedMotionSettings()
                                                             ->centralAnimationSettings()
                                                             ->SWAnimationSettings());
    }
    return SWUIAnimationFactory::factoryWithSettings(
        root->appSwitcherSettings()->dosidoAnimationSettings()->SWAnimationSettings());
}

void KSUICorvidDosidoAnimation::startAnimation() {
    // Both callbacks hold the animation weakly, so a pending dismissal or swap does not keep it
    // alive.
    const std::weak_ptr<KSUICorvidDosidoAnimation> weak = sharedFromThis<KSUICorvidDosidoAnimation>();
    const auto swap = [weak] {
        const auto self = weak.lock();
        // The assistant's dismissal may end after the animation has stopped or been cleaned up.
        // Clean-up resets the animator, so either check ends a late call here.
        if (!self || self->animationState() != KSUIAnimationControllerState::Running ||
            !self->_dosidoAnimator) {
            return;
        }
        self->_dosidoAnimator->setFromView(self->_fromView);
        self->_dosidoAnimator->setToView(self->_toView);
        // The flag is ignored: a swap that was cut short still counts as finished.
        self->_dosidoAnimator->animateDosidoWithFactoryCompletion(self->_animationFactory(), [weak](bool) {
            if (const auto animation = weak.lock()) {
                animation->_noteAnimationDidFinish();
            }
        });
    };
    if (_fromAssistant) {
        KSShellServices::current()
            .assistant().assistantController()
            ->dismissAssistantViewIfNecessaryWithAnimationCompletion(KSAssistantViewTypeCorvidScreen, 1,
                                                                     swap);
    } else {
        // With no assistant to dismiss, the swap begins within this call.
        swap();
    }
}

// Covers both sides and the hidden application. A side without an application passes a null one to
// the lookup, as the view sources do.
void KSUICorvidDosidoAnimation::_cleanupHosting() {
    _disableHostingOnManager(carSceneHostManagerForApplication(applicationOf(activatingApp())));
    _disableHostingOnManager(carSceneHostManagerForApplication(applicationOf(deactivatingApp())));
    _disableHostingOnManager(carSceneHostManagerForApplication(_impersonatedApplication));
    if (_borrowedAlertView) {
        _disableHostingOnManager(alertHostManager());
    }
}

void KSUICorvidDosidoAnimation::_cleanupAnimation() {
    _cleanupHosting();
    if (_dosidoAnimator) {
        // The animator is cancelled before it is released, and the base class cleans up last, once
        // this class has let go of its views.
        _dosidoAnimator->cancelDosido();
        _dosidoAnimator = nullptr;
    }
    KSUICorvidScreenAnimationController::_cleanupAnimation();
}
