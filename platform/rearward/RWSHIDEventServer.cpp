/*
 * Plays the device's buttons, ringer switch and cover, and turns their changes into events for the
 * router. Named buttons and timed clicks all end in keyDown and keyUp, which keep a table of held
 * keys so that a press and its release stay paired. The switches keep their own state, publish it
 * and then send their event without touching that table. Accepted changes meet in _send, which
 * records the event at once while the router delivers it on a later turn of the main queue. A
 * cancel marks the held key, and keyUp reads that mark to hold back the release.
 */
#include "rearward/RWSHIDEventServer.h"

#include "rearward/RWSHIDEventRouter.h"
#include "rearward/RWSHIDUsage.h"
#include "rearward/RWSHistory.h"
#include "rearward/RWSHitTestRegion.h"
#include "rearward/RWSLogHID.h"
#include "rearward/RWSUserEventTimer.h"

#include "welkin/WKDisplayManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "toolkit/TKPress.h"

#include <cmath>
#include <utility>

namespace {

bool isValidDuration(TimeInterval duration) {
    // The finite check turns away infinity, which would pass the comparison; NaN fails both. Zero
    // is valid, for a key up due at once or clicks without a pause.
    return std::isfinite(duration) && duration >= 0;
}

} // namespace

std::shared_ptr<RWSHIDEventServer> RWSHIDEventServer::sharedInstance() {
    return SharedInstance<RWSHIDEventServer>::get([] { return std::make_shared<RWSHIDEventServer>(); });
}

std::shared_ptr<RWSHIDEventServer> RWSHIDEventServer::sharedInstanceIfExists() {
    return SharedInstance<RWSHIDEventServer>::ifExists();
}

bool RWSHIDEventServer::keyDown(std::uint32_t usagePage, std::uint32_t usage,
                                const RWSHIDInputOptions& options) {
    KS_ASSERT_MAIN_THREAD();
    if (!_isValidDisplay(options.displayIdentifier)) {
        return false;
    }
    // The display is part of the identity but the source is not. The same key can be down on the
    // main display and on another one at once, while a second source pressing a key already held
    // on that display is refused.
    const KeyIdentity key{usagePage, usage, options.displayIdentifier};
    if (_heldKeys.contains(key)) {
        RWSLogHID().error("Refusing a press of key %#x/%#x: it is already down", usagePage, usage);
        return false;
    }
    // The options are kept with the key so that the release can repeat them.
    _heldKeys[key] = HeldKey{options};
    _send(usagePage, usage, true, options, "keyDown", true);
    return true;
}

bool RWSHIDEventServer::keyUp(std::uint32_t usagePage, std::uint32_t usage,
                              const RWSHIDInputOptions& options) {
    KS_ASSERT_MAIN_THREAD();
    if (!_isValidDisplay(options.displayIdentifier)) {
        return false;
    }
    auto held = _heldKeys.find(KeyIdentity{usagePage, usage, options.displayIdentifier});
    if (held == _heldKeys.end()) {
        RWSLogHID().error("Refusing a release of key %#x/%#x: it is not down", usagePage, usage);
        return false;
    }
    // A copy, because the erase below destroys the entry and its options are still needed for the
    // event.
    const HeldKey key = held->second;
    _heldKeys.erase(held);
    if (key.cancelled) {
        // The user still let go, but nobody hears of it.
        RWSHistory::sharedInstance()->record(
            "cancelledKeyUp",
            Value{{"usagePage", usagePage}, {"usage", usage}, {"display", options.displayIdentifier}});
        // The release still counts as user activity, although no event is sent for it.
        RWSUserEventTimer::sharedInstance()->noteUserEvent();
        return true;
    }
    // Sends the options of the key down, not the ones passed here. A key pressed from a keyboard
    // source and released with default options still reports that keyboard, which the router needs
    // to clear a held modifier, as it files them by source.
    _send(usagePage, usage, false, key.options, "keyUp", true);
    return true;
}

