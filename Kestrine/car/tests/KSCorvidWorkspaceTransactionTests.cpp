/*
 * Drives the workspace transactions that lay out the car's screen, using a booted phone and a
 * simulated car, and checks what they report. observedRequest builds a request whose completion
 * and result blocks write into a shared Outcome, and TestToAppTransaction turns such a request
 * into a transaction whose transition can be counted and held open. The car's layout needs two
 * events before it moves, the main display's commit notice and the layout's own perform call, so
 * the tests feed these in by hand. Later tests go through the workspace itself, by unplugging the
 * car or changing the authentication, and read the log and the controller's state.
 */
#include "base/KSShellServices.h"
#include "car/tests/KSCorvidTesting.h"

#include "alerts/KSAlertManager.h"
#include "car/KSCorvidConnectWorkspaceTransaction.h"
#include "car/KSCorvidDisconnectWorkspaceTransaction.h"
#include "car/KSCorvidIconWindow.h"
#include "car/KSCorvidToAppWorkspaceTransaction.h"
#include "car/KSCorvidWorkspaceTransitionRequest.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSSceneLayoutWorkspaceTransaction.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"

#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSOpenApplication.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <gtest/gtest.h>

namespace {

using namespace KSCorvidTesting;

// What a request told its two listeners.
struct Outcome {
    // One entry per call, so comparing the whole vector also catches a second report.
    std::vector<bool> completions;
    // Zero stands for a null error, any other value is the error's own code.
    std::vector<std::int64_t> resultCodes;
};

// A phone with the workspace alone started, its first work run, and a car plugged in.
class KSCorvidWorkspaceTransactionTests : public ::testing::Test {
protected:
    // Returns null when the shell does not boot, which a test's ASSERT_NE turns into a failure
    // before the pointer is used.
    std::shared_ptr<KSCorvidScreenController> connectingCar() {
        bootPhone();
        if (!shell.boot(KSTestShell::Options().workspaceOnly().notSetUp().withoutUnlocking())) {
            return nullptr;
        }
        return plugInCar();
    }

    // As a fixture member it outlives the locals of a test body, so a test's handles on
    // controllers and transactions go first.
    KSTestShell shell;
};

// Both blocks share ownership of the Outcome, so a test that does not read it can pass a fresh one
// and keep no handle.
std::shared_ptr<KSCorvidWorkspaceTransitionRequest>
observedRequest(const std::shared_ptr<KSCorvidScreenController>& controller,
                const std::shared_ptr<Outcome>& outcome) {
    auto request = KSCorvidWorkspaceTransitionRequest::requestWithScreenController(controller);
    request->setEventLabel("CarTransition");
    request->setTransitionCompletion([outcome](bool finished) { outcome->completions.push_back(finished); });
    request->modifyApplicationContext([outcome](KSWorkspaceApplicationTransitionContext& context) {
        // With the home screen in the primary role no application is being opened, and the layout
        // test below expects a null toEntity from this request.
        context.setEntityForLayoutRole(std::make_shared<KSWorkspaceHomeScreenEntity>(),
                                       KSLayoutRole::Primary);
        context.setResultBlock([outcome](const std::shared_ptr<const WKSOpenApplicationError>& error) {
            outcome->resultCodes.push_back(error ? static_cast<std::int64_t>(error->code()) : 0);
        });
    });
    return request;
}

// Counts its own transitions; with `animates`, holds the car's layout until
// the test ends the animation.
class TestToAppTransaction final : public KSCorvidToAppWorkspaceTransaction {
public:
    using KSCorvidToAppWorkspaceTransaction::KSCorvidToAppWorkspaceTransaction;

    // Satisfies the milestone that _performTransition adds, so it belongs after a perform with
    // `animates` set.
    void endAnimation() { satisfyMilestone(kAnimationFinishedMilestone); }

