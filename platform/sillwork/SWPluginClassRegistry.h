#pragma once

#include "sillwork/SWPluginBundleController.h"

#include "foundation/Object.h"

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class SWPluginClassRegistry;

// A class a plug-in bundle can name as its principal class: a name, a way to
// make instances, and the class-level `awakeFromBundle` of
// SWPluginBundleController when the class adopts it.
class SWPluginClass final : public Object {
public:
    using Factory = std::function<std::shared_ptr<Object>()>;

    SWPluginClass(std::string name, Factory factory, std::function<void()> awakeFromBundle);

    const std::string& name() const { return _name; }
    // A new instance made with the class's plain initializer.
    std::shared_ptr<Object> newInstance() const { return _factory(); }
    // Runs the class's `awakeFromBundle` (nothing when it has none).
    void awakeFromBundle() const;

    std::string description() const override;

private:
    std::string _name;
    Factory _factory;
    std::function<void()> _awakeFromBundle;
};

// What a plug-in's shared object exports, with C linkage, under the name
// kRegisterClassesSymbol ("SWPluginRegisterClasses"):
//
//   extern "C" void SWPluginRegisterClasses(SWPluginClassRegistry* registry) {
//       registry->registerClassNamed<KSMyPluginController>("KSMyPluginController");
//   }
//
// The function is called once per process, when the first bundle carrying the
// shared object loads. Only the name is C: the classes it registers are C++
// classes of this program, so a plug-in's shared object is built with the
// program's compiler against its headers, and finds the platform's code in
// the program (which exports it) rather than linking a copy of its own.
using SWPluginRegisterClassesFunction = void (*)(SWPluginClassRegistry* registry);

// The classes plug-in bundles may name as their principal class, by name.
//
// The program's table (programRegistry()) holds code, not state: classes are
// added once, at static initialisation or from start-up, and stay for the life
// of the process, so it is deliberately not one of the singletons the test
// harness resets. A class registers through a registrar at namespace scope,
//
//   static SWPluginClassRegistrar<KSMyPluginController> registrar("KSMyPluginController");
//
// which must sit in a file the program links in (a registrar alone in an
// object file of a static library is dropped by the linker: register such
// classes explicitly at start-up instead), or from a plug-in's shared object
// (SWPluginRegisterClassesFunction). Safe from any thread.
class SWPluginClassRegistry : public Object {
public:
    static constexpr const char* kRegisterClassesSymbol = "SWPluginRegisterClasses";

    static SWPluginClassRegistry& programRegistry();

    SWPluginClassRegistry() = default;
    SWPluginClassRegistry(const SWPluginClassRegistry&) = delete;
    SWPluginClassRegistry& operator=(const SWPluginClassRegistry&) = delete;

    // Adds a class. An empty name, a missing factory, or a name already taken
    // is refused with a logged error and answers false; the first class of a
    // name stays.
    bool registerClassNamedFactoryAwakeFromBundle(std::string name, SWPluginClass::Factory factory,
                                                  std::function<void()> awakeFromBundle);

    // Adds T, made by its default constructor, with its `awakeFromBundle` when
    // it adopts SWPluginBundleController.
    template <class T>
    requires std::derived_from<T, Object> && std::default_initializable<T>
    bool registerClassNamed(std::string name) {
        std::function<void()> awake;
        if constexpr (std::derived_from<T, SWPluginBundleController>) {
            awake = [] { T::awakeFromBundle(); };
        }
        return registerClassNamedFactoryAwakeFromBundle(
            std::move(name), [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); },
            std::move(awake));
    }

    // The class of that name, or nullptr.
    std::shared_ptr<const SWPluginClass> classNamed(std::string_view name) const;
    // A new instance of the class of that name, or nullptr when there is no such class.
    std::shared_ptr<Object> newInstanceOfClassNamed(std::string_view name) const;

private:
    mutable std::mutex _mutex;
    std::map<std::string, std::shared_ptr<const SWPluginClass>, std::less<>> _classes;
};

// Registers T in the program's table when constructed; see SWPluginClassRegistry.
template <class T> class SWPluginClassRegistrar {
public:
    explicit SWPluginClassRegistrar(std::string name) {
        SWPluginClassRegistry::programRegistry().registerClassNamed<T>(std::move(name));
    }
};
