/*
 * Takes the shell through its start-up under many conditions and checks what follows: trace
 * points, notifications, plugins, the first screen, restarts, stored files, timers and alerts.
 * Most tests go through launchSetUpKestrine, which boots the first turn and then advances far
 * enough for the start-up transition to settle. What the boot itself must find, such as a device
 * profile, defaults or system state, is set before that call. KSTestStartAfresh begins a new run
 * of the shell within a test, over the same home, so stored files and preferences can be followed
 * from one run to the next.
 */
#include "base/KSShellServices.h"
#include "core/Kestrine.h"
#include "testsupport/KSTestAfresh.h"
#include "testsupport/KSTestShell.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertItemsController.h"
#include "applications/KSApplicationController.h"
#include "assistant/KSVoiceControlController.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightFactor.h"
#include "backlight/KSSpuriousScreenUndimmingAssertion.h"
#include "base/KSDefaults.h"
#include "base/KSExternalDefaults.h"
#include "base/KSExternalPhoneDefaults.h"
#include "base/KSExternalSetupDefaults.h"
#include "base/KSExternalSoundsDefaults.h"
#include "base/KSTracePointSink.h"
#include "core/KSBootToNowTime.h"
#include "core/KSRestartManager.h"
#include "workspace/KSRestartTransitionRequest.h"
#include "homescreen/KSIconController.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "kestrinefoundation/KSBootDefaults.h"
#include "kestrinefoundation/KSFKeyBag.h"
#include "kestrinefoundation/KSFWallpaperConfigurationStore.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSMiscellaneousDefaults.h"
#include "kestrinefoundation/KSPowerDefaults.h"
#include "kestrinefoundation/KSSoundDefaults.h"
#include "legacylock/KSCardItemsController.h"
#include "lock/KSBiometricAuthenticationPolicy.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSLockScreenDisableAssertion.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "services/KSUserAgent.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "testing/KSCarrierDebuggingAlert.h"
#include "statusbar/KSBluetoothController.h"
#include "statusbar/KSStatusBarStateAggregator.h"
#include "update/KSSetupManager.h"
#include "update/KSSoftwareUpdateController.h"
#include "update/KSSyncController.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/MemoryPressureSource.h"
#include "audio/AudioSystemController.h"
#include "devicefinding/DeviceFindingService.h"
#include "deviceinfo/DiagnosticConfiguration.h"
#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "harness/TestEnvironment.h"
#include "photos/PhotoLibrary.h"
#include "praxwarden/PWProfileConnection.h"
#include "rearward/RWSBrightness.h"
#include "rearward/RWSDisplayState.h"
#include "rearward/RWSHIDServicesBacklight.h"
#include "rearward/RWSUserEventTimer.h"
#include "sillwork/SWEventQueueLock.h"
#include "sillwork/SWPluginClassRegistry.h"
#include "sillwork/SWPluginManager.h"
#include "simulator/SimulatedDevice.h"
#include "kestrineui/KSUILockScreenDisableAssertion.h"
#include "kestrineui/KSUIUserAgent.h"
#include "kestrineuiservices/KSUIBiometricEvent.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "tidings/TDBulletinServer.h"
#include "tidings/TDDataProvider.h"
#include "tidings/TDSystemStateProvider.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStoreDemoMode.h"
#include "welkin/WKSystemServiceExit.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Has no behaviour of its own: the test bundles name it as their principal class, and the
// registrar below makes that name known before any test runs. KSNoSuchPluginClass, used by the
// broken bundle, is registered nowhere here.
class KSStartupTestPlugin : public Object {};
SWPluginClassRegistrar<KSStartupTestPlugin> startupPluginRegistrar("KSStartupTestPlugin");

// The order is the order of emission, not of the numbers: 0x2B840040 comes after 0x2B84005C, and
// 0x2B840030 comes last. The list serves both as the filter in sequenceTracePoints and as the
// result expected from it, so a new step in the sequence has to be put in its right place here.
const std::vector<std::uint32_t> kSequenceTracePoints = {
    0x2B84003C, 0x2B840050, 0x2B840054, 0x2B840058, 0x2B84005C, 0x2B840040, 0x2B840068,
    0x2B84006C, 0x2B840070, 0x2B840074, 0x2B840044, 0x2B840060, 0x2B840064, 0x2B840030,
};

// The codes of the start-up sequence and its deferred work, in the order emitted.
std::vector<std::uint32_t> sequenceTracePoints() {
    // Codes that are not on the list are dropped, so other trace points do not disturb the
    // comparison. A listed code that is emitted twice stays in twice and makes the comparison
    // fail.
    std::vector<std::uint32_t> codes;
    for (const auto code : KSShellServices::current().base().tracePointSink()->emittedCodes()) {
        if (std::find(kSequenceTracePoints.begin(), kSequenceTracePoints.end(), code) !=
            kSequenceTracePoints.end()) {
            codes.push_back(code);
        }
    }
    return codes;
}

// The shell of a device whose setup is done, so the first screen is not
// setup, booted in `shell` to the end of its start-up transition (which ends
// as the home screen's icons have unscattered): these tests follow the
// start-up, and keep `shell` for as long as they use the application.
std::shared_ptr<Kestrine> launchSetUpKestrine(KSTestShell& shell) {
    // The boot runs just its first turn, and the advance below plays out the rest. Tests that look
    // at deferred work run the loop once more themselves.
    EXPECT_TRUE(shell.boot(KSTestShell::Options().firstTurnOnly()));
    // The unscatter's springs, the dock's last, have settled.
    RunLoop::advance(1);
    return shell.application();
}

// A simulated device whose one installed application is `bundleIdentifier`.
void useDeviceWithOnlyApplication(const std::string& bundleIdentifier) {
    // Starts from a default profile and replaces the whole device, so it has to be called before
    // the shell boots.
    DeviceProfile device;
    ApplicationProfile application;
    application.bundleIdentifier = bundleIdentifier;
    device.applications.push_back(application);
    SimulatedDevice::sharedInstance()->setProfile(device);
}

std::set<std::string> pendReasons() {
    // The names of whatever is still holding alerts back; an empty set means that nothing does.
    return KSShellServices::current().alerts().alertItemsController()->forceAlertsToPendReasons();
}

} // namespace

TEST(KestrineStartupTests, TracePointsFollowTheSequenceAndTheDeferredWorkComesAfter) {
    KSTestShell shell;
    launchSetUpKestrine(shell);
    RunLoop::runUntilIdle();
    EXPECT_EQ(sequenceTracePoints(), kSequenceTracePoints);
}

TEST(KestrineStartupTests, BootIsAnnouncedAfterTheLaunchAndTheEndOfStartup) {
    const auto systemCenter = SystemNotificationCenter::sharedInstance();
    const int didLaunchToken = systemCenter->registerCheck("KSKestrineDidLaunchNotification");
    // The first check of a new token always answers yes. It is used up here, so that a later yes
    // can come only from a real post.
    ASSERT_TRUE(systemCenter->check(didLaunchToken));
    bool bootCompleteSeen = false;
    bool launchPostedBeforeBootComplete = false;
    std::uint64_t finishedStartupStateAtBootComplete = 0;
    // The values are taken at the moment the boot is announced. By the end of the launch both the
    // launch post and the state would be there anyway, and their order could no longer be told.
    const auto observer = NotificationCenter::defaultCenter()->addObserverForName(
        "KSBootCompleteNotification", nullptr, nullptr, [&](const Notification&) {
            bootCompleteSeen = true;
            launchPostedBeforeBootComplete = systemCenter->check(didLaunchToken);
            finishedStartupStateAtBootComplete =
                systemCenter->getState("com.orvane.kestrine.finishedstartup");
        });

    KSTestShell shell;
    const auto application = launchSetUpKestrine(shell);

    EXPECT_TRUE(bootCompleteSeen);
    EXPECT_TRUE(launchPostedBeforeBootComplete);
    EXPECT_EQ(finishedStartupStateAtBootComplete, 1u);
    EXPECT_TRUE(application->hasFinishedLaunching());
    NotificationCenter::defaultCenter()->removeObserver(observer);
}

TEST(KestrineStartupTests, TheHomeScreenAfterStartupHasNoApplicationInTheForeground) {
    // The shell's own scenes are up, but none of them is an application's.
    KSTestShell shell;
    shell.boot();
    // Gives anything that the boot left under way time to reach the foreground before looking.
    RunLoop::advance(5);
    EXPECT_FALSE(KSWorkspaceMainDisplayHasForegroundApplications());
    EXPECT_TRUE(KSWorkspaceForegroundApplications().empty());
}

