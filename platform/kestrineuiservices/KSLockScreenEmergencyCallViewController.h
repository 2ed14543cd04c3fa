#pragma once

#include "toolkit/TKViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class KSLockScreenEmergencyCallViewController;
class KSUIPasscodeLockView;
class KSUIPasscodeLockViewDelegate;

// Told when the emergency dialer wants to go away, with the error that ended it, if any.
class KSLockScreenEmergencyCallViewControllerDelegate {
public:
    virtual ~KSLockScreenEmergencyCallViewControllerDelegate() = default;
    virtual void emergencyCallViewControllerDidExitWithError(KSLockScreenEmergencyCallViewController& controller,
                                                             const std::optional<std::string>& error) = 0;
};

// The emergency-call dialer shown over the lock screen: the number typed so
// far, a keypad and a cancel button that asks to leave. Main thread only.
class KSLockScreenEmergencyCallViewController : public TKViewController {
public:
    using RequestCompletion = std::function<void(std::shared_ptr<KSLockScreenEmergencyCallViewController>)>;

    // Answers later, on the main queue, with a new dialer, or with none
    // while dialers are not available (setAvailable).
    static void requestEmergencyCallControllerWithCompletion(RequestCompletion completion);
    static void setAvailable(bool available);

    KSLockScreenEmergencyCallViewController() = default;

    void setDelegate(const std::shared_ptr<KSLockScreenEmergencyCallViewControllerDelegate>& delegate) {
        _delegate = delegate;
    }
    // The dialer's own cancel button: it asks its delegate to let it go.
    void cancel();

    void loadView() override;

private:
    std::weak_ptr<KSLockScreenEmergencyCallViewControllerDelegate> _delegate;
    std::shared_ptr<KSUIPasscodeLockView> _keypad;
    std::shared_ptr<KSUIPasscodeLockViewDelegate> _keypadDelegate;
};
