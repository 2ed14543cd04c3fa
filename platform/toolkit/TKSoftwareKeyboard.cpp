#include "toolkit/TKSoftwareKeyboard.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKKeyboardNotifications.h"
#include "toolkit/TKResponder.h"
#include "toolkit/TKScreen.h"

#include <algorithm>

std::shared_ptr<TKSoftwareKeyboard> TKSoftwareKeyboard::sharedInstance() {
    return SharedInstance<TKSoftwareKeyboard>::get([] { return std::make_shared<TKSoftwareKeyboard>(); });
}

void TKSoftwareKeyboard::orderInForResponder(const std::shared_ptr<TKResponder>& responder) {
    if (!responder) return;
    const bool wasOnScreen = isOnScreen() || _slideOutPending;
    _slideOutPending = false;
    _responder = responder;
    if (!wasOnScreen) _postAppearing(true, true);
}

void TKSoftwareKeyboard::orderOutForResponder(const TKResponder& responder) {
    if (!isAutomaticKeyboardOnScreenForResponder(responder)) return;
    _responder.reset();
    if (_slideOutPending) return;
    _slideOutPending = true;
    const std::weak_ptr<TKSoftwareKeyboard> weakSelf = sharedFromThis<TKSoftwareKeyboard>();
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock()) self->_slideOutUnlessOrderedInAgain();
    });
}

void TKSoftwareKeyboard::_slideOutUnlessOrderedInAgain() {
    if (!_slideOutPending) return;
    _slideOutPending = false;
    _postAppearing(false, true);
}

void TKSoftwareKeyboard::orderOutWithAnimation(bool animated) {
    const bool wasOnScreen = isOnScreen() || _slideOutPending;
    _slideOutPending = false;
    _responder.reset();
    _lastOrderOutAnimated = animated;
    if (wasOnScreen) _postAppearing(false, animated);
}

Rect TKSoftwareKeyboard::frameOnScreen(bool onScreen) const {
    const Size screen = TKScreen::mainScreen()->bounds().size;
    const Size interface = TKSizeForInterfaceOrientation(screen, _interfaceOrientation);
    const bool landscape = TKInterfaceOrientationIsLandscape(_interfaceOrientation);
    const double height = landscape ? std::min(screen.width, screen.height) * kLandscapeShareOfScreen
                                    : std::max(screen.width, screen.height) * kPortraitShareOfScreen;
    const double top = onScreen ? interface.height - height : interface.height;
    return TKRectFromInterfaceOrientationToPortrait({{0, top}, {interface.width, height}}, screen,
                                                    _interfaceOrientation);
}

void TKSoftwareKeyboard::_postAppearing(bool appearing, bool animated) const {
    const Rect frame = frameOnScreen(appearing);
    Value userInfo{
        {std::string(TKKeyboardFrameEndUserInfoKey),
         Value{{"x", Value(frame.origin.x)},
               {"y", Value(frame.origin.y)},
               {"width", Value(frame.size.width)},
               {"height", Value(frame.size.height)}}},
        {std::string(TKKeyboardAnimationDurationUserInfoKey), Value(animated ? kSlideDuration : 0.0)},
        {std::string(TKKeyboardAnimationCurveUserInfoKey), Value(static_cast<int>(TKViewAnimationOptionCurveEaseOut >> 16))},
    };
    NotificationCenter::defaultCenter()->post(
        std::string(appearing ? TKKeyboardWillShowNotification : TKKeyboardWillHideNotification), nullptr,
        std::move(userInfo));
}
