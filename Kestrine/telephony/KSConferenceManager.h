#pragma once

#include "foundation/Object.h"

#include <memory>

// The shell's view of the device's video calls. The device has no video-call
// service yet; its state is set by whoever simulates one. A registry
// singleton; main thread only.
class KSConferenceManager final : public Object {
public:
    static std::shared_ptr<KSConferenceManager> sharedInstance();

    KSConferenceManager() = default;

    // The user is in a video call.
    bool inVidlink() const { return _inVidlink; }
    void setInVidlink(bool inVidlink) { _inVidlink = inVidlink; }

private:
    bool _inVidlink = false;
};
