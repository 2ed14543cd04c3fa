#include "workspace/KSFoyerBehavior.h"

#include "workspace/KSFoyerValueNames.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace {

constexpr std::string_view kNoName = "(none)";

// The named capability bits, lowest first.
constexpr std::array<std::pair<KSFoyerCapability, std::string_view>, 10> kCapabilityNames{{
    {KSFoyerCapabilityVeska, "Veska"},
    {KSFoyerCapabilityCamera, "Camera"},
    {KSFoyerCapabilityTapmark, "Tapmark"},
    {KSFoyerCapabilityTodayCenter, "TodayCenter"},
    {KSFoyerCapabilityControlCenter, "ControlCenter"},
    {KSFoyerCapabilityNotificationCenter, "NotificationCenter"},
    {KSFoyerCapabilityShimraphotos, "Shimraphotos"},
    {KSFoyerCapabilityMediaControls, "MediaControls"},
    {KSFoyerCapabilityPellis, "Pellis"},
    {KSFoyerCapabilityLogout, "Logout"},
}};

} // namespace

std::string_view KSFoyerIdleTimerDurationDescription(KSFoyerIdleTimerDuration duration) {
    static constexpr std::array<std::string_view, 9> names{
        "Inherit",       "Default",    "LiftToWakeNoContent", "SystemWake", "SystemInterrupt",
        "PasscodeEntry", "UserAction", "DeepInteraction",     "Unlocked"};
    return KSFoyerNameOfValue(duration, names, kNoName);
}

std::string_view KSFoyerIdleTimerModeDescription(KSFoyerIdleTimerMode mode) {
    static constexpr std::array<std::string_view, 4> names{"Inherit", "Automatic", "Manual", "Disabled"};
    return KSFoyerNameOfValue(mode, names, kNoName);
}

std::string_view KSFoyerIdleWarnModeDescription(KSFoyerIdleWarnMode mode) {
    static constexpr std::array<std::string_view, 3> names{"Inherit", "Disabled", "Warn"};
    return KSFoyerNameOfValue(mode, names, kNoName);
}

std::string_view KSFoyerScrollingStrategyDescription(KSFoyerScrollingStrategy strategy) {
    static constexpr std::array<std::string_view, 5> names{"Inherit", "RegionDefined", "Always", "Default",
                                                           "Disabled"};
    return KSFoyerNameOfValue(strategy, names, kNoName);
}

std::string_view KSFoyerNotificationBehaviorDescription(KSFoyerNotificationBehavior behavior) {
    static constexpr std::array<std::string_view, 4> names{"Inherit", "Default", "Temporary", "Disabled"};
    return KSFoyerNameOfValue(behavior, names, kNoName);
}

std::string_view KSFoyerProximityDetectionModeDescription(KSFoyerProximityDetectionMode mode) {
    static constexpr std::array<std::string_view, 3> names{"Inherit", "Default", "FaceContact"};
    return KSFoyerNameOfValue(mode, names, kNoName);
}

std::string KSFoyerCapabilitiesDescription(KSFoyerCapability capabilities) {
    std::string text;
    const auto append = [&text](std::string_view name) {
        text += text.empty() ? "" : ", ";
        text += name;
    };
    for (const auto& [bit, name] : kCapabilityNames) {
        if (capabilities & bit) {
            append(name);
        }
    }
    if ((capabilities & KSFoyerCapabilityUnlock) == KSFoyerCapabilityUnlock) {
        append("Unlock");
    }
    return text.empty() ? std::string(kNoName) : text;
}

std::shared_ptr<KSFoyerBehavior> KSFoyerBehavior::behavior() {
    return std::make_shared<KSFoyerBehavior>();
}

std::shared_ptr<KSFoyerBehavior>
KSFoyerBehavior::behaviorForProvider(const KSFoyerBehaviorProviding* provider) {
    auto behavior = KSFoyerBehavior::behavior();
    if (provider) {
        behavior->_idleTimerDuration = provider->idleTimerDuration();
        behavior->_idleTimerMode = provider->idleTimerMode();
        behavior->_idleWarnMode = provider->idleWarnMode();
        behavior->_scrollingStrategy = provider->scrollingStrategy();
        behavior->_restrictedCapabilities = provider->restrictedCapabilities();
        behavior->_notificationBehavior = provider->notificationBehavior();
        behavior->_proximityDetectionMode = provider->proximityDetectionMode();
    }
    return behavior;
}

void KSFoyerBehavior::reset() {
    *this = KSFoyerBehavior();
}

void KSFoyerBehavior::unionBehavior(const KSFoyerBehaviorProviding* provider) {
    if (!provider) {
        return;
    }
    _notificationBehavior = std::max(_notificationBehavior, provider->notificationBehavior());
    _scrollingStrategy = std::max(_scrollingStrategy, provider->scrollingStrategy());
    _idleTimerDuration = std::max(_idleTimerDuration, provider->idleTimerDuration());
    _idleTimerMode = std::max(_idleTimerMode, provider->idleTimerMode());
    _idleWarnMode = std::max(_idleWarnMode, provider->idleWarnMode());
    _proximityDetectionMode = std::max(_proximityDetectionMode, provider->proximityDetectionMode());
    _restrictedCapabilities |= provider->restrictedCapabilities();
}

bool KSFoyerBehavior::areRestrictedCapabilities(KSFoyerCapability capabilities) const {
    return (_restrictedCapabilities & capabilities) == capabilities;
}

bool KSFoyerBehavior::isEqualToBehavior(const KSFoyerBehavior& other) const {
    return this == &other ||
           (_idleTimerDuration == other._idleTimerDuration && _idleTimerMode == other._idleTimerMode &&
            _idleWarnMode == other._idleWarnMode && _scrollingStrategy == other._scrollingStrategy &&
            _restrictedCapabilities == other._restrictedCapabilities &&
            _notificationBehavior == other._notificationBehavior &&
            _proximityDetectionMode == other._proximityDetectionMode);
}

bool KSFoyerBehavior::isEqual(const Object& other) const {
    const auto* behavior = dynamic_cast<const KSFoyerBehavior*>(&other);
    return behavior && isEqualToBehavior(*behavior);
}

std::shared_ptr<KSFoyerBehavior> KSFoyerBehavior::copy() const {
    return behaviorForProvider(this);
}

SWDescriptionBuilder KSFoyerBehavior::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(KSFoyerIdleTimerDurationDescription(_idleTimerDuration),
                                 "idleTimerDuration");
    builder.appendStringWithName(KSFoyerIdleTimerModeDescription(_idleTimerMode), "idleTimerMode");
    builder.appendStringWithName(KSFoyerIdleWarnModeDescription(_idleWarnMode), "idleWarnMode");
    builder.appendStringWithName(KSFoyerScrollingStrategyDescription(_scrollingStrategy),
                                 "scrollingStrategy");
    builder.appendStringWithName(KSFoyerNotificationBehaviorDescription(_notificationBehavior),
                                 "notificationBehavior");
    builder.appendStringWithName(KSFoyerCapabilitiesDescription(_restrictedCapabilities),
                                 "restrictedCapabilities");
    builder.appendStringWithName(KSFoyerProximityDetectionModeDescription(_proximityDetectionMode),
                                 "proxMode");
    return builder;
}