TEST(KestrineStartupTests, StartupAlertsPendUntilHalfASecondAfterTheTransitionLeavesTheWorkspaceQueue) {
    // A transaction already on the workspace queue when boot ends.
    const auto runningTransaction =
        WKWorkspaceEventQueue::sharedInstance()->acquireLockForReason("Transaction");
    KSTestShell shell;
    launchSetUpKestrine(shell);
    // The workspace queue is still held by the transaction above, so the transition's own reason
    // has to remain.
    EXPECT_EQ(pendReasons(), (std::set<std::string>{"StartupTransition"}))
        << "the boot reason is lifted at the end of the sequence";

    RunLoop::advance(2.0);
    EXPECT_EQ(pendReasons(), (std::set<std::string>{"StartupTransition"}));
    // The half second counts from here and not from the boot: two seconds with the queue held
    // changed nothing, 0.49 seconds after the release the reason still stands, and at 0.51 seconds
    // it is gone.
    runningTransaction->relinquish();
    RunLoop::advance(0.49);
    EXPECT_EQ(pendReasons(), (std::set<std::string>{"StartupTransition"}));
    RunLoop::advance(0.02);
    EXPECT_TRUE(pendReasons().empty());
}

TEST(KestrineStartupTests, TheEndOfSetupRunsTheDeferredLaunchWorkAgain) {
    KSTestShell shell;
    launchSetUpKestrine(shell);
    // Counts the runs of the deferred launch work by the one trace code it emits, which is also
    // one of the codes in kSequenceTracePoints.
    const auto countLaunchWork = [] {
        const auto codes = KSShellServices::current().base().tracePointSink()->emittedCodes();
        return std::count(codes.begin(), codes.end(), 0x2B840070u);
    };
    EXPECT_EQ(countLaunchWork(), 1);
    NotificationCenter::defaultCenter()->post("KSSetupGreetelCompletedNotification");
    NotificationCenter::defaultCenter()->post("KSSetupGreetelCompletedNotification");
    // One run from the boot and one for each of the two posts. The loop is not run in between, so
    // the work has to be done within the post.
    EXPECT_EQ(countLaunchWork(), 3);
}

// Sets up two plugin folders under the test's home, of which the first is named as the shell's
// own. Each test writes its bundles and sets the permissions before booting, because plugins are
// loaded during the start-up.
struct KestrineStartupPluginTests : testing::Test {
    std::string shellFolder = FileManager::join(TestEnvironment::home(), "PlugIns");
    std::string otherFolder = FileManager::join(TestEnvironment::home(), "SharedPlugIns");

    void SetUp() override {
        const auto manager = SWPluginManager::mainManager();
        manager->setShellPluginFolder(shellFolder);
        // Both folders are searched, so a bundle in the other one can be found by the manager and
        // yet must not be loaded into the shell.
        manager->setPluginFolders({shellFolder, otherFolder});
    }

    // Writes a bundle that consists of its folder and an Info.plist. The principal class decides
    // whether it can load: a registered name works, an unknown one fails.
    static void makeBundle(const std::string& folder, const std::string& folderName,
                           const std::string& identifier, const std::string& principalClass) {
        const Value info{{"BundleIdentifier", identifier}, {"PrincipalClass", principalClass}};
        ASSERT_EQ(PropertyList::writeFile(
                      info, FileManager::join(FileManager::join(folder, folderName), "Info.plist"),
                      PropertyList::Format::XML),
                  std::nullopt);
        // Sets the mode outright, since the permissions of a new folder depend on the umask of the
        // process. With 0755 the owner alone can write, so a bundle is acceptable until a test
        // changes it.
        ASSERT_EQ(::chmod(FileManager::join(folder, folderName).c_str(), 0755), 0);
    }

    // Returns the messages in the order they were logged, which is what lets a test compare
    // positions to learn which plugin loaded first.
    static std::vector<std::string> pluginLines() {
        std::vector<std::string> lines;
        for (const auto& record : TestEnvironment::logs().recordsContaining("plugin")) {
            lines.push_back(record.message);
        }
        return lines;
    }
};

TEST_F(KestrineStartupPluginTests, ServiceBundlesThenBundlesLoadFromTheShellsFolderOnly) {
    // The names run against the expected order: sorted by name alone, Alpha would come before
    // Zeta, so Zeta coming first shows that the kind of bundle decides.
    makeBundle(shellFolder, "Zeta.servicebundle", "com.orvane.zeta", "KSStartupTestPlugin");
    makeBundle(shellFolder, "Alpha.bundle", "com.orvane.alpha", "KSStartupTestPlugin");
    makeBundle(shellFolder, "Broken.bundle", "com.orvane.broken", "KSNoSuchPluginClass");
    makeBundle(otherFolder, "Intruder.servicebundle", "com.orvane.intruder", "KSStartupTestPlugin");
    // makeBundle sets the mode of the bundle's folder but not of the folder around it, which is
    // checked as well.
    ASSERT_EQ(::chmod(shellFolder.c_str(), 0755), 0);

    KSTestShell shell;
    launchSetUpKestrine(shell);
    RunLoop::runUntilIdle();

    const auto lines = pluginLines();
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("Loaded plugin: Zeta (com.orvane.zeta); Principal class: KSStartupTestPlugin"));
    EXPECT_TRUE(has("Loaded plugin: Alpha (com.orvane.alpha); Principal class: KSStartupTestPlugin"));
    EXPECT_TRUE(has("Failed to load plugin: Broken (com.orvane.broken)"));
    const auto zeta = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("Loaded plugin: Zeta");
    });
    const auto alpha = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("Loaded plugin: Alpha");
    });
    // Iterators into the same vector compare by position, and here that is the order of the log.
    EXPECT_LT(zeta, alpha) << "service bundles load before plain bundles";
    EXPECT_FALSE(
        SWPluginManager::mainManager()->pluginBundleForNameType("Intruder", "servicebundle")->isLoaded());
}

TEST_F(KestrineStartupPluginTests, AFolderOthersCanWriteLoadsNothing) {
    makeBundle(shellFolder, "Zeta.servicebundle", "com.orvane.zeta", "KSStartupTestPlugin");
    // The bundle itself keeps 0755, so the mode of the folder around it is the one reason for
    // refusing.
    ASSERT_EQ(::chmod(shellFolder.c_str(), 0777), 0);

    KSTestShell shell;
    launchSetUpKestrine(shell);
    RunLoop::runUntilIdle();

    EXPECT_FALSE(
        SWPluginManager::mainManager()->pluginBundleForNameType("Zeta", "servicebundle")->isLoaded());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Error,
                                                        "Not loading plugins from " + shellFolder +
                                                            ": it can be changed by others"));
}

TEST_F(KestrineStartupPluginTests, AFolderThatIsALinkLoadsNothing) {
    makeBundle(otherFolder, "Zeta.servicebundle", "com.orvane.zeta", "KSStartupTestPlugin");
    ASSERT_EQ(::chmod(otherFolder.c_str(), 0755), 0);
    // No bundle was written to shellFolder, so its path is still free for the link. The target has
    // mode 0755, which leaves the link itself as the reason for refusing.
    ASSERT_EQ(::symlink(otherFolder.c_str(), shellFolder.c_str()), 0);
    // Leaves the link as the one folder searched, so Zeta is looked up through it and not in the
    // real folder.
    SWPluginManager::mainManager()->setPluginFolders({shellFolder});

    KSTestShell shell;
    launchSetUpKestrine(shell);
    RunLoop::runUntilIdle();

    EXPECT_FALSE(
        SWPluginManager::mainManager()->pluginBundleForNameType("Zeta", "servicebundle")->isLoaded());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        LogLevel::Error, "Not loading plugins from " + shellFolder + ": it is a symbolic link"));
}

