/*
 * Builds the view tree for one layout element and keeps its decorations in step with layout state,
 * resizing and the keyboard. The content view and the adornment view sit together in an
 * orientation wrapper, and dimming and grabber calls pass through to the adornment view. Decisions
 * that depend on the wider layout are put to a weakly held delegate, and without one the cautious
 * answer is taken: no grabber, no swipe. Keyboard notifications and resize calls meet in two
 * pieces of state, the last keyboard frame and the resizing flag, which together decide when the
 * grabber moves. init() has to run before any other method here, because it creates the wrapper
 * and the adornment view they use.
 */
#include "scenes/KSLayoutElementContainerView.h"

#include "applications/KSPlatformController.h"
#include "base/KSObjectHelpers.h"
#include "base/KSShellServices.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutElementAdornmentView.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSOrientationTransformWrapperView.h"
#include "scenes/KSSideAppState.h"

#include "foundation/NotificationCenter.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKKeyboardNotifications.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKSwipeGestureRecognizer.h"
#include "toolkit/TKTapGestureRecognizer.h"

namespace {

// The keyboard's move when a resize that held the grabber back ends.
constexpr double kEndOfResizeGrabberDuration = 0.25;

Rect rectFromDictionary(const Value& value) {
    return Rect::make(value["x"].doubleValue(), value["y"].doubleValue(), value["width"].doubleValue(),
                      value["height"].doubleValue());
}

} // namespace

KSLayoutElementContainerView::KSLayoutElementContainerView(const Rect& frame) : TKView(frame) {}

// Separate from the constructor because shared_from_this() works only once a shared_ptr owns the
// view. On a device that is not a trellis device it stops early, so both recognizers stay null and
// the keyboard state keeps its initial values.
void KSLayoutElementContainerView::init() {
    _contentWrapper = std::make_shared<KSOrientationTransformWrapperView>(bounds());
    addSubview(_contentWrapper);
    _adornmentView = KSLayoutElementAdornmentView::make(frame());
    _contentWrapper->addContentView(_adornmentView);
    if (!KSShellServices::current().applications().platformController()->isTrellisDevice()) {
        return;
    }
    // The recognizers are members of this view and hold the closure, so a strong capture would
    // form a cycle and the view would not be destroyed. The same weak pointer serves the keyboard
    // observer.
    std::weak_ptr<KSLayoutElementContainerView> weakSelf = sharedFromThis<KSLayoutElementContainerView>();
    const auto action = [weakSelf](TKGestureRecognizer&) {
        if (const auto self = weakSelf.lock()) {
            self->_handleDimmingViewGesture();
        }
    };
    _dismissTapRecognizer = std::make_shared<TKTapGestureRecognizer>(shared_from_this(), action);
    _dismissSwipeRecognizer = std::make_shared<TKSwipeGestureRecognizer>(shared_from_this(), action);
    for (const auto& recognizer : {_dismissTapRecognizer, _dismissSwipeRecognizer}) {
        recognizer->setDelegate(sharedFromThis<KSLayoutElementContainerView>());
        _adornmentView->dimmingView()->addGestureRecognizer(recognizer);
    }
    NotificationCenter::defaultCenter()->addObserver(weakSelf,
                                                     std::string(TKKeyboardWillChangeFrameNotification),
                                                     nullptr, [weakSelf](const Notification& notification) {
                                                         if (const auto self = weakSelf.lock()) {
                                                             self->_keyboardFrameWillChange(notification);
                                                         }
                                                     });
}

// The recognizers exist only if init() got past its device check, so the null test also guards the
// use of _adornmentView. The adornment view is shared and may outlive this object, hence the
// recognizers are taken off its dimming view.
KSLayoutElementContainerView::~KSLayoutElementContainerView() {
    for (const auto& recognizer : {_dismissTapRecognizer, _dismissSwipeRecognizer}) {
        if (recognizer) {
            recognizer->setDelegate(nullptr);
            _adornmentView->dimmingView()->removeGestureRecognizer(recognizer);
        }
    }
    NotificationCenter::defaultCenter()->removeObserver(this);
}

std::int64_t KSLayoutElementContainerView::dimmingLevel() const {
    return _adornmentView->dimmingLevel();
}

void KSLayoutElementContainerView::setDimmingLevel(std::int64_t level) {
    _adornmentView->setDimmingLevel(level);
}

void KSLayoutElementContainerView::setDimmingLevelWithPercent(std::int64_t level, double percent) {
    _adornmentView->setDimmingLevelWithPercent(level, percent);
}

