/*
 * Follows status bar changes from the aggregator through its posting observers to the data the
 * main provider hands to the status bar server. The first group listens with a recording observer
 * and pins down the order and content of the calls. The others use the real provider and look at
 * the last posted data, which can differ from the aggregator's record because the provider hides
 * or adds items. Items are set through the test API inside coalescing blocks, and closing the
 * outermost block sends the batch.
 */
#include "base/KSShellServices.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "statusbar/KSStatusBarStateAggregator.h"
#include "statusbar/KSStatusBarStateAggregatorTestApi.h"

#include "lock/KSLockScreenManager.h"
#include "testsupport/KSShellTest.h"
#include "update/KSUserSessionController.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down what a posting observer hears, one word per call.
class RecordingObserver final : public KSStatusBarStateAggregatorPosting {
public:
    void statusBarStateAggregatorDidStartPost(KSStatusBarStateAggregator&) override { calls.push_back("start"); }
    void statusBarStateAggregatorDidVisitItemWithUpdatesToData(KSStatusBarStateAggregator&, int item, bool updates,
                                                               const TKStatusBarData&) override {
        // Items visited without a change are written down too, as "visit 13" next to "update 12",
        // so that a test can tell an item that was looked at from one that changed.
        calls.push_back((updates ? "update " : "visit ") + std::to_string(item));
    }
    void statusBarStateAggregatorDidUpdateNonItemData(KSStatusBarStateAggregator&, const TKStatusBarData&) override {
        calls.push_back("non-item");
    }
    void statusBarStateAggregatorDidFinishPostWithDataActions(KSStatusBarStateAggregator& aggregator,
                                                              const TKStatusBarData&, std::uint32_t actions) override {
        calls.push_back("finish " + std::to_string(actions));
        // Opens a block from inside the callback, which the aggregator must refuse; one test
        // switches this on to provoke the exception.
        if (reenter) {
            aggregator.beginCoalescentBlock();
        }
    }
    // Counts by prefix; the space in "update " keeps the item number out of the comparison.
    std::size_t count(const std::string& prefix) const {
        return static_cast<std::size_t>(
            std::count_if(calls.begin(), calls.end(), [&](const std::string& call) { return call.starts_with(prefix); }));
    }
    std::vector<std::string> calls;
    bool reenter = false;
};

} // namespace

TEST(KSStatusBarStateAggregatorPostingTests, TheFirstObserverGetsEveryItemWhenTheOpenBlockCloses) {
    KSStatusBarStateAggregator aggregator;
    auto observer = std::make_shared<RecordingObserver>();
    aggregator.beginCoalescentBlock();
    aggregator.addPostingObserver(observer);
    // With a block open, the new observer hears just the start. The items have to wait for the
    // block to close.
    EXPECT_EQ(observer->calls, std::vector<std::string>{"start"});

    aggregator.endCoalescentBlock();
    // The record has 34 items, numbered 0 to 33, and a first observer gets each of them as an
    // update, whether it is on or off.
    EXPECT_EQ(observer->count("update "), 34U);
    // The first look at quiet mode marks it inactive, which asks for its action.
    EXPECT_EQ(observer->calls.back(), "finish " + std::to_string(kTKStatusBarActionQuietModeChanged));
}

TEST(KSStatusBarStateAggregatorPostingTests, ALaterObserverHearsTheWholeRecordAtOnce) {
    KSStatusBarStateAggregator aggregator;
    auto first = std::make_shared<RecordingObserver>();
    aggregator.addPostingObserver(first);
    // Sent before the second observer joins, so that the test can show that past actions aren't
    // repeated to newcomers.
    aggregator.sendStatusBarActions(9);

    auto later = std::make_shared<RecordingObserver>();
    aggregator.addPostingObserver(later);
    // 37 calls are one start, 34 updates, one non-item call and one finish. That puts the non-item
    // call at index 35 and the finish at 36.
    ASSERT_EQ(later->calls.size(), 37U);
    EXPECT_EQ(later->calls.front(), "start");
    EXPECT_EQ(later->count("update "), 34U);
    EXPECT_EQ(later->calls[35], "non-item");
    EXPECT_EQ(later->calls.back(), "finish 0") << "the actions went out with their own batch";
    // The first observer's last call is still the one from the actions: catching up the newcomer
    // told it nothing.
    EXPECT_EQ(first->calls.back(), "finish 9");
}

