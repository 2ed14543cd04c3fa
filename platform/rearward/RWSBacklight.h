#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <deque>
#include <memory>
#include <optional>
#include <string_view>

// Posted system-wide whenever a change of the backlight factor that was not
// asked for silently takes effect; readers ask RWSHIDServicesGetBacklightFactor.
inline constexpr std::string_view kRWSBacklightFactorChangedNotification =
    "com.orvane.rearward.backlight.changed";

// The main display's backlight factor as the event server drives it: 0 is
// off, 1 full brightness (the user's brightness, RWSBrightness, applies on top
// of it). The server starts with the screen lit, at 1.
//
// A change ramps linearly, on the clock, from the factor on the panel at the
// moment it takes effect to its target, over exactly its fade duration; a new
// change replaces a running ramp from wherever that has got to. Asynchronous
// changes take effect on the main queue, in the order they were asked for; a
// synchronous change first lets the asynchronous ones before it take effect.
//
// While a presented render overlay locks the backlight, a change does not take
// effect: the last one asked for is held and takes effect when the lock ends.
// Main thread only.
class RWSBacklight final : public Object {
public:
    struct Change {
        float factor = 1;
        // Seconds; 0 changes the factor at once.
        float duration = 0;
        bool permanently = true;
        // A silent change posts no kRWSBacklightFactorChangedNotification.
        bool silently = false;
    };

    static std::shared_ptr<RWSBacklight> sharedInstance();
    static std::shared_ptr<RWSBacklight> sharedInstanceIfExists();

    RWSBacklight();

    // The factor on the panel now, following a running ramp.
    float factor() const;
    // Where the current ramp ends (the factor itself when none runs).
    float targetFactor() const;
    bool isRamping() const;

    // A factor that is not a number is refused (logged); others are clamped
    // to 0...1, and a duration that is negative or not a number is taken as 0.
    void setFactor(const Change& change);
    void setFactorAsync(const Change& change);

    // The factor the shell says a pending change will land on (its lock
    // screen's screen-off mode); none until it says one.
    std::optional<float> pendingFactor() const { return _pendingFactor; }
    void setPendingFactor(float factor);

    // The change held while an overlay locks the backlight.
    std::optional<Change> heldChange() const { return _heldChange; }

    // {"factor", "targetFactor", "ramping", "rampStartFactor", "rampStartTime",
    //  "rampDuration", "permanently", "silently", "pendingFactor" (when set),
    //  "lockedByOverlay", "heldFactor" (when a change is held)}
    Value valueForm() const;

    // For the overlay registry: no presented overlay locks the backlight now.
    void _backlightLockDidEnd();

private:
    struct Ramp {
        double startFactor = 1;
        double targetFactor = 1;
        TimeInterval startTime = 0;
        TimeInterval duration = 0;
        bool permanently = true;
        bool silently = false;
    };

    static double _factorOfRampAtTime(const Ramp& ramp, TimeInterval time);
    void _takeEffect(const Change& change);
    void _applyQueuedAsyncChanges();

    Ramp _ramp;
    std::deque<Change> _queuedAsyncChanges;
    std::optional<float> _pendingFactor;
    std::optional<Change> _heldChange;
};
