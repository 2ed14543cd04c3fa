/*
 * Puts a process-specific interface on the integer-keyed store of KSSettingsRecord. The overrides
 * pass straight to the protected helpers of the base, which read or write the one store the record
 * owns, so a key is used just as the caller gives it.
 */
#pragma once

#include "applications/KSProcessSettingsProtocol.h"
#include "applications/KSSettingsRecord.h"

#include <cstdint>
#include <memory>
#include <utility>

// Keys of process settings. Each prints as the name after its prefix, first
// letter lowered; key 0, "notASetting", is never stored.
inline constexpr std::int64_t kKSProcessSettingArguments = 1;
inline constexpr std::int64_t kKSProcessSettingEnvironment = 2;
inline constexpr std::int64_t kKSProcessSettingStandardOut = 3;
inline constexpr std::int64_t kKSProcessSettingStandardError = 4;
inline constexpr std::int64_t kKSProcessSettingWaitForDebugger = 5;
inline constexpr std::int64_t kKSProcessSettingDisableASLR = 6;
// Keys index kKeyNames in the .cpp, which has 8 names for 0 to 7; a new key 8 needs a ninth name
// there or prints as its number.
inline constexpr std::int64_t kKSProcessSettingRelaunchAfterExiting = 7;

// A settings record of how an application's process is launched.
class KSProcessSettings final : public KSSettingsRecord, public KSProcessSettingsProtocol {
public:
    KSProcessSettings();

    void setFlagForProcessSetting(SWSettingFlag flag, std::int64_t setting) override {
        _setFlagForSetting(flag, setting);
    }
    SWSettingFlag flagForProcessSetting(std::int64_t setting) const override {
        return _flagForSetting(setting);
    }
    bool boolForProcessSetting(std::int64_t setting) const override { return _boolForSetting(setting); }
    void setObjectForProcessSetting(Value object, std::int64_t setting) override {
        _setObjectForSetting(std::move(object), setting);
    }
    Value objectForProcessSetting(std::int64_t setting) const override { return _objectForSetting(setting); }
    // Builds through the public default constructor, so unlike a holder's copy this one is not
    // nullptr, even for an empty record.
    std::shared_ptr<KSProcessSettings> copyProcessSettings() const override { return _copyOf(*this); }
    void applyProcessSettings(const std::shared_ptr<const KSProcessSettings>& settings) override {
        _applySettings(settings.get());
    }
    void clearProcessSettings() override { _clearSettings(); }
};
