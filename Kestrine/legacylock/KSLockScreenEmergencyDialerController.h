#pragma once

#include "legacylock/KSLockScreenEmergencyCallViewController.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class KSLockScreenEmergencyDialerController;

class KSLockScreenEmergencyDialerDelegate {
public:
    virtual ~KSLockScreenEmergencyDialerDelegate() = default;
    // The dialer wants to go away, after an error or none.
    virtual void emergencyDialerWillDeactivateWithError(KSLockScreenEmergencyDialerController& dialer,
                                                        const std::optional<std::string>& error) = 0;
};

// Gets the emergency-call dialer for the cover pages and the login window,
// holds it while active, and turns the dialer's close request and its
// service's end into one report that the dialer will go. Main thread only.
class KSLockScreenEmergencyDialerController final : public Object,
                                                    public KSLockScreenEmergencyCallViewControllerDelegate {
public:
    KSLockScreenEmergencyDialerController() = default;

    void setDelegate(const std::shared_ptr<KSLockScreenEmergencyDialerDelegate>& delegate) { _delegate = delegate; }
    bool isActive() const { return _active; }
    // The dialer's view controller while active, else nullptr.
    const std::shared_ptr<KSLockScreenEmergencyCallViewController>& viewController() const { return _viewController; }

    // Asks for a dialer; when it answers and the controller is not active
    // yet, a dialer makes it active, and the completion hears whether it
    // holds one. An answer that finds it active already is dropped.
    void activateWithCompletion(std::function<void(bool success)> completion);
    void deactivate();

    // Passed on only while active.
    void dismissEmergencyCallViewController(KSLockScreenEmergencyCallViewController& controller) override;
    void emergencyCallViewControllerDidExitWithError(KSLockScreenEmergencyCallViewController& controller,
                                                     const std::optional<std::string>& error) override;

private:
    std::weak_ptr<KSLockScreenEmergencyDialerDelegate> _delegate;
    std::shared_ptr<KSLockScreenEmergencyCallViewController> _viewController;
    bool _active = false;
};
