#pragma once

#include "toolkit/TKScrollView.h"

#include <memory>

class KSLockScreenView;
class KSUIPasscodeLockView;

// The two-page scroll view of the older lock screen (passcode page and main
// page). It knows the passcode view on its passcode page and the lock-screen
// view it belongs to, both weakly. Main thread only.
class KSLockScreenScrollView final : public TKScrollView {
public:
    KSLockScreenScrollView() = default;

    std::shared_ptr<KSUIPasscodeLockView> passcodeView() const { return _passcodeView.lock(); }
    void setPasscodeView(const std::shared_ptr<KSUIPasscodeLockView>& view) { _passcodeView = view; }
    std::shared_ptr<KSLockScreenView> lockScreenView() const { return _lockScreenView.lock(); }
    void setLockScreenView(const std::shared_ptr<KSLockScreenView>& view) { _lockScreenView = view; }

    // Touches in the pages' content give way to a scroll.
    bool touchesShouldCancelInContentView() const { return true; }
    // Logs each change, since a scroll view that stops taking touches leaves
    // the lock screen stuck.
    void setUserInteractionEnabled(bool enabled);

private:
    std::weak_ptr<KSUIPasscodeLockView> _passcodeView;
    std::weak_ptr<KSLockScreenView> _lockScreenView;
};
