#include "kestrineuiservices/KSUIEmergencyCallHostViewController.h"

#include "kestrineuiservices/KSUIPasscodeLockView.h"

#include "dispatch/DispatchQueue.h"
#include "graphics/TKColor.h"

namespace {

bool gAvailable = true;

// The keypad's cancel button asks the dialer to close; the other reports do not apply to a dialer.
class KeypadDelegate final : public KSUIPasscodeLockViewDelegate {
public:
    explicit KeypadDelegate(KSUIEmergencyCallHostViewController& host) : _host(host) {}
    void passcodeLockViewPasscodeDidChange(KSUIPasscodeLockView&) override {}
    void passcodeLockViewPasscodeEntered(KSUIPasscodeLockView&) override {}
    void passcodeLockViewPasscodeEnteredViaTessel(KSUIPasscodeLockView&) override {}
    void passcodeLockViewCancelButtonPressed(KSUIPasscodeLockView&) override { _host.dismiss(); }
    void passcodeLockViewEmergencyCallButtonPressed(KSUIPasscodeLockView&) override {}

private:
    KSUIEmergencyCallHostViewController& _host;
};

} // namespace

void KSUIEmergencyCallHostViewController::requestHostWithFactoryCompletion(HostFactory make,
                                                                          RequestCompletion completion) {
    DispatchQueue::main()->async([make = std::move(make), completion = std::move(completion)] {
        completion(gAvailable ? make() : nullptr);
    });
}

void KSUIEmergencyCallHostViewController::setAvailable(bool available) { gAvailable = available; }

void KSUIEmergencyCallHostViewController::viewServiceDidTerminateWithError(const std::optional<std::string>&) {}

void KSUIEmergencyCallHostViewController::noteViewMovedOffscreenTemporarily() {
    if (_keypad && _keypad->isFirstResponder()) {
        _keypad->resignFirstResponder();
    }
}

void KSUIEmergencyCallHostViewController::terminateViewServiceWithError(const std::optional<std::string>& error) {
    viewServiceDidTerminateWithError(error);
}

void KSUIEmergencyCallHostViewController::setBackgroundStyle(std::int64_t style) {
    _backgroundStyle = style;
    _updateBackground();
}

std::shared_ptr<const TKColor> KSUIEmergencyCallHostViewController::tintColorForBackgroundStyle(
    std::int64_t, double* outBlurRadius) const {
    if (outBlurRadius) {
        *outBlurRadius = 0;
    }
    return nullptr;
}

void KSUIEmergencyCallHostViewController::loadView() {
    TKViewController::loadView();
    _keypad = KSUIPasscodeLockView::withFrame(view()->bounds());
    _keypad->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    _keypad->setShowsEmergencyCallButton(false);
    _keypad->setCustomBackgroundColor(TKColor::blackColor());
    _keypad->setBackgroundAlpha(0.85);
    _keypadDelegate = std::make_shared<KeypadDelegate>(*this);
    _keypad->setDelegate(_keypadDelegate);
    view()->addSubview(_keypad);
    _updateBackground();
}

void KSUIEmergencyCallHostViewController::_updateBackground() {
    const auto view = viewIfLoaded();
    if (!view) {
        return;
    }
    const auto tint = _backgroundStyle ? tintColorForBackgroundStyle(*_backgroundStyle, nullptr) : nullptr;
    view->setBackgroundColor(tint ? tint : TKColor::whiteColor());
}
