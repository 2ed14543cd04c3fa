/*
 * Prepares the device for the setup application and then requests it as the primary application,
 * either directly or after locking the UI. Orientation, logo and banners are settled first,
 * whichever route follows. The lock route continues from the lock's completion, so setup is
 * requested only once the lock is done. Both routes meet in one method, which ends the start-up
 * itself when setup is missing or refused and otherwise leaves the completion block to the
 * transaction.
 */
#include "core/KSStartupTransitionToSetup.h"

#include "animations/KSUIStartupFromOverlayAnimationController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSOrientationLockManager.h"
#include "banners/KSBulletinWindowController.h"
#include "base/KSDeviceClass.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "core/KSInitialRestartState.h"
#include "core/KSStartupTransitionContext.h"
#include "core/Kestrine.h"
#include "foundation/InternalInconsistencyException.h"
#include "kestrinefoundation/KSBootDefaults.h"
#include "lock/KSLockScreenManager.h"
#include "update/KSSetupManager.h"
#include "update/KSUIStartupToUserSetupAppZoomInAnimationController.h"
#include "welkin/WKWorkspaceLog.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

// The services are dereferenced as the members are initialised, so the shell must have created
// them all before this transition is built.
KSStartupTransitionToSetup::KSStartupTransitionToSetup(
    std::shared_ptr<const KSStartupTransitionContext> context,
    std::shared_ptr<const KSInitialRestartState> initialRestartState)
    : KSBaseStartupTransition(KSStartupTransitionDestination::Setup, std::move(context)),
      _authController(_applicationAuthenticationController()),
      _bulletinWindowController(*KSShellServices::current().banners().bulletinWindowController()),
      _orientationLockManager(*KSShellServices::current().backlight().orientationLockManager()),
      _appController(*KSShellServices::current().applications().applicationController()),
      _setupManager(*KSShellServices::current().update().setupManager()),
      _lockScreenManager(*KSShellServices::current().lock().lockScreenManager()),
      _initialRestartState(std::move(initialRestartState)) {
    // The boot defaults are checked along with the state because the lock decision reads them
    // without a further test.
    KS_PARAMETER_ASSERT(_initialRestartState && _initialRestartState->bootDefaults() && "initialRestartState");
}

void KSStartupTransitionToSetup::performTransitionWithCompletionBlock(std::function<void()> completionBlock) {
    KS_PARAMETER_ASSERT(completionBlock && "completionBlock");
    // Tablets keep their orientation. On other devices the shell is first told of portrait, when
    // it exists, and the override then holds it under its own reason.
    if (!KSDeviceIsTablet()) {
        if (const auto application = KSApp()) {
            application->orientation().noteInterfaceOrientationChangedForceLogMessage(
                TKInterfaceOrientation::Portrait, true, "Setting orientation to Portrait for boot to Setup.");
        }
        _orientationLockManager.enableLockOverrideForReasonForceOrientation(kOrientationLockReason,
                                                                            TKInterfaceOrientation::Portrait);
    }
    // The overlay already fills the screen with the last run's picture, so the setup logo is shown
    // only when there is none.
    const bool hasOverlay = context()->overlay() != nullptr;
    if (!hasOverlay) {
        _setupManager.showSetupLogoForSetupLaunch();
    }
    _bulletinWindowController.setBusyForReason(true, kBulletinBusyReason);

    // Either condition is enough. Without a passcode, a restart that the person did not ask for
    // still counts as guarded; without a passcode and after a user power-down it does not.
    const bool guarded = _initialRestartState->hasPasscodeSet() ||
                         !_initialRestartState->bootDefaults()->comingFromUserPowerDown();
    // An overlay or a login rules out the lock even when guarded is true. This route therefore
    // always passes false for the snapshot.
    if (guarded && !hasOverlay && !context()->isLogin()) {
        WKLogWorkspace().info("Passcode locking if necessary, because we're transitioning at boot to Setup.");
        // The lock's completion holds the transition weakly, so its owner must keep it alive until
        // the lock is done for setup to follow.
        std::weak_ptr<KSStartupTransitionToSetup> weakSelf = sharedFromThis<KSStartupTransitionToSetup>();
        _lockUIAtBootForPublicReason(_lockScreenManager, _authController, "StartupTransitionToSetup", nullptr,
                                     [weakSelf, completionBlock] {
                                         if (const auto self = weakSelf.lock()) {
                                             self->_activateSetupWithCompletionUnderLockFromSnapshot(
                                                 completionBlock, true, false);
                                         }
                                     });
        return;
    }
    _activateSetupWithCompletionUnderLockFromSnapshot(std::move(completionBlock), false, hasOverlay);
}

