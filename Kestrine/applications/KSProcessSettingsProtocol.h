#pragma once

#include "foundation/Value.h"
#include "sillwork/SWSettingFlag.h"

#include <cstdint>
#include <memory>

class KSProcessSettings;

// The operations of process settings, adopted by the record itself and by
// whoever holds one (the display settings, an application, an entity).
// Holders make their record on the first write that stores something: writing
// "not set", null or nullptr into a holder without one makes none.
class KSProcessSettingsProtocol {
public:
    virtual ~KSProcessSettingsProtocol() = default;

    // "Not set" removes the key.
    virtual void setFlagForProcessSetting(SWSettingFlag flag, std::int64_t setting) = 0;
    // "Not set" when the key holds no flag.
    virtual SWSettingFlag flagForProcessSetting(std::int64_t setting) const = 0;
    // Yes only for a flag of 1.
    virtual bool boolForProcessSetting(std::int64_t setting) const = 0;
    // Null removes the key.
    virtual void setObjectForProcessSetting(Value object, std::int64_t setting) = 0;
    // Null when the key holds no object.
    virtual Value objectForProcessSetting(std::int64_t setting) const = 0;
    // A record with the same keys (objects shared), or nullptr when there is none.
    virtual std::shared_ptr<KSProcessSettings> copyProcessSettings() const = 0;
    // Every key `settings` holds overwrites this one's; nothing for nullptr.
    virtual void applyProcessSettings(const std::shared_ptr<const KSProcessSettings>& settings) = 0;
    virtual void clearProcessSettings() = 0;
};
