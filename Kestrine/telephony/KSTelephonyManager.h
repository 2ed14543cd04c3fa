#pragma once

#include "foundation/NotificationCenter.h"
#include "foundation/Object.h"

#include <memory>
#include <string_view>

// Posted (no object) when a call starts or ends.
inline constexpr std::string_view KSActiveCallStateChangedNotification = "KSActiveCallStateChangedNotification";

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
    void setInCall(bool inCall) {
        if (inCall != _inCall) {
            _inCall = inCall;
            NotificationCenter::defaultCenter()->post(std::string(KSActiveCallStateChangedNotification));
        }
    }
    bool isEmergencyCallActive() const { return _emergencyCallActive; }
    void setEmergencyCallActive(bool active) { _emergencyCallActive = active; }
    // A call is ringing.
    bool incomingCallExists() const { return _incomingCallExists; }
    void setIncomingCallExists(bool exists) { _incomingCallExists = exists; }
    // Declines the ringing call.
    void disconnectIncomingCall() { _incomingCallExists = false; }

private:
    bool _inCall = false;
    bool _incomingCallExists = false;
    bool _emergencyCallActive = false;
};
