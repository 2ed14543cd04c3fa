#pragma once

#include "sillwork/SWDescriptionProviding.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// What happened to the cover.
enum class KSFoyerEventType : std::int64_t {
    None = 0,
    AppearanceChanged = 1,
    BehaviorChanged = 2,
    WillDisappear = 3,
    DidDisappear = 4,
    DeactivateLayoutElement = 5,
    WillActivate = 6,
    DidDeactivate = 7,
    DidResignActive = 8,
    DidBecomeActive = 9,
    Unlock = 10,
    // The value is a boolean: authenticated.
    AuthenticationChanged = 11,
    // The value is a double: the new backlight level.
    BacklightChanged = 12,
    IdleTimerWillRefresh = 13,
    IdleTimerDidRefresh = 14,
    IdleTimerDidWarn = 15,
    IdleTimerExpired = 16,
    IdleTimerDidReceiveEvent = 17,
    SignificantUserInteraction = 18,
    ScreenOn = 19,
    ScreenOff = 20,
    HomeButton = 21,
    LockButton = 22,
    VolumeUpButton = 23,
    VolumeDownButton = 24,
    HeadsetButton = 25,
    HeadsetButtonHeld = 26,
    FingerOn = 27,
};

// "None", "AppearanceChanged", ..., "Screen On", "Screen Off", ..., "FingerOn";
// "(unknown)" for any other value.
std::string_view KSFoyerEventTypeDescription(KSFoyerEventType type);
// The button presses, 21 to 26.
bool KSFoyerEventTypeIsButton(KSFoyerEventType type);
// The volume and headset presses, 23 to 26: offered even while the screen is
// off, unlike the home and lock buttons.
bool KSFoyerEventTypeIsVolumeOrHeadsetButton(KSFoyerEventType type);

// Something that happened to the cover, offered by the root controller to
// its participants. A consumable event (the button presses) stops at the
// first participant that handles it.
class KSFoyerEvent final : public Object, public SWDescriptionProviding {
public:
    KSFoyerEvent() = default;

    // Consumable exactly when the type is a button press; without a value.
    static std::shared_ptr<KSFoyerEvent> eventWithType(KSFoyerEventType type);

    KSFoyerEventType type() const { return _type; }
    void setType(KSFoyerEventType type) { _type = type; }
    // The payload of the types that have one; null otherwise.
    const Value& value() const { return _value; }
    void setValue(Value value) { _value = std::move(value); }
    bool isConsumable() const { return _consumable; }
    void setConsumable(bool consumable) { _consumable = consumable; }

    // "<KSFoyerEvent: 0x...; type = HomeButton; consumable = YES>" (a value only when there is one).
    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    bool _consumable = false;
    KSFoyerEventType _type = KSFoyerEventType::None;
    Value _value;
};
