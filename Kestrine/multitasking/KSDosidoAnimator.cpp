/*
 * Swaps two views by laying them side by side in one content view and sliding that view by one
 * place. animateDosidoWithFactoryCompletion() arms the stepper if the swap is stepped, lays the
 * views out and starts the slide, so the views, direction and spacing must be set before it. A
 * plain swap ends with its animation, a stepped one through a finishStepping call, and both arrive
 * at _noteAnimationCompleted(). _cleanupDosido() runs once, after which the animator cannot be
 * used again.
 */
#include "multitasking/KSDosidoAnimator.h"

#include "animations/KSAnimationStepper.h"
#include "base/KSShellServices.h"
#include "wallpaper/KSWallpaperController.h"

#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKKeyframeAnimation.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKMediaTimingFunction.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include "foundation/InternalInconsistencyException.h"

#include <numbers>
#include <utility>

namespace {

constexpr std::uint64_t kFlexibleSize = TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight;

} // namespace

KSDosidoAnimator::KSDosidoAnimator(const std::shared_ptr<TKView>& parentView, TKInterfaceOrientation fromOrientation)
    : _parentView(parentView), _transformContainer(std::make_shared<TKView>(Rect())),
      _transformedContent(std::make_shared<KSZOrderAnimatableView>(Rect())), _fromOrientation(fromOrientation) {
    KS_PARAMETER_ASSERT(parentView != nullptr);
    _transformContainer->setAutoresizingMask(kFlexibleSize);
    _transformedContent->setAutoresizingMask(kFlexibleSize);
    _transformContainer->addSubview(_transformedContent);
    _parentView->addSubview(_transformContainer);
    _transformContainer->setFrame(_parentView->frame());
}

// Takes the container down if nothing has done so yet. A completion still pending is dropped
// without being called.
KSDosidoAnimator::~KSDosidoAnimator() {
    _cleanupDosido();
}

void KSDosidoAnimator::animateDosidoWithFactoryCompletion(const std::shared_ptr<SWUIAnimationFactory>& factory,
                                                          Completion completion) {
    KS_ASSERT(!_cleanedUp, "already cleaned up");
    // Arming twice must not take the first caller's completion.
    KS_ASSERT(!_stepped || _stepper == nullptr, "stepper must be nil");
    _completion = std::move(completion);
    std::shared_ptr<SWUIAnimationFactory> animationFactory = factory;
    if (_stepped) {
        // The stepper cannot do without settings. When the factory has none, a factory made from
        // the default duration replaces it, so the stepper and the slide share the same timing.
        std::shared_ptr<const SWAnimationSettings> settings = factory ? factory->settings() : nullptr;
        if (!settings) {
            settings = SWAnimationSettings::settingsWithDuration(_defaultDuration());
            // Something must move for the percentage to show.
            animationFactory = SWUIAnimationFactory::factoryWithSettings(settings);
        }
        _stepper = std::make_shared<KSAnimationStepper>(std::move(settings));
        _stepper->startSteppingAnimationsInView(_parentView);
        // The wallpaper lies in a window of its own, outside the parent view, so it is stepped
        // separately to keep pace with the swap.
        if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
            _stepper->startSteppingAnimationsInView(wallpaper->_window());
        }
    }
    // The starting positions must be in place before the slide begins, because the slide only
    // moves the content view and relies on where the two views sit inside it.
    _prepareDosido();
    const std::weak_ptr<KSDosidoAnimator> weak = sharedFromThis<KSDosidoAnimator>();
    // A stepped swap ends only when it is finished one way or the other.
    _animateDosidoWithFactoryCompletion(animationFactory, [weak](bool finished) {
        // The animator is held weakly, so a running slide does not keep it alive, and one
        // destroyed in the meantime is not told of the end.
        const auto animator = weak.lock();
        if (animator && !animator->_stepped) {
            animator->_noteAnimationCompleted(finished);
        }
    });
}

double KSDosidoAnimator::stepPercentage() const {
    // Reads 0 before a stepped swap is armed, throughout a plain one and after cleanup. The setter
    // does nothing in those cases.
    return _stepper ? _stepper->stepPercentage() : 0;
}

void KSDosidoAnimator::setStepPercentage(double percentage) {
    if (_stepper) {
        _stepper->setStepPercentage(percentage);
    }
}

void KSDosidoAnimator::finishSteppingForwardToEnd() { _finishSteppingForward(true); }

void KSDosidoAnimator::finishSteppingBackwardToStart() { _finishSteppingForward(false); }

void KSDosidoAnimator::_finishSteppingForward(bool forward) {
    KS_ASSERT(_stepper != nullptr, "not stepping");
    const std::weak_ptr<KSDosidoAnimator> weak = sharedFromThis<KSDosidoAnimator>();
    // What the caller hears is the direction chosen, not the stepper's own flag: going back to the
    // start reports false, and so also takes the views down.
    auto completed = [weak, forward](bool) {
        if (const auto animator = weak.lock()) {
            animator->_noteAnimationCompleted(forward);
        }
    };
    if (forward) {
        _stepper->finishSteppingForwardToEndWithCompletion(std::move(completed));
    } else {
        _stepper->finishSteppingBackwardToStartWithCompletion(std::move(completed));
    }
}

void KSDosidoAnimator::_noteAnimationCompleted(bool finished) {
    // Only the first end counts, so the caller's completion cannot run twice.
    if (std::exchange(_animationCompleted, true)) {
        return;
    }
    // The completion is moved out before it is called, so the member is already empty if the
    // callback re-enters the animator. The explicit null is needed because a moved-from function
    // has no specified state.
    Completion completion = std::move(_completion);
    _completion = nullptr;
    if (completion) {
        completion(finished);
    }
    // A caller told of a finished swap takes the views down itself, when done with them.
    if (!completion || !finished) {
        // Reached when nobody was listening or the swap did not finish. If the callback has
        // already cleaned up, the call does nothing.
        _cleanupDosido();
    }
}

