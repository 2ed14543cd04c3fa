/*
 * Follows a wait for a scene through its stages: the scene with the given identifier appears,
 * then, if asked for, its first contexts arrive. Two simulated applications set the pace, one
 * quick enough to finish within the time-out and one far too slow for it. The tests create and
 * destroy scenes through the shared scene manager and advance the run loop to let drawing or the
 * time-out happen. Stages already passed when the wait begins are not waited for again.
 */
#include "animations/KSWaitForSceneCreationTransaction.h"

#include "welkin/tests/WKSceneTestFixture.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWWatchdog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace WKSceneTesting;

const std::string kSlow = "com.orvane.test.slow";

// Mail draws its first frame at once; the slow application takes ten seconds.
class KSWaitForSceneCreationTransactionTests : public ::testing::Test {
protected:
    // The device is a shared instance, so its profile is set anew before each test.
    void SetUp() override {
        DeviceProfile device;
        device.screenSize = kScreenSize;
        device.screenScale = 1;
        device.applications.push_back(makeApplication(kMail, "Mail", kMailLatency));
        device.applications.push_back(makeApplication(kSlow, "Slow", 10.0));
        SimulatedDevice::sharedInstance()->setProfile(std::move(device));
    }
};

} // namespace

TEST_F(KSWaitForSceneCreationTransactionTests, ASceneDrawnAlreadyCompletesTheWaitAtBegin) {
    createScene(launchApplication(kMail), "mail");
    // Lets the first frame be drawn before the wait is made, so that neither mode has anything
    // left to wait for.
    RunLoop::advance(kMailLatency);
    for (const bool waitForContexts : {false, true}) {
        SCOPED_TRACE(waitForContexts);
        auto wait = KSWaitForSceneCreationTransaction::withSceneIDWaitForContexts("mail", waitForContexts, 3.0);
        // A time-out of 3.0 was given, yet no watchdog exists, since no contexts are outstanding.
        EXPECT_EQ(wait->waitForContextsWatchdog(), nullptr);
        wait->begin();
        EXPECT_TRUE(wait->isComplete());
        EXPECT_FALSE(wait->isFailed());
        EXPECT_EQ(wait->scene(), WKSceneManager::sharedInstance()->sceneWithIdentifier("mail"));
    }
}

TEST_F(KSWaitForSceneCreationTransactionTests, WaitsForTheSceneThenItsFirstContextsAndTheirCommit) {
    auto wait = KSWaitForSceneCreationTransaction::withSceneIDWaitForContexts("mail", true, 3.0);
    wait->begin();
    EXPECT_TRUE(wait->isWaitingForMilestone(KSWaitForSceneCreationTransaction::kWaitingForCreationMilestone));

    const auto process = launchApplication(kMail);
    // A scene of the same process under another identifier must not be taken for the awaited one.
    createScene(process, "other");
    EXPECT_EQ(wait->scene(), nullptr);
    const auto scene = createScene(process, "mail");
    // The wait picks up its scene during createScene, without a turn of the run loop.
    EXPECT_EQ(wait->scene(), scene);
    EXPECT_TRUE(wait->isWaitingForMilestone(KSWaitForSceneCreationTransaction::kWaitingForContextOrderInMilestone));
    EXPECT_NE(wait->waitForContextsWatchdog(), nullptr);
    EXPECT_FALSE(wait->isComplete());

    // The latency has to stay below the time-out of 3.0, or the wait would fail here instead of
    // completing.
    RunLoop::advance(kMailLatency);
    EXPECT_TRUE(wait->isComplete());
    EXPECT_FALSE(wait->isFailed());
    EXPECT_EQ(wait->waitForContextsWatchdog(), nullptr);
    EXPECT_NE(wait->description().find("SceneIDToWaitForCreation"), std::string::npos);
}

TEST_F(KSWaitForSceneCreationTransactionTests, FailsWhenItsSceneIsDestroyedButNotForAnother) {
    // The slow application keeps the contexts ten seconds away and the loop is never advanced, so
    // the wait is still open when the scenes are destroyed.
    const auto process = launchApplication(kSlow);
    createScene(process, "other");
    createScene(process, "slow");
    // No time-out is passed, which leaves the scene's destruction as the cause of the failure.
    auto wait = KSWaitForSceneCreationTransaction::withSceneIDWaitForContexts("slow", true);
    wait->begin();

    WKSceneManager::sharedInstance()->destroySceneWithTransitionContext("other", nullptr);
    EXPECT_FALSE(wait->isComplete());
    WKSceneManager::sharedInstance()->destroySceneWithTransitionContext("slow", nullptr);
    EXPECT_TRUE(wait->isFailed());
    EXPECT_EQ(wait->error()->localizedFailureReason(), "Scene was destroyed");
}

TEST_F(KSWaitForSceneCreationTransactionTests, ContextsLateBeyondTheTimeoutFailTheWait) {
    createScene(launchApplication(kSlow), "slow");
    // Without a time-out there is no watchdog; with one it runs from creation, before begin.
    EXPECT_EQ(KSWaitForSceneCreationTransaction::withSceneIDWaitForContexts("slow", true)->waitForContextsWatchdog(),
              nullptr);
    auto wait = KSWaitForSceneCreationTransaction::withSceneIDWaitForContexts("slow", true, 3.0);
    EXPECT_NE(wait->waitForContextsWatchdog(), nullptr);
    wait->begin();

    // 2.9 and 3.1 lie on either side of the time-out of 3.0, both well before the first frame at
    // ten seconds.
    RunLoop::advance(2.9);
    EXPECT_FALSE(wait->isComplete());
    RunLoop::advance(0.2);
    EXPECT_TRUE(wait->isFailed());
    EXPECT_EQ(wait->error()->localizedFailureReason(), "Timeout hit");
    // Now 13.1 seconds have passed, so the slow application's frame is due as well; its late
    // arrival must not replace the error already set.
    RunLoop::advance(10);
    EXPECT_EQ(wait->error()->localizedFailureReason(), "Timeout hit");
}

TEST_F(KSWaitForSceneCreationTransactionTests, AnEmptySceneIdentifierIsRefused) {
    // The factory itself throws, so no wait object exists to begin.
    EXPECT_THROW(KSWaitForSceneCreationTransaction::withSceneIDWaitForContexts("", false),
                 InternalInconsistencyException);
}