bool RWSHIDEventServer::isKeyDown(std::uint32_t usagePage, std::uint32_t usage,
                                  const std::string& displayIdentifier) const {
    KS_ASSERT_MAIN_THREAD();
    return _heldKeys.contains(KeyIdentity{usagePage, usage, displayIdentifier});
}

bool RWSHIDEventServer::buttonDown(RWSHIDButton button, const RWSHIDInputOptions& options) {
    const RWSHIDButtonUsage usage = RWSHIDButtonGetUsage(button);
    return keyDown(usage.usagePage, usage.usage, options);
}

bool RWSHIDEventServer::buttonUp(RWSHIDButton button, const RWSHIDInputOptions& options) {
    const RWSHIDButtonUsage usage = RWSHIDButtonGetUsage(button);
    return keyUp(usage.usagePage, usage.usage, options);
}

bool RWSHIDEventServer::pressButton(RWSHIDButton button, TimeInterval holdDuration,
                                    const RWSHIDInputOptions& options) {
    // With one click the start time is 0 * (holdDuration + 0) = 0, so the interval has no effect.
    return clickButton(button, 1, holdDuration, 0, options);
}

bool RWSHIDEventServer::clickButton(RWSHIDButton button, int count, TimeInterval holdDuration,
                                    TimeInterval interval, const RWSHIDInputOptions& options) {
    KS_ASSERT_MAIN_THREAD();
    if (count < 1 || count > kMaximumClickCount || !isValidDuration(holdDuration) ||
        !isValidDuration(interval)) {
        RWSLogHID().error("Refusing %d clicks of the %s button held %f s, %f s apart: clicks are 1 to %d and "
                          "times are not negative",
                          count, std::string(RWSHIDButtonName(button)), holdDuration, interval,
                          kMaximumClickCount);
        return false;
    }
    // The first press goes down before anything is scheduled. If it is refused, for example
    // because the button is already held, no timed release is left behind that could end somebody
    // else's press.
    if (!buttonDown(button, options)) {
        return false;
    }
    const std::weak_ptr<RWSHIDEventServer> weakSelf = sharedFromThis<RWSHIDEventServer>();
    for (int click = 0; click < count; ++click) {
        // With 3 clicks held 0.1 s and 0.2 s apart, the step is 0.3 s: the button goes down at 0,
        // 0.3 and 0.6 s and comes up at 0.1, 0.4 and 0.7 s.
        const TimeInterval downTime = click * (holdDuration + interval);
        if (click > 0) {
            DispatchQueue::main()->after(downTime, [weakSelf, button, options] {
                if (std::shared_ptr<RWSHIDEventServer> self = weakSelf.lock()) {
                    // The answer of a later press is not passed on: clickButton has already
                    // returned true, so a refusal here shows only in the log.
                    self->buttonDown(button, options);
                }
            });
        }
        DispatchQueue::main()->after(downTime + holdDuration, [weakSelf, button, options] {
            if (std::shared_ptr<RWSHIDEventServer> self = weakSelf.lock()) {
                self->buttonUp(button, options);
            }
        });
    }
    return true;
}

bool RWSHIDEventServer::setRingerSwitchOn(bool on) {
    KS_ASSERT_MAIN_THREAD();
    if (on == _ringerSwitchOn) {
        RWSLogHID().error("Refusing to turn the ringer switch %s: it is already %s", on ? "on" : "off",
                          on ? "on" : "off");
        return false;
    }
    // Stored before the notification goes out, so an observer that asks for the switch state gets
    // the new position.
    _ringerSwitchOn = on;
    _publishState(kRWSHIDServicesRingerStateChangedNotification, on);
    // The position travels as the key's direction. It goes straight to _send, so isKeyDown does
    // not report the switch as a held key.
    _send(kRWSHIDPageTelephony, kRWSHIDUsageTelephonyRinger, on, {}, "ringerSwitch", true);
    return true;
}

