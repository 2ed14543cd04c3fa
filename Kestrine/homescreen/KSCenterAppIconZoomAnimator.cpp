/*
 * Adds a full-screen view to the centre zoom by keeping it in a container that moves in depth. The
 * base class runs first in every shared step except cleanup, because its zoom view supplies the
 * perspective and the coordinates used here. One zoom fraction then drives the container's depth,
 * shift and alpha, either set at once or animated. Cleanup undoes the depth and shift and takes
 * the container out before the base drops its zoom view.
 */
#include "homescreen/KSCenterAppIconZoomAnimator.h"

#include "animations/KSZoomableView.h"
#include "homescreen/KSIconAnimationFactory.h"
#include "settings/KSCenterZoomSettings.h"

#include "sillwork/SWFloat.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKViewAnimation.h"

#include <algorithm>

KSCenterAppIconZoomAnimator::KSCenterAppIconZoomAnimator(std::shared_ptr<KSFolderController> folderController,
                                                         std::shared_ptr<TKView> appView)
    : KSCenterIconZoomAnimator(std::move(folderController)) {
    // The frame is read before the view is moved to the container's origin below; afterwards it
    // would no longer tell where the view belongs on screen.
    if (appView)
        _destinationFrame = appView->frame();
    _appView = std::make_shared<KSZoomableView>(_destinationFrame);
    if (appView) {
        appView->setFrame({{0, 0}, _destinationFrame.size});
        _appView->addSubview(appView);
    }
}

std::shared_ptr<KSCenterAppZoomSettings> KSCenterAppIconZoomAnimator::appSettings() const {
    return std::dynamic_pointer_cast<KSCenterAppZoomSettings>(settings());
}

// Inverts the perspective formula scale = d / (d - z), where d is the perspective distance. Scale
// 1 gives depth 0, 0.5 gives -d, and the default 0.01 gives -99d. The scale must not be 0, which
// has no finite depth.
double KSCenterAppIconZoomAnimator::depthForScale(double scale) {
    return kPerspectiveDistance * (1 - 1 / scale);
}

Point KSCenterAppIconZoomAnimator::cameraPosition() const {
    const auto reference = referenceView();
    const Point center{_destinationFrame.midX(), _destinationFrame.midY()};
    return reference && zoomView() ? reference->convertPointToView(center, zoomView()) : center;
}

void KSCenterAppIconZoomAnimator::_prepareAnimation() {
    _appView->setHidden(false);
    KSCenterIconZoomAnimator::_prepareAnimation();
    const auto reference = referenceView();
    const auto& zoom = zoomView();
    if (!reference || !zoom)
        return;
    const Rect referenceBounds = reference->bounds();
    const Point referenceCenter{referenceBounds.midX(), referenceBounds.midY()};
    const auto settings = appSettings();
    // Below the icons, the container shares the base's zoom view and its perspective; index 0 puts
    // it behind the icon views already there. No separate perspective view is made, so hints leave
    // the application alone.
    if (settings && settings->appViewBelowIcons()) {
        _appView->setCenter(reference->convertPointToView(referenceCenter, zoom));
        zoom->insertSubviewAtIndex(_appView, 0);
        return;
    }
    // Above the icons, the container needs a perspective view of its own. It copies the zoom
    // view's frame, sublayer transform and anchor point, so that both shrink towards the same
    // vanishing point.
    _appZoomView = std::make_shared<TKView>(zoom->convertRectToView(zoom->bounds(), reference));
    _appZoomView->layer()->setSublayerTransform(zoom->layer()->sublayerTransform());
    _appZoomView->layer()->setAnchorPointKeepingFrame(zoom->layer()->anchorPoint());
    _appView->setCenter(referenceCenter);
    _appZoomView->addSubview(_appView);
    reference->addSubview(_appZoomView);
}

void KSCenterAppIconZoomAnimator::_zoomAppForZoomFraction(double fraction) {
    // Depth is linear in the fraction but the visible scale is not: with the default scale,
    // fraction 0.5 gives -49.5d, which shows at about 0.02, so nearly all the growth comes near
    // the end.
    _appView->setZPosition((1 - fraction) * depthForScale(_distantScale));
    const Point camera = cameraPosition();
    const Point center = _appView->center();
    _appView->setTransform(
        AffineTransform::makeTranslation(fraction * (camera.x - center.x), fraction * (camera.y - center.y)));
}

void KSCenterAppIconZoomAnimator::_fadeAppForZoomFraction(double fraction) {
    _appView->setAlpha(fraction);
}

void KSCenterAppIconZoomAnimator::_setAnimationFraction(double fraction) {
    KSCenterIconZoomAnimator::_setAnimationFraction(fraction);
    _zoomAppForZoomFraction(fraction);
    _fadeAppForZoomFraction(fraction);
}

// The one added is the application's zoom, which reports to the completion; its fade passes none
// and is not counted.
std::size_t KSCenterAppIconZoomAnimator::_numberOfSignificantAnimations() const {
    return KSCenterIconZoomAnimator::_numberOfSignificantAnimations() + 1;
}

// A positive head start delays the icons and a negative one delays the application: 0.2 makes the
// icons wait 0.2, while -0.2 makes the application wait 0.2. At most one of the two delays is
// above zero.
double KSCenterAppIconZoomAnimator::_iconZoomDelay() const {
    const auto settings = appSettings();
    return settings ? std::max(settings->appHeadStart(), 0.0) : 0;
}

double KSCenterAppIconZoomAnimator::_appZoomDelay() const {
    const auto settings = appSettings();
    return settings && settings->appHeadStart() < 0 ? -settings->appHeadStart() : 0;
}

void KSCenterAppIconZoomAnimator::_performAnimationToFraction(
    double fraction, const std::shared_ptr<KSAnimationSettings>& settings, double delay,
    bool alreadyAnimating, Completion completion) {
    KSCenterIconZoomAnimator::_performAnimationToFraction(fraction, settings, delay, alreadyAnimating,
                                                          completion);
    const double appDelay = _appZoomDelay() + delay;
    SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        KSIconAdditiveAnimationFactoryForSettings(settings), appDelay,
        alreadyAnimating ? TKViewAnimationOptionBeginFromCurrentState : 0,
        [this, fraction] { _zoomAppForZoomFraction(fraction); }, completion);
    // Only a run to either end fades the view; on the way to a fraction in between, the alpha
    // stays as it was.
    if (!SWFloatIsZero(fraction) && !SWFloatIsOne(fraction))
        return;
    const auto app = appSettings();
    SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        KSIconAdditiveAnimationFactoryForSettings(app ? app->appFadeSettings() : nullptr), appDelay, 0,
        [this, fraction] { _fadeAppForZoomFraction(fraction); }, nullptr);
}

void KSCenterAppIconZoomAnimator::hintToFraction(double fraction) {
    KSCenterIconZoomAnimator::hintToFraction(fraction);
    if (!_appZoomView)
        return;
    // A hint scales the whole perspective view flat instead of changing depth: with the default
    // distant scale, fraction 0.9 gives 0.01 + 0.99 * 0.9 = 0.901.
    const double scale = _distantScale + (1 - _distantScale) * fraction;
    _appZoomView->setTransform(AffineTransform::makeScale(scale, scale));
}

void KSCenterAppIconZoomAnimator::_cleanupAnimation() {
    _appView->setTransform(AffineTransform());
    _appView->setZPosition(0);
    _appView->removeFromSuperview();
    if (_appZoomView) {
        _appZoomView->removeFromSuperview();
        _appZoomView = nullptr;
    }
    KSCenterIconZoomAnimator::_cleanupAnimation();
}
