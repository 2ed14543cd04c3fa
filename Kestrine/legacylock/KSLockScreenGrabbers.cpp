#include "legacylock/KSLockScreenGrabbers.h"

#include "base/KSDeviceClass.h"
#include "legacylock/KSLockScreenScrollView.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSSlideUpAppGrabberView.h"

#include "graphics/TKColor.h"
#include "kestrinefoundation/KSFLockScreenMetrics.h"
#include "kestrineuiservices/KSUIChevronView.h"
#include "toolkit/TKPanGestureRecognizer.h"

#include <algorithm>

using KSLockScreenViewSupport::applyHiddenForRequester;
using KSLockScreenViewSupport::isNearZero;
using KSLockScreenViewSupport::setViewAlphaHidden;

namespace {

double grabberEdgeInset() {
    return KSDeviceIsTablet() ? 7 : 6;
}

} // namespace

KSLockScreenGrabbers::KSLockScreenGrabbers(KSLockScreenView& view, bool vibrancy,
                                           std::function<void()> cornerGrabberAdded)
    : _view(view), _cornerGrabberAdded(std::move(cornerGrabberAdded)) {
    const auto color = vibrancy ? TKColor::blackColor() : TKColor::whiteColor();
    for (auto* grabber : {&_topGrabberView, &_bottomGrabberView}) {
        *grabber = std::make_shared<KSUIChevronView>(color);
        (*grabber)->setState(0);
        (*grabber)->sizeToFit();
        _view.foregroundView()->addSubview(*grabber);
    }
}

void KSLockScreenGrabbers::setCameraGrabberView(std::shared_ptr<KSSlideUpAppGrabberView> view) {
    _replaceCornerGrabber(_cameraGrabberView, std::move(view), _cameraHidden);
}

void KSLockScreenGrabbers::setBottomLeftGrabberView(std::shared_ptr<KSSlideUpAppGrabberView> view) {
    _replaceCornerGrabber(_bottomLeftGrabberView, std::move(view), _bottomLeftHidden);
    _view.setNeedsLayout();
    _view.setNeedsDisplay();
}

void KSLockScreenGrabbers::_replaceCornerGrabber(std::shared_ptr<KSSlideUpAppGrabberView>& slot,
                                                 std::shared_ptr<KSSlideUpAppGrabberView> view,
                                                 const KSLockScreenViewSupport::RequesterSet& hidden) {
    if (slot)
        slot->removeFromSuperview();
    slot = std::move(view);
    if (!slot)
        return;
    // A drag that starts on a grabber belongs to the grabber, never to the pages.
    const auto pan = _view.scrollView()->panGestureRecognizer();
    for (const auto& recognizer : slot->gestureRecognizers())
        pan->requireGestureRecognizerToFail(recognizer);
    _view.lockHUDView()->addSubview(slot);
    _cornerGrabberAdded();
    setViewAlphaHidden(slot, !hidden.empty());
}

void KSLockScreenGrabbers::setTopGrabberHiddenForRequester(bool hidden, const std::string& requester) {
    applyHiddenForRequester(_topHidden, hidden, requester,
                            [this](bool h) { setViewAlphaHidden(_topGrabberView, h); });
}

void KSLockScreenGrabbers::setBottomGrabberHiddenForRequester(bool hidden, const std::string& requester) {
    applyHiddenForRequester(_bottomHidden, hidden, requester,
                            [this](bool h) { setViewAlphaHidden(_bottomGrabberView, h); });
}

void KSLockScreenGrabbers::setTopBottomGrabbersHiddenForRequester(bool hidden, const std::string& requester) {
    setTopGrabberHiddenForRequester(hidden, requester);
    setBottomGrabberHiddenForRequester(hidden, requester);
}

void KSLockScreenGrabbers::setCameraGrabberHiddenForRequester(bool hidden, const std::string& requester) {
    applyHiddenForRequester(_cameraHidden, hidden, requester,
                            [this](bool h) { setViewAlphaHidden(_cameraGrabberView, h); });
}

void KSLockScreenGrabbers::setBottomLeftGrabberHiddenForRequester(bool hidden, const std::string& requester) {
    applyHiddenForRequester(_bottomLeftHidden, hidden, requester,
                            [this](bool h) { setViewAlphaHidden(_bottomLeftGrabberView, h); });
}

