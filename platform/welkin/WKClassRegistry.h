#pragma once

#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKSystemApp.h"

#include "graphics/InterfaceOrientation.h"

#include "foundation/Object.h"

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// An application class the system application may be: its name, a way to make
// the application object, and its class-level hooks.
class WKSystemAppClass final : public Object {
public:
    using Factory = std::function<std::shared_ptr<WKSystemApp>()>;
    // WKSystemApp's class-level hooks, one function each.
    struct Hooks {
        std::function<bool()> shouldFixMainThreadPriority;
        std::function<bool()> supportsAsynchronousApplicationLoading;
        std::function<void()> preWelkinInitializationHook;
        std::function<void()> initializeSystemServices;
        std::function<WKApplicationLibrary::ApplicationInfoFactory()> applicationInfoClass;
        std::function<TKInterfaceOrientation()> startupInterfaceOrientation;
    };

    // Every hook and the factory must be given.
    WKSystemAppClass(std::string name, Factory factory, Hooks hooks);

    // T, made by its default constructor, with T's class-level hooks (its own
    // or those it inherits).
    template <class T>
    requires std::derived_from<T, WKSystemApp> && std::default_initializable<T>
    static std::shared_ptr<const WKSystemAppClass> forClass(std::string name) {
        return std::make_shared<const WKSystemAppClass>(
            std::move(name), [] { return std::static_pointer_cast<WKSystemApp>(std::make_shared<T>()); },
            Hooks{&T::shouldFixMainThreadPriority, &T::supportsAsynchronousApplicationLoading,
                  &T::preWelkinInitializationHook, &T::initializeSystemServices, &T::_applicationInfoClass,
                  &T::startupInterfaceOrientation});
    }

    const std::string& name() const { return _name; }
    const Hooks& hooks() const { return _hooks; }
    std::shared_ptr<WKSystemApp> newInstance() const { return _factory(); }

    std::string description() const override;

private:
    std::string _name;
    Factory _factory;
    Hooks _hooks;
};

// The application classes of the program, by name, where WKSystemAppMain
// finds the class it is told to run.
//
// The program's table (programRegistry()) holds code, not state: classes are
// added once, from start-up or a registrar at namespace scope in a file the
// program links in, and stay for the life of the process, so it is not one of
// the singletons the test harness resets. Safe from any thread.
class WKClassRegistry : public Object {
public:
    static WKClassRegistry& programRegistry();

    WKClassRegistry() = default;
    WKClassRegistry(const WKClassRegistry&) = delete;
    WKClassRegistry& operator=(const WKClassRegistry&) = delete;

    // Adds a class. A name already taken is refused with an error in the log
    // and answers false; the first class of a name stays.
    bool registerApplicationClass(std::shared_ptr<const WKSystemAppClass> applicationClass);
    template <class T>
    bool registerApplicationClassNamed(std::string name) {
        return registerApplicationClass(WKSystemAppClass::forClass<T>(std::move(name)));
    }

    // The class of that name, or nullptr.
    std::shared_ptr<const WKSystemAppClass> applicationClassNamed(std::string_view name) const;

private:
    mutable std::mutex _mutex;
    std::map<std::string, std::shared_ptr<const WKSystemAppClass>, std::less<>> _classes;
};

// Registers T in the program's table when constructed:
//
//   static WKClassRegistrar<Kestrine> registrar("Kestrine");
template <class T>
class WKClassRegistrar {
public:
    explicit WKClassRegistrar(std::string name) {
        WKClassRegistry::programRegistry().registerApplicationClassNamed<T>(std::move(name));
    }
};
