/*
 * Turns volume key events into steps, using delayed messages on the main run loop. A press makes
 * the first step directly, and each step queues the next under its direction's message name until
 * that name is cancelled. A press sets `_debounce` and the step clears it, so only the first
 * repeat waits the longer delay.
 */
#include "base/KSVolumeButtonRepeater.h"

#include "base/KSDeviceClass.h"
#include "base/KSLog.h"

#include "dispatch/DelayedMessages.h"
#include "dispatch/RunLoop.h"
#include "foundation/Value.h"
#include "rearward/RWSHIDEvent.h"

namespace {

// Queuing and cancelling must use the same name and the same empty Value, since these pick out the
// pending repeat.
constexpr std::string_view kIncreaseVolumeMessage = "increaseVolume";
constexpr std::string_view kDecreaseVolumeMessage = "decreaseVolume";

DelayedMessages& delayedMessages() { return RunLoop::main().delayedMessages(); }

} // namespace

KSVolumeButtonRepeater::KSVolumeButtonRepeater(std::string name, Steps steps)
    : _name(std::move(name)), _steps(std::move(steps)) {}

KSVolumeButtonRepeater::~KSVolumeButtonRepeater() { cancelVolumeEvent(); }

void KSVolumeButtonRepeater::handleVolumeEvent(const RWSHIDEvent& event) {
    const bool down = event.isDown();
    if (event.usage() == kVolumeIncrementUsage) {
        KSLogVolume().log("%@ -- volume increment down:%d", _name, down ? 1 : 0);
        if (down) {
            // Stops the other direction's repeats so that the two do not run against each other.
            // That button's down flag stays set until its own release.
            delayedMessages().cancelPreviousPerformRequests(this, kDecreaseVolumeMessage, Value());
            _volumeUpButtonIsDown = true;
            _debounce = true;
            if (_steps.upPressed) {
                _steps.upPressed();
            }
            increaseVolume();
        } else {
            _volumeUpButtonIsDown = false;
            delayedMessages().cancelPreviousPerformRequests(this, kIncreaseVolumeMessage, Value());
        }
    } else if (event.usage() == kVolumeDecrementUsage) {
        KSLogVolume().log("%@ -- volume decrement down:%d", _name, down ? 1 : 0);
        if (down) {
            delayedMessages().cancelPreviousPerformRequests(this, kIncreaseVolumeMessage, Value());
            _volumeDownButtonIsDown = true;
            _debounce = true;
            _numberOfVolumeDecreasesSinceDownButtonDown = 0;
            decreaseVolume();
        } else {
            _volumeDownButtonIsDown = false;
            delayedMessages().cancelPreviousPerformRequests(this, kDecreaseVolumeMessage, Value());
        }
    }
}

void KSVolumeButtonRepeater::increaseVolume() {
    // Read before `_debounce` is cleared below: 0.6 for the step made by a press, 0.1 for the
    // repeats after it.
    const double delay = _calcButtonRepeatDelay();
    // A direct call may come while a repeat is pending; dropping that one keeps a single chain
    // going.
    delayedMessages().cancelPreviousPerformRequests(this, kIncreaseVolumeMessage, Value());
    _steps.up();
    // The pending repeats are cancelled when the repeater goes.
    delayedMessages().performAfterDelay(this, std::string(kIncreaseVolumeMessage), Value(), delay,
                                        [this] { increaseVolume(); });
    _debounce = false;
}

void KSVolumeButtonRepeater::decreaseVolume() {
    const double delay = _calcButtonRepeatDelay();
    delayedMessages().cancelPreviousPerformRequests(this, kDecreaseVolumeMessage, Value());
    // The count goes up after the step, so the steps of a press see 0, 1, 2: on a tablet the third
    // is the first to pass true.
    _steps.down(KSDeviceIsTablet() && _numberOfVolumeDecreasesSinceDownButtonDown > 1);
    delayedMessages().performAfterDelay(this, std::string(kDecreaseVolumeMessage), Value(), delay,
                                        [this] { decreaseVolume(); });
    _debounce = false;
    ++_numberOfVolumeDecreasesSinceDownButtonDown;
}

// Leaves the button-down flags alone; they follow the key events only.
void KSVolumeButtonRepeater::cancelVolumeEvent() {
    delayedMessages().cancelPreviousPerformRequests(this, kIncreaseVolumeMessage, Value());
    delayedMessages().cancelPreviousPerformRequests(this, kDecreaseVolumeMessage, Value());
}
