/*
 * Takes KSUIAnimationController through its life, from None through Running and Finished to
 * CleanedUp, and checks what its observers, its child animations and the rest of the shell see on
 * the way. The helper subclasses record calls and leave the animation running, so a test decides
 * when it ends by calling _noteAnimationDidFinish, completing the transition or finishing the
 * steps. Clean-up follows the end, in some tests only after the run loop has drained. Pending
 * alert items and the count of significant animations are shared by the whole shell, so an
 * animation has to give them back when it ends or is released.
 */
#include "alerts/KSAlertItemsController.h"
#include "animations/KSUIAnimationController.h"
#include "animations/KSWaitForAppActivationTransaction.h"
#include "applications/KSApplication.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWBlockTransaction.h"
#include "workspace/KSViewControllerTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Records what the observers of a controller hear, with the controller's state at that moment.
class RecordingObserver : public KSUIAnimationControllerObserver {
public:
    void animationControllerWillBeginAnimation(const std::shared_ptr<KSUIAnimationController>&,
                                               bool willAnimate) override {
        // Notes whether the controller expects to animate, which a bare controller denies and a
        // subclass with its own startAnimation affirms.
        events.push_back(willAnimate ? "willBegin:YES" : "willBegin:NO");
    }
    void animationControllerDidFinishAnimation(const std::shared_ptr<KSUIAnimationController>& controller) override {
        // The state goes into the event itself, because by the time a test looks the controller
        // has usually moved on to CleanedUp.
        events.push_back("didFinish@" + KSUIAnimationControllerStateDescription(controller->animationState()));
    }
    std::vector<std::string> events;
};

// An animation that runs until told to end, recording its life.
class PendingAnimation : public KSUIAnimationController {
public:
    using KSUIAnimationController::KSUIAnimationController;
    // Borrowed from the test and null by default, in which case starts go unrecorded. The vector
    // has to outlive the animation's start.
    std::vector<std::string>* log = nullptr;
    int cleanups = 0;
    int aborts = 0;
    bool waitsForActivation = false;

protected:
    void startAnimation() override {
        if (log) {
            log->push_back(className() + " start");
        }
    }
    void _cleanupAnimation() override { ++cleanups; }
    // Counted apart from clean-ups, since an aborted animation goes through both.
    void _abortAnimation() override { ++aborts; }
    bool _waitsForApplicationActivationIfNecessary() const override { return waitsForActivation; }
};

// An animation that animates its transition itself and can run it back,
// recording what its context asks of it.
class SelfAnimatingAnimation final : public PendingAnimation, public KSViewControllerReversibleAnimatedTransitioning {
public:
    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {
        return 0.4;
    }
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {
        calls.push_back("animate");
    }
    // Only records the request. Nothing runs back by itself, so the test has to complete the
    // transition to end it.
    void cancelTransitionWithCompletionSpeedCompletionCurve(const std::shared_ptr<TKViewControllerContextTransitioning>&,
                                                            double, std::int64_t) override {
        calls.push_back("cancel");
    }
    std::optional<bool> supportsRestarting() const override { return true; }
    void animationEnded(bool transitionCompleted) override {
        calls.push_back(transitionCompleted ? "ended:YES" : "ended:NO");
    }
    std::vector<std::string> calls;

protected:
    // The controller hands itself out as its own animator. A context that kept this pointer
    // strongly would form a cycle with the controller and keep both alive.
    std::shared_ptr<KSViewControllerAnimatedTransitioning> _transitionAnimator() override {
        return sharedFromThis<SelfAnimatingAnimation>();
    }
};

class FixedProvider : public KSUIAnimationControllerTransitionContextProvider {
public:
    std::vector<std::shared_ptr<KSWorkspaceApplication>> activating;
    std::vector<std::shared_ptr<KSWorkspaceApplication>> activatingApps() const override { return activating; }
    std::vector<std::shared_ptr<KSWorkspaceApplication>> deactivatingApps() const override { return {}; }
};

} // namespace

