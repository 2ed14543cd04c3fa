#pragma once

#include "foundation/Object.h"
#include "toolkit/TKKeyCommand.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class RWSHIDEvent;
class TKEvent;
class TKPress;
class WKSystemApp;
enum class TKPressType : long;

// Hands the event server's hardware events to their receivers on the main
// queue, in the order they were sent.
//
// The shell's application object (WKSystemApp::sharedApplication) gets a key
// of the home or lock button as a physical-button event: a presses event
// holding the button's press, from which RWSHIDEventForPhysicalButtonEvent
// gives the HID event. When the application lets it go on, the press goes to
// the toolkit (TKEventDispatcher), so its recognizers see it; the toolkit
// sees a press end exactly when it saw it begin. A key of a hardware keyboard
// (the keyboard page) goes to `handleKeyHIDEvent` and, unless that uses it
// up, to `handleKeyUIEvent` as the toolkit's key event: what it types with
// the shift held or not, and the modifier keys held after it. Every other
// key goes to `_handleHIDEvent`. An event that finds no application object yet is
// dropped with a log line.
//
// Events sent to another process go to that process's received events, which
// tests and the control channel read. A singleton of the registry; main
// thread only.
class RWSHIDEventRouter final : public Object {
public:
    // Each process keeps only its newest received events.
    static constexpr std::size_t kMaximumReceivedEventsPerProcess = 200;

    static std::shared_ptr<RWSHIDEventRouter> sharedInstance();
    static std::shared_ptr<RWSHIDEventRouter> sharedInstanceIfExists();

    RWSHIDEventRouter() = default;

    // Delivers `event` to the shell's application object, on the main queue.
    void deliverToSystemApplication(const std::shared_ptr<const RWSHIDEvent>& event);
    // Cancels, on the main queue after what was sent before, the toolkit's
    // press of a button.
    void cancelPress(TKPressType type);
    // Sends `event` to the running application process with that bundle
    // identifier and pid; anything else is refused with a log line.
    bool sendToApplicationWithBundleIDAndPid(const std::shared_ptr<const RWSHIDEvent>& event,
                                             const std::string& bundleIdentifier, pid_t pid);
    // Sends `event` to the process that has event focus on its display
    // (RWSEventFocusManager).
    bool sendToFocusedProcess(const std::shared_ptr<const RWSHIDEvent>& event);
    // What a process received, oldest first (the newest
    // kMaximumReceivedEventsPerProcess).
    std::vector<std::shared_ptr<const RWSHIDEvent>> eventsReceivedByProcess(pid_t pid) const;

    // The HID event a physical-button event carries; nullptr for other events.
    // The toolkit's presses event carries the HID event of the button change
    // it is being delivered for.
    std::shared_ptr<const RWSHIDEvent>
    hidEventForPhysicalButtonEvent(const std::shared_ptr<TKEvent>& event) const;

private:
    void _deliver(const std::shared_ptr<const RWSHIDEvent>& event);
    void _deliverPhysicalButtonEvent(const std::shared_ptr<const RWSHIDEvent>& event, TKPressType type,
                                     WKSystemApp& application);
    void _deliverKeyboardEvent(const std::shared_ptr<const RWSHIDEvent>& event, WKSystemApp& application);
    void _receive(pid_t pid, const std::shared_ptr<const RWSHIDEvent>& event);
    void _setHIDEventOfPhysicalButtonEvent(const std::shared_ptr<TKEvent>& buttonEvent,
                                           const std::shared_ptr<const RWSHIDEvent>& event);

    std::map<TKPressType, std::shared_ptr<TKPress>> _toolkitPresses;
    // The physical-button events handed out, with their HID events; an entry
    // goes when its event does.
    std::vector<std::pair<std::weak_ptr<TKEvent>, std::shared_ptr<const RWSHIDEvent>>> _physicalButtonEvents;
    std::map<pid_t, std::vector<std::shared_ptr<const RWSHIDEvent>>> _receivedEvents;
    // The modifier keys of each keyboard source held down, by usage.
    std::map<std::pair<std::int32_t, std::uint32_t>, TKKeyModifierFlags> _heldModifiers;
};

// The HID event of a physical-button event given to `_handlePhysicalButtonEvent`
// (or of the toolkit's presses event during a button's press); nullptr when it
// carries none.
std::shared_ptr<const RWSHIDEvent> RWSHIDEventForPhysicalButtonEvent(const std::shared_ptr<TKEvent>& event);
bool RWSHIDEventSendToApplicationWithBundleIDAndPid(const std::shared_ptr<const RWSHIDEvent>& event,
                                                    const std::string& bundleIdentifier, pid_t pid);
bool RWSHIDEventSendToFocusedProcess(const std::shared_ptr<const RWSHIDEvent>& event);
