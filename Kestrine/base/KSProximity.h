#pragma once

// Whether the proximity sensor reports an object near, followed from the
// event server's proximity state.

// Follows the event server's proximity state from now on: each change is
// logged, kept for KSProximityIsActive and posted in-process as
// KSProximityDidChangeNotification (no object; the state under
// kKSNotificationKeyState), all on the main queue. The start-up's common
// initializer calls it once; later calls change nothing. Main thread.
void KSProximityStartObserving();

// True while the proximity sensor reports an object near.
bool KSProximityIsActive();
