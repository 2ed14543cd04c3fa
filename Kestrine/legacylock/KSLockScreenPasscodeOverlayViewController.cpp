#include "legacylock/KSLockScreenPasscodeOverlayViewController.h"

#include "backlight/KSBacklightController.h"
#include "base/KSShellServices.h"
#include "legacylock/KSLockOverlayView.h"
#include "lock/KSUIPasscodeViewWithLockScreenStyle.h"
#include "lock/KSUserAuthenticationController.h"
#include "wallpaper/KSWallpaperLegibilitySettingsProvider.h"
#include "workspace/KSDeviceAccessHost.h"

#include "dispatch/DispatchQueue.h"
#include "kestrinefoundation/KSFAuthenticationRequest.h"
#include "toolkit/TKScreen.h"

namespace {

constexpr std::int64_t kLockVariant = 0;
constexpr KSFAuthenticationRequest::Source kShellSource = 0;

std::shared_ptr<KSUserAuthenticationController> authenticationController() {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    return host ? host->authenticationController() : nullptr;
}

} // namespace

void KSLockScreenPasscodeOverlayViewController::loadView() {
    const auto screen = TKScreen::mainScreen();
    const auto view = KSLockOverlayView::withFrameStyle(screen ? screen->bounds() : Rect{}, 1);
    _passcodeView = _newPasscodeView();
    view->addSubview(_passcodeView);
    setView(view);
}

std::shared_ptr<KSUIPasscodeLockView> KSLockScreenPasscodeOverlayViewController::passcodeView() const {
    return _passcodeView ? _passcodeView->passcodeView() : nullptr;
}

// The entry in the lock screen's style, without its blur: the overlay's own
// view darkens the screen behind it.
std::shared_ptr<KSUIPasscodeViewWithLockScreenStyle> KSLockScreenPasscodeOverlayViewController::_newPasscodeView() {
    const auto screen = TKScreen::mainScreen();
    auto view = KSUIPasscodeViewWithLockScreenStyle::withFrameIncludeBlurPasscodeViewGenerator(
        screen ? screen->bounds() : Rect{}, false,
        [] { return KSUIPasscodeLockViewFactory::passcodeLockViewForUsersCurrentStyle(); });
    const auto& passcode = view->passcodeView();
    passcode->setDelegate(std::dynamic_pointer_cast<KSUIPasscodeLockViewDelegate>(shared_from_this()));
    passcode->setBackgroundLegibilitySettingsProvider(
        std::make_shared<KSWallpaperLegibilitySettingsProvider>(kLockVariant));
    view->setBlurEnabled(false);
    view->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    return view;
}

void KSLockScreenPasscodeOverlayViewController::viewWillAppear(bool animated) {
    KSLockOverlayViewController::viewWillAppear(animated);
    if (const auto passcode = passcodeView())
        passcode->becomeFirstResponder();
}

void KSLockScreenPasscodeOverlayViewController::passcodeLockViewPasscodeDidChange(KSUIPasscodeLockView& view) {
    notePasscodeEntryChanged(view);
}

void KSLockScreenPasscodeOverlayViewController::notePasscodeEntryChanged(const KSUIPasscodeLockView& view) {
    if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists())
        backlight->resetLockScreenIdleTimerWithDuration(kIdleDuration);
    if (const auto auth = authenticationController()) {
        if (view.passcode().empty())
            auth->notePasscodeEntryCancelled();
        else
            auth->notePasscodeEntryBegan();
    }
}

void KSLockScreenPasscodeOverlayViewController::passcodeLockViewPasscodeEntered(KSUIPasscodeLockView&) {
    _passcodeLockViewPasscodeEnteredViaTessel(false);
}

void KSLockScreenPasscodeOverlayViewController::passcodeLockViewPasscodeEnteredViaTessel(KSUIPasscodeLockView&) {
    _passcodeLockViewPasscodeEnteredViaTessel(true);
}

void KSLockScreenPasscodeOverlayViewController::_passcodeLockViewPasscodeEnteredViaTessel(bool viaTessel) {
    if (_attemptingUnlock)
        return;
    _attemptingUnlock = true;
    const std::weak_ptr<KSLockScreenPasscodeOverlayViewController> weakSelf =
        sharedFromThis<KSLockScreenPasscodeOverlayViewController>();
    DispatchQueue::main()->after(kAttemptDelay, [weakSelf, viaTessel] {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        const auto auth = authenticationController();
        // Cancelled meanwhile, or nothing to judge the entry: no request.
        if (!self->_completionBlock || !auth) {
            self->_attemptingUnlock = false;
            return;
        }
        const auto handler = [weakSelf](bool success) {
            if (const auto controller = weakSelf.lock())
                success ? controller->_succeeded() : controller->_invalidOrFail();
        };
        const auto request =
            viaTessel ? KSFAuthenticationRequest::forTesselWithSource(kShellSource, handler)
                      : KSFAuthenticationRequest::forPasscode(self->passcodeView() ? self->passcodeView()->passcode()
                                                                                   : std::string(),
                                                              kShellSource, handler);
        self->_attemptingUnlock = false;
        auth->processAuthenticationRequest(request);
    });
}

void KSLockScreenPasscodeOverlayViewController::_succeeded() {
    if (const auto passcode = passcodeView())
        passcode->reset();
    // The passcode answers for the action alone: the device stays locked even
    // while something else sustains the authentication.
    if (const auto auth = authenticationController())
        auth->revokeAuthenticationImmediatelyForPublicReason("Old lock-screen passcode UI");
    if (auto completion = std::exchange(_completionBlock, nullptr))
        completion(true);
    _attemptingUnlock = false;
}

void KSLockScreenPasscodeOverlayViewController::_invalidOrFail() {
    if (const auto passcode = passcodeView())
        passcode->resetForFailedPasscode();
    _attemptingUnlock = false;
}

void KSLockScreenPasscodeOverlayViewController::passcodeLockViewCancelButtonPressed(KSUIPasscodeLockView&) {
    if (auto completion = std::exchange(_completionBlock, nullptr))
        completion(false);
}
