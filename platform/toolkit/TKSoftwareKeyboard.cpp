#include "toolkit/TKSoftwareKeyboard.h"

#include "foundation/SingletonRegistry.h"
#include "toolkit/TKResponder.h"

std::shared_ptr<TKSoftwareKeyboard> TKSoftwareKeyboard::sharedInstance() {
    return SharedInstance<TKSoftwareKeyboard>::get([] { return std::make_shared<TKSoftwareKeyboard>(); });
}

void TKSoftwareKeyboard::orderInForResponder(const std::shared_ptr<TKResponder>& responder) {
    _responder = responder;
}

void TKSoftwareKeyboard::orderOutForResponder(const TKResponder& responder) {
    if (isAutomaticKeyboardOnScreenForResponder(responder)) {
        _responder.reset();
    }
}

void TKSoftwareKeyboard::orderOutWithAnimation(bool animated) {
    _responder.reset();
    _lastOrderOutAnimated = animated;
}