void KSDosidoAnimator::_normalizeContainer() {
    const Rect frame = _transformContainer->frame();
    // Keeps the size but drops the offset taken from the parent's frame: a frame at (20, 40) of
    // 300 by 200 gets the centre (150, 100), which puts its origin at (0, 0).
    _transformContainer->setBounds(Rect::make(0, 0, frame.width(), frame.height()));
    _transformContainer->setCenter({frame.width() / 2, frame.height() / 2});
}

void KSDosidoAnimator::_prepareDosido() {
    // Either view may be absent; its width then counts as 0. Adding a view here takes it out of
    // its former superview, and cleanup does not put it back.
    for (const auto& view : {_fromView, _toView}) {
        if (view) {
            view->setHidden(false);
            _transformedContent->addSubview(view);
        }
    }
    _normalizeContainer();
    const double toWidth = _toView ? _toView->frame().width() : 0;
    const double fromWidth = _fromView ? _fromView->frame().width() : 0;
    // With both views 300 wide and a spacing of 20, the shift is 320 and the content 620 wide.
    const double shift = toWidth + _spacingBetweenViews;
    Rect content = _transformedContent->frame();
    const auto place = [](const std::shared_ptr<TKView>& view, double x) {
        if (view) {
            Rect frame = view->frame();
            frame.origin = {x, 0};
            view->setFrame(frame);
        }
    };
    if (_direction == 1) {
        place(_fromView, shift);
        place(_toView, 0);
        // Moving the content left by the shift cancels the from view's offset, so that view starts
        // at the container's left edge. With the numbers above it sits at 320 inside content that
        // begins at -320.
        content.origin.x -= shift;
    } else {
        place(_fromView, 0);
        place(_toView, shift);
    }
    content.size.width = toWidth + fromWidth + _spacingBetweenViews;
    _transformedContent->setFrame(content);
}

void KSDosidoAnimator::_animateDosidoWithFactoryCompletion(const std::shared_ptr<SWUIAnimationFactory>& factory,
                                                           std::function<void(bool finished)> completion) {
    // Must equal the shift used in _prepareDosido(), or the to view would not stop at the
    // container's left edge. With a shift of 320, direction 1 slides the content by 320 from -320
    // to 0, and direction 2 slides it by -320, bringing in the view placed at 320.
    const double toWidth = _toView ? _toView->frame().width() : 0;
    const double shift = toWidth + _spacingBetweenViews;
    const double translation = _direction == 2 ? -shift : shift;
    // The closure shares ownership of the content view instead of reaching it through the
    // animator.
    const auto content = _transformedContent;
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory, [content, translation] { content->setTransform(AffineTransform::makeTranslation(translation, 0)); },
        std::move(completion));
}

void KSDosidoAnimator::_cleanupDosido() {
    // The flag is set before anything is torn down, so a nested call returns at once. It also
    // trips the assertion against animating again.
    if (std::exchange(_cleanedUp, true)) {
        return;
    }
    _completion = nullptr;
    // The member is emptied before the stepper is invalidated, so code running during the
    // invalidation finds no stepper.
    if (const auto stepper = std::exchange(_stepper, nullptr)) {
        stepper->invalidate();
    }
    // The content view and both swapped views leave the screen along with the container, since
    // they stay its descendants.
    _transformContainer->removeFromSuperview();
}

void KSDosidoAnimator::_addZPositionInOutAnimationWithDuration(TimeInterval duration) const {
    const auto depth = TKKeyframeAnimation::animationWithKeyPath("zPosition");
    // The content sinks to a depth of -100 and returns to 0, so the dip leaves no lasting change
    // in its z position.
    depth->setValues({0.0, -100.0, 0.0});
    depth->setKeyTimes({0.0, 0.5, 1.0});
    depth->setCalculationMode(TKKeyframeCalculationMode::Paced);
    depth->setDuration(duration);
    depth->setTimingFunction(TKMediaTimingFunction::functionWithControlPoints(0.25, 0.1, 0.252, 1.0));
    depth->setRepeatCount(0);
    depth->setAutoreverses(false);
    depth->setFillMode(TKMediaTimingFillMode::Backwards);
    _transformedContent->layer()->addAnimationForKey(depth, kZPositionInOutAnimationKey);
}

void KSDosidoAnimator::_rotateViewIfNecessaryInverted(TKView& view, bool inverted) const {
    switch (_fromOrientation) {
    case TKInterfaceOrientation::PortraitUpsideDown:
        // A half turn looks the same in either direction, so `inverted` makes no difference here.
        view.setTransform(AffineTransform::makeRotation(std::numbers::pi));
        break;
    // Orientation 3 a quarter turn one way, 4 the other.
    case TKInterfaceOrientation::LandscapeRight:
        // `inverted` gives the opposite quarter turn, so a view turned one way and a view inside
        // it turned the other cancel out.
        view.setTransform(AffineTransform::makeRotation(inverted ? -std::numbers::pi / 2 : std::numbers::pi / 2));
        break;
    case TKInterfaceOrientation::LandscapeLeft:
        view.setTransform(AffineTransform::makeRotation(inverted ? std::numbers::pi / 2 : -std::numbers::pi / 2));
        break;
    // Any other orientation leaves the transform the view already has; it is not reset to
    // identity.
    default:
        break;
    }
}
