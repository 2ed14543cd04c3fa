#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Radl {
// Call centre notifications (on the telephony server's centre; the object is the call).
inline constexpr std::string_view CallStatusChanged = "RadlCallStatusChanged";
inline constexpr std::string_view CallHandoverStateChanged = "RadlCallHandoverStateChanged";
inline constexpr std::string_view CallControlFailure = "RadlCallControlFailure";
inline constexpr std::string_view CallCenterRestart = "RadlCallCenterRestart";
inline constexpr std::string_view CallModelStateChanged = "RadlCallModelStateChanged";
inline constexpr std::string_view PickableRoutesChanged = "RadlPickableRoutesChanged";
inline constexpr std::string_view VideoCallStatusChanged = "RadlVideoCallStatusChanged";
} // namespace Radl

// A call's status: 0 none, 1 active, 2 held, 3 sending (an outgoing call being
// set up), 4 ringing (incoming), 5 disconnecting, 6 disconnected.
enum class RadlCallStatus : std::int32_t {
    None = 0,
    Active = 1,
    Held = 2,
    Sending = 3,
    Ringing = 4,
    Disconnecting = 5,
    Disconnected = 6,
};

// One call of the call centre. Service 1 is cellular telephony, 2 the audio of a video call.
class RadlCall final : public Object {
public:
    RadlCallStatus status = RadlCallStatus::None;
    std::int32_t service = 1;
    bool conferenced = false;
    bool emergency = false;
    bool outgoing = false;
    // A video call (kept apart from the telephone calls).
    bool video = false;
    // The call's audio is on this device (NO for a call this device only relays or shows).
    bool endpointOnCurrentDevice = true;
    std::string audioCategory;
    std::string audioMode;
    double duration = 0;
    std::string destination;
};

// A route the call-handling library's audio system can pick for a call.
struct RadlAudioRoute {
    std::string name;
    bool picked = false;
};

// The simulated call centre: the current calls and video calls, their
// commands, and the call-handling library's audio routes. A change of a call
// posts its notification at once. A registry singleton; main thread only.
class RadlCallCenter final : public Object {
public:
    static std::shared_ptr<RadlCallCenter> sharedInstance();
    static std::shared_ptr<RadlCallCenter> sharedInstanceIfExists();

    // Telephone calls not yet disconnected, oldest first.
    const std::vector<std::shared_ptr<RadlCall>>& currentCalls() const { return _calls; }
    std::uint32_t currentCallCount() const { return static_cast<std::uint32_t>(_calls.size()); }
    std::shared_ptr<RadlCall> callWithStatus(RadlCallStatus status) const;
    // The call the in-call screen shows: ringing, else sending, else active, else held.
    std::shared_ptr<RadlCall> displayedCall() const;
    // Some current telephone call has its audio on this device.
    bool anyCallIsEndpointOnCurrentDevice() const;
    std::shared_ptr<RadlCall> incomingVideoCall() const;
    std::shared_ptr<RadlCall> activeVideoCall() const;

    // --- Commands (calls are taken by value: a change handler may let go of the caller's reference)
    void disconnectCall(std::shared_ptr<RadlCall> call);
    // Resumes a held call; the active one is held in its place.
    void resumeCall(std::shared_ptr<RadlCall> call);
    void disconnectAllCalls();
    void disconnectCurrentCallAndActivateHeld();

    // --- Calls handed over from the owner's other devices
    // The activity type of a call handed over from another device.
    static constexpr std::string_view kCallHandoffActivityType = "com.orvane.telephony.call-handoff";
    // Whether a handed-over activity of this type continues a call.
    static bool isCallHandoffActivityType(std::string_view activityType);
    // Whether calls on other devices may be offered here (YES unless the simulation says otherwise).
    bool showsCallHandoffs() const { return _showsCallHandoffs; }
    void setShowsCallHandoffs(bool shows) { _showsCallHandoffs = shows; }

    // --- Audio
    std::vector<RadlAudioRoute> pickableRoutes;
    std::string activeAudioRoute;

    // --- Simulation
    // A new outgoing call, sending.
    std::shared_ptr<RadlCall> placeCall(std::string destination, bool emergency = false);
    // A new incoming call, ringing.
    std::shared_ptr<RadlCall> receiveCall(std::string destination);
    // A new video call with `status` (ringing or active).
    std::shared_ptr<RadlCall> addVideoCall(RadlCallStatus status);
    // Moves `call` to `status` (a disconnected call leaves the centre) and posts its change.
    void setCallStatus(std::shared_ptr<RadlCall> call, RadlCallStatus status);
    // Posts a call-control failure, a restart or a model change.
    void post(std::string_view name, std::shared_ptr<Object> object = nullptr);

private:
    std::vector<std::shared_ptr<RadlCall>> _calls;
    bool _showsCallHandoffs = true;
    std::vector<std::shared_ptr<RadlCall>> _videoCalls;
};
