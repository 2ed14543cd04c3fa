/*
 * Checks what a KSUIAnimationController waits for or follows: the steps of a parent, transactions
 * that delay its start or its clean-up, and the activation of applications. PendingAnimation
 * starts nothing of its own, so a test holds it in the running state and ends it with
 * _noteAnimationDidFinish or by finishing the steps. Dependencies are set up before begin; the
 * tests then release them one by one and read the state after each. Some changes show at once,
 * others after the run loop has gone idle.
 */
#include "animations/KSUIAnimationController.h"
#include "animations/KSUIAnimationControllerTestApi.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationTestApi.h"
#include "sillwork/SWAnimationSettings.h"
#include "testsupport/KSTestDevice.h"
#include "workspace/KSTransaction.h"
#include "workspace/KSWorkspaceApplication.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// An animation that runs until told to end; it may watch applications for progress.
class PendingAnimation : public KSUIAnimationController {
public:
    using KSUIAnimationController::KSUIAnimationController;
    std::vector<std::shared_ptr<KSWorkspaceApplication>> progressApps;
    std::vector<KSApplicationActivationState> heardStates;
    int cleanups = 0;

protected:
    // Empty on purpose: with nothing to report an end, the animation stays running until the test
    // ends it.
    void startAnimation() override {}
    void _cleanupAnimation() override { ++cleanups; }
    // An empty list is turned into nullopt, which stands for having no progress dependencies, so
    // the other tests need not set anything.
    std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>> _animationProgressDependencies() const override {
        if (progressApps.empty()) {
            return std::nullopt;
        }
        return progressApps;
    }
    void _applicationDependencyStateChanged() override {
        // Reads the first dependency only, and relies on there being one; the test that gets here
        // supplies exactly one application.
        heardStates.push_back(progressDependencies().front()->lifecycle().activationState());
    }
};

class RevealObserver : public KSUIAnimationControllerObserver {
public:
    void animationControllerDidRevealApplication(const std::shared_ptr<KSUIAnimationController>&) override {
        ++reveals;
    }
    int reveals = 0;
};

// A transaction that holds on until released.
std::shared_ptr<KSTransaction> holdingTransaction() {
    // Beginning this transaction does not finish it: the unmet "hold" milestone keeps it open
    // until a test satisfies it.
    auto transaction = std::make_shared<KSTransaction>();
    transaction->addMilestone("hold");
    return transaction;
}

} // namespace

TEST(KSUIAnimationControllerDependencies, ASteppedCoordinatingChildFollowsItsParentsSteps) {
    auto parent = std::make_shared<PendingAnimation>();
    auto child = std::make_shared<PendingAnimation>();
    auto unstepped = std::make_shared<PendingAnimation>();
    // Stepping is enabled on both before they are joined, as a child without it is refused below.
    parent->enableSteppingWithAnimationSettings(SWAnimationSettings::settingsWithDuration(0.4));
    child->enableSteppingWithAnimationSettings(SWAnimationSettings::settingsWithDuration(0.4));
    EXPECT_THROW(parent->addSteppedCoordinatingChildAnimation(unstepped), InternalInconsistencyException);
    parent->addSteppedCoordinatingChildAnimation(child);

    parent->begin();
    EXPECT_EQ(child->animationState(), KSUIAnimationControllerState::Running);
    parent->setStepPercentage(0.3);
    EXPECT_DOUBLE_EQ(child->stepPercentage(), 0.3);
    // The child takes a parent's step of 1.4 as 1, the end of its range.
    parent->setStepPercentage(1.4);
    EXPECT_DOUBLE_EQ(child->stepPercentage(), 1);

    parent->finishSteppingForwardToEnd();
    // Longer than the 0.4 of the settings, so the remaining steps have time to run out.
    RunLoop::advance(0.5);
    EXPECT_TRUE(parent->isComplete());
    EXPECT_EQ(child->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_EQ(parent->cleanups, 1);
    EXPECT_EQ(child->cleanups, 1);
}

TEST(KSUIAnimationControllerDependencies, TheAnimationAndItsCleanUpWaitForTheTransactionsThatDelayThem) {
    auto animation = std::make_shared<PendingAnimation>();
    auto delaysAnimation = holdingTransaction();
    auto delaysCleanup = holdingTransaction();
    animation->delayAnimationUntilTransactionFinishes(delaysAnimation);
    animation->delayCleanupUntilTransactionFinishes(delaysCleanup);
    delaysAnimation->begin();
    delaysCleanup->begin();

    animation->begin();
    // Draining the run loop shows that the animation waits for the transaction and not merely for
    // a queued block.
    RunLoop::runUntilIdle();
    EXPECT_TRUE(animation->waitingToStart());
    delaysAnimation->satisfyMilestone("hold");
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::Running);

    // Finishing and cleaning up are separate states: the animation reaches Finished here, and its
    // clean-up stays held by the second transaction.
    animation->_noteAnimationDidFinish();
    RunLoop::runUntilIdle();
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::Finished);
    EXPECT_EQ(animation->cleanups, 0);
    delaysCleanup->satisfyMilestone("hold");
    RunLoop::runUntilIdle();
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_EQ(animation->cleanups, 1);
    EXPECT_TRUE(animation->isComplete());
}

TEST(KSUIAnimationControllerDependencies, ProgressDependenciesReportEachActivationChangeUntilTheAnimationEnds) {
    const auto controller = KSTestDevice::install({KSTestDevice::application("com.example.notes")}, false);
    const auto application = controller->applicationWithBundleIdentifier("com.example.notes");
    // Set before the animation exists, so the first state heard below can only be the report made
    // when it begins.
    KSApplicationTestApi::setActivationState(*application, KSApplicationActivationState::Activating);
    auto animation = std::make_shared<PendingAnimation>();
    animation->progressApps = {KSWorkspaceApplication::entityForApplication(application)};

    animation->begin();
    KSApplicationTestApi::setActivationState(*application, KSApplicationActivationState::Activated);
    EXPECT_EQ(animation->heardStates, (std::vector<KSApplicationActivationState>{
                                          KSApplicationActivationState::Activating,
                                          KSApplicationActivationState::Activated}));

    animation->_noteAnimationDidFinish();
    RunLoop::runUntilIdle();
    // The animation is over, so this change must leave the two recorded states as they are.
    KSApplicationTestApi::setActivationState(*application, KSApplicationActivationState::NotRunning);
    EXPECT_EQ(animation->heardStates.size(), 2u);
}

TEST(KSUIAnimationControllerDependencies, RevealingTheApplicationTellsTheObservers) {
    auto animation = std::make_shared<PendingAnimation>();
    auto observer = std::make_shared<RevealObserver>();
    animation->addObserver(observer);
    animation->begin();
    KSUIAnimationControllerTestApi::noteAnimationDidRevealApplication(*animation);
    EXPECT_EQ(observer->reveals, 1);
    // Ends the animation so that it is not left running when the test returns.
    animation->_noteAnimationDidFinish();
    RunLoop::runUntilIdle();
}
