#pragma once

#include "sillwork/SWSettingFlag.h"

#include "foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>

// The integer key of a setting. Every record kind's keys fit unchanged: the
// unsigned 32-bit keys of most records and the signed 64-bit keys of others.
using SWSettingKey = std::int64_t;

// Names the keys and values of a settings store in its descriptions; the
// record that owns a store is usually its provider.
class SWSettingDescriptionProvider {
public:
    virtual ~SWSettingDescriptionProvider() = default;

    // The printed name of `setting`; nothing lets the store print the number.
    virtual std::optional<std::string> keyDescriptionForSetting(SWSettingKey setting) const = 0;
    // The printed value of `setting`, which holds `flag` (SWSettingFlagNotSet
    // for an object) or `object` (null for a flag); nothing lets the store
    // print the value in its own form.
    virtual std::optional<std::string> valueDescriptionForFlagObjectOfSetting(
        [[maybe_unused]] SWSettingFlag flag, [[maybe_unused]] const Value& object,
        [[maybe_unused]] SWSettingKey setting) const {
        return std::nullopt;
    }
};
