#include "welkin/WKClassRegistry.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"

#include <utility>

WKSystemAppClass::WKSystemAppClass(std::string name, Factory factory, Hooks hooks)
    : _name(std::move(name)), _factory(std::move(factory)), _hooks(std::move(hooks)) {
    KS_PARAMETER_ASSERT(!_name.empty());
    KS_PARAMETER_ASSERT(_factory != nullptr);
    KS_PARAMETER_ASSERT(_hooks.shouldFixMainThreadPriority && _hooks.supportsAsynchronousApplicationLoading &&
                        _hooks.preWelkinInitializationHook && _hooks.initializeSystemServices &&
                        _hooks.applicationInfoClass && _hooks.startupInterfaceOrientation);
}

std::string WKSystemAppClass::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_name, "name");
    return builder.build();
}

WKClassRegistry& WKClassRegistry::programRegistry() {
    static WKClassRegistry registry;
    return registry;
}

bool WKClassRegistry::registerApplicationClass(std::shared_ptr<const WKSystemAppClass> applicationClass) {
    KS_PARAMETER_ASSERT(applicationClass != nullptr);
    std::lock_guard lock(_mutex);
    if (!_classes.emplace(applicationClass->name(), applicationClass).second) {
        WKLogSystemApp().error("Refusing a second application class named %{public}@", applicationClass->name());
        return false;
    }
    return true;
}

std::shared_ptr<const WKSystemAppClass> WKClassRegistry::applicationClassNamed(std::string_view name) const {
    std::lock_guard lock(_mutex);
    auto found = _classes.find(name);
    return found == _classes.end() ? nullptr : found->second;
}
