/*
 * Gives car screen animations their window, their hosted scene views and a hold on car banners
 * around the motion. When an application is activating, a wait for its car scene is added as a
 * child transaction and holds the animation step back, beside the activation wait of the base
 * class. Starting takes the banner hold and clean-up returns it. Hosting works the same way: a
 * view is requested under the animation's identifier and must be released under that identifier.
 * Subclasses reach scenes, host managers and the status bar copy through the helpers here, which
 * mostly answer a missing object with nullptr.
 */
#include "car/KSUICorvidScreenAnimationController.h"

#include "alerts/KSAlertManager.h"
#include "animations/KSWaitForAppActivationTransaction.h"
#include "animations/KSWaitForSceneCreationTransaction.h"
#include "applications/KSApplication.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidAnimationWindow.h"
#include "car/KSCorvidPresenterSuspension.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidStatusBarViewController.h"
#include "scenes/KSAppView.h"
#include "scenes/KSLayoutElementViewController.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKStatusBarView.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/WKSceneManager.h"

KSUICorvidScreenAnimationController::KSUICorvidScreenAnimationController(
    std::shared_ptr<KSUIAnimationControllerTransitionContextProvider> provider,
    std::shared_ptr<KSCorvidScreenController> corvidScreenController)
    : KSUIAnimationController(std::move(provider)),
      _corvidScreenController(std::move(corvidScreenController)) {
    // The test reads the member because the parameter has already been moved from. The member is
    // const, so this one check covers the unguarded dereferences in the other methods.
    if (!_corvidScreenController) {
        RaiseInternalInconsistency("must reference a valid corvidScreenController");
    }
}

std::string
KSUICorvidScreenAnimationController::carSceneIDForApplication(const KSApplication& application) const {
    // The identifier depends on the display as well as the application, so it names the scene on
    // this car screen. The scene waits are keyed by it.
    return KSAppView::sceneIdentifierForApplicationOnDisplay(application,
                                                             _corvidScreenController->dizDisplay());
}

std::shared_ptr<WKScene> KSUICorvidScreenAnimationController::carSceneForApplication(
    const std::shared_ptr<KSApplication>& application) const {
    return _corvidScreenController->carSceneForApplication(application);
}

std::shared_ptr<WKSceneHostManager> KSUICorvidScreenAnimationController::carSceneHostManagerForApplication(
    const std::shared_ptr<KSApplication>& application) const {
    const auto scene = carSceneForApplication(application);
    // An application without a car scene yields nullptr, which hostViewFromManager and
    // _disableHostingOnManager both accept, so callers can chain these calls without a test in
    // between.
    return scene ? scene->hostManager() : nullptr;
}

std::shared_ptr<WKSceneHostView> KSUICorvidScreenAnimationController::hostViewFromManager(
    const std::shared_ptr<WKSceneHostManager>& manager) const {
    return manager ? manager->hostViewForRequesterEnableAndOrderFront(_animationIdentifier(), true) : nullptr;
}

void KSUICorvidScreenAnimationController::_disableHostingOnManager(
    const std::shared_ptr<WKSceneHostManager>& manager) const {
    if (manager) {
        // The requester must be the same string hostViewFromManager passed, or the hosting it
        // enabled would not be matched. Clean-up may call this even when no manager was ever
        // found.
        manager->disableHostingForRequester(_animationIdentifier());
    }
}

std::shared_ptr<WKSceneHostManager> KSUICorvidScreenAnimationController::alertHostManager() const {
    const auto& alertManager = _corvidScreenController->alertManager();
    return alertManager ? alertManager->contextHostManager() : nullptr;
}

