/*
 * Checks what a scene update transaction carries to an application's scene, when it counts as
 * complete and what it cleans up on the way. The fixture builds a request for a bundle identifier,
 * lets the test adjust the context and the primary entity, and hands both to a new transaction.
 * Some tests look only at what construction has prepared, such as the fence, the scene settings
 * and the transition context. Others call begin() and step the run loop to see the commit and the
 * completion apart.
 */
#include "workspace/KSApplicationSceneUpdateTransaction.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "scenes/tests/KSSceneLayoutTesting.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "dispatch/RunLoop.h"
#include "toolkit/TKDrawingFence.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKScene.h"

#include <gtest/gtest.h>

#include <memory>

struct KSApplicationSceneUpdateTransactionTestApi {
    // Returns a reference into the transaction, so the transaction has to outlive its use. The
    // pointer itself may be null, as it is for an update on another display.
    static const std::shared_ptr<WKSSceneTransitionContext>& sceneTransitionContext(
        const KSApplicationSceneUpdateTransaction& transaction) {
        return transaction._sceneTransitionContext;
    }
};

namespace {

using namespace KSSceneLayoutTesting;
using TestApi = KSApplicationSceneUpdateTransactionTestApi;

// A one-shot activation setting of the application record, consumed by the commit.
constexpr std::uint32_t kOneShotSetting = kKSAppActivationSettingFromLockScreenBottomCorner;

class KSApplicationSceneUpdateTransactionTests : public Fixture {
protected:
    // Yields null if the primary role holds something other than an application.
    std::shared_ptr<KSWorkspaceApplication> entityOf(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
        return std::dynamic_pointer_cast<KSWorkspaceApplication>(
            request->applicationContext()->entityForLayoutRole(KSLayoutRole::Primary));
    }

    std::shared_ptr<KSApplicationSceneUpdateTransaction>
    updateFor(const char* bundleIdentifier,
              const std::function<void(KSWorkspaceApplicationTransitionContext&, KSWorkspaceApplication&)>& adjust = {}) {
        // The entity is taken from the request before it is adjusted, so the adjustment, the
        // request and the transaction work on the same object. Settings have to be made here,
        // because the constructor already reads them.
        const auto request = requestFor(bundleIdentifier);
        const auto entity = entityOf(request);
        if (adjust) {
            request->modifyApplicationContext(
                [&](KSWorkspaceApplicationTransitionContext& context) { adjust(context, *entity); });
        }
        return std::make_shared<KSApplicationSceneUpdateTransaction>(entity, request);
    }

    // Gives the later tests a scene that is already running. A failed ASSERT returns from this
    // helper only.
    void launchNotes() {
        const auto launch = updateFor(kNotes);
        launch->begin();
        RunLoop::advance(2);
        ASSERT_TRUE(launch->isComplete());
        ASSERT_NE(sceneOf(kNotes), nullptr);
    }
};

} // namespace

TEST_F(KSApplicationSceneUpdateTransactionTests, AFencedActivationHandsTheTurnsSystemFenceOnAndLetsGoOfIt) {
    struct Case {
        const char* name;
        bool fences;
        bool suspended;
        bool fenced;
    };
    // Fencing needs both conditions: the context asks for it and the activation is not suspended.
    // The third row asks for a fence and still gets none, because it is suspended.
    for (const Case& c : {Case{"fenced", true, false, true}, Case{"not fenced", false, false, false},
                          Case{"suspended", true, true, false}}) {
        SCOPED_TRACE(c.name);
        const auto transaction = updateFor(kNotes, [&](auto& context, auto& entity) {
            context.setFencesAnimations(c.fences);
            entity.setFlagForActivationSetting(SWSettingFlagForBool(c.suspended), kKSAppActivationSettingSuspended);
        });
        // Looked at without begin(), so the fence has been taken up while the transaction was
        // being built.
        const auto& fence = TestApi::sceneTransitionContext(*transaction)->animationFence();
        if (!c.fenced) {
            EXPECT_EQ(fence, nullptr);
            continue;
        }
        ASSERT_NE(fence, nullptr);
        EXPECT_FALSE(fence->isValid()) << "the update carries it on";
        // Passing false asks for the current system fence without making one, so the check does
        // not itself create what it looks for.
        EXPECT_NE(TKDrawingFence::systemAnimationFenceCreatingIfNecessary(false), fence)
            << "the turn's drawing has a fence of its own again";
    }
}

