#include "base/KSShellServices.h"
#include "lock/KSLockScreenManagerTestApi.h"
#include "lock/KSLockScreenManager.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSDiskSpaceAlertItem.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSDeactivationSettings.h"
#include "backlight/KSBacklightController.h"
#include "base/KSDefaults.h"
#include "base/KSTracePointSink.h"
#include "core/Kestrine.h"
#include "cover/KSFoyerViewController.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "legacylock/KSLockScreenViewController.h"
#include "lock/KSAuthenticationFeedback.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSScreenFadeAnimationController.h"
#include "lock/KSShimraWallpaperController.h"
#include "lock/KSUserAuthenticationController.h"
#include "settings/KSFadeAnimationSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "update/KSUserSessionController.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "accounts/UserManager.h"
#include "dispatch/RunLoop.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKTextField.h"
#include "toolkit/TKWindow.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "kestrinefoundation/KSFShimraWallpaperView.h"
#include "kestrinefoundation/KSFWallpaperConfiguration.h"
#include "kestrineservices/KSSEventObserver.h"
#include "rearward/RWSBacklight.h"
#include "rearward/RWSHIDEventServer.h"
#include "rearward/RWSTouchInjector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kApplication = "com.example.weatherly";

bool loggedCoherencyRelock() {
    return !TestEnvironment::logs().recordsContaining("device coherency check failed").empty();
}

// A launched shell, unlocked, with the cover (true) or the legacy lock screen.
class KSLockScreenInTheShellTests : public testing::TestWithParam<bool> {
public:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(GetParam())));
        application = shell.application();
        manager = KSShellServices::current().lock().lockScreenManager();
        ASSERT_FALSE(manager->isUILocked());
    }

    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSLockScreenManager> manager;
};

} // namespace

TEST_P(KSLockScreenInTheShellTests, LockingPutsTheLockScreenUpAsTheActiveAlertAndUnlockingTakesItDown) {
    const auto controller = manager->lockScreenViewController();
    EXPECT_EQ(std::dynamic_pointer_cast<KSFoyerViewController>(controller) != nullptr, GetParam());
    EXPECT_EQ(std::dynamic_pointer_cast<KSLockScreenViewController>(controller) != nullptr, !GetParam());
    EXPECT_FALSE(KSWorkspaceActiveAlert());

    std::vector<bool> heard;
    manager->lockUIFromSourceWithOptionsCompletion(KSLockSource::LockButton, {},
                                                   [&](bool locked) { heard.push_back(locked); });
    RunLoop::advance(1);
    EXPECT_EQ(heard, (std::vector<bool>{true, true})) << "the activation transaction's success and the lock bit";
    EXPECT_EQ(KSWorkspaceActiveAlert(), controller);
    EXPECT_TRUE(manager->isLockScreenActive());

    // Staying locked while the workspace runs more transactions never re-locks.
    // Locked over a lit screen, the lock screen is awake and dims on its own
    // idle timer meanwhile.
    RunLoop::advance(30);
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_FALSE(loggedCoherencyRelock());
    EXPECT_FALSE(KSShellServices::current().backlight().backlightController()->screenIsOn());

    KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
        KSBacklightChangeSourceHomeButton);
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    ASSERT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {}));
    RunLoop::advance(1);
    shell.waitForTheWorkspace();
    EXPECT_FALSE(KSWorkspaceActiveAlert());
    EXPECT_FALSE(KSWorkspaceMainAlertManager()->containsAlert(controller));
    EXPECT_FALSE(KSShellServices::current().workspace().mainWorkspace()->currentTransaction());
    EXPECT_FALSE(loggedCoherencyRelock());
}

