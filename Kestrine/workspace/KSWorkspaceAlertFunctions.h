#pragma once

#include "graphics/InterfaceOrientation.h"

#include <cstddef>
#include <functional>
#include <memory>

class KSFullScreenAlert;
class KSFullScreenAlertManager;
class KSMainWorkspaceTransitionRequest;

// The main workspace's services for full-screen alerts, as plain functions.
// Main thread only.

// The main workspace's alert manager (the workspace is made when needed); the
// alerts' KSWorkspaceMainAlertManager gives it as their own kind of manager.
std::shared_ptr<KSFullScreenAlertManager> KSWorkspaceMainFullScreenAlertManager();
// The main workspace's alert manager's top alert; nullptr before the main
// workspace exists or while no alert is up.
std::shared_ptr<KSFullScreenAlert> KSWorkspaceActiveAlert();
bool KSWorkspaceHasStackedAlerts();
std::size_t KSWorkspaceAlertCount();
// The alert is the active one (nullptr matches no active alert) or is managed.
bool KSWorkspaceContainsAlert(const std::shared_ptr<KSFullScreenAlert>& alert);
// Asks the main workspace to bring the alert up ("ActivateAlert = <class>"),
// without waiting for application scene updates; true when the request was
// accepted. The validator (may be empty) is asked when the request's event
// runs and may refuse it.
bool KSWorkspaceActivateAlert(const std::shared_ptr<KSFullScreenAlert>& alert);
bool KSWorkspaceActivateAlertWithValidator(
    const std::shared_ptr<KSFullScreenAlert>& alert,
    std::function<bool(const std::shared_ptr<KSMainWorkspaceTransitionRequest>&)> validator);
// Asks the main workspace to take the alert down ("DeactivateAlert = <class>"),
// marking its dismissal as requested; true when the request was accepted.
bool KSWorkspaceDeactivateAlert(const std::shared_ptr<KSFullScreenAlert>& alert);
// An alert is being brought up: the current transaction, or one of its
// children, brings one up, or an activation waits as a workspace event
// "ActivateAlert...".
bool KSWorkspaceIsActivatingAlert();
// Whether the in-call service's alert, when it next activates, is only
// marked as presented obscured instead of coming on screen. false at first.
void KSWorkspaceSetLaunchInCallServiceObscured(bool obscured);
bool KSWorkspaceLaunchInCallServiceObscured();
// The main workspace's alert manager is bringing the lock alert up; false
// before the main workspace exists.
bool KSWorkspaceIsActivatingLockAlert();
// The alert window's orientation while the active alert hosts no
// application; none otherwise, or when the alert manager has no window.
TKInterfaceOrientation KSWorkspaceActiveAlertInterfaceOrientation();
