/*
 * Boots a shell and drives its sync controller through a restore, a reset and a wireless
 * application sync. Input arrives as posted notifications or direct calls, and
 * shell.perform("advance …") then moves time on so that queued work and timers run. Results are
 * read back from the controller's state numbers, the log, the alerts and the exit statuses the
 * fixture records. The fixture puts its exit function and the agent's process in place before the
 * shell starts, because a restore can begin during start-up. The derived fixtures wrap SetUp and
 * TearDown to change what the controller finds.
 */
#include "base/KSShellServices.h"
#include "update/KSRestoreFailureAlertItemTestApi.h"
#include "update/KSSyncController.h"

#include "alerts/KSAlertItemsController.h"
#include "base/KSTracePointSink.h"
#include "core/KSRestartManager.h"
#include "testsupport/KSShellTest.h"
#include "applications/KSApplicationController.h"
#include "update/KSModelessSyncController.h"
#include "update/KSRestoreFailureAlertItem.h"

#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "shopfront/SFUpdatesChecker.h"
#include "sillwork/SWProcessTable.h"
#include "toolkit/TKStoreDemoMode.h"
#include "toolkit/TKWebClip.h"
#include "welkin/WKSystemServiceExit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The value matters only in that adding and removing the entry use the same one, which lets a test
// make the agent vanish and come back.
constexpr pid_t kBackupAgentPID = 4801;

// A restore from a computer on a booted phone: the backup agent's
// notifications start and end it, and its process is looked for.
class KSSyncControllerRestoreTests : public KSShellTest {
protected:
    // The order counts: the exit function and the agent are ready before the base class starts the
    // shell, and the controller can be fetched only after that.
    void SetUp() override {
        // Records a requested exit instead of carrying it out. The lambda holds this, so TearDown
        // has to unset it before the fixture is gone.
        WKSystemServiceSetExitFunction([this](int status) { exitStatuses.push_back(status); });
        addBackupAgent();
        KSShellTest::SetUp();
        sync = KSShellServices::current().update().syncController();
        ready = SystemNotificationCenter::sharedInstance()->registerCheck(std::string(KSReadyForRestoreNotification));
        // Checks once and drops the answer, so that a true result later on stands for a post made
        // after set-up.
        SystemNotificationCenter::sharedInstance()->check(ready);
    }
    // Undoes what SetUp left in process-wide objects, so the next test does not find it. The
    // process may already be gone here, as a test can end with the agent removed.
    void TearDown() override {
        SystemNotificationCenter::sharedInstance()->cancel(ready);
        SWProcessTable::sharedInstance()->removeProcessWithPID(kBackupAgentPID);
        WKSystemServiceSetExitFunction(nullptr);
    }

    static void addBackupAgent() {
        SWProcessTable::Process agent;
        agent.processName = std::string(KSBackupAgentProcessName);
        SWProcessTable::sharedInstance()->addProcessWithPID(kBackupAgentPID, agent);
    }
    // Sets the state before posting, so that a listener reading the state on arrival of the
    // notification already finds 1.
    static void postRestoreStarted() {
        const auto center = SystemNotificationCenter::sharedInstance();
        center->setState(KSBackupAgentRestoreStartedNotification, 1);
        center->post(KSBackupAgentRestoreStartedNotification);
    }
    bool failureAlertShown() const {
        return !KSShellServices::current()
                    .alerts().alertItemsController()
                    ->alertItemsOfClass<KSRestoreFailureAlertItem>()
                    .empty();
    }

    std::shared_ptr<KSSyncController> sync;
    int ready = 0;
    // Exit statuses in the order they were asked for; empty means that no reboot has been
    // requested yet.
    std::vector<int> exitStatuses;
};

