#pragma once

#include "graphics/InterfaceOrientation.h"

#include <cstddef>
#include <memory>

class KSAlert;
class KSAlertManager;

// The main workspace's services for full-screen alerts, as plain functions.
// Main thread only.

// The main workspace's alert manager (the workspace is made when needed).
std::shared_ptr<KSAlertManager> KSWorkspaceMainAlertManager();
// The main workspace's alert manager's top alert; nullptr before the main
// workspace exists or while no alert is up.
std::shared_ptr<KSAlert> KSWorkspaceActiveAlert();
bool KSWorkspaceHasStackedAlerts();
std::size_t KSWorkspaceAlertCount();
// The alert is the active one (nullptr matches no active alert) or is managed.
bool KSWorkspaceContainsAlert(const std::shared_ptr<KSAlert>& alert);
// Asks the main workspace to bring the alert up ("ActivateAlert = <class>");
// YES when the request was accepted.
bool KSWorkspaceActivateAlert(const std::shared_ptr<KSAlert>& alert);
// Asks the main workspace to take the alert down ("DeactivateAlert = <class>"),
// marking its dismissal as requested; YES when the request was accepted.
bool KSWorkspaceDeactivateAlert(const std::shared_ptr<KSAlert>& alert);
// An alert's activation waits on, or runs as, a workspace event "ActivateAlert...".
bool KSWorkspaceIsActivatingAlert();
// The main workspace's alert manager is bringing the lock alert up; NO
// before the main workspace exists.
bool KSWorkspaceIsActivatingLockAlert();
// The alert window's orientation while the active alert hosts no
// application; none otherwise, or when the alert manager has no window.
TKInterfaceOrientation KSWorkspaceActiveAlertInterfaceOrientation();
