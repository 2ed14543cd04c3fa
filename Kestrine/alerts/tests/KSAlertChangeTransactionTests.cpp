/*
 * Exercises alert change transactions at two levels: made directly against an alert manager, and
 * run by the workspace from a transition request. The fixture tests get a transaction from a
 * factory, begin it, turn the run loop and read the outcome from both the transaction and the
 * manager. A delegate that stores its completion instead of running it lets a test look at the
 * state between the change and its end. The workspace tests need a started workspace first; they
 * fill in a request's alert context, execute it, and let the run loop settle before they look at
 * the final state.
 */
#include "base/KSShellServices.h"
#include "testsupport/KSTestShell.h"
#include "alerts/KSAlertChangeTransaction.h"

#include "alerts/KSAlertToAppsWorkspaceTransaction.h"
#include "alerts/KSAlertWindow.h"
#include "alerts/KSAppsToAlertWorkspaceTransaction.h"
#include "alerts/tests/KSAlertTesting.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceTransaction.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerTransaction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Holds the transaction open after the alert's change until the test lets it go.
class HoldingDelegate final : public Object, public KSAlertChangeTransactionDelegate {
public:
    // Empty until the transaction calls one of the two callbacks below, so testing it also proves
    // that the callback came. A later callback would overwrite an earlier one that had not been
    // run.
    Completion pending;
    // Answering true makes the transaction wait on its delegate milestone until the completion
    // runs.
    bool wantsAlertDidActivateWithCompletion() const override { return true; }
    void alertDidActivateWithCompletion(const std::shared_ptr<KSAlert>&, Completion completion) override {
        pending = std::move(completion);
    }
    bool wantsAlertDidDeactivateWithCompletion() const override { return true; }
    void alertDidDeactivateWithCompletion(const std::shared_ptr<KSAlert>&, Completion completion) override {
        pending = std::move(completion);
    }
};

// Gives each test a manager of its own, so the alerts one test leaves active never show up in
// another's list.
class KSAlertChangeTransactionTests : public ::testing::Test {
protected:
    void SetUp() override {
        managerDelegate = std::make_shared<KSTestAlertManagerDelegate>();
        manager = KSAlertManager::withScreenDelegate(TKScreen::mainScreen(), managerDelegate);
    }

    std::shared_ptr<KSTestAlert> stackingAlert(const char* name) {
        auto alert = std::make_shared<KSTestAlert>(name);
        // Lets several alerts be active in the manager together, which the test with three alerts
        // relies on.
        alert->allowsStacking = true;
        return alert;
    }

    // Declared before the manager, so it is destroyed after the fixture's own reference to the
    // manager.
    std::shared_ptr<KSTestAlertManagerDelegate> managerDelegate;
    std::shared_ptr<KSAlertManager> manager;
};

} // namespace

TEST_F(KSAlertChangeTransactionTests, AnActivationKeepsTheAlertUnoccludingUntilItCompletes) {
    const auto a = std::make_shared<KSTestAlert>("A");
    const auto delegate = std::make_shared<HoldingDelegate>();
    // No from-alert is passed and the manager is still empty, which is why fromAlert() is null
    // below.
    const auto transaction = KSAlertChangeTransaction::withAlertManagerToAlert(manager, a);
    transaction->setDelegate(delegate);
    EXPECT_EQ(transaction->toAlert(), a);
    EXPECT_EQ(transaction->fromAlert(), nullptr);

    transaction->begin();
    // The manager has already changed here, before the run loop turns: begin() makes the change
    // itself, and what remains is the wait for the delegate.
    EXPECT_EQ(manager->activeAlert(), a);
    EXPECT_FALSE(a->_isOccluding());
    EXPECT_FALSE(transaction->isComplete());
    EXPECT_TRUE(transaction->isWaitingForMilestone(KSAlertChangeTransaction::kWaitingForDelegateMilestone));

    ASSERT_TRUE(delegate->pending);
    // Running the stored completion ends the wait. The run loop is then turned before completion
    // and occlusion are checked.
    delegate->pending();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_TRUE(a->_isOccluding());
}

TEST_F(KSAlertChangeTransactionTests, WithoutADelegateItCompletesOnTheManagersReports) {
    const auto a = stackingAlert("A");
    const auto b = stackingAlert("B");
    const auto c = stackingAlert("C");
    // The activation order matters: it leaves c on top, with the list reading c, b, a from the top
    // down.
    manager->activate(a);
    manager->activate(b);
    manager->activate(c);
    const struct {
        const char* name;
        // Deferred, so a row's transaction is built when its turn comes, against the manager as
        // the row before left it.
        std::function<std::shared_ptr<KSAlertChangeTransaction>()> make;
        // What allAlerts() must return afterwards, topmost first. Switching to a moves it from the
        // bottom of c, b, a to the front, which gives a, c, b.
        std::vector<std::shared_ptr<KSAlert>> left;
    } cases[] = {
        {"a switch from the top alert",
         [&] { return KSAlertChangeTransaction::withAlertManagerToAlert(manager, a, c); },
         {a, c, b}},
        {"deactivate-all from the alert beneath the top",
         [&] { return KSAlertChangeTransaction::withAlertManagerFromAlertDeactivateAll(manager, c, true); },
         {}},
    };
    // The rows share one manager and must run in this order. The first leaves c beneath a, and the
    // second then starts from c, yet with the deactivate-all flag it removes a as well.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto transaction = row.make();
        transaction->begin();
        RunLoop::runUntilIdle();
        EXPECT_TRUE(transaction->isComplete());
        EXPECT_EQ(manager->allAlerts(), row.left);
    }
}