TEST_F(KestrineStartupPluginTests, ABundleOthersCanChangeOrALinkedBundleIsRefusedAndTheRestLoad) {
    makeBundle(shellFolder, "Open.servicebundle", "com.orvane.open", "KSStartupTestPlugin");
    makeBundle(otherFolder, "Elsewhere.bundle", "com.orvane.elsewhere", "KSStartupTestPlugin");
    makeBundle(shellFolder, "Alpha.bundle", "com.orvane.alpha", "KSStartupTestPlugin");
    const std::string open = FileManager::join(shellFolder, "Open.servicebundle");
    const std::string linked = FileManager::join(shellFolder, "Linked.bundle");
    ASSERT_EQ(::chmod(shellFolder.c_str(), 0755), 0);
    // With 0775 the group can write too, and that is enough for this bundle to be refused.
    ASSERT_EQ(::chmod(open.c_str(), 0775), 0);
    // The link leads to a bundle that has an accepted mode and a known class, so it is refused for
    // being a link.
    ASSERT_EQ(::symlink(FileManager::join(otherFolder, "Elsewhere.bundle").c_str(), linked.c_str()), 0);

    KSTestShell shell;
    launchSetUpKestrine(shell);
    RunLoop::runUntilIdle();

    const auto manager = SWPluginManager::mainManager();
    EXPECT_FALSE(manager->pluginBundleForNameType("Open", "servicebundle")->isLoaded());
    EXPECT_FALSE(manager->pluginBundleForNameType("Linked", "bundle")->isLoaded());
    // The refusal counts for a single bundle: one with nothing against it loads from the same
    // folder.
    EXPECT_TRUE(manager->pluginBundleForNameType("Alpha", "bundle")->isLoaded());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        LogLevel::Error, "Not loading plugin " + open + ": it can be changed by others"));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        LogLevel::Error, "Not loading plugin " + linked + ": it is a symbolic link"));
}

// Replaces the exit of the process with a function that records the status, so that a restart
// returns to the test. The function writes to this fixture, so TearDown has to take it away before
// the fixture is destroyed.
struct KestrineStartupTransitionTests : testing::Test {
    void SetUp() override {
        WKSystemServiceSetExitFunction([this](int status) { exitStatuses.push_back(status); });
    }
    void TearDown() override { WKSystemServiceSetExitFunction(nullptr); }

    // Looked up anew at each call, so after KSTestStartAfresh it belongs to the services of the
    // current run.
    static std::shared_ptr<KSBootDefaults> bootDefaults() {
        return KSShellServices::current().base().localDefaults()->bootDefaults();
    }

    std::vector<int> exitStatuses;
};

TEST_F(KestrineStartupTransitionTests, TheRestartManagerRunsTheTransitionAndClearsTheStoredContext) {
    // Stored before the boot, as a restart would have left it. The boot has to use it and clear
    // it, along with the mark of the user's power-down.
    bootDefaults()->setBootTransitionContext(Value{{"__reason", "update"}});
    bootDefaults()->setComingFromUserPowerDown(true);
    // An authenticated device that is neither blocked nor lost is what makes Home the first
    // screen, as the cases of the next test show.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);

    KSTestShell shell;
    const auto application = launchSetUpKestrine(shell);

    ASSERT_NE(application->restartManager(), nullptr);
    EXPECT_EQ(application->restartManager()->delegate(), application);
    EXPECT_EQ(application->startupTransitionDestination(), KSStartupTransitionDestination::Home);
    EXPECT_FALSE(bootDefaults()->bootTransitionContext().isDictionary())
        << "a crash during the first screen must not replay the context";
    EXPECT_FALSE(bootDefaults()->comingFromUserPowerDown());
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManager();
    lockScreenManager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {.forceLock = true});
    EXPECT_TRUE(lockScreenManager->isUILocked()) << "the start-up transition's beginning allows locking";
}

TEST_F(KestrineStartupTransitionTests, TheBootStateDecidesTheFirstScreen) {
    struct Case {
        const char* name;
        bool authenticated;
        bool blocked;
        bool lost;
        KSStartupTransitionDestination expected;
    };
    // The first case is the one that leads to the home screen, and each of the others changes a
    // single flag of it. Any one of them is enough for the lock screen.
    const Case cases[] = {
        {"authenticated", true, false, false, KSStartupTransitionDestination::Home},
        {"unauthenticated", false, false, false, KSStartupTransitionDestination::LockOut},
        {"blocked", true, true, false, KSStartupTransitionDestination::LockOut},
        {"lost", true, false, true, KSStartupTransitionDestination::LockOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Begins a new run for each case. The flags are set after this and before the boot, which
        // reads them to choose the first screen.
        KSTestStartAfresh();
        // The user powered the device down; it has no passcode.
        bootDefaults()->setComingFromUserPowerDown(true);
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(c.authenticated);
        KSDeviceLockOutController::sharedInstance()->setBlocked(c.blocked);
        KSShellServices::current().lock().lockScreenManager()->setInLostMode(c.lost);
        KSTestShell shell;
        EXPECT_EQ(launchSetUpKestrine(shell)->startupTransitionDestination(), c.expected);
        // Automatic brightness is on after the boot exactly when the first screen is not the lock
        // screen.
        EXPECT_EQ(RWSBrightness::sharedInstance()->isAutoBrightnessEnabled(),
                  c.expected != KSStartupTransitionDestination::LockOut)
            << "the lock screen leaves automatic brightness as it was";
        // Lets the work still pending finish while this case's shell exists, as it is destroyed at
        // the end of the pass.
        RunLoop::runUntilIdle();
    }
}

TEST_F(KestrineStartupTransitionTests, ARestartRelaunchesAndTheNextBootReadsItsContext) {
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    KSTestShell shell;
    const auto first = launchSetUpKestrine(shell);
    // The first boot locks; a restart taken while locked never reopens the
    // application, so the person has turned the screen on and unlocked first.
    KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
        KSBacklightChangeSourceBoot);
    RunLoop::runUntilIdle();
    KSShellServices::current().lock().lockScreenManager()->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard,
                                                                                  {});
    // The reason is stored for the next boot, and the launch URL is what makes an application the
    // destination there.
    auto request = std::make_shared<KSRestartTransitionRequest>("tests", "language change");
    request->setApplicationLaunchURL("notes://open");
    first->restartManager()->restartWithTransitionRequest(request);
    // The recorded exit returns to the caller, so the first shell can still be asked about its
    // state after it has asked to be relaunched.
    EXPECT_TRUE(first->restartManager()->isPendingExit());
    EXPECT_TRUE(first->isIgnoringInteractionEvents());
    // Exactly one exit is recorded, with the status that tells the supervisor to start the shell
    // again.
    EXPECT_EQ(exitStatuses, (std::vector<int>{static_cast<int>(WKSystemServiceExitCode::Relaunch)}));
    EXPECT_EQ(bootDefaults()->bootTransitionContext()["__reason"], Value("language change"));

    // The supervisor starts the shell again over the same home.
    KSTestStartAfresh();
    // Authentication is given again for the new run; without it the first screen would be the lock
    // screen and not the application.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    KSTestShell relaunched;
    const auto second = launchSetUpKestrine(relaunched);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->startupTransitionDestination(), KSStartupTransitionDestination::Application);
    const auto chosen =
        TestEnvironment::logs().recordsContaining("Startup transition destination: Application");
    // The log spans both runs, and the first boot led to the lock screen, so there is a single
    // line with this destination. It also carries the reason handed over by the first run.
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_NE(chosen.front().message.find("language change"), std::string::npos);
    // The context counts for one boot: once read it is gone, so another start would not open the
    // application again.
    EXPECT_FALSE(bootDefaults()->bootTransitionContext().isDictionary());
}

TEST(KestrineStartupStatusBarTests, StatusBarChangesOfTheWholeBootReachTheStatusBarTogether) {
    // Taken while the end of the boot is announced. Coalescing has to be on at that moment and off
    // once the launch has returned, so the flag cannot be read afterwards.
    bool coalescingAtBootComplete = false;
    const auto observer = NotificationCenter::defaultCenter()->addObserverForName(
        "KSBootCompleteNotification", nullptr, nullptr, [&](const Notification&) {
            coalescingAtBootComplete = KSShellServices::current().statusBar().statusBarStateAggregator()->isCoalescing();
        });
    KSTestShell shell;
    const auto application = launchSetUpKestrine(shell);
    EXPECT_TRUE(coalescingAtBootComplete);
    EXPECT_FALSE(KSShellServices::current().statusBar().statusBarStateAggregator()->isCoalescing());
    // The application keeps this assertion after the boot; it asks for a visible bar at level 0.
    const auto backstop = application->showStatusBarAssertion();
    ASSERT_NE(backstop, nullptr);
    EXPECT_FALSE(backstop->statusBarHidden());
    EXPECT_EQ(backstop->level(), 0);
    EXPECT_EQ(backstop->reason(), "show on homescreen backstop");
    NotificationCenter::defaultCenter()->removeObserver(observer);
}