bool RWSHIDEventServer::setCoverClosed(bool closed) {
    KS_ASSERT_MAIN_THREAD();
    if (closed == _coverClosed) {
        RWSLogHID().error("Refusing to %s the cover: it is already %s", closed ? "close" : "open",
                          closed ? "closed" : "open");
        return false;
    }
    _coverClosed = closed;
    _publishState(kRWSHIDServicesCoverStateChangedNotification, closed);
    // A cover moving is not the user at the screen: the idle timer does not hear of it.
    _send(kRWSHIDPageVendorCover, closed ? kRWSHIDUsageVendorCoverClosed : kRWSHIDUsageVendorCoverOpen,
          closed, {}, "cover", false);
    return true;
}

bool RWSHIDEventServer::cancelPhysicalButtonEvents(std::uint32_t usagePage, std::uint32_t usage,
                                                   const std::string& displayIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    RWSHistory::sharedInstance()->record(
        "cancelPhysicalButtonEvents",
        Value{{"usagePage", usagePage}, {"usage", usage}, {"display", displayIdentifier}});
    auto held = _heldKeys.find(KeyIdentity{usagePage, usage, displayIdentifier});
    // A second cancel of the same press answers false, like one for a key that is not down. The
    // request is in the history either way.
    if (held == _heldKeys.end() || held->second.cancelled) {
        return false;
    }
    // The entry stays in the table until the key comes up. Erasing it here would make keyUp refuse
    // the real release, and would let a second key down in while the button is still held.
    held->second.cancelled = true;
    const std::optional<TKPressType> pressType = RWSHIDPressTypeForUsage(usagePage, usage);
    // These are the conditions under which the router makes a toolkit press. For other keys there
    // is none to cancel, and the mark only holds back the release.
    if (pressType && displayIdentifier.empty() && held->second.options.source == kRWSHIDEventSourceBuiltIn) {
        RWSHIDEventRouter::sharedInstance()->cancelPress(*pressType);
    }
    return true;
}

bool RWSHIDEventServer::setVolumeAndPowerButtonPrecedence(std::uint64_t precedence) {
    KS_ASSERT_MAIN_THREAD();
    RWSHistory::sharedInstance()->record("setVolumeAndPowerButtonPrecedence",
                                         Value{{"precedence", precedence}});
    // The value is unsigned, so the upper bound is the whole check. The history entry above is
    // made for refused values too.
    if (precedence > 2) {
        RWSLogHID().error("Refusing volume and power button precedence %llu: it is 0, 1 or 2",
                          static_cast<unsigned long long>(precedence));
        return false;
    }
    _precedence = precedence;
    return true;
}

void RWSHIDEventServer::setHitTestRegionsForDisplay(
    const std::vector<std::shared_ptr<RWSHitTestRegion>>& regions, const std::string& displayIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    Value forms = Value::array({});
    std::vector<std::shared_ptr<const RWSHitTestRegion>> copies;
    for (const std::shared_ptr<RWSHitTestRegion>& region : regions) {
        KS_PARAMETER_ASSERT(region != nullptr);
        forms.append(region->valueForm());
        // Stores new region objects instead of the caller's pointers, so assigning to the caller's
        // region afterwards does not replace what the server holds.
        copies.push_back(std::make_shared<const RWSHitTestRegion>(*region));
    }
    RWSHistory::sharedInstance()->record(
        "setHitTestRegions", Value{{"display", displayIdentifier}, {"regions", std::move(forms)}});
    // Replaces the display's whole list; nothing is merged. An empty list clears the regions, and
    // reading it back looks the same as a display that was never set.
    _hitTestRegions[displayIdentifier] = std::move(copies);
}

std::vector<std::shared_ptr<const RWSHitTestRegion>>
RWSHIDEventServer::hitTestRegionsForDisplay(const std::string& displayIdentifier) const {
    KS_ASSERT_MAIN_THREAD();
    auto found = _hitTestRegions.find(displayIdentifier);
    return found == _hitTestRegions.end() ? std::vector<std::shared_ptr<const RWSHitTestRegion>>{}
                                          : found->second;
}

