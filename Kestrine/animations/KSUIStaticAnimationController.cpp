/*
 * Puts a picture of the activating application on screen and hosts the application's scene,
 * hidden, beside it in the same container. The constructor makes the animation wait on a
 * transaction that is never begun; the picture goes up when that waiting begins, and changes in
 * activation state host the scene. Hosting is requested under this animation's identifier, and
 * clean-up must give it back under the same one.
 */
#include "animations/KSUIStaticAnimationController.h"

#include "animations/KSUIControllerAnimations.h"
#include "animations/KSZoomView.h"
#include "applications/KSApplication.h"
#include "scenes/KSAppViewStatusBarDescriptor.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/WKSceneManager.h"

namespace {

std::shared_ptr<WKScene> mainSceneOf(const std::shared_ptr<KSApplication>& application) {
    return WKSceneManager::sharedInstance()->sceneWithIdentifier(application->scenes().mainSceneID());
}

} // namespace

KSUIStaticAnimationController::KSUIStaticAnimationController(
    std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest)
    : KSUIMainScreenAnimationController(std::move(transitionRequest)), _ownerHold(std::make_shared<KSTransaction>()) {
    delayAnimationUntilTransactionFinishes(_ownerHold);
    const auto application = app();
    // The other methods use app()->application() without a check, so both parts have to be present
    // from here on.
    if (!application || !application->application()) {
        RaiseInternalInconsistency(LogFormat::format(
            "the activating app must be valid -> app=%@", {application ? application->description() : "(null)"}));
    }
}

void KSUIStaticAnimationController::startAnimation() { RaiseInternalInconsistency("DON'T DO IT, MAN"); }

void KSUIStaticAnimationController::_applicationDependencyStateChanged() {
    // Both states can occur in turn, and each then hosts the scene again; other states leave the
    // hosting as it is.
    const auto state = app()->application()->lifecycle().activationState();
    if (state == KSApplicationActivationState::ActivatingEventsOnly ||
        state == KSApplicationActivationState::Activating) {
        _hideAppHostView();
    }
}

void KSUIStaticAnimationController::_willBeginWaitingForStartDependencies() {
    const auto application = app()->application();
    const auto layoutState = transitionRequest()->applicationContext()->layoutState();
    // Portrait stands in only for a missing layout state; the application context itself must be
    // there.
    const TKInterfaceOrientation orientation =
        layoutState ? layoutState->interfaceOrientation() : TKInterfaceOrientation::Portrait;
    _staticAppView = KSUIControllerAnimations::
        zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorDecodeImage(
            application, application->scenes().mainSceneID(), orientation,
            KSAppViewStatusBarDescriptor::statusBarDescriptorWithForceHidden(false), false);
    containerView()->addSubview(_staticAppView);
    // A scene that already exists is hosted now, without waiting for a change of activation state.
    if (mainSceneOf(application)) {
        _hideAppHostView();
    }
}

// Replaces any earlier host view, so repeated calls leave a single one in the container. Without a
// scene it returns first and keeps what is there.
void KSUIStaticAnimationController::_hideAppHostView() {
    const auto scene = mainSceneOf(app()->application());
    if (!scene) {
        return;
    }
    KSLogCommon().info("Hosting app view because app is activating...");
    if (_hostView) {
        _hostView->removeFromSuperview();
        _hostView = nullptr;
    }
    _hostView = scene->hostManager()->hostViewForRequesterEnableAndOrderFront(_animationIdentifier(), true);
    if (_hostView) {
        _hostView->setHidden(true);
        containerView()->addSubview(_hostView);
    }
}

void KSUIStaticAnimationController::_cleanupAnimation() {
    // The scene may be gone by now; then there is no hosting to switch off, but the views are
    // still let go.
    if (const auto scene = mainSceneOf(app()->application())) {
        scene->hostManager()->disableHostingForRequester(_animationIdentifier());
    }
    if (_hostView) {
        _hostView->removeFromSuperview();
        _hostView = nullptr;
    }
    _staticAppView = nullptr;
    KSUIMainScreenAnimationController::_cleanupAnimation();
}
