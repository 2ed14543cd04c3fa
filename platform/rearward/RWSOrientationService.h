#pragma once

#include "rearward/RWSDeviceOrientationEvent.h"

#include "graphics/InterfaceOrientation.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>
#include <optional>
#include <string>

// The device's orientation as the event server knows it, and who hears of it.
//
// The orientation changes only by simulation (the control channel's rotate
// command, tests); the non-flat orientation is the last of the four upright
// ones (portrait at first). Each change goes, as an RWSDeviceOrientationEvent,
// to the orientation-events client the shell names while it has events
// enabled, and its delivery is recorded ("orientationEventDelivered"): the
// shell itself (its bundle identifier) gets it on the main queue, in its
// application object's _handleDeviceOrientationChangedEvent; any other
// client is an application. Each change also reaches the toolkit's current
// device (TKDevice) on the main queue, whoever takes the events.
//
// The shell also locks and unlocks the orientation (the rotation lock in
// force) and tells the server the interface orientation it shows. Main thread
// only.
class RWSOrientationService final : public Object {
public:
    static std::shared_ptr<RWSOrientationService> sharedInstance();
    static std::shared_ptr<RWSOrientationService> sharedInstanceIfExists();

    RWSDeviceOrientation currentDeviceOrientation() const { return _currentDeviceOrientation; }
    RWSDeviceOrientation nonFlatDeviceOrientation() const { return _nonFlatDeviceOrientation; }
    // Simulation ("deviceOrientation"): answers whether the orientation is one
    // (0...6); anything else is refused (logged).
    bool setDeviceOrientation(int orientation);

    // An orientation that is not one of the four is refused (logged). A device
    // turned while the orientation was locked is told again, at the unlock,
    // to the client of the events, who could not follow the turn then.
    void lockOrientation(TKInterfaceOrientation orientation, bool userLocked);
    void unlockOrientation();
    bool isOrientationLocked() const { return _lockedOrientation != TKInterfaceOrientation::Unknown; }
    // Unknown while unlocked.
    TKInterfaceOrientation lockedOrientation() const { return _lockedOrientation; }
    bool isUserLocked() const { return _userLocked; }

    // No client, or events not enabled, means nobody hears of changes.
    void setOrientationEventsClient(std::optional<std::string> client, bool enabled);
    const std::optional<std::string>& orientationEventsClient() const { return _client; }
    bool areOrientationEventsEnabled() const { return _eventsEnabled; }

    TKInterfaceOrientation deviceInterfaceOrientation() const { return _deviceInterfaceOrientation; }
    void setDeviceInterfaceOrientation(TKInterfaceOrientation orientation) {
        _deviceInterfaceOrientation = orientation;
    }

    // {"deviceOrientation", "nonFlatDeviceOrientation", "lockedOrientation",
    //  "userLocked", "client" (when one is named), "eventsEnabled", "deviceInterfaceOrientation"}
    Value valueForm() const;

private:
    void _deliverEvent(const std::shared_ptr<const RWSDeviceOrientationEvent>& event) const;

    RWSDeviceOrientation _currentDeviceOrientation = RWSDeviceOrientation::Portrait;
    RWSDeviceOrientation _nonFlatDeviceOrientation = RWSDeviceOrientation::Portrait;
    TKInterfaceOrientation _lockedOrientation = TKInterfaceOrientation::Unknown;
    bool _userLocked = false;
    bool _turnedWhileLocked = false;
    std::optional<std::string> _client;
    bool _eventsEnabled = false;
    TKInterfaceOrientation _deviceInterfaceOrientation = TKInterfaceOrientation::Portrait;
};
