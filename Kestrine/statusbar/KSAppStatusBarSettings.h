#pragma once

#include "sillwork/SWMutableSettings.h"
#include "sillwork/SWSettingDescriptionProvider.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TKLegibilitySettings;
class KSMutableAppStatusBarSettings;

// What is asked of the shell's own status bar: its alpha, style and
// legibility. Keys never written stay absent from the store, so that the
// status-bar manager can merge settings key by key.
class KSAppStatusBarSettings : public Object, public SWSettingDescriptionProvider {
public:
    enum Key : SWSettingKey { AlphaKey = 1, StyleKey = 2, LegibilitySettingsKey = 3 };

    KSAppStatusBarSettings();
    // Over a copy of `settings` (empty for nullptr).
    explicit KSAppStatusBarSettings(const SWSettings* settings);
    KSAppStatusBarSettings(const KSAppStatusBarSettings&) = delete;
    KSAppStatusBarSettings& operator=(const KSAppStatusBarSettings&) = delete;
    ~KSAppStatusBarSettings() override;

    const SWSettings& _SWSettings() const { return *_settings; }

    // 1.0 when not set.
    double alpha() const;
    // -1 (no style asked for) when not set.
    std::int64_t style() const;
    // nullptr when not set.
    std::shared_ptr<const TKLegibilitySettings> legibilitySettings() const;

    std::shared_ptr<KSAppStatusBarSettings> copy() const;
    std::shared_ptr<KSMutableAppStatusBarSettings> mutableCopy() const;

    bool isEqual(const Object& other) const override;
    std::string description() const override;

    std::optional<std::string> keyDescriptionForSetting(SWSettingKey setting) const override;
    std::optional<std::string> valueDescriptionForFlagObjectOfSetting(SWSettingFlag flag, const Value& object,
                                                                      SWSettingKey setting) const override;

protected:
    std::shared_ptr<SWMutableSettings> _settings;
};

class KSMutableAppStatusBarSettings final : public KSAppStatusBarSettings {
public:
    using KSAppStatusBarSettings::KSAppStatusBarSettings;

    void setAlpha(double alpha);
    void setStyle(std::int64_t style);
    // nullptr removes the key.
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> legibilitySettings);
};
