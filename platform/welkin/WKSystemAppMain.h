#pragma once

#include <string_view>

// Runs the program as the system application and answers its exit status.
// On the main thread, in this order:
//   1. the hosted device (WKHostedDevice): the profile named by "--device <name or folder>"
//      (an embedded profile by name, or a profile folder by path); without
//      the option, the device already set up (a test's), else the embedded
//      "phone";
//   2. the application class's hooks shouldFixMainThreadPriority,
//      supportsAsynchronousApplicationLoading and preWelkinInitializationHook;
//   3. the host: its processes (the shell's own) and its displays;
//   4. the hooks initializeSystemServices, _applicationInfoClass (the
//      application library's records) and startupInterfaceOrientation; the
//      application library itself unless the class loads it later;
//   5. the shell's scene (WKSystemAppBundleID(), on the main display, in the
//      startup orientation), then the application object;
//   6. the main run loop, whose first turn tells the application
//      applicationDidFinishLaunching.
// The run loop runs until it is stopped (in the program, for good; a test
// stops it, RunLoop::main().stop(), before or from inside the launch), and the
// status is then 0. A class name that is not registered (WKClassRegistry), a
// delegate other than the application itself, a bad "--device" or a second
// launch in one process end the launch at once with status 1 and an error in
// the log. Arguments it does not know belong to the program and are left alone.
int WKSystemAppMain(int argc, char** argv, std::string_view applicationClassName, std::string_view delegateClassName);

// Step 1 alone, for a program whose own start-up reads the device before it
// launches (the shell's entry reads its build and languages): sets up the
// device as the launch would, which the launch then keeps. False, logged, for
// a bad "--device".
bool WKSystemAppSetUpDevice(int argc, char** argv);
