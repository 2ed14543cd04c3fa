/*
 * Places the content around slide to unlock on the older lock screen's page and swaps its views in
 * and out. A setter takes the previous view out, stores the new one and, unless it is null, adds
 * it and gives it its first look. Hiding works through a set of requesters for the status text,
 * the logout button and the device information: an empty set means shown, and a view handed in
 * later starts from the same set. Frames come in two passes, layoutDateView and then
 * layoutAroundSlideToUnlock, because the timer reads the date's frame.
 */
#include "legacylock/KSLockScreenHUDContent.h"

#include "legacylock/KSLockScreenBatteryChargingView.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "legacylock/KSLockScreenTimerView.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewDelegate.h"
#include "legacylock/KSSlideUpAppGrabberView.h"

#include "kestrinefoundation/KSFLockScreenMetrics.h"
#include "kestrineuiservices/KSUIVibrantButton.h"
#include "toolkit/TKLegibilitySettings.h"

#include <algorithm>

using KSLockScreenViewSupport::applyHiddenForRequester;
using KSLockScreenViewSupport::centeredHorizontally;
using KSLockScreenViewSupport::setViewAlphaHidden;

KSLockScreenHUDContent::KSLockScreenHUDContent(
    KSLockScreenView& view, std::function<double(std::int64_t style)> logoutButtonStrengthForStyle)
    : _view(view), _logoutButtonStrengthForStyle(std::move(logoutButtonStrengthForStyle)) {}

void KSLockScreenHUDContent::setDateView(std::shared_ptr<KSLockScreenDateView> view) {
    if (_dateView)
        _dateView->removeFromSuperview();
    _dateView = std::move(view);
    if (!_dateView)
        return;
    // The date is a sibling above the HUD view; the other content goes inside the HUD view.
    _view.lockView()->insertSubviewAboveSubview(_dateView, _view.lockHUDView());
    layoutDateView();
    const auto& settings = _view.legibilitySettings();
    // With the underlay overridden, the date's settings carry just the style and the content
    // colour, in an object of its own, so it does not share the page's.
    if (_view.isContentUnderlayOverridden()) {
        _dateView->setLegibilitySettings(
            std::make_shared<const TKLegibilitySettings>(settings->style(), settings->contentColor()));
    } else {
        _dateView->setLegibilitySettings(settings);
    }
}

void KSLockScreenHUDContent::setStatusTextView(std::shared_ptr<TKView> view) {
    if (_statusTextView)
        _statusTextView->removeFromSuperview();
    _statusTextView = std::move(view);
    if (!_statusTextView)
        return;
    _view.lockHUDView()->addSubview(_statusTextView);
    // With no requester the alpha is 0.6; a single remaining requester makes it 0.
    _statusTextView->setAlpha(_statusTextHidden.empty() ? kShownStatusTextAlpha : 0);
}

void KSLockScreenHUDContent::setDeviceInformationTextView(std::shared_ptr<TKView> view) {
    if (_deviceInformationTextView)
        _deviceInformationTextView->removeFromSuperview();
    _deviceInformationTextView = std::move(view);
    if (!_deviceInformationTextView)
        return;
    const auto& hud = _view.lockHUDView();
    hud->addSubview(_deviceInformationTextView);
    // At the back, it does not cover the other HUD content where they overlap.
    hud->sendSubviewToBack(_deviceInformationTextView);
    _deviceInformationTextView->sizeToFit();
    setViewAlphaHidden(_deviceInformationTextView, !_deviceInformationTextHidden.empty());
}

void KSLockScreenHUDContent::setTimerView(std::shared_ptr<KSLockScreenTimerView> view) {
    if (_timerView)
        _timerView->removeFromSuperview();
    _timerView = std::move(view);
    if (_timerView) {
        _view.lockHUDView()->addSubview(_timerView);
        // Sized here because _layoutTimerView moves the timer but keeps the size it finds.
        _timerView->sizeToFit();
        _timerView->setLegibilitySettings(_view.legibilitySettings());
    }
    _view.setNeedsLayout();
    _view.setNeedsDisplay();
}

