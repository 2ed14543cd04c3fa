#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <memory>

class TKView;
class TKViewController;
class TKWindow;

// How one presentation of a view controller is laid out: whether it covers
// the screen, whether the presenter's view stays, whether the user may touch
// during its transitions, and where the transition's view goes. The animation
// controller of the presentation asks it at the start of the presentation to
// turn the window to the presented controller's orientation, and tells it
// when the presentation and the dismissal transitions end. The defaults are
// those of a plain full-screen presentation.
class TKPresentationController : public Object {
public:
    TKPresentationController(std::shared_ptr<TKViewController> presented,
                             std::shared_ptr<TKViewController> presenting)
        : _presentedViewController(presented), _presentingViewController(presenting) {}

    // Both are held weakly: the presented controller keeps its presentation controller.
    std::shared_ptr<TKViewController> presentedViewController() const {
        return _presentedViewController.lock();
    }
    std::shared_ptr<TKViewController> presentingViewController() const {
        return _presentingViewController.lock();
    }

    virtual bool shouldPresentInFullscreen() const { return true; }
    virtual bool shouldRemovePresentersView() const { return true; }
    virtual bool _shouldDisableInteractionDuringTransitions() const { return true; }
    virtual Rect
    _frameForTransitionViewInPresentationSuperview(const std::shared_ptr<TKView>& superview) const;

    // Touches that land on the presentation's container view itself pass
    // through to what lies below.
    bool _containerIgnoresDirectTouchEvents() const { return _ignoresDirectTouchEvents; }
    void _setContainerIgnoresDirectTouchEvents(bool ignores) { _ignoresDirectTouchEvents = ignores; }

    // Turns `window` for `viewController` while the look of `preserving`
    // stays; nothing by default.
    virtual void _adjustOrientationIfNecessaryInWindowForViewControllerPreservingViewController(
        const std::shared_ptr<TKWindow>& window, const std::shared_ptr<TKViewController>& viewController,
        const std::shared_ptr<TKViewController>& preserving) {
        (void)window;
        (void)viewController;
        (void)preserving;
    }
    virtual void presentationTransitionDidEnd(bool completed) { (void)completed; }
    virtual void dismissalTransitionDidEnd(bool completed) { (void)completed; }

private:
    std::weak_ptr<TKViewController> _presentedViewController;
    std::weak_ptr<TKViewController> _presentingViewController;
    bool _ignoresDirectTouchEvents = false;
};
