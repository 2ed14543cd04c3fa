/*
 * Boots a simulated shell, or calls the static entry points without one, and checks what the
 * application object leaves behind: state, log records, exit codes and messages to other
 * applications. The tests that need a running shell make a KSTestShell on the stack, boot it and
 * take the application from it, while those about registration, start-up orientation and
 * construction run without a boot. Much is checked through the recorded logs, so a test often
 * clears them just before the step it is about. Screen, device, clock and shell services are
 * reached through process-wide accessors, which is why the order of set-up, action and check
 * matters throughout.
 */
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "core/Kestrine.h"
#include "kestrinefoundation/KSBootDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "testsupport/KSTestAfresh.h"
#include "testsupport/KSTestShell.h"

#include "alerts/KSAlertItem.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSRemoteAlertServer.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "applications/KSPlatformController.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightHost.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSTracePointSink.h"
#include "car/KSCorvidIconImageView.h"
#include "core/KSRestartManager.h"
#include "icons/KSModelsHost.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "scenes/KSMainDisplayInterfaceOrientationAggregator.h"
#include "scenes/KSSheetController.h"
#include "services/KSApplicationServer.h"
#include "settings/KSSettingsHost.h"
#include "settings/KSTrellisSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "telephony/KSTelephonyHost.h"
#include "update/KSResetManager.h"
#include "update/KSSynchronizeCloudCriticalDataOperation.h"
#include "workspace/KSRestartTransitionRequest.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "rearward/RWSDisplayRenderOverlay.h"
#include "rearward/RWSDisplayRenderOverlayDescriptor.h"
#include "rearward/RWSDisplayState.h"
#include "rearward/RWSOrientationService.h"
#include "simulator/DeviceProfile.h"
#include "simulator/SimulatedDevice.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKRemoteApplication.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSystemAppMain.h"
#include "welkin/WKSystemServiceExit.h"
#include "welkin/WKSystemServiceFacility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The subsystem under which the start-up orientation and language-change lines are logged. The
// signal, icon and thermal lines are looked up under KSLoggingSubsystem instead, so a check that
// uses the wrong one finds nothing.
constexpr std::string_view kHostSubsystem = "com.orvane.welkin";

// Gathers the texts of one category in the order they were recorded, which lets callers compare
// the whole list at once. The level must match exactly: asking for Info leaves out an Error in the
// same category.
std::vector<std::string> messagesIn(std::string_view subsystem, std::string_view category, LogLevel level) {
    std::vector<std::string> messages;
    for (const auto& record : TestEnvironment::logs().recordsInCategory(subsystem, category)) {
        if (record.level == level) {
            messages.push_back(record.message);
        }
    }
    return messages;
}

} // namespace

TEST(KestrineTests, TheHostLaunchesTheShellWithItsHooksAndServices) {
    EXPECT_TRUE(Kestrine::shouldFixMainThreadPriority());
    EXPECT_TRUE(Kestrine::supportsAsynchronousApplicationLoading());

    KSTestShell shell;
    // An assertion and not an expectation, because the lines below use the application that the
    // boot provides.
    ASSERT_TRUE(shell.boot(KSTestShell::Options().notSetUp().firstTurnOnly()));
    const auto application = shell.application();
    EXPECT_EQ(application, WKSystemApp::sharedApplication());
    EXPECT_TRUE(application->hasFinishedLaunching());
    EXPECT_FALSE(application->isDeterminingBootTransition());
    EXPECT_FALSE(application->launchedForUserTransition());
    EXPECT_EQ(application->orientation().activeInterfaceOrientation(),
              application->_mainScene()->settings()->interfaceOrientation());
    // Both are asserted before use: the next line but one calls through the operation, and a null
    // would end the whole test run.
    ASSERT_NE(application->orientation().orientationAggregator(), nullptr);
    ASSERT_NE(application->synchronizeCloudCriticalDataOperation(), nullptr);
    EXPECT_TRUE(application->synchronizeCloudCriticalDataOperation()->isComplete());

    EXPECT_NE(WKSystemServiceFacility::facilityWithIdentifier(KSApplicationServer::kIdentifier), nullptr);
    EXPECT_NE(WKSystemServiceFacility::facilityWithIdentifier(KSRemoteAlertServer::kIdentifier), nullptr);
    // The application registry loads the library during start-up, which makes the shell's records.
    const auto records = WKApplicationLibrary::sharedInstance()->allInstalledApplications();
    // An empty library would let the loop below pass without checking a single record.
    ASSERT_FALSE(records.empty());
    for (const auto& record : records) {
        // The library hands out records by their base type. The cast gives null for a record that
        // is not the shell's own kind, and the description then names the one at fault.
        EXPECT_NE(std::dynamic_pointer_cast<KSApplicationInfo>(record), nullptr) << record->description();
    }

    EXPECT_NE(application->debugDescription().find(
                  "orientationAggregator = <KSMainDisplayInterfaceOrientationAggregator"),
              std::string::npos)
        << application->debugDescription();
}

