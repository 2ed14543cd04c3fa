/*
 * Checks how the user's rotation lock and the overrides held by named reasons combine into one
 * effective lock, and when that lock is passed on. Changes are gathered during a run loop pass and
 * only the outcome is sent to the event server, so the tests call runUntilIdle before they read
 * what was sent. The user's lock is also stored in the defaults and announced by notification,
 * which overrides are not. Expected request lists cover the whole test so far, since the history
 * they are read from keeps growing. The last two tests look at the effect on an application in
 * front and at the trace.
 */
#include "backlight/KSOrientationLockManager.h"
#include "base/KSShellServices.h"
#include "testsupport/KSTestAfresh.h"
#include "testsupport/KSTestLaunch.h"

#include "applications/KSApplicationController.h"
#include "base/KSDefaults.h"
#include "base/KSTracePointSink.h"
#include "core/Kestrine.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "rearward/RWSHistory.h"
#include "rearward/RWSOrientationService.h"
#include "toolkit/TKDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the event server was told: "lock <orientation>" or "unlock", in order.
std::vector<std::string> eventServerLocks() {
    std::vector<std::string> calls;
    for (const auto& record : RWSHistory::sharedInstance()->recordsWithPrefix("orientation")) {
        if (record.request == "orientationLock") {
            // A lock request without an orientation would show up as "lock -1" and fail the
            // comparison, instead of passing unnoticed.
            calls.push_back("lock " +
                            std::to_string(record.arguments["orientation"].asInteger().value_or(-1)));
        } else if (record.request == "orientationUnlock") {
            calls.push_back("unlock");
        }
    }
    return calls;
}

// Counts the rotation-lock notifications while it lives.
struct LockNotifications {
    // The callback captures this object's address, so the registration must not outlive it; the
    // destructor removes it.
    LockNotifications()
        : token(NotificationCenter::defaultCenter()->addObserverForName(
              std::string(KSOrientationLockChangedNotification), nullptr, nullptr,
              [this](const Notification&) { ++count; })) {}
    ~LockNotifications() { NotificationCenter::defaultCenter()->removeObserver(token); }
    // A copy would share the token, so the first destructor to run would end the counting for
    // both, and the callback would still add to the original's count.
    LockNotifications(const LockNotifications&) = delete;
    LockNotifications& operator=(const LockNotifications&) = delete;

    // Members are initialised in the order of declaration, so the count is already 0 when the
    // observer that increments it is registered.
    int count = 0;
    std::shared_ptr<Object> token;
};

} // namespace

TEST(KSOrientationLockManagerTests, OverridesLastWhileAnyReasonIsHeld) {
    const auto manager = KSShellServices::current().backlight().orientationLockManager();
    EXPECT_FALSE(manager->lockOverrideEnabled());
    manager->setLockOverrideEnabledForReason(true, "shutdown");
    // Reasons form a set and are not counted: taking "shutdown" twice still needs only one release
    // below.
    manager->setLockOverrideEnabledForReason(true, "shutdown");
    manager->setLockOverrideEnabledForReason(true, "setup");
    // Releasing a reason that nobody holds changes nothing.
    manager->setLockOverrideEnabledForReason(false, "never held");
    // An empty reason is refused with an error in the log and does not join the set.
    manager->setLockOverrideEnabledForReason(true, "");
    EXPECT_EQ(manager->lockOverrideReasons(), (std::set<std::string>{"setup", "shutdown"}));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        LogLevel::Error, "Refusing a rotation-lock override without a reason"));
    manager->setLockOverrideEnabledForReason(false, "shutdown");
    // "setup" is still held, so the override outlives the release of "shutdown".
    EXPECT_TRUE(manager->lockOverrideEnabled());
    manager->setLockOverrideEnabledForReason(false, "setup");
    EXPECT_FALSE(manager->lockOverrideEnabled());
}