TEST(KSUIAnimationController, BareControllerGoesThroughEveryStateAndObserversHearFinishedOnce) {
    auto controller = std::make_shared<KSUIAnimationController>();
    auto observer = std::make_shared<RecordingObserver>();
    controller->addObserver(observer);
    EXPECT_EQ(controller->animationState(), KSUIAnimationControllerState::None);

    controller->begin();
    RunLoop::runUntilIdle();

    EXPECT_TRUE(controller->isComplete());
    EXPECT_FALSE(controller->isFailed());
    EXPECT_EQ(controller->animationState(), KSUIAnimationControllerState::CleanedUp);
    // Even without an animation, the observers hear both events, and they hear the end while the
    // state is still Finished, before the clean-up.
    EXPECT_EQ(observer->events, (std::vector<std::string>{"willBegin:NO", "didFinish@finished"}));
    EXPECT_FALSE(controller->transitionSupportsRestarting());
}

TEST(KSUIAnimationController, ReleasedWhileRunningDoesNotCrash) {
    auto controller = std::make_shared<PendingAnimation>();
    controller->begin();
    ASSERT_EQ(controller->animationState(), KSUIAnimationControllerState::Running);
    // Drops the test's reference in the middle of the animation; draining the run loop then gives
    // any queued work that still refers to the controller its chance to run.
    controller.reset();
    RunLoop::runUntilIdle();
}

// Its context only refers to a controller that is its own animator, so one
// dropped in the middle of its transition (its transaction gone) is let go.
TEST(KSUIAnimationController, AControllerAnimatingItsOwnTransitionIsLetGoWhenReleasedWhileRunning) {
    auto controller = std::make_shared<SelfAnimatingAnimation>();
    controller->begin();
    ASSERT_EQ(controller->calls, std::vector<std::string>{"animate"});
    ASSERT_TRUE(controller->transition()->isTransitioning());
    // A weak pointer can tell afterwards whether the controller is gone without keeping it alive
    // itself.
    const std::weak_ptr<SelfAnimatingAnimation> released = controller;

    controller.reset();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(released.expired());
}

TEST(KSUIAnimationController, AControllerAnimatingItsOwnTransitionIsTakenForWhatItIs) {
    auto controller = std::make_shared<SelfAnimatingAnimation>();
    controller->begin();
    EXPECT_DOUBLE_EQ(controller->transition()->transitionDuration(), 0.4);
    EXPECT_TRUE(controller->transitionSupportsCancelling());
    EXPECT_TRUE(controller->transitionSupportsRestarting());

    controller->cancelTransition();
    // Reports the transition as not completed, which ends it. That is where "ended:NO" comes from,
    // after the "cancel" recorded by the call above.
    controller->transition()->completeTransition(false);
    RunLoop::runUntilIdle();
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"animate", "cancel", "ended:NO"}));
    EXPECT_TRUE(controller->transitionWasCancelled());
    EXPECT_EQ(controller->animationState(), KSUIAnimationControllerState::CleanedUp);
}

TEST(KSUIAnimationController, ConcurrentChildStartsTogetherAndSerialChildAfterTheAnimation) {
    std::vector<std::string> log;
    auto parent = std::make_shared<PendingAnimation>();
    auto concurrent = std::make_shared<PendingAnimation>();
    auto serial = std::make_shared<PendingAnimation>();
    for (auto* animation : {parent.get(), concurrent.get(), serial.get()}) {
        animation->log = &log;
    }
    // Policy 0 starts the child along with the parent; policy 1 holds it back until the parent's
    // own animation has finished.
    parent->addCoordinatingChildTransactionWithSchedulingPolicy(concurrent, 0);
    parent->addCoordinatingChildTransactionWithSchedulingPolicy(serial, 1);

    parent->begin();
    EXPECT_EQ(parent->animationState(), KSUIAnimationControllerState::Running);
    EXPECT_EQ(concurrent->animationState(), KSUIAnimationControllerState::Running);
    EXPECT_TRUE(serial->waitingToStart());

    // Ends only the parent's own part. The serial child starts within this call, with no turn of
    // the run loop in between.
    parent->_noteAnimationDidFinish();
    EXPECT_EQ(serial->animationState(), KSUIAnimationControllerState::Running);
    // The parent tells its observers only after the coordinated ones have told theirs.
    EXPECT_EQ(parent->animationState(), KSUIAnimationControllerState::Running);

    // With both children ended, nothing holds the parent back any longer, so it can finish and all
    // three can clean up.
    concurrent->_noteAnimationDidFinish();
    serial->_noteAnimationDidFinish();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(parent->isComplete());
    EXPECT_FALSE(parent->isFailed());
    for (auto* animation : {parent.get(), concurrent.get(), serial.get()}) {
        EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
        EXPECT_EQ(animation->cleanups, 1);
    }
    // One start for each animation. The three share a class name, so the log can show how many
    // started but not which.
    EXPECT_EQ(log.size(), 3u);
}

