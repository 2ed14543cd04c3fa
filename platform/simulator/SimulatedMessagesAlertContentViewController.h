#pragma once

#include "usernotifications/NCInteractiveNotificationHostViewController.h"
#include "viewservices/TKServiceViewController.h"

#include "foundation/Value.h"

#include <memory>
#include <string>

class TKControl;
class TKLabel;

// The content the Messages application's notification extension shows in
// an expanded banner: the message in a bubble under the sender's name, and
// "Mark as Read", which asks the host to dismiss the banner with the
// context {action: "mark-read"}. It reads the notification's title and
// message from the context the host hands it. The device registers it for
// the extension when it installs itself (registerWithViewServices). Main
// thread only.
class SimulatedMessagesAlertContentViewController final : public TKServiceViewController,
                                                          public NCInteractiveNotificationServiceInterface {
public:
    static constexpr const char* kServiceBundleIdentifier = "com.orvane.messages.alert-content";
    static constexpr const char* kViewControllerClassName = "MessagesAlertContentViewController";
    static constexpr const char* kMarkReadAction = "mark-read";
    static constexpr double kContentHeight = 140;

    static void registerWithViewServices();

    // --- NCNotificationContentServiceInterface
    void setNotificationContext(const Value& context) override;
    Size preferredContentSize() const override { return {0, kContentHeight}; }

    const std::shared_ptr<TKLabel>& messageLabel() const { return _messageLabel; }
    const std::shared_ptr<TKControl>& markReadButton() const { return _markReadButton; }

    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    void _update();

    Value _context;
    std::shared_ptr<TKLabel> _senderLabel;
    std::shared_ptr<TKView> _bubble;
    std::shared_ptr<TKLabel> _messageLabel;
    std::shared_ptr<TKControl> _markReadButton;
};
