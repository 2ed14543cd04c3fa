/*
 * Runs the life of one icon animation (prepare, set a fraction, animate, clean up) and leaves the
 * views to the subclass hooks. Requests first pass two checks: an invalidated animator answers
 * them with false, and one whose window was found rotating stores them and replays them as a
 * single animation after the turn. A request that gets through is spread over as many animations
 * as the subclass reports, and a shared counter joins their ends into one completion. A hold on
 * the home screen's rotation is taken in prepare() and released in cleanup() and again in the
 * destructor.
 */
#include "homescreen/KSIconAnimator.h"

#include "base/KSShellServices.h"
#include "base/KSWindow.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSFolderControllerAnimationContext.h"
#include "homescreen/KSFolderView.h"
#include "homescreen/KSHomeScreenRootInterface.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconController.h"
#include "settings/KSIconAnimationSettings.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/LogFormat.h"
#include "foundation/NotificationCenter.h"
#include "sillwork/SWUIAnimationFactory.h"

namespace {

void completeLater(KSIconAnimator::Completion completion, bool finished) {
    // Never back inside the caller's own call.
    DispatchQueue::main()->async([completion = std::move(completion), finished] {
        if (completion) {
            completion(finished);
        }
    });
}

} // namespace

KSIconAnimator::KSIconAnimator(std::shared_ptr<KSFolderController> folderController)
    : _folderController(folderController),
      _animationContext(folderController ? folderController->animationContext() : nullptr) {
    const auto window = _animationContext ? _animationContext->animationWindow() : nullptr;
    // Looked at once, here: a turn that begins after construction does not delay the animator.
    _windowIsRotating = window && window->isRotating();
    if (!_windowIsRotating) {
        return;
    }
    // The animator is not shared yet: the observer reaches it through a
    // pointer that the destructor's removal keeps valid.
    _rotationObserver = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(TKWindowDidRotateNotification), window, nullptr,
        [this](const Notification&) { _windowFinishedRotating(); });
}

KSIconAnimator::~KSIconAnimator() {
    if (_rotationObserver) {
        NotificationCenter::defaultCenter()->removeObserver(_rotationObserver);
    }
    _allowRotationOnMainWindowIfNecessary(true);
    // Waiting requests are answered with false from inside the destructor, so their completions
    // must not reach back to the animator.
    _failPendedAnimationContexts();
}

const std::string& KSIconAnimator::instanceIdentifier() const {
    if (_instanceIdentifier.empty()) {
        _instanceIdentifier = LogFormat::format("<%@:%p>", {className(), this});
    }
    return _instanceIdentifier;
}

std::shared_ptr<SWUIAnimationFactory> KSIconAnimator::centralAnimationFactory() const {
    if (!_settings) {
        return nullptr;
    }
    return SWUIAnimationFactory::factoryWithSettingsAllowingAdditiveAnimations(
        _settings->centralAnimationSettings()->SWAnimationSettings());
}

std::shared_ptr<TKView> KSIconAnimator::referenceView() const {
    const auto controller = folderController();
    return controller ? controller->contentView() : nullptr;
}

void KSIconAnimator::prepare() {
    if (_invalidated || _waitsForRotation()) {
        return;
    }
    _allowRotationOnMainWindowIfNecessary(false);
    _prepareAnimation();
}

void KSIconAnimator::setFraction(double fraction) {
    if (_invalidated || _waitsForRotation()) {
        // Kept for later: after a rotation _windowFinishedRotating() applies the last fraction
        // stored here.
        _fraction = fraction;
        return;
    }
    _setAnimationFraction(fraction);
}

void KSIconAnimator::animateToFraction(double fraction, double delay, Completion completion) {
    if (_invalidated) {
        completeLater(std::move(completion), false);
        return;
    }
    AnimationContext context{fraction, delay, std::move(completion)};
    if (_waitsForRotation()) {
        _pendedAnimationContexts.push_back(std::move(context));
        // Stays up after the rotation itself has ended, until the replay has started, so that
        // requests made in that gap join the queue instead of overtaking it.
        _startAnimationAfterRotationEnds = true;
        return;
    }
    _animateToFractionFromContext(std::move(context));
}

