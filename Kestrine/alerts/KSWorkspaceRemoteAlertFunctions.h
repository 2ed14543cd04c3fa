#pragma once

#include "foundation/Value.h"

#include <functional>
#include <memory>
#include <string>

class KSFullScreenAlert;
class KSCorvidScreenController;
class KSRemoteAlertAdapter;
class KSSRemoteAlertActivationContext;

// The main workspace's ways of showing alerts on the car screen and alerts
// served by other processes. Main thread only.

using KSWorkspaceRemoteAlertHandler = std::function<void(bool)>;

// The screens a workspace type names.
inline constexpr long KSWorkspaceTypeMainDisplay = 1;
inline constexpr long KSWorkspaceTypeCorvidDisplay = 2;

// Shows a remote alert on the main display (through KSWorkspaceActivateAlert)
// or on the car screen, then, as a workspace event, lets its service prepare
// for the activation with `context`. false, doing nothing more, for a missing
// alert (logged), another workspace type, no car screen, or a refused request.
bool KSWorkspaceActivateAlertForWorkspaceType(
    long workspaceType, const std::shared_ptr<KSRemoteAlertAdapter>& alert,
    const std::shared_ptr<const KSSRemoteAlertActivationContext>& context);

// Activates the alert on the car screen through its alert manager, as a workspace event.
void KSWorkspaceActivateCorvidAlert(const std::shared_ptr<KSFullScreenAlert>& alert,
                                    const std::shared_ptr<KSCorvidScreenController>& screenController);
// Takes the alert off the car screen, as a workspace event.
void KSWorkspaceDeactivateCorvidAlert(const std::shared_ptr<KSFullScreenAlert>& alert,
                                      const std::shared_ptr<KSCorvidScreenController>& screenController);

// After an alert was shown from the lock screen, as workspace events: the
// UI unlocks ("deferred UI unlock"), or the lock screen's passcode goes
// away ("reset lock screen page").
void KSWorkspaceAppendLockScreenReturnEvents(bool unlock);

// Shows the remote alert of `serviceName` (its view controller's class in
// the KSSUIRemoteAlertOptionViewControllerClass option): an alert already
// known for the service and options is shown again, else one is requested
// from the service (a request already under way for the same service and
// class is dropped). The handlers run once when the alert activates and
// deactivates, or both with false when it cannot be shown.
void KSWorkspaceActivateRemoteAlert(const std::string& serviceName, const Value& options,
                                    const std::shared_ptr<const KSSRemoteAlertActivationContext>& context,
                                    KSWorkspaceRemoteAlertHandler activationHandler,
                                    KSWorkspaceRemoteAlertHandler deactivationHandler);

// Whether an alert of the main alert manager is the remote alert of
// `serviceName` with the view controller of `viewControllerClassName`.
bool KSWorkspaceHasRemoteAlertForService(const std::string& serviceName, const std::string& viewControllerClassName);
