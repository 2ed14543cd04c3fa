/*
 * Checks when synchronized transactions commit, alone and in a group, and what a failing member
 * does to the others. A member becomes ready once its application has launched, and a group once
 * all its remaining members are; it then tells its delegate, or commits by itself if it has none.
 * The tests advance the run loop from one stage to the next and compare two records: the
 * delegate's lines and the scene manager's or the update's own. Taking a record empties it, so
 * each comparison covers just the stage since the last.
 */
#include "WKSceneTransactionTesting.h"

#include "welkin/WKSynchronizedTransaction.h"
#include "welkin/WKSynchronizedTransactionGroup.h"
#include "welkin/WKSynchronizedTransactionGroupDelegate.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace WKSceneTesting;

using WKSceneTransactionGroupTests = SceneTest;

// Writes down what a synchronized transaction tells its delegate: "ready",
// "will commit 2", "did commit 2" (the number of transactions), and "should
// fail" when a group asks; commits when told it is ready if asked to.
class SynchronizationRecorder : public Object, public WKSynchronizedTransactionGroupDelegate {
public:
    std::vector<std::string> events;
    // Off by default, so that a test can look at the state between "ready" and the commit.
    bool commitsWhenReady = false;
    bool failsGroup = true;

    void synchronizedTransactionReadyToCommit(const std::shared_ptr<SWTransaction>& transaction) override {
        // Written before the commit below, which calls back into this object; otherwise "will
        // commit" would come before "ready".
        events.push_back("ready");
        if (commitsWhenReady) {
            // The delegate is handed the base type. Casting to a reference throws if the
            // transaction is not a synchronized one, so a wrong object cannot go unnoticed.
            dynamic_cast<WKSynchronizedTransaction&>(*transaction).performSynchronizedCommit();
        }
    }
    void synchronizedTransactionWillCommitSynchronizedTransactions(
        const std::shared_ptr<SWTransaction>&,
        const std::vector<std::shared_ptr<SWTransaction>>& transactions) override {
        events.push_back("will commit " + std::to_string(transactions.size()));
    }
    void synchronizedTransactionDidCommitSynchronizedTransactions(
        const std::shared_ptr<SWTransaction>&,
        const std::vector<std::shared_ptr<SWTransaction>>& transactions) override {
        events.push_back("did commit " + std::to_string(transactions.size()));
    }
    bool synchronizedTransactionGroupShouldFailForSynchronizedTransaction(
        const std::shared_ptr<WKSynchronizedTransactionGroup>&,
        const std::shared_ptr<SWTransaction>&) override {
        events.push_back("should fail");
        // The answer decides for the whole group: true fails it, false lets it go on with the
        // members that are left.
        return failsGroup;
    }

    std::vector<std::string> take() { return std::exchange(events, {}); }
};

std::vector<std::string> events(std::initializer_list<const char*> lines) {
    return {lines.begin(), lines.end()};
}

// Notes runs, launched to the end, and shows its committed scene "notes".
std::shared_ptr<WKScene> runningNotesScene() {
    std::shared_ptr<WKScene> scene = createScene(launchApplication(kNotes), "notes");
    // Lets notes finish launching and commit, so that a later transaction finds a scene to update;
    // without this the expected line would not be "will update notes".
    RunLoop::advance(kLaunchTime);
    return scene;
}

// A group of two updates: mail's new scene (mail must be launched) and
// notes's running scene, backgrounded.
struct MailAndNotesGroup {
    std::shared_ptr<WKSynchronizedTransactionGroup> group =
        std::make_shared<WKSynchronizedTransactionGroup>();
    CountedUpdate mail{kMail, "mail"};
    CountedUpdate notes{kNotes, "notes", fullScreenSettings(/*backgrounded=*/true)};

    explicit MailAndNotesGroup(const std::shared_ptr<SynchronizationRecorder>& delegate) {
        // The order of adding shows in the scene manager's record: mail's lines come before those
        // of notes within the common batch.
        group->addSynchronizedTransaction(mail.transaction);
        group->addSynchronizedTransaction(notes.transaction);
        // A null delegate leaves the group without one, which is a case of its own: it commits
        // when ready, and a failing member fails it.
        if (delegate) {
            group->setSynchronizationDelegate(delegate);
        }
    }
};

