#pragma once

#include "foundation/SingletonRegistry.h"

#include <memory>
#include <mutex>
#include <utility>

// The implementation of one platform service interface that the program
// installs at start (the simulated device's, in this repository) and a test
// harness before each test. The service library reads it and falls back to
// its own default while none is installed. The installation is dropped with
// the registry's singletons, so each test starts with none. Any thread.
template <class Service> class PlatformBackend {
public:
    // Replaces the installed implementation; nullptr removes it.
    static void install(std::shared_ptr<Service> backend) {
        std::shared_ptr<Service> previous;
        {
            std::lock_guard lock(mutex());
            previous = std::exchange(storage(), std::move(backend));
            if (!registered()) {
                registered() = true;
                SingletonRegistry::registerReset([] {
                    std::shared_ptr<Service> dropped;
                    std::lock_guard inner(mutex());
                    dropped.swap(storage());
                    registered() = false;
                });
            }
        }
    }
    // The installed implementation, or nullptr.
    static std::shared_ptr<Service> installed() {
        std::lock_guard lock(mutex());
        return storage();
    }
    // The installed implementation, or the service's own default (for a
    // service class that is its own default implementation).
    static std::shared_ptr<Service> installedOrDefault() {
        if (std::shared_ptr<Service> backend = installed()) {
            return backend;
        }
        return SharedInstance<Service>::get([] { return std::make_shared<Service>(); });
    }

private:
    static std::shared_ptr<Service>& storage() {
        static std::shared_ptr<Service> backend;
        return backend;
    }
    static bool& registered() {
        static bool flag = false;
        return flag;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
};
