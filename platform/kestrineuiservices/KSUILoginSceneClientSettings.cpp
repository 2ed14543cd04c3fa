#include "kestrineuiservices/KSUILoginSceneClientSettings.h"

#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKSSceneKind.h"

#include "foundation/InternalInconsistencyException.h"

#include <utility>

namespace {

constexpr std::string_view kSceneKindIdentifier = "LoginUIScene";

} // namespace

std::shared_ptr<const WKSSceneKind> KSUILoginSceneClientSettings::sceneKind() {
    static const auto kind =
        std::make_shared<const WKSSceneKind>(std::string(kSceneKindIdentifier));
    return kind;
}

bool KSUILoginSceneClientSettings::isLoginSceneKind(
    const std::shared_ptr<const WKSSceneKind>& kind) {
    return kind && kind->identifier() == kSceneKindIdentifier;
}

KSUILoginSceneClientSettings::KSUILoginSceneClientSettings(
    std::shared_ptr<const WKSSceneClientSettings> clientSettings)
    : _clientSettings(std::move(clientSettings)) {
    KS_PARAMETER_ASSERT(_clientSettings != nullptr);
}

std::int64_t KSUILoginSceneClientSettings::backgroundStyle() const {
    return _clientSettings->backgroundStyle();
}

std::int64_t KSUILoginSceneClientSettings::_integerForKey(std::string_view key) const {
    const Value value = _clientSettings->otherSettingForKey(key);
    return value.isInteger() ? value.integerValue() : 0;
}

std::int64_t KSUILoginSceneClientSettings::idleTimerMode() const {
    return _integerForKey(kIdleTimerModeKey);
}

std::optional<std::string> KSUILoginSceneClientSettings::statusBarUserNameOverride() const {
    const Value value = _clientSettings->otherSettingForKey(kStatusBarUserNameOverrideKey);
    return value.isString() ? std::optional<std::string>(value.stringValue()) : std::nullopt;
}

std::int64_t KSUILoginSceneClientSettings::rotationMode() const {
    return _integerForKey(kRotationModeKey);
}

void KSUILoginSceneClientSettings::setIdleTimerMode(WKSMutableSceneClientSettings& clientSettings,
                                                    std::int64_t mode) {
    clientSettings.setOtherSettingForKey(std::string(kIdleTimerModeKey), Value(mode));
}

void KSUILoginSceneClientSettings::setStatusBarUserNameOverride(WKSMutableSceneClientSettings& clientSettings,
                                                                const std::optional<std::string>& name) {
    clientSettings.setOtherSettingForKey(std::string(kStatusBarUserNameOverrideKey), name ? Value(*name) : Value());
}

void KSUILoginSceneClientSettings::setRotationMode(WKSMutableSceneClientSettings& clientSettings,
                                                   std::int64_t mode) {
    clientSettings.setOtherSettingForKey(std::string(kRotationModeKey), Value(mode));
}
