#pragma once

#include "homescreen/KSIconAnimator.h"
#include "workspace/KSViewControllerTransitioning.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>

class KSFolderController;
class KSHomeScreenIconTransitionAnimator;
class KSIconAnimationSettings;
class KSTreeNodeViewController;

// What the icon transition animator opens or closes.
enum class KSHomeScreenIconTransitionOperation : std::uint64_t {
    Opening = 0, // the child is pushed: icon fraction 0 to 1
    Closing = 1, // the child is popped: icon fraction 1 to 0
};

// Supplies the settings of an icon transition.
class KSHomeScreenIconTransitionAnimatorDelegate {
public:
    virtual ~KSHomeScreenIconTransitionAnimatorDelegate() = default;

    virtual std::shared_ptr<KSIconAnimationSettings>
    animatorAnimationSettingsForOperation(KSHomeScreenIconTransitionAnimator& animator,
                                          KSHomeScreenIconTransitionOperation operation,
                                          const std::shared_ptr<KSFolderController>& folderController,
                                          const std::shared_ptr<KSTreeNodeViewController>& childViewController) = 0;
};

// The animator of one push or pop of a folder controller's child: it turns the
// transition context's start, interactive updates, finish, cancel and restart
// into fractions, hints and completions of one icon animator. Every new
// animation or invalidation starts a new generation; only the newest
// animation's completion completes the context. An invalidated icon animator
// turns every step into a cancel, so the context always completes. Main
// thread only.
class KSHomeScreenIconTransitionAnimator : public Object,
                                           public KSViewControllerInteractiveAnimatedTransitioning,
                                           public KSIconAnimatorDelegate {
public:
    using Operation = KSHomeScreenIconTransitionOperation;

    // The animator becomes the icon animator's delegate.
    static std::shared_ptr<KSHomeScreenIconTransitionAnimator>
    make(std::shared_ptr<KSIconAnimator> iconAnimator, std::shared_ptr<KSFolderController> folderController,
         std::shared_ptr<KSTreeNodeViewController> childViewController, Operation operation);

    const std::shared_ptr<KSIconAnimator>& iconAnimator() const { return _iconAnimator; }
    // The folder controller holds the transition this animator serves, so the
    // animator only refers to it; none once it is gone.
    std::shared_ptr<KSFolderController> folderController() const { return _folderController.lock(); }
    const std::shared_ptr<KSTreeNodeViewController>& childViewController() const { return _childViewController; }
    Operation operation() const { return _operation; }
    // The operation in effect: the other one while the transition is cancelled.
    Operation currentOperation() const;
    TimeInterval initialDelay() const { return _initialDelay; }
    void setInitialDelay(TimeInterval delay) { _initialDelay = delay; }
    void setDelegate(std::weak_ptr<KSHomeScreenIconTransitionAnimatorDelegate> delegate) {
        _delegate = std::move(delegate);
    }

    void cancel();
    void restart();
    void reverse();

    // --- The transition protocols
    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    std::shared_ptr<SWUIAnimationFactory>
    transitionAnimationFactory(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    std::optional<bool> supportsRestarting() const override { return true; }
    double percentComplete() const override;
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    void updateTransitionWithPercentComplete(const std::shared_ptr<TKViewControllerContextTransitioning>& context,
                                             double percentComplete) override;
    void finishInteractiveTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double completionSpeed,
        std::int64_t completionCurve) override;
    void cancelTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double completionSpeed,
        std::int64_t completionCurve) override;
    void animationEnded(bool transitionCompleted) override;

    // --- KSIconAnimatorDelegate
    void iconAnimatorWasInvalidated(KSIconAnimator& animator) override;

private:
    KSHomeScreenIconTransitionAnimator(std::shared_ptr<KSIconAnimator> iconAnimator,
                                       std::shared_ptr<KSFolderController> folderController,
                                       std::shared_ptr<KSTreeNodeViewController> childViewController,
                                       Operation operation);

    bool _isCancelled() const;
    bool _wasRestarted() const;
    std::shared_ptr<KSIconAnimationSettings> _currentSettings();
    void _keepContext(const std::shared_ptr<TKViewControllerContextTransitioning>& context);
    // A completion that completes the context with `didComplete` while the
    // generation it was made in is still the newest.
    KSIconAnimator::Completion _completionForNewGeneration(bool didComplete);

    // The context owns this animator, so the animator only refers to it.
    std::weak_ptr<KSViewControllerContextTransitioning> _transitionContext;
    std::uint64_t _transitionToken = 0;
    std::shared_ptr<KSIconAnimationSettings> _currentSettingsCache;
    Operation _currentSettingsOperation = Operation::Opening;
    bool _receivedFirstInteractiveUpdate = false;
    bool _needsTransitionTokenIncrementOnNextUpdate = false;
    std::shared_ptr<KSIconAnimator> _iconAnimator;
    std::weak_ptr<KSFolderController> _folderController;
    std::shared_ptr<KSTreeNodeViewController> _childViewController;
    Operation _operation;
    TimeInterval _initialDelay = 0;
    std::weak_ptr<KSHomeScreenIconTransitionAnimatorDelegate> _delegate;
};
