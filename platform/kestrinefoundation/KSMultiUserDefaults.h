#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

// Shared-device sessions.
// Stored in the shell's own domain, each under its property's name.
class KSMultiUserDefaults final : public KSAbstractDefaults {
public:
    bool forceLoginWindow() const;
    bool disablesInternalDebugBlockingTasksUI() const;

private:
    void _bindAndRegisterDefaults() override;
};
