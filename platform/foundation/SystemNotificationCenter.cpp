/*
 * Keeps two tables behind one mutex: a state and post count for each name, and the registrations
 * by token. Registering creates the name's entry and no method here removes one, so code holding a
 * live token can rely on the entry being there. A post raises the count and collects the matching
 * registrations under the lock, then hands one block per receiver to its queue once the lock is
 * released. Check registrations get no block; they compare the count with the one they saw last.
 */
#include "foundation/SystemNotificationCenter.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"

#include <atomic>
#include <optional>
#include <vector>

// Shared by the table and by blocks still waiting on a queue, so it can outlive its token. The
// name, queue and handler are set before the registration enters the table and stay unchanged
// after that. The flag is atomic because blocks read it without the mutex; the checked count is
// only touched with the mutex held.
struct SystemNotificationCenter::Registration {
    std::string name;
    std::shared_ptr<Executor> queue; // nullptr for a check registration
    Handler handler;
    std::atomic<bool> cancelled{false};
    // The name's post count at the last check; none before the first.
    std::optional<std::uint64_t> checkedPostCount;
};

std::shared_ptr<SystemNotificationCenter> SystemNotificationCenter::sharedInstance() {
    return SharedInstance<SystemNotificationCenter>::get(
        [] { return std::make_shared<SystemNotificationCenter>(); });
}

std::shared_ptr<SystemNotificationCenter> SystemNotificationCenter::sharedInstanceIfExists() {
    return SharedInstance<SystemNotificationCenter>::ifExists();
}

int SystemNotificationCenter::registerCheck(const std::string& name) {
    auto registration = std::make_shared<Registration>();
    return add(name, std::move(registration));
}

int SystemNotificationCenter::registerDispatch(const std::string& name, std::shared_ptr<Executor> queue,
                                               Handler handler) {
    KS_PARAMETER_ASSERT(queue != nullptr);
    KS_PARAMETER_ASSERT(handler != nullptr);
    auto registration = std::make_shared<Registration>();
    registration->queue = std::move(queue);
    registration->handler = std::move(handler);
    return add(name, std::move(registration));
}

int SystemNotificationCenter::add(const std::string& name, std::shared_ptr<Registration> registration) {
    KS_PARAMETER_ASSERT(!name.empty());
    registration->name = name;
    std::lock_guard lock(_mutex);
    // The entry has to exist before the token does: getState() and check() use the lookup of a
    // registered name without comparing it with end().
    entryFor(name);
    int token = _nextToken++;
    _registrations.emplace(token, std::move(registration));
    return token;
}

SystemNotificationCenter::Name& SystemNotificationCenter::entryFor(std::string_view name) {
    auto entry = _names.find(name);
    if (entry == _names.end()) {
        entry = _names.emplace(std::string(name), Name{}).first;
    }
    return entry->second;
}

const SystemNotificationCenter::Registration* SystemNotificationCenter::find(int token) const {
    auto position = _registrations.find(token);
    return position == _registrations.end() ? nullptr : position->second.get();
}

bool SystemNotificationCenter::cancel(int token) {
    std::lock_guard lock(_mutex);
    auto position = _registrations.find(token);
    if (position == _registrations.end()) {
        return false;
    }
    // Erasing alone would not stop blocks already queued, since they hold their own reference;
    // this flag is what they test. A handler that has passed the test still runs to its end.
    position->second->cancelled = true;
    _registrations.erase(position);
    return true;
}

bool SystemNotificationCenter::isValidToken(int token) const {
    std::lock_guard lock(_mutex);
    return find(token) != nullptr;
}

void SystemNotificationCenter::post(std::string_view name) {
    KS_PARAMETER_ASSERT(!name.empty());
    std::vector<std::pair<int, std::shared_ptr<Registration>>> receivers;
    {
        std::lock_guard lock(_mutex);
        ++entryFor(name).postCount;
        // Walking the map goes by ascending token, which gives the order of registration. The
        // shared pointers are copied out so that async() is called without the lock; a handler may
        // then call back into this object.
        for (const auto& [token, registration] : _registrations) {
            if (registration->queue && registration->name == name) {
                receivers.emplace_back(token, registration);
            }
        }
    }
    for (const auto& [token, registration] : receivers) {
        registration->queue->async([token, registration] {
            // Tested when the block runs, not when it is queued, so a cancel between the two drops
            // the delivery.
            if (!registration->cancelled) {
                registration->handler(token);
            }
        });
    }
}

bool SystemNotificationCenter::setState(int token, std::uint64_t state) {
    std::lock_guard lock(_mutex);
    const Registration* registration = find(token);
    if (!registration) {
        return false;
    }
    // The state belongs to the name, so other tokens of the same name read the new value too.
    entryFor(registration->name).state = state;
    return true;
}

void SystemNotificationCenter::setState(std::string_view name, std::uint64_t state) {
    KS_PARAMETER_ASSERT(!name.empty());
    std::lock_guard lock(_mutex);
    entryFor(name).state = state;
}

std::uint64_t SystemNotificationCenter::getState(int token) const {
    std::lock_guard lock(_mutex);
    const Registration* registration = find(token);
    return registration ? _names.find(registration->name)->second.state : 0;
}

std::uint64_t SystemNotificationCenter::getState(std::string_view name) const {
    std::lock_guard lock(_mutex);
    auto entry = _names.find(name);
    return entry == _names.end() ? 0 : entry->second.state;
}

bool SystemNotificationCenter::check(int token) {
    std::lock_guard lock(_mutex);
    auto position = _registrations.find(token);
    if (position == _registrations.end()) {
        return false;
    }
    Registration& registration = *position->second;
    std::uint64_t postCount = _names.find(registration.name)->second.postCount;
    // An empty optional differs from every count, so the first check answers true even with no
    // posts. If it stored 0 and three posts follow, the next check sees 3 and answers true once,
    // and the one after answers false.
    bool changed = registration.checkedPostCount != postCount;
    registration.checkedPostCount = postCount;
    return changed;
}
