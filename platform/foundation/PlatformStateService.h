#pragma once

#include "foundation/Object.h"
#include "foundation/PlatformBackend.h"

#include <memory>

// A platform service whose whole state is one value: the shell reads the
// state of the installed implementation and hears of changes through
// `Service::kDidChangeNotification`, posted in process on the main thread with
// the implementation as object. While none is installed the service is its
// own default, whose state never leaves `State{}`. Main thread only.
//
//   struct FooState { bool on = false; bool operator==(const FooState&) const = default; };
//   class Foo : public PlatformStateService<Foo, FooState> {
//   public:
//       static constexpr std::string_view kDidChangeNotification = "FooDidChangeNotification";
//   };
template <class Service, class StateType> class PlatformStateService : public Object {
public:
    using State = StateType;

    // The installed implementation, or the default.
    static std::shared_ptr<Service> current() { return PlatformBackend<Service>::installedOrDefault(); }
    static void install(std::shared_ptr<Service> implementation) {
        PlatformBackend<Service>::install(std::move(implementation));
    }

    virtual const State& state() const {
        static const State initial{};
        return initial;
    }
};
