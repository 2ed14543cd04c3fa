/*
 * Registrations sit in one list per name, with "" listing those for every name, and a single mutex
 * guards the lists, their total and the order counter. A post gathers its matches under that lock,
 * lets it go, then runs or queues each block. Removal erases a registration and also flags it,
 * because a running post or a queue may still hold it. Dead registrations leave when a post reads
 * their list, or in a sweep of all lists once the total has grown enough.
 */
#include "foundation/NotificationCenter.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <atomic>
#include <iterator>

namespace {

// What addObserverForName answers: only its identity matters.
class NotificationObserverToken final : public Object {};

} // namespace

struct NotificationCenter::Registration {
    std::weak_ptr<Object> observer;
    // Used only for comparison, never dereferenced: removal can still find a registration by this
    // address after the weak reference has expired.
    const Object* observerAddress = nullptr;
    // Block registrations keep their token, and so themselves, until removed.
    std::shared_ptr<Object> token;
    std::string name;
    std::weak_ptr<Object> object;
    const Object* objectAddress = nullptr; // nullptr: any object
    std::shared_ptr<Executor> queue;
    Block block;
    // Atomic because deliver reads it without the lock while a removal may be setting it on
    // another thread.
    std::atomic<bool> removed{false};
    // When it registered, among the centre's registrations.
    std::uint64_t order = 0;

    // The address is tested first because an empty weak pointer also counts as expired: without
    // that test, a registration for any object would look dead at once.
    bool isDead() const { return observer.expired() || (objectAddress && object.expired()); }

    bool matches(std::string_view posted, const Object* postedObject) const {
        return (name.empty() || name == posted) && (!objectAddress || objectAddress == postedObject);
    }
};

std::shared_ptr<NotificationCenter> NotificationCenter::defaultCenter() {
    return SharedInstance<NotificationCenter>::get([] { return std::make_shared<NotificationCenter>(); });
}

void NotificationCenter::addObserver(const std::weak_ptr<Object>& observer, std::string name,
                                     const std::shared_ptr<Object>& object, Block block) {
    std::shared_ptr<Object> live = observer.lock();
    KS_PARAMETER_ASSERT(live != nullptr);
    KS_PARAMETER_ASSERT(block != nullptr);
    auto registration = std::make_shared<Registration>();
    registration->observer = live;
    registration->observerAddress = live.get();
    registration->name = std::move(name);
    // With a null object the weak pointer is empty and the address null, which isDead and matches
    // take as "any object".
    registration->object = object;
    registration->objectAddress = object.get();
    registration->block = std::move(block);
    add(std::move(registration));
}

std::shared_ptr<Object> NotificationCenter::addObserverForName(std::string name,
                                                               const std::shared_ptr<Object>& object,
                                                               std::shared_ptr<Executor> queue, Block block) {
    KS_PARAMETER_ASSERT(block != nullptr);
    auto token = std::make_shared<NotificationObserverToken>();
    auto registration = std::make_shared<Registration>();
    // The token plays the observer's part, so deliver and removal need no special case. The caller
    // may let go of the returned token and the block still runs, since the registration holds a
    // strong reference to it.
    registration->observer = token;
    registration->observerAddress = token.get();
    registration->token = token;
    registration->name = std::move(name);
    registration->object = object;
    registration->objectAddress = object.get();
    registration->queue = std::move(queue);
    registration->block = std::move(block);
    add(std::move(registration));
    return token;
}

void NotificationCenter::add(std::shared_ptr<Registration> registration) {
    std::lock_guard lock(_mutex);
    // Numbered under the lock, so each list ascends by order; the merge in post depends on that.
    registration->order = _nextOrder++;
    _registrations[registration->name].push_back(std::move(registration));
    ++_count;
    // Dead registrations are swept once there are twice as many as after the
    // last sweep (and a name's at each of its posts): adding stays cheap
    // however many observers there are.
    if (_count >= 2 * _countAfterSweep) {
        eraseWhere([](const Registration& registration) { return registration.isDead(); });
        // The floor of 32 puts the first sweep at a total of 64. If 50 survive, the next comes
        // when the total reaches 100; if only 10 do, it waits for 64 again instead of sweeping at
        // 20.
        _countAfterSweep = std::max(_count, kMinimumSweepCount);
    }
}