// A failed fingerprint shakes the status bar's lock; a success does not.
TEST_P(KSLockScreenInTheShellTests, AFailedFingerprintJigglesTheLock) {
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
        KSBacklightChangeSourceHomeButton);
    RunLoop::advance(1);
    ASSERT_TRUE(manager->isLockScreenVisible());
    const TKStatusBar& statusBar = TKStatusBar::applicationStatusBar();
    const int before = statusBar.lockIconJiggleCount();
    EXPECT_TRUE(manager->tesselCoordinatorRequestsAuthenticationFeedback(
        KSAuthenticationFeedback::forFailureShowingPasscode(false)));
    EXPECT_EQ(statusBar.lockIconJiggleCount(), before + 1);
    EXPECT_TRUE(manager->tesselCoordinatorRequestsAuthenticationFeedback(KSAuthenticationFeedback::forSuccess()));
    EXPECT_EQ(statusBar.lockIconJiggleCount(), before + 1);
}

// The lock screen holds the wallpaper upright while it is up; once it has
// gone the wallpaper follows the interface again.
TEST_P(KSLockScreenInTheShellTests, TheWallpaperFollowsTheInterfaceAgainOnceTheLockScreenIsGone) {
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    ASSERT_TRUE(manager->isUILocked());
    ASSERT_FALSE(manager->lockScreenViewController()->shouldAutorotate());
    EXPECT_EQ(wallpaper->activeOrientationSource(), KSWallpaperOrientationSource::LockScreen);

    KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
        KSBacklightChangeSourceHomeButton);
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    ASSERT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {}));
    RunLoop::advance(1);
    shell.waitForTheWorkspace();
    ASSERT_FALSE(KSWorkspaceActiveAlert());
    EXPECT_EQ(wallpaper->activeOrientationSource(), KSWallpaperOrientationSource::Default);
}

// A lock screen taken away in the background hands the wallpaper to the home
// variant at once; otherwise the hand-over animates.
TEST_P(KSLockScreenInTheShellTests, TheWallpaperLeavesTheLockVariantWithoutAnimationOnlyInTheBackground) {
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    const auto controller = manager->lockScreenViewController();
    for (const bool background : {true, false}) {
        wallpaper->setVariant(KSWallpaperVariantLockScreen);
        ASSERT_EQ(wallpaper->variant(), KSWallpaperVariantLockScreen);
        controller->setFlagForDeactivationSetting(background ? SWSettingFlagYes : SWSettingFlagNo,
                                                  kKSDeactivationSettingAlertDeactivatingLockScreenInBackground);
        bool done = false;
        controller->transitionWallpaperFromLockWithOptionalOutTimingFunctionAdjustWindowLevelCompletionHandler(
            std::nullopt, false, [&] { done = true; });
        RunLoop::advance(0.02);
        EXPECT_EQ(done, background) << (background ? "in the background" : "animated");
        RunLoop::advance(3);
        EXPECT_TRUE(done);
        EXPECT_EQ(wallpaper->variant(), KSWallpaperVariantHomeScreen);
    }
    controller->setFlagForDeactivationSetting(SWSettingFlagNo,
                                              kKSDeactivationSettingAlertDeactivatingLockScreenInBackground);
}

// Once an unlock has taken the lock screen down to the home screen, the home
// wallpaper shows under the icons: the last of its spring still runs, over
// the lock wallpaper, which stays whole beneath it until it is in and then
// goes.
TEST_P(KSLockScreenInTheShellTests, AnUnlockToTheHomeScreenEndsOverTheHomeWallpaperWithTheLockOneBeneathUntilItIsIn) {
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    ASSERT_EQ(wallpaper->variant(), KSWallpaperVariantLockScreen);

    KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
        KSBacklightChangeSourceHomeButton);
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    ASSERT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {}));
    RunLoop::advance(1);
    shell.waitForTheWorkspace();
    ASSERT_FALSE(KSWorkspaceActiveAlert());
    ASSERT_FALSE(KSShellServices::current().workspace().mainWorkspace()->currentTransaction());

    EXPECT_EQ(wallpaper->variant(), KSWallpaperVariantHomeScreen);
    EXPECT_EQ(wallpaper->windowLevel(), TKWindowLevelNormal - 3) << "under the applications again";
    EXPECT_EQ(wallpaper->lockscreenOnlyWallpaperAlpha(), 1);
    const auto& home = wallpaper->homescreenWallpaperView();
    ASSERT_TRUE(home) << "the phone's lock and home wallpapers differ";
    EXPECT_FALSE(home->isHidden());
    EXPECT_GT(home->layer()->presentationLayer()->opacity(), 0.99) << "the home wallpaper has all but come in";
    const auto& lock = wallpaper->lockscreenWallpaperView();
    ASSERT_TRUE(lock);
    if (home->layer()->presentationLayer()->opacity() < 1) {
        EXPECT_FALSE(lock->isHidden());
        EXPECT_DOUBLE_EQ(lock->layer()->presentationLayer()->opacity(), 1) << "whole beneath the home wallpaper";
    }

    RunLoop::advance(2);
    EXPECT_DOUBLE_EQ(home->layer()->presentationLayer()->opacity(), 1) << "the home wallpaper has come in";
    EXPECT_TRUE(lock->isHidden()) << "the lock wallpaper goes once the home one is in";
}

