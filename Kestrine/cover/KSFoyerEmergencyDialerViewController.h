#pragma once

#include "cover/KSFoyerViewControllerBase.h"

#include "legacylock/KSLockScreenEmergencyDialerController.h"

#include <memory>
#include <optional>
#include <string>

class KSTelephonyManager;
class Notification;

// The emergency-call dialer on the cover, presented in the root
// controller's modal layer. While its view is loaded and shown it holds the
// dialer controller and follows the telephony state: during an emergency
// call (or the callback mode after one) the screen never idles, and during
// the call the proximity sensor watches for the face. The dialer asks to be
// dismissed when it exits, on the home button, and when the screen goes off
// outside an emergency call. Main thread only.
class KSFoyerEmergencyDialerViewController : public KSFoyerViewControllerBase,
                                             public KSLockScreenEmergencyDialerDelegate {
public:
    static constexpr const char* kFoyerIdentifier = "KSFoyerEmergencyDialerViewController";

    KSFoyerEmergencyDialerViewController() = default;
    ~KSFoyerEmergencyDialerViewController() override;

    const std::shared_ptr<KSLockScreenEmergencyDialerController>& controller() const { return _controller; }
    bool isInEmergencyCall() const { return _inEmergencyCall; }
    bool isInEmergencyCallMode() const { return _inEmergencyCallMode; }

    std::int64_t presentationType() const override { return 2; }
    std::int64_t presentationPriority() const override { return 700; }
    void aggregateBehavior(KSFoyerBehavior& behavior) override;
    void aggregateAppearance(KSFoyerAppearance& appearance) override;
    // The home button, and the screen going off outside an emergency call,
    // dismiss the dialer (true).
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;

    void emergencyDialerWillDeactivateWithError(KSLockScreenEmergencyDialerController& dialer,
                                                const std::optional<std::string>& error) override;

    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void _activateEmergencyDialerController();
    void _activationCompleted(bool success);
    void _deactivateEmergencyDialerController();
    void _updateEmergencyCallMode(const Notification* notification);
    void _dismissForEvent(const KSFoyerEvent& event);

    // The shell's telephony manager while the dialer is active; held weakly,
    // so the shell's drop really drops it.
    std::weak_ptr<KSTelephonyManager> _callCenter;
    std::shared_ptr<KSLockScreenEmergencyDialerController> _controller;
    bool _inEmergencyCall = false;
    bool _inEmergencyCallMode = false;
};
