#pragma once

#include "foundation/Object.h"

#include <memory>
#include <utility>

class KSVoiceControlAlert;

// Voice control by the headset button and by a long home press. Configured
// at start-up after the first screen, and again once setup is over, so each
// configuration must be safe to repeat. A registry singleton; main thread only.
class KSVoiceControlController final : public Object {
public:
    static std::shared_ptr<KSVoiceControlController> sharedInstance();
    static std::shared_ptr<KSVoiceControlController> sharedInstanceIfExists();
    // The active full-screen alert is a voice-control alert.
    static bool isVoiceControlVisible();

    KSVoiceControlController() = default;

    void configureVoiceControl() { _configured = true; }
    bool isConfigured() const { return _configured; }

    // A long home press: once configured, brings up the pending voice-control
    // alert, or a new one, and answers YES; NO when one is up already, while
    // the UI is locked, or when voice control is not configured.
    bool handleHomeButtonHeld();

    // The alert made and not yet cancelled or gone; nullptr when none.
    const std::shared_ptr<KSVoiceControlAlert>& pendingOrActiveAlert() const { return _pendingOrActiveAlert; }
    void _setPendingOrActiveAlert(std::shared_ptr<KSVoiceControlAlert> alert) {
        _pendingOrActiveAlert = std::move(alert);
    }

private:
    bool _configured = false;
    std::shared_ptr<KSVoiceControlAlert> _pendingOrActiveAlert;
};
