#pragma once

#include "applications/KSSettingsRecord.h"
#include "applications/KSStateSettingsProtocol.h"

#include <cstdint>
#include <memory>
#include <utility>

// Keys of state settings. Each prints as the name after its prefix, first
// letter lowered; key 0, "notASetting", is never stored.
inline constexpr std::uint32_t kKSStateSettingStatusBarStyle = 1;
inline constexpr std::uint32_t kKSStateSettingStatusBarHidden = 2;
inline constexpr std::uint32_t kKSStateSettingBackgroundStyle = 3;
inline constexpr std::uint32_t kKSStateSettingCcRevealMode = 4;
inline constexpr std::uint32_t kKSStateSettingNcRevealMode = 5;
inline constexpr std::uint32_t kKSStateSettingCcAmbiguousActivationMargin = 6;
inline constexpr std::uint32_t kKSStateSettingReachabilitySupported = 7;
inline constexpr std::uint32_t kKSStateSettingFinishedLaunchingFrontmost = 8;
inline constexpr std::uint32_t kKSStateSettingAnimate = 9;
inline constexpr std::uint32_t kKSStateSettingStatusBarOrientation = 10;
inline constexpr std::uint32_t kKSStateSettingStatusBarWindowID = 11;
inline constexpr std::uint32_t kKSStateSettingCorvidStatusBarStyle = 12;
inline constexpr std::uint32_t kKSStateSettingCorvidStatusBarHidden = 13;

// The wallpaper style (see the wallpaper controller) that goes behind an
// application asking for `backgroundStyle` (state key 3, a toolkit
// application background style); styles it does not know get the default, 1.
std::int64_t KSWallpaperStyleForBackgroundStyle(std::int64_t backgroundStyle);

// A settings record of what an application or alert reports about itself while it is shown.
class KSStateSettings final : public KSSettingsRecord, public KSStateSettingsProtocol {
public:
    KSStateSettings();

    void setFlagForStateSetting(SWSettingFlag flag, std::uint32_t setting) override {
        _setFlagForSetting(flag, setting);
    }
    SWSettingFlag flagForStateSetting(std::uint32_t setting) const override {
        return _flagForSetting(setting);
    }
    bool boolForStateSetting(std::uint32_t setting) const override { return _boolForSetting(setting); }
    void setObjectForStateSetting(Value object, std::uint32_t setting) override {
        _setObjectForSetting(std::move(object), setting);
    }
    Value objectForStateSetting(std::uint32_t setting) const override { return _objectForSetting(setting); }
    std::shared_ptr<KSStateSettings> copyStateSettings() const override { return _copyOf(*this); }
    void applyStateSettings(const std::shared_ptr<const KSStateSettings>& settings) override {
        _applySettings(settings.get());
    }
    void clearStateSettings() override { _clearSettings(); }
};
