#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

// The device's game service, simulated: whether it is installed (a program
// loads it before asking it anything), whether a player is signed in, and
// the games (by bundle identifier) that keep a history. A registry
// singleton; safe from any thread.
class PHGameService final : public Object {
public:
    // Called with an error text when the history could not be removed.
    using Completion = std::function<void(const std::optional<std::string>& error)>;

    static std::shared_ptr<PHGameService> sharedInstance();

    // Loads the service; false when it is not installed. Counts the loads.
    bool load();
    int loadCount() const;

    // Only once loaded; false otherwise.
    bool hasAuthenticatedPlayer() const;
    // Removes the game's history, then calls `completion` (when given) on
    // the main queue; refused with an error while not loaded.
    void removeHistoryForGameWithBundleIdentifier(const std::string& bundleIdentifier, Completion completion);

    // Simulation.
    void setInstalled(bool installed);
    void setAuthenticatedPlayer(bool signedIn);
    void addHistoryForGameWithBundleIdentifier(const std::string& bundleIdentifier);
    std::set<std::string> gamesWithHistory() const;

private:
    mutable std::mutex _mutex;
    bool _installed = true;
    bool _loaded = false;
    int _loadCount = 0;
    bool _signedIn = false;
    std::set<std::string> _histories;
};
