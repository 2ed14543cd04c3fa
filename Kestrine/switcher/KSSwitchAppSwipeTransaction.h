#pragma once

#include "animations/KSUIAnimationControllerObserver.h"
#include "scenes/KSSceneLayoutWorkspaceTransactionDelegate.h"
#include "workspace/KSSystemGestureWorkspaceTransaction.h"
#include "workspace/KSWorkspaceTransitionLayoutDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class KSSceneLayoutWorkspaceTransaction;
class KSSwitchAppSwipeTransaction;
class KSTouchTemplateGestureRecognizer;
class KSUISwitchAppSwipeAnimationController;
class KSWorkspaceApplicationTransitionContext;
class KSWorkspaceTransaction;
class KSWorkspaceTransitionRequest;
class RunLoopTimer;

// Hears when a swipe has finished animating (its layout is where it ended).
class KSSwitchAppSwipeTransactionDelegate {
public:
    virtual ~KSSwitchAppSwipeTransactionDelegate() = default;
    virtual void swipeTransactionFinishedAnimating(const std::shared_ptr<KSSwitchAppSwipeTransaction>& transaction) = 0;
};

// One sideways swipe of the switch-app gesture: it follows the fingers from
// where this swipe starts towards the next application on one side or the
// previous one on the other (the sides follow the interface's writing
// direction), holding the display's layout open while they move. When the
// fingers let go the animation runs to its end; a swipe back to the start
// lays the starting application out again at once, while a swipe that got
// somewhere waits a quarter of a second for a further swipe before it offers
// the leaving application to picture-in-picture and launches the target. A
// swipe interrupted in that wait lays its target out but never launches it.
// Made by the switch-app gesture transaction for each swipe. Main thread only.
class KSSwitchAppSwipeTransaction final : public KSSystemGestureWorkspaceTransaction,
                                          public KSUIAnimationControllerObserver,
                                          public KSSceneLayoutWorkspaceTransactionDelegate,
                                          public KSWorkspaceTransitionLayoutDelegate {
public:
    static constexpr std::uint64_t kDirectionRight = 1;
    static constexpr std::uint64_t kDirectionLeft = 2;
    static constexpr double kProjectionInterval = 3.0;
    static constexpr double kPendingAppLaunchDelay = 0.25;
    static constexpr std::string_view kAutoPiPEventLabel = "AutoPiPAfterSwitchAppSwipe";

    // Makes the transaction that, for the request the swipe builds, offers the
    // application leaving the screen to picture in picture; the shell hands it
    // down with the gesture.
    using AutoPiPTransactionProvider =
        std::function<std::shared_ptr<KSWorkspaceTransaction>(std::shared_ptr<KSWorkspaceTransitionRequest>)>;

    // `originalTransitionContext` is where the whole gesture began; the
    // request's application context is where this swipe starts.
    KSSwitchAppSwipeTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request,
                                std::shared_ptr<KSWorkspaceApplicationTransitionContext> originalTransitionContext);
    explicit KSSwitchAppSwipeTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
        : KSSwitchAppSwipeTransaction(std::move(request), nullptr) {}
    // Still in a layout transition: a programming error, logged.
    ~KSSwitchAppSwipeTransaction() override;

    std::shared_ptr<KSSwitchAppSwipeTransactionDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<KSSwitchAppSwipeTransactionDelegate> delegate) { _delegate = std::move(delegate); }
    // Needed before the swipe launches its target.
    void setAutoPiPTransactionProvider(AutoPiPTransactionProvider provider) {
        _autoPiPTransactionProvider = std::move(provider);
    }
    const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& nextTransitionContext() const {
        return _nextTransitionContext;
    }
    void setNextTransitionContext(std::shared_ptr<KSWorkspaceApplicationTransitionContext> context) {
        _nextTransitionContext = std::move(context);
    }
    const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& previousTransitionContext() const {
        return _previousTransitionContext;
    }
    void setPreviousTransitionContext(std::shared_ptr<KSWorkspaceApplicationTransitionContext> context) {
        _previousTransitionContext = std::move(context);
    }
    const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& startingTransitionContext() const {
        return _startingTransitionContext;
    }
    const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& endingTransitionContext() const {
        return _endingTransitionContext;
    }
    bool isTrackingGesture() const { return _trackingGesture; }
    bool isFinishedAnimating() const;
    const std::shared_ptr<KSUISwitchAppSwipeAnimationController>& animationController() const {
        return _animationController;
    }
    const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& sceneLayoutTransaction() const {
        return _sceneLayoutTransaction;
    }
    const std::shared_ptr<KSWorkspaceTransaction>& autoPiPTransaction() const { return _autoPiPTransaction; }
    bool hasPendingAppLaunch() const { return _delayedAppLaunchTimer != nullptr; }

    // Follows `recognizer` from where it now is: its travel so far counts as nothing.
    void startTrackingGesture(const std::shared_ptr<KSTouchTemplateGestureRecognizer>& recognizer);
    void systemGestureStateChanged(TKGestureRecognizer& recognizer) override;

    // --- KSUIAnimationControllerObserver
    void animationControllerDidFinishAnimation(const std::shared_ptr<KSUIAnimationController>& controller) override;

    // --- KSSceneLayoutWorkspaceTransactionDelegate
    void transactionWillBeginLayoutTransition(const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction) override;
    void transactionPerformTransitionWithCompletion(const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction,
                                                    Completion completion) override;
    void transactionDidEndLayoutTransitionWithContinuation(
        const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction, Continuation continuation) override;

    // --- KSWorkspaceTransitionLayoutDelegate, for the picture-in-picture request
    std::shared_ptr<KSLayoutState> layoutStateForTransitionContext(KSWorkspaceTransitionContext& context) override;
    std::shared_ptr<KSLayoutState>
    originalLayoutStateForTransitionContext(const KSWorkspaceTransitionContext& context) override;
    Rect transitionContextReferenceFrameForEntity(const KSWorkspaceTransitionContext& context,
                                                  const KSWorkspaceEntity& entity) override;

