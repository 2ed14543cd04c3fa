#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"

#include "alerts/KSAlertManager.h"
#include "alerts/KSUIAnimationFadeAlertToKestrine.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplicationController.h"
#include "assistant/KSAssistantController.h"
#include "backlight/KSBacklightController.h"
#include "cover/KSUIAnimationZoomDownFoyerToHome.h"
#include "homescreen/KSDockView.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderView.h"
#include "homescreen/KSUIController.h"
#include "lock/KSLockScreenToAppsWorkspaceTransaction.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSUserAuthenticationController.h"
#include "scenes/KSLayoutRole.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "testsupport/KSTestShell.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "kestrinefoundation/KSFAuthenticationAssertion.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "sillwork/SWSettingFlag.h"
#include "welkin/WKSDisplayLayoutElement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

// A launched shell, unlocked, with the cover (true) or the legacy lock screen.
class KSLockScreenTransitionsTests : public testing::TestWithParam<bool> {
public:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(GetParam())));
        manager = KSShellServices::current().lock().lockScreenManager();
        ASSERT_FALSE(manager->isUILocked());
    }

    void lock(KSLockSource source = KSLockSource::LockButton) {
        manager->lockUIFromSourceWithOptions(source, {});
        RunLoop::advance(1);
        ASSERT_TRUE(manager->isUILocked());
    }

    // Starts an unlock by the keyboard and answers the transaction that takes
    // the lock screen down, once it has chosen its animation (nullptr if none came).
    std::shared_ptr<KSLockScreenToAppsWorkspaceTransaction> startUnlock() {
        KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
            KSBacklightChangeSourceHomeButton);
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        if (!manager->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {})) {
            return nullptr;
        }
        for (int step = 0; step < 100; ++step) {
            const auto transaction = std::dynamic_pointer_cast<KSLockScreenToAppsWorkspaceTransaction>(
                KSShellServices::current().workspace().mainWorkspace()->currentTransaction());
            if (transaction && transaction->animationController()) {
                return transaction;
            }
            RunLoop::advance(0.01);
        }
        return nullptr;
    }

    KSTestShell shell;
    std::shared_ptr<KSLockScreenManager> manager;
};

} // namespace

// What the unlock decides from its request alone.
class KSExaminedLockScreenToAppsWorkspaceTransaction final : public KSLockScreenToAppsWorkspaceTransaction {
public:
    using KSLockScreenToAppsWorkspaceTransaction::KSLockScreenToAppsWorkspaceTransaction;
    bool updatesUnderLockState() const { return _shouldUpdateUnderLockStateForForegroundScenes(); }
    std::uint64_t overlaysDismissedFirst() const { return _serialOverlayPreDismissalOptions(); }
};

// The cover zooms down into the home screen; the older lock screen, which
// the keyboard did not unlock automatically, fades out. Either animation
// takes the status bar over, and the time is back when it is done, with the
// home screen's dock in its place.
TEST_P(KSLockScreenTransitionsTests, AnUnlockToTheHomeScreenTakesTheAnimationOfItsLockScreen) {
    lock();
    const auto transaction = startUnlock();
    ASSERT_NE(transaction, nullptr);
    const auto& animation = transaction->animationController();
    if (GetParam()) {
        EXPECT_TRUE(std::dynamic_pointer_cast<KSUIAnimationZoomDownFoyerToHome>(animation)) << animation->className();
    } else {
        EXPECT_TRUE(std::dynamic_pointer_cast<KSUIAnimationFadeAlertToKestrine>(animation)) << animation->className();
        // The home screen shows through the fading lock screen: the wallpaper's
        // window is under it from the start, and the wallpaper goes home once
        // the lock screen has gone.
        const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
        EXPECT_LT(wallpaper->windowLevel(),
                  KSShellServices::current().homeScreen().uiController()->window()->windowLevel());
    }
    EXPECT_FALSE(transaction->updateStatusBarForLockTeardown());
    RunLoop::advance(3);
    EXPECT_FALSE(KSWorkspaceActiveAlert());
    EXPECT_FALSE(KSShellServices::current().workspace().mainWorkspace()->currentTransaction());
    EXPECT_TRUE(KSShellServices::current().statusBar().mainStatusBarStateProvider()->isTimeEnabled());
    const auto dock =
        KSShellServices::current().homeScreen().iconController()->_rootFolderController()->rootFolderView()->dockView();
    EXPECT_NEAR(dock->layer()->presentationLayer()->transform().m42, 0, 0.5) << "the dock is in its place";
}

// An unlock the assistant started stays authenticated until the transition is over.
TEST_P(KSLockScreenTransitionsTests, TheAssistantsHoldOnTheAuthenticationEndsWithTheUnlock) {
    lock();
    const auto assistant = KSShellServices::current().assistant().assistantController();
    const auto authentication = assistant->_authController();
    const int before = authentication->assertionCountOfType(KSFAuthenticationAssertion::SustainAuthentication);
    assistant->setUnlockedDevice(true);
    ASSERT_EQ(authentication->assertionCountOfType(KSFAuthenticationAssertion::SustainAuthentication), before + 1);

    const auto transaction = startUnlock();
    ASSERT_NE(transaction, nullptr);
    const auto held = transaction->veskaAuthenticationAssertion();
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->isValid());
    EXPECT_EQ(assistant->transferOwnershipOfAuthenticationAssertion(), nullptr) << "taken over";
    RunLoop::advance(3);
    ASSERT_FALSE(KSShellServices::current().workspace().mainWorkspace()->currentTransaction());
    EXPECT_FALSE(held->isValid());
    EXPECT_EQ(transaction->veskaAuthenticationAssertion(), nullptr);
}

