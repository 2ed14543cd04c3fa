#pragma once

// The start-up sequence calls this first. It runs the UI library's set-up on
// every call and, once per process: sets KSApp to the shared application
// object, caches the main screen's scale (KSCacheMainScreenScale), follows the
// event server's proximity state (KSProximityStartObserving), and takes
// SIGUSR1 and SIGUSR2 from their default action (ending the process), handing
// each delivery to KSApp's handleSignal on the main queue, never in signal
// context; without an application object a delivery is dropped. Main thread.
void KSCommonInitialize();
