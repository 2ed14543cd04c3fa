#pragma once

#include "lock/KSActivateAppUnderLockScreenWorkspaceTransaction.h"

#include <memory>

class KSWorkspaceApplication;

// Brings the lock screen back over what is on screen: after a return to the
// lock screen is asked for, or when an application exits while the device is
// locked out. It animates only while the UI is not locked yet and the lock
// screen is the lock manager's own; an animated return gives the leaving
// application the lock screen's suspension timing. Main queue only.
class KSReturnToLockscreenWorkspaceTransaction final
    : public KSActivateAppUnderLockScreenWorkspaceTransaction {
public:
    KSReturnToLockscreenWorkspaceTransaction(
        std::shared_ptr<KSMainWorkspaceTransitionRequest> request,
        std::shared_ptr<KSLockScreenViewControllerBase> toLockScreenController);

    // The application of the primary role before the return; nullptr for the home screen.
    const std::shared_ptr<KSWorkspaceApplication>& fromApp() const { return _fromApp; }

protected:
    // The base's, with "fromApp" ("Kestrine" for the home screen) and "toAlert".
    Value::Dictionary _customizedDescriptionProperties() const override;

    void _begin() override;
    std::shared_ptr<KSUIAnimationController> _setupAnimation() override;
    // The notification and control centres stay over the lock screen.
    std::uint64_t _serialOverlayPreDismissalOptions() const override;
    void _animationWillBegin(bool animated) override;
    void _animationDidFinish() override;
    // Puts the white point right for the screen it returned to.
    void _didComplete() override;

private:
    const std::shared_ptr<KSWorkspaceApplication> _fromApp;
    bool _animatedAppDeactivation = false;
};
