#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/UserDefaults.h"
#include "foundation/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a property is bound to its key (a mask).
using SWDefaultBindingOptions = unsigned;
// The default is also registered with the domain's store, so that every
// reader of the domain, not just this property, sees it for an absent key.
constexpr SWDefaultBindingOptions SWDefaultBindingOptionRegisterDefault = 1;

// The base of an object that stands for one preference domain and exposes its
// values as typed properties.
//
// A subclass binds each property to a key with a default in
// _bindAndRegisterDefaults(), which runs once, before the first read, write or
// key lookup of any property. Its accessors then read and write through the
// typed helpers below, by property name. Reads never fail: a key that is
// absent, or stored with a value of another type, reads as the bound default,
// and a property bound without a default then reads as nothing (or 0, NO).
//
// Values live in the platform preferences store (UserDefaults), which writes
// every change at once and is safe from any thread; so is this object.
class SWAbstractDefaultDomain : public Object {
public:
    // initWithDomain: `domain` is a valid preference-domain name.
    explicit SWAbstractDefaultDomain(std::string domain, UserDefaults::Host host = UserDefaults::Host::Any);
    ~SWAbstractDefaultDomain() override;

    const std::string& domain() const { return _domain; }
    // The key `property` is bound to; nothing when it is not bound.
    std::optional<std::string> keyForProperty(std::string_view property) const;

    std::string description() const override;

protected:
    // Binds the subclass's properties; the base's binds nothing.
    virtual void _bindAndRegisterDefaults();

    // Binds `property` to `key` with `defaultValue` (null: no default). Only
    // legal inside _bindAndRegisterDefaults(); a property is bound once.
    void bindPropertyWithDefaultKeyToDefaultValueOptions(std::string property, std::string key,
                                                         Value defaultValue, SWDefaultBindingOptions options);

    // Typed reads of a bound property. Reading a property that is not bound is
    // a programming error.
    bool boolForProperty(std::string_view property) const;
    std::int64_t integerForProperty(std::string_view property) const;
    std::uint64_t unsignedIntegerForProperty(std::string_view property) const;
    double doubleForProperty(std::string_view property) const;
    // Nothing when absent (not 0): for numbers whose absence means something.
    std::optional<double> optionalDoubleForProperty(std::string_view property) const;
    std::optional<std::string> stringForProperty(std::string_view property) const;
    // An array of strings; elements of another type are left out (and logged).
    std::optional<std::vector<std::string>> stringArrayForProperty(std::string_view property) const;
    std::optional<Date> dateForProperty(std::string_view property) const;
    // An array or a dictionary; null when absent.
    Value arrayForProperty(std::string_view property) const;
    Value dictionaryForProperty(std::string_view property) const;

    // Stores `value` under the property's key; null removes it, so the
    // property reads as its default again. A value a property list cannot
    // hold is refused and logged by the store.
    void setValueForProperty(const Value& value, std::string_view property);
    // Nothing removes the value.
    template <class T> void setValueForProperty(const std::optional<T>& value, std::string_view property) {
        setValueForProperty(value ? Value(*value) : Value(), property);
    }
    void setValueForProperty(const std::optional<std::vector<std::string>>& strings,
                             std::string_view property);
    void removeValueForProperty(std::string_view property);

    // The domain's store (made, with the defaults registered, on first use).
    std::shared_ptr<UserDefaults> store() const;

    // The strings of an array read from `key` (nothing for null), without the
    // elements of another type, which are logged; and the way back.
    std::optional<std::vector<std::string>> stringsFromArray(const Value& array, std::string_view key) const;
    static Value arrayFromStrings(const std::optional<std::vector<std::string>>& strings);

private:
    struct Binding {
        std::string key;
        Value defaultValue;
        SWDefaultBindingOptions options;
    };

    void bindIfNeeded() const;
    const Binding& bindingFor(std::string_view property) const;
    // The stored value when `accepts` it, else the default when it does, else null.
    Value valueForProperty(std::string_view property, bool (*accepts)(const Value&)) const;

    const std::string _domain;
    const UserDefaults::Host _host;

    // The three below are written only inside the once-guard, and read-only
    // after it.
    mutable std::once_flag _bindOnce;
    mutable bool _binding = false;
    mutable std::map<std::string, Binding, std::less<>> _bindings;
    mutable std::shared_ptr<UserDefaults> _store;
};