template <class Predicate> void NotificationCenter::eraseWhere(Predicate predicate) {
    for (auto list = _registrations.begin(); list != _registrations.end();) {
        // erase_if answers how many it took out, which keeps the total in step with the lists.
        _count -= std::erase_if(list->second, [&](const auto& registration) { return predicate(*registration); });
        // Names left without registrations are dropped from the map. Erasing yields the next
        // position, so the loop advances exactly once either way.
        list = list->second.empty() ? _registrations.erase(list) : std::next(list);
    }
}

template <class Predicate> void NotificationCenter::removeWhere(Predicate predicate) {
    std::lock_guard lock(_mutex);
    eraseWhere([&](Registration& registration) {
        if (predicate(registration)) {
            // Erasing hides the registration from later posts only; the flag stops deliveries that
            // already hold a pointer to it.
            registration.removed = true;
            return true;
        }
        return false;
    });
}

void NotificationCenter::removeObserver(const Object* observer) {
    removeWhere(
        [observer](const Registration& registration) { return registration.observerAddress == observer; });
}

// The wildcards belong to the arguments, not to the registrations: giving a name leaves the
// observer's registrations for every name in place, and giving an object leaves those for any
// object.
void NotificationCenter::removeObserver(const Object* observer, std::string_view name, const Object* object) {
    removeWhere([&](const Registration& registration) {
        return registration.observerAddress == observer && (name.empty() || registration.name == name) &&
               (!object || registration.objectAddress == object);
    });
}

void NotificationCenter::matchingInList(std::string_view listName, const Notification& notification,
                                        std::vector<std::shared_ptr<Registration>>& matching) {
    const auto list = _registrations.find(listName);
    if (list == _registrations.end()) {
        return;
    }
    _count -= std::erase_if(list->second, [&](const auto& registration) {
        // Tested before matching, because a new object may have been given the address of a filter
        // object that is gone and would then match by mistake.
        if (registration->isDead()) {
            return true;
        }
        if (registration->matches(notification.name(), notification.object().get())) {
            matching.push_back(registration);
        }
        return false;
    });
    if (list->second.empty()) {
        _registrations.erase(list);
    }
}

void NotificationCenter::post(std::string name, std::shared_ptr<Object> object, Value userInfo) {
    // The empty name is the key of the list for every name. Posting it would read that list twice
    // below and call its observers twice.
    KS_PARAMETER_ASSERT(!name.empty());
    // All deliveries share this one constant notification, which also keeps the posted object
    // alive until the last queued block has run.
    auto notification =
        std::make_shared<const Notification>(std::move(name), std::move(object), std::move(userInfo));
    std::vector<std::shared_ptr<Registration>> matching;
    {
        std::lock_guard lock(_mutex);
        // The observers of this name and those of every name, in the order they registered.
        matchingInList(notification->name(), *notification, matching);
        // Kept as an offset, since the second call may grow the vector and invalidate iterators.
        const auto named = static_cast<std::ptrdiff_t>(matching.size());
        matchingInList("", *notification, matching);
        // Both halves already ascend, so a merge is enough: orders 1 and 4 for the name and 2 for
        // every name give 1, 2, 4.
        std::inplace_merge(matching.begin(), matching.begin() + named, matching.end(),
                           [](const auto& a, const auto& b) { return a->order < b->order; });
    }
    for (const auto& registration : matching) {
        if (registration->queue) {
            // The captured pointers keep both alive until the queue gets to them. The removed flag
            // is read at that moment, not at the post, so a removal in between still counts.
            registration->queue->async([registration, notification] { deliver(registration, notification); });
        } else {
            deliver(registration, notification);
        }
    }
}

void NotificationCenter::deliver(const std::shared_ptr<Registration>& registration,
                                 const std::shared_ptr<const Notification>& notification) {
    if (registration->removed) {
        return;
    }
    // Held for the call, so the observer cannot go away inside its own block.
    if (std::shared_ptr<Object> observer = registration->observer.lock()) {
        registration->block(*notification);
    }
}
