#pragma once

#include "foundation/SingletonRegistry.h"

#include <memory>
#include <utility>

// The shared object of a higher area that implements an interface a lower
// area declares, so that the lower area reaches it without including the
// higher one. The object registers itself when its shared instance is made
// and is forgotten with the other singletons, so ifExists() answers as the
// object's own sharedInstanceIfExists does. Main thread only.
template <class Interface> class KSRegisteredInstance {
public:
    static std::shared_ptr<Interface> ifExists() { return SharedInstance<Interface>::ifExists(); }
    static void registerMade(std::shared_ptr<Interface> made) {
        SharedInstance<Interface>::get([&made] { return std::move(made); });
    }
};