// Folds the waiting requests into one: the last target and delay win, and each waiting completion
// hears the same result. Requests to 1 and then to 0 become one animation to 0 that calls two
// completions.
void KSIconAnimator::_animateToFractionFromPendingContexts() {
    if (_pendedAnimationContexts.empty()) {
        return;
    }
    auto pended = std::exchange(_pendedAnimationContexts, {});
    const double fraction = pended.back().fraction;
    const double delay = pended.back().delay;
    std::vector<Completion> completions;
    for (auto& context : pended) {
        completions.push_back(std::move(context.completion));
    }
    _animateToFractionFromContext({fraction, delay, [completions = std::move(completions)](bool finished) {
                                       for (const auto& completion : completions) {
                                           if (completion) {
                                               completion(finished);
                                           }
                                       }
                                   }});
}

void KSIconAnimator::_windowFinishedRotating() {
    if (_rotationObserver) {
        NotificationCenter::defaultCenter()->removeObserver(_rotationObserver);
        _rotationObserver = nullptr;
    }
    _windowIsRotating = false;
    if (!_startAnimationAfterRotationEnds) {
        return;
    }
    DispatchQueue::main()->async([weakSelf = std::weak_ptr(sharedFromThis<KSIconAnimator>())] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        // Lowered first: while it is up, prepare() and setFraction() would turn back at their wait
        // check.
        self->_startAnimationAfterRotationEnds = false;
        self->prepare();
        self->setFraction(self->_fraction);
        self->_animateToFractionFromPendingContexts();
    });
}

void KSIconAnimator::_failPendedAnimationContexts() {
    for (auto& context : std::exchange(_pendedAnimationContexts, {})) {
        if (context.completion) {
            context.completion(false);
        }
    }
}

// Acts just when the animation runs in the home screen's own window; one in another window leaves
// the icons' rotation alone.
void KSIconAnimator::_allowRotationOnMainWindowIfNecessary(bool allow) const {
    const auto& root = KSShellServices::current().homeScreen().homeScreenRootInterface();
    const auto window = _animationContext ? _animationContext->animationWindow() : nullptr;
    if (root && root->exists() && window && root->homeScreenWindow().get() == window.get()) {
        root->setAllowIconRotationForReason(allow, instanceIdentifier());
    }
}

// A subclass that reports 3 significant animations must end the shared completion three times: the
// counter goes 3, 2, 1, 0, and the last call reports true if none of them said false. Calls after
// that are ignored. With a count of 0 the request succeeds on the next turn of the queue.
void KSIconAnimator::_animateToFractionFromContext(AnimationContext context) {
    const auto count = _numberOfSignificantAnimations();
    if (count == 0) {
        completeLater(std::move(context.completion), true);
        return;
    }
    struct Shared {
        std::size_t remaining;
        bool allFinished = true;
        Completion completion;
    };
    auto shared = std::make_shared<Shared>(Shared{count, true, std::move(context.completion)});
    _animateToFractionAfterDelayWithSharedCompletion(context.fraction, context.delay, [shared](bool finished) {
        if (!finished) {
            shared->allFinished = false;
        }
        if (shared->remaining == 0 || --shared->remaining > 0) {
            return;
        }
        if (auto done = std::exchange(shared->completion, nullptr)) {
            done(shared->allFinished);
        }
    });
}

void KSIconAnimator::_animateToFractionAfterDelayWithSharedCompletion(double, double, Completion) { _animating = true; }

void KSIconAnimator::_cleanupAnimation() {
    _cleanedUp = true;
    _animating = false;
}

void KSIconAnimator::cleanup() {
    // Goes to the hook and not through setFraction(), which would merely store the value once the
    // animator is invalidated.
    _setAnimationFraction(0);
    _cleanupAnimation();
    _allowRotationOnMainWindowIfNecessary(true);
}

void KSIconAnimator::setInvalidated(bool invalidated) {
    if (invalidated == _invalidated) {
        return;
    }
    // Raised before the clean-up, so that a request made by the delegate or by a failing
    // completion is already refused. An animator cleaned up earlier changes the flag and nothing
    // else: no delegate call and no relayout.
    _invalidated = invalidated;
    if (!invalidated || _cleanedUp) {
        return;
    }
    cleanup();
    _failPendedAnimationContexts();
    if (const auto delegate = _delegate.lock()) {
        delegate->iconAnimatorWasInvalidated(*this);
    }
    // Captures nothing, so it does not matter whether the animator still exists when the relayout
    // runs.
    DispatchQueue::main()->async([] {
        if (const auto iconController = KSShellServices::current().homeScreen().iconControllerIfExists()) {
            iconController->relayout();
        }
    });
}
