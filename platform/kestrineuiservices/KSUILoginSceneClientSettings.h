#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class WKSMutableSceneClientSettings;
class WKSSceneClientSettings;
class WKSSceneKind;

// What the login application asks of the shell through its scene's client
// settings: its background style, how the idle timer is to behave for it
// (mode 1: the lock screen's idle timer runs), a user name to show in the
// status bar in place of the device's, and whether the shell may rotate
// (mode 1: not). The last three travel as other settings under the keys
// below. A read-only view of one record.
class KSUILoginSceneClientSettings final : public Object {
public:
    static constexpr std::string_view kIdleTimerModeKey = "idleTimerMode";
    static constexpr std::string_view kStatusBarUserNameOverrideKey = "statusBarUserNameOverride";
    static constexpr std::string_view kRotationModeKey = "rotationMode";

    // The kind of scene the login application draws: "LoginUIScene".
    static std::shared_ptr<const WKSSceneKind> sceneKind();
    static bool isLoginSceneKind(const std::shared_ptr<const WKSSceneKind>& kind);

    // `clientSettings` must be given.
    explicit KSUILoginSceneClientSettings(std::shared_ptr<const WKSSceneClientSettings> clientSettings);

    const std::shared_ptr<const WKSSceneClientSettings>& clientSettings() const { return _clientSettings; }
    std::int64_t backgroundStyle() const;
    // 0 when unset or not an integer.
    std::int64_t idleTimerMode() const;
    // nullopt when unset or not a string.
    std::optional<std::string> statusBarUserNameOverride() const;
    // 0 when unset or not an integer.
    std::int64_t rotationMode() const;

    static void setIdleTimerMode(WKSMutableSceneClientSettings& clientSettings, std::int64_t mode);
    static void setStatusBarUserNameOverride(WKSMutableSceneClientSettings& clientSettings,
                                             const std::optional<std::string>& name);
    static void setRotationMode(WKSMutableSceneClientSettings& clientSettings, std::int64_t mode);

private:
    std::int64_t _integerForKey(std::string_view key) const;

    const std::shared_ptr<const WKSSceneClientSettings> _clientSettings;
};
