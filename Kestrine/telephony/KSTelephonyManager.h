#pragma once

#include "foundation/NotificationCenter.h"
#include "foundation/Object.h"

#include <memory>
#include <string_view>

// Posted (no object) when a call starts or ends.
inline constexpr std::string_view KSActiveCallStateChangedNotification = "KSActiveCallStateChangedNotification";
// Posted (no object) when the emergency callback mode starts or ends.
inline constexpr std::string_view KSEmergencyCallbackModeChangedNotification =
    "KSEmergencyCallbackModeChangedNotification";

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
    // A change is posted as a change of the call state.
    void setEmergencyCallActive(bool active) {
        if (active != _emergencyCallActive) {
            _emergencyCallActive = active;
            NotificationCenter::defaultCenter()->post(std::string(KSActiveCallStateChangedNotification));
        }
    }
    // After an emergency call the network may call back for a while.
    bool isEmergencyCallbackModeEnabled() const { return _emergencyCallbackMode; }
    void setEmergencyCallbackModeEnabled(bool enabled) {
        if (enabled != _emergencyCallbackMode) {
            _emergencyCallbackMode = enabled;
            NotificationCenter::defaultCenter()->post(std::string(KSEmergencyCallbackModeChangedNotification));
        }
    }
    // A call is ringing.
    bool incomingCallExists() const { return _incomingCallExists; }
    void setIncomingCallExists(bool exists) { _incomingCallExists = exists; }
    // Declines the ringing call.
    void disconnectIncomingCall() { _incomingCallExists = false; }

private:
    bool _inCall = false;
    bool _incomingCallExists = false;
    bool _emergencyCallActive = false;
    bool _emergencyCallbackMode = false;
};