// The shell hides and shows its own bar without laying the home screen out again.
TEST(KestrineStartupStatusBarTests, AfterBootHidingTheShellsStatusBarChangesNoLayout) {
    KSTestShell shell;
    launchSetUpKestrine(shell);
    int heightChanges = 0;
    const auto observer = NotificationCenter::defaultCenter()->addObserverForName(
        TKStatusBar::kHeightDidChangeNotification, nullptr, nullptr, [&](const Notification&) { ++heightChanges; });
    auto& bar = TKStatusBar::applicationStatusBar();
    // Two changes bring the bar back to the state it began in. Either of them would be seen by the
    // observer if it altered the bar's height.
    bar.setHidden(!bar.isHidden());
    bar.setHidden(!bar.isHidden());
    EXPECT_TRUE(bar.suppressesHiddenSideEffects());
    EXPECT_EQ(heightChanges, 0);
    NotificationCenter::defaultCenter()->removeObserver(observer);
}

// Code loaded into the shell reaches it through the UI library, which makes
// the lock-screen disable assertions of the shell's class.
TEST(KestrineStartupTests, TheUILibraryReachesTheShellsUserAgentAndItsLockScreenDisableAssertions) {
    // Until a shell is launched the library has nothing to reach, so both calls must answer empty
    // instead of failing.
    EXPECT_FALSE(KSUIGetUserAgent());
    EXPECT_FALSE(KSUILockScreenDisableAssertion::assertionWithIdentifier("too early"));
    KSTestShell shell;
    launchSetUpKestrine(shell);
    EXPECT_EQ(KSUIGetUserAgent(), KSShellServices::current().servers().userAgent());
    const auto lockScreen = KSShellServices::current().lock().lockScreenManager();
    const auto assertion = KSUILockScreenDisableAssertion::assertionWithIdentifier("plug-in");
    // The assertion was asked of the library, and the cast shows that the object made is of the
    // shell's class. The shell's lock screen manager has to count it as well.
    ASSERT_TRUE(std::dynamic_pointer_cast<KSLockScreenDisableAssertion>(assertion));
    EXPECT_TRUE(lockScreen->isLockScreenDisabledForAssertion());
    // Invalidating ends the assertion at once, although the test still holds a reference to it.
    assertion->invalidate();
    EXPECT_FALSE(lockScreen->isLockScreenDisabledForAssertion());
}

namespace {

// Always asks for the key bag to be closed after a match, the opposite of what the shell's own
// policy answers in the test below.
class RelockingPolicy final : public KSUIBiometricAuthenticationPolicy {
public:
    bool shouldRelockAfterBioUnlock() const override { return true; }
};

} // namespace

// A match opens the key bag; the shell's policy, with no lock-out to heed,
// never closes it again, while a policy that asks for it does at once.
TEST(KestrineStartupTests, AFingerprintMatchOpensTheKeyBagUnlessThePolicyRelocksIt) {
    KSTestShell shell;
    launchSetUpKestrine(shell);
    const auto resource = KSUIBiometricResource::sharedInstance();
    // The boot has put the shell's own policy in place; the first match is judged by it.
    ASSERT_TRUE(std::dynamic_pointer_cast<KSBiometricAuthenticationPolicy>(resource->authenticationPolicy()));
    const auto keyBag = KSFKeyBag::sharedInstance();
    EXPECT_FALSE(keyBag->isUnlocked());
    resource->noteBiometricEvent(KSUIBiometricEventMatch);
    EXPECT_TRUE(keyBag->isUnlocked());

    // Closes the bag again, so that the second match starts from the same state as the first.
    keyBag->relock();
    // Starts as true, so it can become false only if the observer runs and finds the bag closed. A
    // notification that never came would fail the check too.
    bool openWhenTold = true;
    const auto observer = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSBiometricEventMonitorHasAuthenticated), nullptr, nullptr,
        [&](const Notification&) { openWhenTold = keyBag->isUnlocked(); });
    resource->setAuthenticationPolicy(std::make_shared<RelockingPolicy>());
    resource->noteBiometricEvent(KSUIBiometricEventMatch);
    EXPECT_FALSE(keyBag->isUnlocked());
    // Observers are told after the policy has closed the bag, so they never see it open.
    EXPECT_FALSE(openWhenTold);
    NotificationCenter::defaultCenter()->removeObserver(observer);
}

// The settings application changes the sounds in the shell's own
// preferences and says so system-wide: the shell reads them again.
TEST(KestrineStartupTests, SoundsAnotherProcessChangedAreReadAgainWhenItSaysSo) {
    KSTestShell shell;
    launchSetUpKestrine(shell);
    const auto sounds = KSShellServices::current().base().localDefaults()->soundDefaults();
    // The test works with the opposite of this value, so it does not depend on what the default
    // is.
    const bool before = sounds->vibrateWhenSilent();
    const auto domain = UserDefaults::forDomain(KSDefaultsDomain);
    // Writes the preferences out first, so that the file edited below holds everything the shell
    // has stored.
    ASSERT_TRUE(domain->synchronize());
    // The file is changed directly and not through UserDefaults, as another process would do it,
    // so the shell's copy in memory does not notice.
    auto stored = PropertyList::readFile(domain->path(), StoredFileKind::Other);
    ASSERT_TRUE(stored.value.isDictionary());
    stored.value.set("vibrateWhenSilent", !before);
    ASSERT_EQ(PropertyList::writeFile(stored.value, domain->path(), PropertyList::Format::Binary), std::nullopt);
    // The old value is still answered, which shows that the change below comes from the post and
    // not from reading the file each time.
    EXPECT_EQ(sounds->vibrateWhenSilent(), before) << "nothing said so yet";

    SystemNotificationCenter::sharedInstance()->post("com.orvane.preferences.sounds.changed");
    RunLoop::runUntilIdle();
    EXPECT_EQ(sounds->vibrateWhenSilent(), !before);
}

