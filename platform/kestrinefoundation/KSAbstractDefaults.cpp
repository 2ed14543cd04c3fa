/*
 * Ties the shell's preference objects to its one domain and turns their property names into store
 * keys. Subclasses list names and defaults through the binding helper, and observation then looks
 * up the key of each bound name before it asks the store to watch them.
 */
#include "kestrinefoundation/KSAbstractDefaults.h"

#include "foundation/InternalInconsistencyException.h"

#include <utility>

KSAbstractDefaults::KSAbstractDefaults() : SWAbstractDefaultDomain(std::string(KSDefaultsDomain)) {}

void KSAbstractDefaults::bindPropertiesWithDefaults(
    std::initializer_list<std::pair<std::string_view, Value>> defaults) {
    for (const auto& [name, defaultValue] : defaults) {
        // The name is passed twice, as the property and as its key, so renaming a property also
        // changes where its value is stored.
        bindPropertyWithDefaultKeyToDefaultValueOptions(std::string(name), std::string(name), defaultValue,
                                                        SWDefaultBindingOptionRegisterDefault);
    }
}

std::shared_ptr<UserDefaultsObservation> KSAbstractDefaults::observeDefaultsOnQueueWithBlock(
    const std::vector<std::string>& defaults, std::shared_ptr<Executor> queue, std::function<void()> block) {
    KS_PARAMETER_ASSERT(!defaults.empty());
    std::vector<std::string> keys;
    keys.reserve(defaults.size());
    for (const std::string& name : defaults) {
        std::optional<std::string> key = keyForProperty(name);
        // An unbound name has no key to watch, so properties must be bound before they are
        // observed.
        KS_ASSERT(key.has_value(), "Only bound defaults can be observed");
        keys.push_back(std::move(*key));
    }
    return store()->observeKeys(std::move(keys), std::move(queue), std::move(block));
}

std::shared_ptr<UserDefaultsObservation> KSAbstractDefaults::observeDefaultOnQueueWithBlock(
    const std::string& defaultName, std::shared_ptr<Executor> queue, std::function<void()> block) {
    return observeDefaultsOnQueueWithBlock({defaultName}, std::move(queue), std::move(block));
}

bool KSAbstractDefaults::synchronizeDefaults() {
    return store()->synchronize();
}