// The mean brightness of what the main screen shows, 0 to 255.
double screenBrightness() {
    const auto surface = TKRenderer::surfaceWithScreenScale(nullptr, 0.25);
    if (!surface) {
        ADD_FAILURE() << "no picture of the screen";
        return 0;
    }
    const auto& pixels = surface->pixelBuffer();
    double sum = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const auto pixel = pixels.pixelAt(x, y);
            sum += (pixel.red + pixel.green + pixel.blue) / 3.0;
        }
    }
    return sum / (static_cast<double>(pixels.width()) * pixels.height());
}

// The wallpaper leaves the lock variant as the unlock's animation is chosen:
// the lock wallpaper goes at once while the home one comes in on a slow
// spring. Frame by frame the screen never shows the black window between
// them.
TEST_P(KSLockScreenInTheShellTests, AnUnlockHandsTheWallpaperOverWithoutADarkFrame) {
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
        KSBacklightChangeSourceHomeButton);
    RunLoop::advance(2);
    ASSERT_EQ(wallpaper->variant(), KSWallpaperVariantLockScreen);
    const double locked = screenBrightness();

    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    ASSERT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {}));
    std::vector<double> frames;
    bool handedOver = false;
    for (double elapsed = 0; elapsed < KSTestShell::kLongestTransition &&
                             (KSShellServices::current().workspace().mainWorkspace()->currentTransaction() || !handedOver);
         elapsed += KSTestShell::kFrame) {
        RunLoop::advance(KSTestShell::kFrame);
        handedOver = handedOver || wallpaper->variant() == KSWallpaperVariantHomeScreen;
        frames.push_back(screenBrightness());
    }
    ASSERT_TRUE(handedOver);
    ASSERT_FALSE(KSWorkspaceActiveAlert());
    shell.waitForTheWorkspace();
    RunLoop::advance(2);
    const double home = screenBrightness();
    ASSERT_GT(std::min(locked, home), 40) << "both wallpapers are light enough to tell a dark frame";

    const auto darkest = std::min_element(frames.begin(), frames.end());
    ASSERT_NE(darkest, frames.end());
    EXPECT_GT(*darkest, 0.75 * std::min(locked, home))
        << "frame " << (darkest - frames.begin()) << " of " << frames.size() << " (locked " << locked << ", home "
        << home << ")";
}

// A key-down on the lock screen unlocks as the lock screen says, but never
// while a text field in the key window has the keyboard.
TEST_P(KSLockScreenInTheShellTests, AKeyDownNeverUnlocksWhileTextEntryHasTheKeyboard) {
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    ASSERT_TRUE(manager->isUILocked());
    const auto controller = manager->lockScreenViewController();
    EXPECT_EQ(KSLockScreenManagerTestApi::shouldUnlockUIOnKeyDownEvent(*manager), controller->shouldUnlockUIOnKeyDownEvent());

    const auto window = std::make_shared<TKWindow>(Rect{0, 0, 320, 100});
    const auto field = std::make_shared<TKTextField>(Rect{0, 0, 320, 44});
    window->addSubview(field);
    window->makeKeyAndVisible();
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(KSLockScreenManagerTestApi::shouldUnlockUIOnKeyDownEvent(*manager));
    field->resignFirstResponder();
    EXPECT_EQ(KSLockScreenManagerTestApi::shouldUnlockUIOnKeyDownEvent(*manager), controller->shouldUnlockUIOnKeyDownEvent());
    window->setHidden(true);
    window->_resignAsKeyWindow();
}

