#pragma once

#include "telephony/EmergencyCallManager.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

// The simulated device's emergency-call service: a triggered call attempt
// waits until the simulation ends it. A singleton of the registry; any thread.
class SimulatedEmergencyCallManager final : public EmergencyCallManager {
public:
    static std::shared_ptr<SimulatedEmergencyCallManager> sharedInstance();

    // The simulated device has the service's library (it has by default):
    // installs the manager, or leaves the device without one.
    static void setLibraryInstalled(bool installed);

    bool deviceSupportsSOS() const override;
    void setDeviceSupportsSOS(bool supports);

    void triggerSOSWithCompletion(Completion completion) override;
    // The attempts not yet ended.
    std::size_t pendingCallCount() const;
    // Every attempt triggered so far.
    std::size_t triggeredCallCount() const;
    // The service ends every pending attempt, running their completions on
    // the calling thread.
    void endPendingCalls();

private:
    mutable std::mutex _mutex;
    bool _deviceSupportsSOS = true;
    std::vector<Completion> _pending;
    std::size_t _triggered = 0;
};
