/*
 * Tests the transaction that reveals a side application under a finger, and the animation that
 * takes the side switcher away again. A reveal starts as a transition request whose provider makes
 * the transaction. The transaction is then told when the finger passes the activation threshold,
 * and exactly once how the gesture ended. The layout roles are read after settling, because the
 * transaction goes on working after the finger is gone. The dismissal tests build the animation
 * controller on a request that is never executed and start it themselves.
 */
#include "applications/KSApplication.h"
#include "base/KSShellServices.h"
#include "multitasking/KSDismissSideSwitcherAnimationController.h"
#include "multitasking/KSSideAppSlideGestureWorkspaceTransaction.h"
#include "multitasking/KSSideSwitcherViewController.h"
#include "multitasking/tests/KSTabletWorkspaceTesting.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "switcher/KSMainWorkspaceSideSwitcherEntity.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "dispatch/RunLoop.h"
#include "scenes/KSSceneLayoutWindow.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "toolkit/TKEventInjector.h"
#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKPanGestureRecognizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using KSTestDevice::application;

constexpr const char* kPrimary = "com.example.primary";
constexpr const char* kSide = "com.example.side";

class KSSideAppSlideGestureTests : public KSTabletWorkspaceTest {
protected:
    void SetUp() override {
        installApplications({application(kPrimary, true), application(kSide, true)});
        launch(kPrimary);
        ASSERT_EQ(identifierInRole(KSLayoutRole::Primary), kPrimary);
    }

    // Begins a reveal of the side application, as the gesture manager does.
    std::shared_ptr<KSSideAppSlideGestureWorkspaceTransaction>
    beginReveal(std::shared_ptr<TKGestureRecognizer> recognizer = std::make_shared<TKPanGestureRecognizer>()) {
        const auto request = workspace->createRequestWithOptions(0);
        request->setEventLabel("KSRevealSideAppGesture");
        const auto side = entityOf(kSide);
        // Names only the side role. The primary application is left out of the request and is
        // expected to keep its place.
        request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(side, KSLayoutRole::Side);
        });
        std::shared_ptr<KSSideAppSlideGestureWorkspaceTransaction> made;
        // The provider writes to the local variable through a reference, so it has to run before
        // this function returns. Executing the request and draining the run loop see to that. The
        // recognizer is set before the transaction is handed over, so the transaction never starts
        // without it.
        request->setTransactionProvider(
            [&made, recognizer](const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) {
                made = std::make_shared<KSSideAppSlideGestureWorkspaceTransaction>(request);
                made->setGestureRecognizer(recognizer);
                return made;
            });
        EXPECT_TRUE(workspace->executeTransitionRequest(request));
        RunLoop::runUntilIdle();
        // Assertions that abort cannot be used in a function that returns a value. The failure is
        // recorded here, and the callers stop on a null result themselves.
        EXPECT_NE(made, nullptr);
        if (made) {
            EXPECT_TRUE(made->waitingForGestureToComplete());
        }
        return made;
    }

};

} // namespace

TEST_F(KSSideAppSlideGestureTests, AGestureAbandonedBeforeTheThresholdLeavesTheLayoutAsItWas) {
    const auto reveal = beginReveal();
    ASSERT_NE(reveal, nullptr);
    // A completion type of -1 abandons the reveal and 1 completes it.
    reveal->finishWithCompletionType(-1);
    EXPECT_FALSE(reveal->waitingForGestureToComplete());
    settle();
    EXPECT_TRUE(reveal->isComplete());
    // No activation was ever created, so there was nothing to undo: the side role stayed empty
    // instead of being filled and emptied again.
    EXPECT_EQ(reveal->activateSideAppTransaction(), nullptr);
    EXPECT_EQ(identifierInRole(KSLayoutRole::Side), "");
    EXPECT_EQ(identifierInRole(KSLayoutRole::Primary), kPrimary);
    // The gesture's end is handled once.
    EXPECT_THROW(reveal->finishWithCompletionType(1), InternalInconsistencyException);
}

