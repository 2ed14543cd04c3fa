/*
 * Runs scene layout transactions from end to end and checks what they leave behind: scene
 * settings, layout state, published elements, delegate events, audit lines and the results sent to
 * the requester. The usual path is to build a transaction for a bundle identifier, run it and then
 * look at the scene and the recordings. Many tests run one transaction first to have a scene in
 * place, then swap in a new delegate; that must happen before the next transaction is built, so
 * that only the later pass is recorded. Subclasses change the device set-up.
 */
#include "base/KSShellServices.h"
#include "scenes/KSSceneLayoutWorkspaceTransaction.h"

#include "multitasking/KSPIPController.h"
#include "scenes/KSKeyboardSuppressionManager.h"
#include "scenes/KSAppContainerViewController.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSApplicationSceneUpdateTransaction.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspacePowerFunctions.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"
#include "workspace/KSWorkspaceTransitionRequest.h"
#include "scenes/tests/KSSceneLayoutTesting.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "foundation/InternalInconsistencyException.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "sillwork/SWTransactionAuditHistory.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKDisplayLayout.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSDisplayLayoutElement.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSOpenApplication.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSSceneSnapshotAction.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKSceneManagerObserver.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSynchronizedTransaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace KSSceneLayoutTesting;

class KSSceneLayoutWorkspaceTransactionTests : public Fixture {};

} // namespace

TEST_F(KSSceneLayoutWorkspaceTransactionTests, ALaunchComesOnScreenInTheApplicationContainerAtTheGroupsCommit) {
    // The delegate keeps its completion in pendingCompletion instead of calling it, which stops
    // the pass between perform and did end and lets the checks below see that middle state.
    delegate->holdsCompletion = true;
    const auto transaction = transactionFor(kNotes);
    ASSERT_EQ(transaction->activatingApplications().size(), 1u);
    EXPECT_TRUE(transaction->activatingApplications().contains(kNotes));
    EXPECT_TRUE(transaction->deactivatingApplications().empty());

    transaction->begin();
    ASSERT_EQ(transaction->sceneUpdateTransactions().size(), 1u);
    RunLoop::advance(2);
    // The layout took the new state only at the commit of the scene updates.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will begin", "perform"}));
    // The scene updates were still uncommitted when the delegate's pass began: the layout
    // transition starts first and the commit is then synchronised with it, as the audit lines
    // below confirm.
    EXPECT_FALSE(delegate->updatesCommittedAtBegin);
    const auto scene = sceneOf(kNotes);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->clientProcess(), nullptr);
    EXPECT_TRUE(std::static_pointer_cast<WKApplicationProcess>(scene->clientProcess())->isRunning());
    EXPECT_FALSE(scene->settings()->isBackgrounded());

    // The cast is a check too: any other kind of controller in the primary place gives null and
    // stops the test before the container is used.
    const auto container = std::dynamic_pointer_cast<KSAppContainerViewController>(
        layoutController()->primaryLayoutElementController());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->application(), registry->applicationWithBundleIdentifier(kNotes));
    ASSERT_NE(container->appView(), nullptr);
    EXPECT_EQ(container->displayMode(), KSAppViewDisplayMode::Automatic);
    const auto element = published(kNotes);
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(element->isTKApplicationElement());
    EXPECT_EQ(element->bundleIdentifier(), kNotes);
    EXPECT_EQ(element->referenceFrame(), scene->settings()->frame());

    // Nothing is reported before the delegate has performed the transition.
    EXPECT_TRUE(results->empty());
    EXPECT_FALSE(transaction->isComplete());
    delegate->pendingCompletion();
    RunLoop::advance(1);
    EXPECT_EQ(*results, std::vector<std::int64_t>{0});
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_FALSE(transaction->isFailed());
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will begin", "perform", "did end"}));

    const auto audit = auditOf(*transaction);
    const std::vector<std::string> expected{"Layout transition will synchronize with scene updates.",
                                            "Scene updates ready to commit.", "Starting layout transition.",
                                            "Synchronizing with scene updates NOW.",
                                            "------ TRANSITION COMPLETE with success: YES",
                                            "Sent activation result; error = " +
                                                WKSOpenApplicationErrorCodeToString(WKSOpenApplicationErrorCode::None)};
    // Each search starts where the last line was found, so a line that appears only earlier counts
    // as missing. Other audit lines may stand in between. After one miss the position stays at the
    // end, so the remaining lines are reported as well; the first failure is the one to look at.
    auto position = audit.begin();
    for (const auto& line : expected) {
        position = std::find(position, audit.end(), line);
        EXPECT_NE(position, audit.end()) << "missing, or out of order: " << line;
    }
}