std::shared_ptr<TKStatusBarView>
KSUICorvidScreenAnimationController::_addFakeStatusBarWithStyle(std::int64_t style) const {
    const auto& statusBar = _corvidScreenController->statusBarViewController();
    const auto& container = containerView();
    if (!statusBar || !container) {
        return nullptr;
    }
    auto fake = statusBar->newFakeStatusBarWithStyle(style);
    const auto barView = statusBar->view();
    const auto barWindow = barView->window();
    const auto toWindow = container->window();
    // The copy takes its frame in the live bar's coordinates, and a null target view converts it
    // to those of the bar's window.
    Rect frame = barView->convertRectToView(fake->frame(), nullptr);
    if (barWindow && toWindow && barWindow != toWindow) {
        // Window coordinates can't be compared across windows, so the origin goes through the
        // screen; the size is kept. For example, a bar at (0, 0) in a window that begins at (100,
        // 0) on the screen gets the origin (100, 0) in a container window that begins at (0, 0).
        frame.origin = toWindow->convertPointFromScreen(barWindow->convertPointToScreen(frame.origin));
    }
    fake->setFrame(container->convertRectFromView(frame, nullptr));
    container->addSubview(fake);
    return fake;
}

void KSUICorvidScreenAnimationController::_hideTransitioningFromPrimaryElementView() const {
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    // Each step of this lookup may come back empty, and then nothing is hidden.
    const auto manager =
        coordinator ? coordinator->sceneManagerForDisplay(_corvidScreenController->dizDisplay()) : nullptr;
    const auto layout = manager ? manager->layoutController() : nullptr;
    const auto element =
        layout ? layout->transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Primary)
               : nullptr;
    if (element && element->view()) {
        element->view()->setHidden(true);
    }
}

bool KSUICorvidScreenAnimationController::reduceMotionEnabled() {
    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    // Missing accessibility settings count as full motion.
    return accessibility && accessibility->isReduceMotionEnabled();
}

std::shared_ptr<TKWindow> KSUICorvidScreenAnimationController::_getTransitionWindow() const {
    return _corvidScreenController->animationWindow();
}

void KSUICorvidScreenAnimationController::_setBannersSuspended(bool suspended, bool cancellingCurrent) {
    // Only a hold this animation took is given back.
    if (std::exchange(_holdsBanners, suspended) == suspended) {
        return;
    }
    if (const auto presenter = _corvidScreenController->notificationController()) {
        presenter->setSuspendedCancellingCurrentForReason(suspended, cancellingCurrent,
                                                          _animationIdentifier());
    }
}

void KSUICorvidScreenAnimationController::__startAnimation() {
    // The hold comes before the base class starts, so it is in place by the time anything moves.
    _setBannersSuspended(true, true);
    KSUIAnimationController::__startAnimation();
}

void KSUICorvidScreenAnimationController::_cleanupAnimation() {
    _setBannersSuspended(false, false);
    KSUIAnimationController::_cleanupAnimation();
}

std::shared_ptr<SWTransaction>
KSUICorvidScreenAnimationController::__waitForAppActivationTransactionForApplication(
    const std::shared_ptr<KSApplication>& application) {
    // The car scene must be there, with its contexts, before the motion
    // starts: the scene wait holds the animation step back beside the
    // activation wait the base hands the step to.
    const auto sceneWait = KSWaitForSceneCreationTransaction::withSceneIDWaitForContexts(
        carSceneIDForApplication(*application), true, kCarSceneContextsTimeout);
    delayAnimationUntilTransactionFinishes(sceneWait);
    // The wait is remembered before it becomes a child, so _shouldFailForChildTransaction
    // recognises it even if it fails as soon as it is added. The reference is weak, so this list
    // does not keep a finished wait alive.
    _sceneWaits.push_back(sceneWait);
    addChildTransaction(sceneWait);
    return KSUIAnimationController::__waitForAppActivationTransactionForApplication(application);
}

bool KSUICorvidScreenAnimationController::_shouldFailForChildTransaction(
    const std::shared_ptr<SWTransaction>& child) const {
    for (const auto& wait : _sceneWaits) {
        // An expired entry locks to nullptr and so cannot match a live child. Children that are
        // not scene waits get the base class's answer.
        if (wait.lock() == child) {
            return false;
        }
    }
    return KSUIAnimationController::_shouldFailForChildTransaction(child);
}
