#pragma once

#include "foundation/InternalInconsistencyException.h"
#include "foundation/Object.h"
#include "foundation/ObserverList.h"

#include <memory>
#include <mutex>
#include <vector>

// A weak observer list that threads share: observers come and go from any
// thread while rounds of calls run on another (the application library's
// queue). A round takes its snapshot under the lock and calls the observers
// outside it, so an observer may wait for a thread that is itself adding or
// removing an observer (the shell's observers hop synchronously to the main
// queue). One removed before its turn is not called.
//
// The snapshot keeps each observer alive through its Object, so observers must
// be Objects, as every observer class of the system is.
template <class T> class WKLockedObserverList {
public:
    void add(const std::shared_ptr<T>& observer) {
        KS_PARAMETER_ASSERT(dynamic_cast<const Object*>(observer.get()) != nullptr);
        std::lock_guard lock(_mutex);
        _observers.add(observer);
    }

    void remove(const T* observer) {
        std::lock_guard lock(_mutex);
        _observers.remove(observer);
    }

    template <class Body> void enumerate(Body&& body) const {
        std::vector<std::shared_ptr<T>> snapshot;
        {
            std::lock_guard lock(_mutex);
            _observers.enumerate([&](T& observer) {
                snapshot.emplace_back(dynamic_cast<Object&>(observer).shared_from_this(), &observer);
            });
        }
        for (const std::shared_ptr<T>& observer : snapshot) {
            if (contains(observer.get())) {
                body(*observer);
            }
        }
    }

private:
    bool contains(const T* observer) const {
        std::lock_guard lock(_mutex);
        return _observers.contains(observer);
    }

    mutable std::mutex _mutex;
    ObserverList<T> _observers;
};
