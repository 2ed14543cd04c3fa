/*
 * Gives a side switcher card its touch handling and the icon laid over it. Four recognizers report
 * to the page itself: the side switcher's delegate is asked whether a gesture may begin, then the
 * handlers squish the card and, for taps, tell the delegate of the pick a moment later. The
 * overlay is put up when the card becomes visible and taken down when it stops being so. It needs
 * the icon view map that setDelegate fetches, so the delegate and the overlay setting have to be
 * in place before the card becomes visible.
 */
#include "multitasking/KSSideSwitcherPageView.h"

#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSIconOverlayDarkeningView.h"
#include "icons/KSIconViewMap.h"
#include "scenes/KSDisplayItem.h"

#include "dispatch/DispatchQueue.h"
#include "toolkit/TKLongPressGestureRecognizer.h"
#include "toolkit/TKTapGestureRecognizer.h"

namespace {

// The default damped spring of a squish.
constexpr double kSquishSpringDuration = 0.4;
// At a damping of 1 the spring settles without swinging past its target.
constexpr double kSquishSpringDamping = 1;

bool isAppItem(const std::shared_ptr<const KSDisplayItem>& item) {
    return item && item->type() == KSDisplayItemTypeApp;
}

} // namespace

std::shared_ptr<KSSideSwitcherPageView> KSSideSwitcherPageView::make(const Rect& frame) {
    auto page = std::make_shared<KSSideSwitcherPageView>(frame);
    page->_installSubviews();
    page->setShadowStyle(0);
    page->setClipsToBounds(true);
    page->_installGestureRecognizers();
    return page;
}

// The handlers hold the page weakly because the page owns the recognizers: a strong capture would
// make a cycle that keeps both alive. It needs a shared_ptr owner for the page, which is why
// make() calls it after construction.
void KSSideSwitcherPageView::_installGestureRecognizers() {
    std::weak_ptr<KSSideSwitcherPageView> weakSelf = sharedFromThis<KSSideSwitcherPageView>();
    const auto self = shared_from_this();
    const auto onLongPress = [weakSelf](TKGestureRecognizer& recognizer) {
        if (const auto page = weakSelf.lock()) {
            page->_handleLongPressGesture(recognizer);
        }
    };
    const auto onTap = [weakSelf](TKGestureRecognizer& recognizer) {
        if (const auto page = weakSelf.lock()) {
            page->handleTapGesture(recognizer);
        }
    };
    _longPressGestureRecognizer = std::make_shared<TKLongPressGestureRecognizer>(self, onLongPress);
    _longPressGestureRecognizer->setMinimumPressDuration(kLongPressMinimumDuration);
    // Only marks the touch as down, for the single tap's rule.
    _pressDownGestureRecognizer =
        std::make_shared<TKLongPressGestureRecognizer>(self, [](TKGestureRecognizer&) {});
    // With no minimum duration it begins as soon as the finger lands, so its state tells
    // gestureRecognizerShouldBegin whether a touch is under way.
    _pressDownGestureRecognizer->setMinimumPressDuration(0);
    _tapGestureRecognizer = std::make_shared<TKTapGestureRecognizer>(self, onTap);
    // Shares its handler with the single tap, and both may fire for one pair of taps.
    // _isActivating makes the handler drop a tap that arrives while an earlier pick is still
    // waiting to be delivered.
    _doubleTapGestureRecognizer = std::make_shared<TKTapGestureRecognizer>(self, onTap);
    _doubleTapGestureRecognizer->setNumberOfTapsRequired(2);
    const auto delegate = std::static_pointer_cast<TKGestureRecognizerDelegate>(sharedFromThis<KSSideSwitcherPageView>());
    for (const std::shared_ptr<TKGestureRecognizer>& recognizer :
         {std::static_pointer_cast<TKGestureRecognizer>(_longPressGestureRecognizer),
          std::static_pointer_cast<TKGestureRecognizer>(_pressDownGestureRecognizer),
          std::static_pointer_cast<TKGestureRecognizer>(_tapGestureRecognizer),
          std::static_pointer_cast<TKGestureRecognizer>(_doubleTapGestureRecognizer)}) {
        recognizer->setDelegate(delegate);
        addGestureRecognizer(recognizer);
    }
}