// Follows restoreState from 0 through 1 while restoring to 2 once ended. Other tests reach 3 by
// cancelling and 4 by failing. isRestoring holds at 1 and 4, but not at 2 or 3.
TEST_F(KSSyncControllerRestoreTests, ARestoreQuitsTheApplicationsTellsTheAgentAndRebootsWhenItEnds) {
    ASSERT_TRUE(sync->isObserving());
    const auto codes = KSShellServices::current().base().tracePointSink()->emittedCodes();
    const auto made = std::find(codes.begin(), codes.end(), 730083464u);
    ASSERT_NE(made, codes.end()) << "its making is traced";
    // Stops the test if nothing follows the first code, since the next line reads the element
    // after it.
    ASSERT_NE(std::next(made), codes.end());
    EXPECT_EQ(*std::next(made), 730083468u);
    EXPECT_EQ(sync->restoreState(), 0);
    postRestoreStarted();
    // A short step, enough for the posted notification to be handled and the restore to begin.
    shell.perform("advance 0.1");
    EXPECT_EQ(sync->restoreState(), 1);
    EXPECT_TRUE(sync->isRestoring());
    shell.perform("advance 4");
    EXPECT_TRUE(SystemNotificationCenter::sharedInstance()->check(ready)) << "the agent may proceed";
    EXPECT_FALSE(SystemNotificationCenter::sharedInstance()->check(ready)) << "once";

    // The notification has already begun the restore, so this is the second start. One matching
    // log record in total shows that it was turned away.
    sync->beginRestoring();
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("KS RESTORE: beginRestoring 1").size(), 1u)
        << "a second start changes nothing";

    SystemNotificationCenter::sharedInstance()->post(KSBackupAgentRestoreEndedNotification);
    shell.perform("advance 1");
    EXPECT_EQ(sync->restoreState(), 2);
    EXPECT_FALSE(sync->isRestoring());
    EXPECT_TRUE(exitStatuses.empty()) << "the reboot waits 2 s";
    // Together with the second before it, this makes 3 s since the end was posted, which is past
    // the 2 s delay.
    shell.perform("advance 2");
    EXPECT_EQ(exitStatuses, std::vector<int>{static_cast<int>(WKSystemServiceExitCode::Reboot)});
    EXPECT_FALSE(failureAlertShown());
}

// restoreTimerState reads 1 after one missed look for the agent, 0 again when the agent is found,
// and 2 when a second miss in a row fails the restore. Each 5 s step here takes in one tick.
TEST_F(KSSyncControllerRestoreTests, AnAgentMissingOnOneTickIsForgivenButOnTwoTheRestoreFails) {
    postRestoreStarted();
    shell.perform("advance 0.1");
    ASSERT_EQ(sync->restoreState(), 1);
    SWProcessTable::sharedInstance()->removeProcessWithPID(kBackupAgentPID);
    shell.perform("advance 5");
    EXPECT_EQ(sync->restoreTimerState(), 1);
    addBackupAgent();
    shell.perform("advance 5");
    EXPECT_EQ(sync->restoreTimerState(), 0) << "it came back";
    EXPECT_EQ(sync->restoreState(), 1);

    // The earlier miss was cleared when the agent came back, so failing now takes two fresh
    // misses, and 10 s covers both ticks.
    SWProcessTable::sharedInstance()->removeProcessWithPID(kBackupAgentPID);
    shell.perform("advance 10");
    EXPECT_EQ(sync->restoreTimerState(), 2);
    EXPECT_EQ(sync->restoreState(), 4);
    EXPECT_TRUE(sync->isRestoring()) << "a failed restore still holds the device";
    EXPECT_TRUE(failureAlertShown());
    EXPECT_TRUE(exitStatuses.empty()) << "the user restarts it";
    // Stands in for the user's choice in the alert. Nothing has asked for a reboot up to here, so
    // the single status below comes from this call.
    KSRestoreFailureAlertItemTestApi::restart();
    shell.perform("advance 1.5");
    EXPECT_EQ(exitStatuses, std::vector<int>{static_cast<int>(WKSystemServiceExitCode::Reboot)});
}

