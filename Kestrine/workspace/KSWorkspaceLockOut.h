#pragma once

#include <string>

class KSApplication;

// Whether the application may open while the device is locked out after
// failed passcode attempts: the calculator, clock, camera and magnifier.
bool KSWorkspaceIsApplicationAllowedDuringLockOut(const KSApplication& application);

// Whether a launch of the application (nullptr: none) with `url` (may be
// empty) must be refused because the device is locked out. Background
// launches, launches from the lock screen's corner and the setup application
// are never refused; otherwise the launch is refused when the user has
// authenticated or the application is not one allowed during lock-out.
bool KSWorkspaceShouldPreventLaunchDuringLockOut(const KSApplication* application, const std::string& url);