// The floors below the features, and the feature areas that reach up, reach
// the shell through the hosts it registers with its application class,
// before anything of it runs.
TEST(KestrineTests, RegisteringTheApplicationClassRegistersTheShellsHosts) {
    // Hosts left by an earlier registration in this process would satisfy the checks below, so all
    // four are cleared first and can only come back through the call under test.
    KSShellServices::current().settings().setSettingsHost(nullptr);
    KSShellServices::current().icons().setModelsHost(nullptr);
    KSShellServices::current().backlight().setBacklightHost(nullptr);
    KSShellServices::current().telephony().setTelephonyHost(nullptr);

    Kestrine::registerApplicationClass();

    // The settings and models hosts are asserted because they are called further down. The other
    // two are only compared with null, so a failure there need not stop the test.
    ASSERT_NE(KSShellServices::current().settings().settingsHost(), nullptr);
    ASSERT_NE(KSShellServices::current().icons().modelsHost(), nullptr);
    EXPECT_NE(KSShellServices::current().backlight().backlightHost(), nullptr);
    EXPECT_NE(KSShellServices::current().telephony().telephonyHost(), nullptr);
    EXPECT_EQ(KSShellServices::current().settings().settingsHost()->isInternalInstall(),
              SWPlatform::sharedInstance()->isInternalInstall());
    // Compares the type the host names for car display icons, so no view has to be made.
    EXPECT_EQ(KSShellServices::current().icons().modelsHost()->carDisplayIconImageViewClass().type,
              typeid(KSCorvidIconImageView));
}

// Side-by-side multitasking is tuned on only as far as the device offers it.
TEST(KestrineTests, TheMultitaskingSwitchesStartFromWhatTheDeviceOffers) {
    Kestrine::registerApplicationClass();
    // Each row pairs what the device reports with the two switches expected from it. In the middle
    // row side applications are offered and pinning is not, so the first switch starts on and the
    // second off, which shows that they are worked out separately.
    const struct {
        const char* name;
        bool sideApp;
        bool pinnedSideApp;
        bool sideAppsOn;
        bool pinningOn;
    } cases[] = {{"neither", false, false, false, false},
                 {"side applications only", true, false, true, false},
                 {"both", true, true, true, true}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The profile goes in after the fresh start and before withDefaultValues(), so that the
        // defaults are worked out from this row's capabilities and not from those of the row
        // before.
        KSTestStartAfresh();
        DeviceProfile device;
        device.capabilities = Value({{std::string(KSPlatformController::kSideAppCapability), Value(testCase.sideApp)},
                                     {std::string(KSPlatformController::kPinnedSideAppCapability),
                                      Value(testCase.pinnedSideApp)}});
        SimulatedDevice::sharedInstance()->setProfile(device);
        const auto trellis = KSTrellisSettings::withDefaultValues();
        EXPECT_EQ(trellis->enableSideApps(), testCase.sideAppsOn);
        EXPECT_EQ(trellis->enablePinningSideApps(), testCase.pinningOn);
    }
}

// No shell is booted here, so there is no scene for the constructor to find and it must throw.
// Reaching ADD_FAILURE means it did not. An exception of another type is not caught and is
// reported by the test framework.
TEST(KestrineTests, TheApplicationObjectNeedsTheShellsScene) {
    try {
        Kestrine kestrine;
        ADD_FAILURE() << "made without a scene";
    } catch (const InternalInconsistencyException& exception) {
        EXPECT_EQ(exception.reason(),
                  "Must have our initial scene at boot time so we can initialize our active "
                  "interface orientation properly.");
        // The exception carries the bare file name with no directory, so the check does not depend
        // on where the sources are built.
        EXPECT_EQ(exception.file(), "Kestrine.cpp");
    }
}

