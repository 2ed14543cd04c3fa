/*
 * Takes hardware key and button events to the shell's application object, and files events meant
 * for other processes in per-process lists. An event for the shell waits one turn on the main
 * queue, then is split by usage page, source and display into a keyboard event, a button press or
 * a plain HID event. Delivery and cancelling share one map of the presses the toolkit has begun,
 * so a release or a cancel finds the press its key down made. A second list ties presses events to
 * their HID events and is filled before the application or the toolkit is called, so the lookup
 * works during those calls. Sends to other processes skip the queue and are stored at once.
 */
#include "rearward/RWSHIDEventRouter.h"

#include "rearward/RWSEventFocusDeferralProperties.h"
#include "rearward/RWSEventFocusManager.h"
#include "rearward/RWSHIDButton.h"
#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDEventSystemClient.h"
#include "rearward/RWSHIDKeyboard.h"
#include "rearward/RWSHistory.h"
#include "rearward/RWSLogHID.h"

#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSystemApp.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKEvent.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKPress.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKWindowList.h"

#include <algorithm>
#include <optional>
#include <utility>

std::shared_ptr<RWSHIDEventRouter> RWSHIDEventRouter::sharedInstance() {
    return SharedInstance<RWSHIDEventRouter>::get([] { return std::make_shared<RWSHIDEventRouter>(); });
}

std::shared_ptr<RWSHIDEventRouter> RWSHIDEventRouter::sharedInstanceIfExists() {
    return SharedInstance<RWSHIDEventRouter>::ifExists();
}

// Queues even though the caller is already on the main thread, so the application never runs
// inside the caller's own call. Going through the same queue as cancelPress also keeps a cancel
// behind the key down it belongs to. The block holds the router weakly: if the router is gone by
// then, the event is not delivered.
void RWSHIDEventRouter::deliverToSystemApplication(const std::shared_ptr<const RWSHIDEvent>& event) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(event != nullptr);
    const std::weak_ptr<RWSHIDEventRouter> weakSelf = sharedFromThis<RWSHIDEventRouter>();
    DispatchQueue::main()->async([weakSelf, event] {
        if (std::shared_ptr<RWSHIDEventRouter> self = weakSelf.lock()) {
            self->_deliver(event);
        }
    });
}

void RWSHIDEventRouter::cancelPress(TKPressType type) {
    KS_ASSERT_MAIN_THREAD();
    const std::weak_ptr<RWSHIDEventRouter> weakSelf = sharedFromThis<RWSHIDEventRouter>();
    DispatchQueue::main()->async([weakSelf, type] {
        std::shared_ptr<RWSHIDEventRouter> self = weakSelf.lock();
        if (!self) {
            return;
        }
        // The lookup belongs inside the block. When a key goes down and is cancelled in the same
        // turn, the map has no press yet at the time of the call; the queued key down runs first
        // and adds it.
        auto found = self->_toolkitPresses.find(type);
        if (found == self->_toolkitPresses.end()) {
            return;
        }
        const std::shared_ptr<TKPress> press = found->second;
        // Erased before the dispatcher is called, so code that runs during the cancel no longer
        // finds the press, and a later release has nothing left to end.
        self->_toolkitPresses.erase(found);
        TKEventDispatcher::sharedInstance()->pressCancel(press);
    });
}

bool RWSHIDEventRouter::sendToApplicationWithBundleIDAndPid(const std::shared_ptr<const RWSHIDEvent>& event,
                                                            const std::string& bundleIdentifier, pid_t pid) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(event != nullptr);
    const std::shared_ptr<WKApplicationProcess> process =
        WKProcessManager::sharedInstance()->applicationProcessForPID(pid);
    // The pid alone is not enough: if it belongs to an application with another bundle identifier,
    // the send is refused.
    const bool delivered = process && process->isRunning() && process->bundleIdentifier() == bundleIdentifier;
    Value arguments = event->valueForm();
    arguments.set("bundleIdentifier", bundleIdentifier);
    arguments.set("pid", pid);
    arguments.set("delivered", delivered);
    // Recorded before the refusal below, so the history also holds failed sends, with "delivered"
    // set to false.
    RWSHistory::sharedInstance()->record("sendToApplication", std::move(arguments));
    if (!delivered) {
        RWSLogHID().error("Refusing to send %@ to %@ (pid %d): no running application has that pid",
                          event->description(), bundleIdentifier, static_cast<int>(pid));
        return false;
    }
    _receive(pid, event);
    return true;
}