void KSLockScreenHUDContent::setBatteryChargingView(std::shared_ptr<KSLockScreenBatteryChargingView> view) {
    // Handing in the same view, or null twice, leaves the view tree alone and asks for no new
    // layout.
    if (_batteryChargingView == view)
        return;
    if (_batteryChargingView)
        _batteryChargingView->removeFromSuperview();
    _batteryChargingView = std::move(view);
    if (_batteryChargingView) {
        _view.lockHUDView()->addSubview(_batteryChargingView);
        _batteryChargingView->setLegibilitySettings(_view.legibilitySettings());
    }
    _view.setNeedsLayout();
    _view.setNeedsDisplay();
}

void KSLockScreenHUDContent::setLogoutButtonView(std::shared_ptr<KSUIVibrantButton> view) {
    if (_logoutButtonView)
        _logoutButtonView->removeFromSuperview();
    _logoutButtonView = std::move(view);
    if (_logoutButtonView) {
        const auto& settings = _view.legibilitySettings();
        _view.lockHUDView()->addSubview(_logoutButtonView);
        _logoutButtonView->sizeToFit();
        _logoutButtonView->setLegibilitySettings(settings);
        // The strength follows the legibility style, so the settings must already be set when a
        // button is handed in.
        _logoutButtonView->setStrength(_logoutButtonStrengthForStyle(settings->style()));
        setViewAlphaHidden(_logoutButtonView, !_logoutButtonHidden.empty());
    }
    _view.setNeedsLayout();
    _view.setNeedsDisplay();
}

void KSLockScreenHUDContent::setStatusTextHiddenForRequester(bool hidden, const std::string& requester) {
    applyHiddenForRequester(_statusTextHidden, hidden, requester, [this](bool h) {
        // The shown alpha is passed along so that the text comes back at 0.6.
        setViewAlphaHidden(_statusTextView, h, kShownStatusTextAlpha);
    });
}

void KSLockScreenHUDContent::setLogoutButtonHiddenForRequester(bool hidden, const std::string& requester) {
    applyHiddenForRequester(_logoutButtonHidden, hidden, requester,
                            [this](bool h) { setViewAlphaHidden(_logoutButtonView, h); });
}

void KSLockScreenHUDContent::setDeviceInformationTextHiddenForRequester(bool hidden,
                                                                        const std::string& requester) {
    applyHiddenForRequester(_deviceInformationTextHidden, hidden, requester,
                            [this](bool h) { setViewAlphaHidden(_deviceInformationTextView, h); });
}

void KSLockScreenHUDContent::layoutDateView() {
    // While the date's geometry is relinquished, its frame is left as it stands.
    if (!_dateView || _view.relinquishedGeometry().isRelinquishingDateViewGeometry())
        return;
    _dateView->layoutIfNeeded();
    // Puts the time's baseline, not the view's top, on the metric: with a baseline at 140 and an
    // offset of 90, y is 50.
    const double y = KSFLockScreenMetrics::dateViewBaselineY() - _dateView->timeBaselineOffsetFromOrigin();
    _dateView->setFrame(
        Rect::make(0, y, _view.lockHUDView()->bounds().size.width, KSLockScreenDateView::defaultHeight()));
}

// The device information goes last, since it reads the frames that the status text and the logout
// button get here.
void KSLockScreenHUDContent::layoutAroundSlideToUnlock() {
    _layoutTimerView();
    _layoutStatusTextView();
    _layoutBatteryChargingView();
    _layoutLogoutButtonView();
    _layoutDeviceInformationTextView();
}

void KSLockScreenHUDContent::_layoutTimerView() {
    if (!_timerView)
        return;
    _timerView->updateTimerLabel();
    Rect frame = centeredHorizontally(_timerView->frame(), _view.lockHUDView()->bounds());
    if (_dateView) {
        // Puts the timer's text on the date's subtitle baseline. With the date at 50, its subtitle
        // baseline at 120, and a timer 30 high whose baseline is 6 above its bottom, y is 50 + 120
        // + 6 - 30 = 146. Without a date the timer keeps its y.
        frame.origin.y = _dateView->frame().origin.y + _dateView->subtitleBaselineOffsetFromOrigin() +
                         _timerView->baselineOffsetFromBottom() - frame.size.height;
    }
    _timerView->setFrame(frame);
}

