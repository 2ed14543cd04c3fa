#pragma once

class KSApplication;

// Whether the application may open while the device is locked out after
// failed passcode attempts: the calculator, clock, camera and magnifier.
bool KSWorkspaceIsApplicationAllowedDuringLockOut(const KSApplication& application);
