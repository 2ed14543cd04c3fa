#pragma once

#include "foundation/InternalInconsistencyException.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A list of observers held weakly, each at most once, in the order they were added.
//
// Notification works on a snapshot, so observers may add and remove observers
// (themselves included) while being called: one added during a round is first
// called in the next round, one removed before its turn is not called. An
// observer that has gone away simply drops out. The list belongs to one thread
// (or to its owner's lock); it takes no lock of its own.
//
//   ObserverList<KSIconObserver> _observers;
//   _observers.add(observer);
//   _observers.notify(&KSIconObserver::iconDidChange, icon);
template <class T>
class ObserverList {
public:
    ObserverList() = default;
    // Not copyable: a copy would share its entries, and so see the removals of the other list.
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;
    ObserverList(ObserverList&&) = default;
    ObserverList& operator=(ObserverList&&) = default;

    // Adds `observer` (which must not be nullptr); adding one already present does nothing.
    void add(const std::shared_ptr<T>& observer) {
        KS_PARAMETER_ASSERT(observer != nullptr);
        dropDeadObservers();
        if (find(observer.get()) == _entries.end()) {
            _entries.push_back(std::make_shared<Entry>(Entry{observer}));
        }
    }

    // Removes `observer` when it is present.
    void remove(const T* observer) {
        auto position = find(observer);
        if (position != _entries.end()) {
            (*position)->removed = true;
            _entries.erase(position);
        }
        dropDeadObservers();
    }
    void remove(const std::shared_ptr<T>& observer) { remove(observer.get()); }

    bool contains(const T* observer) const { return observer != nullptr && find(observer) != _entries.end(); }
    bool contains(const std::shared_ptr<T>& observer) const { return contains(observer.get()); }

    // The number of observers still alive.
    std::size_t count() const {
        return static_cast<std::size_t>(std::count_if(
            _entries.begin(), _entries.end(), [](const auto& entry) { return !entry->observer.expired(); }));
    }

    // Calls `body(observer)` with each observer of a snapshot taken now, skipping
    // those removed or gone before their turn. Each is kept alive during its call.
    template <class Body>
    void enumerate(Body&& body) const {
        // The snapshot holds the entries themselves, so the list may change, or
        // even be destroyed, while the round runs.
        const std::vector<std::shared_ptr<Entry>> snapshot = _entries;
        for (const auto& entry : snapshot) {
            if (entry->removed) {
                continue;
            }
            if (std::shared_ptr<T> observer = entry->observer.lock()) {
                body(*observer);
            }
        }
    }

    // Calls `(observer.*method)(arguments...)` on every observer, as enumerate() does.
    template <class Method, class... Arguments>
    void notify(Method method, const Arguments&... arguments) const {
        enumerate([&](T& observer) { std::invoke(method, observer, arguments...); });
    }

private:
    struct Entry {
        std::weak_ptr<T> observer;
        // Set when the entry leaves the list, so that a running round skips it.
        bool removed = false;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;

    // Live observers only: an address may be reused once its observer is gone.
    typename Entries::const_iterator find(const T* observer) const {
        return std::find_if(_entries.begin(), _entries.end(), [observer](const auto& entry) {
            std::shared_ptr<T> live = entry->observer.lock();
            return live && live.get() == observer;
        });
    }

    void dropDeadObservers() {
        std::erase_if(_entries, [](const auto& entry) { return entry->observer.expired(); });
    }

    Entries _entries;
};
