#include "kestrineuiservices/KSLockScreenEmergencyCallViewController.h"

#include "kestrineuiservices/KSUIPasscodeLockView.h"

#include "dispatch/DispatchQueue.h"
#include "graphics/TKColor.h"

namespace {

bool gAvailable = true;

// The keypad's cancel button leaves the dialer; the other reports do not apply to a dialer.
class KeypadDelegate final : public KSUIPasscodeLockViewDelegate {
public:
    explicit KeypadDelegate(KSLockScreenEmergencyCallViewController& controller) : _controller(controller) {}
    void passcodeLockViewPasscodeDidChange(KSUIPasscodeLockView&) override {}
    void passcodeLockViewPasscodeEntered(KSUIPasscodeLockView&) override {}
    void passcodeLockViewPasscodeEnteredViaTessel(KSUIPasscodeLockView&) override {}
    void passcodeLockViewCancelButtonPressed(KSUIPasscodeLockView&) override { _controller.cancel(); }
    void passcodeLockViewEmergencyCallButtonPressed(KSUIPasscodeLockView&) override {}

private:
    KSLockScreenEmergencyCallViewController& _controller;
};

} // namespace

void KSLockScreenEmergencyCallViewController::requestEmergencyCallControllerWithCompletion(
    RequestCompletion completion) {
    DispatchQueue::main()->async([completion = std::move(completion)] {
        completion(gAvailable ? std::make_shared<KSLockScreenEmergencyCallViewController>() : nullptr);
    });
}

void KSLockScreenEmergencyCallViewController::setAvailable(bool available) { gAvailable = available; }

void KSLockScreenEmergencyCallViewController::cancel() {
    if (const auto delegate = _delegate.lock()) {
        delegate->emergencyCallViewControllerDidExitWithError(*this, std::nullopt);
    }
}

void KSLockScreenEmergencyCallViewController::loadView() {
    TKViewController::loadView();
    view()->setBackgroundColor(TKColor::whiteColor());
    _keypad = KSUIPasscodeLockView::withFrame(view()->bounds());
    _keypad->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    _keypad->setShowsEmergencyCallButton(false);
    _keypad->setCustomBackgroundColor(TKColor::blackColor());
    _keypad->setBackgroundAlpha(0.85);
    _keypadDelegate = std::make_shared<KeypadDelegate>(*this);
    _keypad->setDelegate(_keypadDelegate);
    view()->addSubview(_keypad);
}
