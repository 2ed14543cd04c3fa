#pragma once

#include "foundation/Object.h"

#include <memory>

// Whether the device runs as a store demonstration unit (it then never locks
// by itself). The simulated device is not one unless told so. A registry
// singleton; main thread only.
class TKStoreDemoMode final : public Object {
public:
    static std::shared_ptr<TKStoreDemoMode> sharedInstance();

    bool isRunningInStoreDemoMode() const { return _runningInStoreDemoMode; }
    void setRunningInStoreDemoMode(bool running) { _runningInStoreDemoMode = running; }

private:
    bool _runningInStoreDemoMode = false;
};
