/*
 * Checks the bit mask that sums up the lock state: how it is put into words, when a change is
 * announced and what the log says of it. The lock screen manager and the authentication controller
 * are driven through their own calls, and the tests then read the aggregator, which has to have
 * followed by itself. One test stands on the bare services and walks the manager through startup
 * by hand; the other boots a whole shell first.
 */
#include "base/KSShellServices.h"
#include "lock/KSLockStateAggregatorTestApi.h"
#include "lock/KSLockStateAggregator.h"

#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

TEST(KSLockStateAggregatorTests, BitsAreDescribedInTableOrder) {
    EXPECT_EQ(KSLockStateAggregatorTestApi::descriptionForLockState(0), "none");
    // 7 is 1 + 2 + 4, so all three names appear, joined by commas; 4 alone gives the last name
    // without a leading separator.
    EXPECT_EQ(KSLockStateAggregatorTestApi::descriptionForLockState(7), "InterfaceLocked, PasscodeLocked, Blocked");
    EXPECT_EQ(KSLockStateAggregatorTestApi::descriptionForLockState(4), "Blocked");
}

TEST(KSLockStateAggregatorTests, EveryChangeOfTheLockBitIsAnnouncedOnceWithWhatCameAndWent) {
    KSWorkspaceNoteSystemBootComplete();
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    // No shell is booted here, so the two startup notes are given by hand, will before did, ahead
    // of the lock request.
    manager->_noteStartupTransitionWillBegin();
    manager->noteStartupTransitionDidBegin();
    const auto aggregator = KSShellServices::current().lock().lockStateAggregator();
    ASSERT_EQ(aggregator->lockState(), 0u);
    std::vector<std::uint64_t> announced;
    // The observer is added after the zero state is confirmed and before the lock, so the list
    // holds just what the lock causes.
    NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSAggregateLockStateDidChangeNotification), nullptr, nullptr, [&](const Notification& notification) {
            announced.push_back(static_cast<std::uint64_t>(
                notification.userInfo()[std::string(KSAggregateLockStateKey)].integerValue()));
        });

    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    EXPECT_EQ(aggregator->lockState(), KSLockStateAggregator::kUILocked);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Aggregate lock state changed: InterfaceLocked (added)"));

    // A notification that changes no bit posts nothing.
    NotificationCenter::defaultCenter()->post(std::string(KSDeviceLockStateChangedNotification));
    // One entry after two events: the lock added its bit, and the device notification left the
    // mask as it was.
    EXPECT_EQ(announced, std::vector<std::uint64_t>{KSLockStateAggregator::kUILocked});
    EXPECT_TRUE(aggregator->hasAnyLockState());
}

// With the application's own controllers behind it: a change names only the
// bits that came and the bits that went.
TEST(KSLockStateAggregatorInTheShellTests, EachChangeNamesWhatCameAndWhatWent) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options()));
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    const auto authentication = KSUserAuthenticationController::sharedInstance();
    const auto aggregator = KSShellServices::current().lock().lockStateAggregator();
    ASSERT_FALSE(manager->isUILocked());
    ASSERT_EQ(aggregator->lockState(), 0u);

    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    ASSERT_EQ(aggregator->lockState(), KSLockStateAggregator::kUILocked) << "no passcode: still authenticated";

    // Clearing the log makes sure the message found below comes from the passcode change and not
    // from the lock before it.
    TestEnvironment::logs().clear();
    authentication->setPasscode("135790");
    // With a passcode set, losing authentication adds the passcode bit while the interface bit
    // stays, so the mask holds both and the parentheses name just the new one.
    authentication->setAuthenticated(false);
    EXPECT_EQ(aggregator->lockState(), KSLockStateAggregator::kUILocked | KSLockStateAggregator::kPasscodeLocked);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Aggregate lock state changed: InterfaceLocked, PasscodeLocked (PasscodeLocked added)"));

    // Authenticating removes only the passcode bit; the interface stays locked until it is
    // unlocked separately.
    authentication->setAuthenticated(true);
    EXPECT_EQ(aggregator->lockState(), KSLockStateAggregator::kUILocked);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Aggregate lock state changed: InterfaceLocked (PasscodeLocked removed)"));
}
