#include "backlight/KSBacklightController.h"
#include "base/KSShellServices.h"
#include "cover/KSUIAnimationZoomDownFoyerToHome.h"

#include "alerts/KSAlertManager.h"
#include "cover/KSFoyerBackgroundView.h"
#include "cover/KSFoyerView.h"
#include "cover/KSFoyerViewController.h"
#include "homescreen/KSCenterAppIconZoomAnimator.h"
#include "homescreen/KSIconFadeAnimator.h"
#include "legacylock/KSLockScreenViewController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenToAppsWorkspaceTransaction.h"
#include "settings/KSCenterAppSuspendSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReducedMotionFadeSettings.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSRootSettings.h"
#include "testsupport/KSShellTest.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "welkin/WKDisplayManager.h"

#include <gtest/gtest.h>

namespace {

// The cover on screen, lit, waiting for the press of the home button that opens it.
class KSUIAnimationZoomDownFoyerToHomeTests : public KSShellTest {
protected:
    KSUIAnimationZoomDownFoyerToHomeTests() { options.withCover(true).withoutUnlocking(); }
    void SetUp() override {
        KSShellTest::SetUp();
        // The cover's own idle timer would darken it before the press.
        KSShellServices::current().backlight().backlightController()->setIdleTimerDisabledForReason(
            true, "KSUIAnimationZoomDownFoyerToHomeTests");
        shell.perform("advance 1");
        foyer = std::dynamic_pointer_cast<KSFoyerViewController>(
            KSShellServices::current().lock().lockScreenManager()->lockScreenViewController());
        ASSERT_TRUE(foyer);
        overlay = foyer->foyerView() ? foyer->foyerView()->backgroundView() : nullptr;
        ASSERT_TRUE(overlay);
    }
    void TearDown() override { TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(false); }

    // Presses home to unlock and answers the animation of the unlock that follows.
    std::shared_ptr<KSUIAnimationZoomDownFoyerToHome> unlock() {
        shell.perform("press home");
        // The press unlocks once no second press can follow it.
        std::shared_ptr<KSLockScreenToAppsWorkspaceTransaction> transaction;
        for (int step = 0; step < 20 && !transaction; ++step) {
            shell.perform("advance 0.05");
            transaction = std::dynamic_pointer_cast<KSLockScreenToAppsWorkspaceTransaction>(
                KSShellServices::current().workspace().mainWorkspace()->currentTransaction());
        }
        if (!transaction) {
            ADD_FAILURE() << "no unlock is running";
            return nullptr;
        }
        return std::dynamic_pointer_cast<KSUIAnimationZoomDownFoyerToHome>(
            transaction->animationController());
    }

    std::shared_ptr<KSFoyerViewController> foyer;
    std::shared_ptr<KSFoyerBackgroundView> overlay;
};

TEST_F(KSUIAnimationZoomDownFoyerToHomeTests, TheCoverSinksIntoTheHomeScreenBelowTheIcons) {
    const auto animation = unlock();
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::Running);
    // The picture is the lock screen's window, hosted in the home screen.
    ASSERT_TRUE(animation->viewToAnimate());
    const auto zoom = std::dynamic_pointer_cast<KSCenterAppIconZoomAnimator>(animation->iconAnimator());
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->distantScale(), 0.26);
    const auto settings = zoom->appSettings();
    EXPECT_TRUE(settings->appViewBelowIcons());
    EXPECT_FALSE(settings->useTwoPhases());
    const auto shared = KSShellServices::current()
                            .settings().prototypeController()
                            ->rootSettings()
                            ->rootAnimationSettings()
                            ->centerSuspendSettings();
    EXPECT_NE(settings, shared) << "the tunable settings themselves stay as they are";
    // The overlay is lent to the wallpaper and fades away meanwhile.
    EXPECT_EQ(animation->wallpaperOverlay(), overlay);
    EXPECT_EQ(foyer->foyerView()->backgroundView(), nullptr);

    shell.perform("advance 1");
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_EQ(animation->wallpaperOverlay(), nullptr);
    EXPECT_EQ(overlay->alpha(), 1) << "the overlay goes back to the cover opaque";
    EXPECT_FALSE(KSWorkspaceMainAlertManager()->containsAlert(foyer)) << "the cover is taken down";
}

TEST_F(KSUIAnimationZoomDownFoyerToHomeTests, ReducedMotionFadesThePictureAgainstTheHomeScreen) {
    TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(true);
    const auto animation = unlock();
    ASSERT_TRUE(animation);
    ASSERT_TRUE(std::dynamic_pointer_cast<KSIconFadeAnimator>(animation->iconAnimator()));
    EXPECT_EQ(animation->iconAnimator()->settings(), KSShellServices::current()
                                                         .settings().prototypeController()
                                                         ->rootSettings()
                                                         ->rootAnimationSettings()
                                                         ->reducedMotionSettings());
    shell.perform("advance 3");
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_FALSE(KSWorkspaceMainAlertManager()->containsAlert(foyer));
}

TEST_F(KSUIAnimationZoomDownFoyerToHomeTests, OnlyTheCoverPagesZoomDownAsTheCover) {
    const auto request =
        KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
    request->setAlertManager(KSWorkspaceMainAlertManager());
    request->modifyAlertContext([](KSWorkspaceAlertTransitionContext& context) {
        context.setAlertToDeactivate(
            KSWorkspaceAlert::entityForAlert(std::make_shared<KSLockScreenViewController>()));
    });
    EXPECT_THROW(std::make_shared<KSUIAnimationZoomDownFoyerToHome>(request), InternalInconsistencyException);
    EXPECT_THROW(
        std::make_shared<KSUIAnimationZoomDownFoyerToHome>(
            KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay())),
        InternalInconsistencyException)
        << "a request that takes no alert down";
}

} // namespace