TEST_F(KSSceneLayoutWorkspaceTransactionTests, GoingHomeBackgroundsTheLeavingSceneAndWithdrawsItsElement) {
    run(transactionFor(kNotes));
    const auto scene = sceneOf(kNotes);
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->settings()->isBackgrounded());
    // Plants an occlusion reason while the scene is in front, so that the empty set checked
    // further down shows that going to the background removed it.
    scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) { settings.addIgnoreOcclusionReason("test"); });

    // The old delegate already holds the three events of the launch. The new one has to be in
    // place before transactionFor builds the next transaction, or the event list below would not
    // match.
    delegate = std::make_shared<RecordingDelegate>();
    // A null identifier asks for the home screen: nothing activates, and the application in front
    // becomes the one that deactivates.
    const auto home = transactionFor(nullptr);
    EXPECT_TRUE(home->activatingApplications().empty());
    ASSERT_TRUE(home->deactivatingApplications().contains(kNotes));
    run(home);
    EXPECT_TRUE(home->isComplete());
    EXPECT_TRUE(scene->settings()->isBackgrounded());
    EXPECT_FALSE(scene->settings()->underLock());
    EXPECT_TRUE(scene->settings()->ignoreOcclusionReasons().empty());
    EXPECT_EQ(published(kNotes), nullptr);
    EXPECT_EQ(layoutController()->primaryLayoutElementController(), nullptr);
    EXPECT_TRUE(KSShellServices::current()
                    .scenes().sceneManagerCoordinator()
                    ->mainDisplaySceneManager()
                    ->externalForegroundApplicationScenes()
                    ->empty());
    // Without scene updates to wait for, the pass ends as the delegate completes.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will begin", "perform", "did end"}));
    EXPECT_EQ(countOf(auditOf(*home), "Layout transition will NOT synchronize with scene updates."), 1);
}

// The snapshot requests that travel with the updates of one scene.
class SnapshotRequestRecorder final : public Object, public WKSceneManagerObserver {
public:
    // In the initialiser the outer name is the member and the inner one the parameter.
    explicit SnapshotRequestRecorder(std::string sceneIdentifier) : sceneIdentifier(std::move(sceneIdentifier)) {}
    void sceneManagerWillUpdateSceneWithSettingsTransitionContext(
        const std::shared_ptr<WKSceneManager>&, const std::shared_ptr<WKScene>& scene,
        const std::shared_ptr<const WKSSceneSettings>&,
        const std::shared_ptr<WKSSceneTransitionContext>& context) override {
        // Updates of other scenes arrive here as well, and one without a context has no actions to
        // count.
        if (scene->identifier() != sceneIdentifier || !context) {
            return;
        }
        // The cast yields null for other kinds of action, so only snapshot requests add to the
        // total, and two in a single update count as 2.
        requests += std::ranges::count_if(context->actions(), [](const auto& action) {
            return std::dynamic_pointer_cast<WKSSceneSnapshotAction>(action) != nullptr;
        });
    }
    std::string sceneIdentifier;
    long requests = 0;
};

