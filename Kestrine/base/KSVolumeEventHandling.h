#pragma once

#include <memory>

class RWSHIDEvent;

// Something that takes the volume buttons: the volume control, the media
// controller while the lock screen shows media controls, or an alert's
// display that wants them. The home UI gives each press, and the release
// after it, to the one it chose for the press.
class KSVolumeEventHandling {
public:
    virtual ~KSVolumeEventHandling() = default;
    // A volume-up or volume-down key's press or release.
    virtual void handleVolumeEvent(const std::shared_ptr<const RWSHIDEvent>& event) = 0;
    // The held key is gone: the steps still to come are dropped. A handler
    // that repeats nothing has nothing to drop.
    virtual void cancelVolumeEvent() {}
};
