#pragma once

#include <string_view>

// The bundle identifiers of the platform's own applications that floors
// below the application records name (the settings' choice of the
// application a slide up on the lock screen opens). KSApplicationController
// names them too.
inline constexpr std::string_view KSClockApplicationBundleIdentifier = "com.orvane.clock";
inline constexpr std::string_view KSCameraApplicationBundleIdentifier = "com.orvane.camera";
