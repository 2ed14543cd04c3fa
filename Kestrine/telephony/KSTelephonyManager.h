#pragma once

#include "foundation/Object.h"

#include <memory>

// The shell's view of the device's calls. The device has no telephony
// service yet; its call state is set by whoever simulates one. A registry
// singleton; main thread only.
class KSTelephonyManager final : public Object {
public:
    static std::shared_ptr<KSTelephonyManager> sharedTelephonyManager();
    // NO: only an existing manager, else nullptr (so every question answers NO).
    static std::shared_ptr<KSTelephonyManager> sharedTelephonyManagerCreatingIfNecessary(bool create);

    KSTelephonyManager() = default;

    // A call is in progress (any current call other than only an incoming one).
    bool inCall() const { return _inCall; }
    void setInCall(bool inCall) { _inCall = inCall; }

private:
    bool _inCall = false;
};