TEST(KSOrientationLockManagerTests, ChangesReachTheEventServerOncePerPass) {
    const auto manager = KSShellServices::current().backlight().orientationLockManager();
    // No run loop pass separates these two calls, so at the pass's end there is no difference left
    // to send.
    manager->setLockOverrideEnabledForReason(true, "CommandTab");
    manager->setLockOverrideEnabledForReason(false, "CommandTab");
    RunLoop::runUntilIdle();
    EXPECT_TRUE(eventServerLocks().empty()) << "added and removed in one pass";

    // Both requests fall into one pass. The earlier one suggests LandscapeLeft, which is sent as
    // 4, and the later one LandscapeRight, which would be sent as 3; the single request that goes
    // out is "lock 4".
    manager->enableLockOverrideForReasonSuggestOrientation("Control Center",
                                                           TKInterfaceOrientation::LandscapeLeft);
    manager->enableLockOverrideForReasonSuggestOrientation("Veska", TKInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(manager->effectiveLockedOrientation(), TKInterfaceOrientation::Unknown)
        << "applied at the pass's end";
    RunLoop::runUntilIdle();
    EXPECT_EQ(eventServerLocks(), std::vector<std::string>{"lock 4"})
        << "the first request of the pass decides";
    EXPECT_EQ(manager->effectiveLockedOrientation(), TKInterfaceOrientation::LandscapeLeft);

    // The user's lock outranks orientations that overrides merely suggest. Moving from one locked
    // orientation to another is sent as an unlock followed by the new lock, so "unlock" and "lock
    // 1" are added.
    manager->lock(TKInterfaceOrientation::Portrait);
    RunLoop::runUntilIdle();
    EXPECT_EQ(eventServerLocks(), (std::vector<std::string>{"lock 4", "unlock", "lock 1"}));
    const std::string description = manager->description();
    EXPECT_NE(description.find("userLockedInterfaceOrientation"), std::string::npos) << description;
    // Both overrides are still held although the user's lock now decides the orientation.
    EXPECT_NE(description.find("Control Center,Veska"), std::string::npos) << description;
}

TEST(KSOrientationLockManagerTests, TheUserLockPersistsAndNotifies) {
    const auto manager = KSShellServices::current().backlight().orientationLockManager();
    const LockNotifications notifications;
    manager->setLockOverrideEnabledForReason(true, "shutdown");
    EXPECT_EQ(notifications.count, 0) << "overrides do not notify";
    // These notifications are sent within the calls themselves: the count is read without a run
    // loop pass. Locking and unlocking each add one, which makes 2.
    manager->lock(TKInterfaceOrientation::LandscapeRight);
    manager->unlock();
    EXPECT_EQ(notifications.count, 2);
    EXPECT_TRUE(manager->isEffectivelyLocked()) << "the override still holds";
    // Unlocking writes Unknown over the stored orientation, so a later restore would find no lock
    // to bring back.
    EXPECT_EQ(KSShellServices::current().base().localDefaults()->rotationDefaults()->lastLockedOrientation(),
              TKInterfaceOrientation::Unknown);

    manager->lock(TKInterfaceOrientation::LandscapeRight);
    KSTestStartAfresh();
    // The manager is fetched again because the earlier variable still refers to the one from
    // before the restart. The stored lock is put back by restoreStateFromPrefs.
    const auto restarted = KSShellServices::current().backlight().orientationLockManager();
    restarted->restoreStateFromPrefs();
    EXPECT_EQ(restarted->userLockOrientation(), TKInterfaceOrientation::LandscapeRight);
}

// Under the user's lock an override changes nothing on the event server,
// unless it forces another orientation; locking again in the same orientation
// only tells the listeners.
TEST(KSOrientationLockManagerTests, UnderTheUserLockOnlyAnotherOrientationReachesTheEventServer) {
    const auto manager = KSShellServices::current().backlight().orientationLockManager();
    const LockNotifications notifications;
    manager->lock(TKInterfaceOrientation::Portrait);
    RunLoop::runUntilIdle();
    ASSERT_EQ(eventServerLocks(), std::vector<std::string>{"lock 1"});

    // None of these three moves the lock from Portrait: the first names no orientation, the second
    // only suggests one and yields to the user, and the third forces the orientation that is
    // already in effect.
    manager->setLockOverrideEnabledForReason(true, "setup");
    manager->enableLockOverrideForReasonSuggestOrientation("Control Center", TKInterfaceOrientation::LandscapeLeft);
    manager->enableLockOverrideForReasonForceOrientation("pip", TKInterfaceOrientation::Portrait);
    RunLoop::runUntilIdle();
    // The notification follows the call and not a change of state, so locking in Portrait again
    // raises the count to 2 while the event server hears nothing.
    manager->lock(TKInterfaceOrientation::Portrait);
    RunLoop::runUntilIdle();
    EXPECT_EQ(eventServerLocks(), std::vector<std::string>{"lock 1"}) << "the effective lock did not change";
    EXPECT_EQ(notifications.count, 2) << "each lock is told";

    // A forced orientation, unlike a suggested one, beats the user's lock, even while "pip" is
    // still forcing Portrait. LandscapeRight goes out as 3, after an unlock.
    manager->enableLockOverrideForReasonForceOrientation("video", TKInterfaceOrientation::LandscapeRight);
    RunLoop::runUntilIdle();
    EXPECT_EQ(eventServerLocks(), (std::vector<std::string>{"lock 1", "unlock", "lock 3"}));
}

TEST(KSOrientationLockManagerTests, AnOverrideFollowsTheDeviceWhenAsked) {
    const auto manager = KSShellServices::current().backlight().orientationLockManager();
    // Following the device only moves an override that is already held; it never creates a lock by
    // itself.
    manager->updateLockOverrideForCurrentDeviceOrientation();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(eventServerLocks().empty()) << "nothing to move without an override";

    manager->enableLockOverrideForReasonSuggestOrientation("KSSwitchAppGesture",
                                                           TKInterfaceOrientation::Portrait);
    RunLoop::runUntilIdle();
    // Device and interface name the landscapes the opposite way round: a device in LandscapeLeft
    // shows an interface in LandscapeRight, hence the "lock 3" below.
    RWSOrientationService::sharedInstance()->setDeviceOrientation(
        static_cast<int>(RWSDeviceOrientation::LandscapeLeft));
    // FaceUp says nothing about which edge is up, so it must not displace the landscape reported
    // just before it.
    RWSOrientationService::sharedInstance()->setDeviceOrientation(
        static_cast<int>(RWSDeviceOrientation::FaceUp));
    // Turning the device did not ask the override to follow; this explicit call does.
    manager->updateLockOverrideForCurrentDeviceOrientation();
    RunLoop::runUntilIdle();
    EXPECT_EQ(eventServerLocks().back(), "lock 3") << "flat on a table, the last upright orientation counts";
    EXPECT_EQ(manager->effectiveLockedOrientation(), TKInterfaceOrientation::LandscapeRight);
}

// An application in front that follows the device's orientation learns, as
// rotation locks, how the device is held now.
TEST(KSOrientationLockManagerShellTests, LockingTellsAnApplicationInFrontHowTheDeviceIsHeld) {
    KSTestShell shell;
    // A tablet's home screen turns, so the shell follows the device.
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("tablet")));
    const auto weatherly =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.example.weatherly");
    ASSERT_NE(weatherly, nullptr);
    ASSERT_TRUE(KSTestLaunch(weatherly));
    // Time is moved on so that the launch can settle before the front application is checked.
    RunLoop::advance(10);
    ASSERT_FALSE(KSWorkspaceIsHomeScreenVisible());
    // This is a precondition of the test: the shell has to be following the device's orientation.
    ASSERT_TRUE(KSApp()->orientation().wantsOrientationEvents());

    ASSERT_TRUE(RWSOrientationService::sharedInstance()->setDeviceOrientation(
        static_cast<int>(TKDeviceOrientation::LandscapeLeft)));
    RunLoop::runUntilIdle();
    // What the toolkit last heard is not how the device is held.
    TKDevice::currentDevice()->_setOrientation(static_cast<int>(TKDeviceOrientation::Portrait));

    // The toolkit has been set to Portrait while the orientation service says LandscapeLeft. The
    // lock is applied at the end of the pass, and only then is the toolkit corrected to the
    // service's value, which is why the orientation is checked both before and after the drain.
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        true, "KSSwitchAppGesture");
    EXPECT_EQ(TKDevice::currentDevice()->orientation(), TKDeviceOrientation::Portrait) << "at the pass's end";
    RunLoop::runUntilIdle();
    EXPECT_EQ(TKDevice::currentDevice()->orientation(), TKDeviceOrientation::LandscapeLeft);
    // The reason is released and the loop drained while the shell is still alive, so no override
    // is left pending when it is destroyed.
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        false, "KSSwitchAppGesture");
    RunLoop::runUntilIdle();
}

TEST(KSOrientationLockManagerTests, ItsMakingIsMarkedInTheTrace) {
    // Asking the services for the manager is what causes it to be made, so the result itself is
    // not needed.
    KSShellServices::current().backlight().orientationLockManager();
    const auto codes = KSShellServices::current().base().tracePointSink()->emittedCodes();
    // The comparison is exact, in content and order: any other trace point emitted earlier in this
    // test would make it fail.
    EXPECT_EQ(codes, (std::vector<std::uint32_t>{730083328, 730083332}));
}
