#pragma once

#include "rearward/RWSHIDButton.h"
#include "rearward/RWSHIDEvent.h"

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

class RWSHitTestRegion;

// Where an injected key comes from: the device's own buttons on the main
// display unless told otherwise. A display identifier names a connected car
// display; its events carry the identifier.
struct RWSHIDInputOptions {
    std::int32_t source = kRWSHIDEventSourceBuiltIn;
    std::string displayIdentifier;
};

// The simulated event server's hardware side, inside the shell's process: the
// buttons and switches of the device, and what the shell asks of them.
//
// Every key that goes down or up becomes a keyboard event (RWSHIDEvent)
// time-stamped on the clock, is recorded in the history (RWSHistory), counts
// as a user event (RWSUserEventTimer; a cover moving does not), and is
// delivered on the main queue (RWSHIDEventRouter): the home and lock buttons
// as physical-button events with their toolkit presses, every other key as a
// HID event. Timed input
// (a press held for a while, multi-clicks) plays on the main run loop, so a
// test advances the clock to play it.
//
// Bad input (a key already down, a key not down, an unknown display, a
// negative duration) is refused with a log line and answers false. A
// singleton of the registry; main thread only.
class RWSHIDEventServer final : public Object {
public:
    // The sender id of each source of the simulated device is this plus the source.
    static constexpr std::uint64_t kSenderIDBase = 0x100000000ULL;
    // The most clicks one multi-click request makes.
    static constexpr int kMaximumClickCount = 10;

    static std::shared_ptr<RWSHIDEventServer> sharedInstance();
    static std::shared_ptr<RWSHIDEventServer> sharedInstanceIfExists();

    RWSHIDEventServer() = default;

    // Keys by page and usage.
    bool keyDown(std::uint32_t usagePage, std::uint32_t usage, const RWSHIDInputOptions& options = {});
    bool keyUp(std::uint32_t usagePage, std::uint32_t usage, const RWSHIDInputOptions& options = {});
    bool isKeyDown(std::uint32_t usagePage, std::uint32_t usage,
                   const std::string& displayIdentifier = {}) const;

    // The named buttons.
    bool buttonDown(RWSHIDButton button, const RWSHIDInputOptions& options = {});
    bool buttonUp(RWSHIDButton button, const RWSHIDInputOptions& options = {});
    // Down now, up `holdDuration` seconds later.
    bool pressButton(RWSHIDButton button, TimeInterval holdDuration, const RWSHIDInputOptions& options = {});
    // `count` presses of `holdDuration` each, the next going down `interval`
    // seconds after the previous one came up; the first goes down now.
    bool clickButton(RWSHIDButton button, int count, TimeInterval holdDuration, TimeInterval interval,
                     const RWSHIDInputOptions& options = {});

    // The ringer switch: on (1) sends the switch's key down, off (0) its key
    // up. Setting the position it is in is refused.
    bool setRingerSwitchOn(bool on);
    // 1 on, 0 off (muted). The simulated switch starts on.
    std::int32_t ringerSwitchState() const { return _ringerSwitchOn ? 1 : 0; }
    // The cover closes (cover page, usage 2, down) or opens (usage 1, up).
    // Setting the state it is in is refused.
    bool setCoverClosed(bool closed);
    bool isCoverClosed() const { return _coverClosed; }

    // Requests of the shell.
    // Cancels the press of a key that is down: the toolkit's press of it is
    // cancelled and its release is not delivered. Answers whether it was down.
    bool cancelPhysicalButtonEvents(std::uint32_t usagePage, std::uint32_t usage,
                                    const std::string& displayIdentifier);
    // 0 the default order, 1 the volume buttons take precedence over the
    // power button when both act at once, 2 the power button does; any other
    // value is refused and the last one kept.
    bool setVolumeAndPowerButtonPrecedence(std::uint64_t precedence);
    std::uint64_t volumeAndPowerButtonPrecedence() const { return _precedence; }
    void setHitTestRegionsForDisplay(const std::vector<std::shared_ptr<RWSHitTestRegion>>& regions,
                                     const std::string& displayIdentifier);
    // The regions last set for a display; empty when none were.
    std::vector<std::shared_ptr<const RWSHitTestRegion>>
    hitTestRegionsForDisplay(const std::string& displayIdentifier) const;

private:
    using KeyIdentity = std::tuple<std::uint32_t, std::uint32_t, std::string>;
    struct HeldKey {
        RWSHIDInputOptions options;
        bool cancelled = false;
    };

    // Makes the event, records it, feeds the idle timer when it is the user's
    // doing, and routes it.
    void _send(std::uint32_t usagePage, std::uint32_t usage, bool down, const RWSHIDInputOptions& options,
               const char* request, bool isUserEvent);
    static void _publishState(std::string_view notification, bool state);
    bool _isValidDisplay(const std::string& displayIdentifier) const;

    std::map<KeyIdentity, HeldKey> _heldKeys;
    bool _ringerSwitchOn = true;
    bool _coverClosed = false;
    std::uint64_t _precedence = 0;
    std::map<std::string, std::vector<std::shared_ptr<const RWSHitTestRegion>>> _hitTestRegions;
};

// The shell's calls, on the shared server.
void RWHIDServicesCancelPhysicalButtonEvents(std::uint32_t usagePage, std::uint32_t usage,
                                             const std::string& displayIdentifier);
void RWSHIDServicesSetVolumeAndPowerButtonPrecedence(std::uint64_t precedence);
// From any queue.
void RWSHIDServicesSetHitTestRegionsForDisplay(const std::vector<std::shared_ptr<RWSHitTestRegion>>& regions,
                                               const std::string& displayIdentifier);
// 1 when the ringer switch is on, 0 when it is off.
std::int32_t RWSHIDServicesGetRingerSwitchState();
bool RWSHIDServicesIsCoverClosed();

// System-wide notifications of the switches; each name's state holds the new
// value (ringer: 1 on, 0 off; cover: 1 closed, 0 open) before it is posted.
inline constexpr std::string_view kRWSHIDServicesRingerStateChangedNotification =
    "com.orvane.rearwardd.ringerStateChanged";
inline constexpr std::string_view kRWSHIDServicesCoverStateChangedNotification =
    "com.orvane.rearwardd.coverStateChanged";