TEST(KSStatusBarStateAggregatorPostingTests, BatchesCarryOnlyWhatChangedAndAnEmptyBlockStillFinishes) {
    KSStatusBarStateAggregator aggregator;
    auto observer = std::make_shared<RecordingObserver>();
    aggregator.addPostingObserver(observer);
    observer->calls.clear();

    aggregator.beginCoalescentBlock();
    // The result says whether the value changed. Item 12 goes from off to on and gives true; item
    // 13 was already off and gives false, yet it still appears in the batch as a visit.
    EXPECT_TRUE(KSStatusBarStateAggregatorTestApi::setItemEnabled(aggregator, 12, true));
    EXPECT_FALSE(KSStatusBarStateAggregatorTestApi::setItemEnabled(aggregator, 13, false));
    aggregator.endCoalescentBlock();
    EXPECT_EQ(observer->calls, (std::vector<std::string>{"start", "update 12", "visit 13", "finish 0"}));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("enabling bluetooth"));

    observer->calls.clear();
    aggregator.beginCoalescentBlock();
    aggregator.endCoalescentBlock();
    EXPECT_EQ(observer->calls, (std::vector<std::string>{"start", "finish 0"}));
}

TEST(KSStatusBarStateAggregatorPostingTests, ItemsWithoutARuleAreLoggedAndSomeAreQuietlyIgnored) {
    KSStatusBarStateAggregator aggregator;
    // Items 7 and 31 lie within the record's range and 40 lies beyond it; all three have to end in
    // the same log message rather than in an error.
    for (const int item : {7, 31, 40}) {
        aggregator.updateStatusBarItem(item);
        EXPECT_TRUE(TestEnvironment::logs().containsMessage(
            "*** [KSStatusBarStateAggregator] cannot update unknown status bar item (" + std::to_string(item) + ")"));
    }
    // The message carries the item number, so the three logged above can't be mistaken for one
    // about item 15.
    aggregator.updateStatusBarItem(15);
    EXPECT_FALSE(TestEnvironment::logs().containsMessage(
        "*** [KSStatusBarStateAggregator] cannot update unknown status bar item (15)"));
}

TEST(KSStatusBarStateAggregatorPostingTests, ObserversMayNotOpenBlocksWhileTheyAreTold) {
    KSStatusBarStateAggregator aggregator;
    auto observer = std::make_shared<RecordingObserver>();
    observer->reenter = true;
    // Outside a block, adding an observer posts at once. The finish call therefore comes while
    // addPostingObserver is still running, and the exception passes out through it.
    EXPECT_THROW(aggregator.addPostingObserver(observer), InternalInconsistencyException);
}

namespace {

class KSMainStatusBarStateProviderTests : public ::testing::Test {
protected:
    void SetUp() override {
        aggregator = KSShellServices::current().statusBar().statusBarStateAggregator();
        // Fetched before the block opens, so the provider is already there to pass the batch on to
        // the server.
        provider = KSShellServices::current().statusBar().mainStatusBarStateProvider();
        // Every item but the time is on in the record.
        aggregator->beginCoalescentBlock();
        // Starts at 1 and so leaves item 0, the time, as the aggregator has it.
        for (int item = 1; item < TKStatusBarData::kItemCount; ++item) {
            KSStatusBarStateAggregatorTestApi::setItemEnabled(*aggregator, item, true);
        }
        aggregator->endCoalescentBlock();
    }
    // Reads what the server was last given, after the provider has applied its hiding, and not the
    // aggregator's record, where the item may still be on.
    static bool shown(int item) { return TKStatusBarServer::lastPostedData().itemIsEnabled[item] != 0; }

    std::shared_ptr<KSStatusBarStateAggregator> aggregator;
    std::shared_ptr<KSMainStatusBarStateProvider> provider;
};

} // namespace

