#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>

class CMPocketStateManager;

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

    // Simulation: every live manager tells its delegate, when the device has pocket state.
    static void simulatePocketState(CMPocketState state);

private:
    std::weak_ptr<CMPocketStateDelegate> _delegate;
};