// Runs the static function against each combination of screen, device class, device orientation
// and overlay. It needs no booted shell, only the process-wide objects that each row sets before
// the call.
TEST(KestrineTests, StartupInterfaceOrientation) {
    using O = TKInterfaceOrientation;
    // One situation and its answer. The idiom and the device class are set independently, so a row
    // can combine a phone idiom with a class that is not a phone's.
    struct Case {
        const char* name;
        TKUserInterfaceIdiom idiom;
        std::int64_t deviceClass;
        double screenHeight;
        O overlay; // Unknown: no overlay
        RWSDeviceOrientation device;
        O expected;
    };
    const auto phone = TKUserInterfaceIdiom::Phone;
    const auto pad = TKUserInterfaceIdiom::Pad;
    const auto upright = RWSDeviceOrientation::Portrait;
    // On a phone the overlay counts only on a screen taller than 667 points: at 667 LandscapeRight
    // becomes Portrait, while at 736 LandscapeLeft is kept. Class 2 with the phone idiom ignores
    // the overlay even at 736. A tablet takes any overlay, and without one it follows the device.
    // There the names cross over, as a device turned LandscapeRight shows its interface in
    // LandscapeLeft.
    const std::vector<Case> cases = {
        {"phone without overlay", phone, 0, 736, O::Unknown, upright, O::Portrait},
        {"phone of exactly 667 points", phone, 0, 667, O::LandscapeRight, upright, O::Portrait},
        {"taller phone keeps a landscape overlay", phone, 0, 736, O::LandscapeLeft, upright,
         O::LandscapeLeft},
        {"device class 1 is a phone", phone, 1, 812, O::LandscapeRight, upright, O::LandscapeRight},
        {"a phone never starts upside down", phone, 0, 736, O::PortraitUpsideDown, upright, O::Portrait},
        {"neither tablet nor phone class", phone, 2, 736, O::LandscapeRight, upright, O::Portrait},
        {"tablet keeps any overlay", pad, 2, 1024, O::PortraitUpsideDown, RWSDeviceOrientation::LandscapeLeft,
         O::PortraitUpsideDown},
        {"tablet without overlay follows the device", pad, 2, 1024, O::Unknown,
         RWSDeviceOrientation::LandscapeRight, O::LandscapeLeft},
        {"tablet lying flat takes its last upright orientation", pad, 2, 1024, O::Unknown,
         RWSDeviceOrientation::FaceUp, O::Portrait},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TKScreen::setMainScreen(
            TKScreen::withSizeScaleIdiom({375, testCase.screenHeight}, 2, testCase.idiom));
        SWPlatform::sharedInstance()->setDeviceClass(testCase.deviceClass);
        const auto orientationService = RWSOrientationService::sharedInstance();
        // Every row passes through Portrait first, so that the last upright orientation is known.
        // The row lying flat relies on it: the row before leaves the device in LandscapeRight, and
        // without this step FaceUp would fall back to that instead of Portrait.
        ASSERT_TRUE(
            orientationService->setDeviceOrientation(static_cast<int>(RWSDeviceOrientation::Portrait)));
        ASSERT_TRUE(orientationService->setDeviceOrientation(static_cast<int>(testCase.device)));
        // Declared outside the condition so that a presented overlay stays alive during the call
        // under test and can be dismissed after it.
        std::shared_ptr<RWSDisplayRenderOverlay> overlay;
        if (testCase.overlay != O::Unknown) {
            RWSDisplayRenderOverlayDescriptor descriptor("test",
                                                         WKDisplayManager::sharedInstance()->mainDisplay());
            descriptor.setInterfaceOrientation(testCase.overlay);
            overlay = std::make_shared<RWSDisplayRenderOverlay>(descriptor);
            overlay->present();
        }
        // The set-up above and earlier rows may have logged, and the count below is meant for this
        // one call.
        TestEnvironment::logs().clear();

        EXPECT_EQ(Kestrine::startupInterfaceOrientation(), testCase.expected);
        // One call writes one line, whichever way the orientation was chosen.
        EXPECT_EQ(messagesIn(kHostSubsystem, "Workspace", LogLevel::Info).size(), 1u);

        // An overlay still presented would be picked up by the next row, including rows that
        // expect none.
        if (overlay) {
            overlay->dismissWithAnimation(nullptr);
        }
    }
}