// Work that needs memory waits while the system is short of it, and runs in
// the order it came once memory is back.
TEST(KestrineStartupTests, WorkWaitingForMemoryRunsInOrderOnceThePressureEnds) {
    KSTestShell shell;
    const auto application = launchSetUpKestrine(shell);
    std::vector<int> ran;
    // Without pressure the work runs inside this call: the result is checked at once, without
    // running the loop.
    application->memoryPressure().performWhenMemoryIsAvailable([&] { ran.push_back(1); });
    EXPECT_EQ(ran, std::vector<int>{1});
    // The counter gives each piece of work its own number, copied into the lambda: 2 is handed in
    // under the warning status and 3 under the critical one.
    int next = 2;
    for (const auto status : {MemoryStatus::kWarning, MemoryStatus::kCritical}) {
        MemoryStatus::report(status);
        // The report is delivered through the loop, so it has to run before the work is handed in;
        // otherwise the work could still find memory available.
        RunLoop::runUntilIdle();
        application->memoryPressure().performWhenMemoryIsAvailable(
            [&ran, number = next++] { ran.push_back(number); });
    }
    EXPECT_EQ(ran, std::vector<int>{1});
    MemoryStatus::report(MemoryStatus::kNormal);
    RunLoop::runUntilIdle();
    // The work held back at both levels runs on the one return to normal, in the order it was
    // handed in: 1 had run at the start, then come 2 and 3.
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// The application object follows which applications the restrictions disable.
TEST(KestrineStartupTests, TheApplicationObjectKnowsTheApplicationsRestrictionsDisable) {
    useDeviceWithOnlyApplication("com.example.notes");
    KSTestShell shell;
    const auto application = launchSetUpKestrine(shell);
    EXPECT_TRUE(application->restrictionDisabledApplications().empty());
    // The restriction changes while the shell is running, and the application object has to pick
    // it up without being asked; half a second is allowed for that.
    PWProfileConnection::sharedConnection()->setEffectiveRestrictedAppBundleIDs({"com.example.notes"});
    RunLoop::advance(0.5);
    EXPECT_EQ(application->restrictionDisabledApplications(), std::set<std::string>{"com.example.notes"});
    // An empty list lifts the restriction, so the set must shrink as well as grow.
    PWProfileConnection::sharedConnection()->setEffectiveRestrictedAppBundleIDs({});
    RunLoop::advance(0.5);
    EXPECT_TRUE(application->restrictionDisabledApplications().empty());
}

// A store demonstration unit boots without the pictures its visitors took; any
// other device keeps its camera roll.
TEST(KestrineStoreDemoTests, TheBootEmptiesTheCameraRollOfAStoreDemoUnitOnly) {
    const std::string picture = FileManager::join(PhotoLibrary::cameraRollDirectory(), "IMG_0001.JPG");
    for (const bool storeDemo : {false, true}) {
        SCOPED_TRACE(storeDemo ? "store demo" : "not a store demo");
        // Each pass is a run of its own, and the log is cleared after it so that the count at the
        // end covers this pass alone.
        KSTestStartAfresh();
        TestEnvironment::logs().clear();
        // writeAtomically answers with an error or with nothing, so an empty result means that the
        // picture was written.
        ASSERT_FALSE(FileManager::writeAtomically(picture, std::string("a visitor's picture")).has_value());
        // Set before the boot, since the cleaning is part of the start-up.
        TKStoreDemoMode::sharedInstance()->setRunningInStoreDemoMode(storeDemo);
        KSTestShell shell;
        launchSetUpKestrine(shell);
        RunLoop::runUntilIdle();
        EXPECT_EQ(FileManager::fileExists(picture), !storeDemo);
        EXPECT_EQ(TestEnvironment::logs().recordsContaining("Cleaning up photo-library for store demo-mode.").size(),
                  storeDemo ? 1u : 0u);
    }
}

struct KestrineBootTimeTests : testing::Test {};

TEST_F(KestrineBootTimeTests, TheBootTimeIsWrittenToTheShellsOwnFolderOnlyWhenAskedFor) {
    KSTestShell shell;
    launchSetUpKestrine(shell);
    // The first run is made without the preference and must leave no file, so the file found later
    // comes from the second run.
    EXPECT_FALSE(FileManager::fileExists(KSBootToNowTimePath()));

    KSTestStartAfresh();
    // Stored after the new run begins and before its boot, which looks for it as the launch
    // finishes.
    ASSERT_TRUE(UserDefaults::forDomain(KSDefaultsDomain)
                    ->setObjectForKey(Value(true), "recordBootTimeTillDidFinishLaunching"));
    // Moves the clock on, so the times recorded by the second boot are clearly apart from those of
    // the first.
    RunLoop::advance(12.5);
    // Launching finishes in the boot's first turn, before the start-up unscatter runs.
    const double launchedAtMediaTime = Clock::current().mediaTime();
    // Both clocks are read before the boot and compared for exact equality below. This holds
    // because launching finishes before any time is advanced.
    const double launchedAt = Clock::current().now().timeIntervalSince1970();
    KSTestShell relaunched;
    launchSetUpKestrine(relaunched);

    EXPECT_EQ(FileManager::deletingLastPathComponent(KSBootToNowTimePath()),
              FileManager::join(FileManager::libraryDirectory(), "Kestrine"));
    const auto record = PropertyList::readFile(KSBootToNowTimePath(), StoredFileKind::Other);
    ASSERT_TRUE(record) << record.error->message;
    EXPECT_EQ(record.value["bootToNowTimeInSeconds"], Value(launchedAtMediaTime));
    EXPECT_EQ(record.value["timeWhenFinishedBooting"], Value(launchedAt));
}

// A save killed in an earlier run (here: a child whose write stops it past
// a file-size limit, its file then aged to before this run) leaves its
// temporary file beside the preferences; the next boot removes it, and only it.
TEST(KestrineStartupTests, TheBootRemovesWhatAKilledSaveOfAnEarlierRunLeft) {
    // The preferences file is the target of the killed save, so the leftover lands in the folder
    // that the boot looks through.
    const std::string preferences = UserDefaults::forDomain(KSDefaultsDomain)->path();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child does nothing but the write. It leaves through _exit, so it never runs the rest of
    // the test or the parent's clean-up handlers.
    if (child == 0) {
        // The limit is 4096 bytes and the write is 64 * 1024 = 65536, so the system stops it with
        // SIGXFSZ, whose default action ends the process.
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        FileManager::writeAtomically(preferences, std::string(64 * 1024, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that got through the write would have exited normally, and then there would be no
    // unfinished file to test with.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save should have been killed";
    // Names the temporary files beside the preferences. It is called after the child has died,
    // when exactly one is expected.
    const auto leftovers = [&] {
        std::vector<std::string> names;
        for (const auto& entry : FileManager::contentsOfDirectory(FileManager::deletingLastPathComponent(preferences))) {
            if (FileManager::isTemporaryFileName(entry.name)) {
                names.push_back(entry.name);
            }
        }
        return names;
    };
    ASSERT_EQ(leftovers().size(), 1u);
    const std::string killed = FileManager::join(FileManager::deletingLastPathComponent(preferences), leftovers()[0]);
    // Both the access time and the modification time are put an hour (3600 seconds) back, which
    // places the file before the start of this run.
    const timespec earlierRun[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, killed.c_str(), earlierRun, 0), 0);
    // Has the name of a temporary file but a time of this run, so it stands for a save still under
    // way, which the boot must not remove.
    const std::string ofThisRun = preferences + ".tmp-a1B2c3";
    ASSERT_FALSE(FileManager::writeAtomically(ofThisRun, std::string("a save still going on")));

    KSTestShell shell;
    launchSetUpKestrine(shell);
    EXPECT_FALSE(FileManager::fileExists(killed));
    EXPECT_TRUE(FileManager::fileExists(ofThisRun));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Removed the temporary file of an unfinished save: " + killed));
}

TEST(KestrineDeferredItemsTests, BluetoothIsWatchedOnlyOnADeviceWithBluetooth) {
    for (const bool hasBluetooth : {false, true}) {
        SCOPED_TRACE(hasBluetooth);
        KSTestStartAfresh();
        DeviceProfile device;
        // The capability is the one thing that differs between the two passes, and it is set
        // before the boot.
        device.capabilities = Value{{"bluetooth", Value(hasBluetooth)}};
        SimulatedDevice::sharedInstance()->setProfile(device);
        KSTestShell shell;
        launchSetUpKestrine(shell);
        RunLoop::runUntilIdle();
        const auto bluetooth = KSShellServices::current().statusBar().bluetoothControllerIfExists();
        // A missing controller and one that is not watching both count as not watched, so the
        // device without Bluetooth may have either.
        EXPECT_EQ(bluetooth != nullptr && bluetooth->isWatchingForDevices(), hasBluetooth);
        // The other deferred items do not depend on Bluetooth and have to be started in both
        // passes.
        EXPECT_TRUE(KSShellServices::current().update().syncController()->isObserving());
        EXPECT_NE(KSShellServices::current().update().softwareUpdateControllerIfExists(), nullptr);
        EXPECT_TRUE(KSShellServices::current().assistant().voiceControlController()->isConfigured());
    }
}

TEST(KestrineTidingsServerTests, TheServerRunsWithAWeekOfExpirationAndTheShellsSectionsRegistered) {
    // The clock's section is registered only when the device has the clock application, so the
    // profile provides it; the next test leaves it out.
    useDeviceWithOnlyApplication(std::string(KSApplicationController::kClockApplicationBundleIdentifier));

    KSTestShell shell;
    const auto application = launchSetUpKestrine(shell);

    const auto server = TDBulletinServer::sharedInstance();
    EXPECT_TRUE(server->isRunning());
    EXPECT_TRUE(server->allowsPublication());
    // The component is negative because it reaches back from now: seven days ago is the limit.
    EXPECT_EQ(server->defaultExpirationComponents().day, -7);
    ASSERT_NE(application->tidingsConnection(), nullptr);
    EXPECT_EQ(application->tidingsConnection()->serviceName(), "com.orvane.kestrine.TDDataProvider");
    EXPECT_EQ(application->tidingsConnection()->queue(), application->tidingsQueue());
    const auto settings = server->sectionInfoForSectionID("com.orvane.Preferences");
    // ASSERT ends the test here when the section is missing, since the lines below read through
    // the optional.
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(settings->suppressFromSettings);
    EXPECT_EQ(settings->pushSettings, 9u);
    const auto clockSection = server->sectionInfoForSectionID("com.orvane.clock");
    ASSERT_TRUE(clockSection.has_value());
    EXPECT_TRUE(clockSection->suppressFromSettings);
    EXPECT_TRUE(clockSection->showsInLockScreen);
    EXPECT_EQ(clockSection->pushSettings, 18u);
    EXPECT_EQ(clockSection->alertType, 2);
    EXPECT_EQ(clockSection->roadlinkSetting, 2);
    ASSERT_NE(application->cardItemsController(), nullptr);
    EXPECT_EQ(application->cardItemsController()->cardfoldNotificationSource(),
              application->notificationDispatcher()->cardfoldNotificationSource());
    // The comparison above would also hold with both sources null, so this makes sure that there
    // is one.
    EXPECT_NE(application->cardItemsController()->cardfoldNotificationSource(), nullptr);
}

TEST(KestrineTidingsServerTests, WithoutAClockApplicationOnlyTheSettingsSectionRegisters) {
    // A default profile has no applications, so the provider for the clock has nothing to stand on
    // and says so in the log, while the settings section registers as before.
    SimulatedDevice::sharedInstance()->setProfile(DeviceProfile());
    KSTestShell shell;
    launchSetUpKestrine(shell);
    const auto server = TDBulletinServer::sharedInstance();
    EXPECT_TRUE(server->sectionInfoForSectionID("com.orvane.Preferences").has_value());
    EXPECT_FALSE(server->sectionInfoForSectionID("com.orvane.clock").has_value());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("[KSClockDataProvider] init failed: no clock app"));
}

TEST(KestrineTidingsServerTests, TheServerFollowsTheLockStateFromTheFirstTurnOn) {
    KSTestShell shell;
    launchSetUpKestrine(shell);
    const auto server = TDBulletinServer::sharedInstance();
    RunLoop::runUntilIdle();
    ASSERT_TRUE(server->systemState(TDSystemStateUILocked).has_value());
    // The server has the state without any change having been announced by the test, so it was
    // told during the start-up.
    EXPECT_EQ(server->systemState(TDSystemStateUILocked),
              KSShellServices::current().lock().lockScreenManager()->isUILocked());
    EXPECT_EQ(server->systemState(TDSystemStateLostMode), false);
    // Both states are announced by hand while the device itself neither locks nor unlocks, so the
    // server has to take the state from the notification. It does so within the post, as the loop
    // is not run.
    for (const bool locked : {true, false}) {
        NotificationCenter::defaultCenter()->post("KSDeviceLockStateChangedNotification", nullptr,
                                                  Value{{"kKSNotificationKeyDeviceLockState", Value(locked)}});
        EXPECT_EQ(server->systemState(TDSystemStateUILocked), locked);
    }
    NotificationCenter::defaultCenter()->post("KSAwayViewDimmedNotification");
    // A count of exactly one also shows that the start-up itself recorded no dimming.
    EXPECT_EQ(server->systemEventCount(TDSystemEventScreenDimmed), 1u);
}

TEST(KestrineTidingsServerTests, TheServerLearnsOfTheLostStateAsTheDeviceFindingServiceAnnouncesIt) {
    // Set before the boot, so the server has to read the state as it starts and cannot rely on an
    // announcement.
    DeviceFindingService::sharedInstance()->setLostModeActive(true);
    KSTestShell shell;
    launchSetUpKestrine(shell);
    const auto server = TDBulletinServer::sharedInstance();
    RunLoop::runUntilIdle();
    EXPECT_EQ(server->systemState(TDSystemStateLostMode), true) << "lost before the shell started";
    // The device is lost at this point, so beginning with false makes both steps real changes.
    for (const bool lost : {false, true}) {
        DeviceFindingService::sharedInstance()->setLostModeActive(lost);
        RunLoop::runUntilIdle();
        EXPECT_EQ(server->systemState(TDSystemStateLostMode), lost);
    }
}

TEST(KestrineDeferredItemsTests, TheDeferredItemsTellWhatIsInFront) {
    const auto systemCenter = SystemNotificationCenter::sharedInstance();
    const int substantialToken = systemCenter->registerCheck("com.orvane.mobile.SubstantialTransition");
    // Uses up that first answer, so that the check after the launch tells whether the transition
    // was posted during the start-up.
    ASSERT_TRUE(systemCenter->check(substantialToken)) << "a first check always answers YES";
    std::vector<Value> fronts;
    const auto observer = NotificationCenter::defaultCenter()->addObserverForName(
        "KSFrontmostDisplayChangedNotification", nullptr, nullptr,
        [&](const Notification& notification) { fronts.push_back(notification.userInfo()); });

    KSTestShell shell;
    launchSetUpKestrine(shell);
    RunLoop::runUntilIdle();

    // Told when the lock screen became the top alert, and again by the deferred items.
    ASSERT_EQ(fronts.size(), 2u);
    for (const Value& told : fronts) {
        // When the notification carries no alert this is null, and so is the active alert on the
        // home screen, so one comparison covers both cases.
        const auto front = told["KSFrontmostDisplayKey"].objectValueAs<KSAlert>();
        EXPECT_EQ(front, KSWorkspaceActiveAlert()) << "the lock screen, or nothing on the home screen";
    }
    EXPECT_TRUE(systemCenter->check(substantialToken));
    NotificationCenter::defaultCenter()->removeObserver(observer);
}

TEST(KestrineStartupTests, TheBatterySaverStateIsReadAtLaunchAndFollowed) {
    const auto systemCenter = SystemNotificationCenter::sharedInstance();
    // The state is set without a post, so the shell can know of it only by reading it at launch.
    systemCenter->setState("com.orvane.system.batterysavermode", 1);
    int changes = 0;
    const auto observer = NotificationCenter::defaultCenter()->addObserverForName(
        "KSBatterySaverModeDidChangeNotification", nullptr, nullptr, [&](const Notification&) { ++changes; });

    KSTestShell shell;
    const auto application = launchSetUpKestrine(shell);
    EXPECT_TRUE(application->isBatterySaverModeActive());
    // Finding the mode on at launch counts as a change and is passed on once to observers inside
    // the shell.
    EXPECT_EQ(changes, 1);

    systemCenter->setState("com.orvane.system.batterysavermode", 0);
    // The state changes once but is posted twice. The first post turns the mode off and the second
    // finds nothing new, so the total goes from 1 to 2.
    systemCenter->post("com.orvane.system.batterysavermode");
    systemCenter->post("com.orvane.system.batterysavermode");
    RunLoop::runUntilIdle();
    EXPECT_FALSE(application->isBatterySaverModeActive());
    EXPECT_EQ(changes, 2) << "a post that changes nothing is not passed on";
    NotificationCenter::defaultCenter()->removeObserver(observer);
}

TEST(KestrineStartupTests, ATetheredDisplayKeepsTheDeviceAwakeAndABootUntetheredUndoesIt) {
    const auto power = KSShellServices::current().base().localDefaults()->powerDefaults();
    // Leaves the preferences as a run with a tethered display would have stored them. A boot
    // without such a display has to take both back.
    power->setHideACPower(true);
    power->setDisableIdleSleep(true);
    KSTestShell shell;
    launchSetUpKestrine(shell);
    EXPECT_FALSE(power->hideACPower());
    EXPECT_FALSE(power->disableIdleSleep());

    // Once the shell is up the preferences follow the display in both directions, after the loop
    // has delivered the change.
    for (const bool tethered : {true, false}) {
        RWSDisplayState::sharedInstance()->setDisplayTethered(tethered);
        RunLoop::runUntilIdle();
        EXPECT_EQ(power->hideACPower(), tethered);
        EXPECT_EQ(power->disableIdleSleep(), tethered);
    }
}

TEST(KestrineStartupTests, ATetheredDisplaySetsItsPreferencesAtBootAndWhenItComes) {
    const auto localDefaults = KSShellServices::current().base().localDefaults();
    const auto externalDefaults = KSShellServices::current().base().externalDefaults();
    // Each line compares a condition with the expected answer, so the same lambda can show that
    // the preferences are all set or that none of them is. Keyboard sounds are the opposite of the
    // rest: they are off when the display is tethered.
    const auto expectTetherPreferences = [&](bool expected) {
        EXPECT_EQ(localDefaults->powerDefaults()->hideACPower(), expected);
        EXPECT_EQ(localDefaults->powerDefaults()->disableIdleSleep(), expected) << "no display port";
        EXPECT_EQ(localDefaults->miscellaneousDefaults()->backlightLevel() == 0.9, expected);
        EXPECT_EQ(localDefaults->soundDefaults()->calendarAlarmPath() == std::optional<std::string>(""), expected);
        EXPECT_EQ(externalDefaults->soundDefaults()->keyboardPlaysSounds(), !expected);
        EXPECT_EQ(externalDefaults->phoneDefaults()->hideMyPhoneNumber(), expected);
    };
    // Turned on beforehand, so that the boot turning them off can be seen.
    externalDefaults->soundDefaults()->setKeyboardPlaysSounds(true);
    RWSDisplayState::sharedInstance()->setDisplayTethered(true);
    RunLoop::runUntilIdle();
    // No shell is running yet to react, so tethering the display has changed none of the
    // preferences.
    expectTetherPreferences(false);

    KSTestShell shell;
    launchSetUpKestrine(shell);
    expectTetherPreferences(true);

    // Stands for a change made while the display is attached. It must be overridden when the
    // display comes again.
    externalDefaults->soundDefaults()->setKeyboardPlaysSounds(true);
    // The display goes and returns before the loop runs, and its return still has to set the
    // preferences.
    RWSDisplayState::sharedInstance()->setDisplayTethered(false);
    RWSDisplayState::sharedInstance()->setDisplayTethered(true);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(externalDefaults->soundDefaults()->keyboardPlaysSounds());
}

TEST(KestrineStartupTests, MemoryStatusChangesArePostedOnceEach) {
    KSTestShell shell;
    launchSetUpKestrine(shell);
    std::vector<std::string> posted;
    const auto center = NotificationCenter::defaultCenter();
    std::vector<std::shared_ptr<Object>> observers;
    for (const char* name : {"KSMemoryPressureUnderPressureNotification", "KSMemoryPressureReturnedToNormalNotification"}) {
        // The name is copied into the lambda because the loop variable changes, while the list is
        // shared by reference so that it shows the order across both notifications.
        observers.push_back(
            center->addObserverForName(name, nullptr, nullptr, [&posted, name](const Notification&) { posted.push_back(name); }));
    }
    // Five reports lead to two posts. Normal at the start is no change, the first warning begins
    // the pressure, the second warning and the critical status continue it, and the last normal
    // ends it.
    for (const auto status : {MemoryStatus::kNormal, MemoryStatus::kWarning, MemoryStatus::kWarning,
                              MemoryStatus::kCritical, MemoryStatus::kNormal}) {
        MemoryStatus::report(status);
        // Runs after each report, so that the shell handles them one at a time and not just the
        // last one.
        RunLoop::runUntilIdle();
    }
    EXPECT_EQ(posted, (std::vector<std::string>{"KSMemoryPressureUnderPressureNotification",
                                                "KSMemoryPressureReturnedToNormalNotification"}));
    for (const auto& observer : observers) {
        center->removeObserver(observer);
    }
}

TEST(KestrineStartupSetupTests, AFirstScreenOfSetupHoldsTheDeferredLaunchWorkUntilSetupEnds) {
    // The setup application has to be installed for setup to be the first screen.
    useDeviceWithOnlyApplication(std::string(KSSetupManager::kSetupApplicationBundleIdentifier));
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    const auto countLaunchWork = [] {
        const auto codes = KSShellServices::current().base().tracePointSink()->emittedCodes();
        return std::count(codes.begin(), codes.end(), 0x2B840070u);
    };

    KSTestShell shell;
    // Boots directly, because launchSetUpKestrine stands for a device whose setup is already done.
    shell.boot(KSTestShell::Options().notSetUp().firstTurnOnly());
    const auto application = shell.application();

    EXPECT_EQ(application->startupTransitionDestination(), KSStartupTransitionDestination::Setup);
    // The trace code of the launch work has not been emitted although the boot is over; the post
    // that ends setup brings its one run.
    EXPECT_EQ(countLaunchWork(), 0);
    NotificationCenter::defaultCenter()->post("KSSetupGreetelCompletedNotification");
    EXPECT_EQ(countLaunchWork(), 1);
}

TEST(KestrineStartupIdleTests, OnceTheFirstScreenIsUpTheIdleTimerDimsAndThenLocks) {
    KSShellServices::current().base().localDefaults()->bootDefaults()->setComingFromUserPowerDown(true);
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    // An event server that is still booting, as at a real start-up: only the
    // shell's own start allows the idle timer.
    RWSUserEventTimer::sharedInstance()->setSafeToResetIdleTimer(false);
    KSTestShell shell;
    launchSetUpKestrine(shell);
    RunLoop::runUntilIdle();

    // The start-up transition runs its course before anything arms the idle timer.
    const auto messages = TestEnvironment::logs().messages();
    const auto completed = std::find(messages.begin(), messages.end(), "Startup transition completed.");
    // Finds the first line that sets a mode other than 0. The space after the 0 makes the match
    // exact, so a mode that merely begins with that digit is not skipped.
    const auto armed = std::find_if(messages.begin(), messages.end(), [](const std::string& message) {
        return message.starts_with("Setting _lastRWUserEventTimerMode=") &&
               !message.starts_with("Setting _lastRWUserEventTimerMode=0 ");
    });
    ASSERT_NE(completed, messages.end());
    ASSERT_NE(armed, messages.end());
    // The earlier line stands nearer the beginning of the log, so this compares when the two
    // things happened.
    EXPECT_LT(completed, armed) << "no idle timer during the start-up transition";

    // The idle count runs from the last user event, here the server's start.
    const auto timer = RWSUserEventTimer::sharedInstance();
    ASSERT_EQ(timer->mode(), RWSUserEventTimerMode::IdleSinceLastUserEvent);
    const auto backlight = KSShellServices::current().backlight().backlightController();
    // Both parts are media time. With a last event at 10 and an interval of 30 the screen dims at
    // 40; from a present time of 12 the first advance is 27.8 and stops at 39.8, and the second
    // goes on to 40.2.
    const double dimAt = timer->lastUserEventTime() + timer->interval();
    RunLoop::advance(dimAt - Clock::current().mediaTime() - 0.2);
    EXPECT_FALSE(backlight->screenIsDim());
    RunLoop::advance(0.4);
    EXPECT_TRUE(backlight->screenIsDim());
    // Running out of idle time first just dims the screen; the lock needs the further wait below.
    EXPECT_FALSE(KSShellServices::current().lock().lockScreenManager()->isUILocked());

    // The auto-lock time is advanced on top of the moment just after dimming, and by then the
    // screen has to be off and the device locked.
    RunLoop::advance(backlight->autoLockTime());
    EXPECT_FALSE(backlight->screenIsOn());
    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
}

TEST(KestrineStartupIdleTests, AChangeOfTheAudioRouteResetsTheIdleTimer) {
    KSShellServices::current().base().localDefaults()->bootDefaults()->setComingFromUserPowerDown(true);
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    KSTestShell shell;
    launchSetUpKestrine(shell);
    RunLoop::advance(10);
    // Counts the settings of the idle timer by their log line, whatever the mode, so a reset can
    // be seen as a rise in the count.
    const auto resets = [] {
        const auto messages = TestEnvironment::logs().messages();
        return std::count_if(messages.begin(), messages.end(), [](const std::string& message) {
            return message.starts_with("Setting _lastRWUserEventTimerMode=");
        });
    };
    const auto before = resets();
    // The count is compared without running the loop, so the reset has to happen while the route
    // is being set.
    AudioSystemController::sharedInstance()->setActiveAudioRoute("Headphone");
    EXPECT_GT(resets(), before);
    const auto after = resets();
    AudioSystemController::sharedInstance()->setActiveAudioRoute("Headphone");
    EXPECT_EQ(resets(), after) << "the same route is no change";
}

TEST(KestrineDarkBootTests, ADarkBootLeavesTheScreenAloneUntilTheFirstScreenIsUp) {
    // A static setting and not part of the shell, so it has to be made before the boot, which
    // reads it, and is taken back at the end of the test.
    WKSystemApp::_setBootedDark(true);
    // Gives the device a brightness of its own before the boot, which the shell has to find and
    // keep.
    RWSHIDServicesSetBacklightFactorWithFadeDurationSilently(0.4F, 0, true);
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().notSetUp().firstTurnOnly()));
    const auto application = shell.application();
    EXPECT_TRUE(application->wasBootedDark());
    EXPECT_TRUE(KSSpuriousScreenUndimmingAssertion::isAnyActive());
    // The value -1 means that no brightness has been asked for, which is different from asking for
    // 0.
    EXPECT_EQ(KSBacklightFactor(), -1.0F) << "the boot asks for no brightness";

    RunLoop::advance(5);
    RunLoop::runUntilIdle();
    // With the first screen up the assertion that guarded against undimming is gone, and the
    // factor is the 0.4 set before the boot and not a value chosen by the shell.
    EXPECT_FALSE(KSSpuriousScreenUndimmingAssertion::isAnyActive());
    EXPECT_FLOAT_EQ(KSBacklightFactor(), 0.4F) << "the screen keeps the brightness the device has";
    WKSystemApp::_setBootedDark(false);
}

