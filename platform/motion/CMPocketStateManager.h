#pragma once

#include "foundation/Object.h"

#include "dispatch/DispatchTime.h"

#include <cstdint>
#include <functional>
#include <memory>

class CMPocketStateManager;
class DispatchQueue;

// Pocket states as the library reports them: 0 unknown, 1 in a pocket,
// 2 out of a pocket, 3 face down on a table, 4 in a pocket facing up.
using CMPocketState = std::int64_t;

class CMPocketStateDelegate {
public:
    virtual ~CMPocketStateDelegate() = default;
    // Called on the library's own thread (in the simulation: inside simulatePocketState).
    virtual void pocketStateManagerDidUpdateState(CMPocketStateManager& manager, CMPocketState state) = 0;
};

// Reports changes of the pocket state to its delegate (held weakly). Only
// devices with the capability "pocket-state" have one.
class CMPocketStateManager final : public Object {
public:
    CMPocketStateManager();
    ~CMPocketStateManager() override;

    static bool isPocketStateAvailable();

    void setDelegate(std::weak_ptr<CMPocketStateDelegate> delegate) { _delegate = std::move(delegate); }
    std::shared_ptr<CMPocketStateDelegate> delegate() const { return _delegate.lock(); }

    // Answers the pocket state once on `queue`: the current state, or 0
    // (unknown) when the device has no pocket state, after `timeout` seconds.
    // Updates go on reaching the delegate; `monitorFor` is how long the caller
    // is interested in them.
    void queryStateOntoQueueAndMonitorForWithTimeoutAndHandler(std::shared_ptr<DispatchQueue> queue,
                                                               TimeInterval monitorFor, TimeInterval timeout,
                                                               std::function<void(CMPocketState)> handler);

    // Simulation: every live manager tells its delegate, when the device has
    // pocket state; later queries answer it.
    static void simulatePocketState(CMPocketState state);

private:
    std::weak_ptr<CMPocketStateDelegate> _delegate;
};
