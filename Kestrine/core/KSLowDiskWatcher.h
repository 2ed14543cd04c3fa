#pragma once

// Starts watching the device's file-system events for low disk space or a
// reached quota, raising the low-disk alert for them at most once every
// 300 s and only while no such alert is queued or shown. It runs on the main
// run loop for the rest of the process; a watcher that cannot be set up is
// logged and the shell runs without it.
void KSStartLowDiskWatcher();
