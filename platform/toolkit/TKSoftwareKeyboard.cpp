/*
 * Keeps one keyboard up for whichever input is editing, held weakly, and turns order-ins and
 * order-outs into slides of its window and the notifications that go with them. An order-in shows
 * the keyboard at once, while an input's order-out only sets a pending flag and queues a block on
 * the main queue, so that an order-in during the same turn can cancel it. Both ways end in
 * _postAppearing, which moves the window first and then posts the frame it ends at. Key taps
 * travel the other way, from the window through _typeKey to the input. A rotation is announced
 * first and carried out by a second call.
 */
#include "toolkit/TKSoftwareKeyboard.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKKeyboardNotifications.h"
#include "toolkit/TKKeyboardWindow.h"
#include "toolkit/TKResponder.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTextField.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<TKSoftwareKeyboard> TKSoftwareKeyboard::sharedInstance() {
    return SharedInstance<TKSoftwareKeyboard>::get([] { return std::make_shared<TKSoftwareKeyboard>(); });
}

void TKSoftwareKeyboard::orderInForResponder(const std::shared_ptr<TKResponder>& responder) {
    if (!responder) return;
    // Read before the new responder is stored, since isOnScreen() looks at that very field. When
    // input A ends and B begins in one turn, the pending flag makes this true, so nothing is
    // posted and the queued block later finds the flag cleared.
    const bool wasOnScreen = isOnScreen() || _slideOutPending;
    _slideOutPending = false;
    _responder = responder;
    if (!wasOnScreen) _postAppearing(true, true);
}

void TKSoftwareKeyboard::orderOutForResponder(const TKResponder& responder) {
    // If B began before A ended, the keyboard already belongs to B and A's late end must not take
    // it down.
    if (!isAutomaticKeyboardOnScreenForResponder(responder)) return;
    _responder.reset();
    // A block is already queued and will act on the flag, so a second one is not needed.
    if (_slideOutPending) return;
    _slideOutPending = true;
    const std::weak_ptr<TKSoftwareKeyboard> weakSelf = sharedFromThis<TKSoftwareKeyboard>();
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock()) self->_slideOutUnlessOrderedInAgain();
    });
}

void TKSoftwareKeyboard::_slideOutUnlessOrderedInAgain() {
    // The flag is the block's only condition: an order-in or orderOutWithAnimation since it was
    // queued has cleared it.
    if (!_slideOutPending) return;
    _slideOutPending = false;
    _postAppearing(false, true);
}

void TKSoftwareKeyboard::orderOutWithAnimation(bool animated) {
    // A pending slide-out counts as still on screen, because its hide notification has not been
    // posted yet. It is posted here, and clearing the flag keeps the queued block from posting it
    // again.
    const bool wasOnScreen = isOnScreen() || _slideOutPending;
    _slideOutPending = false;
    _responder.reset();
    _lastOrderOutAnimated = animated;
    if (wasOnScreen) _postAppearing(false, animated);
}

Rect TKSoftwareKeyboard::frameOnScreen(bool onScreen) const {
    return _frameOnScreenInOrientation(onScreen, _interfaceOrientation);
}

// Lays the keyboard out in the turned interface, then converts to the screen's portrait space. On
// a 320 by 568 screen, portrait gives round(568 x 0.33) = 187 points with the top at 381, and
// landscape gives round(320 x 0.45) = 144 with the top at 176. Off screen, the top is the
// interface's full height, just past the bottom edge.
Rect TKSoftwareKeyboard::_frameOnScreenInOrientation(bool onScreen, TKInterfaceOrientation orientation) {
    const Size screen = TKScreen::mainScreen()->bounds().size;
    const Size interface = TKSizeForInterfaceOrientation(screen, orientation);
    const bool landscape = TKInterfaceOrientationIsLandscape(orientation);
    // In whole points, so that its keys meet the pixels.
    const double height = std::round(landscape ? std::min(screen.width, screen.height) * kLandscapeShareOfScreen
                                               : std::max(screen.width, screen.height) * kPortraitShareOfScreen);
    const double top = onScreen ? interface.height - height : interface.height;
    return TKRectFromInterfaceOrientationToPortrait({{0, top}, {interface.width, height}}, screen, orientation);
}

namespace {

// The user info of a move's notification: where it ends, how long it takes, its curve.
Value userInfoForMove(const Rect& frame, double duration) {
    // The animation option holds its curve from bit 16 up, so the shift yields the plain curve
    // number that observers read.
    return Value{
        {std::string(TKKeyboardFrameEndUserInfoKey),
         Value{{"x", Value(frame.origin.x)},
               {"y", Value(frame.origin.y)},
               {"width", Value(frame.size.width)},
               {"height", Value(frame.size.height)}}},
        {std::string(TKKeyboardAnimationDurationUserInfoKey), Value(duration)},
        {std::string(TKKeyboardAnimationCurveUserInfoKey), Value(static_cast<int>(TKViewAnimationOptionCurveEaseOut >> 16))},
    };
}

} // namespace

