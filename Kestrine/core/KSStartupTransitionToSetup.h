#pragma once

#include "core/KSBaseStartupTransition.h"

class KSApplicationController;
class KSBulletinWindowController;
class KSInitialRestartState;
class KSOrientationLockManager;
class KSSetupManager;

// The first screen is the first-run setup application. On a phone it runs in
// portrait; banners hold off while it runs (both lifted by the workspace when
// setup exits). Where a passcode guards the device or the last run did not
// end by the person powering down, setup starts under the lock screen,
// unless the last run's picture is still on screen or this is a login.
class KSStartupTransitionToSetup final : public KSBaseStartupTransition {
public:
    static constexpr const char* kOrientationLockReason = "KSOrientationLockedForGreetel";
    static constexpr const char* kBulletinBusyReason = "com.orvane.mauvelgreetel";

    // `initialRestartState` (with its boot defaults) is required.
    KSStartupTransitionToSetup(std::shared_ptr<const KSStartupTransitionContext> context,
                               std::shared_ptr<const KSInitialRestartState> initialRestartState);

    KSBulletinWindowController& bulletinWindowController() const { return _bulletinWindowController; }
    const std::shared_ptr<KSUserAuthenticationController>& authController() const { return _authController; }
    KSOrientationLockManager& orientationLockManager() const { return _orientationLockManager; }
    KSApplicationController& appController() const { return _appController; }
    KSSetupManager& setupManager() const { return _setupManager; }
    KSLockScreenManager& lockScreenManager() const { return _lockScreenManager; }
    const std::shared_ptr<const KSInitialRestartState>& initialRestartState() const { return _initialRestartState; }

    void performTransitionWithCompletionBlock(std::function<void()> completionBlock) override;

private:
    // Brings setup to the front (under the lock screen: launched beneath it,
    // without animation); `fromSnapshot` takes the last run's picture away
    // once setup is active.
    void _activateSetupWithCompletionUnderLockFromSnapshot(std::function<void()> completion, bool underLock,
                                                           bool fromSnapshot);

    const std::shared_ptr<KSUserAuthenticationController> _authController;
    // The shell's, which outlive the start-up transition.
    KSBulletinWindowController& _bulletinWindowController;
    KSOrientationLockManager& _orientationLockManager;
    KSApplicationController& _appController;
    KSSetupManager& _setupManager;
    KSLockScreenManager& _lockScreenManager;
    const std::shared_ptr<const KSInitialRestartState> _initialRestartState;
};
