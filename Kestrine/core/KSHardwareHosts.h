#pragma once

// Registers what the hardware buttons ask of the notifications
// (KSNotificationsOnScreen); part of KSInstallShellHosts. Main thread only.
void KSInstallHardwareHosts();
