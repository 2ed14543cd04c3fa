#pragma once

#include "foundation/Object.h"

#include <memory>

// The host of the voice assistant's UI plug-in. A registry singleton; main
// thread only.
class KSAssistantController final : public Object {
public:
    static std::shared_ptr<KSAssistantController> sharedInstance();
    static std::shared_ptr<KSAssistantController> sharedInstanceIfExists();

    KSAssistantController() = default;

    // The main display's policy allows the assistant (AssistantEnabled) and
    // the plug-in is supported and switched on.
    bool supportedAndEnabled() const;

    // The plug-in's own answer, NO while the lock-screen defaults limit
    // features for a remote lock.
    bool pluginSupportedAndEnabled() const;
    // The loaded plug-in reports whether it is supported and switched on.
    void setPluginSupportedAndEnabled(bool supportedAndEnabled) {
        _pluginSupportedAndEnabled = supportedAndEnabled;
    }

private:
    bool _pluginSupportedAndEnabled = false;
};
