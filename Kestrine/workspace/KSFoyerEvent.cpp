#include "workspace/KSFoyerEvent.h"

#include "workspace/KSFoyerValueNames.h"

#include <array>

std::string_view KSFoyerEventTypeDescription(KSFoyerEventType type) {
    static constexpr std::array<std::string_view, 28> names{"None",
                                                            "AppearanceChanged",
                                                            "BehaviorChanged",
                                                            "WillDisappear",
                                                            "DidDisappear",
                                                            "DeactivateLayoutElement",
                                                            "WillActivate",
                                                            "DidDeactivate",
                                                            "DidResignActive",
                                                            "DidBecomeActive",
                                                            "Unlock",
                                                            "AuthenticationChanged",
                                                            "BacklightChanged",
                                                            "IdleTimerWillRefresh",
                                                            "IdleTimerDidRefresh",
                                                            "IdleTimerDidWarn",
                                                            "IdleTimerExpired",
                                                            "IdleTimerDidReceiveEvent",
                                                            "SignificantUserInteraction",
                                                            "Screen On",
                                                            "Screen Off",
                                                            "HomeButton",
                                                            "LockButton",
                                                            "VolumeUpButton",
                                                            "VolumeDownButton",
                                                            "HeadsetButton",
                                                            "HeadsetButtonHeld",
                                                            "FingerOn"};
    return KSFoyerNameOfValue(type, names, "(unknown)");
}

namespace {

// Whether `type` lies in first...last; negative types lie in no range.
bool typeIsInRange(KSFoyerEventType type, KSFoyerEventType first, KSFoyerEventType last) {
    const auto value = static_cast<std::uint64_t>(type);
    return value - static_cast<std::uint64_t>(first) <=
           static_cast<std::uint64_t>(last) - static_cast<std::uint64_t>(first);
}

} // namespace

bool KSFoyerEventTypeIsButton(KSFoyerEventType type) {
    return typeIsInRange(type, KSFoyerEventType::HomeButton, KSFoyerEventType::HeadsetButtonHeld);
}

bool KSFoyerEventTypeIsVolumeOrHeadsetButton(KSFoyerEventType type) {
    return typeIsInRange(type, KSFoyerEventType::VolumeUpButton, KSFoyerEventType::HeadsetButtonHeld);
}

std::shared_ptr<KSFoyerEvent> KSFoyerEvent::eventWithType(KSFoyerEventType type) {
    auto event = std::make_shared<KSFoyerEvent>();
    event->setType(type);
    event->setConsumable(KSFoyerEventTypeIsButton(type));
    return event;
}

SWDescriptionBuilder KSFoyerEvent::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(KSFoyerEventTypeDescription(_type), "type");
    builder.appendObjectWithNameSkipIfNil(_value, "value", true);
    builder.appendBoolWithName(_consumable, "consumable");
    return builder;
}
