/*
 * Takes a booted shell from an application through the lock, the cover and the passcode entry, and
 * checks the stops by state and by golden image. The fixture keeps the launched application, the
 * lock manager and the cover; the passcode content is looked up on the cover's modal layer
 * whenever it is needed. Home presses go to the lock manager, digits to the passcode's lock view,
 * and RunLoop::advance lets the transitions between them finish. The order is fixed: lock, waking
 * press, second press, then digits, because typing asserts that the passcode content is already
 * presented.
 */
#include "KSFoyerGolden.h"
#include "base/KSShellServices.h"
#include "cover/KSFoyerHomeButtonShowPasscodeRecognizer.h"
#include "cover/KSFoyerPasscodeViewController.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerView.h"
#include "cover/KSFoyerViewController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSDefaults.h"
#include "core/Kestrine.h"
#include "settings/KSPrototypeController.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "backlight/KSBacklightController.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Four digits, like the wrong entry 2468 further down, so a refusal comes from the digits and not
// from the length.
constexpr const char* kPasscode = "1357";
constexpr const char* kApplication = "com.example.weatherly";

// The launched shell of a phone with a passcode, showing an application,
// with the cover as its lock screen.
class KSFoyerPasscodeInTheShellTests : public testing::Test {
protected:
    // The shell has to boot first, because the services, the lock manager and the cover are taken
    // from it. A failed ASSERT here keeps the test body from running, so the tests use these
    // pointers without checking them again.
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(true)));
        application = shell.application();
        manager = KSShellServices::current().lock().lockScreenManager();
        cover = manager->foyerViewController();
        ASSERT_TRUE(cover);
        KSUserAuthenticationController::sharedInstance()->setPasscode(kPasscode);
        shown =
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kApplication);
        ASSERT_TRUE(shown);
        ASSERT_TRUE(KSTestLaunch(shown));
        RunLoop::advance(10);
        ASSERT_EQ(KSWorkspaceFrontmostApplication(), shown);
    }

    // Lock with the lock button and let the screen go dark; a home press
    // wakes the screen on the cover, a second one brings the passcode up.
    void lockWakeAndAskForThePasscode() {
        KSShellServices::current().backlight().backlightController()->setBacklightFactor(
            0, KSBacklightChangeSourceLockButton);
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        RunLoop::advance(1);
        ASSERT_TRUE(manager->isUILocked());
        ASSERT_EQ(KSWorkspaceActiveAlert(), cover);
        // The passcode is put away by hand, so the waking press starts from the bare cover and the
        // check for a hidden passcode after it tests the press alone.
        cover->setPasscodeLockVisibleAnimated(false, false);
        RunLoop::advance(1);
        ASSERT_TRUE(cover->isInScreenOffMode());

        pressHome(true);
        ASSERT_FALSE(cover->isInScreenOffMode());
        ASSERT_FALSE(cover->isPasscodeLockVisible());
        compareWithGolden("KSFoyerPasscodeInTheShell-locked");
        pressHome(false);
        ASSERT_TRUE(cover->isPasscodeLockVisible());
        compareWithGolden("KSFoyerPasscodeInTheShell-passcode");
    }

    // As the home button asks the lock manager.
    void pressHome(bool turnOnScreenFirst) const {
        // The answer of the call is not used here; callers judge the press by the cover's state
        // once the second below has passed. The fingerprint test calls the manager directly where
        // the answer matters.
        manager->unlockUIFromSourceWithOptions(KSUnlockSource::HomeButton,
                                               {.turnOnScreenFirst = turnOnScreenFirst});
        RunLoop::advance(1);
    }

    // Walks the modal layer and returns the first content that is the passcode entry, or null when
    // there is none. It is looked up afresh because the content can leave the layer, as it does
    // when the emergency dialer covers it.
    std::shared_ptr<KSFoyerPasscodeViewController> passcode() const {
        for (const auto& content : cover->layers().modalPresentationController()->contentViewControllers()) {
            if (auto found = std::dynamic_pointer_cast<KSFoyerPasscodeViewController>(content)) {
                return found;
            }
        }
        return nullptr;
    }

    void type(const std::string& digits) const {
        const auto content = passcode();
        ASSERT_TRUE(content);
        for (const char digit : digits) {
            content->passcodeLockView()->typeDigit(digit);
        }
    }
    // No time passes between the digits and the submission or after it, which lets the caller
    // catch the entry in the middle of its shake.
    void enter(const std::string& digits) const {
        type(digits);
        passcode()->passcodeLockView()->enter();
    }

    void compareWithGolden(const std::string& name, bool wholeScreen = false) const {
        expectCoverMatchesGolden(*cover, name, wholeScreen);
    }

    // Declared before the pointers below and therefore destroyed after them, so the fixture lets
    // go of the manager and the cover while the shell still exists.
    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSFoyerViewController> cover;
    std::shared_ptr<KSApplication> shown;
};

} // namespace

TEST_F(KSFoyerPasscodeInTheShellTests, TheProfilesPasscodeUnlocksToTheApplicationShownBefore) {
    lockWakeAndAskForThePasscode();
    type(kPasscode);
    compareWithGolden("KSFoyerPasscodeInTheShell-typed");
    passcode()->passcodeLockView()->enter();
    RunLoop::advance(3);
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_FALSE(KSWorkspaceActiveAlert());
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), shown);
}

