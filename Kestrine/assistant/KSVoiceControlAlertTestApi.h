#pragma once

#include "assistant/KSVoiceControlAlert.h"

// What tests reach inside KSVoiceControlAlert.
class KSVoiceControlAlertTestApi {
public:
    static decltype(auto) voiceControlDisplay(const KSVoiceControlAlert& self) {
        return self._voiceControlDisplay();
    }
};