TEST_F(KSMainStatusBarStateProviderTests, AnItemStaysHiddenUntilEveryRequestorHasEnabledItAgain) {
    ASSERT_TRUE(shown(12));
    auto first = std::make_shared<Object>();
    auto second = std::make_shared<Object>();
    // Requests are counted for each requestor. After these three calls the first holds two and the
    // second one; enabling once for each leaves the first with one, so item 12 stays hidden until
    // the third enable.
    provider->disableStatusBarItemRequestor(12, first);
    provider->disableStatusBarItemRequestor(12, first);
    provider->disableStatusBarItemRequestor(12, second);
    EXPECT_FALSE(shown(12));

    provider->enableStatusBarItemRequestor(12, second);
    provider->enableStatusBarItemRequestor(12, first);
    EXPECT_FALSE(shown(12)) << "the first requestor disabled it twice";
    provider->enableStatusBarItemRequestor(12, first);
    EXPECT_TRUE(shown(12));
    // Item 34 is one past the last valid item, 33, and has to be refused.
    EXPECT_THROW(provider->disableStatusBarItemRequestor(34, first), InternalInconsistencyException);
}

TEST_F(KSMainStatusBarStateProviderTests, CloakingTelephonyAndBluetoothHidesTheirItemsOnly) {
    provider->setTelephonyAndBluetoothItemsCloaked(true);
    for (const int item : {3, 4, 6, 11, 12, 24, 26}) {
        EXPECT_FALSE(shown(item)) << item;
    }
    EXPECT_TRUE(shown(13));
    EXPECT_TRUE(shown(2));
    provider->setTelephonyAndBluetoothItemsCloaked(false);
    EXPECT_TRUE(shown(12));

    // The battery items 8 and 10 stay, but 9, the battery percent, is hidden along with the rest.
    provider->setAllItemsExceptBatteryCloaked(true);
    EXPECT_TRUE(shown(8));
    EXPECT_TRUE(shown(10));
    EXPECT_FALSE(shown(9));
    EXPECT_FALSE(shown(2));
}

TEST_F(KSMainStatusBarStateProviderTests, UnchangedVisitsPostNothingButActionsAlwaysPost) {
    const int posts = TKStatusBarServer::postCount();
    aggregator->beginCoalescentBlock();
    // Item 12 is already on from SetUp, so the block holds a visit without a change, and the
    // provider must not bother the server with it.
    KSStatusBarStateAggregatorTestApi::setItemEnabled(*aggregator, 12, true);
    aggregator->endCoalescentBlock();
    EXPECT_EQ(TKStatusBarServer::postCount(), posts);

    // Here the data is unchanged as well, but actions would be lost if they weren't posted.
    aggregator->sendStatusBarActions(9);
    EXPECT_EQ(TKStatusBarServer::postCount(), posts + 1);
    EXPECT_EQ(TKStatusBarServer::lastPostedActions(), 9U);
}

TEST_F(KSMainStatusBarStateProviderTests, TheTimeComesAndGoesWithACrossfadeOfTheShellsOwnBar) {
    ASSERT_TRUE(shown(0));
    const int posts = TKStatusBarServer::postCount();
    // False turns the time off, true asks for the crossfade and 0.3 is its duration, which has to
    // reach the shell's own bar. The server gets a single post for the whole change.
    provider->enableTimeCrossfadeCrossfadeDuration(false, true, 0.3);
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(TKStatusBar::applicationStatusBar().isTimeVisible());
    EXPECT_DOUBLE_EQ(TKStatusBar::applicationStatusBar().lastTimeCrossfadeDuration(), 0.3);
    EXPECT_EQ(TKStatusBarServer::postCount(), posts + 1);

    provider->enableTime(false);
    EXPECT_EQ(TKStatusBarServer::postCount(), posts + 1) << "no change, no post";

    // Hands the data to the shell's own bar, which must show the time off and item 12 on, as the
    // server's data does.
    provider->forceUpdateLocalStatusBarData();
    EXPECT_EQ(TKStatusBar::applicationStatusBar().statusBarData().itemIsEnabled[0], 0);
    EXPECT_EQ(TKStatusBar::applicationStatusBar().statusBarData().itemIsEnabled[12], 1);
}

