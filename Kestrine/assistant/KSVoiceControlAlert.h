#pragma once

#include "alerts/KSAlert.h"

#include <memory>

// The full-screen alert in which voice control listens. The voice-control
// controller keeps it from the moment it is made until it is cancelled or has
// left the screen; it is active while it is up. Main thread only.
class KSVoiceControlAlert final : public KSAlert {
public:
    // The pending or active alert, nullptr when there is none.
    static std::shared_ptr<KSVoiceControlAlert> pendingOrActiveAlert();

    bool wasActivated() const { return _activated; }
    // Drops the alert, unless it has been brought up already.
    void cancelIfNotActivated();

    void activate() override;
    void deactivate() override;

private:
    void _forget();

    bool _activated = false;
};
