#pragma once

#include <optional>
#include <string>

// The event server's proximity calls (RWSProximitySensor), recorded in its
// history (RWSHistory) under the names given. Main thread.

// "proximityDetectionMode": 0 switches detection off, any positive mode on.
void RWSHIDServicesRequestProximityDetectionMode(int mode);
bool RWSHIDServicesProximityDetectionActive();
// "proximityCalibrationReset"
void RWSHIDServicesResetProximityCalibration();
// "proximityEventsClient": the process that gets proximity events, or none.
void RWSHIDServicesSetProximityEventsClient(const std::optional<std::string>& client);
