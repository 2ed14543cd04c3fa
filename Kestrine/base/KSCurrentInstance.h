#pragma once

#include "foundation/SingletonRegistry.h"

#include <memory>
#include <utility>

// The one object that provides an interface a lower area declares, found
// without the lower area naming it: the provider makes itself current when it
// is made, and it is dropped with the other singletons, so it never outlives
// the singleton that provides it. The first one made since the singletons were
// last dropped stays current; before it there is none. Main thread only.
template <class Interface> class KSCurrentInstance {
public:
    static std::shared_ptr<Interface> current() { return SharedInstance<Interface>::ifExists(); }
    static void setCurrent(std::shared_ptr<Interface> instance) {
        SharedInstance<Interface>::get([&instance] { return std::move(instance); });
    }
};