    bool animates = false;
    int performed = 0;

protected:
    // Without the milestone there is nothing to wait for, and the layout's completion runs within
    // the same call; the either-order test relies on that by checking `released` without turning
    // the run loop.
    void _performTransition() override {
        ++performed;
        if (animates) {
            addMilestone(kAnimationFinishedMilestone);
        }
    }
};

TEST_F(KSCorvidWorkspaceTransactionTests, ACarRequestIsForTheCarDisplayAndItsAlerts) {
    const auto controller = connectingCar();
    ASSERT_NE(controller, nullptr);
    const auto request = KSCorvidWorkspaceTransitionRequest::requestWithScreenController(controller);
    EXPECT_EQ(request->screenController(), controller);
    EXPECT_EQ(request->display(), controller->dizDisplay());
    EXPECT_EQ(request->workspace(), KSShellServices::current().workspace().mainWorkspace());
    ASSERT_NE(request->alertManager(), nullptr);
    EXPECT_EQ(request->alertManager(), controller->alertManager());
    EXPECT_EQ(request->alertManager()->screen(), controller->screen());
    // The request names the main workspace as its workspace, yet it must not pass for a main
    // workspace request.
    EXPECT_FALSE(request->isMainWorkspaceTransitionRequest());
    // A null controller is refused when the request is made, so no request exists without a car
    // display.
    EXPECT_THROW(KSCorvidWorkspaceTransitionRequest::requestWithScreenController(nullptr),
                 InternalInconsistencyException);
}

TEST_F(KSCorvidWorkspaceTransactionTests, ADeclinedCarRequestReportsOnceAndNeverSucceeds) {
    const auto controller = connectingCar();
    ASSERT_NE(controller, nullptr);
    const auto outcome = std::make_shared<Outcome>();
    const auto request = observedRequest(controller, outcome);
    request->declineWithReason("No car transaction");
    // Declined twice on purpose: the listeners must hear of it once, although both calls are
    // logged.
    request->declineWithReason("No car transaction");
    EXPECT_EQ(outcome->completions, std::vector<bool>{false});
    EXPECT_EQ(outcome->resultCodes, std::vector<std::int64_t>{1});
    const std::string line =
        "Transition request " + request->succinctDescription() + " was declined: No car transaction";
    // Two records against one entry in each outcome vector show that the second decline reached
    // the log but not the listeners.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining(line).size(), 2u);
    // Finalizing a declined request must add neither a success nor a second failure.
    request->finalize();
    EXPECT_EQ(outcome->completions, std::vector<bool>{false});
}

TEST_F(KSCorvidWorkspaceTransactionTests, TheCarLayoutWaitsForTheMainDisplayToCommitInEitherOrder) {
    const auto controller = connectingCar();
    ASSERT_NE(controller, nullptr);
    // Each pass builds its own transaction, because a commit notice is remembered by the
    // transaction that received it.
    for (const bool commitFirst : {true, false}) {
        SCOPED_TRACE(commitFirst ? "commit first" : "perform first");
        const auto transaction =
            std::make_shared<TestToAppTransaction>(observedRequest(controller, std::make_shared<Outcome>()));
        int released = 0;
        const auto completion = [&released] { ++released; };
        if (commitFirst) {
            transaction->mainScreenApplicationsDidCommitSceneUpdates({});
            // The commit alone performs nothing, since no layout has asked for its transition yet.
            EXPECT_EQ(transaction->performed, 0);
            transaction->transactionPerformTransitionWithCompletion(transaction->layoutTransaction(),
                                                                    completion);
        } else {
            transaction->transactionPerformTransitionWithCompletion(transaction->layoutTransaction(),
                                                                    completion);
            // The other way round, the perform call is held with its completion until the commit
            // arrives.
            EXPECT_EQ(transaction->performed, 0);
            transaction->mainScreenApplicationsDidCommitSceneUpdates({});
        }
        EXPECT_EQ(transaction->performed, 1);
        EXPECT_EQ(released, 1);
        // A repeated commit notice does nothing; a later perform request
        // (the fallback pass) goes ahead at once.
        transaction->mainScreenApplicationsDidCommitSceneUpdates({});
        EXPECT_EQ(released, 1);
        transaction->transactionPerformTransitionWithCompletion(transaction->layoutTransaction(), completion);
        EXPECT_EQ(transaction->performed, 2);
        EXPECT_EQ(released, 2);
    }
}

TEST_F(KSCorvidWorkspaceTransactionTests, AnAnimatingTransitionReleasesTheLayoutWhenTheAnimationFinishes) {
    const auto controller = connectingCar();
    ASSERT_NE(controller, nullptr);
    const auto transaction =
        std::make_shared<TestToAppTransaction>(observedRequest(controller, std::make_shared<Outcome>()));
    // Set before the events are fed in, because _performTransition reads it when the second one
    // arrives.
    transaction->animates = true;
    int released = 0;
    transaction->transactionPerformTransitionWithCompletion(transaction->layoutTransaction(),
                                                            [&released] { ++released; });
    transaction->mainScreenApplicationsDidCommitSceneUpdates({});
    EXPECT_EQ(transaction->performed, 1);
    // The transition has been performed, but its outstanding milestone still keeps the layout's
    // completion back.
    EXPECT_EQ(released, 0);
    transaction->endAnimation();
    // The run loop is drained first, so the release may arrive through queued work.
    RunLoop::runUntilIdle();
    EXPECT_EQ(released, 1);
}

TEST_F(KSCorvidWorkspaceTransactionTests, ACarTransactionLaysTheCarOutOnceTheMainDisplayCommitted) {
    const auto controller = connectingCar();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->state(), KSCorvidScreenControllerState::Active);
    const auto outcome = std::make_shared<Outcome>();
    const auto transaction = std::make_shared<TestToAppTransaction>(observedRequest(controller, outcome));
    EXPECT_EQ(transaction->corvidScreenController(), controller);
    EXPECT_EQ(transaction->corvidScreenAlertManager(), controller->alertManager());
    // Building the transaction has already finalized the request, which is why observedRequest
    // fills in the entity and the blocks beforehand.
    EXPECT_TRUE(transaction->transitionRequest()->isFinalized());