// Calls the function once with an overlay and once after its dismissal. The screen is 736 points
// high, so the phone honours the overlay: the first line names LandscapeRight twice, the second
// falls back to Portrait and reports the overlay as Unknown.
TEST(KestrineTests, TheStartupOrientationIsLoggedWithBothNames) {
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({414, 736}, 3, TKUserInterfaceIdiom::Phone));
    RWSDisplayRenderOverlayDescriptor descriptor("test", WKDisplayManager::sharedInstance()->mainDisplay());
    descriptor.setInterfaceOrientation(TKInterfaceOrientation::LandscapeRight);
    const auto overlay = std::make_shared<RWSDisplayRenderOverlay>(descriptor);
    overlay->present();
    Kestrine::startupInterfaceOrientation();
    overlay->dismissWithAnimation(nullptr);
    Kestrine::startupInterfaceOrientation();

    EXPECT_EQ(
        messagesIn(kHostSubsystem, "Workspace", LogLevel::Info),
        (std::vector<std::string>{"Startup orientation: LandscapeRight (overlay orientation: LandscapeRight)",
                                  "Startup orientation: Portrait (overlay orientation: Unknown)"}));
}

// Calls the handler directly, so no signal is really raised in the test process. SIGUSR2 goes
// first and must leave no record, while the other two leave one error each, in the order they were
// handled.
TEST(KestrineTests, SignalsOtherThanSIGUSR2AreLoggedAsUnhandled) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().notSetUp().firstTurnOnly()));
    const auto application = shell.application();
    // Drops what the boot logged, since the last check counts the records of every subsystem.
    TestEnvironment::logs().clear();
    application->handleSignal(SIGUSR2);
    application->handleSignal(SIGUSR1);
    application->handleSignal(SIGHUP);
    // The numbers are taken from the constants because they differ between platforms: SIGUSR1 is
    // 10 on most Linux systems and 30 on macOS.
    EXPECT_EQ(
        messagesIn(KSLoggingSubsystem, "Common", LogLevel::Error),
        (std::vector<std::string>{"-[Kestrine handleSignal:] Unhandled signal: " + std::to_string(SIGUSR1),
                                  "-[Kestrine handleSignal:] Unhandled signal: " + std::to_string(SIGHUP)}));
    // Two records in total, of any level or category, shows that SIGUSR2 was passed over in
    // silence and not merely logged elsewhere.
    EXPECT_EQ(TestEnvironment::logs().records().size(), 2u);
}

// The three notices a restart manager can give the application before the shell goes. They are the
// parameter of the tests below, so a new value needs a case in goDown() and an entry in the
// instantiation.
enum class WayDown { Shutdown, Reboot, Restart };

class KestrineWayDownTests : public ::testing::TestWithParam<WayDown> {
protected:
    // Turns the parameter into the matching restart manager callback. The callbacks are called
    // directly with null for the manager and the request, so nothing really shuts down and a test
    // can call this more than once.
    static void goDown(Kestrine& application) {
        switch (GetParam()) {
        case WayDown::Shutdown:
            application.restartManagerWillShutdown(nullptr);
            break;
        case WayDown::Reboot:
            application.restartManagerWillReboot(nullptr);
            break;
        case WayDown::Restart:
            application.restartManagerWillRestartWithTransitionRequest(nullptr, nullptr);
            break;
        }
    }
};

