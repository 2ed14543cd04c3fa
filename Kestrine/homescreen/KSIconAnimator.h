#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class KSFolderController;
class KSFolderControllerAnimationContext;
class KSIconAnimationSettings;
class KSIconAnimator;
class KSValueConvergenceAnimator;
class SWUIAnimationFactory;
class TKView;

// Told when an icon animator is abandoned.
class KSIconAnimatorDelegate {
public:
    virtual ~KSIconAnimatorDelegate() = default;

    virtual void iconAnimatorWasInvalidated(KSIconAnimator& animator) = 0;
};

// Moves the home screen's icon content between two states by one number, the
// fraction: 0 is the home screen at rest, 1 the zoomed-in end (an application,
// a folder or a lock-screen view filling the screen).
//
// Users make the animator, give it its settings (and delegate, hint
// animator), prepare it, set the start fraction, animate (hinting in between
// while interactive) and clean up after the last completion. Subclasses supply
// the views and animations through the protected hooks, each calling the base;
// the base counts the animations a subclass reports so that each request's
// completion runs exactly once, when the last of them ends. An invalidated
// animator cleans up and answers every later request with false on the next turn
// of the main queue. While the animation window rotates nothing is prepared
// or moved: the requests wait and run as one when the rotation ends; and from
// preparing to cleaning up the home screen's icons do not rotate. Main thread only.
class KSIconAnimator : public Object {
public:
    using Completion = std::function<void(bool finished)>;

    explicit KSIconAnimator(std::shared_ptr<KSFolderController> folderController);
    ~KSIconAnimator() override;

    void prepare();
    // Jumps to a fraction without animation.
    void setFraction(double fraction);
    // The fraction kept while the animator could not apply it (invalidated or
    // waiting for the rotation).
    double fraction() const { return _fraction; }
    // May be called while an earlier animation runs: the new target wins.
    void animateToFraction(double fraction, double delay, Completion completion);
    // Shows a hint of the zoom (while a gesture is tracked).
    virtual void hintToFraction(double fraction) { _hintFraction = fraction; }
    // Undoes everything the animator did to the views.
    void cleanup();

    bool invalidated() const { return _invalidated; }
    void setInvalidated(bool invalidated);
    virtual bool isPastPointOfNoReturn() const { return false; }
    bool isAnimating() const { return _animating; }

    std::shared_ptr<KSFolderController> folderController() const { return _folderController.lock(); }
    const std::shared_ptr<KSFolderControllerAnimationContext>& animationContext() const { return _animationContext; }
    // "<Class:0x...>": the reason under which the animator holds the icons' rotation.
    const std::string& instanceIdentifier() const;
    const std::shared_ptr<KSIconAnimationSettings>& settings() const { return _settings; }
    void setSettings(std::shared_ptr<KSIconAnimationSettings> settings) { _settings = std::move(settings); }
    std::shared_ptr<KSIconAnimatorDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<KSIconAnimatorDelegate> delegate) { _delegate = std::move(delegate); }
    const std::shared_ptr<KSValueConvergenceAnimator>& hintAnimator() const { return _hintAnimator; }
    void setHintAnimator(std::shared_ptr<KSValueConvergenceAnimator> animator) { _hintAnimator = std::move(animator); }
    double hintFraction() const { return _hintFraction; }
    void setHintFraction(double fraction) { _hintFraction = fraction; }

    // The factory of the settings' central animation (nullptr without settings: no animation).
    std::shared_ptr<SWUIAnimationFactory> centralAnimationFactory() const;
    // The folder controller's content view.
    std::shared_ptr<TKView> referenceView() const;
    // The animation window was rotating when the animator was made and has not finished.
    bool _isDelayedForRotation() const { return _windowIsRotating; }

protected:
    virtual void _prepareAnimation() {}
    virtual void _setAnimationFraction(double /*fraction*/) {}
    virtual void _cleanupAnimation();
    // How many animations each request starts that end in its shared completion.
    virtual std::size_t _numberOfSignificantAnimations() const { return 0; }
    // Starts exactly _numberOfSignificantAnimations() animations ending in `completion`.
    virtual void _animateToFractionAfterDelayWithSharedCompletion(double fraction, double delay, Completion completion);

private:
    struct AnimationContext {
        double fraction;
        double delay;
        Completion completion;
    };

    bool _waitsForRotation() const { return _windowIsRotating || _startAnimationAfterRotationEnds; }
    void _animateToFractionFromContext(AnimationContext context);
    void _animateToFractionFromPendingContexts();
    void _windowFinishedRotating();
    void _allowRotationOnMainWindowIfNecessary(bool allow) const;
    void _failPendedAnimationContexts();

    std::weak_ptr<KSFolderController> _folderController;
    std::shared_ptr<KSFolderControllerAnimationContext> _animationContext;
    std::shared_ptr<KSIconAnimationSettings> _settings;
    std::weak_ptr<KSIconAnimatorDelegate> _delegate;
    std::shared_ptr<KSValueConvergenceAnimator> _hintAnimator;
    double _hintFraction = 0;
    double _fraction = 0;
    bool _invalidated = false;
    bool _cleanedUp = false;
    bool _animating = false;
    bool _windowIsRotating = false;
    bool _startAnimationAfterRotationEnds = false;
    std::vector<AnimationContext> _pendedAnimationContexts;
    // Made on first use, once the object's class is known.
    mutable std::string _instanceIdentifier;
    std::shared_ptr<Object> _rotationObserver;
};
