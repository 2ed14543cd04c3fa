#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <string>

// The classes of event the event server delivers; the shell routes keyboard
// events only.
enum class RWSHIDEventType : std::int32_t { Keyboard = 3 };

// The fields an event can be asked for by number, as the shell reads them.
enum class RWSHIDEventField : std::uint32_t {
    KeyboardUsagePage = 0x30000,
    KeyboardUsage = 0x30001,
    KeyboardDown = 0x30002,
    KeyboardPressCount = 0x30004,
    KeyboardLongPress = 0x30005,
};

// Where a keyboard event came from (the keyboard-event source): 0 the device's
// own buttons, 1 and 3 hardware keyboards, 4 a game controller, 3 to 5
// accessories. Other values are possible and mean nothing in particular.
inline constexpr std::int32_t kRWSHIDEventSourceBuiltIn = 0;
inline constexpr std::int32_t kRWSHIDEventSourceKeyboard = 1;
inline constexpr std::int32_t kRWSHIDEventSourceKeyboardAccessory = 3;
inline constexpr std::int32_t kRWSHIDEventSourceGameController = 4;
inline constexpr std::int32_t kRWSHIDEventSourceAccessory = 5;

// Bits of an event's phase. The simulated device's buttons report none: they
// give no press counts either, so the shell counts presses itself.
inline constexpr std::uint32_t kRWSHIDEventPhaseBegan = 0x1;
inline constexpr std::uint32_t kRWSHIDEventPhaseChanged = 0x2;
inline constexpr std::uint32_t kRWSHIDEventPhaseEnded = 0x4;
inline constexpr std::uint32_t kRWSHIDEventPhaseCancelled = 0x8;

// What a keyboard event says.
struct RWSHIDKeyboardEventFields {
    std::uint32_t usagePage = 0;
    std::uint32_t usage = 0;
    bool down = false;
    std::int32_t source = kRWSHIDEventSourceBuiltIn;
    // The display the event came from; empty unless that is a car display.
    std::string displayIdentifier;
    // The device that sent it; each source of the simulated device has its own.
    std::uint64_t senderID = 0;
    // The press count and long-press flag of senders that count presses.
    std::int64_t pressCount = 0;
    bool longPress = false;
    std::uint32_t phase = 0;
};

// One hardware event as the event server delivers it. Events are immutable
// and shared: the shell may keep one (a held-back press) while it is
// delivered elsewhere.
class RWSHIDEvent final : public Object {
public:
    // Time-stamped with the current media time.
    static std::shared_ptr<const RWSHIDEvent> keyboardEvent(RWSHIDKeyboardEventFields fields);
    static std::shared_ptr<const RWSHIDEvent> keyboardEventWithTimestamp(RWSHIDKeyboardEventFields fields,
                                                                         TimeInterval timestamp);

    RWSHIDEvent(RWSHIDKeyboardEventFields fields, TimeInterval timestamp);

    RWSHIDEventType type() const { return RWSHIDEventType::Keyboard; }
    const RWSHIDKeyboardEventFields& keyboardFields() const { return _fields; }
    std::uint32_t usagePage() const { return _fields.usagePage; }
    std::uint32_t usage() const { return _fields.usage; }
    bool isDown() const { return _fields.down; }
    std::int32_t source() const { return _fields.source; }
    const std::string& displayIdentifier() const { return _fields.displayIdentifier; }
    std::uint64_t senderID() const { return _fields.senderID; }
    std::uint32_t phase() const { return _fields.phase; }
    // Media time of the event.
    TimeInterval timestamp() const { return _timestamp; }

    // The value of a numbered field.
    std::int64_t integerValueForField(RWSHIDEventField field) const;

    // {"usagePage", "usage", "down", "source", "timestamp"}, and "display"
    // when there is one: for the history.
    Value valueForm() const;

    // "<RWSHIDEvent: 0x...; page = 0xc; usage = 0x40; down = 1; source = 0>",
    // with the display when there is one.
    std::string description() const override;

private:
    RWSHIDKeyboardEventFields _fields;
    TimeInterval _timestamp;
};

// The keyboard-event source of `event`, which must not be nullptr.
std::int32_t RWSHIDEventGetSourceFromKeyboardEvent(const std::shared_ptr<const RWSHIDEvent>& event);