// All three ways down stop interaction, but only a shutdown or a reboot hides the status bar and
// adds its own orientation lock. Going down twice must give the same result as going down once.
TEST_P(KestrineWayDownTests, InteractionStopsAndShutdownAndRebootHideTheStatusBarOnce) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().notSetUp().firstTurnOnly()));
    const auto application = shell.application();
    EXPECT_FALSE(application->isIgnoringInteractionEvents());
    goDown(*application);
    // Kept from the first call so that the assertion found after the second can be compared with
    // it by identity.
    const auto firstAssertion = application->hideStatusBarAssertion();
    // The repeat is the point of the test: a second notice has to reuse the assertion already held
    // instead of taking another.
    goDown(*application);
    EXPECT_TRUE(application->isIgnoringInteractionEvents());

    const auto orientationLock = KSShellServices::current().backlight().orientationLockManagerIfExists();
    // A restart takes no status bar assertion even after two notices, and the only lock reason
    // left is the one that setup holds from the boot.
    if (GetParam() == WayDown::Restart) {
        EXPECT_EQ(application->hideStatusBarAssertion(), nullptr);
        ASSERT_NE(orientationLock, nullptr);
        // The phone boots to setup, which holds portrait for itself.
        EXPECT_EQ(orientationLock->lockOverrideReasons(), (std::set<std::string>{"KSOrientationLockedForGreetel"}));
        return;
    }
    const auto assertion = application->hideStatusBarAssertion();
    ASSERT_NE(assertion, nullptr);
    EXPECT_EQ(assertion, firstAssertion) << "one hide assertion";
    EXPECT_TRUE(assertion->isValid());
    EXPECT_TRUE(assertion->statusBarHidden());
    EXPECT_EQ(assertion->level(), 7);
    EXPECT_EQ(assertion->reason(), "shutdown");
    ASSERT_NE(orientationLock, nullptr);
    // The shutdown reason joins the one held by setup and does not replace it. A reboot gives the
    // same reason text, \"shutdown\", so one expectation serves both parameters.
    EXPECT_EQ(orientationLock->lockOverrideReasons(),
              (std::set<std::string>{"KSOrientationLockedForGreetel", "shutdown"}));
}

// Runs the test once for each way down, with a newly booted shell each time.
INSTANTIATE_TEST_SUITE_P(Kestrine, KestrineWayDownTests,
                         ::testing::Values(WayDown::Shutdown, WayDown::Reboot, WayDown::Restart));

TEST(KestrineTests, TheExitLogsNoThermalEventWithoutTheOverheatScreen) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().notSetUp().firstTurnOnly()));
    const auto application = shell.application();
    // The thermal controller's start-up lines are not what this is about.
    TestEnvironment::logs().clear();
    // Tells the application directly that the exit is near, with no manager, so the process
    // carries on and the log can be read afterwards. The check that follows takes in records of
    // every level.
    application->restartManagerExitImminent(nullptr);
    EXPECT_TRUE(TestEnvironment::logs().recordsInCategory(KSLoggingSubsystem, "Thermal").empty());
}

// The key must match as a whole: the empty key, the longer \"iconStateX\" and the unrelated
// \"SBIcon\" reload nothing, and only \"iconState\" itself does.
TEST(KestrineTests, OnlyTheIconStateKeyReloadsTheHomeScreen) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().notSetUp().firstTurnOnly()));
    const auto application = shell.application();
    // The number says whether a reload is expected. It is only compared with zero, so 1 stands for
    // at least one icon record and not for an exact count.
    const std::vector<std::pair<std::string, size_t>> cases = {
        {"", 0}, {"iconStateX", 0}, {"SBIcon", 0}, {"iconState", 1}};
    for (const auto& [key, reloads] : cases) {
        // Cleared for every row, so that icon records from the boot or from an earlier key are not
        // taken for a reload.
        TestEnvironment::logs().clear();
        application->userDefaultsDidChange(key);
        // A reload reads the stored icon state again, which the icon log reports.
        EXPECT_EQ(TestEnvironment::logs().recordsInCategory(KSLoggingSubsystem, "Icon").empty(), reloads == 0)
            << key;
    }
}

TEST(KestrineTests, RotatingAViewTurnsItAboutTheScreenCentre) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().notSetUp().firstTurnOnly()));
    const auto application = shell.application();
    // Set after the boot, so the rotation is worked out from this screen of 320 by 480, whose
    // centre is the point (160, 240) expected below.
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({320, 480}, 2, TKUserInterfaceIdiom::Phone));
    struct Case {
        int orientation;
        double angle;
        Size size;
    };
    const double pi = std::numbers::pi;
    // A quarter turn swaps the sides, so 3 and 4 expect 480 by 320 with opposite angles, and the
    // half turn of 2 keeps 320 by 480. The values 0 and 5 are none of the four real orientations
    // and are treated as upright.
    const std::vector<Case> cases = {
        {0, 0, {320, 480}},      {1, 0, {320, 480}},       {2, pi, {320, 480}},
        {3, pi / 2, {480, 320}}, {4, -pi / 2, {480, 320}}, {5, 0, {320, 480}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.orientation);
        // The frame and the bounds origin are deliberately unlike any expected result. The view
        // must end at the screen centre with a new size, while its bounds origin of (3, 4) has to
        // survive the rotation.
        auto view = std::make_shared<TKView>(Rect{{7, 9}, {10, 10}});
        view->setBounds({{3, 4}, {10, 10}});
        application->orientation().rotateViewToOrientation(
            view, static_cast<TKInterfaceOrientation>(testCase.orientation));
        const AffineTransform transform = view->transform();
        // For a pure rotation a is the cosine and b the sine, so atan2 gives back the angle with
        // its sign. That tells the turn of orientation 3 from that of 4. The tolerance allows for
        // rounding in the sine and cosine.
        EXPECT_NEAR(std::atan2(transform.b, transform.a), testCase.angle, 1e-12);
        EXPECT_EQ(view->center(), (Point{160, 240}));
        EXPECT_EQ(view->bounds(), (Rect{{3, 4}, testCase.size}));
    }
}