TEST_P(KSLockScreenInTheShellTests, LockingTakesDownTheAlertItemsOfTheUnlockedSession) {
    const auto alertItems = KSShellServices::current().alerts().alertItemsController();
    alertItems->activateAlertItem(std::make_shared<KSDiskSpaceAlertItem>());
    RunLoop::advance(1);
    ASSERT_TRUE(alertItems->hasVisibleAlert());
    EXPECT_FALSE(alertItems->inUILockedMode());

    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    ASSERT_TRUE(manager->isUILocked());
    EXPECT_TRUE(alertItems->inUILockedMode());
    // It does not come back over the lock screen.
    EXPECT_FALSE(alertItems->hasVisibleAlert());
    EXPECT_FALSE(alertItems->hasAlertOfClass<KSDiskSpaceAlertItem>());

    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    ASSERT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {}));
    RunLoop::advance(1);
    shell.waitForTheWorkspace();
    EXPECT_FALSE(alertItems->inUILockedMode());
}

TEST_P(KSLockScreenInTheShellTests, AnUnlockAfterTheLockScreenLostItsPlaceIsRefused) {
    const auto controller = manager->lockScreenViewController();
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    ASSERT_EQ(KSWorkspaceActiveAlert(), controller);
    const auto other = std::make_shared<KSAlert>();
    KSWorkspaceMainAlertManager()->activate(other);
    ASSERT_EQ(KSWorkspaceActiveAlert(), other);

    // The lock screen only has to go; the alert on top stays.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    TestEnvironment::logs().clear();
    ASSERT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {}));
    RunLoop::advance(1);
    shell.waitForTheWorkspace();
    EXPECT_FALSE(KSWorkspaceMainAlertManager()->containsAlert(controller));
    EXPECT_EQ(KSWorkspaceActiveAlert(), other);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Vetoed by request validator.").empty());
    KSWorkspaceMainAlertManager()->deactivate(other);
    RunLoop::advance(1);
}

// Opening an application over the lock screen of a device without a passcode
// takes the lock screen down outside the lock manager's own unlock: the lock
// bit must go with it, so that the next home press goes home at once.
TEST_P(KSLockScreenInTheShellTests, AnApplicationOpenedOverTheLockScreenLeavesTheDeviceUnlocked) {
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    ASSERT_TRUE(manager->isUILocked());
    const auto notes =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kApplication);
    ASSERT_TRUE(notes);
    ASSERT_TRUE(KSTestLaunch(notes));
    RunLoop::advance(10);
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), notes);
    EXPECT_FALSE(KSWorkspaceActiveAlert());
    EXPECT_FALSE(manager->isUILocked());

    shell.run("press home");
    RunLoop::advance(10);
    EXPECT_FALSE(KSWorkspaceFrontmostApplication()) << "one press goes home";
    EXPECT_FALSE(manager->isUILocked());
}