    transaction->begin();
    RunLoop::advance(1);
    ASSERT_NE(transaction->rootLayoutTransition(), nullptr);
    EXPECT_EQ(transaction->rootLayoutTransition()->name(), "KSCorvidTransaction:" + transaction->className());
    // The car display counts as transitioning from here until the transaction completes, which the
    // same check at the end confirms.
    EXPECT_TRUE(WKDisplayLayoutTransition::isTransitioningForDisplayType(WKSDisplayType::Car));
    // begin() on its own stops here: even after the run loop has advanced, the transition waits
    // for the main display.
    EXPECT_EQ(transaction->performed, 0);
    EXPECT_FALSE(transaction->isComplete());
    // The launcher: nothing of an application in the car's primary role.
    EXPECT_EQ(transaction->toEntity(), nullptr);

    transaction->mainScreenApplicationsDidCommitSceneUpdates({});
    RunLoop::advance(1);
    EXPECT_EQ(transaction->performed, 1);
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_FALSE(transaction->isFailed());
    EXPECT_FALSE(WKDisplayLayoutTransition::isTransitioningForDisplayType(WKSDisplayType::Car));
    // One entry, and it is 0: the result block ran once and without an error.
    EXPECT_EQ(outcome->resultCodes, std::vector<std::int64_t>{0});
}

// Counts over the whole log, so a second connection in the same test is seen as 2 and not as 1.
std::size_t logged(std::string_view fragment) {
    return TestEnvironment::logs().recordsContaining(fragment).size();
}

TEST_F(KSCorvidWorkspaceTransactionTests, TheWorkspaceConnectsAReadyCarScreenAndDisconnectsItWhenItGoes) {
    const auto controller = connectingCar();
    ASSERT_NE(controller, nullptr);
    // The connection already took place while connectingCar plugged the car in, so its record is
    // there before the test acts.
    EXPECT_EQ(logged("CorvidConnected: with no foreground application scene."), 1u);
    EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::Active);
    EXPECT_TRUE(controller->isConnected());
    EXPECT_FALSE(controller->iconWindow()->isHidden());
    // Kept from before the unplugging, to look up the display's scene manager once the controller
    // is invalid.
    const auto display = controller->dizDisplay();

    ASSERT_TRUE(RLSimulatedCar::unplug());
    RunLoop::advance(1);
    EXPECT_GE(logged("CorvidDisconnected: destroying scenes:"), 1u);
    EXPECT_FALSE(controller->isConnected());
    EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::Invalid);
    EXPECT_EQ(KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(display), nullptr);
}

TEST_F(KSCorvidWorkspaceTransactionTests, LockingThePhoneDisconnectsTheCarAndUnlockingConnectsItAgain) {
    const auto controller = connectingCar();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->isConnected());

    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    RunLoop::advance(1);
    // Locking leaves the controller LockedOut and not Invalid as unplugging does, so the same
    // object can connect again below.
    EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::LockedOut);
    EXPECT_FALSE(controller->isConnected());
    EXPECT_EQ(logged("CorvidDisconnected: destroying scenes:"), 1u);

    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    RunLoop::advance(1);
    EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::Active);
    EXPECT_TRUE(controller->isConnected());
    // The first of the two records comes from connectingCar, the second from unlocking.
    EXPECT_EQ(logged("CorvidConnected: with no foreground application scene."), 2u);
}

TEST_F(KSCorvidWorkspaceTransactionTests, ConnectAndDisconnectNeedAController) {
    // The controller is not used here; the call is made to have the shell running and a car
    // present.
    connectingCar();
    const auto request =
        KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
    // A request for the main display is enough, as it is the null controller that both
    // constructors reject.
    EXPECT_THROW(KSCorvidConnectWorkspaceTransaction(request, nullptr), InternalInconsistencyException);
    EXPECT_THROW(KSCorvidDisconnectWorkspaceTransaction(request, nullptr), InternalInconsistencyException);
}

} // namespace