void RWSHIDEventServer::_send(std::uint32_t usagePage, std::uint32_t usage, bool down,
                              const RWSHIDInputOptions& options, const char* request, bool isUserEvent) {
    RWSHIDKeyboardEventFields fields;
    fields.usagePage = usagePage;
    fields.usage = usage;
    fields.down = down;
    fields.source = options.source;
    fields.displayIdentifier = options.displayIdentifier;
    // For example, source 1 gives sender id 0x100000001.
    fields.senderID = kSenderIDBase + static_cast<std::uint64_t>(options.source);
    const std::shared_ptr<const RWSHIDEvent> event = RWSHIDEvent::keyboardEvent(std::move(fields));
    // The request is recorded before the event is queued, so in the history it stands ahead of
    // whatever its delivery records later.
    RWSHistory::sharedInstance()->record(request, event->valueForm());
    if (isUserEvent) {
        RWSUserEventTimer::sharedInstance()->noteUserEvent();
    }
    RWSHIDEventRouter::sharedInstance()->deliverToSystemApplication(event);
}

void RWSHIDEventServer::_publishState(std::string_view notification, bool state) {
    const std::shared_ptr<SystemNotificationCenter> center = SystemNotificationCenter::sharedInstance();
    // State first, then the post: an observer reading the state when notified would otherwise find
    // the old value.
    center->setState(notification, state ? 1 : 0);
    center->post(notification);
}

bool RWSHIDEventServer::_isValidDisplay(const std::string& displayIdentifier) const {
    if (displayIdentifier.empty()) {
        return true;
    }
    const std::shared_ptr<WKDisplayManager> displays = WKDisplayManager::sharedInstance();
    for (const std::shared_ptr<WKSDisplay>& display : displays->displays()) {
        // The main display is refused by its own identifier. If it were accepted, one key could be
        // held twice, once under the empty name and once under the identifier, and a release under
        // one would miss the other.
        if (display->identifier() == displayIdentifier && !display->isMainDisplay()) {
            return true;
        }
    }
    RWSLogHID().error(
        "Refusing input from display %@: no display other than the main one has that identifier "
        "(the main display's events carry none)",
        displayIdentifier);
    return false;
}

// Drops the answer, so a caller here does not learn whether a key was down.
void RWHIDServicesCancelPhysicalButtonEvents(std::uint32_t usagePage, std::uint32_t usage,
                                             const std::string& displayIdentifier) {
    RWSHIDEventServer::sharedInstance()->cancelPhysicalButtonEvents(usagePage, usage, displayIdentifier);
}

void RWSHIDServicesSetVolumeAndPowerButtonPrecedence(std::uint64_t precedence) {
    RWSHIDEventServer::sharedInstance()->setVolumeAndPowerButtonPrecedence(precedence);
}

void RWSHIDServicesSetHitTestRegionsForDisplay(const std::vector<std::shared_ptr<RWSHitTestRegion>>& regions,
                                               const std::string& displayIdentifier) {
    // A message to the server, which takes it on its own turn when it comes from another queue.
    if (DispatchQueue::isMainThread()) {
        RWSHIDEventServer::sharedInstance()->setHitTestRegionsForDisplay(regions, displayIdentifier);
        return;
    }
    // The list and the identifier are captured by value, since the caller's references may be gone
    // when the block runs.
    DispatchQueue::main()->async([regions, displayIdentifier] {
        RWSHIDEventServer::sharedInstance()->setHitTestRegionsForDisplay(regions, displayIdentifier);
    });
}

std::int32_t RWSHIDServicesGetRingerSwitchState() {
    return RWSHIDEventServer::sharedInstance()->ringerSwitchState();
}

bool RWSHIDServicesIsCoverClosed() {
    return RWSHIDEventServer::sharedInstance()->isCoverClosed();
}
