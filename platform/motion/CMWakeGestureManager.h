#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <mutex>

class CMWakeGestureManager;

// Hears the wake gesture's state while updates run: 1 the device raised to be
// looked at, 2 and 3 put down again. Called on the library's own thread (in
// the simulation: inside simulateWakeGestureState); clients move to their own
// queue.
class CMWakeGestureDelegate {
public:
    virtual ~CMWakeGestureDelegate() = default;
    virtual void wakeGestureManagerDidUpdateWakeGesture(CMWakeGestureManager& manager, std::int64_t state) = 0;
};

// The process's one wake-gesture manager: tells its delegate when the device
// is raised or put down, between startWakeGestureUpdates and
// stopWakeGestureUpdates. Only devices with the capability "lift-to-wake"
// have the gesture. Safe from any thread.
class CMWakeGestureManager final : public Object {
public:
    static constexpr std::int64_t kStateWake = 1;
    static constexpr std::int64_t kStateSleep = 2;
    static constexpr std::int64_t kStateSleepFaceDown = 3;

    static bool isWakeGestureAvailable();
    static std::shared_ptr<CMWakeGestureManager> sharedManager();

    // Held weakly.
    void setDelegate(const std::shared_ptr<CMWakeGestureDelegate>& delegate);
    void startWakeGestureUpdates();
    void stopWakeGestureUpdates();
    bool isUpdating() const;

    // Simulation: the device's sensors report the state; the delegate hears
    // it only while updates run on a device that has the gesture. Answers
    // whether it was delivered.
    static bool simulateWakeGestureState(std::int64_t state);

private:
    mutable std::mutex _mutex;
    std::weak_ptr<CMWakeGestureDelegate> _delegate;
    bool _updating = false;
};
