#pragma once

#include "foundation/SingletonRegistry.h"

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

// The implementation of one platform service interface that the program
// wires in at start (the simulated device's, in this repository) and a test
// harness before each test. The service library reads it and falls back to
// its own default while there is none.
//
// A provider, installed once, answers whenever nothing else is installed; it
// outlives the registry's resets, so that a test that resets the singletons
// (a process starting afresh) finds the same kind of device again. An
// implementation installed directly (or none, installed as nullptr) takes
// precedence until the registry's next reset. Any thread.
template <class Service> class PlatformBackend {
public:
    using Provider = std::shared_ptr<Service> (*)();

    // Installs `backend` until the next reset; nullptr means none, whatever
    // the provider would answer.
    static void install(std::shared_ptr<Service> backend) {
        std::optional<std::shared_ptr<Service>> previous;
        std::lock_guard lock(mutex());
        previous = std::exchange(storage(), std::move(backend));
        if (!registered()) {
            registered() = true;
            SingletonRegistry::registerReset([] {
                std::optional<std::shared_ptr<Service>> dropped;
                std::lock_guard inner(mutex());
                dropped.swap(storage());
                registered() = false;
            });
        }
    }
    // Asked for the implementation while none is installed directly;
    // nullptr removes it.
    static void installProvider(Provider provider) {
        std::lock_guard lock(mutex());
        providerStorage() = provider;
    }
    // The installed implementation, or the provider's, or nullptr.
    static std::shared_ptr<Service> installed() {
        Provider provider = nullptr;
        {
            std::lock_guard lock(mutex());
            if (storage()) {
                return *storage();
            }
            provider = providerStorage();
        }
        return provider ? provider() : nullptr;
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
    static std::optional<std::shared_ptr<Service>>& storage() {
        static std::optional<std::shared_ptr<Service>> backend;
        return backend;
    }
    static Provider& providerStorage() {
        static Provider provider = nullptr;
        return provider;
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
