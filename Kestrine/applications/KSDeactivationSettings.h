/*
 * Numbers the deactivation keys and defines the record that keeps values under them. The record
 * answers the deactivation protocol by passing each call on to the settings-record base, so it
 * adds no state of its own. The key numbers must stay in step with the order of the name table
 * given to the base at construction.
 */
#pragma once

#include "applications/KSDeactivationSettingsProtocol.h"
#include "applications/KSSettingsRecord.h"

#include <cstdint>
#include <memory>
#include <utility>

// Keys of deactivation settings. Each prints as the name after its prefix, first
// letter lowered; key 0, "notASetting", is never stored.
inline constexpr std::uint32_t kKSDeactivationSettingAppAnimationDuration = 1;
inline constexpr std::uint32_t kKSDeactivationSettingAppAnimationDelay = 2;
inline constexpr std::uint32_t kKSDeactivationSettingAppForceQuitFromSwitcher = 3;
inline constexpr std::uint32_t kKSDeactivationSettingAppViaSystemGesture = 4;
inline constexpr std::uint32_t kKSDeactivationSettingAppToAppSystemGesture = 5;
inline constexpr std::uint32_t kKSDeactivationSettingAppToIconWithLeafIdentifier = 6;
inline constexpr std::uint32_t kKSDeactivationSettingAlertEventOnly = 7;
inline constexpr std::uint32_t kKSDeactivationSettingAlertAfterNextLaunch = 8;
inline constexpr std::uint32_t kKSDeactivationSettingAlertAnimationDelayForOthersActivation = 9;
inline constexpr std::uint32_t kKSDeactivationSettingAlertAnimateOthersResumption = 10;
inline constexpr std::uint32_t kKSDeactivationSettingAlertDismissalRequested = 11;
inline constexpr std::uint32_t kKSDeactivationSettingAlertDisableAnimating = 12;
inline constexpr std::uint32_t kKSDeactivationSettingAlertDeactivatingLockScreenInBackground = 13;
inline constexpr std::uint32_t kKSDeactivationSettingAppAnimationStart = 14;
// The highest key. The name table has 16 entries, for keys 0 to 15, so a key added after this one
// needs a larger table as well.
inline constexpr std::uint32_t kKSDeactivationSettingAnimationDurationForOthersActivation = 15;

// A settings record of how an application or alert leaves the screen.
class KSDeactivationSettings final : public KSSettingsRecord, public KSDeactivationSettingsProtocol {
public:
    KSDeactivationSettings();

    void setFlagForDeactivationSetting(SWSettingFlag flag, std::uint32_t setting) override {
        _setFlagForSetting(flag, setting);
    }
    SWSettingFlag flagForDeactivationSetting(std::uint32_t setting) const override {
        return _flagForSetting(setting);
    }
    bool boolForDeactivationSetting(std::uint32_t setting) const override { return _boolForSetting(setting); }
    void setObjectForDeactivationSetting(Value object, std::uint32_t setting) override {
        _setObjectForSetting(std::move(object), setting);
    }
    Value objectForDeactivationSetting(std::uint32_t setting) const override {
        return _objectForSetting(setting);
    }
    std::shared_ptr<KSDeactivationSettings> copyDeactivationSettings() const override {
        // Passing `*this` tells the base helper the concrete type, so the copy comes back as this
        // class and not as the base record.
        return _copyOf(*this);
    }
    void applyDeactivationSettings(const std::shared_ptr<const KSDeactivationSettings>& settings) override {
        // The base borrows the pointer for this call while the caller's shared_ptr keeps the
        // source alive; a null `settings` arrives there as nullptr.
        _applySettings(settings.get());
    }
    void clearDeactivationSettings() override { _clearSettings(); }
};
