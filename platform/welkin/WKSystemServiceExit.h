#pragma once

#include <functional>
#include <string>

// How the shell's process ends when the scene host ends it on purpose. The
// program's supervisor reads the exit status: it starts the shell again over
// the same home for a relaunch, a reboot and a dark reboot (a reboot also
// starts the device afresh), and stops for an exit without relaunch and a
// power-off. Every other status (a crash, a failed start) is the supervisor's
// own affair. The values stay clear of the statuses programs commonly use
// (0, 1, 2, the sysexits range and 128 plus a signal number).
enum class WKSystemServiceExitCode : int {
    Relaunch = 90,
    Exit = 91,
    PowerOff = 92,
    Reboot = 93,
    DarkReboot = 94,
};

// "relaunch", "exit", "power off", "reboot", "dark reboot"; "unknown (n)" otherwise.
std::string WKSystemServiceExitCodeDescription(WKSystemServiceExitCode code);

// Ends the process with `code` through the exit function in force, logging
// the code first. The real one flushes the standard streams and ends the
// process at once, without running static destructors while other threads
// may still use them.
void WKSystemServiceExit(WKSystemServiceExitCode code);

// Tests put a function of their own in place of the real exit, so that they
// can see the code instead of ending, and the program puts one that says
// which line of its script was cut short before it ends the process; an
// empty function restores the real exit. The replacement is a singleton of the registry, so the real exit is
// back after the test.
using WKSystemServiceExitFunction = std::function<void(int status)>;
void WKSystemServiceSetExitFunction(WKSystemServiceExitFunction function);
