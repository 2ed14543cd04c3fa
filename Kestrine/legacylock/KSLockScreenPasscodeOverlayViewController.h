#pragma once

#include "legacylock/KSLockOverlayViewController.h"
#include "kestrineuiservices/KSUIPasscodeLockView.h"

#include <functional>
#include <memory>

class KSUIPasscodeViewWithLockScreenStyle;

// Asks for the passcode over the older lock screen before a notification
// action goes ahead. A good passcode proves who the user is for that action
// only: the authentication is revoked at once, so the device stays locked.
// The completion hears once: true after a good passcode, false after cancel.
// Main thread only.
class KSLockScreenPasscodeOverlayViewController final : public KSLockOverlayViewController,
                                                        public KSUIPasscodeLockViewDelegate {
public:
    using Completion = std::function<void(bool success)>;
    // Between the entry and its check, so a quick second entry is not judged too.
    static constexpr double kAttemptDelay = 0.2;
    static constexpr double kIdleDuration = 20;

    // What every passcode entry of the older lock screen does as its text
    // changes: the idle timer starts again, and the authentication
    // controller hears whether something is typed.
    static void notePasscodeEntryChanged(const KSUIPasscodeLockView& view);

    const Completion& completionBlock() const { return _completionBlock; }
    void setCompletionBlock(Completion completion) { _completionBlock = std::move(completion); }
    // The entry in the lock screen's style, and its keypad.
    const std::shared_ptr<KSUIPasscodeViewWithLockScreenStyle>& passcodeViewWithLockScreenStyle() const {
        return _passcodeView;
    }
    std::shared_ptr<KSUIPasscodeLockView> passcodeView() const;
    bool isAttemptingUnlock() const { return _attemptingUnlock; }

    void loadView() override;
    void viewWillAppear(bool animated) override;

    // KSUIPasscodeLockViewDelegate
    void passcodeLockViewPasscodeDidChange(KSUIPasscodeLockView& view) override;
    void passcodeLockViewPasscodeEntered(KSUIPasscodeLockView& view) override;
    void passcodeLockViewPasscodeEnteredViaTessel(KSUIPasscodeLockView& view) override;
    void passcodeLockViewCancelButtonPressed(KSUIPasscodeLockView& view) override;
    void passcodeLockViewEmergencyCallButtonPressed(KSUIPasscodeLockView&) override {}

private:
    std::shared_ptr<KSUIPasscodeViewWithLockScreenStyle> _newPasscodeView();
    void _passcodeLockViewPasscodeEnteredViaTessel(bool viaTessel);
    void _succeeded();
    void _invalidOrFail();

    std::shared_ptr<KSUIPasscodeViewWithLockScreenStyle> _passcodeView;
    bool _attemptingUnlock = false;
    Completion _completionBlock;
};
