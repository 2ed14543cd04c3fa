/*
 * Keeps the simulated device orientation and passes each change to the toolkit device and to the
 * client named for orientation events. A lock does not hold events back: it only makes the service
 * note that the device turned, so that the unlock can send the current orientation once more.
 * State is read and changed on the main thread, while the calls into the toolkit and the
 * application are queued and run after the current work.
 */
#include "rearward/RWSOrientationService.h"

#include "rearward/RWLogCategories.h"
#include "rearward/RWSRecordRequest.h"

#include "welkin/WKSystemApp.h"

#include "toolkit/TKDevice.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <utility>

std::shared_ptr<RWSOrientationService> RWSOrientationService::sharedInstance() {
    return SharedInstance<RWSOrientationService>::get(
        [] { return std::make_shared<RWSOrientationService>(); });
}

std::shared_ptr<RWSOrientationService> RWSOrientationService::sharedInstanceIfExists() {
    return SharedInstance<RWSOrientationService>::ifExists();
}

bool RWSOrientationService::setDeviceOrientation(int orientation) {
    KS_ASSERT_MAIN_THREAD();
    // Recorded before the checks, so the history also holds requests that are refused or change
    // nothing.
    RWSRecordRequest("deviceOrientation", Value{{"orientation", orientation}});
    if (!RWSDeviceOrientationIsValid(orientation)) {
        RWLogOrientationDevice().error("Refusing device orientation %d, which is none", orientation);
        return false;
    }
    const auto newOrientation = static_cast<RWSDeviceOrientation>(orientation);
    // The answer tells whether the value is valid, not whether anything changed. A repeated
    // orientation is accepted but sends no event.
    if (newOrientation == _currentDeviceOrientation) {
        return true;
    }
    RWLogOrientationDevice().info("Device orientation changed from %@ to %@",
                                  RWSDeviceOrientationName(_currentDeviceOrientation),
                                  RWSDeviceOrientationName(newOrientation));
    _currentDeviceOrientation = newOrientation;
    // Stays set even if the device turns back: portrait to landscape to portrait under a lock
    // still leads to one event at the unlock.
    if (isOrientationLocked()) {
        _turnedWhileLocked = true;
    }
    // A flat or unknown orientation leaves the last upright one in place.
    if (RWSDeviceOrientationIsNonFlat(newOrientation)) {
        _nonFlatDeviceOrientation = newOrientation;
    }
    // Every process's toolkit device hears of the motion, whoever takes the events.
    DispatchQueue::main()->async([orientation] { TKDevice::currentDevice()->_setOrientation(orientation); });
    if (_client && _eventsEnabled) {
        _deliverEvent(
            std::make_shared<RWSDeviceOrientationEvent>(newOrientation, Clock::current().mediaTime()));
    }
    return true;
}

// Needs a client: _client is dereferenced unchecked, so callers test it first.
void RWSOrientationService::_deliverEvent(
    const std::shared_ptr<const RWSDeviceOrientationEvent>& event) const {
    const std::string& client = *_client;
    RWSRecordRequest("orientationEventDelivered",
                     Value{{"client", client}, {"orientation", static_cast<int>(event->orientation())}});
    // For a client other than the shell, the record above is all that happens here.
    if (client != WKSystemAppBundleID()) {
        return;
    }
    // The application object is looked up when the block runs, not when it is queued. The block
    // shares ownership of the event, which therefore outlives the caller.
    DispatchQueue::main()->async([event] {
        const std::shared_ptr<WKSystemApp> application = WKSystemApp::sharedApplication();
        if (!application) {
            RWLogOrientationClient().error("Dropping %@: there is no application object yet", event);
            return;
        }
        application->_handleDeviceOrientationChangedEvent(event);
    });
}

void RWSOrientationService::lockOrientation(TKInterfaceOrientation orientation, bool userLocked) {
    KS_ASSERT_MAIN_THREAD();
    // A refused value leaves a lock already in force as it was.
    if (!TKInterfaceOrientationIsValid(orientation)) {
        RWLogOrientationGlobal().error("Refusing to lock the orientation to %d, which is none",
                                       static_cast<int>(orientation));
        return;
    }
    // Only a fresh lock forgets earlier turns. Changing the lock from one orientation to another
    // keeps the note, since the client has still to be told at the unlock.
    if (!isOrientationLocked()) {
        _turnedWhileLocked = false;
    }
    _lockedOrientation = orientation;
    _userLocked = userLocked;
    RWLogOrientationGlobal().info("Orientation locked to %d (user lock: %@)", static_cast<int>(orientation),
                                  userLocked ? "YES" : "NO");
}

void RWSOrientationService::unlockOrientation() {
    KS_ASSERT_MAIN_THREAD();
    // Read before the reset below, because being locked is nothing more than _lockedOrientation
    // differing from Unknown.
    const bool wasLocked = isOrientationLocked();
    _lockedOrientation = TKInterfaceOrientation::Unknown;
    _userLocked = false;
    RWLogOrientationGlobal().info("Orientation unlocked");
    // The exchange comes before the client tests, so the note is cleared even when nobody is there
    // to be told.
    if (wasLocked && std::exchange(_turnedWhileLocked, false) && _client && _eventsEnabled) {
        _deliverEvent(std::make_shared<RWSDeviceOrientationEvent>(_currentDeviceOrientation,
                                                                  Clock::current().mediaTime()));
    }
}

// Sends nothing by itself: a new client first hears at the next change, or at an unlock after a
// turn.
void RWSOrientationService::setOrientationEventsClient(std::optional<std::string> client, bool enabled) {
    KS_ASSERT_MAIN_THREAD();
    _client = std::move(client);
    _eventsEnabled = enabled;
}

Value RWSOrientationService::valueForm() const {
    KS_ASSERT_MAIN_THREAD();
    Value form{{"deviceOrientation", static_cast<int>(_currentDeviceOrientation)},
               {"nonFlatDeviceOrientation", static_cast<int>(_nonFlatDeviceOrientation)},
               {"lockedOrientation", static_cast<int>(_lockedOrientation)},
               {"userLocked", _userLocked},
               {"eventsEnabled", _eventsEnabled},
               {"deviceInterfaceOrientation", static_cast<int>(_deviceInterfaceOrientation)}};
    if (_client) {
        form.set("client", *_client);
    }
    return form;
}
