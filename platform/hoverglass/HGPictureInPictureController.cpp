/*
 * Runs the life of one floating video, with a set _viewController as the single sign that a video
 * floats. A start sets it, tells the delegate, and then animates in the content container if the
 * delegate attached one. A stop animates first and lets the view controller go in the completion;
 * without a container, both finish at once. Stopping and removing the active application both end
 * in _destroyViewController(), which tells the delegate.
 */
#include "hoverglass/HGPictureInPictureController.h"

#include "hoverglass/HGPictureInPictureApplication.h"
#include "hoverglass/HGPictureInPictureContentContainer.h"
#include "hoverglass/HGPictureInPictureControllerDelegate.h"
#include "hoverglass/HGPictureInPictureViewController.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWPlatform.h"

#include <algorithm>

bool HGPictureInPictureController::isPictureInPictureSupported() {
    return SWPlatform::sharedInstance()->deviceClass() == 2;
}

void HGPictureInPictureController::addPictureInPictureApplication(
    const std::shared_ptr<const HGPictureInPictureApplication>& application) {
    KS_PARAMETER_ASSERT(application != nullptr);
    // The process identifier is the key: a second record for process 42 takes the first one's
    // position in the list. A video already floating keeps the record it was started with.
    const auto same = std::find_if(_applications.begin(), _applications.end(), [&](const auto& known) {
        return known->processIdentifier() == application->processIdentifier();
    });
    if (same != _applications.end()) {
        *same = application;
    } else {
        _applications.push_back(application);
    }
}

void HGPictureInPictureController::removePictureInPictureApplicationWithProcessIdentifier(
    std::int32_t processIdentifier) {
    // The video is let go while its record is still listed, so the delegate can look the
    // application up during the call. This path runs no stop animation.
    const auto active = activePictureInPictureApplication();
    if (active && active->processIdentifier() == processIdentifier) {
        _destroyViewController();
    }
    std::erase_if(_applications,
                  [&](const auto& known) { return known->processIdentifier() == processIdentifier; });
}

std::shared_ptr<const HGPictureInPictureApplication>
HGPictureInPictureController::activePictureInPictureApplication() const {
    return _viewController ? _viewController->application() : nullptr;
}

bool HGPictureInPictureController::shouldStartPictureInPictureForApplicationEnteringBackground(
    const std::shared_ptr<const HGPictureInPictureApplication>& application) const {
    return application && application->startsAutomatically() && !_viewController && !_interrupted;
}

void HGPictureInPictureController::
    startPictureInPictureForApplicationEnteringBackgroundAnimatedCompletionHandler(
        const std::shared_ptr<const HGPictureInPictureApplication>& application, bool animated,
        StartCompletion completion) {
    // The checks run in order and the first that fails names the reason, so a null application
    // during an interruption reports NoApplication. startsAutomatically() is not asked here.
    const auto refuse = [&](HGPictureInPictureErrorCode code) {
        if (completion)
            completion(false, code);
    };
    if (!application)
        return refuse(HGPictureInPictureErrorCode::NoApplication);
    if (_viewController)
        return refuse(HGPictureInPictureErrorCode::AlreadyActive);
    if (_interrupted)
        return refuse(HGPictureInPictureErrorCode::Interrupted);

    // Set before the delegate is told, so that isPictureInPictureActive() already answers true
    // there and a nested start is refused. The local copy keeps the view controller alive if the
    // delegate stops the video within that call.
    _viewController = std::make_shared<HGPictureInPictureViewController>(application);
    const auto viewController = _viewController;
    if (const auto host = delegate()) {
        host->pictureInPictureControllerDidCreatePictureInPictureViewController(*this, viewController);
    }
    // Read only after the delegate's call, which is its chance to attach a container.
    const auto container = viewController->contentContainer();
    if (!container) {
        if (completion)
            completion(true, std::nullopt);
        return;
    }
    // Captured by value because the container may call this after the method has returned; the
    // copy also keeps the container alive until then.
    const auto perform = [container, completion] {
        container->performStartAnimationWithAnimationHandlerCompletionHandler([] {},
                                                                              [completion](bool) {
                                                                                  if (completion)
                                                                                      completion(
                                                                                          true, std::nullopt);
                                                                              });
    };
    if (animated) {
        container->prepareStartAnimationWithInitialLayerFrameCompletionHandler(kDefaultInitialFrame, perform);
    } else {
        perform();
    }
}

void HGPictureInPictureController::stopPictureInPicture(const Rect& finalFrame) {
    if (!_viewController)
        return;
    const auto container = _viewController->contentContainer();
    if (!container) {
        _destroyViewController();
        return;
    }
    // Weak, because the animation may outlast both the controller and the video. Until the
    // completion runs, _viewController stays set and a new start is refused as AlreadyActive.
    const std::weak_ptr<HGPictureInPictureViewController> stopping = _viewController;
    const std::weak_ptr<HGPictureInPictureController> weakSelf =
        sharedFromThis<HGPictureInPictureController>();
    container->performStopAnimationWithFinalLayerFrameAnimationHandlerCompletionHandler(
        finalFrame, [] {},
        [weakSelf, stopping](bool) {
            const auto self = weakSelf.lock();
            // If the first video was removed and a second started meanwhile, the late completion
            // leaves the second alone. The null test matters too: an expired reference would equal
            // an empty _viewController.
            if (self && self->_viewController && self->_viewController == stopping.lock()) {
                self->_destroyViewController();
            }
        });
}

void HGPictureInPictureController::_destroyViewController() {
    // Emptied before the delegate is told, so that the delegate sees nothing floating and can
    // start another video from the call; the local reference keeps the old one alive until it
    // returns.
    const auto viewController = std::move(_viewController);
    _viewController = nullptr;
    if (const auto host = delegate()) {
        host->pictureInPictureControllerWillDestroyPictureInPictureViewController(*this, viewController);
    }
}
