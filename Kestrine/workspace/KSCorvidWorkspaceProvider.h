#pragma once

#include <memory>

class KSFullScreenAlert;
class KSAlertManager;
class KSApplication;
class KSCorvidScreenController;
class KSMainWorkspaceTransaction;
class KSMainWorkspaceTransitionRequest;
class KSUIAnimationController;
class KSWorkspaceApplication;

// What the main workspace asks of the car screen: whether one is attached and
// active, which applications it shows, and the car's side of the workspace's
// own selections, made of the car's transactions. The car implements it
// (`KSCorvidWorkspaceCoordinator`) and the shell hands it to the workspace
// when it starts it; without one the workspace runs as with no car screen.
// A car screen controller passes through the workspace as a handle it never
// looks into. Main thread only.
class KSCorvidWorkspaceProvider {
public:
    using Request = std::shared_ptr<KSMainWorkspaceTransitionRequest>;

    virtual ~KSCorvidWorkspaceProvider() = default;

    // The workspace's first event ran: the car screens are followed from now on.
    virtual void workspaceDidFinishInitialization() = 0;

    // A car screen is connected and in use.
    virtual bool isCorvidActive() const = 0;
    // The active car screen may show the application.
    virtual bool showsApplication(const KSApplication& application) const = 0;
    // No paired vehicle is connected, or its policy does not support the application.
    virtual bool lacksSupportForApplication(const KSApplication& application) const = 0;

    // The car screen alerts go to now, or nullptr, and its alert manager.
    virtual std::shared_ptr<KSCorvidScreenController> currentScreenController() const = 0;
    virtual std::shared_ptr<KSAlertManager>
    alertManagerOfScreen(const KSCorvidScreenController& screen) const = 0;
    // Inside a workspace event: the alert comes up on, or leaves, the car
    // screen as the current transaction.
    virtual void activateAlert(const std::shared_ptr<KSFullScreenAlert>& alert,
                               const std::shared_ptr<KSCorvidScreenController>& screen) = 0;
    virtual void deactivateAlert(const std::shared_ptr<KSFullScreenAlert>& alert,
                                 const std::shared_ptr<KSCorvidScreenController>& screen) = 0;

    // An application activation while a car screen is active: the main
    // display's transaction with the car's side added as a child when the car
    // changes; nullptr while no car screen is active.
    virtual std::shared_ptr<KSMainWorkspaceTransaction>
    transactionForAppActivationRequest(const Request& request, bool canDeactivateAlerts) = 0;
    // The car's side of the workspace's other selections, added to their main
    // transaction while a car screen is active.
    virtual void
    addChildForActivationUnderMainScreenLock(const std::shared_ptr<KSMainWorkspaceTransaction>& main,
                                             const Request& request) = 0;
    virtual void addChildForAppExited(const std::shared_ptr<KSMainWorkspaceTransaction>& main,
                                      const std::shared_ptr<KSWorkspaceApplication>& application) = 0;
    virtual void addChildForReturnToLockScreen(const std::shared_ptr<KSMainWorkspaceTransaction>& main,
                                               const Request& request) = 0;
    // The active car screen's still picture of an application a relaunch
    // brings back, to run beside the main screen's; nullptr when the car does
    // not show it.
    virtual std::shared_ptr<KSUIAnimationController>
    relaunchAnimationForApplication(const std::shared_ptr<KSWorkspaceApplication>& application) = 0;
};
