#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The device's emergency-call service. Its manager is loaded from the
// service's library on first use; on a device without the library there is
// no manager. A triggered call attempt waits until the simulated service ends
// it, which calls the attempt's completion. A singleton of the registry; any
// thread.
class SimulatedEmergencyCallManager final : public Object {
public:
    using Completion = std::function<void()>;

    static constexpr const char* kLibraryPath = "/usr/lib/kestrine/libemergencycall.so";

    // The manager of the loaded library; nullptr when the library is missing.
    static std::shared_ptr<SimulatedEmergencyCallManager> loadedManager();
    // The simulated device has the service's library (it has by default).
    static void setLibraryInstalled(bool installed);

    bool deviceSupportsSOS() const;
    void setDeviceSupportsSOS(bool supports);

    // Starts an emergency call attempt; `completion` runs when it ends.
    void triggerSOSWithCompletion(Completion completion);
    // The attempts not yet ended.
    std::size_t pendingCallCount() const;
    // Every attempt triggered so far.
    std::size_t triggeredCallCount() const;
    // The service ends every pending attempt, running their completions on
    // the calling thread.
    void endPendingCalls();

private:
    static std::shared_ptr<SimulatedEmergencyCallManager> sharedInstance();

    mutable std::mutex _mutex;
    bool _libraryInstalled = true;
    bool _deviceSupportsSOS = true;
    std::vector<Completion> _pending;
    std::size_t _triggered = 0;
};