// Only the file scheme can be opened. It is matched without regard to case and as a whole, so
// \"FILE:/a\" passes and \"files:/a\" does not, and an empty string is refused without an error.
TEST(KestrineTests, URLs) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().notSetUp().firstTurnOnly()));
    const auto application = shell.application();
    const std::vector<std::pair<std::string, bool>> cases = {
        {"file:///var/mobile/Documents/a.txt", true},
        {"FILE:/a", true},
        {"files:/a", false},
        {"notes:open", false},
        {"search:", false},
        {"", false},
    };
    for (const auto& [url, canOpen] : cases) {
        EXPECT_EQ(application->applicationCanOpenURL(application, url), canOpen) << url;
        // Handling answers true for every row, even for those that applicationCanOpenURL() has
        // just refused, so the two answers must not be taken for one another.
        EXPECT_TRUE(application->applicationHandleOpenURL(application, url)) << url;
    }
    EXPECT_TRUE(application->applicationIsAliveForSystemWatchdog(application));
}

TEST(KestrineTests, RequestDeviceUnlockAsksTheLockScreen) {
    // The last run ended by a power-down, so the phone boots to setup unlocked.
    KSShellServices::current().base().localDefaults()->bootDefaults()->setComingFromUserPowerDown(true);
    // Booted after the flag is stored, as the boot is what reads it.
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().notSetUp().firstTurnOnly()));
    const auto application = shell.application();
    // The device has a passcode, so locking it asks for authentication again.
    KSUserAuthenticationController::sharedInstance()->setPasscode("1357");
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManager();
    lockScreenManager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {.forceLock = true});
    // The request has to start from a locked UI. Were it unlocked already, the later check that it
    // stays locked would fail for the wrong reason.
    ASSERT_TRUE(lockScreenManager->isUILocked());
    // Dark, as a lock press leaves it.
    KSShellServices::current().backlight().backlightController()->setBacklightFactor(0.0F,
                                                                         KSBacklightChangeSourceLockButton);
    // Locking and darkening the screen may log on their own, and the counts below belong to the
    // request alone.
    TestEnvironment::logs().clear();

    // The request only asks for authentication: with no credential given the UI stays locked.
    application->requestDeviceUnlock();
    EXPECT_TRUE(lockScreenManager->isUILocked());
    const auto requests = TestEnvironment::logs().recordsContaining("[Unlock Request] Turning screen on for unlock request: ");
    // Exactly one request, asserted before its message is read by index.
    ASSERT_EQ(requests.size(), 1u);
    // Looks only for the stable end of the description, with its name, source and intent, and
    // leaves the text before it open.
    EXPECT_NE(requests[0].message.find(
                  "name = -[TKApplication requestDeviceUnlock]; source = DeviceUnlockRequest; intent = AuthenticateOnly>"),
              std::string::npos)
        << requests[0].message;
    // The request is reported as failed exactly once, which goes with the UI still being locked
    // above.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("[Unlock Request] Request failed.").size(), 1u);
}

// Follows the wipe as far as the reset manager, which must exist, hold the mode, options and
// reason, and have begun its reset by the time the call returns. The run loop is not advanced in
// between.
TEST(KestrineTests, WipingTheDeviceErasesAllContentWithoutProgress) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().notSetUp().firstTurnOnly()));
    const auto application = shell.application();
    application->wipeDeviceNowWithReason("remote wipe");
    const auto resetManager = KSShellServices::current().update().resetManagerIfExists();
    ASSERT_NE(resetManager, nullptr);
    EXPECT_EQ(resetManager->mode(), KSResetManager::kModeEraseAllContent);
    // Compared as a whole and not bit by bit, so any further option would fail the test as well.
    EXPECT_EQ(resetManager->options(),
              KSResetManager::kOptionEraseDataPlan | KSResetManager::kOptionHideProgress);
    EXPECT_EQ(resetManager->reason(), "remote wipe");
    EXPECT_TRUE(resetManager->hasBegunReset());
}