TEST_F(WKSceneTransactionGroupTests, AGroupCommitsOnlyWhenEveryMemberIsReadyAndItsDelegateAsks) {
    std::shared_ptr<WKScene> notesScene = runningNotesScene();
    auto delegate = std::make_shared<SynchronizationRecorder>();
    MailAndNotesGroup members(delegate);
    // Added after the notes scene exists, so its creation and first commit stay out of the lines
    // compared below.
    auto scenes = SceneManagerRecorder::observingSceneManager();

    members.group->begin();
    // Runs the work that is due but lets no launch time pass, which is what keeps the two members
    // at different stages here.
    RunLoop::runUntilIdle();
    // Notes runs and is ready; mail is still launching.
    EXPECT_TRUE(members.notes.transaction->isReadyForSynchronizedCommit());
    EXPECT_FALSE(members.mail.transaction->isReadyForSynchronizedCommit());
    EXPECT_FALSE(members.group->isReadyForSynchronizedCommit());
    EXPECT_TRUE(delegate->take().empty());

    RunLoop::advance(kLaunchTime);
    EXPECT_EQ(delegate->take(), events({"ready"}));
    EXPECT_TRUE(members.group->isReadyForSynchronizedCommit());
    // Nothing is committed until the delegate asks, however long it takes.
    RunLoop::advance(1.0);
    EXPECT_TRUE(scenes->take().empty());
    EXPECT_TRUE(delegate->take().empty());
    // The group and its members wait at the same milestone, so a ready member does not run ahead.
    // After the commit the same three are checked again, and none may still be waiting.
    for (const auto& transaction : std::vector<std::shared_ptr<SWTransaction>>{
             members.group, members.mail.transaction, members.notes.transaction}) {
        EXPECT_TRUE(transaction->isWaitingForMilestone(WKTMilestoneSynchronizedCommit));
    }

    // One call to the group commits both members, and the delegate hears of it once, with the
    // number of members and not once for each.
    members.group->performSynchronizedCommit();
    EXPECT_EQ(delegate->take(), events({"will commit 2", "did commit 2"}));
    // Both changes are in one batch: their will-commits come together at its end.
    EXPECT_EQ(scenes->take(),
              events({"create mail", "will update notes", "will commit mail", "will commit notes"}));
    for (const auto& transaction : std::vector<std::shared_ptr<SWTransaction>>{
             members.group, members.mail.transaction, members.notes.transaction}) {
        EXPECT_FALSE(transaction->isWaitingForMilestone(WKTMilestoneSynchronizedCommit));
    }
    // Committing is not completing: the applications have yet to answer, and the group ends only
    // with their did-commits.
    EXPECT_FALSE(members.group->isComplete());

    // The 0.1 that notes needs also covers mail's 0.02, so both answers arrive in this step,
    // mail's first.
    RunLoop::advance(kNotesLatency);
    EXPECT_EQ(scenes->take(), events({"did commit mail YES", "did commit notes YES"}));
    EXPECT_TRUE(members.group->isComplete());
    EXPECT_FALSE(members.group->isFailed());
    EXPECT_TRUE(notesScene->effectiveSettings()->isBackgrounded());
}

TEST_F(WKSceneTransactionGroupTests, AFailingMemberFailsTheGroupUnlessItsDelegateSaysOtherwise) {
    struct Case {
        const char* name;
        // nullopt: no delegate.
        std::optional<bool> delegateFailsGroup;
        bool groupFails;
    };
    const std::vector<Case> cases = {
        {"delegate says go on", false, false},
        {"delegate says fail", true, true},
        {"no delegate", std::nullopt, true},
    };
    std::shared_ptr<WKScene> notesScene = runningNotesScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly one launch is made to fail, so it has to be ordered again in each round before
        // the group begins.
        WKProcessManager::sharedInstance()->failNextLaunchesForBundleIdentifier(1, kMail);
        std::shared_ptr<SynchronizationRecorder> delegate;
        if (c.delegateFailsGroup) {
            delegate = std::make_shared<SynchronizationRecorder>();
            // The test does not step in between "ready" and the commit here, so the delegate has
            // to ask for the commit by itself if the group goes on.
            delegate->commitsWhenReady = true;
            delegate->failsGroup = *c.delegateFailsGroup;
        }
        MailAndNotesGroup members(delegate);
        auto notesRecorder = UpdateScenesRecorder::observing(members.notes.transaction);

        members.group->begin();
        // Long enough for mail's launch to fail and, if the group goes on, for the update of notes
        // to be committed and answered.
        RunLoop::advance(kLaunchTime + kNotesLatency);
        EXPECT_TRUE(members.mail.transaction->isFailed());
        EXPECT_TRUE(members.group->isComplete());
        EXPECT_EQ(members.group->isFailed(), c.groupFails);
        if (delegate) {
            // Going on, the group drops the failed mail and becomes ready with notes alone, hence
            // "will commit 1". If the group fails, the question is the last thing the delegate
            // hears.
            EXPECT_EQ(delegate->take(),
                      c.groupFails ? events({"should fail"})
                                   : events({"should fail", "ready", "will commit 1", "did commit 1"}));
        }
        // When the group fails, notes is interrupted although nothing is wrong with it, and its
        // scene never sees the new settings.
        EXPECT_EQ(notesRecorder->take(), c.groupFails ? events({"interrupted"})
                                                      : events({"will update notes", "will commit notes",
                                                                "did commit notes", "completed"}));
        EXPECT_EQ(notesScene->effectiveSettings()->isBackgrounded(), !c.groupFails);
        // The cases share one notes scene. Bringing it back to the foreground keeps the next
        // round's check meaningful, as a scene left in the background would look as if the failed
        // group had committed.
        if (!c.groupFails) {
            notesScene->updateSettingsWithBlock(
                [](WKSMutableSceneSettings& settings) { settings.setBackgrounded(false); });
            RunLoop::advance(kNotesLatency);
        }
    }
}

