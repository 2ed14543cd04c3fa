#pragma once

#include "alerts/KSAlert.h"
#include "alerts/KSWorkspaceAlertAnimationProviding.h"
#include "lock/KSPasscodeEntryAlertView.h"

#include "kestrineuiservices/KSUIPasscodeLockView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class KSPasscodeEntryAlertViewController;

// The owner of a passcode entry alert. Both operations are optional.
class KSPasscodeEntryAlertViewControllerDelegate {
public:
    using Outcome = std::function<void(bool success)>;
    virtual ~KSPasscodeEntryAlertViewControllerDelegate() = default;
    // Takes the attempt over (true) and reports its outcome once through
    // `outcome`. `passcode` is nothing for a fingerprint entry; an empty
    // passcode is a typed one, and fails as any wrong passcode does.
    virtual bool passcodeEntryAlertViewControllerAuthenticatePasscode(KSPasscodeEntryAlertViewController& /*alert*/,
                                                                      const std::optional<std::string>& /*passcode*/,
                                                                      const Outcome& /*outcome*/) {
        return false;
    }
    virtual void passcodeEntryAlertViewControllerWantsEmergencyCall(KSPasscodeEntryAlertViewController& /*alert*/) {}
};

// A full-screen alert that asks for the device passcode outside the lock
// screen: for an application's unlock request while the UI is not locked.
// It takes the typed passcode (or a fingerprint match on its keypad), waits
// 0.2 s, runs one attempt (its delegate's, or its own through the
// authentication controller), resets the keypad by the outcome, and goes
// away after a success or a cancel. Entries during an attempt are ignored.
// Main thread only.
class KSPasscodeEntryAlertViewController : public KSAlert,
                                           public KSWorkspaceAlertAnimationProviding,
                                           public KSUIPasscodeLockViewDelegate,
                                           public KSPasscodeEntryAlertViewDelegate {
public:
    static constexpr TimeInterval kEntryDelay = 0.2;
    static constexpr double kLockScreenIdleTimerDuration = 20;

    KSPasscodeEntryAlertViewController() = default;

    void setDelegate(const std::shared_ptr<KSPasscodeEntryAlertViewControllerDelegate>& delegate) {
        _delegate = delegate;
    }
    bool showEmergencyCallButton() const { return _showEmergencyCallButton; }
    void setShowEmergencyCallButton(bool show);
    bool animatePasscodePresentation() const { return _animatePasscodePresentation; }
    void setAnimatePasscodePresentation(bool animate) { _animatePasscodePresentation = animate; }
    bool isAttemptingUnlock() const { return _attemptingUnlock; }

    // --- The workspace's alert animation: the view's own show and hide.
    void setVisibleAnimatedCompletion(bool visible, bool animated, Completion completion) override;
    bool wantsToHandleItsOwnAnimation() const override { return _wantsToHandleItsOwnAnimation; }
    void setWantsToHandleItsOwnAnimation(bool wants) override { _wantsToHandleItsOwnAnimation = wants; }

    // --- KSAlert
    std::shared_ptr<KSAlertView> alertDisplayViewWithSize(const Size& size) override;
    bool hasTranslucentBackground() const override { return true; }
    TKInterfaceOrientation preferredInterfaceOrientationForPresentation() const override;
    TKInterfaceOrientationMask supportedInterfaceOrientations() const override;
    bool managesOwnStatusBarAtActivation() const override { return true; }
    std::string displayLayoutElementIdentifier() const override;
    std::shared_ptr<KSPasscodeEntryAlertView> passcodeEntryAlertView() const;

    // --- The keypad
    void passcodeLockViewPasscodeDidChange(KSUIPasscodeLockView& view) override;
    void passcodeLockViewPasscodeEntered(KSUIPasscodeLockView& view) override;
    void passcodeLockViewPasscodeEnteredViaTessel(KSUIPasscodeLockView& view) override;
    void passcodeLockViewCancelButtonPressed(KSUIPasscodeLockView&) override { _authenticationCancelled(); }
    void passcodeLockViewEmergencyCallButtonPressed(KSUIPasscodeLockView&) override { _presentEmergencyCall(); }

    // --- The view
    bool passcodeAlertViewShouldAnimatePresentation(KSPasscodeEntryAlertView&) override {
        return _animatePasscodePresentation;
    }

protected:
    // A subclass's hooks; the base dismisses after a success and a cancel, and
    // leaves the alert up after a failure.
    virtual void _authenticationSuccessFromTessel(const std::optional<std::string>& passcode, bool fromTessel);
    virtual void _authenticationFailureFromTessel(const std::optional<std::string>& /*passcode*/,
                                                  bool /*fromTessel*/) {}
    virtual void _authenticationCancelled();
    void _presentEmergencyCall();

private:
    void _passcodeLockViewPasscodeEnteredViaTessel(KSUIPasscodeLockView& view, bool viaTessel);
    void _attemptUnlockPasscode(const std::optional<std::string>& passcode);
    void _finishAttempt(const std::optional<std::string>& passcode, bool success);
    void _configurePasscodeView(const std::shared_ptr<KSPasscodeEntryAlertView>& view);

    bool _wantsToHandleItsOwnAnimation = true;
    std::weak_ptr<KSPasscodeEntryAlertViewControllerDelegate> _delegate;
    bool _attemptingUnlock = false;
    std::weak_ptr<KSUIPasscodeLockView> _passcodeRequester;
    bool _showEmergencyCallButton = false;
    bool _animatePasscodePresentation = true;
};
