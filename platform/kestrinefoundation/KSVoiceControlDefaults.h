#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

// Voice control.
// Stored in the shell's own domain, each under its property's name.
class KSVoiceControlDefaults final : public KSAbstractDefaults {
public:
    bool disableHandlerActions() const;
    bool disableVoiceControlForBluetoothRequests() const;
    bool isVoiceControlLoggingEnabled() const;

private:
    void _bindAndRegisterDefaults() override;
};