std::int64_t KSLayoutElementContainerView::sideSwitcherGrabberStyle() const {
    return _adornmentView->sideSwitcherGrabberStyle();
}

void KSLayoutElementContainerView::setSideSwitcherGrabberStyle(std::int64_t style) {
    _adornmentView->setSideSwitcherGrabberStyle(style);
}

bool KSLayoutElementContainerView::isSideSwitcherGrabberPressed() const {
    return _adornmentView->isSideSwitcherGrabberPressed();
}

void KSLayoutElementContainerView::setSideSwitcherGrabberPressed(bool pressed) {
    _adornmentView->setSideSwitcherGrabberPressed(pressed);
}

bool KSLayoutElementContainerView::wantsPinResizeGrabber() const {
    return _adornmentView->wantsPinResizeGrabber();
}

void KSLayoutElementContainerView::setPinResizeGrabberHorizontalOffset(double offset) {
    _adornmentView->setPinResizeGrabberHorizontalOffset(offset);
}

// `wants` is only a request: a missing delegate, layout state or primary element leaves
// `resizable` false. For example, wants = true with percent = 0.5 and a primary element that
// cannot be resized goes on as false with 0.5, which gives the grabber an alpha of 0. The answer
// is worked out at the time of the call, so a later change of layout needs a new call.
void KSLayoutElementContainerView::setWantsPinResizeGrabberWithPercent(bool wants, double percent) {
    bool resizable = false;
    if (const auto delegate = this->delegate()) {
        if (const auto state = delegate->layoutStateForLayoutElementContainingView(*this)) {
            const auto primary = state->elementWithRole(KSLayoutRole::Primary);
            resizable = primary && primary->hasLayoutAttributes(KSLayoutAttributePresentationAtAnySize |
                                                                KSLayoutAttributeDynamicResizing);
        }
    }
    _adornmentView->setWantsPinResizeGrabberWithPercent(wants && resizable, percent);
}

// The adornment view lies inside the orientation wrapper, so its coordinates can differ from the
// container's and the rectangle has to be converted. The cast is there because this method is
// const while the conversion takes a pointer to a non-const view.
Rect KSLayoutElementContainerView::pinResizeGrabberFrame() const {
    return _adornmentView->convertRectToView(_adornmentView->pinResizeGrabberFrame(),
                                             std::const_pointer_cast<TKView>(sharedFromThis<TKView>()));
}

void KSLayoutElementContainerView::prepareForReuse() {
    setHidden(true);
    setTransform(AffineTransform::identity());
    setDimmingLevel(0);
    if (_contentView) {
        _contentView->removeFromSuperview();
        _contentView = nullptr;
    }
    _keyboardVisible = false;
    _keyboardFrame = Rect{};
    setResizing(false);
}

void KSLayoutElementContainerView::willBeginResize() {
    setResizing(true);
    updateVibrancyForPinResizeGrabberView();
}

// The flag has to be cleared first, since the vibrancy update reads it. The last call then brings
// the grabber to the keyboard position that was recorded, but not applied, during the resize.
void KSLayoutElementContainerView::didEndResize() {
    setResizing(false);
    updateVibrancyForPinResizeGrabberView();
    _updatePinResizeGrabberVerticalOffsetWithAnimationDuration(kEndOfResizeGrabberDuration);
}

void KSLayoutElementContainerView::updateVibrancyForPinResizeGrabberView() {
    const auto delegate = this->delegate();
    const auto state =
        delegate
            ? KSSafeCast<KSMainDisplayLayoutState>(delegate->layoutStateForLayoutElementContainingView(*this))
            : nullptr;
    // Without a main-display layout state or a grabber there is nothing to decide, and the present
    // look stays.
    const auto& grabber = _adornmentView->pinResizeGrabberView();
    if (!state || !grabber) {
        return;
    }
    const auto& sideAppState = state->sideAppState();
    // A missing side application counts as overlay. So the grabber is vibrant with no side
    // application or an overlaid one, solid with any other style at rest, and vibrant again in
    // that style while _resizing is true.
    const bool overlay =
        !sideAppState || sideAppState->presentationStyle() == KSSideAppPresentationStyle::Overlay;
    grabber->setVibrant(overlay || _resizing);
}

// The initial value is Portrait, so a first call with Portrait returns here without reaching the
// wrapper.
void KSLayoutElementContainerView::setOrientation(TKInterfaceOrientation orientation) {
    if (_orientation == orientation) {
        return;
    }
    _orientation = orientation;
    _contentWrapper->setContentOrientation(orientation);
    setNeedsLayout();
}