// Changes the language once unlocked and once locked, and compares the two lines. The run loop is
// not advanced here, and the delayed restart is covered by the next test.
TEST(KestrineTests, ALanguageChangeIsLoggedWithTheLockState) {
    // The last run ended by a power-down, so the phone boots to setup unlocked.
    KSShellServices::current().base().localDefaults()->bootDefaults()->setComingFromUserPowerDown(true);
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().notSetUp().firstTurnOnly()));
    const auto application = shell.application();
    application->languageChanged();
    KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::LockButton,
                                                                                {.forceLock = true});
    application->languageChanged();
    const auto lines = TestEnvironment::logs().recordsContaining("Language changed!");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, "Language changed! while locked? NO; for Setup? NO");
    EXPECT_EQ(lines[1].message, "Language changed! while locked? YES; for Setup? NO");
    EXPECT_EQ(lines[1].subsystem, kHostSubsystem);
    EXPECT_EQ(lines[1].category, "Workspace");
}

// Locked, the lock screen lights and tells why the shell goes; five seconds
// later the shell restarts once, however often the language changed.
TEST(KestrineTests, ALanguageChangeShowsItsNoticeWhileLockedAndRestartsFiveSecondsLater) {
    // Declared before the shell and filled through a reference. The exit function set next records
    // the status instead of ending the process, which would take the test run with it.
    std::vector<int> exits;
    WKSystemServiceSetExitFunction([&exits](int status) { exits.push_back(status); });
    KSTestShell shell;
    // Boots with the default options, unlike most tests here, since the lock press and the notice
    // need a shell that has come further than its first turn.
    ASSERT_TRUE(shell.boot());
    ASSERT_TRUE(shell.run("press lock").isOk());
    // Gives the lock press a second to turn the screen off. The assertion below makes sure it is
    // dark, so that light seen later comes from the language change.
    RunLoop::advance(1);
    const auto application = shell.application();
    const auto backlight = KSShellServices::current().backlight().backlightController();
    ASSERT_FALSE(backlight->screenIsOn());
    application->languageChanged();
    RunLoop::advance(1);
    EXPECT_TRUE(backlight->screenIsOn());
    const auto notice = KSShellServices::current().alerts().alertItemsController()->visibleAlertItem();
    // Asserted because the title and both flags are read from the notice next.
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->alertTitle(), "Setting Language\u2026");
    EXPECT_TRUE(notice->allowInSetup()) << "setup's language choice restarts the shell too";
    EXPECT_TRUE(notice->forcesModalAlertAppearance());
    // The second change comes one second after the first. At 4.9 seconds no exit is pending, and
    // at 5.1 there is one. Had this call started the wait again, the restart would not be due
    // before 6 seconds and the later assertion would fail.
    application->languageChanged();
    RunLoop::advance(3.9);
    EXPECT_FALSE(application->restartManager()->isPendingExit());
    RunLoop::advance(0.2);
    ASSERT_TRUE(application->restartManager()->isPendingExit());
    // Must be read while the exit is still pending, before the run loop moves on and the shell
    // leaves.
    const auto request = application->restartManager()->pendingRestartTransitionRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->requester(), "KestrineLanguageChangeBackstop");
    EXPECT_EQ(request->reason(), "LanguageChange");
    EXPECT_TRUE(request->wantsPersistentSnapshot());
    // Time enough for the exit to happen. A single status in the list shows that two language
    // changes led to one relaunch.
    RunLoop::advance(2);
    EXPECT_EQ(exits, (std::vector<int>{static_cast<int>(WKSystemServiceExitCode::Relaunch)}));
    // The recorder refers to the local list above, so it is taken out before that list goes out of
    // scope.
    WKSystemServiceSetExitFunction(nullptr);
}

// Nothing is booted here, and asking for the application must answer null and not make one.
TEST(KestrineTests, KSAppIsAbsentBeforeTheCommonInitializer) {
    EXPECT_EQ(KSApp(), nullptr);
}

