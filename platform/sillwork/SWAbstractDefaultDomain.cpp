/*
 * Maps named properties to keys of one user-defaults domain, each with a default value and
 * options. The first access binds them once: it opens the store, lets the subclass declare its
 * properties and registers the defaults marked for it. Typed getters read through
 * valueForProperty, which prefers a stored value of the expected type to the bound default. Writes
 * and removals look up the key in the same bindings and go to the store.
 */
#include "sillwork/SWAbstractDefaultDomain.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "sillwork/SWDescriptionBuilder.h"

#include <utility>

namespace {

Logger& defaultsLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.sillwork", "Defaults");
    return logger;
}

// Booleans count as numbers here, so the numeric getters accept a stored boolean and
// boolForProperty a stored number.
bool isNumeric(const Value& value) {
    return value.isBoolean() || value.isNumber();
}
bool isString(const Value& value) {
    return value.isString();
}
bool isDate(const Value& value) {
    return value.isDate();
}
bool isArray(const Value& value) {
    return value.isArray();
}
bool isDictionary(const Value& value) {
    return value.isDictionary();
}

} // namespace

SWAbstractDefaultDomain::SWAbstractDefaultDomain(std::string domain, UserDefaults::Host host)
    : _domain(std::move(domain)), _host(host) {
    // Checks the member, as the parameter has already been moved from.
    KS_PARAMETER_ASSERT(UserDefaults::isValidDomainName(_domain));
}

SWAbstractDefaultDomain::~SWAbstractDefaultDomain() = default;

void SWAbstractDefaultDomain::_bindAndRegisterDefaults() {}

// Left to the first use because a virtual call in the base constructor would not reach the
// subclass. Other threads wait in call_once until the bindings are complete. An override of
// _bindAndRegisterDefaults must not call a getter or store(), which would enter the same call_once
// again.
void SWAbstractDefaultDomain::bindIfNeeded() const {
    std::call_once(_bindOnce, [this] {
        _store = UserDefaults::forDomain(_domain, _host);
        _binding = true;
        // Binding finishes making the object, which may first be used
        // through a const accessor.
        const_cast<SWAbstractDefaultDomain*>(this)->_bindAndRegisterDefaults();
        _binding = false;
        Value registered = Value::Dictionary{};
        for (const auto& [property, binding] : _bindings) {
            // A default without the option, or a null one, stays out of the store;
            // valueForProperty still falls back on the binding's own copy.
            if ((binding.options & SWDefaultBindingOptionRegisterDefault) && !binding.defaultValue.isNull()) {
                registered.set(binding.key, binding.defaultValue);
            }
        }
        _store->registerDefaults(registered);
    });
}

void SWAbstractDefaultDomain::bindPropertyWithDefaultKeyToDefaultValueOptions(
    std::string property, std::string key, Value defaultValue, SWDefaultBindingOptions options) {
    KS_ASSERT(_binding, "Properties are bound only in _bindAndRegisterDefaults");
    KS_PARAMETER_ASSERT(!property.empty() && !key.empty());
    // For a property already bound, try_emplace keeps the first binding and reports false, which
    // fails the assertion below.
    bool added =
        _bindings.try_emplace(std::move(property), Binding{std::move(key), std::move(defaultValue), options})
            .second;
    KS_ASSERT(added, "A property is bound once");
}

// Answers nullopt for an unbound property, where bindingFor asserts.
std::optional<std::string> SWAbstractDefaultDomain::keyForProperty(std::string_view property) const {
    bindIfNeeded();
    auto found = _bindings.find(property);
    if (found == _bindings.end()) {
        return std::nullopt;
    }
    return found->second.key;
}

// The reference stays good after the return, since bindings are added only while binding runs.
const SWAbstractDefaultDomain::Binding& SWAbstractDefaultDomain::bindingFor(std::string_view property) const {
    bindIfNeeded();
    auto found = _bindings.find(property);
    KS_ASSERT(found != _bindings.end(), "Only a bound property can be read or written");
    return found->second;
}

std::shared_ptr<UserDefaults> SWAbstractDefaultDomain::store() const {
    bindIfNeeded();
    return _store;
}