TEST_F(KSApplicationSceneUpdateTransactionTests, ASuspendedActivationOfARunningSceneKeepsItsSettingsAndWaitsForNoCommit) {
    launchNotes();
    // Level 7 serves as a marker. The suspended update still shows it, while the ordinary update
    // further down works out settings of its own and loses it.
    sceneOf(kNotes)->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) { settings.setLevel(7); });

    const auto suspended = updateFor(kNotes, [](auto&, auto& entity) {
        entity.setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingSuspended);
    });
    EXPECT_TRUE(suspended->isSuspendedActivation());
    EXPECT_EQ(suspended->sceneSettings()->level(), 7);
    EXPECT_FALSE(suspended->waitsForSceneCommits());

    const auto ordinary = updateFor(kNotes);
    EXPECT_NE(ordinary->sceneSettings()->level(), 7);
    EXPECT_TRUE(ordinary->waitsForSceneCommits());
}

TEST_F(KSApplicationSceneUpdateTransactionTests, WithoutWaitingForTheClientTheOneShotStateGoesWhenTheCommitBegins) {
    launchNotes();
    const auto record = registry->applicationWithBundleIdentifier(kNotes);
    // With waiting on, the transaction is still open after the idle run and the one-shot flag is
    // still set; one more step completes it and clears the flag. With waiting off, both have
    // already happened by the time the run loop is idle.
    for (const bool waits : {true, false}) {
        SCOPED_TRACE(waits ? "waits for the client" : "does not wait");
        const auto transaction =
            updateFor(kNotes, [&](auto& context, auto&) { context.setWaitsForSceneUpdates(waits); });
        // Set anew in each round, because the round before has consumed it, and before begin(),
        // because without waiting the commit clears it right away.
        record->setFlagForActivationSetting(SWSettingFlagYes, kOneShotSetting);
        transaction->begin();
        // The commit has begun; the client has not drawn it yet.
        RunLoop::runUntilIdle();
        EXPECT_EQ(transaction->isComplete(), !waits);
        EXPECT_EQ(record->boolForActivationSetting(kOneShotSetting), waits);
        RunLoop::advance(1);
        EXPECT_TRUE(transaction->isComplete());
        EXPECT_FALSE(record->boolForActivationSetting(kOneShotSetting));
    }
}

TEST_F(KSApplicationSceneUpdateTransactionTests, TheActivationResultIsSentOnceAndOnlyWhenAsked) {
    // The first transaction never asks for a result, so the list must still be empty when the
    // second one starts. That leaves the single 0 at the end to the reporting transaction alone.
    const auto quiet = updateFor(kNotes);
    quiet->begin();
    RunLoop::advance(2);
    EXPECT_TRUE(results->empty());

    const auto reporting = updateFor(kMaps);
    reporting->setShouldSendActivationResult(true);
    reporting->begin();
    RunLoop::advance(2);
    ASSERT_TRUE(reporting->isComplete());
    // Both the synchronized commit and the completion would send it.
    EXPECT_EQ(*results, std::vector<std::int64_t>{0});
}

TEST_F(KSApplicationSceneUpdateTransactionTests, OnAnotherDisplayNoActionsFenceOrWatchdogTravelWithTheUpdate) {
    const auto display = WKDisplayManager::sharedInstance()->connectDisplayOfTypeSizeProcessIdentifier(
        WKSDisplayType::External, Size{64, 36}, 0);
    auto request = KSWorkspaceTransitionRequest::withWorkspaceDisplay(workspace, display);
    request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
        context.setEntityForLayoutRole(
            KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier(kNotes)),
            KSLayoutRole::Primary);
        // The fence and the watchdog are asked for outright, so their absence below is due to the
        // display and not to a request that left them out.
        context.setFencesAnimations(true);
        context.setAlwaysRunsWatchdog(true);
    });
    const auto transaction = std::make_shared<KSApplicationSceneUpdateTransaction>(entityOf(request), request);
    EXPECT_EQ(transaction->display(), display);
    EXPECT_EQ(TestApi::sceneTransitionContext(*transaction), nullptr);
    // Null here means that no system fence was even created for the turn, not merely that the
    // update carries none.
    EXPECT_EQ(TKDrawingFence::systemAnimationFenceCreatingIfNecessary(false), nullptr);
}