TEST(KSUIAnimationController, SerialChildIsDroppedWhenTheSteppedTransitionIsCancelled) {
    auto parent = std::make_shared<PendingAnimation>();
    auto serial = std::make_shared<PendingAnimation>();
    // Stepping is what makes this transition cancellable, as PendingAnimation has no animator of
    // its own that could run back.
    parent->enableSteppingWithAnimationSettings(SWAnimationSettings::settingsWithDuration(0.4));
    parent->addCoordinatingChildTransactionWithSchedulingPolicy(serial, 1);
    auto observer = std::make_shared<RecordingObserver>();
    parent->addObserver(observer);

    parent->begin();
    ASSERT_TRUE(parent->transitionSupportsCancelling());
    parent->setStepPercentage(0.5);
    // Going back to the start counts as a cancel, so the animation the serial child waits for
    // never reaches its end and the child has no turn.
    parent->finishSteppingBackwardToStart();
    // Half a second outlasts the 0.4 of the settings, so the way back from 0.5 has run out.
    RunLoop::advance(0.5);

    EXPECT_TRUE(parent->transitionWasCancelled());
    EXPECT_EQ(parent->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_TRUE(parent->isComplete());
    EXPECT_FALSE(serial->hasStarted());
    // To observers, a cancelled transition still ends as a finished animation; the cancel shows
    // only in transitionWasCancelled.
    EXPECT_EQ(observer->events.back(), "didFinish@finished");
}

TEST(KSUIAnimationController, AnimationThatMayNotStartAbortsThroughCleanUpOnce) {
    class NeverStarts : public PendingAnimation {
    protected:
        // Refuses the start after begin, which is later than the point where observers are told
        // that the animation will begin.
        bool __animationShouldStart() const override { return false; }
    };
    auto controller = std::make_shared<NeverStarts>();
    auto observer = std::make_shared<RecordingObserver>();
    controller->addObserver(observer);

    controller->begin();
    RunLoop::runUntilIdle();

    EXPECT_TRUE(controller->isComplete());
    EXPECT_EQ(controller->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_EQ(controller->cleanups, 1);
    EXPECT_EQ(controller->aborts, 1);
    // The observers heard YES before the start was refused, so they must also hear the end, or
    // they would wait for an animation that never ran.
    EXPECT_EQ(observer->events, (std::vector<std::string>{"willBegin:YES", "didFinish@finished"}));
}

TEST(KSUIAnimationController, AddingCoordinatingChildAfterStartIsRefused) {
    auto controller = std::make_shared<PendingAnimation>();
    controller->begin();
    // Children are scheduled when the parent begins, so one that comes later is turned away with
    // an exception.
    EXPECT_THROW(controller->addCoordinatingChildTransactionWithSchedulingPolicy(std::make_shared<PendingAnimation>(), 0),
                 InternalInconsistencyException);
    // Ends the animation, which would otherwise still be running when the test returns.
    controller->_noteAnimationDidFinish();
}

namespace {

// Writes down, as its observers are told it begins, what the shell holds
// back for it.
class HeldBackObserver : public KSUIAnimationControllerObserver {
public:
    void animationControllerWillBeginAnimation(const std::shared_ptr<KSUIAnimationController>&, bool) override {
        // Read inside the callback on purpose: it shows that the shell already holds things back
        // by the time observers hear of the start.
        significantAtBegin = KSSignificantAnimationInProgress();
        pendReasonsAtBegin = KSShellServices::current().alerts().alertItemsController()->forceAlertsToPendReasons();
    }
    bool significantAtBegin = false;
    std::set<std::string> pendReasonsAtBegin;
};

// A window for the animation's container, and when each of its steps went out in a commit.
class WindowedAnimation final : public PendingAnimation {
public:
    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    // The commit count at the moment the container is shown. A higher count later means that a
    // commit has gone out since.
    std::uint64_t commitWhenShown = 0;
    std::uint64_t commitWhenCleanedUp = 0;

protected:
    std::shared_ptr<TKWindow> _getTransitionWindow() const override { return window; }
    void _setHidden(bool hidden) override {
        // The base class does the showing or hiding first, so the count noted below belongs to a
        // container that is already shown.
        PendingAnimation::_setHidden(hidden);
        if (!hidden) {
            commitWhenShown = TKLayerTransaction::commitCount();
        }
    }
    void _cleanupAnimation() override {
        PendingAnimation::_cleanupAnimation();
        // Taken after the base clean-up, so a commit that raises the count can carry what was
        // taken down.
        commitWhenCleanedUp = TKLayerTransaction::commitCount();
    }
};

} // namespace

TEST(KSUIAnimationController, AlertItemsPendAndASignificantAnimationCountsOnlyForAnAnimationThatWillAnimate) {
    struct Case {
        const char* name;
        bool animates;
        bool animatingChild;
        // The reasons this case should add to those already present, named after the class of the
        // controller.
        std::set<std::string> reasons;
    };
    for (const Case& c :
         {Case{"null animation", false, false, {}},
          Case{"null animation with an animating child", false, true, {"KSUIAnimationController"}},
          Case{"animation", true, false, {"PendingAnimation"}}}) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<KSUIAnimationController> controller = c.animates
                                                                  ? std::make_shared<PendingAnimation>()
                                                                  : std::make_shared<KSUIAnimationController>();
        std::shared_ptr<PendingAnimation> child;
        if (c.animatingChild) {
            child = std::make_shared<PendingAnimation>();
            controller->addCoordinatingChildTransactionWithSchedulingPolicy(child, 0);
        }
        const auto observer = std::make_shared<HeldBackObserver>();
        controller->addObserver(observer);
        const auto alertItems = KSShellServices::current().alerts().alertItemsController();
        // Other parts of the shell may have reasons of their own, so the test compares against
        // this set rather than an empty one.
        const std::set<std::string> before = alertItems->forceAlertsToPendReasons();
        std::set<std::string> expected = before;
        expected.insert(c.reasons.begin(), c.reasons.end());

        controller->begin();
        EXPECT_EQ(observer->significantAtBegin, !c.reasons.empty());
        EXPECT_EQ(observer->pendReasonsAtBegin, expected);

        for (const auto& animation : {controller, std::shared_ptr<KSUIAnimationController>(child)}) {
            // The child is null in two of the cases, and a bare controller may already be past
            // Running, so only those still running are told to finish.
            if (animation && animation->animationState() == KSUIAnimationControllerState::Running) {
                animation->_noteAnimationDidFinish();
            }
        }
        RunLoop::runUntilIdle();
        EXPECT_EQ(controller->animationState(), KSUIAnimationControllerState::CleanedUp);
        EXPECT_FALSE(KSSignificantAnimationInProgress());
        // The reason must go with the animation, or alert items would stay pending with nothing
        // left to release them.
        EXPECT_EQ(alertItems->forceAlertsToPendReasons(), before);
    }
}

TEST(KSUIAnimationController, AnAnimationReleasedWhileRunningNoLongerCountsAsSignificant) {
    auto controller = std::make_shared<PendingAnimation>();
    controller->begin();
    ASSERT_TRUE(KSSignificantAnimationInProgress());
    // This animation never finishes, so the release itself has to take it off the count; otherwise
    // the shell would go on seeing a significant animation.
    controller.reset();
    RunLoop::runUntilIdle();
    EXPECT_FALSE(KSSignificantAnimationInProgress());
}

TEST(KSUIAnimationController, TheShownContainerAndTheCleanUpEachReachTheScreenInACommitOfTheirOwn) {
    auto controller = std::make_shared<WindowedAnimation>();
    controller->window->setHidden(false);
    controller->begin();
    ASSERT_EQ(controller->animationState(), KSUIAnimationControllerState::Running);
    EXPECT_FALSE(controller->containerView()->isHidden());
    // Checked straight after begin, without a turn of the run loop, so the commit must have gone
    // out within that call.
    EXPECT_GT(TKLayerTransaction::commitCount(), controller->commitWhenShown)
        << "the container shows in the frame the animation starts from";

    controller->_noteAnimationDidFinish();
    // The state is already CleanedUp although the run loop has not turned, so the clean-up and its
    // commit both happened within the call above.
    ASSERT_EQ(controller->animationState(), KSUIAnimationControllerState::CleanedUp);
    EXPECT_EQ(controller->containerView()->superview(), nullptr);
    EXPECT_GT(TKLayerTransaction::commitCount(), controller->commitWhenCleanedUp)
        << "what the clean-up took down leaves the screen at once";
}