TEST_F(KSSceneLayoutWorkspaceTransactionTests, SwitchingApplicationsBackgroundsTheFirstWithItsSnapshotRequest) {
    run(transactionFor(kNotes));
    const auto notes = sceneOf(kNotes);
    ASSERT_NE(notes, nullptr);
    // The scene goes by its application's bundle identifier, which is why kNotes works as the
    // filter. Added after the launch has run, the recorder counts only what the switch to maps
    // causes.
    const auto recorder = std::make_shared<SnapshotRequestRecorder>(kNotes);
    WKSceneManager::sharedInstance()->addObserver(recorder);

    const auto transaction = transactionFor(kMaps);
    EXPECT_TRUE(transaction->activatingApplications().contains(kMaps));
    EXPECT_TRUE(transaction->deactivatingApplications().contains(kNotes));
    run(transaction);
    EXPECT_TRUE(notes->settings()->isBackgrounded());
    EXPECT_FALSE(notes->settings()->underLock());
    EXPECT_EQ(recorder->requests, 1);
    ASSERT_NE(sceneOf(kMaps), nullptr);
    EXPECT_FALSE(sceneOf(kMaps)->settings()->isBackgrounded());
    // The scene manager is a shared instance, so the observer is taken off again once the counting
    // is done.
    WKSceneManager::sharedInstance()->removeObserver(recorder.get());
}

TEST_F(KSSceneLayoutWorkspaceTransactionTests, ScenesStayingInTheForegroundFollowTheLockStateUnlessTheDelegateSaysNo) {
    run(transactionFor(kNotes));
    const auto scene = sceneOf(kNotes);
    ASSERT_NE(scene, nullptr);
    // The rows cover no delegate, a delegate that lets the lock state count, and one that refuses
    // it. In the first row the delegate's flag is set but has no effect, because setDelegate is
    // skipped.
    struct Case {
        bool hasDelegate;
        bool considersLockState;
        bool underLockAfter;
    };
    for (const auto& [hasDelegate, considersLockState, underLockAfter] :
         {Case{false, true, false}, Case{true, true, false}, Case{true, false, true}}) {
        SCOPED_TRACE(std::to_string(hasDelegate) + std::to_string(considersLockState));
        // Set to true again in each round because the first two rounds clear it. Otherwise the
        // third row, which expects the flag to be left alone, would start from false and fail.
        scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) { settings.setUnderLock(true); });
        delegate = std::make_shared<RecordingDelegate>();
        delegate->considersLockState = considersLockState;
        // Built directly because transactionFor would hand over the delegate even in the row that
        // is meant to have none.
        const auto transaction = std::make_shared<KSSceneLayoutWorkspaceTransaction>(requestFor(kNotes));
        if (hasDelegate) {
            transaction->setDelegate(delegate);
        }
        run(transaction);
        ASSERT_TRUE(transaction->isComplete());
        // The device is not locked.
        EXPECT_EQ(scene->settings()->underLock(), underLockAfter);
    }
}

TEST_F(KSSceneLayoutWorkspaceTransactionTests, AFailingLaunchIsReportedAsAFailureButDoesNotFailTheTransaction) {
    // The count of 1 makes just the next launch of maps fail, so it has to be set before the
    // transaction runs.
    WKProcessManager::sharedInstance()->failNextLaunchesForBundleIdentifier(1, kMaps);
    const auto transaction = transactionFor(kMaps);
    run(transaction);
    EXPECT_TRUE(transaction->isComplete());
    // The failure stays with the nested scene update transaction. The outer one completes normally
    // and passes the outcome on through its result and its audit lines.
    EXPECT_FALSE(transaction->isFailed());
    ASSERT_EQ(transaction->sceneUpdateTransactions().size(), 1u);
    EXPECT_TRUE(transaction->sceneUpdateTransactions().front()->isFailed());
    // One result, with the real outcome: never a success first.
    EXPECT_EQ(*results, std::vector<std::int64_t>{1});
    const auto audit = auditOf(*transaction);
    EXPECT_EQ(countStartingWith(audit, "Update transaction failed: "), 1);
    EXPECT_EQ(countOf(audit, "------ TRANSITION COMPLETE with success: NO"), 1);
    EXPECT_EQ(countStartingWith(audit, "Sent activation result;"), 1);
}

