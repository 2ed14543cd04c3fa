/*
 * Checks when the synchronisation of cloud critical data is needed, in what order it works, how
 * waiting for it behaves and how its completion is remembered. The helpers sign an ordinary user
 * in on a shared device, and the cloud preferences record events whose order the tests compare. A
 * successful wait is followed by a run of the main loop before completion is read. The completion
 * flag lives in the boot defaults, so an operation made later sees what an earlier one achieved.
 */
#include "base/KSShellServices.h"
#include "update/KSSynchronizeCloudCriticalDataOperation.h"

#include "base/KSDefaults.h"
#include "update/KSSynchronizeCloudCriticalDataOperationTestApi.h"
#include "update/KSSynchronizeOperation.h"

#include "accounts/CloudPreferences.h"
#include "accounts/UserManager.h"
#include "dispatch/DispatchGroup.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSBootDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kOrdinaryUserType = 1;

std::shared_ptr<KSBootDefaults> bootDefaults() {
    return KSShellServices::current().base().localDefaults()->bootDefaults();
}

// A shared device with an ordinary user signed in.
std::shared_ptr<UMUserManager> sharedDevice() {
    // Changes the shared manager in place, so calling this again signs the ordinary user back in
    // for whoever already holds the manager.
    const auto users = UMUserManager::sharedManager();
    users->setMultiUser(true);
    users->setCurrentUser(std::make_shared<UMUser>(502, kOrdinaryUserType, "Robin", "Ash"));
    return users;
}

std::shared_ptr<KSSynchronizeCloudCriticalDataOperation> makeSync() {
    return std::make_shared<KSSynchronizeCloudCriticalDataOperation>(bootDefaults(), sharedDevice());
}

// Gives the position from 0, or -1 for an event that was not recorded, so comparing two results
// compares the order of the events.
std::ptrdiff_t indexOf(const std::vector<std::string>& events, const std::string& event) {
    const auto found = std::ranges::find(events, event);
    return found == events.end() ? -1 : found - events.begin();
}

TEST(KSSynchronizeCloudCriticalDataOperation, ASingleUserDeviceNeedsNoSyncAndIsCompleteAtOnce) {
    KSSynchronizeCloudCriticalDataOperation operation;
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Info,
                                                        "Needs to synchronize cloud critical data? NO"));
    EXPECT_FALSE(operation.needsSync());
    operation.startSynchronize();
    EXPECT_TRUE(operation.isComplete());
    // The clock must read the same after the wait: a finished operation returns without using any
    // of the 30 s it was allowed.
    const Date before = TestEnvironment::clock().now();
    EXPECT_TRUE(operation.waitForSynchronizeToCompleteWithTimeout(30));
    EXPECT_EQ(TestEnvironment::clock().now(), before);
    EXPECT_TRUE(CloudPreferences::sharedInstance()->events().empty());
}

TEST(KSSynchronizeCloudCriticalDataOperation, TheLoginUserAndADoneUserNeedNoSync) {
    const auto users = sharedDevice();
    users->setCurrentUser(users->loginUser());
    EXPECT_FALSE(KSSynchronizeCloudCriticalDataOperation(bootDefaults(), users).needsSync());
    // Puts the ordinary user back, so that the login user no longer explains the answer and the
    // flag set next is what decides it.
    sharedDevice();
    bootDefaults()->setHasCompletedSynchronizingCloudCriticalData(true);
    EXPECT_FALSE(KSSynchronizeCloudCriticalDataOperation(bootDefaults(), users).needsSync());
}

