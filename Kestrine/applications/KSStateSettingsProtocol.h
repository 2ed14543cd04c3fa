#pragma once

#include "foundation/Value.h"
#include "sillwork/SWSettingFlag.h"

#include <cstdint>
#include <memory>

class KSStateSettings;

// The operations of state settings, adopted by the record itself and by
// whoever holds one (the display settings, an application, an entity).
// Holders make their record on the first write that stores something: writing
// "not set", null or nullptr into a holder without one makes none.
class KSStateSettingsProtocol {
public:
    virtual ~KSStateSettingsProtocol() = default;

    // "Not set" removes the key.
    virtual void setFlagForStateSetting(SWSettingFlag flag, std::uint32_t setting) = 0;
    // "Not set" when the key holds no flag.
    virtual SWSettingFlag flagForStateSetting(std::uint32_t setting) const = 0;
    // Yes only for a flag of 1.
    virtual bool boolForStateSetting(std::uint32_t setting) const = 0;
    // Null removes the key.
    virtual void setObjectForStateSetting(Value object, std::uint32_t setting) = 0;
    // Null when the key holds no object.
    virtual Value objectForStateSetting(std::uint32_t setting) const = 0;
    // A record with the same keys (objects shared), or nullptr when there is none.
    virtual std::shared_ptr<KSStateSettings> copyStateSettings() const = 0;
    // Every key `settings` holds overwrites this one's; nothing for nullptr.
    virtual void applyStateSettings(const std::shared_ptr<const KSStateSettings>& settings) = 0;
    virtual void clearStateSettings() = 0;
};
