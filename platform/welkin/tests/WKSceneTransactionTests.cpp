/*
 * Drives scene transactions step by step on simulated time and checks what has happened at each
 * stop. An update goes through launching the process, creating or changing the scene, sending the
 * change and the client's commit, and the tests stop between these by advancing the run loop by
 * the launch time or by Mail's latency. Failures are checked through the error's reason and the
 * process's exit context. The last tests use the transactions for a single scene update and for
 * awaiting a destruction directly, without an application update around them.
 */
#include "WKSceneTransactionTesting.h"

#include "welkin/WKMutableProcessExecutionContext.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKSceneClient.h"
#include "welkin/WKSynchronizedTransaction.h"
#include "welkin/WKWaitForSceneDestructionTransaction.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace WKSceneTesting;

using WKSceneTransactionTests = SceneTest;

// Lets the expected lines be written as literals and compared directly with what the recorder's
// take() returns.
std::vector<std::string> events(std::initializer_list<const char*> lines) {
    // The braces pick the vector's iterator-pair constructor: a pointer to `const char*` does not
    // convert to a string, so the two iterators cannot be taken as two elements.
    return {lines.begin(), lines.end()};
}

// Mail's process, launched to the end, with its scene "mail" committed.
std::shared_ptr<WKScene> runningMailScene() {
    // The scene is asked for before any time has passed since the launch, so the single advance
    // below carries the launch and the scene through together.
    std::shared_ptr<WKScene> scene = createScene(launchApplication(kMail), "mail");
    RunLoop::advance(kLaunchTime);
    return scene;
}

std::shared_ptr<WKSMutableSceneSettings> backgroundedSettings() {
    return fullScreenSettings(/*backgrounded=*/true);
}

// Walks through the longest path, where neither process nor scene exists, in three stops: before
// the launch ends, after it, and after the client has drawn.
TEST_F(WKSceneTransactionTests, AnUpdateLaunchesTheProcessCreatesTheSceneAndCompletesAfterTheClientsCommit) {
    CountedUpdate update(kMail, "mail");
    auto recorder = UpdateScenesRecorder::observing(update.transaction);
    update.transaction->begin();
    // No run loop turn has passed yet, so the provider is asked, and the process made, inside
    // begin() itself.
    EXPECT_EQ(*update.providerCalls, 1);
    ASSERT_NE(update.transaction->process(), nullptr);
    EXPECT_EQ(update.transaction->process()->executionContext()->launchIntent(),
              WKProcessLaunchIntent::Foreground);

    // Runs what is already due without advancing by the launch time. Only "will launch" may be
    // heard here, and no scene may exist before the launch is done.
    RunLoop::runUntilIdle();
    EXPECT_EQ(recorder->take(), events({"will launch"}));
    EXPECT_FALSE(update.transaction->isReadyForSynchronizedCommit());
    EXPECT_TRUE(update.transaction->isWaitingForMilestone(WKTMilestoneSynchronizedCommit));
    EXPECT_EQ(WKSceneManager::sharedInstance()->sceneWithIdentifier("mail"), nullptr);

    RunLoop::advance(kLaunchTime);
    // There is no "will update mail", since a scene made by the transaction is created with its
    // settings and not changed afterwards.
    EXPECT_EQ(recorder->take(), events({"did launch", "did create mail", "will commit mail"}));
    std::shared_ptr<WKScene> scene = WKSceneManager::sharedInstance()->sceneWithIdentifier("mail");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->clientProcess(), update.transaction->process());
    // The milestone is reached once the scene's change is on its way, while completion still needs
    // the client's commit. A synchronized commit can therefore begin before this transaction is
    // done.
    EXPECT_FALSE(update.transaction->isWaitingForMilestone(WKTMilestoneSynchronizedCommit));
    EXPECT_FALSE(update.transaction->isComplete());

    RunLoop::advance(kMailLatency);
    EXPECT_EQ(recorder->take(), events({"did commit mail", "completed"}));
    EXPECT_TRUE(update.transaction->isComplete());
    EXPECT_FALSE(update.transaction->isFailed());
    // One frame shows that creating the scene and committing it cost the client a single drawing,
    // not one for each.
    EXPECT_EQ(scene->client()->frameCount(), 1);
    EXPECT_EQ(*update.providerCalls, 1);
}

