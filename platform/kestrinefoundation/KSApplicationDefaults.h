#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

// Preferences about applications: which show, how they are treated.
// Stored in the shell's own domain, each under its property's name.
class KSApplicationDefaults final : public KSAbstractDefaults {
public:
    double backgroundMultitaskingWatchdogTimeout() const;
    bool forcesTrellisAdoption() const;
    bool ignoresDeclaredNetworkUsage() const;
    bool shouldAllowScreenshotsInLoginWindow() const;
    bool shouldShowInternalApplications() const;
    bool shouldShowNonDefaultSystemApplications() const;

private:
    void _bindAndRegisterDefaults() override;
};
