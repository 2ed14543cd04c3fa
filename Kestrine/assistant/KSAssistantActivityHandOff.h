#pragma once

#include "switcher/KSSwitcherAssistantHandOff.h"

// Brings the assistant up through the UI plug-ins with an activity handed
// over to it, on the main screen; nothing while the shell has no plug-in
// manager.
void KSAssistantHandActivityOver(KSUIPluginActivationEvent event, KSUIPluginEventSource source,
                                 const Value& userInfo);

// The switcher's way to the assistant.
class KSAssistantActivityHandOff final : public KSSwitcherAssistantHandOff {
public:
    void handActivityToAssistant(KSUIPluginActivationEvent event, KSUIPluginEventSource source,
                                 const Value& userInfo) override {
        KSAssistantHandActivityOver(event, source, userInfo);
    }
};
