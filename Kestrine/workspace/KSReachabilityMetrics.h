#pragma once

#include <string>
#include <string_view>

// The analytics key that counts a shift of a shell view controller's content, by its class name.
std::string KSReachabilityShellActivationMetricKey(std::string_view className);
// The same for an application that was shifted, by its bundle identifier.
std::string KSReachabilityAppActivationMetricKey(std::string_view bundleIdentifier);