// The completion block is called here only when no setup application exists or the workspace
// refuses the request. Otherwise it is handed to the transaction and must not be called here too.
void KSStartupTransitionToSetup::_activateSetupWithCompletionUnderLockFromSnapshot(std::function<void()> completion,
                                                                                  bool underLock, bool fromSnapshot) {
    KS_PARAMETER_ASSERT(completion && "completion");
    const auto setupApplication = _appController.setupApplication();
    if (!setupApplication) {
        KSLogCommon().error("Booting to setup, but no setup application is installed; ending the start-up");
        completion();
        return;
    }
    const auto& workspace = mainWorkspace();
    // The workspace keeps the request through its transaction, so the
    // request's blocks hold the workspace weakly.
    const std::weak_ptr<KSMainWorkspace> weakWorkspace = workspace;
    const bool isLogin = context()->isLogin();
    // On the under-lock route both conditions are false, so the overlay is null and neither
    // animation below is chosen.
    const auto overlay = fromSnapshot || isLogin ? context()->overlay() : nullptr;
    const bool requested = workspace->requestTransitionWithOptionsBuilderValidator(
        kKSWorkspaceRequestOptionDeactivateSide,
        [weakWorkspace, setupApplication, underLock, isLogin, overlay,
         completion](const KSMainWorkspace::Request& request) {
            // This block captures by reference, so it must run before the builder returns. The
            // transaction provider below copies what it needs because it may run later.
            request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& applicationContext) {
                const auto entity = KSWorkspaceApplication::entityForApplication(setupApplication);
                // The two flags go together: setup launches in the foreground beneath the lock
                // screen, where an animation would not be seen.
                if (underLock) {
                    entity->setFlagForActivationSetting(SWSettingFlagYes,
                                                        kKSAppActivationSettingLaunchForegroundUnderLockScreen);
                    entity->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingNoAnimate);
                }
                applicationContext.setEntityForLayoutRole(entity, KSLayoutRole::Primary);
            });
            request->setTransactionProvider([weakWorkspace, isLogin, overlay,
                                             completion](const KSMainWorkspace::Request& request) {
                // A new user's setup zooms in. Otherwise the setup logo covers
                // a start without the last run's picture; that picture goes
                // once setup is active.
                std::shared_ptr<KSUIStartupApplicationAnimationController> animation;
                // Login is tested first, so a login with an overlay zooms in instead of fading;
                // its controller receives the overlay even when that is null. With neither, the
                // animation stays null.
                if (isLogin) {
                    animation = std::make_shared<KSUIStartupToUserSetupAppZoomInAnimationController>(request, overlay);
                } else if (overlay) {
                    animation = std::make_shared<KSUIStartupFromOverlayAnimationController>(request, overlay);
                    animation->setWaitsForAppActivation(true);
                }
                const auto workspace = weakWorkspace.lock();
                return _transactionWithAnimationCompletion(
                    workspace ? workspace->transactionForTransitionRequest(request) : nullptr, animation, completion);
            });
        },
        [](const KSMainWorkspace::Request&) { return true; });
    // A refused request gives no transaction to carry the completion block, so the start-up is
    // ended here.
    if (!requested) {
        KSLogCommon().error("The workspace refused to bring up setup at boot; ending the start-up");
        completion();
    }
}
