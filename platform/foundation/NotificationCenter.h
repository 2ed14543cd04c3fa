#pragma once

#include "foundation/Executor.h"
#include "foundation/Notification.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The in-process notification centre.
//
// Observers register for a name (or all names, with an empty name) and an
// object (or any object, with nullptr). A post calls the matching observers in
// the order they registered: synchronously on the posting thread, or through
// the queue given at registration. An observer removed during a post is not
// called after its removal, even by that post (nor by deliveries already
// queued); one added during a post is first called by the next post.
//
// Observer objects and object filters are held weakly: a registration whose
// observer or filter object has gone away is dropped without a word. A block
// registration (addObserverForName) is kept, with its token, until the token
// is removed.
//
// Registration, removal and posting are safe from any thread; blocks run
// without the centre's lock held, so they may post, add or remove.
class NotificationCenter : public Object {
public:
    using Block = std::function<void(const Notification&)>;

    static std::shared_ptr<NotificationCenter> defaultCenter();

    // Calls `block` for each matching post while `observer` is alive.
    void addObserver(const std::weak_ptr<Object>& observer, std::string name,
                     const std::shared_ptr<Object>& object, Block block);
    // Calls `block` for each matching post, on `queue` when one is given; answers
    // the token that removeObserver takes to end it.
    std::shared_ptr<Object> addObserverForName(std::string name, const std::shared_ptr<Object>& object,
                                               std::shared_ptr<Executor> queue, Block block);

    // Removes every registration of `observer` (an observer object or a token).
    void removeObserver(const Object* observer);
    void removeObserver(const std::shared_ptr<Object>& observer) { removeObserver(observer.get()); }
    // Removes the registrations of `observer` for `name` (empty: any name) and
    // `object` (nullptr: any object).
    void removeObserver(const Object* observer, std::string_view name, const Object* object);

    void post(std::string name, std::shared_ptr<Object> object = nullptr, Value userInfo = Value());

private:
    struct Registration;

    void add(std::shared_ptr<Registration> registration);
    // With the lock held: erases the registrations the predicate takes.
    template <class Predicate> void eraseWhere(Predicate predicate);
    template <class Predicate> void removeWhere(Predicate predicate);
    // With the lock held: adds the live registrations of the list of
    // `listName` that match the notification, in order, sweeping the dead.
    void matchingInList(std::string_view listName, const Notification& notification,
                        std::vector<std::shared_ptr<Registration>>& matching);
    static void deliver(const std::shared_ptr<Registration>& registration,
                        const std::shared_ptr<const Notification>& notification);

    std::mutex _mutex;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    // By name, each list in the order of registration; "" holds those for every name.
    std::unordered_map<std::string, std::vector<std::shared_ptr<Registration>>, NameHash, std::equal_to<>>
        _registrations;
    std::size_t _count = 0;
    std::uint64_t _nextOrder = 0;
    static constexpr std::size_t kMinimumSweepCount = 32;
    std::size_t _countAfterSweep = kMinimumSweepCount;
};