void KSLockScreenHUDContent::_layoutStatusTextView() {
    if (!_statusTextView)
        return;
    Rect frame = centeredHorizontally(_statusTextView->frame(), _view.lockContentView()->bounds());
    frame.origin.y = _view.slideToUnlock().frameInView(_view.lockHUDView()).maxY() + 2;
    _statusTextView->setFrame(frame);
}

void KSLockScreenHUDContent::_layoutBatteryChargingView() {
    if (!_batteryChargingView || _view.relinquishedGeometry().isRelinquishingBatteryViewGeometry())
        return;
    Rect frame = _view.lockContentView()->bounds();
    frame.size.height = kChargingViewHeight;
    _batteryChargingView->setFrame(frame);
}

void KSLockScreenHUDContent::_layoutLogoutButtonView() {
    if (!_logoutButtonView)
        return;
    const Size content = _view.lockContentView()->bounds().size;
    const EdgeInsets insets = KSFLockScreenMetrics::logoutInsets();
    Rect frame = _logoutButtonView->frame();
    // The same inset serves both directions: in a width of 320, a button 60 wide with an inset of
    // 10 sits at 250, or at 10 from right to left.
    frame.origin.x =
        _view.isLayoutRightToLeft() ? insets.right : content.width - frame.size.width - insets.right;
    frame.origin.y = content.height - frame.size.height - insets.bottom;
    if (frame != _logoutButtonView->frame())
        _logoutButtonView->setFrame(frame);
}

void KSLockScreenHUDContent::_layoutDeviceInformationTextView() {
    if (!_deviceInformationTextView)
        return;
    const Rect b = _view.bounds();
    const auto delegate = _view.delegate();
    auto& grabbers = _view.grabbers();
    const Rect slide = _view.slideToUnlock().frameInView(_view.lockHUDView());
    // The text starts below the status text while that is not hidden, otherwise below slide to
    // unlock.
    const double top =
        _statusTextView && !_statusTextView->isHidden() ? _statusTextView->frame().maxY() : slide.maxY();
    const double bottom = delegate && delegate->deviceInformationTextViewCanUseFullHeight()
                              ? b.maxY()
                              : grabbers.bottomGrabberYOriginForPercentScrolled(0);
    // Distance from the view's left edge to the page's right edge; a view that is absent takes no
    // room.
    const auto widthFromLeadingEdge = [&b](const std::shared_ptr<TKView>& view) {
        return view ? b.size.width - view->frame().origin.x : 0.0;
    };
    const auto rightEdge = [](const std::shared_ptr<TKView>& view) {
        return view ? view->frame().maxX() : 0.0;
    };
    const auto& camera = grabbers.cameraGrabberView();
    const auto& bottomLeft = grabbers.bottomLeftGrabberView();
    double side = 0;
    // The widest item on either side sets the margin for both, which keeps the text centred. In a
    // width of 320, a camera grabber at 270 needs 50, a logout button at 250 needs 70 and a
    // bottom-left grabber ending at 40 needs 40, so 180 remain between margins of 70. From right
    // to left the items change sides, and so do the measures.
    if (!_view.isLayoutRightToLeft()) {
        side = std::max(
            {widthFromLeadingEdge(camera), widthFromLeadingEdge(_logoutButtonView), rightEdge(bottomLeft)});
    } else {
        side = std::max({rightEdge(camera), rightEdge(_logoutButtonView), widthFromLeadingEdge(bottomLeft)});
    }
    Rect frame = KSFLockScreenMetrics::deviceInformationInsets().insetRect(
        Rect::make(side, top, b.size.width - 2 * side, bottom - top));
    // Wide margins or insets can leave less than nothing: margins of 170 in 320 give -20, which
    // becomes 0.
    frame.size.width = std::max(frame.size.width, 0.0);
    frame.size.height = std::max(frame.size.height, 0.0);
    _deviceInformationTextView->setFrame(centeredHorizontally(frame, _view.lockContentView()->bounds()));
}