std::shared_ptr<KSSideSwitcherPageViewDelegate> KSSideSwitcherPageView::_sideSwitcherDelegate() const {
    return std::dynamic_pointer_cast<KSSideSwitcherPageViewDelegate>(delegate());
}

void KSSideSwitcherPageView::setDelegate(const std::shared_ptr<KSAppSwitcherPageViewDelegate>& delegate) {
    KSAppSwitcherPageView::setDelegate(delegate);
    // A null delegate, or one of another kind, clears the map, and without a map no overlay is put
    // up.
    const auto sideSwitcher = std::dynamic_pointer_cast<KSSideSwitcherPageViewDelegate>(delegate);
    _iconViewMap = sideSwitcher ? sideSwitcher->iconViewMapForSwitcherPageView(*this) : nullptr;
}

// --- The icon over the card

void KSSideSwitcherPageView::prepareToBecomeVisibleIfNecessary() {
    KSAppSwitcherPageView::prepareToBecomeVisibleIfNecessary();
    _showAppIconOverlayIfNecessary();
}

void KSSideSwitcherPageView::respondToBecomingInvisibleIfNecessary() {
    _removeAppIconOverlay();
    KSAppSwitcherPageView::respondToBecomingInvisibleIfNecessary();
}

void KSSideSwitcherPageView::invalidate() {
    setOverlay(nullptr);
    _isShowingAppIconAsOverlay = false;
    KSAppSwitcherPageView::invalidate();
}

void KSSideSwitcherPageView::_showAppIconOverlayIfNecessary() {
    const auto& item = displayItem();
    // Becoming visible again while the icon is up must not build a second overlay. Items that are
    // not applications, or a missing map, leave the card bare.
    if (!_shouldShowAppIconAsOverlay || _isShowingAppIconAsOverlay || !isAppItem(item) || !_iconViewMap) {
        return;
    }
    const auto icon = _iconViewMap->iconModel()->expectedIconForDisplayIdentifier(item->displayIdentifier());
    if (!icon) {
        return;
    }
    const Rect bounds = this->bounds();
    // Reaches one point past the card on every side: a 320 by 480 card at the origin gets a 322 by
    // 482 overlay at (-1, -1).
    setOverlay(KSIconOverlayDarkeningView::make(
        Rect::make(bounds.origin.x - 1, bounds.origin.y - 1, bounds.size.width + 2, bounds.size.height + 2), icon,
        _iconViewMap));
    _isShowingAppIconAsOverlay = true;
}

// Finds the icon again from the present display item instead of remembering it. The item must
// therefore not change while the overlay is up, or the view recycled here would be another icon's.
void KSSideSwitcherPageView::_removeAppIconOverlay() {
    const auto& item = displayItem();
    if (isAppItem(item) && _iconViewMap) {
        if (const auto icon = _iconViewMap->iconModel()->expectedIconForDisplayIdentifier(item->displayIdentifier())) {
            _iconViewMap->recycleViewForIcon(icon);
        }
    }
    setOverlay(nullptr);
    _isShowingAppIconAsOverlay = false;
}

void KSSideSwitcherPageView::layoutSubviews() {
    KSAppSwitcherPageView::layoutSubviews();
    if (const auto& overlay = this->overlay()) {
        // Sets the size through the bounds and not the frame, because the overlay may carry the
        // transform from _overlayTransform, and a transformed view's frame is a derived value.
        Rect bounds = overlay->bounds();
        bounds.size = this->bounds().size;
        overlay->setBounds(bounds);
    }
}

