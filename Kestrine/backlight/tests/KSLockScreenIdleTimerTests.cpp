#include "backlight/KSBacklightController.h"
#include "base/KSShellServices.h"

#include "alerts/KSAlert.h"
#include "alerts/KSMainAlertManagerTestApi.h"
#include "alerts/KSMainWorkspaceAlertManagerDelegate.h"
#include "alerts/tests/KSAlertTesting.h"
#include "assistant/KSUIPluginHost.h"
#include "assistant/KSUIPluginManager.h"
#include "controlcenter/KSControlCenterController.h"
#include "core/Kestrine.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "testsupport/KSTestShell.h"
#include "update/KSSyncController.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "kestrineuiservices/KSUIBiometricResource.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "harness/TestEnvironment.h"
#include "rearward/RWSUserEventTimer.h"
#include "sillwork/SWPluginManager.h"

#include <gtest/gtest.h>

namespace {

class KSLockScreenIdleTimerTests : public ::testing::Test {
protected:
    // Locked as the lock button locks, with the screen dark, the lock screen
    // in front and the screen lit again.
    void lockAndLight() {
        const auto manager = KSShellServices::current().lock().lockScreenManager();
        backlight()->setBacklightFactor(0.0F, KSBacklightChangeSourceLockButton);
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        RunLoop::advance(1);
        ASSERT_TRUE(manager->isUILocked());
        ASSERT_EQ(KSWorkspaceActiveAlert(), std::static_pointer_cast<KSAlert>(manager->lockScreenViewController()));
        backlight()->turnOnScreenFullyWithBacklightSource(KSBacklightChangeSourceHomeButton);
        RunLoop::runUntilIdle();
        ASSERT_TRUE(backlight()->screenIsOn());
    }
    // Counts the arming of the short timer into `resets`.
    static std::shared_ptr<Object> countResets(int& resets) {
        return NotificationCenter::defaultCenter()->addObserverForName(
            std::string(KSBacklightResetLockScreenIdleTimerNotification), nullptr, nullptr,
            [&resets](const Notification&) { ++resets; });
    }
    static std::shared_ptr<KSBacklightController> backlight() {
        return KSShellServices::current().backlight().backlightController();
    }
    static std::shared_ptr<RWSUserEventTimer> timer() { return RWSUserEventTimer::sharedInstance(); }

    KSTestShell shell;
};

// The older lock screen goes dark on its own short timer: 6 s after the
// timer is armed without a touch the screen fades out.
TEST_F(KSLockScreenIdleTimerTests, TheOlderLockScreenDimsOnItsOwnShortTimer) {
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(false)));
    lockAndLight();
    int resets = 0;
    const auto token = countResets(resets);
    backlight()->resetLockScreenIdleTimer();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(timer()->mode(), RWSUserEventTimerMode::Presence);
    EXPECT_DOUBLE_EQ(timer()->interval(), KSBacklightController::kDefaultLockScreenDimInterval);
    RunLoop::advance(5.9);
    EXPECT_TRUE(backlight()->screenIsOn());
    RunLoop::advance(2);
    EXPECT_FALSE(backlight()->screenIsOn());
    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());

    // A hold on the idle timer switches the short timer off.
    lockAndLight();
    backlight()->setIdleTimerDisabledForReason(true, "test");
    backlight()->resetLockScreenIdleTimerWithDuration(0);
    EXPECT_EQ(timer()->mode(), RWSUserEventTimerMode::Off);
    RunLoop::advance(10);
    EXPECT_TRUE(backlight()->screenIsOn());
    backlight()->setIdleTimerDisabledForReason(false, "test");
    backlight()->cancelLockScreenIdleTimer();
    EXPECT_EQ(timer()->mode(), RWSUserEventTimerMode::Off);
    NotificationCenter::defaultCenter()->removeObserver(token);
}

// The cover pages run the timer themselves: they are only told to reset it.
TEST_F(KSLockScreenIdleTimerTests, WithTheCoverPagesTheTimerIsTheirs) {
    ASSERT_TRUE(shell.boot());
    lockAndLight();
    int resets = 0;
    const auto token = countResets(resets);
    backlight()->resetLockScreenIdleTimer();
    backlight()->resetLockScreenIdleTimerWithDuration(3);
    backlight()->cancelLockScreenIdleTimer();
    EXPECT_EQ(resets, 0);
    EXPECT_NE(timer()->mode(), RWSUserEventTimerMode::Presence);
    NotificationCenter::defaultCenter()->removeObserver(token);
}

