/*
 * Runs the passcode entry alert: it makes the view, acts as the delegate of both the view and its
 * keypad, and turns a finished entry into one authentication attempt. An entry passes through a
 * short delay to _attemptUnlockPasscode, which offers it to the delegate first and otherwise sends
 * a request to the authentication controller. Either way the outcome returns to _finishAttempt,
 * which resets the keypad, reopens entry and calls the success or failure hook. _attemptingUnlock
 * spans that whole path, so attempts never overlap.
 */
#include "lock/KSPasscodeEntryAlertViewController.h"

#include "workspace/KSBacklightChangeSource.h"
#include "backlight/KSBacklightController.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "workspace/KSDeviceAccessHost.h"

#include "dispatch/DispatchQueue.h"
#include "kestrinefoundation/KSFAuthenticationRequest.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"

namespace {
// Every device class but tablets keeps the entry in portrait.
bool forcesPortrait() {
    return !KSDeviceIsTablet();
}
} // namespace

// The choice is kept even when no view exists yet; _configurePasscodeView applies it once the view
// is made.
void KSPasscodeEntryAlertViewController::setShowEmergencyCallButton(bool show) {
    if (show == _showEmergencyCallButton) {
        return;
    }
    _showEmergencyCallButton = show;
    if (const auto view = passcodeEntryAlertView()) {
        view->passcodeLockView()->setShowsEmergencyCallButton(show);
    }
}

void KSPasscodeEntryAlertViewController::setVisibleAnimatedCompletion(bool visible, bool animated,
                                                                     Completion completion) {
    const auto view = passcodeEntryAlertView();
    // With no view there is nothing to animate, but the completion still has to run, or a caller
    // waiting for it would never go on.
    if (!view) {
        if (completion) {
            completion(true);
        }
        return;
    }
    view->setPasscodeViewsToVisibleAnimatedCompletion(visible, animated, std::move(completion));
}

std::shared_ptr<KSAlertView> KSPasscodeEntryAlertViewController::alertDisplayViewWithSize(const Size& size) {
    const auto view = KSPasscodeEntryAlertView::withFrame(Rect{{0, 0}, size});
    // sharedFromThis needs this controller to be owned by a shared pointer already, so the
    // delegates are wired here and not in a constructor.
    view->setDelegate(sharedFromThis<KSPasscodeEntryAlertViewController>());
    _configurePasscodeView(view);
    view->passcodeLockView()->setDelegate(sharedFromThis<KSPasscodeEntryAlertViewController>());
    return view;
}

void KSPasscodeEntryAlertViewController::_configurePasscodeView(const std::shared_ptr<KSPasscodeEntryAlertView>& view) {
    view->passcodeLockView()->setShowsEmergencyCallButton(_showEmergencyCallButton);
}

// Null while there is no display or when the display is another kind of view, so callers check the
// result.
std::shared_ptr<KSPasscodeEntryAlertView> KSPasscodeEntryAlertViewController::passcodeEntryAlertView() const {
    return std::dynamic_pointer_cast<KSPasscodeEntryAlertView>(display());
}

TKInterfaceOrientation KSPasscodeEntryAlertViewController::preferredInterfaceOrientationForPresentation() const {
    return forcesPortrait() ? TKInterfaceOrientation::Portrait : KSAlert::preferredInterfaceOrientationForPresentation();
}

TKInterfaceOrientationMask KSPasscodeEntryAlertViewController::supportedInterfaceOrientations() const {
    return forcesPortrait() ? TKInterfaceOrientationMaskPortrait : KSAlert::supportedInterfaceOrientations();
}

std::string KSPasscodeEntryAlertViewController::displayLayoutElementIdentifier() const {
    return std::string(KSSDisplayLayoutElementPasscodeIdentifier);
}

// MARK: - Entry

void KSPasscodeEntryAlertViewController::passcodeLockViewPasscodeDidChange(KSUIPasscodeLockView& view) {
    const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const auto lockOut = host ? host->lockOutController() : nullptr;
    const auto backlight = KSShellServices::current().backlight().backlightController();
    // The lock screen manager and the device access host may both be absent, and each then counts
    // as not locked. Either a locked UI or a lockout is enough to choose the 20-second lock screen
    // timer; otherwise typing counts as a touch that also undims.
    if ((manager && manager->isUILocked()) || (lockOut && lockOut->isLockedOut())) {
        backlight->resetLockScreenIdleTimerWithDuration(kLockScreenIdleTimerDuration);
    } else {
        backlight->resetIdleTimerAndUndimForSource(KSBacklightChangeSourceTouch);
    }
    const auto authentication = KSUserAuthenticationController::sharedInstance();
    // Judged by what is left in the field: typing a first digit notes that entry began, and
    // deleting it again notes a cancel.
    if (view.passcode().empty()) {
        authentication->notePasscodeEntryCancelled();
    } else {
        authentication->notePasscodeEntryBegan();
    }
}

