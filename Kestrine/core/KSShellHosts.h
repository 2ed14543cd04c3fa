#pragma once

// Registers the shell's hosts with the floors below it (KSSettingsHost,
// KSModelsHost, KSWindowHost), through which those floors reach the
// application object, the backlight, the shell's windows and their hiding
// manager, the test recipes, the home screen, the car display, the switcher
// and telephony without linking the feature areas; and with the feature areas
// that would otherwise reach up (KSLockScreenOverlaysHost: the lock manager
// to the banners and the notification centre; KSHomeButtonReleaseHost: the
// lock screens to the home button; KSLockScreenPolicyHost: the lock screen to
// the main display's policy; KSControlCenterPresentationHost: the control
// centre to the policy, the switcher, the keyboard and the window hiding
// manager; KSNotificationsStatusBarHost: the notification routing to the
// status bar). The program does it when
// it registers the application class; the shell's tests before each test. Main thread only; doing it again
// replaces the hosts with equal ones.
void KSInstallShellHosts();
