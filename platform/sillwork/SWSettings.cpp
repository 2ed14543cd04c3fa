/*
 * Implements a store whose entries are a variant of flag or object in a map sorted by key. Lookups
 * treat an entry of the other kind like an absent key, while equality and hash take in key, kind
 * and value. The description provider shapes the printed text alone and takes no part in equality,
 * hash or copies.
 */
#include "sillwork/SWSettings.h"

#include "sillwork/SWHashBuilder.h"
#include "sillwork/SWMutableSettings.h"

#include <string>

SWSettingFlag SWSettings::flagForSetting(SWSettingKey setting) const {
    auto found = _entries.find(setting);
    if (found == _entries.end()) {
        return SWSettingFlagNotSet;
    }
    const SWSettingFlag* flag = std::get_if<SWSettingFlag>(&found->second);
    return flag ? *flag : SWSettingFlagNotSet;
}

// The reference points into the table when an object is found, so it must not be used after that
// key is overwritten or removed.
const Value& SWSettings::objectForSetting(SWSettingKey setting) const {
    auto found = _entries.find(setting);
    if (found == _entries.end()) {
        return Value::null();
    }
    const Value* object = std::get_if<Value>(&found->second);
    return object ? *object : Value::null();
}

std::vector<SWSettingKey> SWSettings::allSettings() const {
    std::vector<SWSettingKey> settings;
    settings.reserve(_entries.size());
    for (const auto& [setting, entry] : _entries) {
        settings.push_back(setting);
    }
    return settings;
}

void SWSettings::enumerateFlagsWithBlock(const std::function<void(SWSettingKey, SWSettingFlag)>& block) const {
    // Iterating _entries itself would break if the block erased the current key. The block sees
    // the values as they stood at the start, even for keys it has since changed or removed.
    auto snapshot = _entries;
    for (const auto& [setting, entry] : snapshot) {
        if (const SWSettingFlag* flag = std::get_if<SWSettingFlag>(&entry)) {
            block(setting, *flag);
        }
    }
}

void SWSettings::enumerateObjectsWithBlock(const std::function<void(SWSettingKey, const Value&)>& block) const {
    auto snapshot = _entries;
    for (const auto& [setting, entry] : snapshot) {
        if (const Value* object = std::get_if<Value>(&entry)) {
            block(setting, *object);
        }
    }
}

std::shared_ptr<SWSettings> SWSettings::copy() const {
    // Uses new because the copy constructor is protected and std::make_shared could not reach it.
    return std::shared_ptr<SWSettings>(new SWSettings(*this));
}

std::shared_ptr<SWMutableSettings> SWSettings::mutableCopy() const {
    return std::make_shared<SWMutableSettings>(*this);
}

bool SWSettings::isEqual(const Object& other) const {
    auto settings = dynamic_cast<const SWSettings*>(&other);
    return settings && *this == *settings;
}

std::size_t SWSettings::hash() const {
    SWHashBuilder builder;
    // The map iterates in key order, so two equal stores feed the builder the same sequence
    // whatever order their keys were set in.
    for (const auto& [setting, entry] : _entries) {
        builder.appendInteger(setting);
        if (const SWSettingFlag* flag = std::get_if<SWSettingFlag>(&entry)) {
            builder.appendInteger(*flag);
        } else {
            // The variant has two alternatives, so an entry that is not a flag holds a Value and
            // std::get does not throw.
            builder.appendObject(std::get<Value>(entry));
        }
    }
    return builder.hash();
}

SWDescriptionBuilder SWSettings::succinctDescriptionBuilder() const {
    return SWDescriptionBuilder(this);
}

SWDescriptionBuilder SWSettings::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        for (const auto& [setting, entry] : _entries) {
            const SWSettingFlag* flag = std::get_if<SWSettingFlag>(&entry);
            const Value* object = std::get_if<Value>(&entry);
            std::string name = std::to_string(setting);
            std::optional<std::string> text;
            if (_descriptionProvider) {
                // The provider may decline the name and the value independently: key 7 can print
                // its own name with a default value, or "7" with the provider's text.
                name = _descriptionProvider->keyDescriptionForSetting(setting).value_or(name);
                // The provider gets both forms, one of them a placeholder: a YES flag arrives as 1
                // with a null object, an object arrives with SWSettingFlagNotSet.
                text = _descriptionProvider->valueDescriptionForFlagObjectOfSetting(
                    flag ? *flag : SWSettingFlagNotSet, object ? *object : Value::null(), setting);
            }
            if (text) {
                builder.appendStringWithName(*text, name);
            } else if (object) {
                builder.appendObjectWithName(*object, name);
            } else if (*flag == SWSettingFlagYes || *flag == SWSettingFlagNo) {
                builder.appendBoolWithName(*flag == SWSettingFlagYes, name);
            } else {
                builder.appendIntegerWithName(*flag, name);
            }
        }
    });
    return builder;
}
