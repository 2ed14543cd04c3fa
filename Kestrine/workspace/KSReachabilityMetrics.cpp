/*
 * Builds the two analytics keys by appending the given name to a fixed prefix, `.ks.` for shell
 * classes and `.app.` for applications.
 */
#include "workspace/KSReachabilityMetrics.h"

#include <fmt/format.h>

std::string KSReachabilityShellActivationMetricKey(std::string_view className) {
    return fmt::format("com.orvane.kestrine.reachability.activated.ks.{}", className);
}

std::string KSReachabilityAppActivationMetricKey(std::string_view bundleIdentifier) {
    return fmt::format("com.orvane.kestrine.reachability.activated.app.{}", bundleIdentifier);
}