// While the workspace brings the lock screen up, before it is the active
// alert, the short timer is already the lock screen's: the normal idle-timer
// resets are refused until it is up, but for the proximity sensor's.
TEST_F(KSLockScreenIdleTimerTests, TheLockScreenTakesTheTimerWhileItIsBeingBroughtUp) {
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(false)));
    lockAndLight();
    const auto over = std::make_shared<KSTestAlert>("Over the lock screen");
    over->allowsStacking = true;
    ASSERT_TRUE(KSWorkspaceActivateAlert(over));
    RunLoop::advance(5);
    ASSERT_EQ(KSWorkspaceActiveAlert(), over);
    backlight()->resetIdleTimerAndUndimForSource(KSBacklightChangeSourceHomeButton);
    ASSERT_EQ(timer()->mode(), RWSUserEventTimerMode::Idle) << "another alert in front: the normal timer runs";

    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    const auto lockScreen = std::static_pointer_cast<KSAlert>(
        KSShellServices::current().lock().lockScreenManager()->lockScreenViewController());
    const auto manager = workspace->alertManager<KSMainAlertManager>();
    auto& delegate = *KSMainAlertManagerTestApi::workspaceDelegate(*manager);
    delegate.alertManagerWillActivateAlertOverAlerts(manager, lockScreen, {over});
    ASSERT_TRUE(KSWorkspaceIsActivatingLockAlert());
    backlight()->clearIdleTimer();
    backlight()->resetIdleTimerAndUndimForSource(KSBacklightChangeSourceHomeButton);
    EXPECT_EQ(timer()->mode(), RWSUserEventTimerMode::Off) << "refused while the lock screen comes up";
    backlight()->resetIdleTimerAndUndimForSource(KSBacklightChangeSourceProx);
    EXPECT_EQ(timer()->mode(), RWSUserEventTimerMode::Idle) << "the proximity sensor still resets it";

    delegate.alertManagerDidActivateAlertOverAlerts(manager, lockScreen, {over});
    EXPECT_FALSE(KSWorkspaceIsActivatingLockAlert());
    backlight()->clearIdleTimer();
    backlight()->resetIdleTimerAndUndimForSource(KSBacklightChangeSourceHomeButton);
    EXPECT_EQ(timer()->mode(), RWSUserEventTimerMode::Idle) << "up, but not the active alert: the normal timer again";
}

// While a restore or a reset runs the short timer is not armed at all.
TEST_F(KSLockScreenIdleTimerTests, NothingIsArmedWhileARestoreOrAResetRuns) {
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(false)));
    lockAndLight();
    const auto sync = KSShellServices::current().update().syncController();
    int resets = 0;
    const auto token = countResets(resets);
    for (const auto set : {&KSSyncController::setRestoring, &KSSyncController::setResetting}) {
        ((*sync).*set)(true);
        const RWSUserEventTimerMode before = timer()->mode();
        backlight()->resetLockScreenIdleTimerWithDuration(4);
        EXPECT_EQ(resets, 0);
        EXPECT_EQ(timer()->mode(), before) << "the timer is left as the lit lock screen set it";
        ((*sync).*set)(false);
    }
    backlight()->resetLockScreenIdleTimerWithDuration(4);
    EXPECT_EQ(resets, 1) << "armed again once both are over";
    EXPECT_EQ(timer()->mode(), RWSUserEventTimerMode::Presence);
    NotificationCenter::defaultCenter()->removeObserver(token);
}

// A touch on the older lock screen re-arms its short timer only for a reason:
// with nothing over it and no plug-in interval the armed timer runs on; with
// the control centre up it is 25 s in the idle mode.
TEST_F(KSLockScreenIdleTimerTests, ATouchReArmsTheShortTimerOnlyUnderAnOverlay) {
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(false)));
    lockAndLight();
    backlight()->resetLockScreenIdleTimer();
    ASSERT_EQ(timer()->mode(), RWSUserEventTimerMode::Presence);
    int resets = 0;
    const auto token = countResets(resets);
    timer()->noteUserEvent();
    RunLoop::runUntilIdle();
    EXPECT_EQ(resets, 0) << "nothing over the lock screen: not re-armed";
    EXPECT_EQ(timer()->mode(), RWSUserEventTimerMode::Presence);

    const auto controlCenter = KSShellServices::current().controlCenter().controlCenterController();
    controlCenter->presentAnimated(false);
    RunLoop::advance(1);
    ASSERT_TRUE(controlCenter->isVisible());
    backlight()->resetLockScreenIdleTimer();
    resets = 0;
    timer()->noteUserEvent();
    RunLoop::runUntilIdle();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(timer()->mode(), RWSUserEventTimerMode::Idle);
    EXPECT_DOUBLE_EQ(timer()->interval(), 25);
    NotificationCenter::defaultCenter()->removeObserver(token);
}

