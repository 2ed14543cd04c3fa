#pragma once

// Registers the hosts through which the floors below the root reach the
// application object: its interface orientation (KSInterfaceOrientationHost),
// who may use the device (KSDeviceAccessHost), the restart manager and the
// start-up transition (KSRestartHost), the presenters it makes at launch
// (KSPresentationHost), the hardware buttons (KSHardwareButtonsHost), URL
// opening (KSURLOpeningHost), what it keeps of the applications
// (KSApplicationActivityHost) and of the shell itself (KSShellStateHost).
// Each answers from the application object of the moment, so it may be
// registered before the object exists (KSInstallShellHosts does, for the
// program and for each test). Main thread only.
void KSInstallApplicationHosts();