TEST_F(KSSceneLayoutWorkspaceTransactionTests, AFailureAfterTheContinuationEndedThePassesStillReachesTheRequester) {
    // The update does not hold the pass (option 4), so the launch fails
    // after the continuation has let go of the context.
    WKProcessManager::sharedInstance()->failNextLaunchesForBundleIdentifier(1, kMaps);
    const auto transaction = transactionFor(kMaps, KSSceneLayoutWorkspaceTransaction::kOptionDoesNotWaitForSceneUpdates);
    transaction->begin();
    RunLoop::advance(5);
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_EQ(transaction->transitionContext(), nullptr);
    EXPECT_EQ(*results, std::vector<std::int64_t>{1});
}

TEST_F(KSSceneLayoutWorkspaceTransactionTests, WithoutSceneUpdatesThePassBeginsAtOnceAndEndsWithTheDelegate) {
    delegate->holdsCompletion = true;
    // Together the three options leave nothing to wait for on the scene side, so begin reaches the
    // delegate before it returns, and the test needs no run loop advance.
    const auto transaction = transactionFor(kNotes, KSSceneLayoutWorkspaceTransaction::kOptionNoSceneUpdates |
                                                        KSSceneLayoutWorkspaceTransaction::kOptionNotSynchronized |
                                                        KSSceneLayoutWorkspaceTransaction::kOptionDoesNotWaitForSceneUpdates);
    transaction->begin();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will begin", "perform"}));
    EXPECT_TRUE(transaction->sceneUpdateTransactions().empty());
    // The layout pass ran, but with scene updates left out no scene was made for the application.
    EXPECT_EQ(sceneOf(kNotes), nullptr);
    delegate->pendingCompletion();
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will begin", "perform", "did end"}));
}

TEST_F(KSSceneLayoutWorkspaceTransactionTests, WithoutADelegateThePassEndsWithTheSceneUpdates) {
    const auto transaction = std::make_shared<KSSceneLayoutWorkspaceTransaction>(requestFor(kNotes));
    // A transaction built by hand to leave the delegate out gets its options separately, before
    // begin starts the pass.
    transaction->setOptions(KSSceneLayoutWorkspaceTransaction::kOptionDoesNotWaitForSceneUpdates);
    transaction->begin();
    // Not waiting for the updates does not mean finishing at once: with no delegate to end the
    // pass, the transaction stays open until the launch has had its time on the run loop.
    EXPECT_FALSE(transaction->isComplete());
    RunLoop::advance(5);
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_TRUE(transaction->sceneUpdateTransactions().front()->isComplete());
    EXPECT_EQ(*results, std::vector<std::int64_t>{0});
}

TEST_F(KSSceneLayoutWorkspaceTransactionTests, AContinuationCalledTwiceIsAProgrammingError) {
    // Makes the continuation outlive the pass, so that the test can call it again from outside.
    delegate->keepsContinuation = true;
    run(transactionFor(kNotes));
    ASSERT_TRUE(delegate->keptContinuation);
    // The pass inside run has already used the continuation, so this is the second call. It must
    // throw rather than be ignored, so that a delegate completing twice is noticed.
    EXPECT_THROW(delegate->keptContinuation(nullptr, 0), InternalInconsistencyException);
}

TEST_F(KSSceneLayoutWorkspaceTransactionTests, ARequestWithoutAForegroundApplicationContextIsRefused) {
    auto background = workspace->createRequestWithOptions(0);
    background->modifyApplicationContext([](KSWorkspaceApplicationTransitionContext& context) { context.setBackground(true); });
    // The check sits in the constructor, so no half-usable transaction comes into being;
    // make_shared lets the exception through. A context marked as background and a null context,
    // tried below, are refused alike.
    EXPECT_THROW(std::make_shared<KSSceneLayoutWorkspaceTransaction>(background), InternalInconsistencyException);
    auto none = workspace->createRequestWithOptions(0);
    none->setApplicationContext(nullptr);
    EXPECT_THROW(std::make_shared<KSSceneLayoutWorkspaceTransaction>(none), InternalInconsistencyException);
}

