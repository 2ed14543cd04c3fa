#pragma once

#include <functional>
#include <memory>
#include <mutex>

// Every process-wide singleton registers here when it is made, so that the test
// harness can drop them all between tests.
class SingletonRegistry {
public:
    // Adds a function that forgets one singleton; called by SharedInstance.
    static void registerReset(std::function<void()> reset);
    // Forgets every registered singleton, newest first.
    static void resetAll();
};

// Storage for one class's shared instance:
//
//   std::shared_ptr<KSFoo> KSFoo::sharedInstance() {
//       return SharedInstance<KSFoo>::get([] { return std::make_shared<KSFoo>(); });
//   }
//   std::shared_ptr<KSFoo> KSFoo::sharedInstanceIfExists() { return SharedInstance<KSFoo>::ifExists(); }
template <class T>
class SharedInstance {
public:
    template <class Factory>
    static std::shared_ptr<T> get(Factory&& make) {
        {
            std::lock_guard lock(mutex());
            if (auto& existing = storage()) {
                return existing;
            }
        }
        // Made outside the lock: a constructor may reach other singletons.
        std::shared_ptr<T> made = make();
        std::lock_guard lock(mutex());
        if (!storage()) {
            storage() = made;
            SingletonRegistry::registerReset([] {
                std::shared_ptr<T> old;
                {
                    std::lock_guard inner(mutex());
                    old.swap(storage());
                }
            });
        }
        return storage();
    }
    static std::shared_ptr<T> ifExists() {
        std::lock_guard lock(mutex());
        return storage();
    }

private:
    static std::shared_ptr<T>& storage() {
        static std::shared_ptr<T> instance;
        return instance;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
};