namespace {

// The build recorded once the alert has been shown; the tests compare against it and against
// another build.
constexpr const char* kCarrierTestBuild = "15A100";

// A device of build kCarrierTestBuild that may force debugging information or not.
void useDeviceForCarrierDebugging(bool canForceDebuggingInfo, bool internalInstall) {
    // Replaces the whole profile, so it belongs before the boot. The two flags are what the shell
    // decides on.
    DeviceProfile device;
    device.buildVersion = kCarrierTestBuild;
    device.internalInstall = internalInstall;
    device.capabilities = Value{{"KSCanForceDebuggingInfo", canForceDebuggingInfo}};
    SimulatedDevice::sharedInstance()->setProfile(device);
}

// Empty until the device has shown the alert or begun to gather the information silently.
std::optional<std::string> recordedCarrierDebuggingVersion() {
    return KSShellServices::current()
        .base().localDefaults()
        ->miscellaneousDefaults()
        ->carrierDebuggingAlertVersion();
}

} // namespace

// Two seconds after launch: a device that may force debugging information
// tells so; another internal install gathers it silently; others do nothing.
TEST(KestrineCarrierDebuggingTests, TwoSecondsAfterLaunchTheDeviceDecidesOnCarrierDebugging) {
    // The first two fields describe the device and the last two what is expected of it. No case
    // expects both the alert and the silent gathering.
    const struct {
        bool canForce;
        bool internal;
        bool alert;
        bool debugging;
    } cases[] = {{true, false, true, false}, {false, true, false, true}, {false, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "force " << c.canForce << ", internal " << c.internal);
        // Tears the environment down fully instead of starting afresh, since a version recorded by
        // one case would otherwise keep the next from acting.
        TestEnvironment::tearDown();
        TestEnvironment::setUp();
        useDeviceForCarrierDebugging(c.canForce, c.internal);
        const double launchedAt = Clock::current().mediaTime();
        KSTestShell shell;
        launchSetUpKestrine(shell);
        const auto alerts = KSShellServices::current().alerts().alertItemsController();
        // launchSetUpKestrine has already used some time, so the advance is worked out from the
        // launch. Launched at 10 and now at 11, it is 10 + 1.5 - 11 = 0.5 seconds, which ends just
        // before the two-second mark.
        RunLoop::advance(launchedAt + 1.5 - Clock::current().mediaTime());
        EXPECT_FALSE(alerts->hasAlertOfClass<KSCarrierDebuggingAlert>());
        EXPECT_FALSE(recordedCarrierDebuggingVersion());
        // Goes to 4.5 seconds after the launch, well past the mark.
        RunLoop::advance(3);
        const auto shown = alerts->alertItemsOfClass<KSCarrierDebuggingAlert>();
        ASSERT_EQ(shown.size(), c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_EQ(shown.front()->alertTitle(), "Carrier Debugging");
        }
        EXPECT_EQ(DiagnosticConfiguration::sharedInstance()->isInternalDebuggingEnabled(), c.debugging);
        // The version is recorded whichever of the two happened, and stays empty on a device that
        // does neither.
        EXPECT_EQ(recordedCarrierDebuggingVersion().has_value(), c.alert || c.debugging);
    }
}

