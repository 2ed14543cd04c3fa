#pragma once

#include "animations/KSUIAnimationControllerObserver.h"
#include "scenes/KSSceneLayoutWorkspaceTransactionDelegate.h"
#include "switcher/KSDeckSwitcherLayout.h"
#include "workspace/KSSystemGestureWorkspaceTransaction.h"

#include "graphics/Geometry.h"
#include "toolkit/TKInteractionProgress.h"

#include <functional>
#include <memory>
#include <string_view>

class KSAlert;
class KSAppSwitcherSettings;
class KSSceneLayoutWorkspaceTransaction;
class KSUIDismissSwitcherAnimationController;
class KSUIPresentSwitcherAnimationController;

// The firm press on the screen's leading edge, from the finger going down to
// where the display ends up. While the finger is down it brings the switcher
// in step by step: a light press peeks at it, the finger's position or the
// press's force drives it, pressing through to the firm force commits it (the
// pop), and a card carried past the commit line to the next application
// swells as a hint (the bump). At lift-off the outcome is decided from where
// the card would be thrown: the switcher stays; or the display goes on to the
// previous application; or it goes back where it came from. Those two last
// leave the switcher again through a second layout transition. The interface
// orientation is held throughout. Main thread only.
class KSSwitcherForcePressSystemGestureTransaction final : public KSSystemGestureWorkspaceTransaction,
                                                           public KSUIAnimationControllerObserver,
                                                           public KSSceneLayoutWorkspaceTransactionDelegate,
                                                           public TKInteractionProgressObserver {
public:
    static constexpr std::string_view kFinishedTrackingGestureMilestone = "KSGestureFinishedTrackingGestureMilestone";
    static constexpr std::string_view kKeepPresentationAnimationAliveMilestone =
        "KSSwitcherForcePressKeepPresentationAnimationAlive";
    static constexpr std::string_view kOrientationLockReason = "KSOrientationLockForSwitcherPresentation";
    static constexpr std::string_view kDismissEventLabel = "DismissSwitcherForcePress";
    // The haptic patterns of the first touch and of the pop.
    static constexpr std::string_view kInitialFeedbackPattern = "KSSwitcherForcePressPeekFeedback";
    static constexpr std::string_view kCommitFeedbackPattern = "KSSwitcherForcePressPopFeedback";
    // The toolkit's normal scroll deceleration, per second.
    static constexpr double kThrowDeceleration = 998;

    explicit KSSwitcherForcePressSystemGestureTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);
    ~KSSwitcherForcePressSystemGestureTransaction() override;

    void systemGestureStateChanged(TKGestureRecognizer& recognizer) override;

    // --- What the gesture has come to
    bool isPanning() const { return _isPanning; }
    bool didPop() const { return _didPop; }
    bool didBump() const { return _didBump; }
    bool didCommitToSwitcher() const { return _didCommitToSwitcher; }
    bool didCommitToNextDisplayItem() const { return _didCommitToNextDisplayItem; }
    bool requiresAdditionalAnimation() const { return !_didCommitToSwitcher || _didCommitToNextDisplayItem; }
    const KSSwitcherTransitionParameters& currentTransitionParameters() const { return _currentTransitionParameters; }
    const std::shared_ptr<TKInteractionProgress>& forceObserver() const { return _forceObserver; }
    const std::shared_ptr<KSUIPresentSwitcherAnimationController>& presentAnimationController() const {
        return _presentAnimationController;
    }
    const std::shared_ptr<KSUIDismissSwitcherAnimationController>& dismissAnimationController() const {
        return _dismissAnimationController;
    }

    // --- The pure rules, for a view `width` wide
    // Progress from the finger's position `x` (mirrored already).
    double progressForPosition(double x, double width) const;
    // Progress from the force observer's fraction of the firm press.
    double progressForForce(double percentComplete) const;

    // KSUIAnimationControllerObserver
    void animationControllerDidFinishAnimation(const std::shared_ptr<KSUIAnimationController>& controller) override;
    // TKInteractionProgressObserver
    void interactionProgressDidUpdate(TKInteractionProgress& progress) override;
    // KSSceneLayoutWorkspaceTransactionDelegate
    void transactionWillBeginLayoutTransition(const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>&) override {}
    void transactionPerformTransitionWithCompletion(const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction,
                                                    Completion completion) override;
    void transactionDidEndLayoutTransitionWithContinuation(
        const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction, Continuation continuation) override;

protected:
    void _begin() override;
    void _setupAnimation() override;
    void _beginAnimation() override;
    void _finishWithCompletionType(std::int64_t completionType) override;
    void _didComplete() override;

private:
    struct Position {
        double x = 0;
        double width = 0;
        bool mirrored = false;
    };
    Position _positionOfGesture(TKGestureRecognizer& gesture) const;
    double _commitLine() const;
    void _noteInteractionProgress(TKGestureRecognizer* gesture);
    void _updateInteractionProgressWithGesture(TKGestureRecognizer& gesture);
    void _updateInteractionParameters(KSSwitcherTransitionParameters parameters);
    void _endInteractionWithGesture(TKGestureRecognizer& gesture);
    void _cancelInteractionWithGesture();
    void _endInteractionWithParametersVelocity(const KSSwitcherTransitionParameters& parameters, const Point& velocity);
    void _makeDismissTransitionRequest();
    void _beginDismissal();
    void _crossfadeToParameters(const KSSwitcherTransitionParameters& parameters);
    void _tearDownForceObserver();
    void _performPresentLayoutCompletion();
    void _performDismissLayoutCompletion();
    void _setOrientationLocked(bool locked);

    const std::shared_ptr<KSAppSwitcherSettings> _switcherSettings;
    std::shared_ptr<TKInteractionProgress> _forceObserver;
    bool _isPanning = false;
    bool _didAnimateToInitialPosition = false;
    bool _didFinishAnimatingToInitialPosition = false;
    bool _didPop = false;
    bool _didBump = false;
    bool _didCommitToSwitcher = false;
    bool _didCommitToNextDisplayItem = false;
    bool _didPerformPresentLayoutCompletion = false;
    bool _orientationLocked = false;
    double _minNormalizedTranslation = 0;
    KSSwitcherTransitionParameters _currentTransitionParameters{1, 1, 0, 0};
    Point _currentVelocity;
    std::shared_ptr<KSUIPresentSwitcherAnimationController> _presentAnimationController;
    std::shared_ptr<KSUIDismissSwitcherAnimationController> _dismissAnimationController;
    std::shared_ptr<KSSceneLayoutWorkspaceTransaction> _sceneLayoutTransaction;
    Completion _presentLayoutCompletion;
    Completion _dismissLayoutCompletion;
    std::shared_ptr<KSMainWorkspaceTransitionRequest> _dismissTransitionRequest;
    std::shared_ptr<KSAlert> _alertToGoTo;
};