// Type mismatches count as missing: with "abc" stored and a default of 5, integerForProperty gets
// 5. If the default does not fit the type either, the result is a null Value.
Value SWAbstractDefaultDomain::valueForProperty(std::string_view property,
                                                bool (*accepts)(const Value&)) const {
    const Binding& binding = bindingFor(property);
    Value stored = _store->objectForKey(binding.key);
    if (accepts(stored)) {
        return stored;
    }
    return accepts(binding.defaultValue) ? binding.defaultValue : Value();
}

bool SWAbstractDefaultDomain::boolForProperty(std::string_view property) const {
    return valueForProperty(property, isNumeric).boolValue();
}

std::int64_t SWAbstractDefaultDomain::integerForProperty(std::string_view property) const {
    return valueForProperty(property, isNumeric).integerValue();
}

std::uint64_t SWAbstractDefaultDomain::unsignedIntegerForProperty(std::string_view property) const {
    return valueForProperty(property, isNumeric).unsignedIntegerValue();
}

double SWAbstractDefaultDomain::doubleForProperty(std::string_view property) const {
    return valueForProperty(property, isNumeric).doubleValue();
}

// Tells a missing number from a stored 0, which doubleForProperty cannot be relied on to do.
std::optional<double> SWAbstractDefaultDomain::optionalDoubleForProperty(std::string_view property) const {
    Value value = valueForProperty(property, isNumeric);
    if (value.isNull()) {
        return std::nullopt;
    }
    return value.doubleValue();
}

std::optional<std::string> SWAbstractDefaultDomain::stringForProperty(std::string_view property) const {
    return valueForProperty(property, isString).asString();
}

std::optional<std::vector<std::string>>
SWAbstractDefaultDomain::stringArrayForProperty(std::string_view property) const {
    // The key is passed along only to name the entry in the log.
    return stringsFromArray(valueForProperty(property, isArray), bindingFor(property).key);
}

// Drops what is not a string and keeps the rest in order: ["a", 3, "b"] gives "a" and "b" and logs
// the 3. An empty array gives an empty list, anything but an array nullopt.
std::optional<std::vector<std::string>>
SWAbstractDefaultDomain::stringsFromArray(const Value& array, std::string_view key) const {
    if (!array.isArray()) {
        return std::nullopt;
    }
    std::vector<std::string> strings;
    for (const Value& element : array.arrayValue()) {
        if (element.isString()) {
            strings.push_back(element.stringValue());
        } else {
            defaultsLog().error(
                "Skipping an element of \"%{public}s\" in %{public}s that is not a string: %@", key, _domain,
                element);
        }
    }
    return strings;
}

// Keeps "no list" and "empty list" apart: the first becomes a null Value, the second an empty
// array.
Value SWAbstractDefaultDomain::arrayFromStrings(const std::optional<std::vector<std::string>>& strings) {
    if (!strings) {
        return Value();
    }
    return Value(Value::Array(strings->begin(), strings->end()));
}

std::optional<Date> SWAbstractDefaultDomain::dateForProperty(std::string_view property) const {
    Value value = valueForProperty(property, isDate);
    if (value.isNull()) {
        return std::nullopt;
    }
    return value.dateValue();
}

Value SWAbstractDefaultDomain::arrayForProperty(std::string_view property) const {
    return valueForProperty(property, isArray);
}

Value SWAbstractDefaultDomain::dictionaryForProperty(std::string_view property) const {
    return valueForProperty(property, isDictionary);
}

// The value's type is not checked here; one that does not suit the property is passed over when it
// is read.
void SWAbstractDefaultDomain::setValueForProperty(const Value& value, std::string_view property) {
    const Binding& binding = bindingFor(property);
    _store->setObjectForKey(value, binding.key);
}

void SWAbstractDefaultDomain::setValueForProperty(const std::optional<std::vector<std::string>>& strings,
                                                  std::string_view property) {
    setValueForProperty(arrayFromStrings(strings), property);
}

void SWAbstractDefaultDomain::removeValueForProperty(std::string_view property) {
    const Binding& binding = bindingFor(property);
    _store->removeObjectForKey(binding.key);
}

// Uses the domain name alone and does not itself set off the binding.
std::string SWAbstractDefaultDomain::description() const {
    SWDescriptionBuilder builder = SWDescriptionBuilder::builderWithObject(this);
    builder.appendStringWithName(_domain, "domain");
    return builder.build();
}
