/*
 * Stands in for cloud synchronisation by logging events in the order they happen. A
 * synchronisation finishes within the call, or, while held, waits in a queue until released.
 * Completions run with the mutex free, so they may call back into this object.
 */
#include "accounts/CloudPreferences.h"

#include "foundation/SingletonRegistry.h"

#include <utility>

std::shared_ptr<CloudPreferences> CloudPreferences::sharedInstance() {
    return SharedInstance<CloudPreferences>::get([] { return std::make_shared<CloudPreferences>(); });
}

void CloudPreferences::_note(std::string event) {
    const std::lock_guard lock(_mutex);
    _events.push_back(std::move(event));
}

void CloudPreferences::synchronizeDomain(const std::string& domain, std::function<void()> completion) {
    {
        const std::lock_guard lock(_mutex);
        _events.push_back("sync " + domain);
        if (_hold) {
            // A held domain has only its "sync" event so far; "synced" is logged on release.
            _held.emplace_back(domain, std::move(completion));
            return;
        }
        _events.push_back("synced " + domain);
    }
    if (completion) {
        completion();
    }
}

void CloudPreferences::prepareSetupLaunchSentinel() { _note("sentinel"); }

void CloudPreferences::migrateSoundDefaults() { _note("sounds"); }

std::vector<std::string> CloudPreferences::events() const {
    const std::lock_guard lock(_mutex);
    return _events;
}

void CloudPreferences::setHoldsSynchronizations(bool hold) {
    const std::lock_guard lock(_mutex);
    _hold = hold;
}

void CloudPreferences::releaseHeldSynchronizations() {
    std::vector<std::pair<std::string, std::function<void()>>> held;
    {
        const std::lock_guard lock(_mutex);
        // The swap empties the queue under the lock, so two releases can't run the same
        // completion. The hold itself stays on: a completion that synchronises again is queued for
        // the next release.
        held.swap(_held);
        for (const auto& [domain, completion] : held) {
            _events.push_back("synced " + domain);
        }
    }
    // With a and b held, "synced a" and "synced b" are both logged before the first completion
    // runs.
    for (auto& [domain, completion] : held) {
        if (completion) {
            completion();
        }
    }
}
