#pragma once

#include "base/KSShellServices.h"
#include "foundation/Object.h"

#include <memory>
#include <string_view>

class NotificationCenter;
class RadlCall;
class RadlCallCenter;

// The shell's view of video calls: whether the device can make them and the
// service is available, whether one rings or is in progress. Turns the call
// centre's video-call changes into the active-call announcement and its own
// "KSVidlinkStateChangedNotification". The call state is never cached: every
// answer asks the call centre. A registry singleton; main thread only.
class KSConferenceManager final : public Object {
public:
    // Made and set up in one call: what it observes holds it weakly.
    static std::shared_ptr<KSConferenceManager> create();
    KSConferenceManager();
    ~KSConferenceManager() override;

    bool hasVidlinkCapability() const { return _hasVidlinkCapability; }
    // The video-call service is available to the shell.
    bool vidlinkIsAvailable() const;
    std::shared_ptr<RadlCall> incomingVidlinkCall() const;
    std::shared_ptr<RadlCall> activeVidlinkCall() const;
    // The active video call, else the ringing one.
    std::shared_ptr<RadlCall> currentVidlinkCall() const;
    bool vidlinkInvitationExists() const { return incomingVidlinkCall() != nullptr; }
    bool activeVidlinkCallExists() const { return activeVidlinkCall() != nullptr; }
    // A video call rings or is in progress.
    bool inVidlink() const { return currentVidlinkCall() != nullptr; }
    bool canStartVidlink() const { return !inVidlink(); }
    // Ends the current video call.
    void endVidlink();

    // Simulation: true rings and answers a video call; false ends every video call.
    void setInVidlink(bool inVidlink);

private:
    void _init();
    void _vidlinkStateChanged(const std::shared_ptr<RadlCall>& changed);

    bool _hasVidlinkCapability = false;
    std::shared_ptr<Object> _vidlinkCapabilityUpdateToken;
    std::shared_ptr<Object> _callObservation;
    // The telephony server's centre the call observation was added to.
    std::weak_ptr<NotificationCenter> _telephonyCenter;
    std::shared_ptr<RadlCallCenter> _sharedCallCenter;
};
