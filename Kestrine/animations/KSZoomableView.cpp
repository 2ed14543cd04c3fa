/*
 * Reads the depth straight from the layer, and sends changes through the view animation code under
 * the key "zPosition", which the views' _shouldAnimatePropertyWithKey overrides answer for.
 */
#include "animations/KSZoomableView.h"

#include "toolkit/TKLayer.h"
#include "toolkit/TKViewAnimation.h"

double KSZoomableView::zPosition() const {
    return layer()->zPosition();
}

void KSZoomableView::setZPositionOfView(TKView& view, double zPosition) {
    TKViewAnimation::_performViewPropertyChange(
        view, {"zPosition"}, [&view, zPosition] { view.layer()->setZPosition(zPosition); });
}