// The process runs, so the provider is never asked; the scene exists, so it is updated.
TEST_F(WKSceneTransactionTests, AnUpdateOfARunningApplicationsSceneCompletesAfterTheCommitOrWhenItBegins) {
    struct Case {
        std::string scene;
        // Passed to setWaitsForSceneCommits. With true, "completed" follows "did commit"; with
        // false, it comes at the end of begin().
        bool waits;
        std::vector<std::string> atBegin;
        std::vector<std::string> afterCommit;
    };
    const std::vector<Case> cases = {
        {"waiting", true, events({"will update waiting", "will commit waiting"}),
         events({"did commit waiting", "completed"})},
        {"eager", false, events({"will update eager", "will commit eager", "completed"}), {}},
    };
    std::shared_ptr<WKApplicationProcess> mail = launchApplication(kMail);
    RunLoop::advance(kLaunchTime);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        std::shared_ptr<WKScene> scene = createScene(mail, c.scene);
        // Lets the new scene's first commit go by before the update is made, so that the frame
        // awaited below belongs to the update.
        RunLoop::advance(kMailLatency);
        CountedUpdate update(kMail, c.scene, backgroundedSettings());
        update.transaction->setWaitsForSceneCommits(c.waits);
        auto recorder = UpdateScenesRecorder::observing(update.transaction);

        update.transaction->begin();
        EXPECT_EQ(recorder->take(), c.atBegin);
        // The requested settings change at once, but the effective ones follow only when the
        // client has committed. This holds for both cases, so an update that does not wait is
        // complete while the old settings are still in effect.
        EXPECT_TRUE(scene->settings()->isBackgrounded());
        EXPECT_FALSE(scene->effectiveSettings()->isBackgrounded());
        RunLoop::advance(kMailLatency);
        // For "eager" this list is empty: the commit still arrives, as the effective settings
        // below show, but the completed transaction no longer reports it.
        EXPECT_EQ(recorder->take(), c.afterCommit);
        EXPECT_TRUE(update.transaction->isComplete());
        EXPECT_FALSE(update.transaction->isFailed());
        EXPECT_TRUE(scene->effectiveSettings()->isBackgrounded());
        EXPECT_EQ(*update.providerCalls, 0);
        EXPECT_EQ(update.transaction->process(), mail);
    }
}

TEST_F(WKSceneTransactionTests, NoLongerWaitingForTheCommitCompletesAWaitingUpdateAtOnce) {
    std::shared_ptr<WKScene> scene = runningMailScene();
    CountedUpdate update(kMail, "mail", backgroundedSettings());
    auto recorder = UpdateScenesRecorder::observing(update.transaction);
    update.transaction->begin();
    EXPECT_EQ(recorder->take(), events({"will update mail", "will commit mail"}));
    // The run loop does not turn between this call and the check, so changing the flag must itself
    // look again at whether anything is still awaited. The client has not committed yet, and "did
    // commit mail" is not heard.
    update.transaction->setWaitsForSceneCommits(false);
    EXPECT_EQ(recorder->take(), events({"completed"}));
    EXPECT_FALSE(update.transaction->isFailed());
}

TEST_F(WKSceneTransactionTests, AFailedLaunchFailsTheUpdateWithAReasonAndTheExitContext) {
    // Has to come before begin(), which starts the launch. The count of 1 covers just the launch
    // this update makes.
    WKProcessManager::sharedInstance()->failNextLaunchesForBundleIdentifier(1, kMail);
    CountedUpdate update(kMail, "mail");
    auto recorder = UpdateScenesRecorder::observing(update.transaction);
    update.transaction->begin();
    RunLoop::advance(kLaunchTime);

    // "did launch" is missing: a failed launch ends the transaction straight after the
    // announcement, before any scene is made.
    EXPECT_EQ(recorder->take(), events({"will launch", "failed"}));
    ASSERT_TRUE(update.transaction->isFailed());
    EXPECT_NE(update.transaction->error()->localizedFailureReason().find("failed to launch"),
              std::string::npos)
        << update.transaction->error()->localizedFailureReason();
    // The process stays reachable through the failed transaction, so a caller can learn from its
    // exit context why the launch ended.
    ASSERT_NE(update.transaction->process()->exitContext(), nullptr);
    EXPECT_EQ(update.transaction->process()->exitContext()->terminationReason(),
              WKSApplicationTerminationReason::LaunchFailed);
    EXPECT_EQ(WKSceneManager::sharedInstance()->sceneWithIdentifier("mail"), nullptr);
}

TEST_F(WKSceneTransactionTests, AProcessThatCrashesBeforeTheCommitFailsTheUpdate) {
    std::shared_ptr<WKScene> scene = runningMailScene();
    CountedUpdate update(kMail, "mail", backgroundedSettings());
    update.transaction->begin();
    // The crash falls between begin(), which sent the change, and the latency after which the
    // commit would have come. The update is left waiting for a commit that can no longer arrive
    // and must fail instead of hanging.
    update.transaction->process()->crash();
    RunLoop::advance(kMailLatency);

    ASSERT_TRUE(update.transaction->isFailed());
    EXPECT_NE(update.transaction->error()->localizedFailureReason().find("exited"), std::string::npos)
        << update.transaction->error()->localizedFailureReason();
    ASSERT_NE(update.transaction->process()->exitContext(), nullptr);
    EXPECT_EQ(update.transaction->process()->exitContext()->exitReason(),
              WKApplicationProcessExitReasonCrash);
}