void KSPasscodeEntryAlertViewController::passcodeLockViewPasscodeEntered(KSUIPasscodeLockView& view) {
    _passcodeLockViewPasscodeEnteredViaTessel(view, false);
}

void KSPasscodeEntryAlertViewController::passcodeLockViewPasscodeEnteredViaTessel(KSUIPasscodeLockView& view) {
    _passcodeLockViewPasscodeEnteredViaTessel(view, true);
}

void KSPasscodeEntryAlertViewController::_passcodeLockViewPasscodeEnteredViaTessel(KSUIPasscodeLockView& view,
                                                                                  bool viaTessel) {
    if (_attemptingUnlock) {
        return;
    }
    // Closed before the delay, not after it: a second entry 0.1 s after the first would otherwise
    // queue an attempt of its own. From here each path that leaves the controller alive must open
    // it again.
    _attemptingUnlock = true;
    const std::weak_ptr<KSPasscodeEntryAlertViewController> weakSelf =
        sharedFromThis<KSPasscodeEntryAlertViewController>();
    const std::weak_ptr<KSUIPasscodeLockView> weakView = view.sharedFromThis<KSUIPasscodeLockView>();
    DispatchQueue::main()->after(kEntryDelay, [weakSelf, weakView, viaTessel] {
        const auto self = weakSelf.lock();
        const auto keypad = weakView.lock();
        if (!self) {
            return;
        }
        // The passcode is read only after the delay, so without the keypad there is nothing to
        // try. _finishAttempt will not run, so entry is reopened here.
        if (!keypad) {
            self->_attemptingUnlock = false;
            return;
        }
        // Only a fingerprint entry comes without a passcode: what was typed,
        // even nothing, is judged as a passcode.
        std::optional<std::string> passcode;
        if (!viaTessel) {
            passcode = keypad->passcode();
        }
        // Remembered so that the outcome resets the keypad the entry came from; it is held weakly,
        // as the keypad may go before the answer comes.
        self->_passcodeRequester = keypad;
        self->_attemptUnlockPasscode(passcode);
    });
}

void KSPasscodeEntryAlertViewController::_attemptUnlockPasscode(
const std::optional<std::string>& passcode) {
    const std::weak_ptr<KSPasscodeEntryAlertViewController> weakSelf =
        sharedFromThis<KSPasscodeEntryAlertViewController>();
    // Carries its own copy of the passcode for the hooks and does nothing once the controller is
    // gone.
    const auto outcome = [weakSelf, passcode](bool success) {
        if (const auto self = weakSelf.lock()) {
            self->_finishAttempt(passcode, success);
        }
    };
    // A delegate that returns true must call `outcome` later, or _attemptingUnlock stays set and
    // further entries are ignored. One that returns false must leave `outcome` alone, because the
    // request below reports through it as well.
    if (const auto delegate = _delegate.lock();
        delegate && delegate->passcodeEntryAlertViewControllerAuthenticatePasscode(*this, passcode, outcome)) {
        return;
    }
    const auto request = passcode ? KSFAuthenticationRequest::forPasscode(*passcode, 0, outcome)
                                  : KSFAuthenticationRequest::forTesselWithSource(0, outcome);
    KSUserAuthenticationController::sharedInstance()->processAuthenticationRequest(request);
}

// The hooks come last, when the keypad is reset and entry is open again, so an override may
// dismiss the alert or let the user retry at once. The source is told by presence, not content: no
// passcode means a fingerprint, while an empty string still counts as typed.
void KSPasscodeEntryAlertViewController::_finishAttempt(const std::optional<std::string>& passcode, bool success) {
    const bool fromTessel = !passcode.has_value();
    if (const auto requester = _passcodeRequester.lock()) {
        if (success) {
            requester->reset();
        } else {
            requester->resetForFailedPasscode();
        }
    }
    _passcodeRequester.reset();
    _attemptingUnlock = false;
    if (success) {
        _authenticationSuccessFromTessel(passcode, fromTessel);
    } else {
        _authenticationFailureFromTessel(passcode, fromTessel);
    }
}

void KSPasscodeEntryAlertViewController::_authenticationSuccessFromTessel(const std::optional<std::string>& /*passcode*/,
                                                                        bool /*fromTessel*/) {
    dismissAlert();
}

void KSPasscodeEntryAlertViewController::_authenticationCancelled() {
    dismissAlert();
}

void KSPasscodeEntryAlertViewController::_presentEmergencyCall() {
    // Without a living delegate the button does nothing; the alert itself stays up in either case.
    if (const auto delegate = _delegate.lock()) {
        delegate->passcodeEntryAlertViewControllerWantsEmergencyCall(*this);
    }
}