TEST_F(KSSceneLayoutWorkspaceTransactionTests, AClientAnsweringAnotherOrientationGetsOneOverridePass) {
    // The first run brings up the scene and its client, which answers LandscapeRight. Only the
    // second run, with that answer known and orientation events enabled, goes through the
    // override.
    run(transactionFor(kLandscape));
    const auto scene = sceneOf(kLandscape);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->clientSettings()->interfaceOrientation(), TKInterfaceOrientation::LandscapeRight);
    scene->updateSettingsWithBlock(
        [](WKSMutableSceneSettings& settings) { settings.setDeviceOrientationEventsEnabled(true); });

    delegate = std::make_shared<RecordingDelegate>();
    const auto again = transactionFor(kLandscape);
    run(again);
    EXPECT_TRUE(again->isComplete());
    const auto audit = auditOf(*again);
    EXPECT_EQ(countOf(audit, "Performing additional scene layout update for override orientation."), 1);
    EXPECT_EQ(countOf(audit, "Scene Layout Transaction needs to override orientation to LandscapeRight for " +
                                 std::string(kLandscape)),
              1);
    // The override pass has no continuation and goes no further.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will begin", "perform", "did end", "will begin", "perform",
                                                          "did end without continuation"}));
    EXPECT_EQ(scene->settings()->interfaceOrientation(), TKInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(layoutController()->layoutState()->interfaceOrientation(), TKInterfaceOrientation::LandscapeRight);
}

TEST_F(KSSceneLayoutWorkspaceTransactionTests, ScenesWithoutOrientationEventsNeedNoOverride) {
    // The same steps as in the test before, except that orientation events are not switched on.
    // The audit then gives the reason for stopping, and no second pass runs.
    run(transactionFor(kLandscape));
    delegate = std::make_shared<RecordingDelegate>();
    const auto again = transactionFor(kLandscape);
    run(again);
    const auto audit = auditOf(*again);
    EXPECT_EQ(countOf(audit, "Don't need to do any orientation override, the settings don't have orientation events "
                             "enabled"),
              1);
    EXPECT_EQ(countOf(audit, "Performing additional scene layout update for override orientation."), 0);
}

class KSSceneLayoutWorkspaceTransactionTabletTests : public KSSceneLayoutWorkspaceTransactionTests {
protected:
    // Replaces the inherited set-up instead of adding to it: the base SetUp is not called, so
    // install runs once, with the tablet choice.
    void SetUp() override { install(true); }
};

TEST_F(KSSceneLayoutWorkspaceTransactionTabletTests, KeyboardSuppressionEndsWithEveryPass) {
    run(transactionFor(kNotes));
    // One application leaves while another comes: the keyboard stays down
    // meanwhile, also in a pass that makes no scene updates.
    const std::vector<std::pair<const char*, std::uint64_t>> passes{
        {kMaps, 0}, {kNotes, KSSceneLayoutWorkspaceTransaction::kOptionNoSceneUpdates}};
    // The order matters. Notes is in front at the start, so going to maps makes notes leave, and
    // going back to notes makes maps leave. Asking for the application already in front would
    // deactivate nothing and stop at the assertion on the size.
    for (const auto& [bundleIdentifier, options] : passes) {
        SCOPED_TRACE(bundleIdentifier);
        delegate = std::make_shared<RecordingDelegate>();
        const auto transaction = transactionFor(bundleIdentifier, options);
        ASSERT_EQ(transaction->deactivatingApplications().size(), 1u);
        run(transaction);
        EXPECT_TRUE(transaction->isComplete());
        // The delegate noted the state during the pass, and the manager is asked afterwards about
        // this transaction's own reason, so both the start and the end of the suppression are
        // covered.
        EXPECT_TRUE(delegate->keyboardSuppressedDuringPass);
        EXPECT_FALSE(KSShellServices::current().scenes().keyboardSuppressionManager()->isSuppressingKeyboardWithReason(
            KSSceneLayoutWorkspaceTransaction::kKeyboardSuppressionReason));
    }
}

