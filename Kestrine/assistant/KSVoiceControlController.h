#pragma once

#include "foundation/Object.h"

#include <memory>

// Voice control by the headset button. Configured at start-up after the
// first screen, and again once setup is over, so each configuration must be
// safe to repeat. A registry singleton; main thread only.
class KSVoiceControlController final : public Object {
public:
    static std::shared_ptr<KSVoiceControlController> sharedInstance();
    static std::shared_ptr<KSVoiceControlController> sharedInstanceIfExists();

    KSVoiceControlController() = default;

    void configureVoiceControl() { _configured = true; }
    bool isConfigured() const { return _configured; }

private:
    bool _configured = false;
};