// Once shown, the alert stays away until the system build changes.
TEST(KestrineCarrierDebuggingTests, TheAlertShowsOncePerSystemBuild) {
    useDeviceForCarrierDebugging(true, false);
    KSTestShell shell;
    launchSetUpKestrine(shell);
    RunLoop::advance(5);
    const auto alerts = KSShellServices::current().alerts().alertItemsController();
    const auto shown = alerts->alertItemsOfClass<KSCarrierDebuggingAlert>();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(recordedCarrierDebuggingVersion(), kCarrierTestBuild);
    // Takes the first alert away, so that any alert found later must be a new one.
    shown.front()->deactivate();
    RunLoop::runUntilIdle();

    const auto iconController = KSShellServices::current().homeScreen().iconController();
    // Asked directly, without the wait after a launch. The recorded version equals the device's
    // build, so nothing is shown.
    iconController->showCarrierDebuggingAlertIfNeeded();
    EXPECT_FALSE(alerts->hasAlertOfClass<KSCarrierDebuggingAlert>());

    // Records a build that differs from 15A100, which has the same effect as the system having
    // been updated since the alert.
    KSShellServices::current().base().localDefaults()->miscellaneousDefaults()->setCarrierDebuggingAlertVersion(
        "14F90");
    iconController->showCarrierDebuggingAlertIfNeeded();
    EXPECT_TRUE(alerts->hasAlertOfClass<KSCarrierDebuggingAlert>());
}