// Only a real deactivation by someone else than the lock manager tells it
// to clear the lock bit: an alert coming over the lock screen deactivates it
// for events only, and the lock manager's own unlock marks its deactivation.
TEST_P(KSLockScreenInTheShellTests, OnlyALockScreenTakenDownByAnotherPartyAsksForTheLockBitToGo) {
    int heard = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(kKSLockScreenExternalPartyWantsUIUnlockNotification), nullptr, nullptr,
        [&](const Notification&) { ++heard; });
    const auto controller = manager->lockScreenViewController();
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);

    const auto other = std::make_shared<KSAlert>();
    KSWorkspaceMainAlertManager()->activate(other);
    EXPECT_EQ(heard, 0) << "an alert over the lock screen";
    EXPECT_TRUE(manager->isUILocked());
    KSWorkspaceMainAlertManager()->deactivate(other);
    RunLoop::advance(1);
    ASSERT_EQ(KSWorkspaceActiveAlert(), controller);

    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    ASSERT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {}));
    RunLoop::advance(1);
    shell.waitForTheWorkspace();
    EXPECT_EQ(heard, 0) << "the lock manager's own unlock";
    EXPECT_FALSE(manager->isUILocked());

    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    KSWorkspaceMainAlertManager()->deactivate(controller);
    EXPECT_EQ(heard, 1) << "taken down by another party";
    EXPECT_FALSE(manager->isUILocked());
    NotificationCenter::defaultCenter()->removeObserver(token);
}

// A lock screen put up by someone else than the lock manager still locks the UI.
TEST_P(KSLockScreenInTheShellTests, ALockScreenPutUpByAnotherPartyLocksTheUI) {
    int activated = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        "KSAwayViewActivatedNotification", nullptr, nullptr, [&](const Notification&) { ++activated; });
    const auto controller = manager->lockScreenViewController();
    KSWorkspaceMainAlertManager()->activate(controller);
    EXPECT_EQ(activated, 1);
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_TRUE(manager->hasUIEverBeenLocked());

    // The lock manager's own lock sets the bit first; the activation changes nothing more.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    ASSERT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {}));
    RunLoop::advance(1);
    shell.waitForTheWorkspace();
    ASSERT_FALSE(manager->isUILocked());
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    EXPECT_EQ(activated, 2);
    EXPECT_TRUE(manager->isUILocked());
    NotificationCenter::defaultCenter()->removeObserver(token);
}

// The cover tints itself to the lock wallpaper through the lock manager.
TEST_P(KSLockScreenInTheShellTests, TheCoverTakesTheLockWallpapersColoursFromTheLockManager) {
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    const auto foyer = manager->foyerViewController();
    if (!GetParam()) {
        EXPECT_EQ(foyer, nullptr);
        return;
    }
    ASSERT_NE(foyer, nullptr);
    const auto provider = foyer->wallpaperOverlay().wallpaperColorProvider();
    EXPECT_EQ(provider.get(), static_cast<KSWallpaperColorProvider*>(manager.get()));
    const Rect rect{{0, 0}, {100, 100}};
    const auto expected = KSShellServices::current().wallpaper().wallpaperController()->averageColorInRectForVariant(
        rect, KSWallpaperVariantLockScreen);
    const auto color = provider->averageColorForCurrentWallpaperInScreenRect(rect);
    ASSERT_NE(color, nullptr);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(*color, *expected);
}

INSTANTIATE_TEST_SUITE_P(LockScreens, KSLockScreenInTheShellTests, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Cover" : "Legacy"; });

namespace {

// What the shell and other processes hear of the lock screen's dimming.
class DimmingWitness {
public:
    DimmingWitness() {
        for (const char* name :
             {"KSAwayViewDimmedNotification", "KSLockScreenDimmedNotification", "KSLockScreenUndimmedNotification"}) {
            _tokens.push_back(NotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, nullptr, [this, name](const Notification&) { heard.emplace_back(name); }));
        }
        const auto system = SystemNotificationCenter::sharedInstance();
        _dimmedEvent = system->registerCheck(KSSEventObserverGetSystemNotificationFromEvent(KSSEventObserverEventDimmed));
        _undimmedEvent =
            system->registerCheck(KSSEventObserverGetSystemNotificationFromEvent(KSSEventObserverEventUndimmed));
        system->check(_dimmedEvent);
        system->check(_undimmedEvent);
    }
    ~DimmingWitness() {
        for (const auto& token : _tokens) {
            NotificationCenter::defaultCenter()->removeObserver(token);
        }
        SystemNotificationCenter::sharedInstance()->cancel(_dimmedEvent);
        SystemNotificationCenter::sharedInstance()->cancel(_undimmedEvent);
    }
    // Whether other processes heard each event since the last look.
    bool heardDimmedEvent() { return SystemNotificationCenter::sharedInstance()->check(_dimmedEvent); }
    bool heardUndimmedEvent() { return SystemNotificationCenter::sharedInstance()->check(_undimmedEvent); }
    static std::uint64_t dimmedForLockState() {
        return SystemNotificationCenter::sharedInstance()->getState(
            KSSEventObserverGetSystemNotificationFromEvent(KSSEventObserverStateDimmedForLock));
    }
    static std::optional<float> pendingBacklightFactor() { return RWSBacklight::sharedInstance()->pendingFactor(); }

    std::vector<std::string> heard;

private:
    std::vector<std::shared_ptr<Object>> _tokens;
    int _dimmedEvent = 0;
    int _undimmedEvent = 0;
};

const std::vector<std::string> kDimmed = {"KSAwayViewDimmedNotification", "KSLockScreenDimmedNotification"};
const std::vector<std::string> kUndimmed = {"KSLockScreenUndimmedNotification"};

} // namespace