// Passing nullptr removes the content and leaves the wrapper with the adornment view. The old view
// is detached before the new one goes in, so at most one content view set here is in the wrapper.
void KSLayoutElementContainerView::setContentView(const std::shared_ptr<TKView>& view) {
    if (view == _contentView) {
        return;
    }
    if (_contentView) {
        _contentView->removeFromSuperview();
    }
    _contentView = view;
    if (view) {
        _contentWrapper->addContentView(view);
        // The wrapper is told directly, because setOrientation returns early when the orientation
        // has not changed.
        _contentWrapper->setContentOrientation(_orientation);
    }
    setNeedsLayout();
}

// The proposed size is ignored: the answer is the content's present size, or the container's own
// size without content.
Size KSLayoutElementContainerView::sizeThatFits(const Size&) const {
    return _contentView ? _contentView->frame().size : bounds().size;
}

bool KSLayoutElementContainerView::_shouldAnimatePropertyWithKey(const std::string& key) const {
    return key == "zPosition" || TKViewAnimatesPropertyByDefault(key);
}

void KSLayoutElementContainerView::layoutSubviews() {
    TKView::layoutSubviews();
    _contentWrapper->setFrame(bounds());
    // Content set later is added after the adornment view and could cover it, so each layout pass
    // puts the adornment view back on top. setContentView asks for layout for this reason too.
    if (const auto superview = _adornmentView->superview()) {
        superview->bringSubviewToFront(_adornmentView);
    }
}

// The recognizers sit on the dimming view even while it is clear, so the level decides here
// whether they may act: 0 refuses both, 1 or 2 lets a tap through at once. A swipe also needs the
// delegate's consent for its starting point. Any other recognizer is refused.
bool KSLayoutElementContainerView::gestureRecognizerShouldBegin(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (recognizer == _dismissTapRecognizer) {
        return dimmingLevel() > 0;
    }
    if (recognizer == _dismissSwipeRecognizer) {
        // The touch count is checked because touch 0 is read below and does not exist when the
        // count is zero.
        if (dimmingLevel() <= 0 || recognizer->numberOfTouches() == 0) {
            return false;
        }
        const auto delegate = this->delegate();
        return delegate &&
               delegate->shouldAllowSwipeInDimmingViewAtStartLocationInLayoutElementContainingView(
                   recognizer->locationOfTouchInView(0, sharedFromThis<TKView>()), *this);
    }
    return false;
}

void KSLayoutElementContainerView::_handleDimmingViewGesture() {
    if (const auto delegate = this->delegate()) {
        delegate->handleReturnActionForLayoutElementContainingView(*this);
    }
}

void KSLayoutElementContainerView::_keyboardFrameWillChange(const Notification& notification) {
    const Value& userInfo = notification.userInfo();
    const Rect frame = rectFromDictionary(userInfo[TKKeyboardFrameEndUserInfoKey]);
    const double screenHeight = TKScreen::mainScreen()->bounds().height();
    // The keyboard counts as visible while its top edge lies above the bottom of the screen. On a
    // screen 1024 points high, a frame starting at y = 700 is visible and one starting at y = 1024
    // is not.
    const bool visible = SWFloatLessThanFloat(frame.origin.y, screenHeight);
    // A repeated notification with nothing new must not start another animation.
    if (visible == _keyboardVisible && frame == _keyboardFrame) {
        return;
    }
    _keyboardVisible = visible;
    _keyboardFrame = frame;
    // During a resize the new frame is only stored; didEndResize applies it afterwards.
    if (!_resizing) {
        _updatePinResizeGrabberVerticalOffsetWithAnimationDuration(
            userInfo[TKKeyboardAnimationDurationUserInfoKey].doubleValue());
    }
}

void KSLayoutElementContainerView::_updatePinResizeGrabberVerticalOffsetWithAnimationDuration(
    double duration) {
    const auto adornmentView = _adornmentView;
    // The height alone does not show that the keyboard has gone, since a frame moved off screen
    // can keep its height. A frame 324 points high gives an offset of 324 while visible and 0 once
    // hidden.
    const double offset = _keyboardVisible ? _keyboardFrame.height() : 0;
    // The block captures the adornment view and the number, not this container, so it does not
    // depend on the container's lifetime. Layout is forced inside the block so that the frame
    // changes it makes are animated with the offset.
    TKView::animateWithDurationAnimations(duration, [adornmentView, offset] {
        adornmentView->setPinResizeGrabberVerticalOffset(offset);
        adornmentView->layoutIfNeeded();
    });
}
