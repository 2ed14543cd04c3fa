#pragma once

#include <functional>
#include <optional>
#include <string>

// The shell's way to the game service, loaded the first time it is needed
// and kept loaded. Without the service every question answers no. Main
// thread only.
class KSPlayhall {
public:
    KSPlayhall() = delete;

    using Completion = std::function<void(const std::optional<std::string>& error)>;

    // A player is signed in to the service.
    static bool hasAuthenticatedAccount();
    // Removes the history of the game with `bundleIdentifier`; `completion`,
    // when given, hears how it went (an error without the service).
    static void removeHistoryForGameWithBundleIdentifier(const std::string& bundleIdentifier, Completion completion);

private:
    // Loads the service once; whether it is there.
    static bool _loadPlayhallIfNecessary();
};
