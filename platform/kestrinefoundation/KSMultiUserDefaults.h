#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

// Shared-device sessions.
// Stored in the shell's own domain, each under its property's name.
class KSMultiUserDefaults final : public KSAbstractDefaults {
public:
    bool forceLoginWindow() const;
    void setForceLoginWindow(bool value);
    bool disablesInternalDebugBlockingTasksUI() const;

private:
    void _bindAndRegisterDefaults() override;
};