bool RWSHIDEventRouter::sendToFocusedProcess(const std::shared_ptr<const RWSHIDEvent>& event) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(event != nullptr);
    const std::shared_ptr<const RWSEventFocusDeferralProperties> focused =
        RWSEventFocusManager::sharedInstance()->focusedClientForDisplay(event->displayIdentifier());
    Value arguments = event->valueForm();
    arguments.set("client", focused->clientIdentifier());
    arguments.set("pid", focused->pid());
    RWSHistory::sharedInstance()->record("sendToFocusedProcess", std::move(arguments));
    _receive(focused->pid(), event);
    return true;
}

// Answers a copy, which later events do not change. Using find instead of the subscript operator
// keeps a query for an unknown pid from adding an empty list.
std::vector<std::shared_ptr<const RWSHIDEvent>> RWSHIDEventRouter::eventsReceivedByProcess(pid_t pid) const {
    KS_ASSERT_MAIN_THREAD();
    auto found = _receivedEvents.find(pid);
    return found == _receivedEvents.end() ? std::vector<std::shared_ptr<const RWSHIDEvent>>{} : found->second;
}

std::shared_ptr<const RWSHIDEvent>
RWSHIDEventRouter::hidEventForPhysicalButtonEvent(const std::shared_ptr<TKEvent>& event) const {
    KS_ASSERT_MAIN_THREAD();
    for (const auto& [buttonEvent, hidEvent] : _physicalButtonEvents) {
        // The null check matters because an entry whose event is gone locks to nullptr, which
        // would otherwise compare equal to a null argument and answer a stale HID event.
        if (event && buttonEvent.lock() == event) {
            return hidEvent;
        }
    }
    return nullptr;
}

void RWSHIDEventRouter::_deliver(const std::shared_ptr<const RWSHIDEvent>& event) {
    // The event system clients come first, ahead of the check for an application object, so they
    // get events that are then dropped for the shell.
    RWSHIDEventSystemClient::_deliverToClients(event);
    const std::shared_ptr<WKSystemApp> application = WKSystemApp::sharedApplication();
    if (!application) {
        RWSLogHID().error("Dropping %@: there is no application object yet", event->description());
        RWSHistory::sharedInstance()->record("dropEvent", event->valueForm());
        return;
    }
    if (event->usagePage() == kRWSHIDPageKeyboard) {
        _deliverKeyboardEvent(event, *application);
        return;
    }
    const std::optional<TKPressType> pressType = RWSHIDPressTypeForUsage(event->usagePage(), event->usage());
    // A usage with a press type counts as a physical button only from the built-in source on the
    // main display, whose identifier is empty. The same usage from another source or display goes
    // to _handleHIDEvent. RWSHIDEventServer::cancelPhysicalButtonEvents tests the same three
    // conditions, so the two must change together.
    if (pressType && event->source() == kRWSHIDEventSourceBuiltIn && event->displayIdentifier().empty()) {
        _deliverPhysicalButtonEvent(event, *pressType, *application);
    } else {
        application->_handleHIDEvent(event);
    }
}

void RWSHIDEventRouter::_deliverKeyboardEvent(const std::shared_ptr<const RWSHIDEvent>& event,
                                              WKSystemApp& application) {
    const RWSHIDKeyboardKey* key = RWSHIDKeyboardKeyForUsage(event->usage());
    // The modifiers are counted first, so that one released while the shell
    // uses its key up still counts as released.
    const std::pair<std::int32_t, std::uint32_t> heldKey{event->source(), event->usage()};
    // Entries are kept per source and usage, not per flag. If two keys with the same modifier are
    // held on one keyboard, releasing one erases its own entry and the other still supplies the
    // flag.
    if (key && key->modifier != 0) {
        if (event->isDown()) {
            _heldModifiers[heldKey] = key->modifier;
        } else {
            _heldModifiers.erase(heldKey);
        }
    }
    // Asked before the check for an unknown key, so the application can still use a usage that the
    // keyboard table does not know.
    if (application.handleKeyHIDEvent(event)) {
        return;
    }
    if (!key) {
        RWSLogHID().info("No key event for %@: the keyboard has no such key", event->description());
        return;
    }
    TKKeyEvent keyEvent;
    keyEvent.down = event->isDown();
    keyEvent.source = event->source();
    for (const auto& [held, modifier] : _heldModifiers) {
        // Modifiers count only for their own source, so a shift held on one keyboard does not
        // change what another types. A modifier's own key down already includes its flag, as it
        // was added above; its key up does not, unless another held key supplies it.
        if (held.first == event->source()) {
            keyEvent.modifierFlags |= modifier;
        }
    }
    const bool shifted = (keyEvent.modifierFlags & TKKeyModifierShift) != 0;
    keyEvent.input = std::string(shifted ? key->shiftedInput : key->input);
    keyEvent.unmodifiedInput = std::string(key->input);
    // The key window's keys go where its events are deferred (to the
    // window that hosts its search field, say).
    const std::shared_ptr<TKWindowList> windows = TKWindowList::sharedInstanceIfExists();
    if (const std::shared_ptr<TKWindow> keyWindow = windows ? windows->keyWindow() : nullptr) {
        const std::uint32_t context =
            RWSEventFocusManager::sharedInstance()->systemAppContextForEventsOfContext(keyWindow->_contextId());
        // 0 stands for the key window's own context; another value is set only when its events are
        // deferred elsewhere.
        keyEvent.contextId = context == keyWindow->_contextId() ? 0 : context;
    }
    application.handleKeyUIEvent(keyEvent);
}

