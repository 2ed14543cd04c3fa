/*
 * Drives the shared scene manager through creations, updates, batches, crashes and destructions,
 * and compares the observers' callbacks as ordered lines of text. An update is announced, then
 * committed, and reported as done once the client has answered, which the tests bring about by
 * advancing the run loop. Until that answer a scene's settings and effectiveSettings can differ.
 * The recorder's take empties its list, so an expectation covers what happened since the one
 * before it.
 */
#include "WKSceneTestFixture.h"

#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKSceneClient.h"
#include "welkin/WKSceneLayerManager.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace WKSceneTesting;

using WKSceneManagerTests = SceneTest;

// Changes one flag in one update block, so a call outside a batch gives one will-update and one
// will-commit. It passes no transition context, which is the case where the delegate's default is
// used.
void backgroundScene(const std::shared_ptr<WKScene>& scene, bool backgrounded) {
    scene->updateSettingsWithBlock(
        [backgrounded](WKSMutableSceneSettings& settings) { settings.setBackgrounded(backgrounded); });
}

// Answers with a transition context of its own for updates that bring none.
class ContextDelegate : public Object, public WKSceneManagerDelegate {
public:
    // Kept for the delegate's lifetime so that a test can compare the very pointer an observer
    // receives.
    std::shared_ptr<WKSSceneTransitionContext> context = std::make_shared<WKSSceneTransitionContext>();

    std::shared_ptr<WKSSceneTransitionContext>
    sceneManagerCreateDefaultTransitionContextForScene(const std::shared_ptr<WKSceneManager>&,
                                                       const std::shared_ptr<WKScene>&) override {
        return context;
    }
    std::int64_t sceneManagerHostingPolicyForScene(const std::shared_ptr<WKSceneManager>&,
                                                   const std::shared_ptr<WKScene>&) override {
        // The test reads this number back from scene->hostingPolicy() to show that the delegate
        // was asked.
        return 2;
    }
};

TEST_F(WKSceneManagerTests, ThreeUpdatesGiveThreeOrderedCallbackTriplesWithRisingTransactionIDs) {
    std::shared_ptr<WKApplicationProcess> mail = launchApplication(kMail);
    auto recorder = SceneManagerRecorder::observingSceneManager();
    std::shared_ptr<WKScene> scene = createScene(mail, "mail");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(WKSceneManager::sharedInstance()->sceneWithIdentifier("mail"), scene);
    // The creation is committed like an update, after the client's latency.
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"create mail", "will commit mail"}));
    RunLoop::advance(kMailLatency);
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"did commit mail YES"}));

    backgroundScene(scene, true);
    backgroundScene(scene, false);
    backgroundScene(scene, true);
    // The requested state is visible at once, while the effective one waits for the client to
    // finish the commit.
    EXPECT_TRUE(scene->settings()->isBackgrounded());
    EXPECT_FALSE(scene->effectiveSettings()->isBackgrounded());
    // Three latencies are enough even if the client takes the three commits one after the other.
    RunLoop::advance(3 * kMailLatency);

    EXPECT_EQ(recorder->take(), (std::vector<std::string>{
                                    "will update mail", "will commit mail", "will update mail",
                                    "will commit mail", "will update mail", "will commit mail",
                                    "did commit mail YES", "did commit mail YES", "did commit mail YES"}));
    // Observers of a will-update still see the settings from before it.
    EXPECT_EQ(recorder->backgroundedAtWillUpdate["mail"], (std::vector<bool>{false, true, false}));
    const std::vector<std::uint64_t>& ids = recorder->willCommitIDs["mail"];
    // The recorder was attached before the creation, so the creation's commit counts too: one plus
    // three updates.
    ASSERT_EQ(ids.size(), 4u);
    // is_sorted alone would accept equal neighbours such as 5, 5; together with adjacent_find the
    // ids must rise strictly.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()) &&
                std::adjacent_find(ids.begin(), ids.end()) == ids.end());
    // Equal vectors mean that each commit is reported done once, and in the order in which they
    // were sent.
    EXPECT_EQ(recorder->didCommitIDs["mail"], ids);
    EXPECT_TRUE(scene->effectiveSettings()->isBackgrounded());
}