// The wallpaper is kept between runs of the shell.
TEST(KestrineWallpaperStartupTests, AWallpaperSetIsShownAgainAfterARestart) {
    ASSERT_EQ(SimulatedDevice::sharedInstance()->loadEmbeddedProfile("phone"), std::nullopt);
    KSTestShell shell;
    launchSetUpKestrine(shell);
    // The size of 30 by 60 pixels serves as the mark by which the image is recognised after the
    // restart. It is set for the home screen alone.
    auto pixels = std::make_shared<TKPixelBuffer>(30, 60);
    KSShellServices::current().wallpaper().wallpaperController()->setWallpaperImageForVariant(
        TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 2, TKImageOrientation::Up,
                                                               TKImageAlphaInfo::None),
        KSWallpaperVariantHomeScreen);

    // The supervisor starts the shell again over the same home.
    KSTestStartAfresh();
    // The device is loaded again for the new run, so that its own wallpapers are there for the
    // lock screen.
    ASSERT_EQ(SimulatedDevice::sharedInstance()->loadEmbeddedProfile("phone"), std::nullopt);
    KSTestShell relaunched;
    launchSetUpKestrine(relaunched);
    const auto controller = KSShellServices::current().wallpaper().wallpaperController();
    const auto home = controller->wallpaperConfigurationManager()->homeScreenWallpaperConfiguration();
    ASSERT_TRUE(home);
    ASSERT_TRUE(home->wallpaperImage());
    // Compared in pixels, so the scale of 2 given to the image plays no part in the numbers.
    EXPECT_EQ(home->wallpaperImage()->pixelWidth(), 30);
    EXPECT_EQ(home->wallpaperImage()->pixelHeight(), 60);
    // The stored configuration alone is not enough: the view on the home screen has to be showing
    // it.
    ASSERT_TRUE(controller->homescreenWallpaperView());
    EXPECT_TRUE(controller->homescreenWallpaperView()->isDisplayingWallpaperWithConfigurationForVariant(
        *home, KSWallpaperVariantHomeScreen));
    const auto lock = controller->wallpaperConfigurationManager()->lockScreenWallpaperConfiguration();
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->wallpaperOptions().name, "LockScreen.png") << "the lock screen keeps the device's own";
}

// A stored wallpaper the boot cannot read gives way to the defaults, said in
// the log and to other processes, and is kept aside.
TEST(KestrineWallpaperStartupTests, AnUnreadableStoredWallpaperGivesWayToTheDefaultsAtBoot) {
    ASSERT_EQ(SimulatedDevice::sharedInstance()->loadEmbeddedProfile("phone"), std::nullopt);
    const std::string stored = KSFWallpaperConfigurationStore::propertyListPath();
    // The text breaks off inside the property list, so the file exists but cannot be parsed.
    ASSERT_EQ(FileManager::writeAtomically(stored, std::string("<plist>torn")), std::nullopt);
    const auto center = SystemNotificationCenter::sharedInstance();
    const int changes = center->registerCheck(std::string(KSFWallpaperExternalChangeNotification));
    // Uses up the first answer of the new token, so that the check after the launch reports a post
    // made by the boot.
    center->check(changes);

    KSTestShell shell;
    launchSetUpKestrine(shell);

    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Wallpaper migration failed").empty());
    EXPECT_TRUE(center->check(changes));
    // The folder as a whole is moved to a name with a suffix, and the unreadable file is still in
    // it under its old name.
    EXPECT_TRUE(FileManager::fileExists(
        FileManager::join(KSFWallpaperConfigurationStore::folderPath() + ".corrupt-1", "Wallpaper.plist")));
    const auto manager = KSShellServices::current().wallpaper().wallpaperController()->wallpaperConfigurationManager();
    ASSERT_TRUE(manager->homeScreenWallpaperConfiguration());
    EXPECT_EQ(manager->homeScreenWallpaperConfiguration()->wallpaperOptions().name, "HomeScreen.png");
    // Reads through a new store object, so the answer comes from what is on disk and not from the
    // configuration the shell holds.
    EXPECT_EQ(KSFWallpaperConfigurationStore().read().state, KSFWallpaperConfigurationStore::State::Read)
        << "the defaults are stored in place of what could not be read";
}