void TKSoftwareKeyboard::prepareToRotateToInterfaceOrientationDuration(TKInterfaceOrientation orientation,
                                                                       double duration) {
    if (!isOnScreen()) return;
    // Computed for the coming orientation without storing it: until rotateToInterfaceOrientation
    // runs, frameOnScreen still answers for the old one.
    Value userInfo = userInfoForMove(_frameOnScreenInOrientation(true, orientation), duration);
    userInfo.set(std::string(TKKeyboardFromRotationUserInfoKey), Value(true));
    NotificationCenter::defaultCenter()->post(std::string(TKKeyboardWillRotateNotification), nullptr,
                                              std::move(userInfo));
}

void TKSoftwareKeyboard::rotateToInterfaceOrientation(TKInterfaceOrientation orientation) {
    // Must come before the placement, as frameOnScreen reads this field.
    _interfaceOrientation = orientation;
    if (isOnScreen() && _keyboardWindow) _keyboardWindow->placeInFrame(frameOnScreen(true), orientation);
}

void TKSoftwareKeyboard::_postAppearing(bool appearing, bool animated) {
    // The callers have set or reset the responder by now, which the slide relies on for the keys'
    // look and for its completion.
    _slideWindow(appearing, animated);
    NotificationCenter::defaultCenter()->post(
        std::string(appearing ? TKKeyboardWillShowNotification : TKKeyboardWillHideNotification), nullptr,
        userInfoForMove(frameOnScreen(appearing), animated ? kSlideDuration : 0.0));
}

namespace {

// What the return key says for an input's return key type.
std::string returnKeyTitle(long type) {
    switch (type) {
    case TKTextField::kReturnKeySearch: return "Search";
    case TKTextField::kReturnKeyDone: return "Done";
    default: return "return";
    }
}

} // namespace

void TKSoftwareKeyboard::_slideWindow(bool onScreen, bool animated) {
    if (!_keyboardWindow) {
        // A window that was never made has nothing to slide out.
        if (!onScreen) return;
        // Weak, because the keyboard owns the window: a strong pointer in the window's key handler
        // would make the two keep each other alive.
        const std::weak_ptr<TKSoftwareKeyboard> weakSelf = sharedFromThis<TKSoftwareKeyboard>();
        _keyboardWindow = std::make_shared<TKKeyboardWindow>([weakSelf](const TKKeyEvent& event) {
            if (const auto self = weakSelf.lock()) self->_typeKey(event);
        });
    }
    // On the way out the responder is already reset, so this is null and the keys keep their title
    // and appearance while they slide away. An input that is not a text field leaves them as they
    // were too.
    const auto field = std::dynamic_pointer_cast<TKTextField>(_responder.lock());
    if (field) {
        _keyboardWindow->keyboardView()->setReturnKeyTitle(returnKeyTitle(field->returnKeyType()));
        _keyboardWindow->keyboardView()->setDark(field->keyboardAppearance() == TKKeyboardAppearance::Dark);
    }
    const auto window = _keyboardWindow;
    const TKInterfaceOrientation orientation = _interfaceOrientation;
    if (onScreen) {
        // Starts the slide from just below the interface in the current orientation, wherever the
        // window was last left. Without this the placement could itself be animated or the window
        // show at its old place.
        TKView::performWithoutAnimation([&] { window->placeInFrame(frameOnScreen(false), orientation); });
        window->setHidden(false);
    }
    const Rect end = frameOnScreen(onScreen);
    const std::weak_ptr<TKSoftwareKeyboard> weakSelf = sharedFromThis<TKSoftwareKeyboard>();
    TKView::animateWithDurationAnimationsCompletion(
        animated ? kSlideDuration : 0, [&] { window->placeInFrame(end, orientation); },
        [weakSelf, window](bool) {
            // After a slide in, the keyboard is normally on screen and nothing happens; after a
            // slide out, the window is hidden.
            const auto self = weakSelf.lock();
            // Come up again while it slid out: it stays.
            if (self && !self->isOnScreen()) window->setHidden(true);
        });
}

void TKSoftwareKeyboard::_typeKey(const TKKeyEvent& event) const {
    // A key that arrives once the input is gone is dropped.
    if (const auto responder = _responder.lock()) responder->handleKeyEvent(event);
}