TEST_F(WKSceneManagerTests, ChangesInsideSynchronizeChangesCommitTogetherAndNestedBlocksJoinTheOuterOne) {
    std::shared_ptr<WKScene> mail = createScene(launchApplication(kMail), "mail");
    std::shared_ptr<WKScene> notes = createScene(launchApplication(kNotes), "notes");
    // Notes has the longer latency, so both creations are finished before the recorder is attached
    // and their did-commits stay out of the lists below.
    RunLoop::advance(kNotesLatency);
    auto recorder = SceneManagerRecorder::observingSceneManager();

    WKSceneManager::synchronizeChanges([&] {
        backgroundScene(mail, true);
        // The end of the inner block commits nothing because the outer batch is still open; the
        // list taken next holds will-updates alone.
        WKSceneManager::synchronizeChanges([&] { backgroundScene(notes, true); });
        EXPECT_EQ(recorder->take(), (std::vector<std::string>{"will update mail", "will update notes"}));
    });
    // Both commits have gone out by the time the outer block returns, in the order in which the
    // scenes were changed.
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"will commit mail", "will commit notes"}));

    // Mail's client is done first, but the batch reports once the slower one is.
    RunLoop::advance(kMailLatency);
    EXPECT_TRUE(recorder->take().empty());
    RunLoop::advance(kNotesLatency);
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"did commit mail YES", "did commit notes YES"}));
    // Transaction ids are handed out in commit order, also for scenes that share a batch.
    EXPECT_LT(recorder->willCommitIDs["mail"].back(), recorder->willCommitIDs["notes"].back());

    // Outside a batch each scene commits on its own.
    backgroundScene(mail, false);
    backgroundScene(notes, false);
    // Only mail's latency passes here. Its did-commit no longer waits for notes, whose own is
    // still outstanding and so missing from the list.
    RunLoop::advance(kMailLatency);
    EXPECT_EQ(recorder->take(),
              (std::vector<std::string>{"will update mail", "will commit mail", "will update notes",
                                        "will commit notes", "did commit mail YES"}));
}

TEST_F(WKSceneManagerTests, ABlockThatThrowsStillEndsItsBatch) {
    std::shared_ptr<WKScene> mail = createScene(launchApplication(kMail), "mail");
    RunLoop::advance(kMailLatency);
    auto recorder = SceneManagerRecorder::observingSceneManager();
    // The exception reaches the caller, but the change made before it is kept and committed. If
    // the batch stayed open, the will-commit would never follow and later updates would pile up in
    // it.
    EXPECT_THROW(WKSceneManager::synchronizeChanges([&] {
                     backgroundScene(mail, true);
                     throw std::runtime_error("fails");
                 }),
                 std::runtime_error);
    RunLoop::advance(kMailLatency);
    EXPECT_EQ(recorder->take(),
              (std::vector<std::string>{"will update mail", "will commit mail", "did commit mail YES"}));
}

TEST_F(WKSceneManagerTests, ACrashDestroysTheProcessScenesAfterFailingTheirPendingCommits) {
    std::shared_ptr<WKApplicationProcess> mail = launchApplication(kMail);
    std::shared_ptr<WKScene> first = createScene(mail, "mail");
    std::shared_ptr<WKScene> second = createScene(mail, "mail-2");
    std::shared_ptr<WKScene> notes = createScene(launchApplication(kNotes), "notes");
    RunLoop::advance(kNotesLatency);
    auto recorder = SceneManagerRecorder::observingSceneManager();

    // Gives the first scene a commit in flight. mail-2 has none, so it gets a destroy pair without
    // a failed did-commit, and notes belongs to another process and does not appear at all.
    backgroundScene(first, true);
    mail->crash();
    RunLoop::advance(1);

    EXPECT_EQ(recorder->take(),
              (std::vector<std::string>{"will update mail", "will commit mail", "did commit mail NO",
                                        "will destroy mail", "did destroy mail", "will destroy mail-2",
                                        "did destroy mail-2"}));
    // The local pointers keep the scene objects alive after their destruction, so what can be
    // checked is that they are invalid and have lost their layers.
    EXPECT_FALSE(first->isValid());
    EXPECT_FALSE(second->isValid());
    EXPECT_TRUE(first->layerManager()->layers().empty());
    EXPECT_EQ(WKSceneManager::sharedInstance()->sceneWithIdentifier("mail"), nullptr);
    EXPECT_TRUE(notes->isValid());

    // A scene of a process that has ended cannot be made; its updates are refused.
    TestEnvironment::logs().clear();
    // The identifier is free again, as the lookup above shows, so the refusal comes from the ended
    // process and not from a name already taken.
    EXPECT_EQ(createScene(mail, "mail"), nullptr);
    backgroundScene(first, false);
    EXPECT_TRUE(recorder->take().empty());
    // One line for the refused creation and one for the refused update.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Refusing").size(), 2u);
}

