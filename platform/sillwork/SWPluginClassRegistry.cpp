/*
 * Keeps a mutex-guarded map from name to shared, immutable class object; registration fills it and
 * lookups hand out shared pointers. Nothing here removes an entry, so a name keeps its first
 * class. A class object wraps two callables: the factory for instances and an optional awake step,
 * which registration stores but does not run.
 */
#include "sillwork/SWPluginClassRegistry.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/Logger.h"

namespace {

Logger& SWLogPluginClassRegistry() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.sillwork", "Plugin");
    return logger;
}

} // namespace

SWPluginClass::SWPluginClass(std::string name, Factory factory, std::function<void()> awakeFromBundle)
    : _name(std::move(name)), _factory(std::move(factory)), _awakeFromBundle(std::move(awakeFromBundle)) {}

void SWPluginClass::awakeFromBundle() const {
    // Calling an empty std::function throws, so a class without an awake step is skipped.
    if (_awakeFromBundle) {
        _awakeFromBundle();
    }
}

std::string SWPluginClass::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_name, "name");
    return builder.build();
}

SWPluginClassRegistry& SWPluginClassRegistry::programRegistry() {
    // Built on first call, so registrars running during static initialisation can use it whatever
    // order the source files are initialised in.
    static SWPluginClassRegistry registry;
    return registry;
}

bool SWPluginClassRegistry::registerClassNamedFactoryAwakeFromBundle(std::string name,
                                                                     SWPluginClass::Factory factory,
                                                                     std::function<void()> awakeFromBundle) {
    if (name.empty() || !factory) {
        SWLogPluginClassRegistry().error("Refusing to register plug-in class %{public}@: %{public}@", name,
                                         name.empty() ? "no name" : "no factory");
        return false;
    }
    // One lock covers both the check and the insertion; otherwise two threads could both find the
    // name free.
    std::lock_guard lock(_mutex);
    if (_classes.contains(name)) {
        SWLogPluginClassRegistry().error("Refusing to register plug-in class %{public}@: the name is taken",
                                         name);
        return false;
    }
    auto pluginClass =
        std::make_shared<const SWPluginClass>(name, std::move(factory), std::move(awakeFromBundle));
    _classes.emplace(std::move(name), std::move(pluginClass));
    return true;
}

std::shared_ptr<const SWPluginClass> SWPluginClassRegistry::classNamed(std::string_view name) const {
    std::lock_guard lock(_mutex);
    auto found = _classes.find(name);
    return found == _classes.end() ? nullptr : found->second;
}

std::shared_ptr<Object> SWPluginClassRegistry::newInstanceOfClassNamed(std::string_view name) const {
    // classNamed has released the mutex by the time the factory runs, so a factory may itself use
    // the registry without deadlocking.
    std::shared_ptr<const SWPluginClass> pluginClass = classNamed(name);
    return pluginClass ? pluginClass->newInstance() : nullptr;
}