// Locked as the lock button locks, the screen dark: the lock screen goes into
// screen-off mode and everyone hears it dimmed, once; the backlight's next
// factor is 0 and orientation events stop. A home press that lights the
// screen again brings it out: everyone hears it undimmed.
TEST_P(KSLockScreenInTheShellTests, LockedInTheDarkTheLockScreenDimsAndWakingUndimsIt) {
    const auto controller = manager->lockScreenViewController();
    const auto backlight = KSShellServices::current().backlight().backlightController();
    DimmingWitness witness;
    backlight->setBacklightFactor(0.0F, KSBacklightChangeSourceLockButton);
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    ASSERT_TRUE(manager->isUILocked());
    EXPECT_TRUE(controller->isInScreenOffMode());
    EXPECT_EQ(witness.heard, kDimmed);
    EXPECT_TRUE(witness.heardDimmedEvent());
    EXPECT_FALSE(witness.heardUndimmedEvent());
    EXPECT_EQ(DimmingWitness::dimmedForLockState(), 1u);
    EXPECT_EQ(DimmingWitness::pendingBacklightFactor(), 0.0F);
    EXPECT_FALSE(application->orientation().wantsOrientationEvents());

    // Asked again, the lock screen already dark says nothing more.
    controller->setInScreenOffMode(true);
    RunLoop::advance(0);
    EXPECT_EQ(witness.heard, kDimmed);

    witness.heard.clear();
    manager->unlockUIFromSourceWithOptions(KSUnlockSource::HomeButton, {.turnOnScreenFirst = true});
    RunLoop::advance(1);
    EXPECT_TRUE(backlight->screenIsOn());
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_FALSE(controller->isInScreenOffMode());
    EXPECT_EQ(witness.heard, kUndimmed);
    EXPECT_TRUE(witness.heardUndimmedEvent());
    EXPECT_EQ(DimmingWitness::dimmedForLockState(), 0u);
    EXPECT_EQ(DimmingWitness::pendingBacklightFactor(), 1.0F);
}

// Locked over a lit screen (a lock the lock button did not start), the lock
// screen comes up awake: it dims for the lock and undims as it comes on
// screen, so its own idle timer runs and darkens the screen later.
TEST_P(KSLockScreenInTheShellTests, LockedOverALitScreenTheLockScreenComesUpAwake) {
    const auto controller = manager->lockScreenViewController();
    const auto backlight = KSShellServices::current().backlight().backlightController();
    ASSERT_TRUE(backlight->screenIsOn());
    DimmingWitness witness;
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    ASSERT_TRUE(manager->isUILocked());
    EXPECT_FALSE(controller->isInScreenOffMode());
    std::vector<std::string> both = kDimmed;
    both.insert(both.end(), kUndimmed.begin(), kUndimmed.end());
    EXPECT_EQ(witness.heard, both);
    EXPECT_EQ(DimmingWitness::dimmedForLockState(), 0u);
    EXPECT_TRUE(backlight->screenIsOn());
    RunLoop::advance(30);
    EXPECT_FALSE(backlight->screenIsOn()) << "the lock screen's idle timer";
    EXPECT_TRUE(manager->isUILocked());
}