// Both cases fail inside begin(), with no run loop turn before the check, and neither leaves a
// trace on any scene.
TEST_F(WKSceneTransactionTests, AnUpdateThatCannotBeMadeFailsWithAReason) {
    struct Case {
        std::string bundleIdentifier;
        std::string scene;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"com.orvane.test.absent", "absent", "No installed application"},
        // Notes draws it.
        {kMail, "notes", "is drawn by"},
    };
    std::shared_ptr<WKScene> notesScene = createScene(launchApplication(kNotes), "notes");
    // Mail is launched as well, so that the "notes" case fails because another process draws the
    // scene and not because of a launch.
    launchApplication(kMail);
    RunLoop::advance(kLaunchTime);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        CountedUpdate update(c.bundleIdentifier, c.scene, backgroundedSettings());
        update.transaction->begin();
        ASSERT_TRUE(update.transaction->isFailed());
        EXPECT_NE(update.transaction->error()->localizedFailureReason().find(c.reason), std::string::npos)
            << update.transaction->error()->localizedFailureReason();
    }
    EXPECT_EQ(WKSceneManager::sharedInstance()->sceneWithIdentifier("absent"), nullptr);
    // The refused update asked for backgrounded settings. Finding Notes' scene unchanged shows
    // that the owner is checked before settings are applied.
    EXPECT_FALSE(notesScene->settings()->isBackgrounded());
}

// The two callbacks supply the client provider and the initial client settings. Both matter only
// when a scene is made; an update that finds the scene must not call them.
TEST_F(WKSceneTransactionTests, ASceneUpdateAsksItsSourcesOnlyToCreateTheScene) {
    std::shared_ptr<WKApplicationProcess> mail = launchApplication(kMail);
    int providerCalls = 0;
    int clientSettingsCalls = 0;
    // Each call makes a new transaction for the same identifier, with both callbacks counting into
    // the same two integers. The counters are captured by reference, so the transactions must not
    // outlive this test's scope.
    auto makeUpdate = [&](const std::shared_ptr<const WKSSceneSettings>& settings) {
        auto update = std::make_shared<WKUpdateSceneTransaction>(
            "mail", mail, WKDisplayManager::sharedInstance()->mainDisplay(), settings,
            std::make_shared<WKSSceneTransitionContext>(),
            [&]() -> std::shared_ptr<WKSceneClientProvider> {
                ++providerCalls;
                return WKWorkspace::workspaceForProcess(mail);
            },
            [&] {
                ++clientSettingsCalls;
                auto clientSettings = std::make_shared<WKSMutableSceneClientSettings>();
                clientSettings->setStatusBarStyle(2);
                return clientSettings->copy();
            });
        // Without this the transactions would stay open until the client commits. With it, begin()
        // runs to the end and the test never needs to turn the run loop.
        update->setWaitsForSceneCommit(false);
        return update;
    };

    auto creation = makeUpdate(fullScreenSettings());
    creation->begin();
    EXPECT_TRUE(creation->isComplete());
    ASSERT_NE(creation->scene(), nullptr);
    // The style set in the callback comes back from the scene, so the callback's result is really
    // used for the creation and not merely asked for.
    EXPECT_EQ(creation->scene()->clientSettings()->statusBarStyle(), 2);
    EXPECT_EQ(creation->scene()->settings()->displayIdentity(),
              WKDisplayManager::sharedInstance()->mainDisplay());

    auto change = makeUpdate(backgroundedSettings());
    change->begin();
    EXPECT_TRUE(change->isComplete());
    // The second transaction finds the scene the first one made and changes it in place. The
    // counts below stay at 1 after two updates for the same reason.
    EXPECT_EQ(change->scene(), creation->scene());
    EXPECT_TRUE(change->scene()->settings()->isBackgrounded());
    EXPECT_EQ(providerCalls, 1);
    EXPECT_EQ(clientSettingsCalls, 1);
}

TEST_F(WKSceneTransactionTests, WaitingForASceneDestructionEndsWhenTheSceneIsDestroyed) {
    std::shared_ptr<WKScene> scene = runningMailScene();
    auto waiting = std::make_shared<WKWaitForSceneDestructionTransaction>(scene);
    waiting->begin();
    EXPECT_FALSE(waiting->isComplete());
    // Destroying the scene completes the waiting transaction within this call; no run loop turn is
    // needed in between.
    WKSceneManager::sharedInstance()->destroySceneWithTransitionContext("mail", nullptr);
    EXPECT_TRUE(waiting->isComplete());
    EXPECT_FALSE(waiting->isFailed());

    // A scene already gone is waited for no longer.
    auto late = std::make_shared<WKWaitForSceneDestructionTransaction>(scene);
    // The test still holds the destroyed scene, so the pointer is valid though the scene is gone.
    // Its destruction has already been announced and will not be again, so begin() has to look at
    // the scene's state to finish.
    late->begin();
    EXPECT_TRUE(late->isComplete());
}

} // namespace