// A transaction asked to commit before it is ready (as the slaves of a shell
// transaction are) commits as soon as it is, without asking again; so does a group.
TEST_F(WKSceneTransactionGroupTests, ACommitAskedForBeforeReadinessHappensOnceReady) {
    auto delegate = std::make_shared<SynchronizationRecorder>();
    CountedUpdate mail(kMail, "mail");
    mail.transaction->setSynchronizationDelegate(delegate);
    mail.transaction->begin();
    // Asked while mail is still launching. The request is remembered: the transaction goes on
    // waiting and no scene exists yet.
    mail.transaction->performSynchronizedCommit();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(mail.transaction->isWaitingForMilestone(WKTMilestoneSynchronizedCommit));
    EXPECT_EQ(WKSceneManager::sharedInstance()->sceneWithIdentifier("mail"), nullptr);

    RunLoop::advance(kLaunchTime);
    // No "ready" line comes first, since the delegate would only be asked for something that has
    // already been requested.
    EXPECT_EQ(delegate->take(), events({"will commit 1", "did commit 1"}));
    EXPECT_FALSE(mail.transaction->isWaitingForMilestone(WKTMilestoneSynchronizedCommit));
    EXPECT_NE(WKSceneManager::sharedInstance()->sceneWithIdentifier("mail"), nullptr);

    auto groupDelegate = std::make_shared<SynchronizationRecorder>();
    auto group = std::make_shared<WKSynchronizedTransactionGroup>();
    CountedUpdate notes(kNotes, "notes");
    group->addSynchronizedTransaction(notes.transaction);
    group->setSynchronizationDelegate(groupDelegate);
    // Asked even before the group begins, which is earlier than in the case above, and the request
    // must survive the start.
    group->performSynchronizedCommit();
    group->begin();
    RunLoop::advance(kLaunchTime);
    EXPECT_EQ(groupDelegate->take(), events({"will commit 1", "did commit 1"}));
    EXPECT_NE(WKSceneManager::sharedInstance()->sceneWithIdentifier("notes"), nullptr);
    RunLoop::advance(kNotesLatency);
    EXPECT_TRUE(group->isComplete());
    EXPECT_FALSE(group->isFailed());
}

// Without a delegate a group commits as soon as it is ready; with no members, at once.
TEST_F(WKSceneTransactionGroupTests, AGroupWithoutADelegateCommitsWhenReady) {
    auto empty = std::make_shared<WKSynchronizedTransactionGroup>();
    empty->begin();
    // With no members there is nothing to wait for, so the group completes inside `begin` and the
    // run loop need not turn.
    EXPECT_TRUE(empty->isComplete());

    auto group = std::make_shared<WKSynchronizedTransactionGroup>();
    CountedUpdate mail(kMail, "mail");
    group->addSynchronizedTransaction(mail.transaction);
    group->begin();
    RunLoop::advance(kLaunchTime);
    // Committed as soon as the launch is over, with nobody asking. Completion takes mail's own
    // latency on top.
    EXPECT_FALSE(group->isWaitingForMilestone(WKTMilestoneSynchronizedCommit));
    RunLoop::advance(kMailLatency);
    EXPECT_TRUE(group->isComplete());
    EXPECT_FALSE(group->isFailed());
    // The group has committed: a member added now would never be.
    CountedUpdate late(kNotes, "notes");
    group->addSynchronizedTransaction(late.transaction);
    // The late member is not taken in, so the list still holds just mail.
    EXPECT_EQ(group->synchronizedTransactions().size(), 1u);
}

} // namespace