TEST_F(KSFoyerPasscodeInTheShellTests, AWrongPasscodeShakesTheEntryAndTheDeviceStaysLocked) {
    lockWakeAndAskForThePasscode();
    // The lockout controller is shared, so its count is compared with the value read here. The
    // lock view counts for itself and is expected at exactly 1.
    const int failures = KSFLockOutController::sharedInstance()->failedAttemptCount();
    enter("2468");
    // A moment into the shake.
    RunLoop::advance(0.1);
    compareWithGolden("KSFoyerPasscodeInTheShell-failed");
    RunLoop::advance(1);
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_EQ(KSWorkspaceActiveAlert(), cover);
    EXPECT_TRUE(cover->isPasscodeLockVisible());
    ASSERT_TRUE(passcode());
    EXPECT_EQ(passcode()->passcodeLockView()->failedAttemptCount(), 1u);
    EXPECT_EQ(KSFLockOutController::sharedInstance()->failedAttemptCount(), failures + 1);
}

TEST_F(KSFoyerPasscodeInTheShellTests, ThePasscodesEmergencyButtonOpensTheDialerAndTheHomeButtonClosesIt) {
    lockWakeAndAskForThePasscode();
    passcode()->passcodeLockView()->pressEmergencyCallButton();
    RunLoop::advance(1);
    EXPECT_TRUE(cover->isMakingEmergencyCall());
    compareWithGolden("KSFoyerPasscodeInTheShell-emergency");

    // The dialer takes the press; the cover stays locked and the passcode went when the dialer covered it.
    EXPECT_TRUE(cover->handleMenuButtonTap());
    RunLoop::advance(1);
    EXPECT_FALSE(cover->isMakingEmergencyCall());
    EXPECT_FALSE(cover->isPasscodeLockVisible());
    EXPECT_TRUE(manager->isUILocked());
}

TEST_F(KSFoyerPasscodeInTheShellTests, TheLockWallpaperLiesBehindTheCoverUntilTheUnlock) {
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    ASSERT_EQ(KSWorkspaceActiveAlert(), cover);
    EXPECT_EQ(wallpaper->variant(), KSWallpaperVariantLockScreen);
    // One level under the lock screen's window: the cover draws over the wallpaper, and the
    // wallpaper over the application.
    EXPECT_EQ(wallpaper->windowLevel(), KSPrototypeController::kLockScreenWindowLevel - 1);
    EXPECT_DOUBLE_EQ(wallpaper->lockscreenOnlyWallpaperAlpha(), 1);
    // The whole screen: the application under the lock screen is hidden by the wallpaper.
    compareWithGolden("KSFoyerPasscodeInTheShell-lockedOverWallpaper", true);

    pressHome(true);
    pressHome(false);
    enter(kPasscode);
    RunLoop::advance(3);
    ASSERT_FALSE(manager->isUILocked());
    EXPECT_EQ(wallpaper->variant(), KSWallpaperVariantHomeScreen);
    // Below the normal level, so that after the unlock the application's windows are no longer
    // covered.
    EXPECT_EQ(wallpaper->windowLevel(), TKWindowLevelNormal - 3);
}

TEST_F(KSFoyerPasscodeInTheShellTests,
       WithFingerprintsAHomePressShowsThePasscodeOnlyWhenTheSensorDidNotUnlock) {
    const auto biometrics = KSUIBiometricResource::sharedInstance();
    biometrics->setBiometricAuthenticationCapabilityEnabled(true);
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    cover->setPasscodeLockVisibleAnimated(false, false);
    KSShellServices::current().backlight().backlightController()->setBacklightFactor(0,
                                                                         KSBacklightChangeSourceLockButton);
    RunLoop::advance(1);
    pressHome(true);
    ASSERT_FALSE(cover->isInScreenOffMode());

    // No finger on the sensor: the passcode comes once the minimum time has passed.
    EXPECT_FALSE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::HomeButton, {}));
    // False together with a live recognizer means that the press is pending: nothing has shown
    // yet, and the recognizer decides later.
    ASSERT_TRUE(manager->homeButtonShowPasscodeRecognizer());
    EXPECT_FALSE(cover->isPasscodeLockVisible());
    // The small extra carries the clock past the timer's due time, so the check does not depend on
    // landing exactly on it.
    RunLoop::advance(KSFoyerHomeButtonShowPasscodeRecognizer::kMinimumTime + 0.05);
    EXPECT_TRUE(cover->isPasscodeLockVisible());
    EXPECT_FALSE(manager->homeButtonShowPasscodeRecognizer());
    cover->setPasscodeLockVisibleAnimated(false, false);
    RunLoop::advance(1);

    // A finger that stays on while the sensor authenticates: no passcode.
    biometrics->setFingerOn(true);
    EXPECT_FALSE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::HomeButton, {}));
    RunLoop::advance(1);
    // The minimum time has passed by now, but with the finger still on the recognizer stays
    // instead of bringing up the passcode.
    ASSERT_TRUE(cover->fingerprint().homeButtonShowPasscodeRecognizer());
    EXPECT_EQ(cover->fingerprint().homeButtonShowPasscodeRecognizer()->state(),
              KSFoyerHomeButtonShowPasscodeRecognizer::State::MinimumTimerPassed);
    // The sensor's success is given to the authentication controller directly; it ends the
    // recognizer before it can show the passcode.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    RunLoop::advance(1);
    EXPECT_FALSE(manager->homeButtonShowPasscodeRecognizer());
    EXPECT_FALSE(cover->isPasscodeLockVisible());

    // While the sensor is locked out there is no recognizer: the passcode shows at once.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    biometrics->setBiometricLockoutState(2);
    EXPECT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::HomeButton, {}));
    // No time is advanced after the press, so the passcode has to show within the call.
    EXPECT_FALSE(manager->homeButtonShowPasscodeRecognizer());
    EXPECT_TRUE(cover->isPasscodeLockVisible());
}
