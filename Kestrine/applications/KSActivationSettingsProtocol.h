#pragma once

#include "foundation/Value.h"
#include "sillwork/SWSettingFlag.h"

#include <cstdint>
#include <memory>

class KSActivationSettings;

// The operations of activation settings, adopted by the record itself and by
// whoever holds one (the display settings, an application, an entity).
// Holders make their record on the first write that stores something: writing
// "not set", null or nullptr into a holder without one makes none.
class KSActivationSettingsProtocol {
public:
    virtual ~KSActivationSettingsProtocol() = default;

    // "Not set" removes the key.
    virtual void setFlagForActivationSetting(SWSettingFlag flag, std::uint32_t setting) = 0;
    // "Not set" when the key holds no flag.
    virtual SWSettingFlag flagForActivationSetting(std::uint32_t setting) const = 0;
    // Yes only for a flag of 1.
    virtual bool boolForActivationSetting(std::uint32_t setting) const = 0;
    // Null removes the key.
    virtual void setObjectForActivationSetting(Value object, std::uint32_t setting) = 0;
    // Null when the key holds no object.
    virtual Value objectForActivationSetting(std::uint32_t setting) const = 0;
    // A record with the same keys (objects shared), or nullptr when there is none.
    virtual std::shared_ptr<KSActivationSettings> copyActivationSettings() const = 0;
    // Every key `settings` holds overwrites this one's; nothing for nullptr.
    virtual void applyActivationSettings(const std::shared_ptr<const KSActivationSettings>& settings) = 0;
    virtual void clearActivationSettings() = 0;
};