// A process list that cannot be read (its size, or the list itself) counts
// as the agent gone: logged, and on two ticks in a row the restore fails
// though the agent still runs.
class KSSyncControllerUnreadableProcessListTests
    : public KSSyncControllerRestoreTests,
      public ::testing::WithParamInterface<std::pair<SWProcessTable::ProcessListRead, const char*>> {
protected:
    // The refusal is kept in the shared process table and would outlast the test; nullopt lets the
    // list be read again.
    void TearDown() override {
        SWProcessTable::sharedInstance()->setRefusedProcessListRead(std::nullopt);
        KSSyncControllerRestoreTests::TearDown();
    }
};

// The agent's entry stays in the table throughout, so the misses can come only from the refused
// read.
TEST_P(KSSyncControllerUnreadableProcessListTests, CountsAsTheAgentGone) {
    const auto [refused, logged] = GetParam();
    postRestoreStarted();
    shell.perform("advance 0.1");
    ASSERT_EQ(sync->restoreState(), 1);
    SWProcessTable::sharedInstance()->setRefusedProcessListRead(refused);
    shell.perform("advance 5");
    EXPECT_EQ(sync->restoreTimerState(), 1);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Error, logged));
    // Matches by part of the message, so "process list size" counts as well. One record after one
    // tick therefore shows, for either parameter, that a single failure is logged once and not as
    // both errors.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("KS RESTORE: Error obtaining process list").size(), 1u);
    shell.perform("advance 5");
    EXPECT_EQ(sync->restoreTimerState(), 2);
    EXPECT_EQ(sync->restoreState(), 4);
}

// The empty first argument leaves the tests without an instance prefix; their index, 0 or 1, tells
// the cases apart.
INSTANTIATE_TEST_SUITE_P(, KSSyncControllerUnreadableProcessListTests,
                         ::testing::Values(std::pair{SWProcessTable::ProcessListRead::Size,
                                                     "KS RESTORE: Error obtaining process list size"},
                                           std::pair{SWProcessTable::ProcessListRead::List,
                                                     "KS RESTORE: Error obtaining process list"}));

TEST_F(KSSyncControllerRestoreTests, AResetPostedAsStartedBeginsWithoutAProgressBarAndOnlyOnce) {
    ASSERT_EQ(sync->resetState(), 0);
    // From another thread: the reset begins on the main one.
    std::thread([] { NotificationCenter::defaultCenter()->post(std::string(KSResetStartedNotification)); }).join();
    // join has waited for the posting thread, so a 0 here means the start was put off and not that
    // the post is still to come.
    EXPECT_EQ(sync->resetState(), 0) << "forwarded to the main thread";
    shell.perform("advance 0.05");
    EXPECT_EQ(sync->resetState(), 1);
    EXPECT_TRUE(sync->isResetting());
    EXPECT_FALSE(sync->showsResetProgressBar());

    // A second start during the reset changes nothing.
    sync->beginResetting(true);
    // The direct call above passed true while the first start showed no bar, so a bar appearing
    // now would mean that a second start had been accepted.
    NotificationCenter::defaultCenter()->post(std::string(KSResetStartedNotification));
    shell.perform("advance 0.05");
    EXPECT_FALSE(sync->showsResetProgressBar());
    EXPECT_EQ(sync->resetState(), 1);
}

TEST_F(KSSyncControllerRestoreTests, AStoreDemoUnitsRestoreTakesTheWebClipsOffTheDisk) {
    for (const bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "store demo" : "owner's device");
        // The first pass leaves a restore under way, and beginRestoring ignores a second start;
        // without this reset the demo pass would test nothing.
        sync->setRestoreState(0);
        TKStoreDemoMode::sharedInstance()->setRunningInStoreDemoMode(demo);
        TKWebClip::Description clip;
        clip.identifier = "visitor";
        clip.title = "Visitor";
        // writeToDisk hands back an error if it has one, so nullopt means the clip was written and
        // there is something to take away.
        ASSERT_EQ(TKWebClip(clip).writeToDisk(), std::nullopt);
        sync->beginRestoring();
        // The list must be empty exactly when demo is true: the owner's clip survives the same
        // call.
        EXPECT_EQ(TKWebClip::installedWebClips().empty(), demo);
    }
}