// A refusal must not leave the transaction waiting for a report that will not come. Here a is
// already active, and S was never activated.
TEST_F(KSAlertChangeTransactionTests, AChangeTheManagerRefusesCompletesAtOnce) {
    const auto a = std::make_shared<KSTestAlert>("A");
    manager->activate(a);
    const auto again = KSAlertChangeTransaction::withAlertManagerToAlert(manager, a);
    const auto stranger = KSAlertChangeTransaction::withAlertManagerFromAlertDeactivateAll(
        manager, std::make_shared<KSTestAlert>("S"), false);
    for (const auto& transaction : {again, stranger}) {
        transaction->begin();
        RunLoop::runUntilIdle();
        EXPECT_TRUE(transaction->isComplete());
    }
    // The list still holds a exactly once: activating it again added no duplicate, and the unknown
    // alert took nothing away.
    EXPECT_EQ(manager->allAlerts(), (std::vector<std::shared_ptr<KSAlert>>{a}));
}

TEST_F(KSAlertChangeTransactionTests, MissingPartsAreProgrammingErrors) {
    const auto a = std::make_shared<KSTestAlert>("A");
    // The factories themselves throw, so a transaction with a missing part never reaches begin().
    EXPECT_THROW(KSAlertChangeTransaction::withAlertManagerToAlert(nullptr, a),
                 InternalInconsistencyException);
    EXPECT_THROW(KSAlertChangeTransaction::withAlertManagerToAlert(manager, nullptr),
                 InternalInconsistencyException);
    // The alert is required even when the flag asks for every alert to go.
    EXPECT_THROW(KSAlertChangeTransaction::withAlertManagerFromAlertDeactivateAll(manager, nullptr, true),
                 InternalInconsistencyException);
}

TEST(KSAlertWorkspaceTransactionTests, AnAlertComesUpAndGoesThroughTheWorkspace) {
    KSTestShell shell;
    KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {});
    RunLoop::runUntilIdle();
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    const auto a = std::make_shared<KSTestAlert>("A");

    auto up = workspace->createRequestWithOptions(0);
    up->setEventLabel("ActivateAlert = KSTestAlert");
    // The context is filled in before the request is executed. It takes a workspace entity
    // wrapping the alert, not the alert itself.
    up->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
        context.setAlertToActivate(KSWorkspaceAlert::entityForAlert(a));
        context.setTransitionIsAlertActivation(true);
    });
    ASSERT_TRUE(workspace->executeTransitionRequest(up));
    RunLoop::runUntilIdle();
    const auto upTransaction = workspace->currentTransaction();
    // Null once the run loop is idle: the workspace no longer holds the finished transaction as
    // its current one.
    EXPECT_EQ(upTransaction, nullptr);
    EXPECT_EQ(workspace->alertManager()->activeAlert(), a);
    ASSERT_NE(a->display(), nullptr);
    EXPECT_EQ(a->display()->window(), workspace->alertManager()->alertWindow());

    auto down = workspace->createRequestWithOptions(0);
    down->setEventLabel("DeactivateAlert = KSTestAlert");
    down->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
        // Naming the alert to deactivate is enough for the way down; the activation flag is left
        // alone.
        context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(a));
    });
    ASSERT_TRUE(workspace->executeTransitionRequest(down));
    RunLoop::runUntilIdle();
    EXPECT_EQ(workspace->alertManager()->activeAlert(), nullptr);
    EXPECT_EQ(a->display(), nullptr);
    // The alert window goes with the last alert instead of staying behind empty.
    EXPECT_EQ(workspace->alertManager()->alertWindow(), nullptr);
}

// The transaction that brings an alert up synchronises the windows' drawing
// as it begins: what they changed before it reaches the screen in one commit
// with what the transaction changed, before the run loop turns.
TEST(KSAlertWorkspaceTransactionTests, BringingAnAlertUpSynchronisesTheWindowsDrawing) {
    KSTestShell shell;
    KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {});
    RunLoop::runUntilIdle();
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    const auto alert = std::make_shared<KSTestAlert>("A");
    auto up = workspace->createRequestWithOptions(0);
    up->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
        context.setAlertToActivate(KSWorkspaceAlert::entityForAlert(alert));
        context.setTransitionIsAlertActivation(true);
    });
    // A change of a layer waits for the next commit.
    const auto layer = std::make_shared<TKView>()->layer();
    // Leaves an uncommitted change behind, so there is something for the beginning transaction to
    // flush.
    layer->setOpacity(0.5);
    // Read after the layer change and compared before the run loop runs, so a commit made by the
    // loop cannot satisfy the check.
    const auto before = TKLayerTransaction::commitCount();
    ASSERT_TRUE(workspace->executeTransitionRequest(up));
    EXPECT_GT(TKLayerTransaction::commitCount(), before) << "committed as the transaction began";
    RunLoop::runUntilIdle();
    EXPECT_EQ(workspace->alertManager()->activeAlert(), alert);
}