// A UI plug-in host that wants the locked screen lit for a while of its own.
class DimIntervalHost final : public KSUIPluginHost {
public:
    explicit DimIntervalHost(double interval) : _interval(interval) {}
    bool pluginWantsScreenDimInterval(double* interval) override {
        *interval = _interval;
        return true;
    }

private:
    double _interval;
};

// A loaded plug-in's wish sets the older lock screen's short timer, when it is
// armed and when a touch re-arms it.
TEST_F(KSLockScreenIdleTimerTests, ALoadedPluginsDimIntervalArmsTheShortTimer) {
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(false)));
    const std::string folder = FileManager::join(TestEnvironment::home(), "PlugIns");
    SWPluginManager::mainManager()->setShellPluginFolder(folder);
    SWPluginManager::mainManager()->setPluginFolders({folder});
    const Value info{{"BundleIdentifier", "com.example.lit"}, {"PrincipalClass", "KSUIPluginController"}};
    ASSERT_EQ(PropertyList::writeFile(info, FileManager::join(FileManager::join(folder, "Lit.uibundle"), "Info.plist"),
                                      PropertyList::Format::XML),
              std::nullopt);
    const auto host = std::make_shared<DimIntervalHost>(30);
    ASSERT_NE(KSShellServices::current().assistant().uiPluginManager()->loadUIPluginNamedWithHost("Lit.uibundle", host),
              nullptr);

    lockAndLight();
    backlight()->resetLockScreenIdleTimer();
    EXPECT_EQ(timer()->mode(), RWSUserEventTimerMode::Presence);
    EXPECT_DOUBLE_EQ(timer()->interval(), 30);

    int resets = 0;
    const auto token = countResets(resets);
    timer()->noteUserEvent();
    RunLoop::runUntilIdle();
    EXPECT_EQ(resets, 1) << "the plug-in's interval re-arms it";
    EXPECT_EQ(timer()->mode(), RWSUserEventTimerMode::Idle);
    EXPECT_DOUBLE_EQ(timer()->interval(), 30);
    NotificationCenter::defaultCenter()->removeObserver(token);
}

// On the home screen of a device that unlocks by fingerprint the lock time
// halves, to no less than 30 s, and the dim follows it.
TEST_F(KSLockScreenIdleTimerTests, FingerprintUnlockHalvesTheLockTimeOnTheHomeScreen) {
    ASSERT_TRUE(shell.boot());
    const struct {
        bool fingerprint;
        double lock;
        double expectedLock;
        double expectedDim;
    } cases[] = {{true, 60, 30, 20}, {true, 300, 150, 130}, {true, 40, 30, 20}, {false, 60, 60, 40}};
    for (const auto& c : cases) {
        KSUIBiometricResource::sharedInstance()->setBiometricAuthenticationCapabilityEnabled(c.fingerprint);
        double lock = c.lock;
        double dim = 0;
        backlight()->adjustIdleLockDuration(lock, &dim);
        EXPECT_DOUBLE_EQ(lock, c.expectedLock) << c.lock << " fingerprint " << c.fingerprint;
        EXPECT_DOUBLE_EQ(dim, c.expectedDim) << c.lock << " fingerprint " << c.fingerprint;
    }
    KSUIBiometricResource::sharedInstance()->setBiometricAuthenticationCapabilityEnabled(false);
}

// In low-power mode the lock time is at most 30 s, also after the
// fingerprint halving, and the dim comes 10 s before it (two thirds of it when
// that would leave less than 10 s).
TEST_F(KSLockScreenIdleTimerTests, LowPowerModeCapsTheLockTimeAndKeepsTheDimBeforeIt) {
    ASSERT_TRUE(shell.boot());
    shell.application()->setBatterySaverModeActive(true);
    const struct {
        bool fingerprint;
        double lock;
        double dim;
        double expectedLock;
        double expectedDim;
    } cases[] = {{false, 60, 40, 30, 20}, {false, 15, 10, 15, 10}, {true, 300, 280, 30, 20}, {false, 18, 15, 18, 12}};
    for (const auto& c : cases) {
        KSUIBiometricResource::sharedInstance()->setBiometricAuthenticationCapabilityEnabled(c.fingerprint);
        double lock = c.lock;
        double dim = c.dim;
        backlight()->adjustIdleLockDuration(lock, &dim);
        EXPECT_DOUBLE_EQ(lock, c.expectedLock) << c.lock << " fingerprint " << c.fingerprint;
        EXPECT_DOUBLE_EQ(dim, c.expectedDim) << c.lock << " fingerprint " << c.fingerprint;
    }
    KSUIBiometricResource::sharedInstance()->setBiometricAuthenticationCapabilityEnabled(false);
    shell.application()->setBatterySaverModeActive(false);
}

} // namespace
