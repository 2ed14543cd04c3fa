#pragma once

#include "kestrineuiservices/KSUIRemoteAlertServiceInterface.h"
#include "viewservices/TKServiceViewController.h"

#include <functional>
#include <memory>
#include <string>

class RadlCall;
class TKColor;
class TKControl;
class TKLabel;

// The full-screen alert of the device's in-call service: the number of the
// call it shows and what the call is doing ("incoming call", "connected"),
// with Decline and Accept while it rings and End once it is answered, which
// act on the call centre. When the last call ends it dismisses itself. The
// device registers it for its service when it installs itself
// (registerWithViewServices). Main thread only.
class SimulatedInCallViewController final : public TKServiceViewController,
                                            public KSUIRemoteAlertServiceInterface {
public:
    // The service and the controller it serves, as the device's profiles install the service.
    static constexpr const char* kServiceBundleIdentifier = "com.orvane.incallservice";
    static constexpr const char* kViewControllerClassName = "InCallRemoteAlertViewController";

    static void registerWithViewServices();

    ~SimulatedInCallViewController() override;

    const std::shared_ptr<TKLabel>& numberLabel() const { return _numberLabel; }
    const std::shared_ptr<TKLabel>& statusLabel() const { return _statusLabel; }

    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    // A round button under its title that acts on the call shown.
    std::shared_ptr<TKControl> _addButton(const std::string& title, std::shared_ptr<const TKColor> colour,
                                          std::function<void(const std::shared_ptr<RadlCall>&)> action);
    // Shows the call the centre shows now; with none left, takes the alert down.
    void _update();

    std::shared_ptr<TKLabel> _numberLabel;
    std::shared_ptr<TKLabel> _statusLabel;
    std::shared_ptr<TKControl> _declineButton;
    std::shared_ptr<TKControl> _acceptButton;
    std::shared_ptr<TKControl> _endButton;
    std::shared_ptr<RadlCall> _shownCall;
    std::shared_ptr<Object> _callToken;
};