TEST_F(KSSceneLayoutWorkspaceTransactionTabletTests, ClientsDisagreeingOnTheOrientationLeaveThePrimarysAnswer) {
    // The first argument is the primary application, the second the one beside it. Their order
    // decides the outcome below: swapped, the expected orientation would be LandscapeRight.
    const auto transaction =
        std::make_shared<KSSceneLayoutWorkspaceTransaction>(requestFor(kLandscapeLeft, kLandscape));
    transaction->setDelegate(delegate);
    ASSERT_EQ(transaction->activatingApplications().size(), 2u);
    run(transaction);
    // The scenes exist only after the first run. Both need orientation events, since a scene
    // without them asks for no override and the two answers could not conflict.
    for (const char* bundleIdentifier : {kLandscape, kLandscapeLeft}) {
        const auto scene = sceneOf(bundleIdentifier);
        ASSERT_NE(scene, nullptr);
        scene->updateSettingsWithBlock(
            [](WKSMutableSceneSettings& settings) { settings.setDeviceOrientationEventsEnabled(true); });
    }

    delegate = std::make_shared<RecordingDelegate>();
    const auto again = std::make_shared<KSSceneLayoutWorkspaceTransaction>(requestFor(kLandscapeLeft, kLandscape));
    again->setDelegate(delegate);
    run(again);
    EXPECT_TRUE(again->isComplete());
    // The conflict is settled in a single override pass: of LandscapeLeft and LandscapeRight the
    // primary's left wins, and the disagreement is logged once.
    EXPECT_EQ(countOf(auditOf(*again), "Performing additional scene layout update for override orientation."), 1);
    EXPECT_EQ(layoutController()->layoutState()->interfaceOrientation(), TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Multiple override interface orientations").size(), 1u);
}

namespace {

// Notes lays a bar 60 points high over the bottom of its window.
class KSSceneLayoutWorkspaceTransactionOverlayInsetsTests : public KSSceneLayoutWorkspaceTransactionTests {
protected:
    void SetUp() override {
        // The dictionary names only the bottom edge. The edges left out count as 0, which gives
        // the margin {0, 0, 60, 0} expected below.
        install(true, Value{{"PrimaryWindowOverlayInsets", Value{{"Bottom", 60}}}});
        KSWorkspaceNoteSystemBootComplete();
    }
};

} // namespace

// Each layout hands the picture-in-picture window the overlay insets of the
// application it puts in front, so the window keeps clear of notes' bar while
// notes is in front, and no longer once maps, which lays nothing over its
// window, has taken its place.
TEST_F(KSSceneLayoutWorkspaceTransactionOverlayInsetsTests, ThePictureInPictureWindowKeepsClearOfTheApplicationInFront) {
    const auto pictureInPicture = KSShellServices::current().multitasking().pipController();
    ASSERT_NE(pictureInPicture, nullptr);
    // Notes comes twice: the first pass shows the margin being set, maps shows it going back to
    // zero, and the last shows that it returns for an application that was in front before.
    const struct {
        const char* bundleIdentifier;
        EdgeInsets margin;
    } passes[] = {{kNotes, {0, 0, 60, 0}}, {kMaps, {}}, {kNotes, {0, 0, 60, 0}}};
    for (const auto& pass : passes) {
        SCOPED_TRACE(pass.bundleIdentifier);
        delegate = std::make_shared<RecordingDelegate>();
        run(transactionFor(pass.bundleIdentifier));
        EXPECT_EQ(pictureInPicture->_pictureInPictureWindowMargin(), pass.margin);
    }
}
