#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TKColor;
class TKLegibilitySettings;

// One lock-screen element a plug-in hides or restyles: 1 the status bar,
// 2 the time and date, 3 the line of text under the date.
struct KSLockScreenPluginElementOverride {
    std::int64_t element = 0;
    bool isHidden = false;
    std::optional<std::string> text;
    std::shared_ptr<const TKColor> color;
};

// How a plug-in wants the lock screen to look while it is displayed.
// Background style: 0 no backdrop, 1 and 3 a backdrop of overlay style 1
// (3 only where the lock wallpaper needs it), 2 a backdrop of overlay style 2.
// Presentation style: 1 modal, 2 inside the lock content, 3 below the
// scrolling content, 4 above it without touches. Restricted capabilities: a
// bit set, bits 2 to 512. Notification behaviour: 0 default, 1 disabled,
// 2 temporary, 3 exclusive.
class KSLockScreenPluginAppearance {
public:
    virtual ~KSLockScreenPluginAppearance() = default;
    virtual bool isHidden() const = 0;
    virtual std::int64_t backgroundStyle() const = 0;
    virtual std::int64_t presentationStyle() const = 0;
    virtual std::vector<KSLockScreenPluginElementOverride> elementOverrides() const = 0;
    virtual std::uint64_t restrictedCapabilities() const = 0;
    virtual std::int64_t notificationBehavior() const = 0;
    virtual std::shared_ptr<const TKLegibilitySettings> legibilitySettings() const = 0;
};

// A plug-in's appearance as a value, taken from whatever object its
// controller answers, and changed through its setters.
class KSLockScreenPluginAppearanceContext final : public Object, public KSLockScreenPluginAppearance {
public:
    KSLockScreenPluginAppearanceContext() = default;
    explicit KSLockScreenPluginAppearanceContext(const KSLockScreenPluginAppearance* appearance) {
        if (!appearance)
            return;
        _hidden = appearance->isHidden();
        _backgroundStyle = appearance->backgroundStyle();
        _presentationStyle = appearance->presentationStyle();
        _elementOverrides = appearance->elementOverrides();
        _restrictedCapabilities = appearance->restrictedCapabilities();
        _notificationBehavior = appearance->notificationBehavior();
        _legibilitySettings = appearance->legibilitySettings();
    }
    std::shared_ptr<KSLockScreenPluginAppearanceContext> mutableCopy() const {
        return std::make_shared<KSLockScreenPluginAppearanceContext>(*this);
    }

    bool isHidden() const override { return _hidden; }
    void setHidden(bool hidden) { _hidden = hidden; }
    std::int64_t backgroundStyle() const override { return _backgroundStyle; }
    void setBackgroundStyle(std::int64_t style) { _backgroundStyle = style; }
    std::int64_t presentationStyle() const override { return _presentationStyle; }
    void setPresentationStyle(std::int64_t style) { _presentationStyle = style; }
    std::vector<KSLockScreenPluginElementOverride> elementOverrides() const override { return _elementOverrides; }
    void setElementOverrides(std::vector<KSLockScreenPluginElementOverride> overrides) {
        _elementOverrides = std::move(overrides);
    }
    std::uint64_t restrictedCapabilities() const override { return _restrictedCapabilities; }
    void setRestrictedCapabilities(std::uint64_t capabilities) { _restrictedCapabilities = capabilities; }
    std::int64_t notificationBehavior() const override { return _notificationBehavior; }
    void setNotificationBehavior(std::int64_t behavior) { _notificationBehavior = behavior; }
    std::shared_ptr<const TKLegibilitySettings> legibilitySettings() const override { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
        _legibilitySettings = std::move(settings);
    }

private:
    bool _hidden = false;
    std::int64_t _backgroundStyle = 0;
    std::int64_t _presentationStyle = 0;
    std::vector<KSLockScreenPluginElementOverride> _elementOverrides;
    std::uint64_t _restrictedCapabilities = 0;
    std::int64_t _notificationBehavior = 0;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
};
