#pragma once

#include <memory>

class RWSDeviceOrientationEvent;

// Adopted by the shell's application object to receive device-orientation
// events while it is the orientation-events client (RWSOrientationService).
// They arrive on the main queue.
class RWSDeviceOrientationEventHandling {
public:
    virtual ~RWSDeviceOrientationEventHandling() = default;

    virtual void
    _handleDeviceOrientationChangedEvent(const std::shared_ptr<const RWSDeviceOrientationEvent>& event) = 0;
};