namespace {

class KSMainStatusBarStateProviderOnTheShellTests : public KSShellTest {
protected:
    // Item 26 (activity) goes off and comes on again, so that the provider looks at it afresh.
    void showActivity() {
        const auto aggregator = KSShellServices::current().statusBar().statusBarStateAggregator();
        // Each value gets a block of its own and so a batch of its own. Setting the item to true
        // alone could be a visit without a change, which makes the provider post nothing.
        for (const bool enabled : {false, true}) {
            aggregator->beginCoalescentBlock();
            KSStatusBarStateAggregatorTestApi::setItemEnabled(*aggregator, kActivity, enabled);
            aggregator->endCoalescentBlock();
        }
    }
    static bool activityShown() { return TKStatusBarServer::lastPostedData().itemIsEnabled[kActivity] != 0; }

    static constexpr int kActivity = 26;
};

} // namespace

TEST_F(KSMainStatusBarStateProviderOnTheShellTests, TheLockedScreenHidesTheActivityExceptInTheLoginSession) {
    // Fetched for its effect: the provider has to exist before the activity is toggled, or nothing
    // would pass the change on to the server.
    KSShellServices::current().statusBar().mainStatusBarStateProvider();
    showActivity();
    ASSERT_TRUE(activityShown()) << "unlocked";

    KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::runUntilIdle();
    // Toggled again after each change of the lock or the session, because the check reads posted
    // data and needs a post made under the new conditions.
    showActivity();
    EXPECT_FALSE(activityShown()) << "locked";

    // The screen stays locked, so the login session alone brings the activity back.
    KSShellServices::current().update().userSessionController()->setLoginSession(true);
    showActivity();
    EXPECT_TRUE(activityShown()) << "locked, in the login session";
}

namespace {

class KSMainStatusBarStateProviderOnATabletTests : public KSShellTest {
protected:
    // The device is chosen in the constructor because GoogleTest runs it before SetUp.
    KSMainStatusBarStateProviderOnATabletTests() { options.onDevice("tablet"); }

    // The aggregator turns the battery's percent off again, so that the provider looks at it afresh.
    static void hidePercent() {
        const auto aggregator = KSShellServices::current().statusBar().statusBarStateAggregator();
        // Ends with the percent off in the aggregator's record. If the posted data then has it on,
        // the provider must have added it.
        for (const bool enabled : {true, false}) {
            aggregator->beginCoalescentBlock();
            KSStatusBarStateAggregatorTestApi::setItemEnabled(*aggregator, kBatteryPercent, enabled);
            // Kept off in both passes, so that item 10 is the same in the record whether or not
            // the tablet is plugged in.
            KSStatusBarStateAggregatorTestApi::setItemEnabled(*aggregator, kNotCharging, false);
            aggregator->endCoalescentBlock();
        }
    }
    static bool percentShown() { return TKStatusBarServer::lastPostedData().itemIsEnabled[kBatteryPercent] != 0; }

    static constexpr int kBatteryPercent = 9;
    static constexpr int kNotCharging = 10;
};

} // namespace

// Walks through three states: locked on battery, locked on AC power, unlocked on AC power. The
// percent may appear in the second alone, so the lock and the power are both needed.
TEST_F(KSMainStatusBarStateProviderOnATabletTests, ALockedTabletOnACPowerShowsTheBatteryPercent) {
    KSShellServices::current().statusBar().mainStatusBarStateProvider();
    KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::runUntilIdle();
    hidePercent();
    EXPECT_FALSE(percentShown()) << "on battery";

    shell.perform("power plugged");
    // Gives the power change time to reach the shell before the provider is made to look again.
    RunLoop::advance(1);
    hidePercent();
    EXPECT_TRUE(percentShown()) << "on AC power, locked";

    KSShellServices::current().lock().lockScreenManager()->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard,
                                                                                        {});
    RunLoop::runUntilIdle();
    hidePercent();
    EXPECT_FALSE(percentShown()) << "on AC power, unlocked";
}