// A home press while the woken screen still fades in brings the passcode
// page up without the fade's copy of the time and date over it. The fade-in
// is slowed twentyfold through its own speed setting, so that a press lands
// in it (at its tuned speed the copy is gone a tenth of a second after the
// wake).
TEST(KSLockScreenFadeInTheShellTests, ThePasscodeComingUpDuringTheFadeInTakesTheCopiedDateAway) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(true)));
    const auto fadeSettings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->fadeAnimationSettings();
    fadeSettings->speedMultiplierForFadeIn = 0.1;
    KSUserAuthenticationController::sharedInstance()->setPasscode("1234");
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    const auto cover = manager->foyerViewController();
    ASSERT_TRUE(cover);
    const auto events = RWSHIDEventServer::sharedInstance();
    ASSERT_TRUE(events->pressButton(RWSHIDButton::Lock, 0.1));
    RunLoop::advance(2);
    ASSERT_TRUE(manager->isUILocked());
    ASSERT_TRUE(events->pressButton(RWSHIDButton::Home, 0.1));
    RunLoop::advance(0.5);
    const auto fade = KSShellServices::current().lock().screenFadeAnimationController();
    ASSERT_TRUE(fade->isFadeInAnimationInProgress());
    const std::weak_ptr<KSLockScreenDateView> copy = fade->fakeFadeAnimationDateView();
    ASSERT_FALSE(copy.expired());
    const auto date = cover->dateViewController()->dateViewIfExists();
    ASSERT_TRUE(date);
    EXPECT_TRUE(date->isHidden());

    ASSERT_TRUE(events->pressButton(RWSHIDButton::Home, 0.1));
    RunLoop::advance(0.5);
    ASSERT_TRUE(cover->isPasscodeLockVisible());
    EXPECT_TRUE(fade->isFadeInAnimationInProgress()) << "the rest of the fade runs on";
    EXPECT_EQ(fade->fakeFadeAnimationDateView(), nullptr);
    EXPECT_TRUE(copy.expired());
    EXPECT_FALSE(date->isHidden());
    RunLoop::advance(12);
    EXPECT_FALSE(fade->isFadeInAnimationInProgress());
    EXPECT_FALSE(fade->fadeWindow());
    EXPECT_TRUE(cover->isPasscodeLockVisible());
}

namespace {

// The shell with the cover over a lock wallpaper that is a moving photo.
class KSLockScreenMovingPhotoTests : public testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(true)));
        manager = KSShellServices::current().lock().lockScreenManager();
        cover = manager->foyerViewController();
        ASSERT_TRUE(cover);
        wallpaper = KSShellServices::current().wallpaper().wallpaperController();
        setMovingPhoto("file:///var/mobile/Media/clip.mov");
        ASSERT_TRUE(wallpaper->shimraWallpaperView());
    }

    void setMovingPhoto(const std::string& clip) const {
        const auto configurations = wallpaper->wallpaperConfigurationManager();
        const auto still = configurations->wallpaperConfigurationForVariant(KSWallpaperVariantLockScreen);
        KSFWallpaperOptions options = still->wallpaperOptions();
        options.hasVideo = true;
        auto moving = std::make_shared<KSFWallpaperConfiguration>(KSFWallpaperTypeShimra, still->wallpaperImage(), options);
        moving->setVideoURL(clip);
        configurations->setWallpaperConfigurationForLocations(moving, KSFWallpaperLocationLockScreen);
        RunLoop::advance(1);
    }
    void lock() const {
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        RunLoop::advance(1);
        ASSERT_EQ(KSWorkspaceActiveAlert(), cover);
    }
    void unlock() const {
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        ASSERT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {}));
    }
    bool still() const { return wallpaper->shimraWallpaperMode() == KSWallpaperController::kShimraModeStill; }

    KSTestShell shell;
    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSFoyerViewController> cover;
    std::shared_ptr<KSWallpaperController> wallpaper;
};

} // namespace

