#pragma once

#include "toolkit/TKPresentationController.h"

#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"

#include <memory>

class TKView;

// The presentation of a banner in the bulletin window: it covers the whole
// window, lets touches on empty space through, keeps the presenting content
// in place and interactive, and when the window must turn to the banner's
// orientation it turns the presenting content back by the same angle, so
// that what lies behind the banner keeps its size and look. The
// counter-rotation is undone at the end of every presentation and dismissal
// transition.
class KSBulletinWindowPresentationController final : public TKPresentationController {
public:
    KSBulletinWindowPresentationController(std::shared_ptr<TKViewController> presented,
                                           std::shared_ptr<TKViewController> presenting);

    // Radians: portrait 0, upside down π, landscape right π/2, landscape left −π/2.
    static double angleForInterfaceOrientation(TKInterfaceOrientation orientation);

    bool shouldPresentInFullscreen() const override { return true; }
    bool shouldRemovePresentersView() const override { return false; }
    bool _shouldDisableInteractionDuringTransitions() const override { return false; }
    Rect
    _frameForTransitionViewInPresentationSuperview(const std::shared_ptr<TKView>& superview) const override;

    void _adjustOrientationIfNecessaryInWindowForViewControllerPreservingViewController(
        const std::shared_ptr<TKWindow>& window, const std::shared_ptr<TKViewController>& viewController,
        const std::shared_ptr<TKViewController>& preserving) override;
    void presentationTransitionDidEnd(bool completed) override;
    void dismissalTransitionDidEnd(bool completed) override;

    const std::shared_ptr<TKView>& _counterRotatedView() const { return _counterRotatedViewValue; }
    void _setCounterRotatedView(std::shared_ptr<TKView> view) { _counterRotatedViewValue = std::move(view); }
    double counterRotatedAngle() const { return _counterRotatedAngle; }
    const Rect& counterRotatedOriginalBounds() const { return _counterRotatedOriginalBounds; }

private:
    std::shared_ptr<TKView> _counterRotatedViewValue;
    double _counterRotatedAngle = 0;
    Rect _counterRotatedOriginalBounds;

    void _removeCounterRotationIfNecessary();
};