TEST_F(KSSideAppSlideGestureTests, TheSideApplicationComesUpAtTheThresholdOrAtASuccessfulEnd) {
    // In the second round nobody reports the threshold, so the successful end has to create the
    // activation by itself. Both ways must lead to the same layout.
    for (const bool passesThreshold : {true, false}) {
        SCOPED_TRACE(passesThreshold ? "threshold passed" : "threshold never passed");
        const auto reveal = beginReveal();
        ASSERT_NE(reveal, nullptr);
        if (passesThreshold) {
            reveal->notePassedSideAppActivationThreshold();
            const auto activation = reveal->activateSideAppTransaction();
            ASSERT_NE(activation, nullptr);
            // Passing again activates nothing more.
            reveal->notePassedSideAppActivationThreshold();
            EXPECT_EQ(reveal->activateSideAppTransaction(), activation);
            // The activation waits for the finger.
            RunLoop::advance(1);
            // A whole second goes by and the activation is still open, so it is held back by the
            // gesture and not by the length of an animation.
            EXPECT_FALSE(activation->isComplete());
        }
        reveal->finishWithCompletionType(1);
        settle();
        EXPECT_TRUE(reveal->isComplete());
        ASSERT_NE(reveal->activateSideAppTransaction(), nullptr);
        EXPECT_EQ(identifierInRole(KSLayoutRole::Side), kSide);

        // Back to the primary application alone for the next round.
        emptySideRole();
        ASSERT_EQ(identifierInRole(KSLayoutRole::Side), "");
    }
}

TEST_F(KSSideAppSlideGestureTests, AFingerPullingInFromTheEdgeBringsTheSideApplicationOrLetsItGo) {
    // The part of the gesture manager that drives the reveal: past 100
    // points the side application activates; lifting the finger further
    // left than it started finishes the gesture as a success.
    constexpr double kThreshold = 100;
    const auto window = KSSceneManagerCoordinator::mainDisplaySceneManager()->window();
    for (const bool pullFar : {true, false}) {
        SCOPED_TRACE(pullFar ? "pulled past the threshold" : "pulled a little and let go");
        std::shared_ptr<KSSideAppSlideGestureWorkspaceTransaction> reveal;
        // The action holds the window weakly, so that the recognizer attached to the window does
        // not keep it alive through its own callback.
        const std::weak_ptr<TKView> weakWindow = window;
        auto pan = std::make_shared<TKPanGestureRecognizer>(window, [&, weakWindow](TKGestureRecognizer& recognizer) {
            auto& gesture = static_cast<TKPanGestureRecognizer&>(recognizer);
            // Moving left gives a negative translation, so the sign is turned round: from x = 760
            // to 510 is a pull of 250.
            const double pulled = -gesture.translationInView(weakWindow.lock()).x;
            // The recognizer is attached before the reveal exists, because the reveal needs it as
            // an argument. Anything reported in between has no transaction to go to.
            if (!reveal) {
                return;
            }
            if (pulled > kThreshold) {
                // Runs again for each report beyond the threshold, which relies on repeated calls
                // activating nothing more.
                reveal->notePassedSideAppActivationThreshold();
            }
            if (recognizer.state() == TKGestureRecognizerState::Ended) {
                reveal->finishWithCompletionType(pulled > kThreshold ? 1 : -1);
            }
        });
        window->addGestureRecognizer(pan);
        reveal = beginReveal(pan);
        ASSERT_NE(reveal, nullptr);

        const auto injector = TKEventInjector::sharedInstance();
        const auto finger = injector->touchDown({760, 500});
        ASSERT_TRUE(finger);
        for (int step = 1; step <= 10; ++step) {
            // Ten steps of 25 points pull 250, well past the threshold of 100. Ten steps of 4
            // reach 40 and stay short of it.
            injector->touchMove(*finger, {760 - step * (pullFar ? 25.0 : 4.0), 500});
            RunLoop::advance(0.016);
        }
        // Checked while the finger is still down. After a successful end an activation would exist
        // either way, so a later check could not show that the threshold had caused it.
        EXPECT_EQ(reveal->activateSideAppTransaction() != nullptr, pullFar);
        injector->touchUp(*finger);
        settle();
        // The action refers to this round's reveal, which goes out of scope below. Left on the
        // window, the recognizer would also answer the next round's touches.
        window->removeGestureRecognizer(pan);

        EXPECT_TRUE(reveal->isComplete());
        EXPECT_EQ(identifierInRole(KSLayoutRole::Side), pullFar ? kSide : "");
        if (pullFar) {
            emptySideRole();
        }
    }
}