TEST_F(WKSceneManagerTests, DestroyingASceneReportsItsPendingCommitsAsFailedBeforeItsWillDestroy) {
    std::shared_ptr<WKScene> mail = createScene(launchApplication(kMail), "mail");
    // Attached after the creation, so the creation's will-commit is missed while its did-commit is
    // still to come.
    auto recorder = SceneManagerRecorder::observingSceneManager();
    WKSceneManager::synchronizeChanges([&] {
        backgroundScene(mail, true);
        // No time has passed, so two commits are open: the creation's, already sent, and the
        // update's, held by the batch. The first is failed, the second is still sent so that it
        // has a will-commit to match, then failed as well, and only then is the destruction
        // announced.
        WKSceneManager::sharedInstance()->destroySceneWithTransitionContext("mail", nullptr);
    });
    RunLoop::advance(1);
    EXPECT_EQ(recorder->take(),
              (std::vector<std::string>{"will update mail", "did commit mail NO", "will commit mail",
                                        "did commit mail NO", "will destroy mail", "did destroy mail"}));
    // The creation's commit went first, then the update's, each matched once.
    const std::vector<std::uint64_t>& ids = recorder->didCommitIDs["mail"];
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_LT(ids[0], ids[1]);
    // Only the update's id is here, and it equals the second did-commit, which ties that failure
    // to the update.
    EXPECT_EQ(recorder->willCommitIDs["mail"], std::vector<std::uint64_t>{ids[1]});
}

TEST_F(WKSceneManagerTests, BadCreationsAndDestructionsAreRefusedWithALogLine) {
    std::shared_ptr<WKApplicationProcess> mail = launchApplication(kMail);
    ASSERT_NE(createScene(mail, "mail"), nullptr);
    const std::shared_ptr<WKSDisplay> display = WKDisplayManager::sharedInstance()->mainDisplay();
    std::shared_ptr<WKSceneManager> manager = WKSceneManager::sharedInstance();
    // Each case spoils one argument and keeps the others good, so the logged text shows which
    // check refused it. The cases without a display or provider use the free identifier "other",
    // for example, so that the name cannot be the reason.
    struct Case {
        const char* name;
        std::string identifier;
        std::shared_ptr<WKSDisplay> display;
        std::shared_ptr<WKSceneClientProvider> provider;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"no identifier", "", display, WKWorkspace::workspaceForProcess(mail), "without an identifier"},
        {"identifier taken", "mail", display, WKWorkspace::workspaceForProcess(mail),
         "a scene with that identifier"},
        {"no display", "other", nullptr, WKWorkspace::workspaceForProcess(mail), "without a display"},
        {"no provider", "other", display, nullptr, "without a client process"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, otherwise lines of earlier cases could be counted below.
        TestEnvironment::logs().clear();
        EXPECT_EQ(
            manager
                ->createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
                    c.identifier, c.display, nullptr, nullptr, c.provider, nullptr),
            nullptr);
        EXPECT_EQ(TestEnvironment::logs().recordsContaining(c.logged).size(), 1u);
    }
    TestEnvironment::logs().clear();
    // An unknown identifier is logged and otherwise ignored; the call does not throw.
    manager->destroySceneWithTransitionContext("nothing", nullptr);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Cannot destroy scene nothing").size(), 1u);
}

