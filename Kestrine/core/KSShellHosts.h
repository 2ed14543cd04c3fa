#pragma once

// Registers the shell's hosts with the floors below it (KSSettingsHost,
// KSModelsHost, KSWindowHost), through which those floors reach the
// application object, the backlight, the shell's windows and their hiding
// manager, the test recipes, the home screen, the car display, the switcher
// and telephony without linking the feature areas; and the hosts through which
// one feature area reaches another above it without including it (each area's
// README names its own). The program does it when it registers the application
// class; the shell's tests before each test. Main thread only; doing it again
// replaces the hosts with equal ones.
void KSInstallShellHosts();