TEST_F(KSSideAppSlideGestureTests, AGestureAbandonedAfterTheThresholdTakesTheSideApplicationAwayAgain) {
    const auto reveal = beginReveal();
    ASSERT_NE(reveal, nullptr);
    reveal->notePassedSideAppActivationThreshold();
    reveal->finishWithCompletionType(-1);
    // The end has been reported, but the side application is already being activated. The
    // transaction therefore stays open at this milestone until it can take the application away
    // again.
    EXPECT_TRUE(reveal->isWaitingForMilestone(
        std::string(KSSideAppSlideGestureWorkspaceTransaction::kWaitingToCleanupMilestone)));
    settle();
    EXPECT_TRUE(reveal->isComplete());
    // The activation is run to its end and not dropped, even though the gesture was abandoned. The
    // outcome stays on record as -1 throughout.
    EXPECT_TRUE(reveal->activateSideAppTransaction()->isComplete());
    EXPECT_EQ(reveal->completionType(), -1);
    EXPECT_EQ(identifierInRole(KSLayoutRole::Side), "");
    EXPECT_EQ(identifierInRole(KSLayoutRole::Primary), kPrimary);
}

TEST_F(KSSideAppSlideGestureTests, TheSideSwitcherDismissalFinishesAtOnceWhenNoSideSwitcherWasShown) {
    const auto request = workspace->createRequestWithOptions(0);
    const auto side = entityOf(kSide);
    request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
        context.setEntityForLayoutRole(side, KSLayoutRole::Side);
    });
    const auto animation = std::make_shared<KSDismissSideSwitcherAnimationController>(request);
    EXPECT_EQ(animation->animationSettings()->duration(), 0.5);
    animation->begin();
    // The clock is not advanced, so completing here means the 0.5 seconds of animation were
    // skipped and not played. The current layout has no side switcher that could shrink.
    RunLoop::runUntilIdle();
    EXPECT_TRUE(animation->isComplete());
}

TEST_F(KSSideAppSlideGestureTests, TheSideSwitcherShrinksAwayFromTheApplicationItCovered) {
    // The side switcher covers the side application, which waits behind it,
    // as the reveal of the side switcher leaves them.
    ASSERT_TRUE(workspace->requestTransitionWithBuilder([&](const KSMainWorkspace::Request& request) {
        request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSMainWorkspaceSideSwitcherEntity>(),
                                           KSLayoutRole::Side);
            context.setEntityForLayoutRole(entityOf(kSide), KSLayoutRole::ExternalInactiveSide);
        });
    }));
    settle();
    ASSERT_EQ(identifierInRole(KSLayoutRole::Side), KSMainWorkspaceSideSwitcherEntity::kIdentifier);
    ASSERT_EQ(identifierInRole(KSLayoutRole::ExternalInactiveSide), kSide);

    const auto request = workspace->createRequestWithOptions(0);
    // Asks for the covered application back in the side role, the step that sends the side
    // switcher away.
    request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
        context.setEntityForLayoutRole(entityOf(kSide), KSLayoutRole::Side);
    });
    // As the workspace does when it runs the request: the layout left is the current one.
    request->applicationContext()->setLayoutDelegate(KSSceneLayoutViewController::mainDisplayLayoutViewController());
    // Comes after the roles and the layout delegate have been set, since the controller works from
    // the finished context. The workspace does not execute this request, so the test has to
    // prepare it.
    request->applicationContext()->finalize();
    const auto animation = std::make_shared<KSDismissSideSwitcherAnimationController>(request);
    const auto sideSwitcher = KSShellServices::current().multitasking().sideSwitcherViewController();
    animation->begin();
    RunLoop::runUntilIdle();
    // The covered application's card grows back from the list.
    EXPECT_EQ(sideSwitcher->transitionState(), KSSideSwitcherTransitionState::Running);
    EXPECT_FALSE(animation->isComplete());
    // A short step into the animation, to catch it on its way. The ten seconds that follow leave
    // ample time for it to finish.
    RunLoop::advance(0.1);
    EXPECT_LT(sideSwitcher->transitionProgress(), 1);
    RunLoop::advance(10);
    EXPECT_TRUE(animation->isComplete());
    EXPECT_EQ(sideSwitcher->transitionState(), KSSideSwitcherTransitionState::Idle);
    // Progress goes back to 0 at the end and does not stay at 1, which leaves the controller ready
    // for another transition. Completion has to be read from the animation and not from the
    // progress.
    EXPECT_EQ(sideSwitcher->transitionProgress(), 0);
}
