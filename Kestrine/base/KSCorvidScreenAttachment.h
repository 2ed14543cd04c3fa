#pragma once

// Whether a car screen is attached: the car screen manager
// (car/KSCorvidScreenManager) sets it whenever its current screen controller
// changes, and clears it when it goes. Read from any thread.
bool KSCorvidScreenIsAttachedAnyThread();
// The car screen manager's alone; main thread.
void KSSetCorvidScreenAttached(bool attached);