// Applications a wireless application sync installs make the store look for
// their updates once the sync is over.
TEST_F(KSSyncControllerRestoreTests, ApplicationsInstalledBySyncingAreCheckedForUpdatesASecondAfterTheSyncEnds) {
    const auto center = NotificationCenter::defaultCenter();
    const auto post = [&](std::string_view name) { center->post(std::string(name)); };
    // A running total, not a count per sync, which is why the expected values go 0, 1, 2 through
    // the test.
    const auto requests = [] { return SFUpdatesChecker::sharedInstance()->softwareUpdatesRequestsStarted(); };

    // Installed half a second after the end: one request, a second after the end.
    post(KSWirelessAppSyncBeganNotification);
    EXPECT_TRUE(sync->isAppSyncing());
    post(KSWirelessAppSyncEndedNotification);
    shell.perform("advance 0.5");
    post(KSInstalledApplicationsDidChangeNotification);
    EXPECT_TRUE(sync->appsChangedDuringSync());
    // Counted from the end of the sync, the change comes at 0.5 s, this check at 0.9 s and the
    // next at 1.1 s. The request falls between the last two, so the second runs from the sync's
    // end; from the change it would run out at 1.5 s.
    shell.perform("advance 0.4");
    EXPECT_EQ(requests(), 0u);
    shell.perform("advance 0.2");
    EXPECT_EQ(requests(), 1u);
    EXPECT_FALSE(sync->appsChangedDuringSync());
    EXPECT_FALSE(sync->isInExtendedAppSyncCoalescePeriod());

    // Installed after the period: no request.
    post(KSInstalledApplicationsDidChangeNotification);
    // The period is over and no sync runs, so the change is not even noted.
    EXPECT_FALSE(sync->appsChangedDuringSync());

    // A new sync begun within the period: the request waits for its end.
    post(KSWirelessAppSyncBeganNotification);
    post(KSWirelessAppSyncEndedNotification);
    shell.perform("advance 0.5");
    post(KSWirelessAppSyncBeganNotification);
    post(KSInstalledApplicationsDidChangeNotification);
    // The first end's second runs out half way through the first of these 2 s, while the new sync
    // is open, and must not cause a request.
    shell.perform("advance 2");
    EXPECT_EQ(requests(), 1u) << "the new sync still runs";
    post(KSWirelessAppSyncEndedNotification);
    shell.perform("advance 1.1");
    EXPECT_EQ(requests(), 2u);
}

// The backup agent had begun before the shell started.
class KSSyncControllerRestoreUnderWayTests : public KSSyncControllerRestoreTests {
protected:
    // The state is set without a post and before the shell starts, so the controller can learn of
    // the restore only by reading the state as it starts up.
    void SetUp() override {
        SystemNotificationCenter::sharedInstance()->setState(KSBackupAgentRestoreStartedNotification, 1);
        KSSyncControllerRestoreTests::SetUp();
    }
    // Clears the state, or the shell of a later test would start up into a restore.
    void TearDown() override {
        SystemNotificationCenter::sharedInstance()->setState(KSBackupAgentRestoreStartedNotification, 0);
        KSSyncControllerRestoreTests::TearDown();
    }
};

TEST_F(KSSyncControllerRestoreUnderWayTests, ARestoreUnderWayAtStartUpBeginsAtOnce) {
    // No time is advanced first: the restore has begun by the time SetUp returns.
    EXPECT_EQ(sync->restoreState(), 1);
    EXPECT_TRUE(sync->isInUse());
    sync->cancelRestoring();
    EXPECT_EQ(sync->restoreState(), 3);
    EXPECT_FALSE(sync->isRestoring());
}

} // namespace
