/*
 * Picks the transaction for a relaunch, then runs it. `_begin` either activates the application at
 * once or first adds a child that waits for the old scene to go, and both ways meet in
 * `_handleAppRelaunch`. Whether an alert covers the screen is read once, in the constructor, and
 * that single answer later decides the activation flags, the animation and the orientation hold.
 * The animation is interrupted on completion, or earlier when the scene update fails before it has
 * started.
 */
#include "workspace/KSRelaunchAppWorkspaceTransaction.h"

#include "animations/KSUIAnimationController.h"
#include "animations/KSUIStaticAnimationController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSProcessSettings.h"
#include "workspace/KSDisableActiveInterfaceOrientationChangeAssertion.h"
#include "base/KSShellServices.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"
#include "workspace/KSCorvidWorkspaceProvider.h"
#include "workspace/KSFullScreenAlertManager.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSRelaunchGreetelWorkspaceTransaction.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWTransactionBlockObserver.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKWaitForSceneDestructionTransaction.h"

namespace {

constexpr const char* kOrientationAssertionReason = "ApplicationRelaunchUnderAlert";

// Any application of the request, which must be marked for the relaunch.
std::shared_ptr<KSWorkspaceApplication>
relaunchedApplication(const KSMainWorkspaceTransitionRequest& request) {
    const auto& context = request.applicationContext();
    // A request without a context is treated like one without applications, so both end in the
    // assertion below.
    const auto applications =
        context ? context->applications() : std::vector<std::shared_ptr<KSWorkspaceApplication>>{};
    auto application = applications.empty() ? nullptr : applications.front();
    KS_PARAMETER_ASSERT(application);
    // One mark is enough: an application that is only suspended passes, and one with neither mark
    // raises.
    if (!application->boolForProcessSetting(kKSProcessSettingRelaunchAfterExiting) &&
        !application->boolForActivationSetting(kKSAppActivationSettingSuspended)) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: [app boolForProcessSetting:"
                                   "kKSProcessSettingRelaunchAfterExiting] || [app boolForActivationSetting:"
                                   "kKSAppActivationSettingSuspended]");
    }
    return application;
}

} // namespace

std::shared_ptr<KSRelaunchAppWorkspaceTransaction> KSRelaunchAppWorkspaceTransaction::withTransitionRequest(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request) {
    KS_PARAMETER_ASSERT(request);
    // The mark is checked here, before a class is chosen, and again in the constructor, which can
    // also be called directly. The application is held by its own pointer, so it is fetched before
    // the request is moved away.
    const auto application = relaunchedApplication(*request);
    if (application->bundleIdentifier() ==
        std::string(KSApplicationController::kSetupApplicationBundleIdentifier)) {
        return std::make_shared<KSRelaunchGreetelWorkspaceTransaction>(std::move(request));
    }
    return std::make_shared<KSRelaunchAppWorkspaceTransaction>(std::move(request));
}

KSRelaunchAppWorkspaceTransaction::KSRelaunchAppWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSToAppsWorkspaceTransaction(std::move(request)) {
    // The `request` parameter is empty by now, moved into the base, so the request is read back
    // through `transitionRequest()`.
    _toApp = relaunchedApplication(*transitionRequest());
    const bool alertActive = fullScreenAlertManager() && fullScreenAlertManager()->activeFullScreenAlert();
    if (alertActive) {
        _disableActiveOrientationChangeAssertion =
            std::make_shared<KSDisableActiveInterfaceOrientationChangeAssertion>(kOrientationAssertionReason);
    }
    // Not updated afterwards: an alert that comes or goes later leaves this transaction's
    // behaviour as it was decided here.
    _willBeOccluded = alertActive;
}

KSRelaunchAppWorkspaceTransaction::~KSRelaunchAppWorkspaceTransaction() {
    // The assertion exists only when an alert was up at construction. Releasing it here rather
    // than in `_didComplete` keeps the orientation held for as long as anything still owns the
    // transaction.
    if (_disableActiveOrientationChangeAssertion) {
        _disableActiveOrientationChangeAssertion->invalidate();
    }
}