bool KSLockScreenGrabbers::isTopGrabberHidden() const {
    return isNearZero(_topGrabberView->alpha());
}

bool KSLockScreenGrabbers::isBottomGrabberHidden() const {
    return isNearZero(_bottomGrabberView->alpha());
}

bool KSLockScreenGrabbers::isCameraGrabberHidden() const {
    return !_cameraGrabberView || isNearZero(_cameraGrabberView->alpha());
}

bool KSLockScreenGrabbers::isBottomLeftGrabberHidden() const {
    return !_bottomLeftGrabberView || isNearZero(_bottomLeftGrabberView->alpha());
}

void KSLockScreenGrabbers::invalidateGrabberOrigins() {
    _setGrabberOrigins = false;
    _view.setNeedsLayout();
}

double KSLockScreenGrabbers::_topGrabberYOriginForPercentScrolled(double percentage) const {
    return grabberEdgeInset() - kGrabberSpread * percentage;
}

double KSLockScreenGrabbers::bottomGrabberYOriginForPercentScrolled(double percentage) const {
    return _view.lockContentView()->bounds().maxY() - _bottomGrabberView->frame().size.height -
           grabberEdgeInset() + kGrabberSpread * percentage;
}

bool KSLockScreenGrabbers::layoutChevronsForPercentScrolled(double percentage) {
    bool changed = _layoutChevronAtTopPercentScrolled(_bottomGrabberView, false, percentage);
    changed = _layoutChevronAtTopPercentScrolled(_topGrabberView, true, percentage) || changed;
    if (!_setGrabberOrigins && !_view.bounds().isEmpty()) {
        _topGrabberOriginalOriginY = _topGrabberYOriginForPercentScrolled(0);
        _bottomGrabberOriginalOriginY = bottomGrabberYOriginForPercentScrolled(0);
        _setGrabberOrigins = true;
    }
    return changed;
}

bool KSLockScreenGrabbers::_layoutChevronAtTopPercentScrolled(const std::shared_ptr<KSUIChevronView>& grabber,
                                                              bool atTop, double percentage) {
    if (!grabber || (atTop && _view.relinquishedGeometry().isRelinquishingTopGrabberGeometry()))
        return false;
    Rect frame = grabber->frame();
    frame.origin.y = atTop ? _topGrabberYOriginForPercentScrolled(percentage)
                           : bottomGrabberYOriginForPercentScrolled(percentage);
    frame = KSLockScreenViewSupport::centeredHorizontally(frame, _view.foregroundView()->bounds());
    if (frame == grabber->frame())
        return false;
    grabber->setFrame(frame);
    return true;
}

void KSLockScreenGrabbers::adjustTopAndBottomGrabbersForPercentScrolled(double percentage) {
    const double d = std::max(kGrabberSpread * percentage, 0.0);
    Rect top = _topGrabberView->frame();
    top.origin.y = _topGrabberOriginalOriginY - d;
    _topGrabberView->setFrame(top);
    Rect bottom = _bottomGrabberView->frame();
    bottom.origin.y = _bottomGrabberOriginalOriginY + d;
    _bottomGrabberView->setFrame(bottom);
}

bool KSLockScreenGrabbers::layoutCornerGrabbers() {
    const bool camera = _layoutCornerGrabber(_cameraGrabberView, true);
    return _layoutCornerGrabber(_bottomLeftGrabberView, false) || camera;
}

bool KSLockScreenGrabbers::_layoutCornerGrabber(const std::shared_ptr<KSSlideUpAppGrabberView>& grabber,
                                                bool trailing) {
    if (!grabber)
        return false;
    const Size content = _view.lockContentView()->bounds().size;
    const Size size = grabber->frame().size;
    const double inset = KSFLockScreenMetrics::slideUpGrabberInset();
    const bool right = trailing != _view.isLayoutRightToLeft();
    const Rect frame = Rect::make(right ? content.width - size.width - inset : inset,
                                  content.height - size.height - inset, size.width, size.height);
    if (frame == grabber->frame())
        return false;
    grabber->setFrame(frame);
    return true;
}
