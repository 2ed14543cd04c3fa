#include "car/KSUICorvidStaticAnimationController.h"

#include "animations/KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "animations/KSUIControllerAnimations.h"
#include "animations/KSZoomView.h"
#include "applications/KSApplication.h"
#include "scenes/KSAppViewStatusBarDescriptor.h"
#include "workspace/KSWorkspaceApplication.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"

namespace {

std::shared_ptr<KSWorkspaceApplication> requiredApp(std::shared_ptr<KSWorkspaceApplication> app) {
    if (!app || !app->application()) {
        RaiseInternalInconsistency(LogFormat::format("the 'app' parameter must be valid -> app=%@",
                                                     {app ? app->description() : std::string("(null)")}));
    }
    return app;
}

} // namespace

KSUICorvidStaticAnimationController::KSUICorvidStaticAnimationController(
    std::shared_ptr<KSWorkspaceApplication> app,
    std::shared_ptr<KSCorvidScreenController> corvidScreenController)
    : KSUICorvidScreenAnimationController(
          std::make_shared<KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider>(
              requiredApp(std::move(app)), nullptr),
          std::move(corvidScreenController)) {}

void KSUICorvidStaticAnimationController::startAnimation() {
    RaiseInternalInconsistency("DON'T DO IT, MAN");
}

void KSUICorvidStaticAnimationController::_applicationDependencyStateChanged() {
    const auto state = app()->application()->lifecycle().activationState();
    if (state == KSApplicationActivationState::ActivatingEventsOnly ||
        state == KSApplicationActivationState::Activating) {
        _hideAppHostView();
    }
}

void KSUICorvidStaticAnimationController::_willBeginWaitingForStartDependencies() {
    const auto& application = app()->application();
    _staticAppView =
        KSUIControllerAnimations::zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorDecodeImage(
            application, carSceneIDForApplication(*application), TKInterfaceOrientation::Portrait,
            KSAppViewStatusBarDescriptor::statusBarDescriptorWithForceHidden(true), true);
    if (_staticAppView) {
        containerView()->addSubview(_staticAppView);
    }
    if (carSceneForApplication(application)) {
        _hideAppHostView();
    }
}

void KSUICorvidStaticAnimationController::_hideAppHostView() {
    if (_hostView) {
        _hostView->removeFromSuperview();
        _hostView = nullptr;
    }
    _hostView = hostViewFromManager(carSceneHostManagerForApplication(app()->application()));
    if (_hostView) {
        _hostView->setHidden(true);
        containerView()->addSubview(_hostView);
    }
}

void KSUICorvidStaticAnimationController::_cleanupAnimation() {
    _disableHostingOnManager(carSceneHostManagerForApplication(app()->application()));
    if (_hostView) {
        _hostView->removeFromSuperview();
        _hostView = nullptr;
    }
    if (_staticAppView) {
        _staticAppView->removeFromSuperview();
        _staticAppView = nullptr;
    }
    KSUICorvidScreenAnimationController::_cleanupAnimation();
}