void KSRelaunchAppWorkspaceTransaction::_begin() {
    const auto frontmost = KSWorkspaceFrontmostApplication();
    const auto& record = _toApp->application();
    // An application without a record gives no scene, and then there is nothing to wait for.
    const auto scene =
        record ? WKSceneManager::sharedInstance()->sceneWithIdentifier(record->scenes().mainSceneID())
               : nullptr;
    // All three must hold for the wait. With another application in front, or with no scene left
    // under the main identifier, the relaunch goes ahead at once.
    if (frontmost && frontmost->bundleIdentifier() == _toApp->bundleIdentifier() && scene) {
        // The old process's scene is still being torn down.
        const auto wait = std::make_shared<WKWaitForSceneDestructionTransaction>(scene);
        // The blocks hold the transaction weakly, so the wait does not keep it alive; if it is
        // gone when the scene is destroyed, nothing is relaunched.
        std::weak_ptr<KSRelaunchAppWorkspaceTransaction> weakSelf =
            sharedFromThis<KSRelaunchAppWorkspaceTransaction>();
        // The completion block is registered before the wait becomes a child, so a wait that ends
        // immediately is still heard.
        wait->registerBlockObserver([weakSelf](SWTransactionBlockObserver& observer) {
            observer.addTransactionDidCompleteBlock([weakSelf](const std::shared_ptr<SWTransaction>&) {
                if (const auto self = weakSelf.lock()) {
                    self->_handleAppRelaunch(self->_toApp);
                }
            });
        });
        addChildTransaction(wait);
    } else {
        _handleAppRelaunch(_toApp);
    }
    // The base begins on both paths. On the waiting path this can come before
    // `_handleAppRelaunch`, so code here must not assume that the application has been activated.
    KSToAppsWorkspaceTransaction::_begin();
}

void KSRelaunchAppWorkspaceTransaction::_handleAppRelaunch(
    const std::shared_ptr<KSWorkspaceApplication>& application) {
    // The flags go on the application before `activateApplications`, so that they are already in
    // place when the activation runs.
    if (_willBeOccluded) {
        application->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingNoAnimate);
        application->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingSeo);
    }
    activateApplications();
}

std::shared_ptr<KSUIAnimationController> KSRelaunchAppWorkspaceTransaction::_setupAnimation() {
    // An occluded relaunch has no controller, which is why the failure and completion paths test
    // for one before using it.
    if (_willBeOccluded) {
        return nullptr;
    }
    auto animation = _animationForApp(_toApp);
    KSSceneLayoutWhitePointAdaptationFollowAnimation(animation, transitionRequest());
    return animation;
}

std::shared_ptr<KSUIAnimationController>
KSRelaunchAppWorkspaceTransaction::_animationForApp(const std::shared_ptr<KSWorkspaceApplication>& app) {
    auto mainScreen = std::make_shared<KSUIStaticAnimationController>(transitionRequest());
    // The provider is held weakly and may never have been set; either way the main screen's
    // animation is used alone, as when the car has no picture to offer.
    const auto corvid = _corvid.lock();
    auto car = corvid ? corvid->relaunchAnimationForApplication(app) : nullptr;
    if (!car) {
        return mainScreen;
    }
    // The car holds its own still picture of the application beside the main screen's.
    auto both = std::make_shared<KSUIAnimationController>();
    both->addCoordinatingChildTransactionWithSchedulingPolicy(std::move(car), 0);
    both->addCoordinatingChildTransactionWithSchedulingPolicy(mainScreen, 0);
    return both;
}

void KSRelaunchAppWorkspaceTransaction::_handleApplicationUpdateScenesTransactionFailed(
    const std::shared_ptr<WKApplicationUpdateScenesTransaction>&) {
    const auto& controller = animationController();
    // An animation that has already started is left to run, and is interrupted in `_didComplete`
    // if it is still there.
    if (controller && controller->waitingToStart()) {
        std::weak_ptr<KSRelaunchAppWorkspaceTransaction> weakSelf =
            sharedFromThis<KSRelaunchAppWorkspaceTransaction>();
        // The block's own reference is weak; staying alive until it runs is left to
        // `keepAliveForAsyncBlock`.
        keepAliveForAsyncBlock([weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_cleanUpAnimation();
            }
        });
    }
}

// Shared by the failed scene update and `_didComplete`; does nothing when there is no controller.
void KSRelaunchAppWorkspaceTransaction::_cleanUpAnimation() {
    if (const auto& controller = animationController()) {
        controller->interrupt();
    }
}

void KSRelaunchAppWorkspaceTransaction::_didComplete() {
    // The animation is interrupted first, so it has been told to stop before the white point is
    // updated and the base completes.
    _cleanUpAnimation();
    if (const auto whitePoint = KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController()) {
        whitePoint->updateWhitePointAdaptationStrength();
    }
    KSToAppsWorkspaceTransaction::_didComplete();
}

Value::Dictionary KSRelaunchAppWorkspaceTransaction::_customizedDescriptionProperties() const {
    // Starts from the base's entries, so an entry of the same name there would be replaced by the
    // ones below.
    Value::Dictionary properties = KSToAppsWorkspaceTransaction::_customizedDescriptionProperties();
    properties["willBeOccluded"] = Value(_willBeOccluded ? "YES" : "NO");
    properties["animation"] =
        Value(SWDescriptionBuilder::succinctDescriptionForObject(animationController()));
    return properties;
}
