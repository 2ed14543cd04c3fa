/*
 * Gives the transition's view the superview's whole bounds, or a default Rect without one.
 */
#include "toolkit/TKPresentationController.h"

#include "toolkit/TKView.h"

Rect TKPresentationController::_frameForTransitionViewInPresentationSuperview(
    const std::shared_ptr<TKView>& superview) const {
    return superview ? superview->bounds() : Rect();
}
