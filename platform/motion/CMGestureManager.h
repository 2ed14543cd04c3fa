#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>

// Motion gestures of the device. 0 is the raise gesture (the device lifted).
enum class CMGestureType : std::int64_t {
    Raise = 0,
};

// Delivers the motion gestures a client asked for, at the priority it asked
// with, to its handler. The handler is called on the library's own thread
// (in the simulation: inside simulateGesture); clients move to their own
// queue. Destroying the manager stops delivery.
class CMGestureManager final : public Object {
public:
    using GestureHandler = std::function<void(CMGestureType type)>;

    explicit CMGestureManager(std::int64_t priority);
    ~CMGestureManager() override;

    std::int64_t priority() const { return _priority; }
    void setGestureHandler(GestureHandler handler);

    // Simulation: every live manager with a handler gets the gesture.
    static void simulateGesture(CMGestureType type);
    // The managers alive now (for tests and the control channel).
    static std::size_t liveManagerCount();

private:
    const std::int64_t _priority;
    GestureHandler _handler;
};