void RWSHIDEventRouter::_deliverPhysicalButtonEvent(const std::shared_ptr<const RWSHIDEvent>& event,
                                                    TKPressType type, WKSystemApp& application) {
    // The application is asked with an event of its own, holding a press that
    // stands for the button; the toolkit makes its own press when it goes on.
    auto press = std::make_shared<TKPress>(type);
    if (!event->isDown()) {
        press->_setPhase(TKPressPhase::Ended);
    }
    auto pressesEvent = std::make_shared<TKEvent>(TKEventType::Presses);
    pressesEvent->_addPress(press);
    pressesEvent->_setTimestamp(event->timestamp());
    // Must come before the application is asked, since its handler may call
    // RWSHIDEventForPhysicalButtonEvent on this event.
    _setHIDEventOfPhysicalButtonEvent(pressesEvent, event);

    const bool goesOn = application._handlePhysicalButtonEvent(pressesEvent);
    const std::shared_ptr<TKEventDispatcher> dispatcher = TKEventDispatcher::sharedInstance();
    // The dispatcher's presses event is tied to this change before pressDown or pressUp, so code
    // called during them looks up the current HID event and not the one of the previous change.
    _setHIDEventOfPhysicalButtonEvent(dispatcher->pressesEvent(), event);
    if (event->isDown()) {
        // A key down that the application keeps leaves no entry, so its release does not reach the
        // toolkit either. While an entry exists, another key down of the type does not begin a
        // second press.
        if (goesOn && !_toolkitPresses.contains(type)) {
            _toolkitPresses[type] = dispatcher->pressDown(type);
        }
        return;
    }
    // The release ignores goesOn: a toolkit that saw the press begin must see it end, whatever the
    // application answers now. After a cancel the entry is gone and nothing is sent.
    auto found = _toolkitPresses.find(type);
    if (found != _toolkitPresses.end()) {
        const std::shared_ptr<TKPress> toolkitPress = found->second;
        _toolkitPresses.erase(found);
        dispatcher->pressUp(toolkitPress);
    }
}

// Replaces the entry of the same event and clears those whose events are gone. That leaves one
// entry per live event, which the lookup relies on because it stops at the first match, and keeps
// the list from growing with each button change.
void RWSHIDEventRouter::_setHIDEventOfPhysicalButtonEvent(const std::shared_ptr<TKEvent>& buttonEvent,
                                                          const std::shared_ptr<const RWSHIDEvent>& event) {
    std::erase_if(_physicalButtonEvents, [&buttonEvent](const auto& entry) {
        return entry.first.expired() || entry.first.lock() == buttonEvent;
    });
    _physicalButtonEvents.emplace_back(buttonEvent, event);
}

void RWSHIDEventRouter::_receive(pid_t pid, const std::shared_ptr<const RWSHIDEvent>& event) {
    std::vector<std::shared_ptr<const RWSHIDEvent>>& received = _receivedEvents[pid];
    received.push_back(event);
    // One event is added per call, so dropping one is enough: the 201st event pushes out the first
    // and the list is back at 200.
    if (received.size() > kMaximumReceivedEventsPerProcess) {
        received.erase(received.begin());
    }
}

// Goes through sharedInstance, so a call before the router is in use makes one; its list is empty
// and the answer is nullptr.
std::shared_ptr<const RWSHIDEvent> RWSHIDEventForPhysicalButtonEvent(const std::shared_ptr<TKEvent>& event) {
    return RWSHIDEventRouter::sharedInstance()->hidEventForPhysicalButtonEvent(event);
}

bool RWSHIDEventSendToApplicationWithBundleIDAndPid(const std::shared_ptr<const RWSHIDEvent>& event,
                                                    const std::string& bundleIdentifier, pid_t pid) {
    return RWSHIDEventRouter::sharedInstance()->sendToApplicationWithBundleIDAndPid(event, bundleIdentifier,
                                                                                    pid);
}

bool RWSHIDEventSendToFocusedProcess(const std::shared_ptr<const RWSHIDEvent>& event) {
    return RWSHIDEventRouter::sharedInstance()->sendToFocusedProcess(event);
}
