#pragma once

#include "foundation/Value.h"
#include "kestrineuiservices/KSUIPluginController.h"

// Where the switcher hands the assistant an activity the user chose the
// assistant's card for: the assistant comes up for `event` from `source`
// with the activity's user info (null when the activity never came). The
// switcher made with it keeps it; the assistant's side implements it.
class KSSwitcherAssistantHandOff {
public:
    virtual ~KSSwitcherAssistantHandOff() = default;
    virtual void handActivityToAssistant(KSUIPluginActivationEvent event, KSUIPluginEventSource source,
                                         const Value& userInfo) = 0;
};