TEST_F(WKSceneManagerTests, ScenesStayOnTheirDisplayAndUpdatesWithoutAContextGetTheDelegatesDefault) {
    auto delegate = std::make_shared<ContextDelegate>();
    // Set before the scene is made, so that the creation can already ask for the hosting policy.
    WKSceneManager::sharedInstance()->setDelegate(delegate);
    std::shared_ptr<WKApplicationProcess> mail = launchApplication(kMail);
    std::shared_ptr<WKSMutableSceneSettings> settings = fullScreenSettings();
    // The settings name a second display, yet the scene is expected to report the main one below.
    settings->setDisplayIdentity(WKDisplayManager::sharedInstance()->connectCarDisplay(Size{80, 40}));
    std::shared_ptr<WKScene> scene = createScene(mail, "mail", settings);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->hostingPolicy(), 2);
    EXPECT_EQ(scene->settings()->displayIdentity(), WKDisplayManager::sharedInstance()->mainDisplay());

    // Replaces the base recorder's handling of will-update and keeps the context pointers instead
    // of text. It is attached after the creation, so it holds one entry for each of the two
    // updates.
    struct ContextRecorder : SceneManagerRecorder {
        std::vector<std::shared_ptr<WKSSceneTransitionContext>> contexts;
        void sceneManagerWillUpdateSceneWithSettingsTransitionContext(
            const std::shared_ptr<WKSceneManager>&, const std::shared_ptr<WKScene>&,
            const std::shared_ptr<const WKSSceneSettings>&,
            const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) override {
            contexts.push_back(transitionContext);
        }
    };
    auto recorder = std::make_shared<ContextRecorder>();
    WKSceneManager::sharedInstance()->addObserver(recorder);
    auto given = std::make_shared<WKSSceneTransitionContext>();
    backgroundScene(scene, true);
    // The block's return value is the update's context and takes precedence over the delegate's
    // default.
    scene->updateSettingsWithTransitionBlock([&](WKSMutableSceneSettings& changed) {
        changed.setBackgrounded(false);
        return given;
    });
    EXPECT_EQ(recorder->contexts,
              (std::vector<std::shared_ptr<WKSSceneTransitionContext>>{delegate->context, given}));
}

// One foreground scene is enough to keep the process in the foreground. In turn: a background
// scene gives Background, a second in front gives Foreground, sending that back gives Background,
// bringing up the first gives Foreground, and destroying it leaves the backgrounded second, so
// Background.
TEST_F(WKSceneManagerTests, TheProcessVisibilityFollowsItsScenes) {
    std::shared_ptr<WKApplicationProcess> mail = launchApplication(kMail);
    // Lets queued work finish before reading the state, so the checks hold whether the visibility
    // changes at once or through the run loop.
    auto visibility = [&] {
        RunLoop::runUntilIdle();
        return mail->state()->visibility();
    };
    std::shared_ptr<WKScene> first = createScene(mail, "mail", fullScreenSettings(true));
    EXPECT_EQ(visibility(), WKProcessVisibility::Background);
    std::shared_ptr<WKScene> second = createScene(mail, "mail-2");
    EXPECT_EQ(visibility(), WKProcessVisibility::Foreground);
    backgroundScene(second, true);
    EXPECT_EQ(visibility(), WKProcessVisibility::Background);
    backgroundScene(first, false);
    EXPECT_EQ(visibility(), WKProcessVisibility::Foreground);
    WKSceneManager::sharedInstance()->destroySceneWithTransitionContext("mail", nullptr);
    EXPECT_EQ(visibility(), WKProcessVisibility::Background);
}

TEST_F(WKSceneManagerTests, ScenesOfTheShellCommitAtOnceAndHaveNoSimulatedClient) {
    auto recorder = SceneManagerRecorder::observingSceneManager();
    std::shared_ptr<WKScene> scene =
        createScene(WKProcessManager::sharedInstance()->systemApplicationProcess(), "shell");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->client(), nullptr);
    // The run loop is not advanced, so the did-commit has to arrive within the creation call
    // itself.
    EXPECT_EQ(recorder->take(),
              (std::vector<std::string>{"create shell", "will commit shell", "did commit shell YES"}));

    std::vector<std::string> enumerated;
    WKSceneManager::sharedInstance()->enumerateScenesWithBlock(
        [&](const std::shared_ptr<WKScene>& each) { enumerated.push_back(each->identifier()); });
    // Exactly one scene is expected, so scenes of earlier tests must not survive into this one.
    EXPECT_EQ(enumerated, std::vector<std::string>{"shell"});
}

} // namespace
