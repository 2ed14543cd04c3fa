/*
 * Holds what the library and the host share about one floating video, and tells the container when
 * the preferred size changes. The size starts as the application's video size and later goes
 * through setPreferredContentSize(). Animations are static and touch none of this state.
 */
#include "hoverglass/HGPictureInPictureViewController.h"

#include "hoverglass/HGPictureInPictureApplication.h"
#include "hoverglass/HGPictureInPictureContentContainer.h"

#include "graphics/TKColor.h"
#include "toolkit/TKView.h"

// The size is read from the member, since the parameter has been moved from; this needs
// _application to stay declared before _preferredContentSize. A null application gives a default
// Size.
HGPictureInPictureViewController::HGPictureInPictureViewController(
    std::shared_ptr<const HGPictureInPictureApplication> application)
    : _application(std::move(application)),
      _preferredContentSize(_application ? _application->videoSize() : Size{}) {}

void HGPictureInPictureViewController::loadView() {
    TKViewController::loadView();
    view()->setBackgroundColor(TKColor::blackColor());
}

void HGPictureInPictureViewController::setPreferredContentSize(const Size& size) {
    // An equal size stops here, so the container hears of real changes only. The new size is
    // stored before the call, ready for a container that reads it back.
    if (size == _preferredContentSize)
        return;
    _preferredContentSize = size;
    if (const auto container = contentContainer()) {
        container->preferredContentSizeDidChangeForPictureInPictureViewController();
    }
}

void HGPictureInPictureViewController::setStashStateAnimated(bool stashed, bool) {
    _stashed = stashed;
}

void HGPictureInPictureViewController::animateViewWithAnimationTypeInitialSpringVelocityAnimationsCompletion(
    long type, double initialSpringVelocity, const std::function<void()>& animations,
    std::function<void(bool finished)> completion) {
    // Any type other than 1 gets the plain animation, which ignores initialSpringVelocity.
    if (type == 1) {
        TKView::
            animateWithDurationDelayUsingSpringWithDampingInitialSpringVelocityOptionsAnimationsCompletion(
                kSpringAnimationDuration, 0, 1, initialSpringVelocity, 0, animations, std::move(completion));
        return;
    }
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(kAnimationDuration, 0, 0, animations,
                                                                std::move(completion));
}
