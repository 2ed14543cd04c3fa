#pragma once

#include "foundation/Object.h"
#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKKeyCommand.h"

#include <memory>

class TKKeyboardWindow;
class TKResponder;

// The process's software keyboard: it is on screen for the text input that
// began editing (the automatic keyboard) until that input stops editing or
// the keyboard is ordered out, and it lies along the bottom of the interface
// in the application's active interface orientation, drawn in a window of
// its own (TKKeyboardWindow) that slides in and out. A tap on one of its keys
// reaches the input as that key of a hardware keyboard would; its return key
// is titled by the input's return key type. Each time it comes on screen it posts
// TKKeyboardWillShowNotification, and each time it leaves
// TKKeyboardWillHideNotification, with the frame it ends at (off screen below
// the interface when it leaves), its slide's duration and curve
// (TKKeyboardNotifications.h). An input that stops editing takes it away at
// the end of the main queue's turn, so that it stays up, and posts nothing,
// while editing moves from one input to the next. A registry singleton; main
// thread only.
class TKSoftwareKeyboard final : public Object {
public:
    // How long it slides in or out, and the shares of the screen it takes
    // from the bottom of the interface: of the long side in portrait, of the
    // short side in landscape.
    static constexpr double kSlideDuration = 0.25;
    static constexpr double kPortraitShareOfScreen = 0.33;
    static constexpr double kLandscapeShareOfScreen = 0.45;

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
    // Takes the orientation for its next slide; a keyboard on screen stays
    // where it is (rotateToInterfaceOrientation turns it along).
    void setInterfaceOrientation(TKInterfaceOrientation orientation) { _interfaceOrientation = orientation; }
    // Turning with the interface it lies in: the preparation posts
    // TKKeyboardWillRotateNotification with the frame it takes on screen in
    // `orientation` (TKKeyboardFromRotationUserInfoKey true) and the turn's
    // duration; the turn takes the orientation and moves its window to that
    // frame, inside the caller's animation, so that it turns with the rest.
    // A keyboard off screen posts nothing and takes only the orientation.
    void prepareToRotateToInterfaceOrientationDuration(TKInterfaceOrientation orientation, double duration);
    void rotateToInterfaceOrientation(TKInterfaceOrientation orientation);
    // Where it lies on the main screen (in the screen's fixed portrait
    // space) in the interface orientation: on screen, or just off it below.
    Rect frameOnScreen(bool onScreen) const;
    // The window it is drawn in; nullptr until it first comes on screen.
    const std::shared_ptr<TKKeyboardWindow>& _window() const { return _keyboardWindow; }

private:
    static Rect _frameOnScreenInOrientation(bool onScreen, TKInterfaceOrientation orientation);
    void _postAppearing(bool appearing, bool animated);
    void _slideOutUnlessOrderedInAgain();
    // Slides the window to its place on screen or off it, taking the return
    // key's title and the appearance from the input it comes up for.
    void _slideWindow(bool onScreen, bool animated);
    void _typeKey(const TKKeyEvent& event) const;

    std::shared_ptr<TKKeyboardWindow> _keyboardWindow;

    std::weak_ptr<TKResponder> _responder;
    bool _lastOrderOutAnimated = false;
    // An input stopped editing this turn: the keyboard is still up until the turn ends.
    bool _slideOutPending = false;
    TKInterfaceOrientation _interfaceOrientation = TKInterfaceOrientation::Portrait;
};
