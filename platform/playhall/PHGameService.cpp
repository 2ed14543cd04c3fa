/*
 * Keeps the simulated game service's state behind one mutex. Being installed takes effect only
 * through a load, and both the player query and the removal of a history depend on the result of
 * the latest load.
 */
#include "playhall/PHGameService.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <utility>

std::shared_ptr<PHGameService> PHGameService::sharedInstance() {
    return SharedInstance<PHGameService>::get([] { return std::make_shared<PHGameService>(); });
}

bool PHGameService::load() {
    std::lock_guard lock(_mutex);
    ++_loadCount;
    // A load repeats the check each time: after setInstalled(false) the service stays loaded until
    // the next load, which then unloads it.
    _loaded = _installed;
    return _loaded;
}

int PHGameService::loadCount() const {
    std::lock_guard lock(_mutex);
    return _loadCount;
}

bool PHGameService::hasAuthenticatedPlayer() const {
    std::lock_guard lock(_mutex);
    return _loaded && _signedIn;
}

void PHGameService::removeHistoryForGameWithBundleIdentifier(const std::string& bundleIdentifier,
                                                            Completion completion) {
    std::optional<std::string> error;
    {
        std::lock_guard lock(_mutex);
        if (_loaded) {
            // Erasing a game without a history does nothing and still counts as success.
            _histories.erase(bundleIdentifier);
        } else {
            error = "The game service is not loaded";
        }
    }
    if (completion) {
        // Posted after the mutex is released, for success and refusal alike; the completion gets
        // its own copy of the error.
        DispatchQueue::main()->async([completion = std::move(completion), error] { completion(error); });
    }
}

void PHGameService::setInstalled(bool installed) {
    std::lock_guard lock(_mutex);
    _installed = installed;
}

void PHGameService::setAuthenticatedPlayer(bool signedIn) {
    std::lock_guard lock(_mutex);
    _signedIn = signedIn;
}

void PHGameService::addHistoryForGameWithBundleIdentifier(const std::string& bundleIdentifier) {
    std::lock_guard lock(_mutex);
    _histories.insert(bundleIdentifier);
}

std::set<std::string> PHGameService::gamesWithHistory() const {
    std::lock_guard lock(_mutex);
    return _histories;
}
