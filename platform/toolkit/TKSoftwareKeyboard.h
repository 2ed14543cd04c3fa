#pragma once

#include "foundation/Object.h"
#include "graphics/InterfaceOrientation.h"

#include <memory>

class TKResponder;

// The process's software keyboard, as far as the device here has one: it is
// on screen for the text input that began editing (the automatic keyboard)
// until that input stops editing or the keyboard is ordered out, and it lies
// along the bottom of the interface in the application's active interface
// orientation. Nothing is drawn. A registry singleton; main thread only.
class TKSoftwareKeyboard final : public Object {
public:
    static std::shared_ptr<TKSoftwareKeyboard> sharedInstance();

    bool isOnScreen() const { return _responder.lock() != nullptr; }
    // The input it is on screen for; nullptr when off screen.
    std::shared_ptr<TKResponder> responder() const { return _responder.lock(); }
    // Whether the automatic keyboard is on screen for `responder`.
    bool isAutomaticKeyboardOnScreenForResponder(const TKResponder& responder) const {
        return _responder.lock().get() == &responder;
    }

    // Text inputs call these as they begin and end editing; an end for an
    // input the keyboard is not up for changes nothing.
    void orderInForResponder(const std::shared_ptr<TKResponder>& responder);
    void orderOutForResponder(const TKResponder& responder);
    // Takes the keyboard off screen, whatever it was up for; the input keeps
    // editing.
    void orderOutWithAnimation(bool animated);
    // Whether the last order-out animated.
    bool lastOrderOutAnimated() const { return _lastOrderOutAnimated; }

    TKInterfaceOrientation interfaceOrientation() const { return _interfaceOrientation; }
    void setInterfaceOrientation(TKInterfaceOrientation orientation) { _interfaceOrientation = orientation; }

private:
    std::weak_ptr<TKResponder> _responder;
    bool _lastOrderOutAnimated = false;
    TKInterfaceOrientation _interfaceOrientation = TKInterfaceOrientation::Portrait;
};