AffineTransform KSSideSwitcherPageView::_overlayTransform() const {
    const auto delegate = _sideSwitcherDelegate();
    return delegate ? delegate->overlayViewTransformForPageView(*this) : AffineTransform::identity();
}

// --- Gestures

bool KSSideSwitcherPageView::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>&, const std::shared_ptr<TKGestureRecognizer>&) {
    // The press-down recognizer depends on this: it is active from the moment of touch and would
    // otherwise compete with the taps and the long press.
    return true;
}

bool KSSideSwitcherPageView::gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (recognizer == _tapGestureRecognizer) {
        // The single tap may begin only if the press-down recognizer has noticed the touch.
        // Possible means that it has not begun, Failed that it has given up.
        const auto pressDown = _pressDownGestureRecognizer->state();
        if (pressDown == TKGestureRecognizerState::Possible || pressDown == TKGestureRecognizerState::Failed) {
            return false;
        }
    }
    const auto delegate = _sideSwitcherDelegate();
    // The long press and the press-down ask with one tap, as the single tap does. A card that may
    // not be picked by one tap therefore refuses all three, and without a side switcher delegate
    // nothing begins.
    const unsigned long taps = recognizer == _doubleTapGestureRecognizer ? 2 : 1;
    return delegate && delegate->canSelectPageViewNumberOfTaps(*this, taps);
}

void KSSideSwitcherPageView::_handleLongPressGesture(TKGestureRecognizer& recognizer) {
    switch (recognizer.state()) {
    case TKGestureRecognizerState::Began: {
        const auto delegate = _sideSwitcherDelegate();
        _squish(delegate && delegate->canSelectPageViewNumberOfTaps(*this, 1));
        break;
    }
    // Follows the finger: sliding off the card lets it spring back and sliding on again squishes
    // it, without asking the delegate anew.
    case TKGestureRecognizerState::Changed:
        _squish(bounds().containsPoint(recognizer.locationInView(sharedFromThis<KSSideSwitcherPageView>())));
        break;
    // Ended, cancelled and failed presses all land here, so no outcome leaves the card squished.
    default:
        _squish(false);
        break;
    }
}

void KSSideSwitcherPageView::handleTapGesture(TKGestureRecognizer& recognizer) {
    if (recognizer.state() != TKGestureRecognizerState::Recognized || _isActivating) {
        return;
    }
    // Stays set until the delayed block has run, so further taps in those 25 ms do not deliver a
    // second pick.
    _isActivating = true;
    _squish(true);
    std::weak_ptr<KSSideSwitcherPageView> weakSelf = sharedFromThis<KSSideSwitcherPageView>();
    DispatchQueue::main()->after(kTapDeliveryDelay, [weakSelf] {
        const auto self = weakSelf.lock();
        // The card may have been freed during the delay; the pick is then dropped.
        if (!self) {
            return;
        }
        if (const auto delegate = self->_sideSwitcherDelegate()) {
            delegate->selectedPageView(self);
        }
        // Runs with or without a delegate, so the card springs back and accepts taps again either
        // way.
        self->_squish(false);
        self->_isActivating = false;
    });
}

void KSSideSwitcherPageView::_squish(bool squished) {
    std::weak_ptr<KSSideSwitcherPageView> weakSelf = sharedFromThis<KSSideSwitcherPageView>();
    // The target is absolute, not a factor on the present transform, so the repeated calls during
    // a long press leave the card at 0.9 and do not shrink it further. It also replaces any other
    // transform set on the card.
    const AffineTransform target =
        squished ? AffineTransform::makeScale(kSquishScale, kSquishScale) : AffineTransform::identity();
    TKView::animateWithDurationDelayUsingSpringWithDampingInitialSpringVelocityOptionsAnimationsCompletion(
        kSquishSpringDuration, 0, kSquishSpringDamping, 0, 0,
        [weakSelf, target] {
            if (const auto self = weakSelf.lock()) {
                self->setTransform(target);
            }
        },
        nullptr);
}