protected:
    void _begin() override;
    bool _canBeInterrupted() const override;
    void _didComplete() override;
    void _childTransactionDidComplete(const std::shared_ptr<SWTransaction>& child) override;
    void _willInterruptWithReason(const std::string& reason) override;
    void _finishWithCompletionType(std::int64_t completionType) override;
    Value::Dictionary _customizedDescriptionProperties() const override;

private:
    void _gestureChanged(double fraction);
    void _gestureEndedWithCompletionType(std::int64_t completionType);
    void _gestureCancelled();
    void _stopFollowingRecognizer();
    void _continueLayoutTransitionWithContext(std::shared_ptr<KSWorkspaceApplicationTransitionContext> context,
                                              bool toCompletion, bool startAutoPiP, bool updateScenes);
    void _continueLayoutTransitionToCompletion(bool startAutoPiP, bool updateScenes) {
        _continueLayoutTransitionWithContext(_endingTransitionContext, true, startAutoPiP, updateScenes);
    }
    void _startAutoPiP();
    void _schedulePendingAppLaunch();
    void _cancelPendingAppLaunch();
    void _pendingAppLaunchTimerFired();
    void _logDirectionChange(std::string_view direction,
                             const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& target) const;

    std::weak_ptr<KSSwitchAppSwipeTransactionDelegate> _delegate;
    std::shared_ptr<KSUISwitchAppSwipeAnimationController> _animationController;
    std::shared_ptr<KSSceneLayoutWorkspaceTransaction> _sceneLayoutTransaction;
    Completion _layoutCompletion;
    Continuation _layoutContinuation;
    std::shared_ptr<RunLoopTimer> _delayedAppLaunchTimer;
    bool _trackingGesture = false;
    bool _completingAnimation = false;
    double _basePercentage = 0;
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> _originalTransitionContext;
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> _startingTransitionContext;
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> _nextTransitionContext;
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> _previousTransitionContext;
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> _endingTransitionContext;
    AutoPiPTransactionProvider _autoPiPTransactionProvider;
    std::shared_ptr<KSWorkspaceTransaction> _autoPiPTransaction;
    // The recognizer followed, to stop following it.
    std::weak_ptr<KSTouchTemplateGestureRecognizer> _trackedRecognizer;
};