TEST(KSSynchronizeCloudCriticalDataOperation, AnOrdinaryUserSynchronisesTheDomainsBeforeTheSoundsOnce) {
    const auto sync = makeSync();
    ASSERT_TRUE(sync->needsSync());
    EXPECT_FALSE(sync->isComplete());
    // A true result means that no queued work is outstanding, not that the synchronisation is
    // done: isComplete is still false. Start-up has to call startSynchronize before it waits.
    EXPECT_TRUE(sync->waitForSynchronizeToCompleteWithTimeout(30)) << "nothing queued yet";
    sync->startSynchronize();
    EXPECT_TRUE(sync->waitForSynchronizeToCompleteWithTimeout(30));
    // Lets work still queued for the main loop run before the completion state and the flag are
    // read.
    RunLoop::runUntilIdle();
    EXPECT_TRUE(sync->isComplete());
    EXPECT_EQ(KSSynchronizeCloudCriticalDataOperationTestApi::pendingOperationCount(*sync), 0u);
    EXPECT_TRUE(bootDefaults()->hasCompletedSynchronizingCloudCriticalData());

    const std::vector<std::string> events = CloudPreferences::sharedInstance()->events();
    // One sentinel, a "sync" and a "synced" for each of the four domains, and one "sounds": 1 + 4
    // + 4 + 1 = 10. A domain synchronised twice would break the count.
    ASSERT_EQ(events.size(), 10u);
    const auto sentinel = indexOf(events, "sentinel");
    const auto sounds = indexOf(events, "sounds");
    for (const char* domain : {"com.orvane.kestrine", "com.orvane.rearwardd", "com.orvane.preferences.sounds",
                               "com.orvane.Accessibility"}) {
        EXPECT_LT(sentinel, indexOf(events, std::string("sync ") + domain));
        EXPECT_LT(indexOf(events, std::string("synced ") + domain), sounds) << domain;
    }
    EXPECT_FALSE(KSSynchronizeCloudCriticalDataOperation(bootDefaults(), sharedDevice()).needsSync())
        << "the next start skips it";
}

// Running out of time cancels nothing. The flag stays unset while the domains are held, and once
// they are released the same operation completes and sets it.
TEST(KSSynchronizeCloudCriticalDataOperation, StartUpGivesUpWaitingAndTheWorkStillFinishes) {
    const auto cloud = CloudPreferences::sharedInstance();
    cloud->setHoldsSynchronizations(true);
    const auto sync = makeSync();
    sync->startSynchronize();
    EXPECT_FALSE(sync->waitForSynchronizeToCompleteWithTimeout(30));
    EXPECT_FALSE(sync->isComplete());
    EXPECT_EQ(indexOf(cloud->events(), "sounds"), -1) << "the sounds wait for the domains";
    EXPECT_FALSE(bootDefaults()->hasCompletedSynchronizingCloudCriticalData());

    cloud->releaseHeldSynchronizations();
    EXPECT_TRUE(sync->waitForSynchronizeToCompleteWithTimeout(30));
    RunLoop::runUntilIdle();
    EXPECT_TRUE(sync->isComplete());
    EXPECT_TRUE(bootDefaults()->hasCompletedSynchronizingCloudCriticalData());
}

TEST(KSSynchronizeCloudCriticalDataOperation, ATestStepDelaysCompletionAndTakesNoTaskOnceRun) {
    const auto sync = makeSync();
    const auto step = std::make_shared<KSSynchronizeOperation>("Test");
    step->addTask([](const std::shared_ptr<DispatchGroup>& group) {
        // Entered before the task returns, so the step counts as unfinished until the delayed
        // block leaves the group 10 s later. The block holds its own reference to the group until
        // then.
        group->enter();
        DispatchQueue::global()->after(10, [group] { group->leave(); });
    });
    KSSynchronizeCloudCriticalDataOperationTestApi::addTestOperation(*sync, step);
    sync->startSynchronize();
    // 5 s is less than the step's 10 s, so this wait fails; the later one has 30 s for the 5 s
    // that remain.
    EXPECT_FALSE(sync->waitForSynchronizeToCompleteWithTimeout(5));
    // The step has begun by now, and a task added to it is refused with an exception instead of
    // being dropped silently.
    EXPECT_THROW(step->addTask([](const std::shared_ptr<DispatchGroup>&) {}), InternalInconsistencyException);
    EXPECT_TRUE(sync->waitForSynchronizeToCompleteWithTimeout(30));
    RunLoop::runUntilIdle();
    EXPECT_TRUE(sync->isComplete());
}

} // namespace
