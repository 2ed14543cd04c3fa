/*
 * Drives an icon animation by a fraction, either set directly or animated to, over the content of
 * a folder controller. The public calls check for invalidation and then hand over to the
 * underscored steps that do the work. Several animations may run for one request, and their
 * callbacks are gathered into a single completion. Invalidating cleans up once, tells the delegate
 * and asks for a relayout of the icons.
 */
#include "search/KSIconAnimator.h"

#include "homescreen/KSFolderController.h"
#include "homescreen/KSFolderView.h"
#include "homescreen/KSIconController.h"
#include "settings/KSIconAnimationSettings.h"

#include "dispatch/DispatchQueue.h"
#include "sillwork/SWUIAnimationFactory.h"

KSIconAnimator::KSIconAnimator(std::shared_ptr<KSFolderController> folderController)
    : _folderController(std::move(folderController)) {}

std::shared_ptr<SWUIAnimationFactory> KSIconAnimator::centralAnimationFactory() const {
    if (!_settings) {
        return nullptr;
    }
    return SWUIAnimationFactory::factoryWithSettings(_settings->centralAnimationSettings()->SWAnimationSettings());
}

std::shared_ptr<TKView> KSIconAnimator::referenceView() const {
    return _folderController ? _folderController->contentView() : nullptr;
}

void KSIconAnimator::prepare() {
    if (_invalidated) {
        return;
    }
    _prepareAnimation();
}

void KSIconAnimator::setFraction(double fraction) {
    // Once invalidated, the fraction is just remembered and no view is touched.
    if (_invalidated) {
        _fraction = fraction;
        return;
    }
    _setAnimationFraction(fraction);
}

void KSIconAnimator::animateToFraction(double fraction, double delay, Completion completion) {
    if (_invalidated) {
        // Never back inside the caller's own call.
        DispatchQueue::main()->async([completion = std::move(completion)] {
            if (completion) {
                completion(false);
            }
        });
        return;
    }
    const auto count = _numberOfSignificantAnimations();
    if (count == 0) {
        // With nothing to animate the request counts as finished, but the completion still arrives
        // on a later turn of the main queue, as it does after invalidation.
        DispatchQueue::main()->async([completion = std::move(completion)] {
            if (completion) {
                completion(true);
            }
        });
        return;
    }
    struct Shared {
        std::size_t remaining;
        bool allFinished = true;
        Completion completion;
    };
    // With a count of 3 and one callback reporting false, the first two calls only count down and
    // the third calls the completion with false.
    auto shared = std::make_shared<Shared>(Shared{count, true, std::move(completion)});
    _animateToFractionAfterDelayWithSharedCompletion(fraction, delay, [shared](bool finished) {
        if (!finished) {
            shared->allFinished = false;
        }
        // The count is unsigned, so a callback beyond the expected number has to be stopped at 0
        // before the decrement wraps it round.
        if (shared->remaining == 0 || --shared->remaining > 0) {
            return;
        }
        // The completion is moved out before it is called, so it cannot run twice and what it
        // captured is freed afterwards.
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
    // Uses the inner step because setFraction would merely store the value when setInvalidated
    // calls this, the flag being set by then.
    _setAnimationFraction(0);
    _cleanupAnimation();
}

void KSIconAnimator::setInvalidated(bool invalidated) {
    if (invalidated == _invalidated) {
        return;
    }
    _invalidated = invalidated;
    // An animator that was already cleaned up is marked invalid quietly, with no call to the
    // delegate and no relayout.
    if (!invalidated || _cleanedUp) {
        return;
    }
    cleanup();
    if (const auto delegate = _delegate.lock()) {
        delegate->iconAnimatorWasInvalidated(*this);
    }
    // The closure captures nothing from the animator, so it may run after the animator is gone,
    // and it does not create an icon controller just to lay it out.
    DispatchQueue::main()->async([] {
        if (const auto iconController = KSIconController::sharedInstanceIfExists()) {
            iconController->relayout();
        }
    });
}