// A passcode asked for while the UI was unlocked goes when the device locks:
// the lock screen is then the only alert.
TEST_P(KSLockScreenTransitionsTests, LockingTakesThePasscodeAskedForOutsideTheLockScreenAway) {
    // The first lock of the process puts the passcode up on its own.
    lock();
    ASSERT_NE(startUnlock(), nullptr);
    RunLoop::advance(3);
    KSUserAuthenticationController::sharedInstance()->setPasscode("1234");
    manager->setPasscodeVisibleAnimated(true, false);
    RunLoop::advance(1);
    ASSERT_TRUE(manager->isPasscodeEntryAlertVisible());
    const auto entry = KSWorkspaceActiveAlert();
    ASSERT_NE(entry, nullptr);

    lock();
    EXPECT_FALSE(manager->isPasscodeEntryAlertVisible());
    EXPECT_EQ(KSWorkspaceActiveAlert(), manager->lockScreenViewController());
    EXPECT_FALSE(KSWorkspaceMainAlertManager()->containsAlert(entry));
}

// An unlock from the control centre takes the side application down with
// the lock screen; an application opened from the lock screen's corner keeps
// its scenes' under-lock state; the unlock animates the notification centre,
// the control centre and the assistant away itself. A request that does not
// take a lock screen down is a programming error.
TEST_P(KSLockScreenTransitionsTests, TheUnlocksTransactionFollowsItsRequest) {
    lock();
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    const auto weatherly = KSWorkspaceApplication::entityForApplication(
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.example.weatherly"));
    ASSERT_NE(weatherly, nullptr);
    const auto requestLeaving = [&](const std::shared_ptr<KSAlert>& alert, KSActivationSource source, bool fromCorner) {
        weatherly->setFlagForActivationSetting(SWSettingFlagForBool(fromCorner),
                                               kKSAppActivationSettingFromLockScreenBottomCorner);
        auto request = workspace->createRequestForApplicationActivationOptions(weatherly, 0);
        request->setSource(source);
        if (alert) {
            const auto entity = KSWorkspaceAlert::entityForAlert(alert);
            request->modifyAlertContext(
                [&entity](KSWorkspaceAlertTransitionContext& context) { context.setAlertToDeactivate(entity); });
        }
        return request;
    };
    const auto lockScreen = manager->lockScreenViewController();
    struct Row {
        const char* name;
        KSActivationSource source;
        bool fromCorner;
        bool sideGoes;
    };
    for (const Row& row : {Row{"control centre", KSActivationSource::ControlCenter, false, true},
                           Row{"accessibility", KSActivationSource::Accessibility, false, true},
                           Row{"lock screen's corner", KSActivationSource::LockScreen, true, false}}) {
        SCOPED_TRACE(row.name);
        const auto request = requestLeaving(lockScreen, row.source, row.fromCorner);
        const auto transaction = std::make_shared<KSExaminedLockScreenToAppsWorkspaceTransaction>(request);
        const auto side = request->applicationContext()->entityForLayoutRole(KSLayoutRole::Side);
        EXPECT_EQ(side && side->isDeactivatingEntity(), row.sideGoes);
        EXPECT_EQ(transaction->updatesUnderLockState(), !row.fromCorner);
        EXPECT_EQ(static_cast<std::int64_t>(transaction->overlaysDismissedFirst()), -12);
    }
    EXPECT_THROW(KSLockScreenToAppsWorkspaceTransaction(requestLeaving(nullptr, KSActivationSource::LockScreen, false)),
                 InternalInconsistencyException);
    EXPECT_THROW(KSLockScreenToAppsWorkspaceTransaction(
                     requestLeaving(std::make_shared<KSAlert>(), KSActivationSource::LockScreen, false)),
                 InternalInconsistencyException);
}

// The home screen stands still under an application the unlock brings in,
// and turns again once that is over; an unlock to the home screen leaves it be.
TEST_P(KSLockScreenTransitionsTests, AnUnlockIntoAnApplicationHoldsTheHomeScreenStillMeanwhile) {
    const auto window = KSShellServices::current().homeScreen().uiController()->window();
    lock();
    ASSERT_NE(startUnlock(), nullptr);
    EXPECT_FALSE(window->isInterfaceAutorotationDisabled());
    RunLoop::advance(3);

    lock();
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    const auto weatherly = KSWorkspaceApplication::entityForApplication(
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.example.weatherly"));
    ASSERT_NE(weatherly, nullptr);
    auto request = workspace->createRequestForApplicationActivationOptions(weatherly, 0);
    request->setSource(KSActivationSource::LockScreen);
    const auto entity = KSWorkspaceAlert::entityForAlert(manager->lockScreenViewController());
    request->modifyAlertContext(
        [&entity](KSWorkspaceAlertTransitionContext& context) { context.setAlertToDeactivate(entity); });
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    ASSERT_TRUE(workspace->executeTransitionRequest(request));
    const auto transaction =
        std::dynamic_pointer_cast<KSLockScreenToAppsWorkspaceTransaction>(workspace->currentTransaction());
    ASSERT_NE(transaction, nullptr);
    EXPECT_TRUE(window->isInterfaceAutorotationDisabled());
    RunLoop::advance(3);
    ASSERT_FALSE(workspace->currentTransaction());
    EXPECT_FALSE(window->isInterfaceAutorotationDisabled());
}

// The display layout knows every lock screen by the same identifier.
TEST_P(KSLockScreenTransitionsTests, TheLockScreenIsTheLockScreenLayoutElement) {
    EXPECT_EQ(manager->lockScreenViewController()->displayLayoutElementIdentifier(),
              WKSDisplayLayoutElementLockScreenIdentifier);
}

INSTANTIATE_TEST_SUITE_P(CoverAndLegacy, KSLockScreenTransitionsTests, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Cover" : "Legacy"; });