// Each lock hands the cover the moving photo and lets it take presses; each
// unlock makes it still, but one still playing plays to its end first.
TEST_F(KSLockScreenMovingPhotoTests, TheLockMakesThePhotoMoveAndTheUnlockLetsItPlayToItsEnd) {
    lock();
    EXPECT_EQ(cover->shimraWallpaper().wallpaperView(), wallpaper->shimraWallpaperView());
    EXPECT_FALSE(still());
    unlock();
    RunLoop::advance(1);
    EXPECT_TRUE(still());

    lock();
    EXPECT_FALSE(still());
    const auto finger = RWSTouchInjector::sharedInstance()->touchDown({187, 400});
    ASSERT_TRUE(finger);
    RunLoop::advance(0.5);
    ASSERT_EQ(wallpaper->shimraWallpaperView()->shimraPlaybackState(), KSFShimraWallpaperView::Playing);
    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->touchUp(*finger));
    unlock();
    RunLoop::advance(0.1);
    EXPECT_FALSE(still()) << "still playing";
    RunLoop::advance(KSWallpaperController::kShimraPlaybackDuration);
    EXPECT_TRUE(still()) << "played to its end";
}

// A new lock wallpaper is prepared for the mode the UI is in.
TEST_F(KSLockScreenMovingPhotoTests, ANewLockWallpaperFollowsTheLockState) {
    lock();
    setMovingPhoto("file:///var/mobile/Media/other.mov");
    EXPECT_EQ(cover->shimraWallpaper().wallpaperView(), wallpaper->shimraWallpaperView()) << "the new player";
    EXPECT_FALSE(still());
    unlock();
    RunLoop::advance(1);
    setMovingPhoto("file:///var/mobile/Media/third.mov");
    EXPECT_TRUE(still());
}

// An animated unlock from the cover to the applications announces the lock
// screen's leave, with the lock screen as the object and its trace point; a
// leave without animation says nothing.
TEST(KSLockScreenLeaveTests, AnAnimatedLeaveForTheApplicationsIsAnnounced) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(true)));
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    const auto controller = manager->lockScreenViewController();
    std::vector<const Object*> heard;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        "KSLockScreenWillAnimateDeactivation", nullptr, nullptr,
        [&](const Notification& notification) { heard.push_back(notification.object().get()); });
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    ASSERT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {}));
    RunLoop::advance(2);
    ASSERT_FALSE(KSWorkspaceActiveAlert());
    EXPECT_EQ(heard, (std::vector<const Object*>{controller.get()}));
    const auto codes = KSShellServices::current().base().tracePointSink()->emittedCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), 0x2B840324u), codes.end());

    controller->willBeginDeactivationForTransitionToAppsAnimated(false);
    EXPECT_EQ(heard.size(), 1u);
    NotificationCenter::defaultCenter()->removeObserver(token);
}

// On a shared device lost mode only logs the user out: the login window
// takes over, and nothing of lost mode's own lock is set up.
TEST_P(KSLockScreenInTheShellTests, LostModeOnASharedDeviceOnlyLogsTheUserOut) {
    UMUserManager::sharedManager()->setMultiUser(true);
    const auto sessions = KSShellServices::current().update().userSessionController();
    sessions->setMultiUserSupported(true);
    ASSERT_TRUE(sessions->canLogout());
    manager->activateLostModeForRemoteLock(false);
    EXPECT_TRUE(manager->isInLostMode());
    EXPECT_NE(sessions->progressAlert(), nullptr) << "the logout is under way";
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "LOGOUT: Logout initiated automatically due to lost mode activation."));
    EXPECT_EQ(KSShellServices::current().alerts().alertItemsController()->forceAlertsToPendReasons().count(
                  "KSLockScreenManagerPendAlertsForLostMode"),
              0u);
}
