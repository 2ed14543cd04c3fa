#pragma once

#include "sillwork/SWDescriptionProviding.h"
#include "sillwork/SWSettingDescriptionProvider.h"
#include "sillwork/SWSettingFlag.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <variant>
#include <vector>

class SWMutableSettings;

// A store of settings: per integer key, either a flag or an object (any
// Value, which may be a reference to an Object). Absent keys answer "not set"
// and null. Copies are shallow: each has its own key table, and objects are
// shared by reference.
//
// Two stores are equal when they hold the same keys with equal flags and
// objects. Descriptions list the keys in order, each by the name the
// description provider gives it (else its number) and its value by the
// provider's text (else "YES"/"NO" for a flag, the object's description for
// an object).
class SWSettings : public Object, public SWDescriptionProviding {
public:
    SWSettings() = default;

    SWSettingFlag flagForSetting(SWSettingKey setting) const;
    // Null when the key holds no object.
    const Value& objectForSetting(SWSettingKey setting) const;

    bool isEmpty() const { return _entries.empty(); }
    std::size_t count() const { return _entries.size(); }
    // Every key that holds something, in increasing order.
    std::vector<SWSettingKey> allSettings() const;
    // In increasing key order, over a snapshot taken first (the block may change the store).
    void enumerateFlagsWithBlock(const std::function<void(SWSettingKey, SWSettingFlag)>& block) const;
    void enumerateObjectsWithBlock(const std::function<void(SWSettingKey, const Value&)>& block) const;

    std::shared_ptr<SWSettings> copy() const;
    std::shared_ptr<SWMutableSettings> mutableCopy() const;

    // Not owned: a provider clears itself (sets nullptr) before it goes.
    // Copies start without one.
    const SWSettingDescriptionProvider* descriptionProvider() const { return _descriptionProvider; }
    void setDescriptionProvider(const SWSettingDescriptionProvider* descriptionProvider) {
        _descriptionProvider = descriptionProvider;
    }

    bool operator==(const SWSettings& other) const { return _entries == other._entries; }
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

protected:
    using Entry = std::variant<SWSettingFlag, Value>;

    SWSettings(const SWSettings& other) : Object(other), _entries(other._entries) {}

    std::map<SWSettingKey, Entry> _entries;

private:
    friend class SWMutableSettings; // merges read another store's table

    const SWSettingDescriptionProvider* _descriptionProvider = nullptr;
};
