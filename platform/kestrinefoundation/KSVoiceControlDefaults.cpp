#include "kestrinefoundation/KSVoiceControlDefaults.h"

void KSVoiceControlDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {"disableHandlerActions", false},
        {"disableVoiceControlForBluetoothRequests", false},
        {"voiceControlLoggingEnabled", false},
    });
}

bool KSVoiceControlDefaults::disableHandlerActions() const {
    return boolForProperty("disableHandlerActions");
}

bool KSVoiceControlDefaults::disableVoiceControlForBluetoothRequests() const {
    return boolForProperty("disableVoiceControlForBluetoothRequests");
}

bool KSVoiceControlDefaults::isVoiceControlLoggingEnabled() const {
    return boolForProperty("voiceControlLoggingEnabled");
}