namespace {

// Writes both callbacks into one list of text, so that a single comparison covers their order,
// their values and their number.
class OrientationRecorder final : public KSUIActiveOrientationObserver {
public:
    void activeInterfaceOrientationWillChangeToOrientation(TKInterfaceOrientation orientation) override {
        calls.push_back("will " + std::to_string(static_cast<int>(orientation)));
    }
    void activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
        TKInterfaceOrientation orientation, double duration, TKInterfaceOrientation fromOrientation) override {
        // std::to_string writes a double with six decimals, so a duration of 0.4 reads
        // \"0.400000\" in the expected text.
        calls.push_back("did " + std::to_string(static_cast<int>(orientation)) + " from " +
                        std::to_string(static_cast<int>(fromOrientation)) + " in " + std::to_string(duration));
    }
    std::vector<std::string> calls;
};

} // namespace

// Takes an observer through three notes: the same orientation unforced, a real change, and the
// same orientation forced. Only the last two reach it, each as a \"will\" followed by a \"did\".
TEST(KestrineTests, OrientationChangesAreAnnouncedAroundTheChangeAndOnlyForcedOnesRepeat) {
    KSTestShell shell;
    shell.boot();
    const auto application = shell.application();
    // On a phone the lock screen holds the shell in portrait.
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("(message: 'Finishing our initialization of orientation at startup.').")
                     .empty());
    const auto recorder = std::make_shared<OrientationRecorder>();
    application->orientation().addActiveOrientationObserver(recorder);
    const auto start = application->orientation().activeInterfaceOrientation();
    // The expected calls below name 1 as the starting orientation, so the test stops here if the
    // shell begins in any other.
    ASSERT_EQ(start, TKInterfaceOrientation::Portrait);

    application->orientation().noteInterfaceOrientationChangedForceLogMessage(start, false, "nothing to do");
    EXPECT_TRUE(recorder->calls.empty());
    // The first flag asks for mirrored displays to be turned as well, which the check on the
    // display state confirms. The second leaves the change unforced, so it goes through only
    // because the orientation differs.
    application->orientation().noteInterfaceOrientationChangedDurationUpdateMirroredDisplaysForceLogMessage(
        TKInterfaceOrientation::LandscapeLeft, 0.4, true, false, "turned");
    EXPECT_EQ(application->orientation().activeInterfaceOrientation(), TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(RWSDisplayState::sharedInstance()->mirroredDisplayOrientation(), TKInterfaceOrientation::LandscapeLeft);
    // Nothing changes here, but the force flag has it announced again, from 4 to 4. This call
    // takes no duration, and the observer is told zero.
    application->orientation().noteInterfaceOrientationChangedForceLogMessage(
        TKInterfaceOrientation::LandscapeLeft, true, "again");

    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will 4", "did 4 from 1 in 0.400000", "will 4",
                                                         "did 4 from 4 in 0.000000"}));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Active interface orientation changing from 1 to 4  (message: 'turned')."));
    // Removal goes by the raw pointer, so the recorder must still be alive at this point.
    application->orientation().removeActiveOrientationObserver(recorder.get());
}

// A sheet is presented for an application first, and the change must then reach that application
// as a status bar message with the new orientation and the duration.
TEST(KestrineTests, AnOrientationChangeTurnsTheStatusBarsOfApplicationsShowingSheets) {
    KSTestShell shell;
    shell.boot();
    const auto application = shell.application();
    const auto maps = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.orvane.maps");
    ASSERT_NE(maps, nullptr);
    // Asserted because the message below is only due to an application that has a sheet showing.
    ASSERT_TRUE(KSShellServices::current()
                    .scenes().sheetController()
                    ->presentRemoteViewIdentifierAsSheetForApplicationRequireTopApplicationAnimated(
                        "route", maps, false, false));
    application->orientation().noteInterfaceOrientationChangedDurationUpdateMirroredDisplaysForceLogMessage(
        TKInterfaceOrientation::LandscapeLeft, 0.4, true, false, "turned");
    // Comparing the whole list shows that the application got this one message and nothing else,
    // not even while its sheet was being presented.
    EXPECT_EQ(TKRemoteApplication::receivedMessages("com.orvane.maps"),
              std::vector<std::string>{"statusBarWillChangeOrientation: 4 duration: 0.4"});
}
